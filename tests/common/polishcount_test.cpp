#include "polishcount.h"

#include <gtest/gtest.h>

// Every count takes the form Polish grammar gives it: the teens and the
// numbers ending in 1 (other than 1 itself) take the many form.
TEST(PolishCount, WordsAgreeWithTheCount) {
  const wxString one = wxString::FromUTF8("anulowany paragon");
  const wxString few = wxString::FromUTF8("anulowane paragony");
  const wxString many = wxString::FromUTF8("anulowanych paragonów");
  const struct {
    long long count;
    const char* text;
  } cases[] = {
      {0, u8"0 anulowanych paragonów"},
      {1, u8"1 anulowany paragon"},
      {2, u8"2 anulowane paragony"},
      {4, u8"4 anulowane paragony"},
      {5, u8"5 anulowanych paragonów"},
      {11, u8"11 anulowanych paragonów"},
      {12, u8"12 anulowanych paragonów"},
      {14, u8"14 anulowanych paragonów"},
      {21, u8"21 anulowanych paragonów"},
      {22, u8"22 anulowane paragony"},
      {101, u8"101 anulowanych paragonów"},
      {112, u8"112 anulowanych paragonów"},
      {1024, u8"1024 anulowane paragony"},
      {-3, u8"-3 anulowane paragony"},
      {20971522, u8"20971522 anulowane paragony"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(std::string(PolishCount(c.count, one, few, many).utf8_str()), c.text);
  }
}
