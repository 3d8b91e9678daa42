// Checks shared by the programs' locale tests: what the toolkit shows in a
// Polish session, on its own (its catalogue and GTK's) and in a date picker.
#pragma once

#include <gtest/gtest.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/datetime.h>
#include <wx/intl.h>

#include <libintl.h>

#include <cstdio>
#include <string>

namespace localetest {

// The text a date picker shows (the generic picker's combo field).
inline std::string PickerText(wxDatePickerCtrl* picker) {
  for (wxWindow* child : picker->GetChildren()) {
    if (auto* combo = dynamic_cast<wxComboCtrl*>(child)) return std::string(combo->GetValue().utf8_str());
  }
  return "(no field)";
}

// 15 December 2026 put into `picker` shows as 15.12.2026.
inline void ExpectPolishDate(wxDatePickerCtrl* picker, const char* which) {
  SCOPED_TRACE(which);
  ASSERT_NE(picker, nullptr);
  picker->SetValue(wxDateTime(15, wxDateTime::Dec, 2026));
  EXPECT_EQ(PickerText(picker), "15.12.2026");
}

// The toolkit's own texts in Polish: the file selector's buttons and the
// calendar's first weekday (GTK's catalogue), the print preview's close
// button and page counter (the toolkit's catalogue); numbers formatted by
// the C library keep the decimal point.
inline void ExpectPolishToolkitTexts(bool numbersInCLocale) {
  EXPECT_STREQ(dgettext("gtk30", "_Cancel"), "_Anuluj");
  EXPECT_STREQ(dgettext("gtk30", "_Save"), "_Zapisz");
  EXPECT_STREQ(dgettext("gtk30", "calendar:week_start:0"), "calendar:week_start:1");
  wxDateTime::WeekDay first = wxDateTime::Sun;
  EXPECT_TRUE(wxDateTime::GetFirstWeekDay(&first));
  EXPECT_EQ(first, wxDateTime::Mon);
  EXPECT_EQ(std::string(wxGetTranslation("Close").utf8_str()), "Zamknij");
  EXPECT_EQ(std::string(wxString::Format(wxGetTranslation("Page %d of %d"), 1, 1).utf8_str()),
            "Strona 1 z 1");
  if (numbersInCLocale) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 10.0);
    EXPECT_STREQ(text, "10.0");
  }
}

}  // namespace localetest
