// DevOraviEJ: cash registers of catalogue group "oravi", read through
// libdunmar.so with the request scheme (requestreader.h): header (request
// 18), model code (501), then the memory in blocks of 64 bytes (request
// 5000, answered as a text of 128 hex digits, blanks allowed between them).
#pragma once

#include "imagedevice.h"

class DevOraviEJ : public ImageDevice {
 public:
  // fileMode 0 binds libdunmar.so (first use); 1 binds nothing.
  DevOraviEJ(const DeviceDesc& entry, int fileMode);

  int GetProtocolKind() const override { return PROTO_CASH; }
  // The registers' work mode is not read from the image.
  int GetWorkMode() override { return -1; }

  // 256 KB with FLAG_FM_256K, else 1 MB with FLAG_FM_1MEG, else 512 KB.
  static int MemorySizeFor(uint32_t flags);

 protected:
  // A block answered without a text, with other than 128 hex digits or with
  // a pair that is not hex is a failed try: asked again, and when its tries
  // run out the read fails with -3 and LostCommunicationModelText; nothing
  // of such an answer reaches the image.
  ExitCode Entry() override;
};
