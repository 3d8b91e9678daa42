// Test main for engine tests: initialises wxWidgets base (no display) and
// turns every toolkit assert into a test failure instead of a dialog.
#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/log.h>

#include <clocale>

static void FailOnWxAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                           const wxString& msg) {
  ADD_FAILURE_AT(file.utf8_str().data(), line) << "wxWidgets assert in " << func.utf8_str().data() << ": "
                                               << cond.utf8_str().data() << " " << msg.utf8_str().data();
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wxInitializer init;
  if (!init.IsOk()) {
    fprintf(stderr, "wxWidgets failed to initialise\n");
    return 1;
  }
  wxSetAssertHandler(FailOnWxAssert);
  // Log messages go to stderr, never to a message box.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  return RUN_ALL_TESTS();
}
