// merak_uwt in a Polish session (LANG and LC_ALL pl_PL.UTF-8, as
// scripts/run.sh starts it): with the program's locale for "pl_PL" the main
// dialog's date pickers show Polish dates and the toolkit's own texts are
// Polish.
#include "polish_toolkit.h"
#include "programlocale.h"
#include "uwt_fixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace uwttest;

TEST(UwtLocale, PolishSessionShowsPolishDatesAndToolkitTexts) {
  if (!CanSign()) GTEST_SKIP() << "no staged installation data in this build";
  Installation install;
  install.CopyStagedLocale();
  std::unique_ptr<wxLocale> locale(CreateProgramLocale("pl_PL"));
  ASSERT_TRUE(locale->IsOk())
      << "pl_PL.UTF-8 is missing from the system: scripts/install-deps.sh generates it";
  localetest::ExpectPolishToolkitTexts(false);

  RecordingPrompt prompt;
  TestMainDialog* dialog = new TestMainDialog(prompt);
  localetest::ExpectPolishDate(dialog->m_dateFromPicker, "date from");
  localetest::ExpectPolishDate(dialog->m_dateToPicker, "date to");
  dialog->Destroy();
  SettleWindows();
}
