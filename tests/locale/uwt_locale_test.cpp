// merak_uwt in a Polish session (LANG and LC_ALL pl_PL.UTF-8, as
// scripts/run.sh starts it), through the program's own start-up
// (DunmarROApp::OnInit in a fresh installation directory): the main dialog
// it opens shows Polish dates in its date pickers, and the toolkit's own
// texts are Polish.
#include "droapp.h"
#include "dunmarromaindialog.h"
#include "polish_toolkit.h"
#include "uwt_fixture.h"

#include <gtest/gtest.h>

using namespace uwttest;

TEST(UwtLocale, PolishSessionShowsPolishDatesAndToolkitTexts) {
  if (!CanSign()) GTEST_SKIP() << "no staged installation data in this build";
  Installation install;
  install.CopyStagedLocale();
  ASSERT_TRUE(wxTheApp->CallOnInit());
  const wxLocale* locale = wxGetApp().m_locale;
  EXPECT_NE(locale, nullptr) << "the start-up set no language";
  if (locale != nullptr) {
    ASSERT_TRUE(locale->IsOk())
        << "pl_PL.UTF-8 is missing from the system: scripts/install-deps.sh generates it";
  }
  localetest::ExpectPolishToolkitTexts(false);

  DunmarROMainDialog* dialog = nullptr;
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* found = dynamic_cast<DunmarROMainDialog*>(window)) dialog = found;
  ASSERT_NE(dialog, nullptr) << "the start-up opened no main dialog";
  SettleWindows();
  localetest::ExpectPolishDate(dynamic_cast<wxDatePickerCtrl*>(dialog->FindWindow(kIdDateFromPicker)),
                               "date from");
  localetest::ExpectPolishDate(dynamic_cast<wxDatePickerCtrl*>(dialog->FindWindow(kIdDateToPicker)),
                               "date to");
  dialog->Destroy();
  SettleWindows();
}
