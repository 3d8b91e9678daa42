// The main dialog's rules for its connection controls and version label.
#include "maindialogrules.h"

#include "fileversion.h"
#include "uwtreporttext.h"

// Two passes over the list: the first gathers the connections and picks one, the second reads the
// line settings from the entry of that connection.
ConnectionChoiceState ConnectionChoiceFor(const std::vector<DeviceDesc>& deviceList,
                                          const wxString& deviceName, const wxString& previousConnection) {
  ConnectionChoiceState state;
  // Entries listing RS232, rs232 and TCP/IP under one name give two connections, RS232 and TCP/IP,
  // keeping the spelling seen first.
  for (const DeviceDesc& entry : deviceList) {
    if (entry.devName != deviceName) continue;
    bool offered = false;
    for (const wxString& connection : state.connections)
      if (connection.IsSameAs(entry.connection, false)) offered = true;
    if (!offered) state.connections.push_back(entry.connection);
  }
  // A name that no entry has leaves deviceKnown false and selection -1.
  if (state.connections.empty()) return state;
  state.deviceKnown = true;
  state.selection = 0;
  for (size_t i = 0; i < state.connections.size(); ++i) {
    if (state.connections[i].IsSameAs(previousConnection, false)) {
      state.selection = static_cast<int>(i);
      break;
    }
  }
  const wxString& selected = state.connections[state.selection];
  // The selected text came from an entry with this name, so this loop always finds an entry.
  for (const DeviceDesc& entry : deviceList) {
    if (entry.devName != deviceName || !entry.connection.IsSameAs(selected, false)) continue;
    state.protocolText = ProtocolKindName(entry.protocolType);
    state.stopBitsEnabled = (entry.flags & FLAG_ENABLE_STOP_BITS) != 0;
    state.dataBitsFixed = (entry.flags & FLAG_ALWAYS_8_BIT) != 0;
    break;
  }
  return state;
}

wxString VersionLabelText(const wxString& capsVersion, uint32_t fileVersionMS, uint32_t fileVersionLS,
                          const wxString& buildDate) {
  const FileVersionParts parts = SplitFileVersion(fileVersionMS, fileVersionLS);
  // The caps version replaces only the numbered part; the build number still comes from the file
  // version.
  if (!capsVersion.empty())
    return "Wersja: " + capsVersion + wxString::Format(" (Build %d, ", parts.build) + buildDate + ")";
  return wxString::Format("Wersja: %d.%d%d (Build %d, ", parts.major, parts.minor, parts.patch, parts.build) +
         buildDate + ")";
}
