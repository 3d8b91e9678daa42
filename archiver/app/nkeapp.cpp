// Start-up and shut-down of the archiver (see nkeapp.h).
#include "nkeapp.h"

#include "capsfile.h"
#include "cp1250.h"
#include "mainframe.h"
#include "nkestorage.h"
#include "sessionlocale.h"
#include "signedfile.h"

#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(DunmarNKEApp);

namespace {

const char kLogFileName[] = "applog.log";
const char kCapsFile[] = "caps.jz";
const char kCapsSignature[] = "caps.sign";
const char kDefaultBrand[] = "DUNMAR";
const wchar_t kBadSignatureText[] =
    L"Błąd krytyczny instalacji - niepoprawne podpisy cyfrowe plików instalacji. "
    L"Prosimy zainstalować aplikację ponownie.";
const wchar_t kBadDataText[] =
    L"Błąd krytyczny instalacji - niepoprawne pliki danych aplikacji. "
    L"Prosimy zainstalować aplikację ponownie.";

// Shows the box without a parent and ends the process at once: no window
// exists yet, and neither OnExit nor the toolkit's clean-up runs.
[[noreturn]] void FatalInstallError(const wxString& text, int exitCode) {
  wxMessageBox(text, wxString::FromUTF8("Błąd krytyczny"), wxOK | wxICON_ERROR, nullptr);
  exit(exitCode);
}

}  // namespace

DunmarNKEApp::~DunmarNKEApp() = default;

wxString DunmarNKEApp::ConfigFileName(const wxString& brand) {
  // Lower case independent of the process locale (C.UTF-8 leaves "Ł" as it
  // is): the inverse of PolishUpper, whose lower-case letters lie 0x20 (ASCII,
  // Latin-1) or 1 (Latin Extended-A) after their upper-case ones; the
  // locale's lower case for any other character.
  wxString name;
  for (const wxUniChar ch : brand) {
    wxString lower = wxString(ch).Lower();
    for (const wxUint32 offset : {wxUint32{0x20}, wxUint32{1}}) {
      const wxString candidate(wxUniChar(ch.GetValue() + offset));
      if (PolishUpper(candidate) == wxString(ch)) lower = candidate;
    }
    name += lower;
  }
  name += "nke.cfg";
  name.Replace("/", "_");
  name.Replace("\\", "_");
  return name;
}

bool DunmarNKEApp::OnInit() {
  // Every log message goes to the log file of this run; when it cannot be
  // opened the start goes on and the messages go to standard error, never
  // into message boxes of the toolkit's own.
  logFile = fopen(kLogFileName, "w");
  delete wxLog::SetActiveTarget(new wxLogStderr(logFile));

  // The toolkit's own texts (file selectors, print dialog and preview,
  // calendars) and date forms are Polish, as the archiver's own, wherever
  // the system has the Polish locale, whatever the session's language;
  // elsewhere they follow the session's locale. It starts as well without
  // either.
  locale.reset(UseProgramLanguage("pl_PL"));
  if (!locale) (void)UseSessionLocale();

  // Image handlers, and the memory file system of the document view.
  wxInitAllImageHandlers();
  wxFileSystem::AddHandler(new wxMemoryFSHandler);

  // The signed installation data; a failure ends the process here.
  if (!VerifyFileSignature(kCapsFile, kCapsSignature))
    FatalInstallError(kBadSignatureText, kExitBadSignature);
  if (!ReadCapsFile()) FatalInstallError(kBadDataText, kExitBadInstallData);
  if (brand.empty()) brand = kDefaultBrand;

  // The configuration file in the working directory; a missing one
  // starts empty and is written at the end once something is stored.
  config = new wxFileConfig("DUNMARNKE", "DUNMAR", ConfigFileName(brand), wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_RELATIVE_PATH, wxConvAuto());

  // An add or a deletion that ended midway (killed, a power failure) is
  // finished before the archive is read: it reads as before it or as after
  // it. Another program that adds or deletes meanwhile finishes it itself.
  (void)NKEStorage::FinishInterruptedWrites();

  NKEMainFrame* frame = new NKEMainFrame(nullptr, brand, *config, prompt);
  frame->SetVersionText(version);
  frame->Show(true);
  return true;
}

int DunmarNKEApp::OnExit() {
  if (logFile != nullptr) {
    // The log target writes to the stream: detach it before closing.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    fclose(logFile);
    logFile = nullptr;
  }
  delete config;
  config = nullptr;
  const int code = wxApp::OnExit();
  locale.reset();
  return code;
}

bool DunmarNKEApp::ReadCapsFile() {
  CapsData caps;
  if (!ReadCapsData(kCapsFile, caps)) return false;
  version = caps.version;
  brand = caps.brand;
  return true;
}
