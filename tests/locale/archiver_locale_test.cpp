// The archiver's language through its own start-up: this test program runs
// the archiver's application object (archiver/app, its OnInit as the
// program runs it) in a fresh installation directory made from the staged
// one, then looks at what the started program shows. Its toolkit's texts
// (the file selector's names of file types among them) and its main
// window's date pickers are Polish whatever the session's language (ctest
// runs it in a Polish session and in the C locale), while the C library's
// numbers keep the decimal point (the document view writes HTML sizes with
// it).
#include "guiids.h"
#include "nkeapp.h"
#include "polish_toolkit.h"
#include "test_support.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <wx/datectrl.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(ArchiverStartUp, ToolkitTextsAndDatePickersArePolish) {
  wxWindow* frame = wxTheApp->GetTopWindow();
  ASSERT_NE(frame, nullptr) << "the start-up showed no main window";
  localetest::ExpectPolishToolkitTexts(true);
  for (const auto& [id, which] : {std::pair<int, const char*>{ID_SALES_DATE_FROM, "sales page"},
                                  {ID_DOCUMENT_DATE_FROM, "documents page"},
                                  {ID_REPORT_DATE_FROM, "reports page"}})
    localetest::ExpectPolishDate(wxDynamicCast(frame->FindWindow(id), wxDatePickerCtrl), which);
}

// The file selector's "Typ" column names a medium's files by the system's
// file-type database, in the language GLib takes from the environment:
// Polish, as the selector's own texts, in either session.
TEST(ArchiverStartUp, FileTypeNamesArePolish) {
  const unsigned char identity[24] = {0x01, 0x00, 0xFE, 0x80, 0x13, 0x37};
  gchar* type = g_content_type_guess("dunmar.dat", identity, sizeof identity, nullptr);
  ASSERT_NE(type, nullptr);
  for (const gchar* shown : {static_cast<const gchar*>(type), "application/octet-stream"}) {
    SCOPED_TRACE(shown);
    gchar* description = g_content_type_get_description(shown);
    EXPECT_STREQ(description, u8"Nieznany typ");
    g_free(description);
  }
  g_free(type);
}

}  // namespace

// The archiver's application object (registered by nkeapp.cpp) started as
// the program starts it, in an installation of the staged signed data and
// icons; the tests run once its main window is up.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* stage = std::getenv("MERAK_STAGE_DIR");
  if (stage == nullptr || !fs::exists(fs::path(stage) / "caps.sign")) {
    std::printf("skipped: no staged installation data\n");
    return 77;
  }
  testsupport::TempDir install;
  for (const char* file : {"caps.jz", "caps.sign"}) fs::copy_file(fs::path(stage) / file, install / file);
  fs::copy(fs::path(stage) / "art", install / "art", fs::copy_options::recursive);
  fs::create_directory(install / "cache");
  fs::current_path(install.path());

  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(wxArgc, wxArgv)) {
    std::fprintf(stderr, "wxWidgets failed to start (no display?)\n");
    return 1;
  }
  testsupport::FailTestsOnWxAssert();
  if (!wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "the archiver's start-up failed\n");
    return 1;
  }
  const int rc = RUN_ALL_TESTS();
  if (wxWindow* frame = wxTheApp->GetTopWindow()) frame->Destroy();
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();  // deletes the destroyed window
  wxTheApp->OnExit();
  wxEntryCleanup();
  fs::current_path(fs::temp_directory_path());
  return rc;
}
