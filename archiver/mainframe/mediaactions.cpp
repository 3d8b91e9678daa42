// Adding, deleting and locating media (see mediaactions.h).
#include "mediaactions.h"

#include "addprogress.h"
#include "archivewrite.h"
#include "archivedamage.h"
#include "mediumselector.h"
#include "nkebusywait.h"
#include "prompt.h"
#include "reportutils.h"
#include "volumelocator.h"

#include <wx/window.h>

namespace {

// "Nośnik nr <cur> kasa '<display text>' - nośnik: '<unique number>" and the
// same opening with "Czy dodać nośnik": the fixed parts around the values.
wxString VolumeIntro(const wxString& opening, int cur, const wxString& registerText,
                     const wxString& uniqnum) {
  return wxString::Format(opening, cur) + registerText + wxString::FromUTF8("' - nośnik: '") + uniqnum;
}

// What the progress window says while volume `volumeid` of the register
// shown as `registerText` is deleted.
wxString VolumeDeletionText(int volumeid, const wxString& registerText) {
  return wxString::Format(wxString(L"Usuwanie nośnika nr %d kasy '"), volumeid) + registerText + "'...";
}

// The rest of the open-volume question.
const wchar_t kOpenVolumeTail[] =
    L"' jest nośnikiem o statusie 'otwarty' a w bazie istnieją nośniki późniejsze. Uniemożliwia to poprawne ustalenie statusu, w przypadku awaryjnego zamknięcia bieżącego nośnika. Nośniki następujące po nim muszą zostać załadowane ponownie. Wybranie opcji TAK spowoduje usunięcie następnych nośników, opcji NIE - usunięcie bieżącego nośnika.";

}  // namespace

NKEMediaActions::NKEMediaActions(wxWindow* window, Prompt& prompt, NKEStorage& storage, wxString& defaultPath)
    : window_(window), prompt_(prompt), storage_(storage), defaultPath_(defaultPath) {}

wxString NKEMediaActions::RegisterText(const wxString& uniqnum, int deviceCode) {
  return UniqnumDisplayText(NKEStorage::ShownName(uniqnum), deviceCode);
}

void NKEMediaActions::ShowAddRefused(int code, const wxString& message) {
  NKEAddOutcome refused;
  refused.result = code;
  refused.messages.Add(message);
  refused.adviceGiven = true;
  NKEProgressAddMonitor::ShowOutcome(window_, prompt_, refused);
}

int NKEMediaActions::DeleteVolume(const wxString& uniqnum, int volumeid, const wxString& doing, wxString* why,
                                  const std::function<bool()>& closing) {
  return nkewrite::Run(
      window_, doing, [&] { return NKEStorage::DelVolume(uniqnum, volumeid, why); }, closing);
}

NKEMediaActions::AddEnd NKEMediaActions::AddMedium(const std::function<bool()>& closing) {
  const wxString mediumDir = AskMediumDirectory(prompt_, window_, defaultPath_);
  if (mediumDir.empty()) return AddEnd::kUnchanged;
  defaultPath_ = mediumDir;

  wxString uniqnum;
  int cur = 0;
  int deviceCode = 0;
  const int identified = NKEStorage::VolumeId(mediumDir, uniqnum, cur, nullptr, &deviceCode);
  if (identified != NKE_OK) {
    // What is wrong, when the code tells more than that something is.
    const wxString problem = NKEStorage::MediumProblemText(mediumDir, identified);
    prompt_.ShowError(window_, wxString::Format(wxString::FromUTF8("Błędny nośnik - kod: %d"), identified) +
                                   (problem.empty() ? wxString() : ". " + problem));
    return AddEnd::kUnchanged;
  }
  // A medium of a device whose daily reports cannot be read: refused before
  // any question.
  const wxString unreadable = NKEStorage::UnreadableDeviceText(mediumDir);
  if (!unreadable.empty()) {
    ShowAddRefused(NKE_NOTHING_STORED, unreadable);
    return AddEnd::kUnchanged;
  }
  const wxString registerText = RegisterText(uniqnum, deviceCode);
  const wxString shownUniqnum = NKEStorage::ShownName(uniqnum);
  if (!prompt_.AskQuestion(window_, VolumeIntro(wxString::FromUTF8("Czy dodać nośnik nr %d kasa '"), cur,
                                                registerText, shownUniqnum) +
                                        "'")) {
    return AddEnd::kUnchanged;
  }

  int iscached = 0;
  const int exists = NKEStorage::CheckExists(uniqnum, cur, &iscached);
  if (exists == NKE_ARCHIVE_DAMAGED) {
    // The registry, where every add begins, does not read.
    prompt_.ShowError(
        window_,
        WithDamagedFile(
            wxString::Format(
                wxString::FromUTF8("Dodawanie nośnika zakończyło się niepowodzeniem - kod: %d. "), exists),
            exists, false));
    return AddEnd::kUnchanged;
  }
  bool replaced = false;
  if (exists == NKE_FOUND && iscached != 0) {
    // What refuses the add as a whole is said before the question whose
    // Yes could not be carried out, as the add says it: another program
    // adding or deleting, or a database of the archive found damaged (a
    // list refused it, or the add's own check finds it).
    if (NKEStorage::ArchiveBusy()) {
      ShowAddRefused(NKE_ARCHIVE_BUSY,
                     NKEStorage::ArchiveBusyText() + wxString::Format(" Kod: %d", NKE_ARCHIVE_BUSY));
      return AddEnd::kUnchanged;
    }
    wxString damage;
    const int damaged = NKEStorage::DamageRefusingAdd(uniqnum, registerText, &damage);
    if (damaged == NKE_ARCHIVE_DAMAGED) {
      ShowAddRefused(damaged, damage);
      return AddEnd::kUnchanged;
    }
    const wxString state =
        iscached == 1 ? wxString::FromUTF8("DANE KOMPLETNE") : wxString::FromUTF8("DANE CZĘŚCIOWE");
    // Yes deletes the volume's data before it is read again.
    if (!prompt_.AskToDelete(
            window_, VolumeIntro(wxString::FromUTF8("Nośnik nr %d kasa '"), cur, registerText, shownUniqnum) +
                         wxString::FromUTF8("' jest już w bazie ze statusem: ") + state +
                         wxString::FromUTF8(". Czy zastąpić dotychczasowe dane?"))) {
      return AddEnd::kUnchanged;
    }
    // A deletion that fails deletes nothing: the add is refused with its
    // cause, in the box of an add, and no word of a deletion.
    wxString why;
    const int deleted = DeleteVolume(
        uniqnum, cur,
        wxString::Format(wxString(L"Usuwanie dotychczasowych danych nośnika nr %d kasy '"), cur) +
            registerText + "'...",
        &why, closing);
    if (closing && closing()) return AddEnd::kClosing;
    if (deleted != NKE_OK) {
      ShowAddRefused(deleted, why);
      return AddEnd::kUnchanged;
    }
    replaced = true;
  }

  // The import: the window stays disabled while the thread runs; only the
  // progress dialog takes input. The window's events run every
  // kAddAnswerMs; the gauge moves once a poll interval.
  window_->Disable();
  NKEProgressAddMonitor monitor(window_, prompt_, closing);
  if (replaced) {
    // clang-format off
    monitor.NoteOnFailure(wxString::Format(wxString(L"Dotychczasowe dane nośnika nr %d kasy '"), cur) + registerText + wxString(L"' zostały usunięte z archiwum przed jego ponownym wczytaniem. Dodaj ten nośnik ponownie, aby je odtworzyć."));
    // clang-format on
  }
  storage_.RunAdd(mediumDir, monitor, kAddAnswerMs, addHook);
  window_->Enable();
  if (closing && closing()) return AddEnd::kClosing;
  window_->Update();
  window_->Refresh();

  std::vector<NKEStorageVolDesc> rows;
  const int listed = NKEStorage::EnumVolumes(uniqnum, &rows);
  // An archive that reads only once an interrupted write is finished: the
  // add's box has said so.
  if (listed == NKE_ARCHIVE_READ_ONLY && !NKEStorage::InterruptedWriteText().empty())
    return AddEnd::kUnchanged;
  if (listed != NKE_OK) {
    prompt_.ShowError(
        window_, wxString::Format(wxString::FromUTF8("Nie można odczytać nośników - kod: %d. "), listed));
    return AddEnd::kUnchanged;
  }
  RepairVolumeSequence(uniqnum, cur, deviceCode, rows, closing);
  if (closing && closing()) return AddEnd::kClosing;
  return AddEnd::kRefresh;
}

void NKEMediaActions::RepairVolumeSequence(const wxString& uniqnum, int cur, int deviceCode,
                                           const std::vector<NKEStorageVolDesc>& rows,
                                           const std::function<bool()>& closing) {
  // An open current volume followed by later volumes in the archive: the
  // state of the current one cannot be told after its device failed, so
  // either the later ones or this one must go.
  bool curOpen = false;
  bool later = false;
  for (const NKEStorageVolDesc& row : rows) {
    if (row.volumeid == cur && row.isclosed == 0) curOpen = true;
    if (row.volumeid > cur) later = true;
  }
  if (!curOpen || !later) return;
  const wxString question = VolumeIntro(wxString::FromUTF8("Nośnik nr %d kasa '"), cur,
                                        RegisterText(uniqnum, deviceCode), NKEStorage::ShownName(uniqnum)) +
                            wxString(kOpenVolumeTail);
  // Either answer deletes; Enter takes No, which drops only the volume just
  // read (its medium is at hand), not the later ones.
  std::vector<int> doomed;
  if (prompt_.AskToDelete(window_, question)) {
    for (const NKEStorageVolDesc& row : rows) {
      if (row.volumeid > cur) doomed.push_back(row.volumeid);
    }
  } else {
    doomed.push_back(cur);
  }
  // A deletion that fails deletes nothing: its message says why.
  const wxString registerText = RegisterText(uniqnum, deviceCode);
  for (int volumeid : doomed) {
    wxString why;
    const int deleted =
        DeleteVolume(uniqnum, volumeid, VolumeDeletionText(volumeid, registerText), &why, closing);
    if (closing && closing()) return;
    if (deleted != NKE_OK && !why.empty()) prompt_.ShowError(window_, why);
  }
}

NKEMediaActions::DeleteEnd NKEMediaActions::DeleteMedium(bool selected, const NKEStorageVolDesc* node,
                                                         const wxString& nodeText,
                                                         const std::function<bool()>& closing) {
  if (!selected) {
    prompt_.ShowError(window_, wxString::FromUTF8("Wybierz nośnik/kasę do usunięcia"));
    return DeleteEnd::kUnchanged;
  }
  if (node == nullptr) return DeleteEnd::kClearLists;

  if (node->nodekind == 1) {
    if (!prompt_.AskToDelete(window_, wxString::FromUTF8("Czy usunąć wszystkie dane o NOŚNIKU ") +
                                          wxString::Format("Nr %d", node->volumeid) +
                                          wxString::FromUTF8("?\nOPERACJA JEST NIEODWRACALNA!"))) {
      return DeleteEnd::kUnchanged;
    }
    wxString why;
    const int deleted = DeleteVolume(
        node->uniqnum, node->volumeid,
        VolumeDeletionText(node->volumeid, RegisterText(node->uniqnum, node->flags)), &why, closing);
    if (closing && closing()) return DeleteEnd::kUnchanged;
    if (deleted == NKE_ARCHIVE_BUSY) {
      prompt_.ShowWarning(window_, why);
      return DeleteEnd::kUnchanged;
    }
    if (deleted != NKE_OK)
      prompt_.ShowError(window_, wxString::FromUTF8("Operacja zakończona niepowodzeniem.") + "\n" + why);
    return DeleteEnd::kRefreshAndClear;
  }

  if (!prompt_.AskToDelete(
          window_, wxString::FromUTF8("Czy usunąć wszystkie dane o KASIE ") + nodeText +
                       wxString::FromUTF8(" i wszystkich jej nośnikach?\nOPERACJA JEST NIEODWRACALNA!"))) {
    return DeleteEnd::kUnchanged;
  }
  // The register goes whole, its registry rows and its databases, whatever
  // they hold: a register whose volumes or databases do not read (damaged)
  // is deleted as well as any other.
  const wxString uniqnum = node->uniqnum;  // the node goes with the tree's rebuild
  wxString why;
  const int removed = nkewrite::Run(
      window_, wxString(L"Usuwanie kasy '") + nodeText + wxString(L"' i wszystkich jej nośników..."),
      [&] { return NKEStorage::DelCashreg(uniqnum, &why); }, closing);
  if (closing && closing()) return DeleteEnd::kUnchanged;
  if (removed == NKE_ARCHIVE_BUSY) {
    prompt_.ShowWarning(window_, why);
    return DeleteEnd::kUnchanged;
  }
  if (removed != NKE_OK) {
    prompt_.ShowError(
        window_,
        wxString::Format(wxString::FromUTF8("Nie udało się usunąć danych kasy - kod: %d. "), removed) + why);
  }
  return DeleteEnd::kRefreshAndClear;
}

int NKEMediaActions::ShowLocationDialog(const wxString& message) {
  if (askLocation) return askLocation(message);
  return ShowMediumCheckDialog(window_, message);
}

bool NKEMediaActions::EnsureVolumeAccessible(const wxString& uniqnum, int volumeid) {
  // Locating runs on the window's thread: its one write (the new path of a
  // moved medium, which the next look-up stores when this one could not)
  // waits for another program only a moment.
  NKEBusyWait brief(kLocateWaitMs);
  const NKEBusyWaitScope scope(brief);
  return ::EnsureVolumeAccessible(
      window_, prompt_, uniqnum, volumeid, defaultPath_,
      [this](wxWindow*, const wxString& message) { return ShowLocationDialog(message); });
}
