// Ownership of the image buffer.
#include "fmblob.h"

#include <utility>

FMBlob::FMBlob(FMBlob&& other) noexcept
    : data(std::exchange(other.data, nullptr)), size(std::exchange(other.size, 0)) {}

// Without the self-move test, the delete below would free the buffer that the exchange then takes
// back from the same object.
FMBlob& FMBlob::operator=(FMBlob&& other) noexcept {
  if (this != &other) {
    delete[] data;
    data = std::exchange(other.data, nullptr);
    size = std::exchange(other.size, 0);
  }
  return *this;
}

FMBlob::~FMBlob() { delete[] data; }

void FMBlob::Resize(int length) {
  delete[] data;
  data = nullptr;
  size = 0;
  // A length of zero or less still frees the old buffer; data stays null and size 0.
  if (length <= 0) return;
  data = new uint8_t[length];
  size = length;
}
