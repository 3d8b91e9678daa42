// Shared report blocks (see reportblocks.h).
#include "reportblocks.h"

#include "nkestorage.h"
#include "reportutils.h"

#include <wx/filename.h>

#include <mbedtls/md5.h>

#include <cstring>

namespace {

// An invalid date gives an empty side, so the range line can read " - " with one or both dates
// missing.
wxString IsoDateOrEmpty(const wxDateTime& date) { return date.IsValid() ? date.FormatISODate() : wxString(); }

wxString VolumeLine(const NKEStorageVolDesc& volume, bool shortForm) {
  return wxString::Format(wxString::FromUTF8("Nośnik: %d "), volume.volumeid) + "(" +
         VolumeStateName(volume.isclosed, shortForm) + ") (" + CacheStatusName(volume.iscached, shortForm) +
         ")";
}

}  // namespace

void AddIncompleteDataBanner(bool complete, wxArrayString& lines) {
  if (complete) return;
  lines.Add(wxString('!', 40));
  lines.Add(CentreText40(SpacedText("DANE NIEKOMPLETNE", 0)));
  lines.Add(wxString('!', 40));
}

// Each volume gives two lines. The full form is tried first and the short form used when it
// exceeds 40 characters; the short form is kept even if it is still longer. An empty list gives
// only the heading and the closing rule.
void AddMediaBlockLines(const std::vector<NKEStorageVolDesc>& volumes, wxArrayString& lines) {
  lines.Add(CentreText40(wxString::FromUTF8("DOSTĘPNE NOŚNIKI DANYCH")));
  for (const NKEStorageVolDesc& volume : volumes) {
    wxString first = VolumeLine(volume, false);
    if (first.length() > 40) first = VolumeLine(volume, true);
    lines.Add(first);
    lines.Add(" " + IsoDateOrEmpty(volume.datefrom) + " - " + IsoDateOrEmpty(volume.dateto) + ", " +
              wxString::Format("%d - %d", volume.numfrom, volume.numto));
  }
  lines.Add(wxString('-', 40));
}

RegisterVolumeSource ArchiveVolumeSource() {
  return [](const wxString& uniqnum, std::vector<NKEStorageVolDesc>* out) {
    return NKEStorage::EnumVolumes(uniqnum, out, -1);
  };
}

// On a nonzero result `lines` is left untouched and that result is returned.
int AddMediaBlock(const wxString& uniqnum, wxArrayString& lines, const RegisterVolumeSource& volumes) {
  std::vector<NKEStorageVolDesc> rows;
  const int rc = volumes(uniqnum, &rows);
  if (rc != 0) return rc;
  AddMediaBlockLines(rows, lines);
  return 0;
}

// The comparison ignores case: "a.pdf" and "A.Pdf" both match.
bool IsPdfFileName(const wxString& path) { return wxFileName(path).GetExt().Upper() == "PDF"; }

// A path that already has an extension is returned as it is. Otherwise the first pattern of the
// chosen filter supplies the extension: "raport" with PdfFirstReportFilter and index 1 gives
// "raport.txt". A pattern holding wildcards after "*." adds nothing.
wxString WithFilterExtension(const wxString& path, const wxString& wildcard, int filterIndex) {
  if (path.empty() || wxFileName(path).HasExt()) return path;
  wxArrayString descriptions;
  wxArrayString patterns;
  if (wxParseCommonDialogsFilter(wildcard, descriptions, patterns) <= filterIndex || filterIndex < 0)
    return path;
  const wxString pattern = patterns[static_cast<size_t>(filterIndex)].BeforeFirst(';').Trim().Trim(false);
  wxString extension;
  if (!pattern.StartsWith("*.", &extension) || extension.empty() ||
      extension.find_first_of("*?") != wxString::npos)
    return path;
  return path + "." + extension;
}

// The order decides which filter index 0 stands for, and WithFilterExtension depends on it.
wxString TextFirstReportFilter() { return "Pliki tekstowe (*.txt)|*.txt|Pliki PDF (*.pdf)|*.pdf"; }

wxString PdfFirstReportFilter() { return "Pliki PDF (*.pdf)|*.pdf|Pliki tekstowe (*.txt)|*.txt"; }

wxString ReportFileDialogTitle() { return wxString::FromUTF8("Podaj nazwę pliku do zapisania"); }

// The UTF-8 bytes up to the first NUL are hashed, giving 32 uppercase hex digits.
wxString Md5Hex(const wxString& text) {
  const wxScopedCharBuffer bytes = text.utf8_str();
  unsigned char digest[16] = {};
  // mbedtls_md5_ret fails only on hardware-accelerated builds' faults.
  (void)mbedtls_md5_ret(reinterpret_cast<const unsigned char*>(bytes.data()), std::strlen(bytes.data()),
                        digest);
  wxString hex;
  for (unsigned char b : digest) hex += wxString::Format("%02X", b);
  return hex;
}
