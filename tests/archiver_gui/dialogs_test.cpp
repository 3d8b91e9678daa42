// The archiver's small dialogs under Xvfb: the end code of every button,
// what Escape and the close box do, the progress window's cancel flag and
// refused close, the medium dialog's message laid out whole, the document
// view's in-memory files; and a screenshot of each (screenshots/).
#include <gtest/gtest.h>

#include "gui_support.h"
#include "guidialogs.h"
#include "guiids.h"
#include "nkenosnikdialog.h"
#include "nkepreviewpozycja.h"
#include "nkeprogressbar.h"
#include "nkeshowdocument.h"
#include "nkesposobraportu.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

template <class T>
T* Child(wxWindow* parent, int id) {
  T* child = wxDynamicCast(parent->FindWindow(id), T);
  EXPECT_NE(child, nullptr) << id;
  return child;
}

wxButton* ButtonLabelled(wxWindow* parent, const wxString& label) {
  for (wxWindow* child : parent->GetChildren()) {
    wxButton* button = wxDynamicCast(child, wxButton);
    if (button != nullptr && button->GetLabel() == label) return button;
  }
  ADD_FAILURE() << "no button " << label.utf8_str().data();
  return nullptr;
}

void Shoot(wxWindow* window, const char* name) {
  EXPECT_TRUE(guitest::SaveScreenshot(window, guitest::ScreenshotDir() + "/" + name + ".png")) << name;
}

// Each test dialog is destroyed by its test.
struct DestroyWindow {
  void operator()(wxWindow* window) const { window->Destroy(); }
};
template <class T>
using Owned = std::unique_ptr<T, DestroyWindow>;

// --- Medium check -------------------------------------------------------------

TEST(MediumCheckDialog, EachButtonEndsItWithItsCode) {
  const std::vector<std::pair<int, int>> buttons = {
      {ID_MEDIUM_CHANGE_PATH, 10000}, {ID_MEDIUM_RETRY, 10001}, {ID_MEDIUM_CANCEL, 16}};
  for (const auto& [id, code] : buttons) {
    Owned<NKENosnikDialog> dialog(new NKENosnikDialog(nullptr));
    EXPECT_EQ(
        guitest::ShowModalDoing(dialog.get(), [&] { guitest::Click(Child<wxButton>(dialog.get(), id)); }),
        code);
  }
}

// No close box; Escape presses "Anuluj" (16), as its only way to give up.
TEST(MediumCheckDialog, EscapeIsAnulujAndItHasNoCloseBox) {
  Owned<NKENosnikDialog> dialog(new NKENosnikDialog(nullptr));
  EXPECT_EQ(dialog->GetId(), 1099);
  EXPECT_EQ(dialog->GetTitle(), wxString::FromUTF8("Sprawdź nośnik"));
  EXPECT_FALSE(dialog->HasFlag(wxCLOSE_BOX));
  EXPECT_FALSE(dialog->HasFlag(wxSYSTEM_MENU));
  EXPECT_EQ(guitest::ShowModalDoing(dialog.get(), [&] { guitest::PressEscape(dialog.get()); }),
            NKENosnikDialog::kCancel);
}

// The owner's message (a deep path, with characters that labels would
// otherwise take as mnemonics) shows as given, wrapped, and whole: the
// dialog grows to it.
TEST(MediumCheckDialog, MessageShowsWholeAsPlainText) {
  Owned<NKENosnikDialog> dialog(new NKENosnikDialog(nullptr));
  const wxString message =
      wxString::FromUTF8("W lokalizacji:\n[/media/usb/archiwum & kopie/2017/Kasa_sklep_główny/") +
      wxString::FromUTF8("nośniki_zapasowe/kopia_elektroniczna_nr_3]\n") +
      wxString::FromUTF8("nie odnaleziono nośnika 3 dla kasy ABC1234567 (Kasa & Co)\n") +
      wxString::FromUTF8("Znajduje się tam nośnik 4 dla kasy ABC1234567 (Kasa & Co)\n");
  dialog->SetMessage(message);
  wxStaticText* label = nullptr;
  for (wxWindow* child : dialog->GetChildren()) {
    if (wxDynamicCast(child, wxStaticText)) label = static_cast<wxStaticText*>(child);
  }
  ASSERT_NE(label, nullptr);
  wxString shown = label->GetLabelText();
  wxString expected = message;
  shown.Replace("\n", " ");
  expected.Replace("\n", " ");
  shown.Replace("  ", " ");
  expected.Replace("  ", " ");
  EXPECT_EQ(shown.Strip(wxString::both), expected.Strip(wxString::both));

  bool whole = false;
  const int code = guitest::ShowModalDoing(dialog.get(), [&] {
    EXPECT_TRUE(guitest::WaitShown(dialog.get()));
    const wxSize need = label->GetBestSize();
    const wxRect got = label->GetRect();
    const wxSize client = dialog->GetClientSize();
    whole = got.width >= need.x && got.height >= need.y && got.GetRight() < client.x &&
            got.GetBottom() < client.y;
    Shoot(dialog.get(), "dialog_medium_check");
    guitest::Click(Child<wxButton>(dialog.get(), ID_MEDIUM_CANCEL));
  });
  EXPECT_TRUE(whole);
  EXPECT_EQ(code, 16);
  EXPECT_GE(dialog->GetSize().x, 335);
  EXPECT_GE(dialog->GetSize().y, 180);
}

// --- Progress -----------------------------------------------------------------

class ProgressWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(800, 600));
    owner->Show();
    progress = new NKEProgressBar(owner);
    progress->Show();
    owner->Disable();  // as while a medium is imported: only the progress window takes input
    EXPECT_TRUE(guitest::WaitShown(progress));
  }
  void TearDown() override {
    progress->Hide();
    progress->Destroy();
    owner->Enable();
    owner->Destroy();
    guitest::ProcessIdle();
  }
  NKEProgressBar* progress = nullptr;
  wxFrame* owner = nullptr;
};

TEST_F(ProgressWindow, AbortSetsTheFlagOnceAndLeavesTheWindowOpen) {
  EXPECT_EQ(progress->GetTitle(), "Wykonywanie...");
  EXPECT_FALSE(progress->IsCancelled());
  wxButton* abort = Child<wxButton>(progress, ID_PROGRESS_ABORT);
  guitest::Click(abort);
  EXPECT_TRUE(progress->IsCancelled());
  guitest::Click(abort);
  guitest::Flush();
  EXPECT_TRUE(progress->IsCancelled());
  EXPECT_TRUE(progress->IsShown());
}

// Closing would hide the window and its only way to stop the import: the
// request is refused and is not taken for "Przerwij". Escape is "Przerwij".
TEST_F(ProgressWindow, CloseRequestIsRefusedAndEscapeAborts) {
  EXPECT_TRUE(progress->HasFlag(wxCLOSE_BOX));
  EXPECT_FALSE(guitest::RequestClose(progress));
  EXPECT_TRUE(progress->IsShown());
  EXPECT_FALSE(progress->IsCancelled());
  guitest::PressEscape(progress);
  EXPECT_TRUE(progress->IsCancelled());
  EXPECT_TRUE(progress->IsShown());
}

// The gauge only pulses: it never shows a fraction done.
TEST_F(ProgressWindow, GaugeOnlyPulses) {
  wxGauge* gauge = Child<wxGauge>(progress, ID_PROGRESS_GAUGE);
  EXPECT_EQ(gauge->GetRange(), 100);
  for (int i = 0; i < 5; ++i) {
    progress->Pulse();
    guitest::Flush();
  }
  EXPECT_EQ(gauge->GetValue(), 0);
  EXPECT_GE(progress->GetSize().x, 568);
  EXPECT_GE(progress->GetSize().y, 97);
  Shoot(progress, "dialog_progress");
}

// --- Sale-line view -----------------------------------------------------------

// "Zamknij", Escape and the close box all end it; its text is the line as
// stored, one row per line, not editable.
TEST(SaleLineView, ShowsTheLineUntilClosedAnyWay) {
  const wxString text = wxString::FromUTF8("Chleb żytni 0,5kg\n   2 x 4,50 = 9,00 A\n\x1b!RABAT -0,50");
  enum Closer { kButton, kEscape, kCloseBox };
  for (Closer closer : {kButton, kEscape, kCloseBox}) {
    SCOPED_TRACE(closer);
    Owned<NKEPreviewPozycja> dialog(new NKEPreviewPozycja(nullptr));
    EXPECT_EQ(dialog->GetId(), 1131);
    EXPECT_EQ(dialog->GetTitle(), "Pozycja");
    wxTextCtrl* field = Child<wxTextCtrl>(dialog.get(), ID_SALE_LINE_TEXT);
    bool checked = false;
    dialog->CallAfter([&] {
      EXPECT_EQ(field->GetValue(), text);
      EXPECT_EQ(field->GetNumberOfLines(), 3);
      EXPECT_FALSE(field->IsEditable());
      if (closer == kButton) Shoot(dialog.get(), "dialog_sale_line");
      checked = true;
      if (closer == kButton) guitest::Click(ButtonLabelled(dialog.get(), "Zamknij"));
      if (closer == kEscape) guitest::PressEscape(dialog.get());
      if (closer == kCloseBox) guitest::RequestClose(dialog.get());
    });
    dialog->ShowLine(text);  // returns once closed
    EXPECT_TRUE(checked);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL);
  }
}

TEST(SaleLineView, TakesAVeryLongLineWhole) {
  Owned<NKEPreviewPozycja> dialog(new NKEPreviewPozycja(nullptr));
  wxString text;
  for (int line = 0; line < 3000; ++line) text += wxString::Format("%04d ", line) + wxString('x', 35) + "\n";
  wxTextCtrl* field = Child<wxTextCtrl>(dialog.get(), ID_SALE_LINE_TEXT);
  dialog->CallAfter([&] {
    EXPECT_EQ(field->GetValue(), text);
    guitest::PressEscape(dialog.get());
  });
  dialog->ShowLine(text);
}

// --- Report options -----------------------------------------------------------

TEST(ReportOptions, EachButtonEndsItWithItsCode) {
  const std::vector<std::pair<int, int>> buttons = {
      {ID_OUTPUT_FILE, 1000}, {ID_OUTPUT_PRINT, 1001}, {ID_OUTPUT_PREVIEW, 1002}, {ID_OUTPUT_CANCEL, 4}};
  for (const auto& [id, code] : buttons) {
    Owned<NKESposobRaportu> dialog(new NKESposobRaportu(nullptr, true));
    EXPECT_EQ(
        guitest::ShowModalDoing(dialog.get(), [&] { guitest::Click(Child<wxButton>(dialog.get(), id)); }),
        code);
  }
}

TEST(ReportOptions, ViewButtonOnlyWhenAllowed) {
  Owned<NKESposobRaportu> refused(new NKESposobRaportu(nullptr, false));
  EXPECT_FALSE(Child<wxButton>(refused.get(), ID_OUTPUT_PREVIEW)->IsEnabled());
  Owned<NKESposobRaportu> allowed(new NKESposobRaportu(nullptr, true));
  EXPECT_TRUE(Child<wxButton>(allowed.get(), ID_OUTPUT_PREVIEW)->IsEnabled());
}

// The check box decides PrintGraphics whichever button ends the dialog.
TEST(ReportOptions, TickedBoxMeansNoGraphics) {
  for (bool tick : {false, true}) {
    for (int id : {ID_OUTPUT_FILE, ID_OUTPUT_PRINT, ID_OUTPUT_CANCEL}) {
      Owned<NKESposobRaportu> dialog(new NKESposobRaportu(nullptr, false));
      wxCheckBox* box = nullptr;
      for (wxWindow* child : dialog->GetChildren()) {
        if (wxDynamicCast(child, wxCheckBox)) box = static_cast<wxCheckBox*>(child);
      }
      ASSERT_NE(box, nullptr);
      EXPECT_FALSE(box->IsChecked());
      guitest::ShowModalDoing(dialog.get(), [&] {
        box->SetValue(tick);
        guitest::Click(Child<wxButton>(dialog.get(), id));
      });
      EXPECT_EQ(dialog->PrintGraphics(), !tick) << id;
    }
  }
}

// "Anuluj" is not the toolkit's cancel button: the close box ends the
// dialog with the toolkit's cancel id, not 4; Escape presses "Anuluj" (4),
// and does nothing while "Anuluj" cannot be pressed.
TEST(ReportOptions, CloseBoxGivesTheToolkitCancelAndEscapeAnuluj) {
  Owned<NKESposobRaportu> dialog(new NKESposobRaportu(nullptr, true));
  EXPECT_EQ(dialog->GetTitle(), "Parametry raportu");
  bool openAfterEscape = false;
  int code = guitest::ShowModalDoing(dialog.get(), [&] {
    Shoot(dialog.get(), "dialog_report_options");
    Child<wxButton>(dialog.get(), ID_OUTPUT_CANCEL)->Enable(false);
    guitest::PressEscape(dialog.get());
    guitest::Flush();
    openAfterEscape = dialog->IsModal();
    guitest::RequestClose(dialog.get());
  });
  EXPECT_TRUE(openAfterEscape);
  EXPECT_EQ(code, wxID_CANCEL);
  // The design's width inside; as tall as its two rows with a margin (the
  // window-manager test checks that it opens at one size, the rows in the
  // middle).
  EXPECT_GE(dialog->GetClientSize().x, 424);

  Owned<NKESposobRaportu> again(new NKESposobRaportu(nullptr, false));
  code = guitest::ShowModalDoing(again.get(), [&] { guitest::PressEscape(again.get()); });
  EXPECT_EQ(code, NKESposobRaportu::kCancel);
}

// --- Document view ------------------------------------------------------------

class DocumentView : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool installed = false;
    if (!installed) wxFileSystem::AddHandler(new wxMemoryFSHandler);
    installed = true;
  }
  // A memory file the view added, recorded with it.
  static void AddFile(NKEShowDocument* view, const wxString& name) {
    wxMemoryFSHandler::AddFile(name, "<html></html>");
    view->AddMemoryFileName(name);
  }
  static bool Exists(const wxString& name) {
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile("memory:" + name));
    return file != nullptr;
  }
};

// "Zamknij" and Escape end it with 4, a close request with the toolkit's
// cancel id; either way the view's memory files are gone.
TEST_F(DocumentView, ClosesByButtonEscapeOrRequestAndRemovesItsFiles) {
  enum Closer { kButton, kEscape, kCloseBox };
  for (Closer closer : {kButton, kEscape, kCloseBox}) {
    SCOPED_TRACE(closer);
    Owned<NKEShowDocument> view(new NKEShowDocument(nullptr));
    AddFile(view.get(), "__doc_preview.html");
    AddFile(view.get(), "__img_0.png");
    const int code = guitest::ShowModalDoing(view.get(), [&] {
      EXPECT_TRUE(Exists("__img_0.png"));
      if (closer == kButton) guitest::Click(Child<wxButton>(view.get(), ID_VIEW_CLOSE));
      if (closer == kEscape) guitest::PressEscape(view.get());
      if (closer == kCloseBox) guitest::RequestClose(view.get());
    });
    EXPECT_EQ(code, closer == kCloseBox ? wxID_CANCEL : 4);
    EXPECT_FALSE(Exists("__doc_preview.html"));
    EXPECT_FALSE(Exists("__img_0.png"));
    EXPECT_TRUE(view->MemoryFileNames().IsEmpty());
  }
}

// The view with a stand-in for its document view in the view area.
class ViewWithArea : public NKEShowDocument {
 public:
  ViewWithArea() : NKEShowDocument(nullptr) {
    area = new wxPanel(this);
    m_viewSizer->Add(area, 1, wxEXPAND, 0);
    Layout();
  }
  wxPanel* area;
};

// Made bigger, it gives the extra height to the view area and the extra
// width to the date and kind fields; the volume and unique-number fields
// keep their width, the unique number at least 150.
TEST_F(DocumentView, GrowsItsViewAreaAndWideFields) {
  Owned<ViewWithArea> view(new ViewWithArea);
  EXPECT_EQ(view->GetId(), 1110);
  EXPECT_TRUE(view->HasFlag(wxRESIZE_BORDER));
  view->Show();
  EXPECT_TRUE(guitest::WaitShown(view.get()));
  const auto width = [&](int id) { return Child<wxTextCtrl>(view.get(), id)->GetSize().x; };
  const int date = width(ID_VIEW_DATE), volume = width(ID_VIEW_VOLUME), unique = width(ID_VIEW_UNIQUE_NUMBER),
            kind = width(ID_VIEW_KIND);
  const int buttonY = Child<wxButton>(view.get(), ID_VIEW_CLOSE)->GetPosition().y;
  const int areaHeight = view->area->GetSize().y;
  EXPECT_GE(unique, 150);
  const wxSize grown = view->GetSize() + wxSize(200, 150);
  view->SetSize(grown);
  EXPECT_TRUE(guitest::WaitFor([&] { return view->GetSize() == grown; }));
  EXPECT_EQ(width(ID_VIEW_DATE), date + 200);
  EXPECT_EQ(width(ID_VIEW_KIND), kind + 200);
  EXPECT_EQ(width(ID_VIEW_VOLUME), volume);
  EXPECT_EQ(width(ID_VIEW_UNIQUE_NUMBER), unique);
  EXPECT_EQ(Child<wxButton>(view.get(), ID_VIEW_CLOSE)->GetPosition().y, buttonY + 150);
  EXPECT_EQ(view->area->GetSize().y, areaHeight + 150);
  Shoot(view.get(), "dialog_document_view");
  view->Hide();
}

// --- Generated bases of the about box and the configuration dialog -------------

// Their derived windows come later; the bases alone must lay out whole and
// leave "Anuluj" to the toolkit's cancel handling.
TEST(GeneratedDialogs, ConfigurationCancelsTheToolkitWay) {
  for (int closer = 0; closer < 3; ++closer) {
    Owned<DialogKonfiguracji> dialog(new DialogKonfiguracji(nullptr, ID_CONFIG_DIALOG, "Konfiguracja",
                                                            wxDefaultPosition, wxSize(496, 139),
                                                            wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX));
    const int code = guitest::ShowModalDoing(dialog.get(), [&] {
      if (closer == 0) {
        Shoot(dialog.get(), "dialog_configuration");
        guitest::Click(ButtonLabelled(dialog.get(), "Anuluj"));
      }
      if (closer == 1) guitest::PressEscape(dialog.get());
      if (closer == 2) guitest::RequestClose(dialog.get());
    });
    EXPECT_EQ(code, wxID_CANCEL) << closer;
  }
}

TEST(GeneratedDialogs, AboutBoxLaysOut) {
  Owned<AboutMain> dialog(new AboutMain(nullptr, ID_ABOUT_DIALOG, "O programie", wxDefaultPosition,
                                        wxSize(446, 278), wxCAPTION | wxSTAY_ON_TOP));
  Child<wxTextCtrl>(dialog.get(), ID_ABOUT_DESCRIPTION)
      ->SetValue(wxString::FromUTF8("Program do odczytu i analizy nośników kopii elektronicznej\n") +
                 wxString::FromUTF8("Skrót Klucza: 0123456789ABCDEF0123\n89ABCDEF0123456789AB"));
  dialog->Show();
  EXPECT_TRUE(guitest::WaitShown(dialog.get()));
  EXPECT_GE(dialog->GetSize().x, 446);
  EXPECT_GE(dialog->GetSize().y, 278);
  Shoot(dialog.get(), "dialog_about_base");
  dialog->Hide();
}

// --- Connections of the dialog bases --------------------------------------------

// Each base with its connections named through a class that overrides
// nothing, so the handler pointers are the ones the base connects.
struct AboutProbe : AboutMain {
  AboutProbe() : AboutMain(nullptr, wxID_ANY, "t", wxDefaultPosition, wxDefaultSize, wxCAPTION) {}
  std::vector<guitest::Connection> Connections() {
    return {{this, wxID_ANY, wxEVT_INIT_DIALOG, wxInitDialogEventHandler(AboutProbe::OnInitDialog), nullptr},
            {m_closeButton, wxID_ANY, wxEVT_BUTTON, wxCommandEventHandler(AboutProbe::OnCloseClicked), this}};
  }
};
struct ConfigurationProbe : DialogKonfiguracji {
  ConfigurationProbe()
      : DialogKonfiguracji(nullptr, wxID_ANY, "t", wxDefaultPosition, wxDefaultSize, wxCAPTION) {}
  std::vector<guitest::Connection> Connections() {
    return {{this, wxID_ANY, wxEVT_INIT_DIALOG, wxInitDialogEventHandler(ConfigurationProbe::OnInitDialog),
             nullptr},
            {m_browseButton, wxID_ANY, wxEVT_BUTTON,
             wxCommandEventHandler(ConfigurationProbe::OnBrowseClicked), this},
            {m_acceptButton, wxID_ANY, wxEVT_BUTTON,
             wxCommandEventHandler(ConfigurationProbe::OnAcceptClicked), this}};
  }
};
struct MediumProbe : NosnikDialog {
  MediumProbe() : NosnikDialog(nullptr, wxID_ANY, "t", wxDefaultPosition, wxDefaultSize, wxCAPTION) {}
  std::vector<guitest::Connection> Connections() {
    return {
        {this, wxID_ANY, wxEVT_INIT_DIALOG, wxInitDialogEventHandler(MediumProbe::OnInitDialog), nullptr},
        {m_changePathButton, wxID_ANY, wxEVT_BUTTON, wxCommandEventHandler(MediumProbe::OnChangePathClicked),
         this},
        {m_retryButton, wxID_ANY, wxEVT_BUTTON, wxCommandEventHandler(MediumProbe::OnRetryClicked), this},
        {m_cancelButton, wxID_ANY, wxEVT_BUTTON, wxCommandEventHandler(MediumProbe::OnCancelClicked), this}};
  }
};
struct ProgressProbe : ProgressBar {
  ProgressProbe() : ProgressBar(nullptr, wxID_ANY, "t", wxDefaultPosition, wxDefaultSize, wxCAPTION) {}
  std::vector<guitest::Connection> Connections() {
    return {
        {m_abortButton, wxID_ANY, wxEVT_BUTTON, wxCommandEventHandler(ProgressProbe::OnAbortClicked), this}};
  }
};
struct OptionsProbe : SposobRaportu {
  OptionsProbe() : SposobRaportu(nullptr, wxID_ANY, "t", wxDefaultPosition, wxDefaultSize, wxCAPTION) {}
  std::vector<guitest::Connection> Connections() {
    return {
        {m_saveButton, wxID_ANY, wxEVT_BUTTON, wxCommandEventHandler(OptionsProbe::OnSaveToFileClicked),
         this},
        {m_printButton, wxID_ANY, wxEVT_BUTTON, wxCommandEventHandler(OptionsProbe::OnPrintClicked), this},
        {m_previewButton, wxID_ANY, wxEVT_BUTTON, wxCommandEventHandler(OptionsProbe::OnPreviewClicked),
         this},
        {m_cancelButton, wxID_ANY, wxEVT_BUTTON, wxCommandEventHandler(OptionsProbe::OnCancelClicked), this}};
  }
};
struct DocumentProbe : ShowDocument {
  DocumentProbe() : ShowDocument(nullptr, wxID_ANY, "t", wxDefaultPosition, wxDefaultSize, wxCAPTION) {}
  std::vector<guitest::Connection> Connections() {
    return {
        {this, wxID_ANY, wxEVT_CLOSE_WINDOW, wxCloseEventHandler(DocumentProbe::OnClose), nullptr},
        {this, wxID_ANY, wxEVT_INIT_DIALOG, wxInitDialogEventHandler(DocumentProbe::OnInitDialog), nullptr},
        {m_closeButton, wxID_ANY, wxEVT_BUTTON, wxCommandEventHandler(DocumentProbe::OnCloseClicked), this}};
  }
};

// Each connection is made exactly once, and a dialog destroyed without
// being shown leaves none behind.
template <class Probe>
void CheckConnections(const char* name) {
  SCOPED_TRACE(name);
  Probe* dialog = new Probe;
  const std::vector<guitest::Connection> connections = dialog->Connections();
  for (const guitest::Connection& c : connections) {
    // Made, and exactly once: removing it succeeds once, then not again.
    EXPECT_TRUE(c.source->Disconnect(c.id, c.type, c.handler, nullptr, c.sink));
    EXPECT_FALSE(c.source->Disconnect(c.id, c.type, c.handler, nullptr, c.sink));
    c.source->Connect(c.id, c.type, c.handler, nullptr, c.sink);
  }
  guitest::ConnectionsGoneCheck check(connections);
  dialog->Destroy();
  guitest::ProcessIdle();
  EXPECT_EQ(check.DestroyedSources(), check.Sources());
  EXPECT_TRUE(check.Left().empty());
}

TEST(GeneratedDialogs, ConnectionsAreMadeOnceAndRemoved) {
  CheckConnections<AboutProbe>("AboutMain");
  CheckConnections<ConfigurationProbe>("DialogKonfiguracji");
  CheckConnections<MediumProbe>("NosnikDialog");
  CheckConnections<ProgressProbe>("ProgressBar");
  CheckConnections<OptionsProbe>("SposobRaportu");
  CheckConnections<DocumentProbe>("ShowDocument");
}

}  // namespace
