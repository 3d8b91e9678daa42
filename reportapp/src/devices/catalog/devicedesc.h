// One entry of the device catalogue: a device model on one connection, the
// device class that reads it, and the flag bits that steer reading and the
// report layouts. A device offered on two connections has two entries.
#pragma once

#include <wx/string.h>

#include <cstdint>

enum DeviceFlag : uint32_t {
  FLAG_RTSCTS_ONLY = 0x1,
  FLAG_NO_EJ = 0x2,
  FLAG_NO_FV_PRN = 0x4,
  FLAG_NO_FV_MF = 0x8,
  FLAG_KWITY_PARKING = 0x10,
  FLAG_APTEKA = 0x20,
  FLAG_APTEKA_EXT = 0x40,
  FLAG_HEAD_SEKCJA = 0x80,
  FLAG_ONLY_ACTIVE_TOTALS = 0x100,
  FLAG_KOD_ZEROWANIA = 0x200,
  FLAG_ALWAYS_8_BIT = 0x400,
  FLAG_DATA_STARTSTOP = 0x800,
  FLAG_ID_SET2 = 0x1000,
  FLAG_FM_1MEG = 0x2000,
  FLAG_MULTIMODE = 0x4000,
  FLAG_FREE_IS_ZERO = 0x8000,
  FLAG_HOMOL_2015 = 0x10000,
  FLAG_ENABLE_STOP_BITS = 0x20000,
  FLAG_BILET_2015 = 0x40000,
  FLAG_FM_512K_2015 = 0x80000,
  FLAG_FM_256K = 0x100000,
  FLAG_FM_START_1MEG = 0x200000,
  FLAG_CLOSURE_SHORT_DATE = 0x400000,
  FLAG_RO_SHORT_ELEKTR = 0x800000,
};

enum ProtocolType { PROTO_DUNMAR = 0, PROTO_QUORIN = 1, PROTO_CASH = 2 };

enum WorkMode { WORKMODE_STANDARD = 0, WORKMODE_PHARMACY = 1, WORKMODE_TAXFREE = 2, WORKMODE_BILET = 3 };

struct DeviceDesc {
  wxString devName;     // display name, the text of the device choice
  wxString connection;  // "RS232" or "TCP/IP"
  wxString defParams;   // connection text (default from the catalogue, then from the dialog)
  wxString className;   // offered only when caps.jz lists it; written into data files
  uint32_t flags = 0;   // OR of DeviceFlag bits
  int protocolType = PROTO_DUNMAR;
  int reqMode = -1;  // required WorkMode, -1 for none
};
