// The document view window with its web view (WebKitGTK under Xvfb): the
// documents of the generated shop medium opened from a fresh archive one
// after another, each page read back from the web view (its source and how
// its images were decoded) and its code images read back from the
// in-memory file system by ZXingReader; the in-memory files gone after each
// view; the view's size kept between views; and a medium that was moved,
// found again through the medium dialog and the prompt.
#include <gtest/gtest.h>

#include "code_scan.h"
#include "docview_fixture.h"
#include "documentviewwindow.h"
#include "gui_support.h"
#include "guiids.h"
#include "nkenosnikdialog.h"
#include "nkestorage.h"
#include "recording_prompt.h"
#include "reportutils.h"
#include "showdocument.h"
#include "storeddocument.h"
#include "test_support.h"
#include "volumelocator.h"

#include <wx/button.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/tokenzr.h>
#include <wx/webview.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every wait for the web view ends after this long.
constexpr int kLoadTimeoutMs = 30000;

std::string Utf8(const wxString& text) { return text.utf8_str().data(); }

// Runs `script` in the page; its value as text, or "(failed)".
wxString Run(wxWebView* view, const wxString& script) {
  wxString out;
  if (!view->RunScript(script, &out)) return "(failed)";
  return out;
}

// Waits until the view has made its web view (once it is on the screen)
// and that has loaded the view's page and its images.
bool WaitForPage(DocumentViewWindow& view) {
  const wxString expected = DocumentViewWindow::PageAddress() + "|complete";
  if (guitest::WaitFor(
          [&] {
            return view.WebView() != nullptr && !view.WebView()->IsBusy() &&
                   Run(view.WebView(), "document.URL + '|' + document.readyState") == expected;
          },
          kLoadTimeoutMs))
    return true;
  ADD_FAILURE() << "the page did not load within " << kLoadTimeoutMs << " ms";
  return false;
}

// How the web view decoded the page's images, in page order:
// "<src> <natural width>x<natural height>" each.
std::vector<std::string> ShownImages(wxWebView* view) {
  const wxString out = Run(view,
                           "(function(){var r=[];for(var i=0;i<document.images.length;i++){"
                           "var m=document.images[i];r.push(m.getAttribute('src')+' '+m.naturalWidth+'x'+"
                           "m.naturalHeight);}return r.join(';');})()");
  std::vector<std::string> images;
  for (const wxString& piece : wxSplit(out, ';', '\0'))
    if (!piece.empty()) images.push_back(Utf8(piece));
  return images;
}

bool MemoryFileExists(const wxString& name) {
  wxFileSystem fs;
  std::unique_ptr<wxFSFile> file(fs.OpenFile("memory:" + name));
  return file != nullptr;
}

// The image stored in the in-memory file system under `name`, decoded from
// its PNG bytes.
documentImage MemoryImage(const wxString& name) {
  documentImage out;
  wxFileSystem fs;
  std::unique_ptr<wxFSFile> file(fs.OpenFile("memory:" + name));
  if (file == nullptr) return out;
  wxImage image(*file->GetStream(), wxBITMAP_TYPE_PNG);
  if (!image.IsOk()) return out;
  out.width = image.GetWidth();
  out.height = image.GetHeight();
  out.rgb.assign(image.GetData(), image.GetData() + static_cast<size_t>(out.width) * out.height * 3);
  return out;
}

wxString FieldText(wxWindow* view, int id) {
  wxTextCtrl* field = wxDynamicCast(view->FindWindow(id), wxTextCtrl);
  return field == nullptr ? wxString("(no field)") : field->GetValue();
}

// Runs of white space as one blank: the medium dialog wraps its message.
wxString Squeezed(const wxString& text) {
  wxString out;
  for (const wxString& word : wxStringTokenize(text, " \t\r\n")) out << (out.empty() ? "" : " ") << word;
  return out;
}

void InstallHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  wxFileSystem::AddHandler(new wxMemoryFSHandler);
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
}

// What one open view showed, read inside its modal loop.
struct Shown {
  bool loaded = false;
  wxString source;
  std::vector<std::string> images;
  std::vector<std::string> expectedImages;  // from the page the window built
  std::vector<std::string> scanned;         // code images read back, in page order
  wxString date, volume, uniqueNumber, kind;
  wxArrayString memoryFiles;
  wxSize size;  // as it opened
};

// Answers the medium dialogs that open while a test runs: each modal
// NKENosnikDialog gets the next answer (a button id) and its message is
// kept. A dialog with no answer left is given up ("Anuluj") and fails the
// test.
class MediumDialogRobot {
 public:
  explicit MediumDialogRobot(std::deque<int> answers) : answers_(std::move(answers)) {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
    timer_.Start(50);
  }
  ~MediumDialogRobot() {
    timer_.Stop();
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " medium dialog(s) expected but not shown";
  }
  const std::vector<wxString>& Messages() const { return messages_; }

 private:
  void Look() {
    for (wxWindow* window : wxTopLevelWindows) {
      NKENosnikDialog* dialog = dynamic_cast<NKENosnikDialog*>(window);
      if (dialog == nullptr || !dialog->IsModal() || dialog == answered_) continue;
      answered_ = dialog;
      wxString message;
      for (wxWindow* child : dialog->GetChildren())
        if (wxStaticText* label = wxDynamicCast(child, wxStaticText)) message << label->GetLabelText();
      messages_.push_back(message);
      int id = ID_MEDIUM_CANCEL;
      if (answers_.empty()) {
        ADD_FAILURE() << "an unexpected medium dialog: " << Utf8(message);
      } else {
        id = answers_.front();
        answers_.pop_front();
      }
      dialog->CallAfter([dialog, id] { guitest::Click(wxDynamicCast(dialog->FindWindow(id), wxButton)); });
      return;
    }
  }

  std::deque<int> answers_;
  std::vector<wxString> messages_;
  wxTimer timer_;
  wxWindow* answered_ = nullptr;  // compared only, never used
};

class DocumentViewWindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    InstallHandlers();
    shop_ = docviewtest::MakeShopArchive().release();
  }
  static void TearDownTestSuite() {
    delete shop_;
    shop_ = nullptr;
  }
  void SetUp() override {
    if (!MERAK_MEDIUM_TEST_KEYS) GTEST_SKIP() << "the built-in medium keys are not the test keys";
    ASSERT_NE(shop_, nullptr);
  }

  // Opens row `row` through the main window's call, reads what the view
  // shows, then closes it with "Zamknij" (after resizing it to `resize`
  // when that is set).
  Shown Open(docviewtest::ShopRow row, DocumentViewHost& host, RecordingPrompt& prompt,
             const std::vector<unsigned>& codeKinds = {}, wxSize resize = wxDefaultSize) {
    Shown shown;
    bool ran = false;
    ShowDocumentOfRecord(
        nullptr, host, "DOC1234567", shop_->rows[row], prompt, [&](DocumentViewWindow& view) {
          ran = true;
          wxTimer watchdog;  // ends the view should a wait below hang
          watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ADD_FAILURE() << "the view was still open";
            view.EndModal(guitest::kModalTimedOut);
          });
          watchdog.StartOnce(kLoadTimeoutMs * 2);
          shown.size = view.GetSize();
          shown.loaded = WaitForPage(view);
          if (shown.loaded) {
            shown.source = view.WebView()->GetPageSource();
            shown.images = ShownImages(view.WebView());
          }
          for (const DocumentPageImage& image : view.Page().images)
            shown.expectedImages.push_back("memory:" + Utf8(image.name) + " " +
                                           std::to_string(image.image.width) + "x" +
                                           std::to_string(image.image.height));
          size_t code = 0;
          for (const DocumentPageImage& image : view.Page().images) {
            if (image.image.width == 64 && image.image.height == 2) continue;  // the shop's logo
            if (code >= codeKinds.size()) break;
            shown.scanned.push_back(codescan::ScanImage(scans_ / ("code" + std::to_string(code) + ".pgm"),
                                                        MemoryImage(image.name), codeKinds[code]));
            ++code;
          }
          shown.date = FieldText(&view, 1111);
          shown.volume = FieldText(&view, 1112);
          shown.uniqueNumber = FieldText(&view, 1113);
          shown.kind = FieldText(&view, 1114);
          shown.memoryFiles = view.MemoryFileNames();
          if (resize.IsFullySpecified()) {
            view.SetSize(resize);
            guitest::Flush();
          }
          watchdog.Stop();
          guitest::Click(wxDynamicCast(view.FindWindow(ID_VIEW_CLOSE), wxButton));
        });
    EXPECT_TRUE(ran) << "no view was shown";
    return shown;
  }

  static docviewtest::ShopArchive* shop_;
  testsupport::TempDir scans_;
};

docviewtest::ShopArchive* DocumentViewWindowTest::shop_ = nullptr;

// The page text and image tags the shown page must hold: a few lines of
// each document (UTF-8, as the page writes them).
std::string Line(const std::string& text, size_t width = 40) { return docviewtest::P("", text, width); }

TEST_F(DocumentViewWindowTest, ThreeDocumentsOpenedInTurnShowTheirPagesAndImages) {
  RecordingPrompt prompt;
  wxString mediumPath;
  wxSize viewSize(0, 0);
  NKEDocTypes types;
  DocumentViewHost host{mediumPath, viewSize, types};

  struct Case {
    const char* story;
    docviewtest::ShopRow row;
    std::vector<unsigned> kinds;
    std::vector<std::string> scanned;
    std::vector<std::string> fragments;
  };
  const std::vector<Case> cases = {
      {"receipt: logo, QR on top, Aztec under the totals",
       docviewtest::kReceiptWithQr,
       {2, 1},
       {"https://e-paragon.example/DOC1234567/11", "PARAGON 11 / 11,18"},
       {"<p align='center'><img align='center' src='memory:__img_0.png' width='10.0%'/></p>",
        "<p align='center'><img align='center' src='memory:__img_1.png' /></p>",
        Line("            PARAGON FISKALNY"), Line(u8"Chleb żytni               1 x4,20 4,20 C"),
        Line("SUMA PLN                           11,18") +
            "<p align='center'><img align='center' src='memory:__img_2.png' /></p>"}},
      {"invoice: PDF417 and Data Matrix, numbered from 0 again",
       docviewtest::kInvoice,
       {3, 4},
       {"FV 7/05/2024 NIP 1234563218", "FV7/05/2024"},
       {Line(u8"Nabywca: Hurtownia Łąka"), Line("SUMA PLN                          159,90") +
                                               "<p align='center'><img align='center' "
                                               "src='memory:__img_0.png' /></p><p align='center'><img "
                                               "align='center' src='memory:__img_1.png' /></p>"}},
      {"daily report: 56 columns, large and small print, no images",
       docviewtest::kDailyReport,
       {},
       {},
       {Line("RAPORT DOBOWY", 56),
        docviewtest::P("margin-top: 10pt; margin-bottom: 10pt;font-size:400%;", "SUMA 178,78", 14),
        docviewtest::P("font-size:73%;", "Kopia elektroniczna: 3 dokumenty", 56)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    const Shown shown = Open(c.row, host, prompt, c.kinds);
    ASSERT_TRUE(shown.loaded);
    // The web view got the page exactly as the window stored it.
    const std::string source = Utf8(shown.source);
    for (const std::string& fragment : c.fragments)
      EXPECT_NE(source.find(fragment), std::string::npos) << fragment << "\nnot in\n" << source;
    EXPECT_TRUE(shown.source.StartsWith("<!DOCTYPE html public \"-//W3C//DTD HTML 4.0 Transitional//en\""))
        << source.substr(0, 80);
    EXPECT_TRUE(shown.source.EndsWith("</td></tr></table></body></html>")) << source;
    // Every image came from the in-memory file system at its own size.
    EXPECT_EQ(shown.images, shown.expectedImages);
    EXPECT_EQ(shown.scanned, c.scanned);
    // The page and its images were stored, named as the page names them.
    ASSERT_EQ(shown.memoryFiles.size(), shown.expectedImages.size() + 1);
    EXPECT_EQ(shown.memoryFiles.Last(), "__doc_preview.html");
    for (size_t i = 0; i < shown.expectedImages.size(); ++i)
      EXPECT_EQ(shown.memoryFiles[i], wxString::Format("__img_%d.png", static_cast<int>(i)));
    // Closed: its in-memory files are gone.
    for (const wxString& name : shown.memoryFiles) EXPECT_FALSE(MemoryFileExists(name)) << Utf8(name);
    EXPECT_EQ(shown.volume, "1");
    EXPECT_EQ(shown.uniqueNumber, UniqnumDisplayText("DOC1234567", shop_->deviceCode));
    EXPECT_EQ(shown.kind, types.GetTypeName(shop_->rows[c.row].doctype));
    EXPECT_EQ(shown.date.length(), 16u) << Utf8(shown.date);
  }
  // The medium was at its stored place: nothing was asked.
  EXPECT_TRUE(prompt.Asked().empty());
  EXPECT_EQ(mediumPath, shop_->mediumPath);
}

// Enter closes the view as "Zamknij" does, wherever the keyboard is in it:
// in the page (the web view), in a read-only field and on "Zamknij" itself.
TEST_F(DocumentViewWindowTest, EnterClosesTheViewFromItsPageFieldsAndButton) {
  RecordingPrompt prompt;
  wxString mediumPath;
  wxSize viewSize(0, 0);
  NKEDocTypes types;
  DocumentViewHost host{mediumPath, viewSize, types};
  const struct {
    const char* story;
    int control;  // 0: the web view
  } places[] = {{"the page", 0}, {"the date field", 1111}, {"Zamknij", ID_VIEW_CLOSE}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.story);
    bool ran = false;
    bool focused = false;
    bool closedByEnter = false;
    ShowDocumentOfRecord(nullptr, host, "DOC1234567", shop_->rows[docviewtest::kReceiptWithQr], prompt,
                         [&](DocumentViewWindow& view) {
                           ran = true;
                           if (!WaitForPage(view)) {
                             view.EndModal(guitest::kModalTimedOut);
                             return;
                           }
                           wxWindow* target = place.control == 0 ? static_cast<wxWindow*>(view.WebView())
                                                                 : view.FindWindow(place.control);
                           target->SetFocus();
                           focused = guitest::WaitFor([&] {
                             for (wxWindow* w = wxWindow::FindFocus(); w != nullptr; w = w->GetParent())
                               if (w == target) return true;
                             return false;
                           });
                           closedByEnter =
                               guitest::PressKey(WXK_RETURN, wxMOD_NONE, [&] { return !view.IsModal(); });
                           if (view.IsModal())
                             guitest::Click(wxDynamicCast(view.FindWindow(ID_VIEW_CLOSE), wxButton));
                         });
    EXPECT_TRUE(ran) << "no view was shown";
    EXPECT_TRUE(focused) << "the keyboard did not go to " << place.story;
    EXPECT_TRUE(closedByEnter) << "Enter did not close the view";
  }
  EXPECT_TRUE(prompt.Asked().empty());
}

// Closed at 800 x 600, the next view opens at that size; a size of 100 or
// less on either side is not applied.
TEST_F(DocumentViewWindowTest, KeepsTheViewSizeForTheNextView) {
  RecordingPrompt prompt;
  wxString mediumPath;
  wxSize viewSize(100, 700);
  NKEDocTypes types;
  DocumentViewHost host{mediumPath, viewSize, types};
  const Shown first = Open(docviewtest::kDailyReport, host, prompt, {}, wxSize(800, 600));
  EXPECT_EQ(first.size, wxSize(570, 462));
  EXPECT_EQ(viewSize, wxSize(800, 600));
  const Shown second = Open(docviewtest::kDailyReport, host, prompt);
  EXPECT_EQ(second.size, wxSize(800, 600));
}

// The main window's own locating, when given, decides whether the view
// opens; nothing else is asked.
TEST_F(DocumentViewWindowTest, UsesTheMainWindowsLocatingWhenGiven) {
  RecordingPrompt prompt;
  wxString mediumPath;
  wxSize viewSize(0, 0);
  NKEDocTypes types;
  std::vector<std::pair<wxString, int>> asked;
  DocumentViewHost host{mediumPath, viewSize, types, [&](const wxString& uniqnum, int volumeid) {
                          asked.emplace_back(uniqnum, volumeid);
                          return false;
                        }};
  bool shown = false;
  ShowDocumentOfRecord(nullptr, host, "DOC1234567", shop_->rows[docviewtest::kInvoice], prompt,
                       [&](DocumentViewWindow& view) {
                         shown = true;
                         view.EndModal(0);
                       });
  EXPECT_FALSE(shown);
  EXPECT_EQ(asked, (std::vector<std::pair<wxString, int>>{{"DOC1234567", 1}}));
  EXPECT_TRUE(prompt.Asked().empty());
}

// A digit of the invoice edited in its day file after the import: the
// main window's call shows the refusal in an error box and opens no view.
TEST_F(DocumentViewWindowTest, ADayFileChangedAfterTheImportShowsItsMessageAndNoView) {
  const NKEStorageDocDesc& row = shop_->rows[docviewtest::kInvoice];
  const wxString file = NKEStorage::DocumentFilePath(shop_->mediumPath, row.filename);
  const std::string path = file.utf8_string();
  const std::vector<uint8_t> original = testsupport::ReadFileBytes(path);
  std::vector<uint8_t> edited = original;
  const auto digit = std::find_if(edited.begin() + row.offset, edited.begin() + row.offset + row.length,
                                  [](uint8_t b) { return b >= '1' && b <= '8'; });
  ASSERT_NE(digit, edited.begin() + row.offset + row.length);
  *digit = '9';
  testsupport::WriteFileBytes(path, edited);

  RecordingPrompt prompt;
  prompt.ExpectNotice(DayFileRefusalText(file, 1012, false));
  wxString mediumPath;
  wxSize viewSize(0, 0);
  NKEDocTypes types;
  DocumentViewHost host{mediumPath, viewSize, types};
  bool shown = false;
  ShowDocumentOfRecord(nullptr, host, "DOC1234567", row, prompt, [&](DocumentViewWindow& view) {
    shown = true;
    view.EndModal(0);
  });
  testsupport::WriteFileBytes(path, original);
  EXPECT_FALSE(shown);
  ASSERT_EQ(prompt.Asked().size(), 1u);
  EXPECT_EQ(prompt.Asked()[0].caption, wxString::FromUTF8("Błąd"));
  EXPECT_EQ(prompt.Asked()[0].icon, PromptIcon::kError);
  EXPECT_EQ(viewSize, wxSize(0, 0));
}

// The medium check dialog's two texts: nothing readable, or another volume.
TEST(MediumNotFoundMessageTest, NamesWhatWasFoundInstead) {
  FoundMedium none;
  none.result = NKE_MEDIUM_NOT_FOUND;
  EXPECT_EQ(MediumNotFoundMessage("/media/usb", "ABC1234567", 3, 0, none),
            wxString::FromUTF8("W lokalizacji:\n[/media/usb]\nnie odnaleziono poprawnego nośnika danych"));
  FoundMedium other;
  other.uniqnum = "ABC1234567";
  other.volumeid = 2;
  EXPECT_EQ(
      MediumNotFoundMessage("/media/usb", "ABC1234567", 3, 0, other),
      wxString::FromUTF8("W lokalizacji:\n[/media/usb]\nnie odnaleziono nośnika 3 dla kasy ABC1234567\n") +
          wxString::FromUTF8("Znajduje się tam nośnik 2 dla kasy ABC1234567\n"));
}

// A medium moved after its import: the view asks where it is, stores the
// new place and finds it there the next time; giving up shows nothing.
class MovedMediumTest : public DocumentViewWindowTest {};

TEST_F(MovedMediumTest, AsksForTheNewPlaceThroughThePromptAndStoresIt) {
  const wxString oldPath = shop_->mediumPath;
  const std::string moved = shop_->media / "moved";
  std::filesystem::rename(shop_->medium, moved);
  const wxString movedPath = wxString::FromUTF8(moved);
  NKEDocTypes types;
  wxSize viewSize(0, 0);
  wxString mediumPath = "/nowhere";
  DocumentViewHost host{mediumPath, viewSize, types};
  {
    MediumDialogRobot robot({ID_MEDIUM_CHANGE_PATH});
    RecordingPrompt prompt;
    prompt.ExpectFileToOpen(movedPath + "/dunmar.dat");
    const Shown shown = Open(docviewtest::kInvoice, host, prompt, {3});
    EXPECT_TRUE(shown.loaded);
    EXPECT_EQ(shown.scanned, std::vector<std::string>{"FV 7/05/2024 NIP 1234563218"});
    ASSERT_EQ(robot.Messages().size(), 1u);
    EXPECT_EQ(Squeezed(robot.Messages()[0]),
              Squeezed(wxString::FromUTF8("W lokalizacji:\n[") + oldPath +
                       wxString::FromUTF8("]\nnie odnaleziono poprawnego nośnika danych")));
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(prompt.Asked()[0].message, wxString::FromUTF8("Wybierz katalog nośnika kopii"));
    EXPECT_EQ(prompt.Asked()[0].defaultDir, oldPath);
    EXPECT_EQ(prompt.Asked()[0].defaultExt, "dat");
    EXPECT_EQ(prompt.Asked()[0].wildcard, "Pliki danych (*.dat)|*.[dD][aA][tT]");
    EXPECT_EQ(mediumPath, movedPath);
    EXPECT_EQ(NKEStorage::GetVolumePath("DOC1234567", 1), movedPath);
  }
  {
    // Found at once at the stored place.
    MediumDialogRobot robot({});
    RecordingPrompt prompt;
    mediumPath = "/nowhere";
    EXPECT_TRUE(Open(docviewtest::kDailyReport, host, prompt).loaded);
    EXPECT_TRUE(prompt.Asked().empty());
  }
  {
    // Moved again: "Ponów próbę" asks again with the same text, a cancelled
    // selector keeps the place, and "Anuluj" shows nothing and stores
    // nothing.
    std::filesystem::rename(moved, shop_->media / "again");
    MediumDialogRobot robot({ID_MEDIUM_RETRY, ID_MEDIUM_CHANGE_PATH, ID_MEDIUM_CANCEL});
    RecordingPrompt prompt;
    prompt.ExpectFileToOpen(wxString());
    bool shown = false;
    ShowDocumentOfRecord(nullptr, host, "DOC1234567", shop_->rows[docviewtest::kInvoice], prompt,
                         [&](DocumentViewWindow& view) {
                           shown = true;
                           view.EndModal(0);
                         });
    EXPECT_FALSE(shown);
    ASSERT_EQ(robot.Messages().size(), 3u);
    EXPECT_EQ(robot.Messages()[1], robot.Messages()[0]);
    EXPECT_EQ(robot.Messages()[2], robot.Messages()[0]);
    EXPECT_EQ(mediumPath, movedPath);
    EXPECT_EQ(NKEStorage::GetVolumePath("DOC1234567", 1), movedPath);
  }
}

}  // namespace
