// DevQuorinO: printers of the second protocol family (catalogue group
// "quorin"), read through libQuorinServiceLibrary.so: port, status, error
// mode, header and identity, then the memory in blocks of 256 bytes answered
// as 512 hex digits (SVCRDMEM). No request pipeline: one call at a time. A
// failed call, an answer of another length and one with a pair that is not
// hex share the five repetitions of a block; a block is stored whole or not
// at all.
#pragma once

#include "imagedevice.h"

#include <vector>

class DevQuorinO : public ImageDevice {
 public:
  // fileMode 0 binds libQuorinServiceLibrary.so (first use); 1 binds nothing.
  DevQuorinO(const DeviceDesc& entry, int fileMode);

  int GetProtocolKind() const override { return PROTO_QUORIN; }
  int GetWorkMode() override { return ModelWorkMode(); }

  // 1 MB with FLAG_FM_1MEG, else 512 KB.
  static int MemorySizeFor(uint32_t flags);

  // The Port_Open speed word of a connection text "port,speed,bits,parity,
  // stop,handshake," (pieces split at ',', empty pieces count): the speed
  // (9600 when missing, not a decimal number, below 1 or in the flag bits)
  // OR 0x80000000 for handshake "H", 0x40000000 for "S", 0x20000000 for data
  // bits other than "8", 0x10000000 for parity "E", 0x08000000 for "O".
  static uint32_t PortSpeedWord(const wxString& defParams);
  // The first piece, the port name.
  static wxString PortName(const wxString& defParams);

 protected:
  // Opens the port, checks the status, sets the error mode, reads header
  // and identity, then the memory; always closes the port and stops its
  // logging once the port was asked to open.
  ExitCode Entry() override;

 private:
  void ReadDevice();
  wxString MemoryReadErrorText(int error, int offset) const;
};
