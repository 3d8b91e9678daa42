// Tests that make GTK's complaints, for the check of the GUI test main's
// watch of them (gtk_complaint_check.sh), which runs them one by one and
// expects the failures; they are no tests of their own. A complaint is made
// as GTK makes its own, through GLib's log under GTK's domain, so it reaches
// standard error in the same form.
//
// GTK_COMPLAINT_PROBE_OUTSIDE: "before" makes a warning before the first
// test, "after" one after the last.
#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// GTK's warning of a control given less room than its content needs.
void Complain(const char* domain, GLogLevelFlags level) {
  g_log(domain, level,
        "Negative content width -7 (allocation 1, extents 4x4) while allocating gadget "
        "(node button, owner GtkButton)");
}

bool OutsideAt(const char* when) {
  const char* value = std::getenv("GTK_COMPLAINT_PROBE_OUTSIDE");
  return value != nullptr && std::strcmp(value, when) == 0;
}

TEST(GtkComplaintProbe, Warning) { Complain("Gtk", G_LOG_LEVEL_WARNING); }

TEST(GtkComplaintProbe, Critical) { Complain("Gdk", G_LOG_LEVEL_CRITICAL); }

TEST(GtkComplaintProbe, Quiet) { SUCCEED(); }

class Outside : public ::testing::Environment {
 public:
  void SetUp() override {
    if (OutsideAt("before")) Complain("Gtk", G_LOG_LEVEL_WARNING);
  }
  void TearDown() override {
    if (OutsideAt("after")) Complain("Gtk", G_LOG_LEVEL_WARNING);
  }
};

::testing::Environment* const g_outside = ::testing::AddGlobalTestEnvironment(new Outside);

}  // namespace
