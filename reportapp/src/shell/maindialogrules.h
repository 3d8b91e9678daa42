// What the main dialog shows, computed without a window: the connection
// choice and line settings for the chosen device, and the version label.
// The dialog reads its controls, calls these and applies the result.
#pragma once

#include "devicedesc.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

// The connection controls for one device name.
struct ConnectionChoiceState {
  // The connections offered, in the order of the device list, each once
  // (compared without regard to case).
  std::vector<wxString> connections;
  // The entry to select: the previous connection when it is offered again
  // (compared without regard to case), else the first; -1 when none.
  int selection = -1;
  // Some entry of the list has the device name. The protocol text and the
  // two line flags are then those of the entry that a read uses: the first
  // one with the device name and the selected connection. Otherwise the
  // protocol field keeps its text, stop bits are disabled and data bits are
  // not fixed.
  bool deviceKnown = false;
  wxString protocolText;         // ProtocolKindName of the entry's protocol type
  bool stopBitsEnabled = false;  // FLAG_ENABLE_STOP_BITS
  bool dataBitsFixed = false;    // FLAG_ALWAYS_8_BIT: 8 data bits only
};

// The state for `deviceName` (compared exactly with devName) after the
// connection `previousConnection` was selected.
ConnectionChoiceState ConnectionChoiceFor(const std::vector<DeviceDesc>& deviceList,
                                          const wxString& deviceName, const wxString& previousConnection);

// The text of the version label. With a caps version: "Wersja: " + it +
// " (Build <fourth part>, " + buildDate + ")". Without one, from the file
// version alone: "Wersja: <first>.<second><third> (Build <fourth>, " +
// buildDate + ")", so 1.0.1.2098 reads "Wersja: 1.01 (Build 2098, ...)".
// The file version is given as the resource's two words (fileversion.h).
wxString VersionLabelText(const wxString& capsVersion, uint32_t fileVersionMS, uint32_t fileVersionLS,
                          const wxString& buildDate);
