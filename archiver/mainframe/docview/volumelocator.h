// Making sure the medium of an archived volume is at hand before a document
// is read from it (the document view and the documents report).
//
// The archive stores for each volume the medium directory it was imported
// from or last found at. Locating tries that directory (or, without one, the
// current medium directory); while the medium found there is not that
// volume of that register, the medium check dialog says what was found and
// the user points at another place, tries again or gives up. A place the
// user pointed at is stored with the volume once the medium is found there.
#pragma once

#include "prompt.h"

#include <wx/string.h>

#include <functional>

class wxWindow;

// What a medium directory holds, as NKEStorage::VolumeId reads it.
struct FoundMedium {
  int result = 0;  // 0, or VolumeId's failure code
  wxString uniqnum;
  int volumeid = 0;
  int deviceCode = 0;
};

// The medium check dialog's text for `mediumPath`, where the volume
// `volumeid` of register `uniqnum` (device code `deviceCode`) was looked
// for and `found` was read:
//   "W lokalizacji:\n[<path>]\nnie odnaleziono poprawnego nośnika danych"
// when nothing could be read, otherwise
//   "W lokalizacji:\n[<path>]\nnie odnaleziono nośnika <volumeid> dla kasy
//   <register>\nZnajduje się tam nośnik <found> dla kasy <found register>\n"
// (registers as UniqnumDisplayText shows them). Paths and numbers are
// inserted as text; the path and the unique numbers with their control
// characters written as escapes (NKEStorage::ShownName).
wxString MediumNotFoundMessage(const wxString& mediumPath, const wxString& uniqnum, int volumeid,
                               int deviceCode, const FoundMedium& found);

// Shows the message in the medium check dialog and returns its end code:
// NKENosnikDialog::kChangePath, kRetry or kCancel.
using MediumCheckAsk = std::function<int(wxWindow* parent, const wxString& message)>;

// The medium check dialog (NKENosnikDialog), modal over `parent`.
int ShowMediumCheckDialog(wxWindow* parent, const wxString& message);

// A caller's own locating with the same contract as EnsureVolumeAccessible
// below (the main window's NKEMainFrame::EnsureVolumeAccessible, which
// leaves the medium directory in the path the caller reads afterwards).
using VolumeLocate = std::function<bool(const wxString& uniqnum, int volumeid)>;

// True when the medium holding volume `volumeid` of register `uniqnum` is in
// `mediumPath` (the main window's m_defaultPath): the volume's stored path
// when it has one, else `mediumPath` as given, else a place the user chose
// (then also stored with the volume). False when the user gave up; no path
// is stored then, and `mediumPath` holds the last place tried.
//
// "Zmień ścieżkę" asks for a file of the medium through `prompt`
// (AskMediumDirectory, starting in the current place); its directory is the
// next place to try, and a cancelled selector keeps the place. "Ponów
// próbę" tries the same place again.
[[nodiscard]] bool EnsureVolumeAccessible(wxWindow* parent, Prompt& prompt, const wxString& uniqnum,
                                          int volumeid, wxString& mediumPath,
                                          const MediumCheckAsk& ask = ShowMediumCheckDialog);
