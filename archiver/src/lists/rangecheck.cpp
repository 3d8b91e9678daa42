// The date order check and the range check against the volumes (see
// rangecheck.h).
#include "rangecheck.h"

#include "archivedamage.h"

#include "nkestorage.h"

#include <cassert>

namespace {

// The messages of one pass (dates or report numbers).
struct PassTexts {
  // In order: the error when no volume meets the range, the question about an incomplete volume,
  // and the questions about a range starting before or ending after all volumes. The texts
  // functions fill these fields in this order.
  wxString none;
  wxString incomplete;
  wxString early;
  wxString late;
};

// clang-format off
PassTexts DateTexts() {
  return {wxString::FromUTF8("Brak nośników danych zawierających podany zakres dat."),
          wxString::FromUTF8("Wskazany zakres dat zawiera conajmniej jeden niekompletny nośnik danych. Czy kontynuować?"),
          wxString::FromUTF8("Zakres dat ma początek wcześniejszy niż dostępne nośniki danych. Czy zmodyfikować datę początku?"),
          wxString::FromUTF8("Zakres dat ma koniec późniejszy niż dostępne nośniki danych. Czy zmodyfikować datę końcową?")};
}

PassTexts NumberTexts() {
  return {wxString::FromUTF8("Brak nośników danych zawierających podany zakres numerów raportów."),
          wxString::FromUTF8("Wskazany zakres numerów raportów zawiera conajmniej jeden niekompletny nośnik danych. Czy kontynuować?"),
          wxString::FromUTF8("Zakres numerów raportów ma początek wcześniejszy niż dostępne nośniki danych. Czy zmodyfikować numer początkowy?"),
          wxString::FromUTF8("Zakres numerów raportów ma koniec późniejszy niż dostępne nośniki danych. Czy zmodyfikować numer końcowy?")};
}
// clang-format on

// One pass over the volumes. `bounds` gives a volume's first and last value
// and whether it has them. Returns false when the caller must stop.
template <typename T, typename Bounds>
bool RunPass(const std::vector<NKEStorageVolDesc>& volumes, const Bounds& bounds, T& start, T& end,
             const PassTexts& texts, bool& complete, Prompt& prompt, wxWindow* parent) {
  bool found = false;
  bool incomplete = false;
  // These stay true only while every volume seen starts after start (or ends before end), which
  // means the range reaches beyond all media at that end.
  bool startBeforeAll = true;
  bool endAfterAll = true;
  bool any = false;
  // The smallest first and largest last of the volumes that have bounds; any marks that the first
  // such volume has set them.
  T minimum{};
  T maximum{};
  for (const NKEStorageVolDesc& volume : volumes) {
    T first{};
    T last{};
    if (!bounds(volume, first, last)) continue;
    if (!any || first < minimum) minimum = first;
    if (!any || last > maximum) maximum = last;
    any = true;
    // Inclusive overlap: a volume 10..20 meets the range 20..30, but not the range 21..30.
    if (!(first > end) && !(start > last)) {
      found = true;
      // Any overlapping volume whose iscached is not 1 leads to the incomplete question.
      if (volume.iscached != 1) incomplete = true;
    }
    // With volumes starting at 5 and 12, start 3 leads to the early question, but start 5 does
    // not.
    if (!(first > start)) startBeforeAll = false;
    if (!(last < end)) endAfterAll = false;
  }
  // Also reached when no volume has bounds, for example when every volume date failed to parse.
  if (!found) {
    prompt.ShowError(parent, texts.none);
    return false;
  }
  // The questions come in order: incomplete, then early, then late. Refusing the first stops the
  // caller, while accepting it only marks the data incomplete.
  if (incomplete) {
    if (!prompt.AskQuestion(parent, texts.incomplete)) return false;
    complete = false;
  }
  if (startBeforeAll) {
    // Yes moves start to the earliest first of all volumes with bounds, not only of the
    // overlapping ones. No keeps the range and marks the data incomplete.
    if (prompt.AskQuestion(parent, texts.early))
      start = minimum;
    else
      complete = false;
  }
  if (endAfterAll) {
    if (prompt.AskQuestion(parent, texts.late))
      end = maximum;
    else
      complete = false;
  }
  return true;
}

}  // namespace

bool CheckDateOrder(const wxDateTime& from, const wxDateTime& to, Prompt& prompt, wxWindow* parent) {
  assert(from.IsValid() && to.IsValid());
  if (from > to) {
    prompt.ShowError(parent, wxString::FromUTF8("Błędna kolejność daty początkowej i końcowej"));
    return false;
  }
  return true;
}

bool CheckRangeAgainstVolumeList(const std::vector<NKEStorageVolDesc>& volumes, RangeCheck& range,
                                 bool& complete, Prompt& prompt, wxWindow* parent) {
  // Both passes may clear complete. The date pass runs first, and a stop in it skips the number
  // pass.
  complete = true;
  if (range.useDates) {
    assert(range.dateFrom.IsValid() && range.dateTo.IsValid());
    // The registry may hold a date text that does not parse (the volume row
    // then carries an invalid date, which cannot be compared).
    const auto dates = [](const NKEStorageVolDesc& volume, wxDateTime& first, wxDateTime& last) {
      // A volume with a date that is not valid is left out of the date pass entirely, from the
      // overlap test as well as from the minimum and maximum.
      if (!volume.datefrom.IsValid() || !volume.dateto.IsValid()) return false;
      first = volume.datefrom;
      last = volume.dateto;
      return true;
    };
    if (!RunPass(volumes, dates, range.dateFrom, range.dateTo, DateTexts(), complete, prompt, parent))
      return false;
  }
  if (range.useNumbers) {
    // Report numbers always count as present, so every volume takes part in the number pass.
    const auto numbers = [](const NKEStorageVolDesc& volume, int& first, int& last) {
      first = volume.numfrom;
      last = volume.numto;
      return true;
    };
    if (!RunPass(volumes, numbers, range.numberFrom, range.numberTo, NumberTexts(), complete, prompt, parent))
      return false;
  }
  return true;
}

bool CheckRangeAgainstVolumes(const wxString& uniqnum, RangeCheck& range, bool& complete, Prompt& prompt,
                              wxWindow* parent) {
  std::vector<NKEStorageVolDesc> volumes;
  const int code = NKEStorage::EnumVolumes(uniqnum, &volumes, -1);
  // On a read failure the storage's error text is shown, with WithDamagedFile naming the file as
  // one of the register. The check stops before any question is asked.
  if (code != NKE_OK) {
    prompt.ShowError(parent, WithDamagedFile(NKEStorage::CacheReadErrorText(code), code, true));
    return false;
  }
  return CheckRangeAgainstVolumeList(volumes, range, complete, prompt, parent);
}
