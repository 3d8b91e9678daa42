// The main window in a temporary installation: the media tree and the
// medium information, adding a generated medium through the prompt with the
// progress dialog up, stopping an add, deleting volumes and registers,
// finding a moved medium again, and the layout kept across a restart.
#include "gui_support.h"
#include "guiids.h"
#include "guiwindow.h"
#include "installed_frame.h"
#include "medium_fixture.h"
#include "nkestorage.h"
#include "nkestorage_faults.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/fileconf.h>
#include <wx/listctrl.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>
#include <wx/wxsqlite3.h>

#include <deque>
#include <functional>
#include <memory>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

const char kAddBasic[] = u8"Czy dodać nośnik nr 2 kasa 'ABC1234567' - nośnik: 'ABC1234567'";
const char kClosing[] = u8"Czy chcesz zakończyć pracę?";
const char kBasicTree[] =
    "ABC1234567 [0]\n"
    "  Nr 1 (1-40,2023-01-02-2024-02-29) [1]\n"
    "  Nr 2 (41-43,2024-03-01-2024-03-04) [5]\n";

// Volume 3 of the register of basic.json, open, with one daily report.
const char kVolume3[] = R"({
 "unique_number": "ABC1234567", "device_code": 0, "start_date": "2024-03-05",
 "current_volume": {"number": 3, "state": 0},
 "days": [{"number": 44, "documents": [{"kind": "daily_report"}]}]})";

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
    nkefault::PauseBeforeDayFile(0);
  }
  void TearDown() override {
    nkefault::PauseBeforeDayFile(0);
    nkefault::FailWritesFrom(0);
    nkefault::OpenReadOnly("");
    nkefault::ReadOnlyDirectory("");
  }

  // Adds `medium` (whose current volume is 2 of ABC1234567) with every
  // question answered Yes and no outcome box.
  void AddBasic(const std::string& medium) {
    app.prompt.ExpectFileToOpen(wxString::FromUTF8(medium + "/dunmar.dat"));
    app.prompt.ExpectQuestion(true, kAddBasic);
    guitest::Click(app.Button(ID_ADD_MEDIUM));
    app.prompt.ExpectAllAsked();
  }

  // "Usuń" on register ABC1234567, the question answered Yes.
  void DeleteBasicRegister() {
    app.Tree()->SelectItem(Node("ABC1234567"));
    app.prompt.ExpectQuestion(true,
                              u8"Czy usunąć wszystkie dane o KASIE ABC1234567 i wszystkich jej "
                              u8"nośnikach?\nOPERACJA JEST NIEODWRACALNA!");
    guitest::Click(app.Button(ID_DELETE_MEDIUM));
    app.prompt.ExpectAllAsked();
  }

  wxTreeItemId Node(const char* registerText, const char* volumeText = nullptr) {
    wxTreeCtrl* tree = app.Tree();
    wxTreeItemId item = FindChild(tree, tree->GetRootItem(), U(registerText));
    if (item.IsOk() && volumeText != nullptr) item = FindChild(tree, item, U(volumeText));
    EXPECT_TRUE(item.IsOk()) << registerText << " " << (volumeText ? volumeText : "");
    return item;
  }

  // The five information fields in panel order, joined by "|".
  std::string Info() {
    std::string out;
    for (int id = ID_MEDIUM_TEXT; id <= ID_IMPORT_STATE_TEXT; ++id)
      out += (id > ID_MEDIUM_TEXT ? "|" : "") + app.Text(id)->GetValue().utf8_string();
    return out;
  }

  std::string Registry(const std::string& columns) {
    return Sql(app.Path("cache/registry.sq3"),
               "SELECT " + columns + " FROM volumes ORDER BY uniqnum,volumeid;");
  }
  std::string Count(const std::string& ext, const std::string& where = "") {
    return Sql(app.Path("cache/ABC1234567" + ext), "SELECT count(*) FROM cache" + where + ";");
  }

  InstalledFrame app;
};

// ---- Adding ----

TEST_F(MainWindowTest, AddedMediumShowsItsRegisterAndVolumesWhileTheProgressDialogRuns) {
  const std::string medium = app.Medium("basic", "basic.json");
  NKEMainFrame* frame = app.Open();
  EXPECT_EQ(TreeText(app.Tree()), "");
  EXPECT_EQ(Info(), "||||");

  // A cancelled selector changes nothing, not even the default directory.
  app.prompt.ExpectFileToOpen(wxString());
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  EXPECT_EQ(frame->DefaultPath(), "");

  // The import waits before each daily-report file until the progress
  // dialog has been seen (the watch disarms the pause), so the dialog is up
  // for more than one poll.
  bool frameEnabled = true;
  wxString title;
  WhenShown progress(
      ID_PROGRESS_DIALOG,
      [&](wxTopLevelWindow* dialog, int) {
        frameEnabled = frame->IsEnabled();
        title = dialog->GetTitle();
        nkefault::PauseBeforeDayFile(0);
      },
      false, [] { return nkefault::DayFilePauses() >= 1; });
  app.prompt.ExpectFileToOpen(wxString::FromUTF8(medium + "/dunmar.dat"));
  app.prompt.ExpectQuestion(true, kAddBasic);
  nkefault::PauseBeforeDayFile(1500);
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  app.prompt.ExpectAllAsked();

  EXPECT_EQ(progress.Count(), 1);
  EXPECT_FALSE(frameEnabled) << "the main window takes no input during the import";
  EXPECT_EQ(title, "Wykonywanie...");
  EXPECT_TRUE(frame->IsEnabled());
  const PromptRecord& selector = app.prompt.Asked()[1];
  EXPECT_EQ(selector.kind, PromptKind::kFileToOpen);
  EXPECT_EQ(selector.message, U(u8"Wybierz katalog nośnika kopii"));
  EXPECT_EQ(selector.defaultDir, "");
  EXPECT_EQ(selector.defaultExt, "dat");
  EXPECT_EQ(selector.wildcard, "Pliki danych (*.dat)|*.[dD][aA][tT]");
  EXPECT_EQ(app.prompt.Asked()[2].caption, "Pytanie");
  EXPECT_EQ(app.prompt.Asked()[2].icon, PromptIcon::kQuestion);

  EXPECT_EQ(TreeText(app.Tree()), kBasicTree);
  EXPECT_EQ(frame->DefaultPath(), wxString::FromUTF8(medium));
  EXPECT_EQ(Count(".sq1"), "13\n");

  // Selecting a node fills the information fields and tells the pages.
  int selections = 0;
  frame->Bind(NKE_EVT_MEDIUM_SELECTED, [&](wxCommandEvent&) { ++selections; });
  app.Tree()->SelectItem(Node("ABC1234567", "Nr 2 (41-43,2024-03-01-2024-03-04)"));
  EXPECT_EQ(Info(), u8"Nr 2|41-43|2024-03-01 - 2024-03-04|Otwarty|Załadowany");
  EXPECT_EQ(frame->GetSelectedVolume().volumeid, 2);
  EXPECT_EQ(frame->GetSelectedVolume().nodekind, 1);
  app.Tree()->ExpandAll();
  EXPECT_TRUE(guitest::SaveScreenshot(frame, guitest::ScreenshotDir() + "/mainwindow_media.png"));
  app.Tree()->SelectItem(Node("ABC1234567", "Nr 1 (1-40,2023-01-02-2024-02-29)"));
  EXPECT_EQ(Info(), u8"Nr 1|1-40|2023-01-02 - 2024-02-29|Zamknięty|Nie ładowany");
  app.Tree()->SelectItem(Node("ABC1234567"));
  EXPECT_EQ(Info(), "||||");
  EXPECT_EQ(frame->GetSelectedVolume().nodekind, 0);
  EXPECT_EQ(frame->GetSelectedVolume().uniqnum, "ABC1234567");
  EXPECT_EQ(selections, 3);
  EXPECT_EQ(frame->GetDeviceCode("ABC1234567"), 0);
  EXPECT_EQ(frame->GetDeviceCode("NOSUCH"), 0);

  // The same volume again: asked whether to replace its complete data; No
  // leaves the archive as it was.
  app.prompt.ExpectFileToOpen(wxString::FromUTF8(medium + "/DUNMAR.DAT"));
  app.prompt.ExpectQuestion(true, kAddBasic);
  app.prompt.ExpectQuestion(false,
                            u8"Nośnik nr 2 kasa 'ABC1234567' - nośnik: 'ABC1234567' jest już w bazie ze "
                            u8"statusem: DANE KOMPLETNE. Czy zastąpić dotychczasowe dane?");
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(Count(".sq1"), "13\n");
  EXPECT_EQ(Registry("volumeid,iscached"), "1|0\n2|1\n");

  // A directory without a medium: refused with the storage's code; the
  // default directory is that directory all the same.
  app.prompt.ExpectFileToOpen(wxString::FromUTF8(app.Path("cache/registry.sq3")));
  app.prompt.ExpectNotice(u8"Błędny nośnik - kod: 1001");
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(app.prompt.Asked().back().caption, U(u8"Błąd"));
  EXPECT_EQ(app.prompt.Asked().back().icon, PromptIcon::kError);
  EXPECT_EQ(frame->DefaultPath(), wxString::FromUTF8(app.Path("cache")));
  EXPECT_EQ(TreeText(app.Tree()), kBasicTree);
}

TEST_F(MainWindowTest, StoppedAddLeavesAPartlyLoadedVolumeThatCanBeReplaced) {
  const std::string medium = app.Medium("basic", "basic.json");
  app.Open();

  // The import waits before its first daily-report file until "Przerwij".
  nkefault::PauseBeforeDayFile(60000);
  WhenShown progress(
      ID_PROGRESS_DIALOG,
      [&](wxTopLevelWindow* dialog, int) { guitest::Click(ButtonIn(dialog, ID_PROGRESS_ABORT)); }, false,
      [] { return nkefault::DayFilePauses() >= 1; });
  app.prompt.ExpectFileToOpen(wxString::FromUTF8(medium + "/dunmar.dat"));
  app.prompt.ExpectQuestion(true, kAddBasic);
  app.prompt.ExpectNotice(
      u8"Dodawanie nośnika zakończyło się niepowodzeniem - kod: 1011. Opis: Dodawanie "
      u8"nośnika zostało przerwane. Dane tego nośnika nie zostały zapisane, nośnik ma status "
      u8"DANE CZĘŚCIOWE.\n");
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(progress.Count(), 1);
  EXPECT_EQ(app.prompt.Asked().back().caption, U(u8"Błąd"));
  EXPECT_EQ(app.prompt.Asked().back().icon, PromptIcon::kError);

  // Registered, partly loaded, without a document row.
  EXPECT_EQ(Registry("volumeid,isclosed,iscached"), "1|1|0\n2|0|2\n");
  for (const char* ext : {".sq1", ".sq2", ".sq3"}) EXPECT_EQ(Count(ext), "0\n") << ext;
  EXPECT_EQ(TreeText(app.Tree()),
            "ABC1234567 [0]\n"
            "  Nr 1 (1-40,2023-01-02-2024-02-29) [1]\n"
            "  Nr 2 (41-43,2024-03-01-2024-03-04) [6]\n");
  app.Tree()->SelectItem(Node("ABC1234567", "Nr 2 (41-43,2024-03-01-2024-03-04)"));
  EXPECT_EQ(Info(), u8"Nr 2|41-43|2024-03-01 - 2024-03-04|Otwarty|Dane częściowe");

  // A partly loaded volume: asked whether to replace it; Yes deletes it and
  // loads it again.
  nkefault::PauseBeforeDayFile(0);
  app.prompt.ExpectFileToOpen(wxString::FromUTF8(medium + "/dunmar.dat"));
  app.prompt.ExpectQuestion(true, kAddBasic);
  app.prompt.ExpectQuestion(true,
                            u8"Nośnik nr 2 kasa 'ABC1234567' - nośnik: 'ABC1234567' jest już w bazie ze "
                            u8"statusem: DANE CZĘŚCIOWE. Czy zastąpić dotychczasowe dane?");
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(Registry("volumeid,isclosed,iscached"), "1|1|0\n2|0|1\n");
  EXPECT_EQ(Count(".sq1"), "13\n");
  EXPECT_EQ(TreeText(app.Tree()), kBasicTree);
}

// The database `path`'s second page (of 4096 bytes) zeroed: its table's
// rows are gone from under the schema.
void ZeroSecondPage(const std::string& path) {
  std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(4096);
  const std::string zeros(4096, '\0');
  out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

// "Plik archiwum „<path>” jest uszkodzony" and the rest of the words on a
// damaged archive file: `what` names the register whose data do not read.
// The window's word on registers and volumes that cannot be read.
std::string CacheReadError(int code) {
  return u8"Błąd pamięci cache - kod: " + std::to_string(code) +
         u8". Nie można odczytać z archiwum (katalog cache) listy kas i ich nośników.";
}

std::string DamagedFile(const std::string& path, const std::string& what, bool ofRegister) {
  return u8"Plik archiwum „" + path + u8"” jest uszkodzony" + what +
         u8". Przywróć archiwum (katalog cache) z kopii zapasowej" +
         (ofRegister ? u8" albo usuń " +
                           (what.empty() ? std::string(u8"tę kasę") : std::string(u8"kasę ABC1234567")) +
                           u8" przyciskiem „Usuń” i dodaj ponownie jej nośniki."
                     : std::string(u8" albo, gdy kopii zapasowej nie ma, opróżnij katalog cache i dodaj "
                                   u8"ponownie wszystkie nośniki."));
}

// An add the archive refuses or cannot store is a failure whose box names
// its cause and what to do once: before the add's own messages, or, for an
// archive another program holds or uses, in the add's message; nothing of
// the medium is stored. A deletion while another program holds the archive
// is refused with the storage's warning.
TEST_F(MainWindowTest, RefusedOrUnstoredAddSaysItsCauseAndWhatToDo) {
  const std::string later = app.Medium("volume3", kVolume3);
  const std::string medium = app.Medium("basic", "basic.json");
  app.Open();
  AddBasic(medium);
  const std::string loaded = Registry("volumeid,isclosed,iscached") + Count(".sq1");
  std::unique_ptr<NKEArchiveLock> otherProgram;
  // A program reading the register's documents: a read transaction open.
  std::unique_ptr<wxSQLite3Database> reader;
  const std::string sq2 = app.Path("cache/ABC1234567.sq2");
  const std::string cacheDir = fs::absolute(app.Path("cache")).string();
  const std::string readOnlyFolder =
      u8"Dodawanie nośnika zakończyło się niepowodzeniem - kod: 1016. Katalog archiwum jest tylko do odczytu. "
      u8"Sprawdź uprawnienia do katalogu cache, a potem dodaj nośnik ponownie. Opis: Dane tego nośnika nie "
      u8"zostały zapisane: katalog archiwum „" +
      cacheDir + u8"” jest tylko do odczytu. Archiwum nie zostało zmienione.\n";
  const std::string damagedSq2 = u8"Dodawanie nośnika zakończyło się niepowodzeniem - kod: 1017. Opis: " +
                                 DamagedFile(sq2, u8": nie można odczytać danych kasy ABC1234567", true) +
                                 "\n";
  const struct {
    const char* story;
    std::function<void()> begin, end;
    const char* notice;
  } cases[] = {
      {"another program holds the archive",
       [&] {
         otherProgram = std::make_unique<NKEArchiveLock>();
         ASSERT_EQ(otherProgram->Result(), NKE_OK);
       },
       [&] { otherProgram.reset(); },
       u8"Dodawanie nośnika zakończyło się niepowodzeniem - kod: 1013. Opis: Archiwum jest zajęte: inny "
       u8"program właśnie dodaje lub usuwa nośnik w tym archiwum. Spróbuj ponownie, gdy skończy.\n"},
      {"another program reads the archive past the busy time-out (shortened)",
       [&] {
         reader = std::make_unique<wxSQLite3Database>();
         reader->Open(wxString::FromUTF8(app.Path("cache/ABC1234567.sq1")), wxString(),
                      WXSQLITE_OPEN_READONLY);
         reader->Begin();
         reader->ExecuteScalar("SELECT count(*) FROM cache;");
         nkefault::ShortenBusyTimeout(300);
       },
       [&] {
         nkefault::ShortenBusyTimeout(0);
         reader->Commit();
         reader.reset();
       },
       u8"Dodawanie nośnika zakończyło się niepowodzeniem - kod: 1013. Opis: Inny program używa teraz archiwum "
       u8"i nie pozwala go zapisać, więc archiwum nie zostało zmienione. Spróbuj ponownie, gdy ten program "
       u8"skończy pracę z archiwum.\n"},
      {"a database of the register is damaged inside (the add's message says what to do, the box not again)",
       [&] {
         fs::copy_file(sq2, sq2 + ".kept", fs::copy_options::overwrite_existing);
         ZeroSecondPage(sq2);
       },
       [&] { fs::rename(sq2 + ".kept", sq2); }, damagedSq2.c_str()},
      {"the disk is full from the add's first write", [] { nkefault::FailWritesFrom(1); },
       [] { nkefault::FailWritesFrom(0); },
       u8"Dodawanie nośnika zakończyło się niepowodzeniem - kod: 1015. Brak miejsca na dysku. Zwolnij miejsce "
       u8"na dysku i dodaj nośnik ponownie. Opis: Dane tego nośnika nie zostały zapisane: brak miejsca na "
       u8"dysku. Archiwum nie zostało zmienione.\n"},
      {"the cache folder may not be written (its files may)", [&] { nkefault::ReadOnlyDirectory(cacheDir); },
       [] { nkefault::ReadOnlyDirectory(""); }, readOnlyFolder.c_str()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    c.begin();
    app.prompt.ExpectFileToOpen(wxString::FromUTF8(later + "/dunmar.dat"));
    app.prompt.ExpectQuestion(true, u8"Czy dodać nośnik nr 3 kasa 'ABC1234567' - nośnik: 'ABC1234567'");
    app.prompt.ExpectNotice(c.notice);
    guitest::Click(app.Button(ID_ADD_MEDIUM));
    c.end();
    app.prompt.ExpectAllAsked();
    EXPECT_EQ(app.prompt.Asked().back().caption, U(u8"Błąd"));
    EXPECT_EQ(app.prompt.Asked().back().icon, PromptIcon::kError);
    EXPECT_EQ(Registry("volumeid,isclosed,iscached") + Count(".sq1"), loaded);
    EXPECT_EQ(TreeText(app.Tree()), kBasicTree);
  }

  // While another program holds the archive, one box says why what the
  // user did was refused: replacing a loaded volume is an add refused (no
  // word of a deletion), said before the question whose Yes could not be
  // done; deleting a volume or a register a deletion refused (the
  // register's volumes not refused one by one, and no second box).
  otherProgram = std::make_unique<NKEArchiveLock>();
  app.prompt.ExpectFileToOpen(wxString::FromUTF8(medium + "/dunmar.dat"));
  app.prompt.ExpectQuestion(true, kAddBasic);
  app.prompt.ExpectNotice(cases[0].notice);
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(app.prompt.Asked().back().caption, U(u8"Błąd"));

  app.Tree()->SelectItem(Node("ABC1234567", "Nr 2 (41-43,2024-03-01-2024-03-04)"));
  app.prompt.ExpectQuestion(true,
                            u8"Czy usunąć wszystkie dane o NOŚNIKU Nr 2?\nOPERACJA JEST NIEODWRACALNA!");
  app.prompt.ExpectNotice(NKEStorage::ArchiveBusyText() + " Kod: 1013");
  guitest::Click(app.Button(ID_DELETE_MEDIUM));
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(app.prompt.Asked().back().caption, U(u8"Ostrzeżenie"));

  app.Tree()->SelectItem(Node("ABC1234567"));
  app.prompt.ExpectQuestion(true,
                            u8"Czy usunąć wszystkie dane o KASIE ABC1234567 i wszystkich jej "
                            u8"nośnikach?\nOPERACJA JEST NIEODWRACALNA!");
  app.prompt.ExpectNotice(NKEStorage::ArchiveBusyText() + " Kod: 1013");
  guitest::Click(app.Button(ID_DELETE_MEDIUM));
  otherProgram.reset();
  app.prompt.ExpectAllAsked();

  // A program reading the volume's documents past the busy time-out: the
  // deletion says what the add says, and deletes nothing.
  cases[1].begin();
  app.Tree()->SelectItem(Node("ABC1234567", "Nr 2 (41-43,2024-03-01-2024-03-04)"));
  app.prompt.ExpectQuestion(true,
                            u8"Czy usunąć wszystkie dane o NOŚNIKU Nr 2?\nOPERACJA JEST NIEODWRACALNA!");
  app.prompt.ExpectNotice(NKEStorage::ArchiveInUseText() + " Kod: 1013");
  guitest::Click(app.Button(ID_DELETE_MEDIUM));
  cases[1].end();
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(Registry("volumeid,isclosed,iscached") + Count(".sq1"), loaded);
  EXPECT_EQ(TreeText(app.Tree()), kBasicTree);

  // The cache folder may not be written: the deletion names the folder,
  // not a database file, and deletes nothing.
  nkefault::ReadOnlyDirectory(cacheDir);
  app.Tree()->SelectItem(Node("ABC1234567", "Nr 2 (41-43,2024-03-01-2024-03-04)"));
  app.prompt.ExpectQuestion(true,
                            u8"Czy usunąć wszystkie dane o NOŚNIKU Nr 2?\nOPERACJA JEST NIEODWRACALNA!");
  app.prompt.ExpectNotice(
      (u8"Operacja zakończona niepowodzeniem.\nNie udało się usunąć nośnika nr 2 kasy 'ABC1234567': katalog "
       u8"archiwum „" +
       cacheDir +
       u8"” jest tylko do odczytu. Archiwum nie zostało zmienione. Sprawdź uprawnienia do katalogu cache, a "
       u8"potem spróbuj ponownie. Kod: 1016")
          .c_str());
  guitest::Click(app.Button(ID_DELETE_MEDIUM));
  nkefault::ReadOnlyDirectory("");
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(Registry("volumeid,isclosed,iscached") + Count(".sq1"), loaded);
}

TEST_F(MainWindowTest, ClosingDuringAnImportStopsItAndClosesOnceTheThreadHasEnded) {
  const std::string medium = app.Medium("basic", "basic.json");
  NKEMainFrame* frame = app.Open();
  nkefault::PauseBeforeDayFile(60000);
  bool closed = true;
  WhenShown progress(
      ID_PROGRESS_DIALOG, [&](wxTopLevelWindow*, int) { closed = guitest::RequestClose(frame); }, false,
      [] { return nkefault::DayFilePauses() >= 1; });
  app.prompt.ExpectFileToOpen(wxString::FromUTF8(medium + "/dunmar.dat"));
  app.prompt.ExpectQuestion(true, kAddBasic);
  app.prompt.ExpectQuestion(true, kClosing);
  // No outcome box: the add was stopped because the program closes.
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  EXPECT_FALSE(closed) << "the window must outlive the import's poll loop";
  EXPECT_TRUE(app.WaitUntilClosed());
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(Registry("volumeid,iscached"), "1|0\n2|2\n");
  EXPECT_NE(ReadText(app.ConfigPath()).find("SPLIT1="), std::string::npos);
}

TEST_F(MainWindowTest, OpenVolumeBeforeLaterOnesDeletesEitherItOrTheLaterOnes) {
  const std::string later = app.Medium("volume3", kVolume3);
  const std::string medium = app.Medium("basic", "basic.json");
  app.Open();
  app.prompt.ExpectFileToOpen(wxString::FromUTF8(later + "/dunmar.dat"));
  app.prompt.ExpectQuestion(true, u8"Czy dodać nośnik nr 3 kasa 'ABC1234567' - nośnik: 'ABC1234567'");
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  app.prompt.ExpectAllAsked();
  ASSERT_EQ(Registry("volumeid"), "3\n");

  // Volume 2 is open and volume 3 follows it: No deletes volume 2 again,
  // Yes (the next time) deletes volume 3.
  const char kOpenBeforeLater[] =
      u8"Nośnik nr 2 kasa 'ABC1234567' - nośnik: 'ABC1234567' jest nośnikiem o statusie 'otwarty' a w bazie "
      u8"istnieją nośniki późniejsze. Uniemożliwia to poprawne ustalenie statusu, w przypadku awaryjnego "
      u8"zamknięcia bieżącego nośnika. Nośniki następujące po nim muszą zostać załadowane ponownie. Wybranie "
      u8"opcji TAK spowoduje usunięcie następnych nośników, opcji NIE - usunięcie bieżącego nośnika.";
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    app.prompt.ExpectFileToOpen(wxString::FromUTF8(medium + "/dunmar.dat"));
    app.prompt.ExpectQuestion(true, kAddBasic);
    app.prompt.ExpectQuestion(yes, kOpenBeforeLater);
    guitest::Click(app.Button(ID_ADD_MEDIUM));
    app.prompt.ExpectAllAsked();
    // Either answer deletes; Enter takes No, which drops only the volume
    // just read.
    EXPECT_EQ(app.prompt.Asked().back().defaultButton, PromptDefault::kNo);
    EXPECT_EQ(Registry("volumeid"), yes ? "1\n2\n" : "1\n3\n");
    EXPECT_EQ(Count(".sq1", " WHERE volumeid=2"), yes ? "13\n" : "0\n");
  }
  EXPECT_EQ(TreeText(app.Tree()), kBasicTree);
}

// ---- Deleting ----

TEST_F(MainWindowTest, DeletingAVolumeThenTheRegisterRemovesTheirDataAndEmptiesTheLists) {
  const std::string medium = app.Medium("basic", "basic.json");
  NKEMainFrame* frame = app.Open();
  AddBasic(medium);

  app.Tree()->UnselectAll();
  app.prompt.ExpectNotice(u8"Wybierz nośnik/kasę do usunięcia");
  guitest::Click(app.Button(ID_DELETE_MEDIUM));

  const char* const volume2 = "Nr 2 (41-43,2024-03-01-2024-03-04)";
  const char kAskVolume[] = u8"Czy usunąć wszystkie dane o NOŚNIKU Nr 2?\nOPERACJA JEST NIEODWRACALNA!";
  app.Tree()->SelectItem(Node("ABC1234567", volume2));
  app.prompt.ExpectQuestion(false, kAskVolume);
  guitest::Click(app.Button(ID_DELETE_MEDIUM));
  EXPECT_EQ(TreeText(app.Tree()), kBasicTree);
  EXPECT_EQ(Count(".sq1"), "13\n");

  // Rows in the four lists of the pages, which a deletion empties: the
  // register activated fills the documents and the reports, the goods of
  // rate A and the sale lines of the first of them.
  const std::vector<int> lists = {ID_SALE_LINES_LIST, ID_GOODS_LIST, ID_DOCUMENTS_LIST, ID_REPORTS_LIST};
  app.Tree()->SelectItem(Node("ABC1234567"));
  wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, app.Tree(), Node("ABC1234567"));
  app.Tree()->GetEventHandler()->ProcessEvent(activated);
  guitest::Flush();
  guitest::Click(app.Button(ID_REFRESH_GOODS));
  wxDynamicCast(frame->FindWindow(ID_GOODS_LIST), wxListCtrl)
      ->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  guitest::Click(app.Button(ID_REFRESH_SALE_LINES));
  for (int id : lists) ASSERT_GT(wxDynamicCast(frame->FindWindow(id), wxListCtrl)->GetItemCount(), 0) << id;
  app.Tree()->SelectItem(Node("ABC1234567", volume2));

  EXPECT_EQ(Info(), u8"Nr 2|41-43|2024-03-01 - 2024-03-04|Otwarty|Załadowany");
  app.prompt.ExpectQuestion(true, kAskVolume);
  guitest::Click(app.Button(ID_DELETE_MEDIUM));
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(TreeText(app.Tree()), "ABC1234567 [0]\n  Nr 1 (1-40,2023-01-02-2024-02-29) [1]\n");
  // The deleted volume is described nowhere: nothing is selected.
  EXPECT_EQ(Info(), "||||");
  EXPECT_EQ(frame->GetSelectedVolume().volumeid, -1);
  EXPECT_EQ(Registry("volumeid"), "1\n");
  for (const char* ext : {".sq1", ".sq2", ".sq3"}) EXPECT_EQ(Count(ext), "0\n") << ext;
  for (int id : lists) EXPECT_EQ(wxDynamicCast(frame->FindWindow(id), wxListCtrl)->GetItemCount(), 0) << id;
  // The rows behind them are gone too: nothing of the deleted volume is
  // left to print.
  EXPECT_TRUE(frame->Lists().documentList.rows.empty());
  EXPECT_TRUE(frame->Lists().reportList.rows.empty());
  EXPECT_TRUE(frame->Lists().salesQuery.goods.empty());
  EXPECT_TRUE(frame->Lists().salesQuery.saleLines.empty());

  DeleteBasicRegister();
  EXPECT_EQ(TreeText(app.Tree()), "");
  EXPECT_EQ(Registry("volumeid"), "");
  for (const char* ext : {".sq1", ".sq2", ".sq3"})
    EXPECT_FALSE(fs::exists(app.Path(std::string("cache/ABC1234567") + ext))) << ext;
  EXPECT_EQ(Info(), "||||");

  // Every question whose Yes deletes takes No on Enter.
  for (const PromptRecord& asked : app.prompt.Asked()) {
    if (asked.kind != PromptKind::kYesNo) continue;
    SCOPED_TRACE(asked.message.utf8_string());
    EXPECT_EQ(asked.defaultButton,
              asked.message.Contains("NIEODWRACALNA") ? PromptDefault::kNo : PromptDefault::kYes);
  }
}

// After a volume is read again over its earlier data, nothing on the
// window shows what it showed of the replaced volume: no node is selected,
// the information fields are empty, and the four lists and the rows behind
// them are gone. "Usuń" then has nothing to delete (the tree's hidden root
// is no selection).
// A register of one volume, XYZ7654321, after ABC1234567 in the tree.
const char kLaterRegister[] = R"({
 "unique_number": "XYZ7654321", "device_code": 0, "start_date": "2024-03-05",
 "current_volume": {"number": 1, "state": 0},
 "days": [{"number": 1, "documents": [{"kind": "daily_report"}]}]})";

// A full disk when the add makes a new register's databases: the box gives
// the code once, in its first sentence, with what to do, and the add's
// message says why without it; nothing of the register stays.
TEST_F(MainWindowTest, FullDiskWhenANewRegistersFilesAreMadeGivesTheCodeOnce) {
  const std::string medium = app.Medium("later", kLaterRegister);
  app.Open();
  nkefault::FailWritesFrom(1);
  app.prompt.ExpectFileToOpen(wxString::FromUTF8(medium + "/dunmar.dat"));
  app.prompt.ExpectQuestion(true, u8"Czy dodać nośnik nr 1 kasa 'XYZ7654321' - nośnik: 'XYZ7654321'");
  app.prompt.ExpectNotice(
      u8"Dodawanie nośnika zakończyło się niepowodzeniem - kod: 1015. Brak miejsca na dysku. Zwolnij miejsce "
      u8"na dysku i dodaj nośnik ponownie. Opis: Nie można otworzyć plików bazy danych: brak miejsca na dysku.\n");
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  nkefault::FailWritesFrom(0);
  app.prompt.ExpectAllAsked();
  EXPECT_FALSE(fs::exists(app.Path("cache/XYZ7654321.sq1")));
}

// A register whose rows of the registry do not read (a volume row without
// its date, which the registry itself cannot tell from a good one) hides
// no register after it: the tree shows every register, the damaged one as
// "(dane uszkodzone)" without volumes, and one box at start names it and the
// registry with what to do. "Usuń" deletes it whole, the others untouched,
// and its medium then adds again.
TEST_F(MainWindowTest, DamagedRegisterIsShownNamedAndDeletedAndTheOthersStay) {
  const std::string basic = app.Medium("basic", "basic.json");
  for (const std::string& medium : {basic, app.Medium("later", kLaterRegister)}) {
    NKEStorage storage;
    NKESilentAddMonitor monitor;
    ASSERT_EQ(storage.RunAdd(wxString::FromUTF8(medium), monitor, 1).result, 0) << medium;
  }
  const std::string registry = app.Path("cache/registry.sq3");
  Sql(registry, "UPDATE volumes SET datefrom=NULL WHERE uniqnum='ABC1234567' AND volumeid=1;");
  const std::string laterRows = Sql(registry, "SELECT * FROM volumes WHERE uniqnum='XYZ7654321';");
  const std::string laterDocuments = Sql(app.Path("cache/XYZ7654321.sq1"), "SELECT count(*) FROM cache;");
  ASSERT_NE(laterRows, "");

  app.prompt.ExpectNotice(CacheReadError(1017) + "\n" +
                          DamagedFile(registry, u8": nie można odczytać danych kasy ABC1234567", true));
  app.Open();
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(app.prompt.Asked().back().caption, U(u8"Błąd"));
  EXPECT_EQ(TreeText(app.Tree()),
            "ABC1234567 (dane uszkodzone) [0]\n"
            "XYZ7654321 [0]\n"
            "  Nr 1 (1-1,2024-03-05-2024-03-05) [5]\n");

  app.Tree()->SelectItem(Node("ABC1234567 (dane uszkodzone)"));
  app.prompt.ExpectQuestion(
      true,
      u8"Czy usunąć wszystkie dane o KASIE ABC1234567 (dane uszkodzone) i wszystkich jej "
      u8"nośnikach?\nOPERACJA JEST NIEODWRACALNA!");
  guitest::Click(app.Button(ID_DELETE_MEDIUM));
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(TreeText(app.Tree()), "XYZ7654321 [0]\n  Nr 1 (1-1,2024-03-05-2024-03-05) [5]\n");
  EXPECT_EQ(Sql(registry, "SELECT count(*) FROM volumes WHERE uniqnum='ABC1234567';"), "0\n");
  for (const char* ext : {".sq1", ".sq2", ".sq3"})
    EXPECT_FALSE(fs::exists(app.Path(std::string("cache/ABC1234567") + ext))) << ext;
  EXPECT_EQ(Sql(registry, "SELECT * FROM volumes WHERE uniqnum='XYZ7654321';"), laterRows);
  EXPECT_EQ(Sql(app.Path("cache/XYZ7654321.sq1"), "SELECT count(*) FROM cache;"), laterDocuments);

  AddBasic(basic);
  EXPECT_EQ(TreeText(app.Tree()),
            kBasicTree + std::string("XYZ7654321 [0]\n  Nr 1 (1-1,2024-03-05-2024-03-05) [5]\n"));
}

// A damaged database of a register (a page of it zeroed): each page's
// list that reads it names the file and says what to do, after the
// message of its failed query; "Usuń" on the register then deletes it
// whole and its medium adds again. A registry that does not read at all
// is named at start, and "Dodaj" is refused at once naming it.
TEST_F(MainWindowTest, DamagedArchiveFilesAreNamedWithWhatToDo) {
  const std::string medium = app.Medium("basic", "basic.json");
  NKEMainFrame* frame = app.Open();
  AddBasic(medium);
  wxBookCtrlBase* notebook = wxDynamicCast(frame->FindWindow(ID_NOTEBOOK), wxBookCtrlBase);
  ASSERT_NE(notebook, nullptr);
  const struct {
    const char* extension;
    int page;
    int button;
    int failures;  // the documents list counts, then lists: both fail
  } cases[] = {
      {".sq1", 1, ID_FILTER_DOCUMENTS, 2},
      {".sq2", 0, ID_REFRESH_GOODS, 1},
      {".sq3", 2, ID_FILTER_REPORTS, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extension);
    const std::string file = app.Path(std::string("cache/ABC1234567") + c.extension);
    const std::string kept = file + ".kept";
    fs::copy_file(file, kept, fs::copy_options::overwrite_existing);
    ZeroSecondPage(file);
    app.Tree()->SelectItem(Node("ABC1234567"));
    notebook->SetSelection(c.page);
    guitest::Flush();
    for (int i = 0; i < c.failures; ++i)
      app.prompt.ExpectNotice(u8"Błąd pobierania danych - kod: 1017.\n" + DamagedFile(file, "", true));
    guitest::Click(app.Button(c.button));
    app.prompt.ExpectAllAsked();
    fs::rename(kept, file);
  }

  // The damaged database stays: the register is deleted whole, and added
  // again whole.
  const std::string sq2 = app.Path("cache/ABC1234567.sq2");
  const std::string saleLines = Count(".sq2");
  ZeroSecondPage(sq2);
  DeleteBasicRegister();
  EXPECT_EQ(TreeText(app.Tree()), "");
  EXPECT_EQ(Registry("volumeid"), "");
  AddBasic(medium);
  EXPECT_EQ(TreeText(app.Tree()), kBasicTree);
  EXPECT_EQ(Count(".sq2"), saleLines);
  app.prompt.ExpectQuestion(true, kClosing);
  ASSERT_TRUE(guitest::RequestClose(frame));
  ASSERT_TRUE(app.WaitUntilClosed());

  // The registry garbled where SQLite looks for its header: named at start,
  // and "Dodaj" refused at once, before the add.
  const std::string registry = app.Path("cache/registry.sq3");
  {
    std::fstream out(registry, std::ios::in | std::ios::out | std::ios::binary);
    out.write("GARBAGEGARBAGE!!", 16);
  }
  const std::string damaged = DamagedFile(registry, "", false);
  app.prompt.ExpectNotice(CacheReadError(1017) + "\n" + damaged);
  app.Open();
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(TreeText(app.Tree()), "");
  app.prompt.ExpectFileToOpen(wxString::FromUTF8(medium + "/dunmar.dat"));
  app.prompt.ExpectQuestion(true, kAddBasic);
  app.prompt.ExpectNotice(u8"Dodawanie nośnika zakończyło się niepowodzeniem - kod: 1017.\n" + damaged);
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  app.prompt.ExpectAllAsked();
}

// A list that says 1017 for a database of the register leaves "Dodaj" of
// the register's next medium refused as damage naming the same file, the
// archive unchanged: whether the check of the file found the damage (a
// sale line's VAT index of -101, which the goods of rate A would have
// passed over) or the list met it past the check (a page that reads as
// zeros once the check has passed, as a disk that starts to fail gives it:
// a check of the file alone would now pass).
TEST_F(MainWindowTest, AddIntoADatabaseAListFoundDamagedIsRefused) {
  const std::string later = app.Medium("volume3", kVolume3);
  const std::string medium = app.Medium("basic", "basic.json");
  NKEMainFrame* frame = app.Open();
  AddBasic(medium);
  const std::string loaded = Registry("volumeid,isclosed,iscached") + Count(".sq1");
  wxBookCtrlBase* notebook = wxDynamicCast(frame->FindWindow(ID_NOTEBOOK), wxBookCtrlBase);
  ASSERT_NE(notebook, nullptr);
  const std::string sq2 = app.Path("cache/ABC1234567.sq2");
  const std::string listSays = u8"Błąd pobierania danych - kod: 1017.\n" + DamagedFile(sq2, "", true);
  const std::string addSays = u8"Dodawanie nośnika zakończyło się niepowodzeniem - kod: 1017. Opis: " +
                              DamagedFile(sq2, u8": nie można odczytać danych kasy ABC1234567", true) + "\n";
  const auto goods = [&](const std::string& notice) {
    app.Tree()->SelectItem(Node("ABC1234567"));
    notebook->SetSelection(0);
    guitest::Flush();
    if (!notice.empty()) app.prompt.ExpectNotice(notice);
    guitest::Click(app.Button(ID_REFRESH_GOODS));
    app.prompt.ExpectAllAsked();
  };
  const struct {
    const char* story;
    std::function<void()> damage, beforeAdd;
  } cases[] = {
      {"a sale line's VAT index of -101",
       [&] { Sql(sq2, "UPDATE cache SET stawka=-101 WHERE id=(SELECT min(id) FROM cache WHERE stawka=0);"); },
       [] {}},
      {"a page that reads as zeros once the check has passed",
       [&] {
         goods("");
         nkefault::ZeroPageReads("/ABC1234567.sq2", 2, 4096);
       },
       [] { nkefault::ZeroPageReads("", 0, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    const std::string kept = sq2 + ".kept";
    fs::copy_file(sq2, kept, fs::copy_options::overwrite_existing);
    c.damage();
    goods(listSays);
    c.beforeAdd();
    app.prompt.ExpectFileToOpen(wxString::FromUTF8(later + "/dunmar.dat"));
    app.prompt.ExpectQuestion(true, u8"Czy dodać nośnik nr 3 kasa 'ABC1234567' - nośnik: 'ABC1234567'");
    app.prompt.ExpectNotice(addSays.c_str());
    guitest::Click(app.Button(ID_ADD_MEDIUM));
    app.prompt.ExpectAllAsked();
    EXPECT_EQ(Registry("volumeid,isclosed,iscached") + Count(".sq1"), loaded);
    fs::rename(kept, sq2);
  }
  nkefault::ZeroPageReads("", 0, 0);
}

TEST_F(MainWindowTest, ReplacingAVolumeLeavesNothingOfItsEarlierDataOnTheWindow) {
  const std::string medium = app.Medium("basic", "basic.json");
  NKEMainFrame* frame = app.Open();
  AddBasic(medium);

  // Right after the add: no selection, so "Usuń" only says so.
  app.prompt.ExpectNotice(u8"Wybierz nośnik/kasę do usunięcia");
  guitest::Click(app.Button(ID_DELETE_MEDIUM));
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(app.prompt.Asked().back().caption, U(u8"Błąd"));
  EXPECT_EQ(Registry("volumeid"), "1\n2\n");

  // Volume 2 selected and activated: its documents and reports listed.
  const wxTreeItemId volume2 = Node("ABC1234567", "Nr 2 (41-43,2024-03-01-2024-03-04)");
  app.Tree()->SelectItem(volume2);
  wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, app.Tree(), volume2);
  app.Tree()->GetEventHandler()->ProcessEvent(activated);
  guitest::Flush();
  app.prompt.ExpectAllAsked();
  auto list = [&](int id) { return wxDynamicCast(frame->FindWindow(id), wxListCtrl); };
  ASSERT_GT(list(ID_DOCUMENTS_LIST)->GetItemCount(), 0);
  ASSERT_GT(list(ID_REPORTS_LIST)->GetItemCount(), 0);
  ASSERT_FALSE(frame->Lists().documentList.rows.empty());
  ASSERT_FALSE(frame->Lists().reportList.rows.empty());
  // The goods of rate A and the sale lines of the first of them.
  guitest::Click(app.Button(ID_REFRESH_GOODS));
  list(ID_GOODS_LIST)->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  guitest::Click(app.Button(ID_REFRESH_SALE_LINES));
  for (int id : {ID_SALE_LINES_LIST, ID_GOODS_LIST}) ASSERT_GT(list(id)->GetItemCount(), 0) << id;
  // A report selected: its details show its printed text.
  list(ID_REPORTS_LIST)->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  frame->Lists().documents.ShowReportDetails();
  auto* details = wxDynamicCast(frame->FindWindow(ID_REPORT_TEXT), wxRichTextCtrl);
  ASSERT_NE(details, nullptr);
  ASSERT_FALSE(details->GetValue().empty());
  EXPECT_EQ(Info(), u8"Nr 2|41-43|2024-03-01 - 2024-03-04|Otwarty|Załadowany");

  app.prompt.ExpectFileToOpen(wxString::FromUTF8(medium + "/dunmar.dat"));
  app.prompt.ExpectQuestion(true, kAddBasic);
  app.prompt.ExpectQuestion(true,
                            u8"Nośnik nr 2 kasa 'ABC1234567' - nośnik: 'ABC1234567' jest już w bazie ze "
                            u8"statusem: DANE KOMPLETNE. Czy zastąpić dotychczasowe dane?");
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  app.prompt.ExpectAllAsked();
  const std::vector<PromptRecord>& asked = app.prompt.Asked();
  ASSERT_GE(asked.size(), 2u);
  EXPECT_EQ(asked[asked.size() - 2].defaultButton, PromptDefault::kYes) << "adding deletes nothing";
  EXPECT_EQ(asked.back().defaultButton, PromptDefault::kNo) << "replacing deletes the earlier data";
  EXPECT_EQ(Count(".sq1"), "13\n");

  EXPECT_EQ(Info(), "||||");
  EXPECT_EQ(frame->GetSelectedVolume().volumeid, -1);
  for (int id : {ID_SALE_LINES_LIST, ID_GOODS_LIST, ID_DOCUMENTS_LIST, ID_REPORTS_LIST})
    EXPECT_EQ(list(id)->GetItemCount(), 0) << id;
  EXPECT_TRUE(frame->Lists().documentList.rows.empty());
  EXPECT_TRUE(frame->Lists().reportList.rows.empty());
  EXPECT_TRUE(frame->Lists().salesQuery.goods.empty());
  EXPECT_TRUE(frame->Lists().salesQuery.saleLines.empty());
  EXPECT_TRUE(details->GetValue().empty());

  // Still nothing selected: "Usuń" deletes nothing.
  app.prompt.ExpectNotice(u8"Wybierz nośnik/kasę do usunięcia");
  guitest::Click(app.Button(ID_DELETE_MEDIUM));
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(Registry("volumeid"), "1\n2\n");
}

// A volume deletion that cannot be done (a database of the register that is
// no database) deletes nothing and marks nothing: one box says that it
// failed, which file stopped it and what to do, and the volume stays as it
// was, complete.
TEST_F(MainWindowTest, VolumeThatCannotBeDeletedStaysAndTheBoxSaysWhy) {
  const std::string medium = app.Medium("basic", "basic.json");
  app.Open();
  AddBasic(medium);
  const std::string sq2 = app.Path("cache/ABC1234567.sq2");
  testsupport::WriteFileText(sq2, std::string(4096, 'x'));

  app.Tree()->SelectItem(Node("ABC1234567", "Nr 2 (41-43,2024-03-01-2024-03-04)"));
  app.prompt.ExpectQuestion(true,
                            u8"Czy usunąć wszystkie dane o NOŚNIKU Nr 2?\nOPERACJA JEST NIEODWRACALNA!");
  app.prompt.ExpectNotice(
      u8"Operacja zakończona niepowodzeniem.\nNie udało się usunąć nośnika nr 2 kasy "
      u8"'ABC1234567'. Archiwum nie zostało zmienione. " +
      DamagedFile(sq2, "", true) + " Kod: 1017");
  guitest::Click(app.Button(ID_DELETE_MEDIUM));
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(app.prompt.Asked().back().caption, U(u8"Błąd"));
  EXPECT_EQ(TreeText(app.Tree()), kBasicTree);
}

// An installation that this user may not write, left with the journal of
// an add or a deletion that a kill cut off: the window cannot play it back,
// and its box at start, and "Dodaj", say (nothing of a cache failure or of
// files that cannot be made) that an add or a deletion was interrupted, in
// which folder, and that the archiver started by a user who may write the
// archive finishes it. Once that is done, the window reads the archive.
TEST_F(MainWindowTest, InterruptedWriteInAnArchiveThisUserMayNotWriteIsNamed) {
  const std::string medium = app.Medium("basic", "basic.json");
  {
    NKEStorage storage;
    NKESilentAddMonitor monitor;
    ASSERT_EQ(storage.RunAdd(wxString::FromUTF8(medium), monitor, 1).result, 0);
  }
  // The registry's journal as a writer killed in its transaction leaves it.
  const std::string registry = app.Path("cache/registry.sq3");
  {
    wxSQLite3Database writer;
    writer.Open(wxString::FromUTF8(registry));
    writer.Begin(WXSQLITE_TRANSACTION_EXCLUSIVE);
    writer.ExecuteUpdate("UPDATE volumes SET isclosed=isclosed+1;");
    fs::copy_file(registry + "-journal", registry + "-journal.kept");
    writer.Rollback();
  }
  fs::rename(registry + "-journal.kept", registry + "-journal");
  {
    // Its header as the commit's sync writes it: the journal magic and a
    // page count to be read from the journal's length.
    std::fstream journal(registry + "-journal", std::ios::in | std::ios::out | std::ios::binary);
    const std::vector<uint8_t> header = testsupport::Hex("d9 d5 05 f9 20 a1 63 d7 ff ff ff ff");
    journal.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
  }
  nkefault::OpenReadOnly("/registry.sq3");  // as SQLite opens a file this user may not write
  const std::string folder = fs::absolute(app.Path("cache")).string();
  const std::string interrupted =
      u8"Dodawanie lub usuwanie nośnika zostało przerwane i nie zostało dokończone w katalogu archiwum „" +
      folder +
      u8"”. Dokończy je dopiero uruchomienie programu merak_kolmaris przez użytkownika, który ma prawo "
      u8"zapisu w tym katalogu i jego plikach; do tego czasu archiwum nie może zostać odczytane.";
  app.prompt.ExpectNotice((interrupted + " Kod: 1016").c_str());
  NKEMainFrame* frame = app.Open();
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(TreeText(app.Tree()), "");
  // "Dodaj" says the same, after its code.
  app.prompt.ExpectFileToOpen(wxString::FromUTF8(medium + "/dunmar.dat"));
  app.prompt.ExpectQuestion(true, kAddBasic);
  app.prompt.ExpectNotice(
      (u8"Dodawanie nośnika zakończyło się niepowodzeniem - kod: 1016. " + interrupted).c_str());
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  app.prompt.ExpectAllAsked();
  app.prompt.ExpectQuestion(true, kClosing);
  ASSERT_TRUE(guitest::RequestClose(frame));
  ASSERT_TRUE(app.WaitUntilClosed());

  nkefault::OpenReadOnly("");
  app.Open();
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(TreeText(app.Tree()), kBasicTree);
  EXPECT_FALSE(fs::exists(registry + "-journal"));
}

// A medium "Dodaj" refuses, and a medium stored in part, say what is wrong
// and what to do: a file changed since it was signed (after the Part's
// "Błędny nośnik - kod: 1012"), a device whose daily reports no layout
// reads (at once, before any question), a daily-report file refused (the
// warning says to add an undamaged copy).
TEST_F(MainWindowTest, RefusedAndPartlyStoredMediaSayWhatIsWrongAndWhatToDo) {
  const std::string medium = app.Medium("basic", "basic.json");
  const auto damagedCopy = [&](const std::string& name, const std::string& file) {
    const std::string copy = app.Path("media/" + name);
    fs::copy(medium, copy, fs::copy_options::recursive);
    std::fstream out(copy + "/" + file, std::ios::in | std::ios::out | std::ios::binary);
    char byte = 0;
    out.read(&byte, 1);
    out.seekp(0);
    byte = static_cast<char>(byte ^ 0xFF);
    out.write(&byte, 1);
    return copy;
  };
  const std::string altered = damagedCopy("altered", "dunmar.dat");
  const std::string day42 = damagedCopy("day42", "ABC1234567/0042.day");
  // A device of code 27 writes a summary record that no layout reads: its
  // daily-report files do not decode (a record byte unknown after it).
  const std::string device27 = app.Path("media/device27");
  ASSERT_EQ(mediumtest::Generate(device27, R"({
 "unique_number": "DEV0000027", "device_code": 27, "current_volume": {"number": 1, "state": 0},
 "history_file": false, "days": [{"number": 1, "documents": [
   {"kind": "receipt", "items": [{"name": "Test", "vat": "A", "price": "1.00"}]}, {"kind": "daily_report"}]}]})",
                                 {"unknown-record:1"}),
            "");
  app.Open();

  app.prompt.ExpectFileToOpen(wxString::FromUTF8(altered + "/dunmar.dat"));
  app.prompt.ExpectNotice(
      u8"Błędny nośnik - kod: 1012. Podpis pliku nośnika " + altered +
      u8"/dunmar.dat nie zgadza się z jego treścią: plik został zmieniony po zapisaniu przez "
      u8"urządzenie albo pochodzi z innego nośnika. Dodaj oryginalny, niezmieniony nośnik.");
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  app.prompt.ExpectAllAsked();

  app.prompt.ExpectFileToOpen(wxString::FromUTF8(device27 + "/dunmar.dat"));
  app.prompt.ExpectNotice(
      u8"Dodawanie nośnika zakończyło się niepowodzeniem - kod: 1018. Opis: Nośnik zapisało urządzenie o kodzie "
      u8"27, którego raportów dobowych ten program nie umie odczytać, więc żaden dokument tego nośnika nie "
      u8"zostałby zapisany. Nośnik nie został dodany, archiwum nie zostało zmienione.\n");
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(TreeText(app.Tree()), "");

  app.prompt.ExpectFileToOpen(wxString::FromUTF8(day42 + "/dunmar.dat"));
  app.prompt.ExpectQuestion(true, kAddBasic);
  app.prompt.ExpectNotice(
      u8"Dodawanie nośnika zakończyło się z ostrzeżeniami. Opis: Błąd podpisu pliku " + day42 +
      u8"/ABC1234567/0042.day. Kod: 1012\nNie odczytano poprawnie 1 z 3 plików.\nNośnik ma "
      u8"status DANE CZĘŚCIOWE: aby uzupełnić brakujące dane, dodaj nieuszkodzoną kopię tego "
      u8"nośnika (na przykład prosto z urządzenia); archiwum wczyta z niej tylko pliki, "
      u8"których jeszcze nie ma.");
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(app.prompt.Asked().back().caption, U(u8"Ostrzeżenie"));
}

// ---- Locating ----

TEST_F(MainWindowTest, MovedMediumIsFoundAgainAndItsNewPlaceKept) {
  const std::string medium = app.Medium("basic", "basic.json");
  NKEMainFrame* frame = app.Open();
  AddBasic(medium);
  const std::string moved = app.Path("media/moved");
  fs::rename(medium, moved);

  std::vector<wxString> messages;
  // The buttons pressed, in order.
  std::deque<int> answers = {ID_MEDIUM_RETRY, ID_MEDIUM_CHANGE_PATH};
  WhenShown check(ID_MEDIUM_DIALOG, [&](wxTopLevelWindow* dialog, int) {
    messages.push_back(DialogMessage(dialog));
    ASSERT_FALSE(answers.empty()) << "one dialog too many";
    guitest::Click(ButtonIn(dialog, answers.front()));
    answers.pop_front();
  });
  app.prompt.ExpectFileToOpen(wxString::FromUTF8(moved + "/dunmar.dat"));
  EXPECT_TRUE(frame->EnsureVolumeAccessible("ABC1234567", 2));
  app.prompt.ExpectAllAsked();
  ASSERT_EQ(messages.size(), 2u);
  const wxString lost = "W lokalizacji:\n[" + wxString::FromUTF8(medium) + "]\n" +
                        U(u8"nie odnaleziono poprawnego nośnika danych");
  EXPECT_NE(messages[0].find(Flat(lost)), wxString::npos) << messages[0];
  EXPECT_EQ(messages[1], messages[0]) << "a retry asks again with the same message";
  EXPECT_EQ(NKEStorage::GetVolumePath("ABC1234567", 2), wxString::FromUTF8(moved));
  EXPECT_EQ(frame->DefaultPath(), wxString::FromUTF8(moved));

  // Found at once the next time.
  EXPECT_TRUE(frame->EnsureVolumeAccessible("ABC1234567", 2));
  EXPECT_EQ(check.Count(), 2);

  // The directory of another volume of the register names both; giving up
  // stores nothing.
  const std::string other = app.Medium("volume3", kVolume3);
  answers = {ID_MEDIUM_RETRY, ID_MEDIUM_RETRY, ID_MEDIUM_CANCEL};
  ASSERT_EQ(NKEStorage::UpdateVolumePath("ABC1234567", 2, wxString::FromUTF8(other)), NKE_OK);
  EXPECT_FALSE(frame->EnsureVolumeAccessible("ABC1234567", 2));
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_NE(
      messages[2].find(Flat("W lokalizacji:\n[" + wxString::FromUTF8(other) + "]\n" +
                            U(u8"nie odnaleziono nośnika 2 dla kasy ABC1234567\nZnajduje się tam nośnik 3 "
                              u8"dla kasy ABC1234567\n"))),
      wxString::npos)
      << messages[2];
  EXPECT_EQ(messages[4], messages[2]);
  EXPECT_EQ(NKEStorage::GetVolumePath("ABC1234567", 2), wxString::FromUTF8(other));
}

// ---- Layout and closing ----

TEST_F(MainWindowTest, ClosingAsksAndTheLayoutComesBackOnTheNextStart) {
  NKEMainFrame* frame = app.Open();
  EXPECT_EQ(frame->GetTitle(), "DUNMAR Kolmaris");

  auto splitter = [&](int id) { return wxDynamicCast(app.Frame()->FindWindow(id), wxSplitterWindow); };
  EXPECT_EQ(splitter(ID_MEDIA_SPLITTER)->GetSashPosition(), 330);
  // The reports sash as placed for the list's columns; page "Raporty" is
  // not opened, and what the window's resizing does to the sash there is
  // not stored.
  const int reports = splitter(ID_REPORTS_SPLITTER)->GetSashPosition();
  // Moved once the program has stopped keeping the window where it placed it.
  EXPECT_TRUE(guitest::WaitFor([&] { return !KeepingPlacement(frame); }));
  frame->SetSize(wxRect(30, 40, 1200, 760));
  EXPECT_TRUE(guitest::WaitFor([&] { return frame->GetRect() == wxRect(30, 40, 1200, 760); }))
      << frame->GetRect().x << "," << frame->GetRect().y;
  splitter(ID_MEDIA_SPLITTER)->SetSashPosition(260);
  splitter(ID_SALES_SPLITTER)->SetSashPosition(150);
  guitest::Flush();
  const int sales = splitter(ID_SALES_SPLITTER)->GetSashPosition();
  const wxRect rect = frame->GetRect();

  // No: the window stays and nothing is written (the menu's "Zakończ" asks
  // the same).
  app.prompt.ExpectQuestion(false, kClosing);
  EXPECT_FALSE(guitest::RequestClose(frame));
  app.prompt.ExpectQuestion(false, kClosing);
  guitest::Fire(frame, wxEVT_MENU, ID_MENU_QUIT);
  app.prompt.ExpectAllAsked();
  ASSERT_NE(app.Frame(), nullptr);
  EXPECT_FALSE(fs::exists(app.ConfigPath()));

  app.prompt.ExpectQuestion(true, kClosing);
  guitest::Fire(frame, wxEVT_MENU, ID_MENU_QUIT);
  ASSERT_TRUE(app.WaitUntilClosed());
  const std::string config = ReadText(app.ConfigPath());
  for (const std::string& line :
       std::vector<std::string>{"SPLIT1=260", "SPLIT2=" + std::to_string(sales),
                                "SPLIT3=" + std::to_string(reports), "WINPOSX=" + std::to_string(rect.x),
                                "WINPOSY=" + std::to_string(rect.y), "WINSIZEX=1200", "WINSIZEY=760"})
    EXPECT_NE(config.find(line + "\n"), std::string::npos) << line << " in\n" << config;

  frame = app.Open();
  EXPECT_EQ(frame->GetRect(), rect);
  EXPECT_EQ(splitter(ID_MEDIA_SPLITTER)->GetSashPosition(), 260);
  EXPECT_EQ(splitter(ID_SALES_SPLITTER)->GetSashPosition(), sales);
  EXPECT_EQ(splitter(ID_REPORTS_SPLITTER)->GetSashPosition(), reports);
}

// The staged configuration names the demo medium relative to the
// installation: a copied installation starts "Dodaj" in its own demo
// medium, not in the one of the installation it was copied from.
TEST_F(MainWindowTest, CopiedInstallationStartsAddingInItsOwnDemoMedium) {
  const std::string staged = testsupport::StageDir() + "/dunmarnke.cfg";
  ASSERT_TRUE(fs::exists(staged));
  EXPECT_NE(ReadText(staged).find("DEFAULTPATH=demo_medium\n"), std::string::npos) << ReadText(staged);
  fs::copy_file(staged, app.ConfigPath());
  fs::create_directories(app.Path("demo_medium"));
  NKEMainFrame* frame = app.Open();
  const wxString own = wxString::FromUTF8(app.Path("demo_medium"));
  EXPECT_EQ(frame->DefaultPath(), own);
  app.prompt.ExpectFileToOpen(wxString());
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  app.prompt.ExpectAllAsked();
  ASSERT_FALSE(app.prompt.Asked().empty());
  EXPECT_EQ(app.prompt.Asked().back().defaultDir, own);
}

}  // namespace
