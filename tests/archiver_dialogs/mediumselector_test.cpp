// The medium file selector's filter as GTK's file chooser applies it: the
// filter the toolkit's file dialog builds from the wildcard, asked through
// GTK's own test of a file against a filter (the one the chooser uses to
// decide what it lists). A medium's data files show in every letter case;
// other files do not.
#include <gtest/gtest.h>

#include "mediumselector.h"

#include <wx/filedlg.h>

#include <dlfcn.h>

namespace {

// GTK's file-filter calls, looked up in the toolkit's own GTK library (the
// tests are built without GTK's headers). GtkFileFilterInfo as GTK 3
// declares it.
struct GtkFileFilterInfo {
  int contains;  // GtkFileFilterFlags
  const char* filename;
  const char* uri;
  const char* displayName;
  const char* mimeType;
};
constexpr int kFilterDisplayName = 1 << 2;

TEST(MediumFileSelector, GtkListsDataFilesInEveryLetterCase) {
  EXPECT_EQ(MediumFileWildcard(), "Pliki danych (*.dat)|*.[dD][aA][tT]");

  using GetFilter = void* (*)(void*);
  using Filter = int (*)(void*, const GtkFileFilterInfo*);
  using FilterName = const char* (*)(void*);
  const auto getFilter = reinterpret_cast<GetFilter>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_filter"));
  const auto filter = reinterpret_cast<Filter>(dlsym(RTLD_DEFAULT, "gtk_file_filter_filter"));
  const auto filterName = reinterpret_cast<FilterName>(dlsym(RTLD_DEFAULT, "gtk_file_filter_get_name"));
  ASSERT_TRUE(getFilter && filter && filterName) << "GTK's calls not found in the process";

  wxFileDialog dialog(nullptr, wxString::FromUTF8("Wybierz katalog nośnika kopii"), wxString(), wxString(),
                      MediumFileWildcard(), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  void* chosen = getFilter(dialog.GetHandle());
  ASSERT_NE(chosen, nullptr);
  EXPECT_STREQ(filterName(chosen), "Pliki danych (*.dat)");

  const struct {
    const char* name;
    bool listed;
  } files[] = {
      {"dunmar.dat", true},   {"DUNMAR.DAT", true},      {"Dunmar.Dat", true}, {"start.dAT", true},
      {"dunmar.txt", false},  {"dunmar.dat.sig", false}, {"dunmar.da", false}, {"dunmar_dat", false},
      {"DUNMAR.DATA", false}, {"0001.DAY", false},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    GtkFileFilterInfo info{kFilterDisplayName, nullptr, nullptr, f.name, nullptr};
    EXPECT_EQ(filter(chosen, &info) != 0, f.listed);
  }
}

}  // namespace
