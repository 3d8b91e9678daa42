// DevMurvaQT: printers of catalogue group "tv", read through libvextal.so
// with the request scheme (requestreader.h): printer status, header
// ("hdrget"), identity ("sid"), then the memory in blocks of 256 bytes
// ("!peekmem", answered as 512 hex digits in the value "dt"). An answer of
// another length, or with a pair that is not hex, is a failed try of its
// block: asked again, and when the tries run out the read fails with -3 and
// LostCommunicationText; nothing of it reaches the image.
#pragma once

#include "imagedevice.h"

class DevMurvaQT : public ImageDevice {
 public:
  // fileMode 0 binds libvextal.so (first use); 1 binds nothing.
  DevMurvaQT(const DeviceDesc& entry, int fileMode);

  int GetProtocolKind() const override { return PROTO_DUNMAR; }
  int GetWorkMode() override { return ModelWorkMode(); }

  // 1 MB with FLAG_FM_1MEG, else 512 KB.
  static int MemorySizeFor(uint32_t flags);
  // Device offset of image offset 0: 1 MB with FLAG_FM_START_1MEG, else 0.
  static int DeviceOffsetShift(uint32_t flags);

  // Printer status texts: -1 "brak komunikacji", 1 "drukarka w menu",
  // 2 "oczekiwanie na klawisz", 3 "oczekiwanie na reakcję użytkownika",
  // any other the empty text.
  static wxString DeviceStatusText(int status);

 protected:
  ExitCode Entry() override;

  // With FLAG_FM_START_1MEG a plain image longer than 1 MB loses its first
  // 1 MB; then the memory size is detected and the image cut to it.
  // kImageLoadNoMemorySize when none is recognised.
  signed char PreparePlainImage() override;
};
