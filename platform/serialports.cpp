// Serial-port listing over /dev (see serialports.h).
#include "serialports.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

const char* const kPortPrefixes[] = {"ttyS", "ttyUSB", "ttyACM"};

// A prefix of kPortPrefixes followed by one or more decimal digits, nothing
// else.
bool IsPortName(const char* name) {
  // "ttyUSB0" matches. "ttyS" (no digits) and "ttyS1a" do not. No prefix begins another, so the
  // first prefix that matches decides.
  for (const char* prefix : kPortPrefixes) {
    const size_t n = std::strlen(prefix);
    if (std::strncmp(name, prefix, n) != 0) continue;
    const char* digits = name + n;
    if (*digits == '\0') return false;
    for (const char* p = digits; *p != '\0'; ++p)
      if (*p < '0' || *p > '9') return false;
    return true;
  }
  return false;
}

bool IsDigit(wxUniChar c) { return c >= '0' && c <= '9'; }

SerialPortProbe* g_probe = nullptr;

}  // namespace

DeviceDirSerialPortProbe::DeviceDirSerialPortProbe(const wxString& directory) : directory_(directory) {}

// Keeps names only, in readdir's order, without checking that they are devices; a directory that
// cannot be opened gives an empty list.
std::vector<wxString> DeviceDirSerialPortProbe::Candidates() {
  std::vector<wxString> paths;
  DIR* dir = opendir(directory_.utf8_str());
  if (dir == nullptr) return paths;
  while (const dirent* entry = readdir(dir)) {
    if (IsPortName(entry->d_name)) paths.push_back(directory_ + "/" + wxString::FromUTF8(entry->d_name));
  }
  closedir(dir);
  return paths;
}

bool DeviceDirSerialPortProbe::CanOpen(const wxString& path) {
  // O_NONBLOCK keeps the open from waiting for a modem's carrier, and O_NOCTTY keeps the port from
  // becoming the controlling terminal. The descriptor is closed at once, so only openability is
  // tested.
  const int fd = open(path.utf8_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

SerialPortProbe& CurrentSerialPortProbe() {
  static DeviceDirSerialPortProbe system;
  return g_probe != nullptr ? *g_probe : system;
}

void SetSerialPortProbe(SerialPortProbe* probe) { g_probe = probe; }

// Natural order: "ttyS2" sorts before "ttyS10" because its digit run is shorter, and "ttyS02" ties
// with "ttyS2" numerically, then falls back to plain order.
bool SerialPortNameLess(const wxString& a, const wxString& b) {
  size_t i = 0, j = 0;
  while (i < a.length() && j < b.length()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      // Compare the digit runs as numbers: without leading zeros the longer
      // run is the larger number, equal lengths compare digit by digit.
      size_t ei = i, ej = j;
      while (ei < a.length() && IsDigit(a[ei])) ++ei;
      while (ej < b.length() && IsDigit(b[ej])) ++ej;
      // Leading zeros are skipped but one digit always remains, so "000" compares as "0".
      size_t si = i, sj = j;
      while (si + 1 < ei && a[si] == '0') ++si;
      while (sj + 1 < ej && b[sj] == '0') ++sj;
      if (ei - si != ej - sj) return ei - si < ej - sj;
      const int cmp = a.Mid(si, ei - si).Cmp(b.Mid(sj, ej - sj));
      if (cmp != 0) return cmp < 0;
      i = ei;
      j = ej;
      continue;
    }
    if (a[i] != b[j]) return a[i] < b[j];
    ++i;
    ++j;
  }
  // One name is used up here; the one with nothing left sorts first.
  if (a.length() - i != b.length() - j) return a.length() - i < b.length() - j;
  return a < b;  // equal as numbers ("ttyS01" and "ttyS1"): plain order
}

std::vector<wxString> ListSerialPorts() {
  SerialPortProbe& probe = CurrentSerialPortProbe();
  std::vector<wxString> ports = probe.Candidates();
  std::sort(ports.begin(), ports.end(), SerialPortNameLess);
  // unique removes only neighbours, and the sort has made equal paths neighbours, so CanOpen is
  // tried once per path.
  ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
  std::vector<wxString> usable;
  for (const wxString& path : ports)
    if (probe.CanOpen(path)) usable.push_back(path);
  return usable;
}
