// Test main of the periodic-report program's start-up tests: the program's
// own application object (DunmarROApp, registered by its start-up code) is
// the toolkit's application; each test runs its start (OnInit) itself.
// Toolkit asserts fail the test.
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <cstdio>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(wxArgc, wxArgv)) {
    std::fprintf(stderr, "wxWidgets failed to start (no display?)\n");
    return 1;
  }
  testsupport::FailTestsOnWxAssert();
  const int rc = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
