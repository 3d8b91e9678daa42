// The archiver in a Polish session (LANG and LC_ALL pl_PL.UTF-8, as
// scripts/run.sh starts it): once the start-up has taken the session's
// locale, the main window's date pickers show Polish dates and the
// toolkit's own texts are Polish, while the C library's numbers keep the
// decimal point (the document view writes HTML sizes with it).
#include "guiids.h"
#include "installed_frame.h"
#include "polish_toolkit.h"
#include "sessionlocale.h"

#include <gtest/gtest.h>
#include <wx/datectrl.h>

TEST(ArchiverLocale, PolishSessionShowsPolishDatesAndToolkitTexts) {
  ASSERT_TRUE(UseSessionLocale()) << "the session's locale (pl_PL.UTF-8) is missing from the system: "
                                     "scripts/install-deps.sh generates it";
  localetest::ExpectPolishToolkitTexts(true);

  InstalledFrame app;
  NKEMainFrame* frame = app.Open();
  ASSERT_NE(frame, nullptr);
  for (const auto& [id, which] : {std::pair<int, const char*>{ID_SALES_DATE_FROM, "sales page"},
                                  {ID_DOCUMENT_DATE_FROM, "documents page"},
                                  {ID_REPORT_DATE_FROM, "reports page"}})
    localetest::ExpectPolishDate(wxDynamicCast(frame->FindWindow(id), wxDatePickerCtrl), which);
}
