// Adds and deletions while another program holds the archive, and what
// the window says of adds and deletions: a deletion or an add that waits
// for a program reading a database of the archive keeps the window
// painting and answering, says what it waits for and can be given up (the
// archive then unchanged) or goes on once the program lets the file go; a
// replacement that a damaged database would refuse is refused before its
// question; a replacement stopped after its Yes says that the earlier data
// are gone and how they come back.
#include "archivewrite.h"
#include "filelock.h"
#include "gui_support.h"
#include "guiids.h"
#include "installed_frame.h"
#include "nkeprogressbar.h"
#include "nkestorage.h"
#include "nkestorage_faults.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/splitter.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

wxString Utf8(const std::string& text) { return wxString::FromUTF8(text); }

// Another program reading a database of the archive: the sqlite3 shell,
// a read transaction open on `db` from the constructor until Release (or
// the object's end). Holding: whether the system lists its lock.
class ReadingProgram {
 public:
  explicit ReadingProgram(const std::string& db) : db_(db) {
    shell_ = popen(("sqlite3 '" + db + "' >/dev/null 2>&1").c_str(), "w");
    if (shell_ == nullptr) return;
    std::fputs("BEGIN; SELECT count(*) FROM cache;\n", shell_);
    std::fflush(shell_);
    holding_ = guitest::WaitFor([this] { return LockedByAnotherProcess(db_); });
  }
  ~ReadingProgram() { Release(); }
  ReadingProgram(const ReadingProgram&) = delete;
  ReadingProgram& operator=(const ReadingProgram&) = delete;

  bool Holding() const { return holding_; }
  // Ends the transaction and the shell (waits for it to exit).
  void Release() {
    if (shell_ == nullptr) return;
    std::fputs("COMMIT;\n", shell_);
    pclose(shell_);
    shell_ = nullptr;
  }

 private:
  std::string db_;
  FILE* shell_ = nullptr;
  bool holding_ = false;
};

const char kAddBasicVolume[] = u8"Czy dodać nośnik nr 2 kasa 'ABC1234567' - nośnik: 'ABC1234567'";

// A write gives up waiting after this (nkefault::ShortenBusyTimeout), and
// ends within kAnswerMs (a generous bound) once the user gave up: a wait
// that "Przerwij" does not end lasts until the time-out.
constexpr int kWriteGivesUpMs = 30000;
constexpr int kAnswerMs = 10000;

using Clock = std::chrono::steady_clock;

int MsSince(Clock::time_point since) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// The progress window of an add or a deletion shown now (not one that is
// going: a deletion's may still wait for its deletion when an add's opens).
NKEProgressBar* ProgressWindow() {
  for (wxWindow* window : wxTopLevelWindows) {
    NKEProgressBar* progress = wxDynamicCast(window, NKEProgressBar);
    if (progress != nullptr && progress->IsShown() && !wxPendingDelete.Member(progress)) return progress;
  }
  return nullptr;
}

class ArchiveWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
    // A bound on the answer: a window that waits for the reader on its own
    // thread shows nothing until the write has given up, and fails then.
    nkefault::ShortenBusyTimeout(kWriteGivesUpMs);
  }
  void TearDown() override {
    nkefault::ShortenBusyTimeout(0);
    nkefault::PauseBeforeDayFile(0);
  }

  wxTreeItemId NodeOf(const char* registerText, const char* volumeText = nullptr) {
    wxTreeItemId item = FindChild(app.Tree(), app.Tree()->GetRootItem(), Utf8(registerText));
    if (item.IsOk() && volumeText != nullptr) item = FindChild(app.Tree(), item, Utf8(volumeText));
    EXPECT_TRUE(item.IsOk()) << registerText;
    return item;
  }
  std::string Volumes() {
    return Sql(app.Path("cache/registry.sq3"),
               "SELECT uniqnum,volumeid,iscached FROM volumes ORDER BY uniqnum,volumeid;");
  }
  std::string Rows(const std::string& uniqnum, const std::string& where = "") {
    return Sql(app.Path("cache/" + uniqnum + ".sq1"), "SELECT count(*) FROM cache" + where + ";");
  }
  // The window open with basic.json's register added: its .sq1 in `sq1`,
  // its volumes and documents as `loaded`.
  void OpenWithBasicAdded() {
    const std::string medium = app.Medium("basic", "basic.json");
    app.Open();
    AddMedium(medium, kAddBasicVolume);
    sq1 = app.Path("cache/ABC1234567.sq1");
    loaded = Volumes() + Rows("ABC1234567");
  }
  // Adds the medium in `dir`, every question answered Yes, no outcome box.
  void AddMedium(const std::string& dir, const char* question) {
    app.prompt.ExpectFileToOpen(Utf8(dir + "/dunmar.dat"));
    app.prompt.ExpectQuestion(true, question);
    guitest::Click(app.Button(ID_ADD_MEDIUM));
    app.prompt.ExpectAllAsked();
  }

  InstalledFrame app;
  std::string sq1;
  std::string loaded;
};

// While a write waits for the reader: the progress window says so, naming
// the file; the frame repaints what it is asked to; then `end` runs (the
// user gives up, or the reader lets the file go). What the progress window
// said is kept in `said`.
struct WhileWaiting {
  WhileWaiting(wxWindow* frame, std::function<void(wxTopLevelWindow*)> end)
      : splitter(wxDynamicCast(frame->FindWindow(ID_MEDIA_SPLITTER), wxSplitterWindow)),
        progress(
            ID_PROGRESS_DIALOG,
            [this, end](wxTopLevelWindow* window, int) {
              said = static_cast<NKEProgressBar*>(window)->GetStatus();
              end(window);
            },
            false, [this] { return Ready(); }) {
    splitter->Bind(wxEVT_PAINT, &WhileWaiting::Painted, this);
  }
  ~WhileWaiting() {
    if (splitter) splitter->Unbind(wxEVT_PAINT, &WhileWaiting::Painted, this);  // the window may be gone
  }

  void Painted(wxPaintEvent& event) {
    event.Skip();
    ++paints;
  }
  // Waiting, and a repaint asked for meanwhile has been done.
  bool Ready() {
    NKEProgressBar* window = ProgressWindow();
    if (window == nullptr || !window->GetStatus().StartsWith(wxString(L"Czekanie"))) return false;
    if (paintsAsked < 0) {
      paintsAsked = paints;
      splitter->Refresh();
      return false;
    }
    return paints > paintsAsked;
  }

  wxWeakRef<wxSplitterWindow> splitter;
  int paints = 0;
  int paintsAsked = -1;
  wxString said;
  WhenShown progress;
};

}  // namespace

// "Usuń" of a volume and of a register while another program reads the
// register's documents: the deletion waits on its own thread, the window
// keeps painting, the progress window names the file held; "Przerwij"
// gives up with the storage's message naming that file, nothing deleted.
// Once the reader lets the file go, the deletion waiting for it is done.
TEST_F(ArchiveWritesTest, DeletionWaitingForAReaderKeepsTheWindowAnsweringAndCanBeGivenUp) {
  OpenWithBasicAdded();
  const wxString waiting = nkewrite::WaitingText(Utf8(sq1));
  EXPECT_EQ(waiting, Utf8(u8"Czekanie na dostęp do pliku archiwum „" + sq1 +
                          u8"”, którego używa teraz inny program. Naciśnij „Przerwij”, aby zrezygnować; "
                          u8"archiwum nie zostanie zmienione."));
  const struct {
    const char* story;
    const char* volume;  // null: the register
    const char* question;
    bool giveUp;
    const char* volumesAfter;
  } cases[] = {
      {"a volume, given up", "Nr 2 (41-43,2024-03-01-2024-03-04)",
       u8"Czy usunąć wszystkie dane o NOŚNIKU Nr 2?\nOPERACJA JEST NIEODWRACALNA!", true, nullptr},
      {"the register, given up", nullptr,
       u8"Czy usunąć wszystkie dane o KASIE ABC1234567 i wszystkich jej nośnikach?\nOPERACJA JEST "
       u8"NIEODWRACALNA!",
       true, nullptr},
      {"a volume, the reader done", "Nr 2 (41-43,2024-03-01-2024-03-04)",
       u8"Czy usunąć wszystkie dane o NOŚNIKU Nr 2?\nOPERACJA JEST NIEODWRACALNA!", false,
       "ABC1234567|1|0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    ReadingProgram reader(sq1);
    ASSERT_TRUE(reader.Holding());
    app.Tree()->SelectItem(c.volume ? NodeOf("ABC1234567", c.volume) : NodeOf("ABC1234567"));
    Clock::time_point ended;
    WhileWaiting wait(app.Frame(), [&](wxTopLevelWindow* window) {
      ended = Clock::now();
      if (c.giveUp)
        guitest::Click(ButtonIn(window, ID_PROGRESS_ABORT));
      else
        reader.Release();
    });
    app.prompt.ExpectQuestion(true, c.question);
    if (c.giveUp) app.prompt.ExpectNotice(NKEStorage::ArchiveInUseText(Utf8(sq1)) + " Kod: 1013");
    guitest::Click(app.Button(ID_DELETE_MEDIUM));
    app.prompt.ExpectAllAsked();
    EXPECT_LT(MsSince(ended), kAnswerMs) << "the deletion went on waiting";
    EXPECT_EQ(wait.progress.Count(), 1) << "the window did not answer while the deletion waited";
    EXPECT_EQ(wait.said, waiting);
    if (c.giveUp) {
      EXPECT_EQ(app.prompt.Asked().back().caption, Utf8(u8"Ostrzeżenie"));
      EXPECT_EQ(Volumes() + Rows("ABC1234567"), loaded);
    } else {
      EXPECT_EQ(Volumes(), c.volumesAfter);
      EXPECT_EQ(Rows("ABC1234567", " WHERE volumeid=2"), "0\n");
    }
    EXPECT_TRUE(app.Frame()->IsEnabled());
  }
}

// A close request granted while a deletion waits for another program: the
// wait is given up (nothing deleted, no box), and the window closes once
// the deletion's thread has ended, its layout saved.
TEST_F(ArchiveWritesTest, ClosingWhileADeletionWaitsGivesTheWaitUpAndCloses) {
  OpenWithBasicAdded();
  ReadingProgram reader(sq1);
  ASSERT_TRUE(reader.Holding());
  app.Tree()->SelectItem(NodeOf("ABC1234567", "Nr 2 (41-43,2024-03-01-2024-03-04)"));
  bool closed = true;
  WhileWaiting wait(app.Frame(), [&](wxTopLevelWindow*) { closed = guitest::RequestClose(app.Frame()); });
  app.prompt.ExpectQuestion(true,
                            u8"Czy usunąć wszystkie dane o NOŚNIKU Nr 2?\nOPERACJA JEST NIEODWRACALNA!");
  app.prompt.ExpectQuestion(true, u8"Czy chcesz zakończyć pracę?");
  guitest::Click(app.Button(ID_DELETE_MEDIUM));
  EXPECT_FALSE(closed) << "the window must outlive the deletion's wait";
  EXPECT_TRUE(app.WaitUntilClosed());
  app.prompt.ExpectAllAsked();
  reader.Release();
  EXPECT_EQ(Volumes() + Rows("ABC1234567"), loaded);
  std::ifstream config(app.ConfigPath());
  EXPECT_TRUE(config.good()) << "the layout was not saved";
}

// An add whose store meets another program reading the register's
// documents: the progress window says what it waits for, naming the file;
// "Przerwij" ends the add with the message of a busy archive naming that
// file, the code said once; nothing stored.
TEST_F(ArchiveWritesTest, AddWaitingForAReaderSaysWhatItWaitsForAndCanBeStopped) {
  const std::string later = app.Medium("volume3", R"({
 "unique_number": "ABC1234567", "device_code": 0, "start_date": "2024-03-05",
 "current_volume": {"number": 3, "state": 0},
 "days": [{"number": 44, "documents": [{"kind": "daily_report"}]}]})");
  OpenWithBasicAdded();
  ReadingProgram reader(sq1);
  ASSERT_TRUE(reader.Holding());
  Clock::time_point stopped;
  WhileWaiting wait(app.Frame(), [&](wxTopLevelWindow* window) {
    stopped = Clock::now();
    guitest::Click(ButtonIn(window, ID_PROGRESS_ABORT));
  });
  app.prompt.ExpectFileToOpen(Utf8(later + "/dunmar.dat"));
  app.prompt.ExpectQuestion(true, u8"Czy dodać nośnik nr 3 kasa 'ABC1234567' - nośnik: 'ABC1234567'");
  app.prompt.ExpectNotice(Utf8(u8"Dodawanie nośnika zakończyło się niepowodzeniem - kod: 1013. Opis: ") +
                          NKEStorage::ArchiveInUseText(Utf8(sq1)) + "\n");
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  app.prompt.ExpectAllAsked();
  EXPECT_LT(MsSince(stopped), kAnswerMs) << "the add went on waiting after \"Przerwij\"";
  EXPECT_EQ(wait.progress.Count(), 1) << "the window did not answer while the add waited";
  EXPECT_EQ(wait.said, nkewrite::WaitingText(Utf8(sq1)));
  EXPECT_EQ(Volumes() + Rows("ABC1234567"), loaded);
}

// A register whose sale lines a list has just refused as damaged, its
// medium added again: refused at once, before "Czy zastąpić...?" (whose Yes
// could not be carried out), as an add, naming the register as the
// question does (its display form 1234567890, not the unique number
// 14PC0MI), the code said once; the archive unchanged.
TEST_F(ArchiveWritesTest, ReplacementADamagedDatabaseWouldRefuseIsRefusedBeforeItsQuestion) {
  const std::string demo = app.Medium("demo", "demo.json");
  NKEMainFrame* frame = app.Open();
  const char kAddDemo[] = u8"Czy dodać nośnik nr 2 kasa '1234567890' - nośnik: '14PC0MI'";
  AddMedium(demo, kAddDemo);
  const std::string sq2 = app.Path("cache/14PC0MI.sq2");
  Sql(sq2, "UPDATE cache SET stawka=-101 WHERE id=(SELECT min(id) FROM cache);");
  app.Tree()->SelectItem(NodeOf("1234567890"));
  wxBookCtrlBase* notebook = wxDynamicCast(frame->FindWindow(ID_NOTEBOOK), wxBookCtrlBase);
  ASSERT_NE(notebook, nullptr);
  notebook->SetSelection(0);
  guitest::Flush();
  app.prompt.ExpectNotice();  // the goods list's failure
  guitest::Click(app.Button(ID_REFRESH_GOODS));
  app.prompt.ExpectAllAsked();
  const std::string before = Volumes() + Rows("14PC0MI");

  app.prompt.ExpectFileToOpen(Utf8(demo + "/dunmar.dat"));
  app.prompt.ExpectQuestion(true, kAddDemo);
  app.prompt.ExpectNotice(
      u8"Dodawanie nośnika zakończyło się niepowodzeniem - kod: 1017. Opis: Plik archiwum „" + sq2 +
      u8"” jest uszkodzony: nie można odczytać danych kasy 1234567890. Przywróć archiwum (katalog cache) z "
      u8"kopii zapasowej albo usuń kasę 1234567890 przyciskiem „Usuń” i dodaj ponownie jej nośniki.\n");
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(Volumes() + Rows("14PC0MI"), before);
}

// A replacement stopped after its Yes: the progress window says what the
// add does (reading the daily reports, n of m), and the box of the stopped
// add says that the volume's earlier data were removed and that adding the
// medium again brings them back - which it does.
TEST_F(ArchiveWritesTest, StoppedReplacementSaysTheEarlierDataAreGoneAndHowTheyComeBack) {
  const std::string medium = app.Medium("basic", "basic.json");
  app.Open();
  AddMedium(medium, kAddBasicVolume);
  const std::string complete = Volumes() + Rows("ABC1234567");
  const char kReplace[] =
      u8"Nośnik nr 2 kasa 'ABC1234567' - nośnik: 'ABC1234567' jest już w bazie ze statusem: DANE %s. Czy "
      u8"zastąpić dotychczasowe dane?";

  nkefault::PauseBeforeDayFile(60000);
  // The add's progress window once it reads the files (a deletion's may
  // come before it, saying what it does), then "Przerwij" there.
  wxString said;
  WhenShown progress(
      ID_PROGRESS_DIALOG,
      [](wxTopLevelWindow*, int) { guitest::Click(ButtonIn(ProgressWindow(), ID_PROGRESS_ABORT)); }, false,
      [&] {
        if (nkefault::DayFilePauses() < 1 || ProgressWindow() == nullptr) return false;
        said = ProgressWindow()->GetStatus();
        return said.StartsWith(wxString(L"Wczytywanie"));
      });
  app.prompt.ExpectFileToOpen(Utf8(medium + "/dunmar.dat"));
  app.prompt.ExpectQuestion(true, kAddBasicVolume);
  app.prompt.ExpectQuestion(true, wxString::Format(Utf8(kReplace), "KOMPLETNE"));
  app.prompt.ExpectNotice(
      u8"Dodawanie nośnika zakończyło się niepowodzeniem - kod: 1011. Opis: Dodawanie nośnika zostało "
      u8"przerwane. Dane tego nośnika nie zostały zapisane, nośnik ma status DANE CZĘŚCIOWE.\nDotychczasowe "
      u8"dane nośnika nr 2 kasy 'ABC1234567' zostały usunięte z archiwum przed jego ponownym wczytaniem. Dodaj "
      u8"ten nośnik ponownie, aby je odtworzyć.");
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  app.prompt.ExpectAllAsked();
  nkefault::PauseBeforeDayFile(0);
  EXPECT_EQ(said, Utf8(u8"Wczytywanie raportów dobowych: 0 z 3..."));
  EXPECT_EQ(Volumes(), "ABC1234567|1|0\nABC1234567|2|2\n");
  EXPECT_EQ(Rows("ABC1234567", " WHERE volumeid=2"), "0\n");

  // Added again, the volume is whole again.
  app.prompt.ExpectFileToOpen(Utf8(medium + "/dunmar.dat"));
  app.prompt.ExpectQuestion(true, kAddBasicVolume);
  app.prompt.ExpectQuestion(true, wxString::Format(Utf8(kReplace), Utf8(u8"CZĘŚCIOWE")));
  guitest::Click(app.Button(ID_ADD_MEDIUM));
  app.prompt.ExpectAllAsked();
  EXPECT_EQ(Volumes() + Rows("ABC1234567"), complete);
}
