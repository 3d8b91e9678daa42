// Test main for GUI tests (run under Xvfb): starts the toolkit with a GUI
// application object, turns asserts into failures and runs the tests on the
// GUI thread.
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/log.h>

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
  testsupport::FailTestsOnWxAssert();
  delete wxLog::SetActiveTarget(new wxLogStderr);
  int rc = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
