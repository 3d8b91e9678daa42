// Test main for GUI tests (run under Xvfb): starts the toolkit with a GUI
// application object, turns asserts into failures and runs the tests on the
// GUI thread.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/log.h>

static void FailOnWxAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                           const wxString& msg) {
  ADD_FAILURE_AT(file.utf8_str().data(), line) << "wxWidgets assert in " << func.utf8_str().data() << ": "
                                               << cond.utf8_str().data() << " " << msg.utf8_str().data();
}

namespace {
class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wxApp::SetInstance(new TestApp);
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(wxArgc, wxArgv)) {
    fprintf(stderr, "wxWidgets failed to start (no display?)\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  wxSetAssertHandler(FailOnWxAssert);
  delete wxLog::SetActiveTarget(new wxLogStderr);
  int rc = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
