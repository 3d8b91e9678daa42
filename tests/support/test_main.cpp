// Test main for engine tests: initialises wxWidgets base (no display) and
// turns every toolkit assert into a test failure instead of a dialog.
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/log.h>

#include <clocale>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wxInitializer init;
  if (!init.IsOk()) {
    fprintf(stderr, "wxWidgets failed to initialise\n");
    return 1;
  }
  testsupport::FailTestsOnWxAssert();
  // Log messages go to stderr, never to a message box.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  return RUN_ALL_TESTS();
}
