// The owned buffer of a fiscal-memory image, as the memory-image devices read
// it and the dump-file loader fills it; the image model takes a private copy.
#pragma once

#include <cstdint>

class FMBlob {
 public:
  FMBlob() = default;
  FMBlob(const FMBlob&) = delete;
  FMBlob& operator=(const FMBlob&) = delete;
  FMBlob(FMBlob&& other) noexcept;
  FMBlob& operator=(FMBlob&& other) noexcept;
  virtual ~FMBlob();

  // Releases the buffer and allocates a new one of `length` bytes with
  // undefined contents; a length of 0 or less leaves the blob empty.
  void Resize(int length);

  uint8_t* data = nullptr;  // owned; null when empty
  int size = 0;             // length in bytes
};
