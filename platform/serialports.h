// Serial ports of this machine, the stand-in for probing COM1 to COM98: the
// device files /dev/ttyS<n>, /dev/ttyUSB<n> and /dev/ttyACM<n> that can be
// opened now, named by their full paths.
//
// All probing goes through the current SerialPortProbe, so tests can put a
// fixed set of ports in its place.
#pragma once

#include <wx/string.h>

#include <vector>

class SerialPortProbe {
 public:
  virtual ~SerialPortProbe() = default;
  // The paths that may be serial ports, in any order.
  virtual std::vector<wxString> Candidates() = 0;
  // True when the port opens now; it is closed again at once. A port that
  // cannot be opened (missing, no hardware behind it, no access, held
  // exclusively by another program) is false.
  virtual bool CanOpen(const wxString& path) = 0;
};

// The probe of the program over a device directory ("/dev"): candidates are
// the entries named ttyS, ttyUSB or ttyACM followed by decimal digits only;
// a candidate counts when open() for reading and writing, without becoming
// the controlling terminal and without waiting for a carrier, succeeds.
class DeviceDirSerialPortProbe : public SerialPortProbe {
 public:
  explicit DeviceDirSerialPortProbe(const wxString& directory = "/dev");
  std::vector<wxString> Candidates() override;
  bool CanOpen(const wxString& path) override;

 private:
  wxString directory_;
};

// The probe in use; a DeviceDirSerialPortProbe over /dev unless a test set
// another.
SerialPortProbe& CurrentSerialPortProbe();

// Replaces the probe (not owned); null restores the system probe.
void SetSerialPortProbe(SerialPortProbe* probe);

// The candidates of the current probe that open, each once, in name order
// with runs of digits compared as numbers ("/dev/ttyS2" before
// "/dev/ttyS10").
std::vector<wxString> ListSerialPorts();

// The order of ListSerialPorts: true when `a` sorts before `b`.
bool SerialPortNameLess(const wxString& a, const wxString& b);
