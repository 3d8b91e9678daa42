// The printers' memory read through libvextal.so (see devmurvaqt.h).
#include "devmurvaqt.h"

#include "cp1250.h"
#include "dumpfile.h"
#include "fmquorinqt.h"
#include "makerbinding.h"
#include "requestreader.h"

#include <wx/log.h>

#include <cstring>
#include <vector>

namespace {

// Bytes per block; the "ln" parameter sent below and the 512-digit answer length both follow from
// it.
constexpr int kBlock = 256;
// Room for a text answer value; textValue keeps its last byte as the terminator, so at most 4095
// characters are converted.
constexpr int kTextValueBuffer = 4096;
constexpr int kBlockValueBuffer = 1024;

// Feeds the request reader one "!peekmem" per key, where keys are device offsets, and hands each
// checked answer to store_ at the image offset key minus shift_.
class MurvaBlocks : public BlockClient {
 public:
  MurvaBlocks(std::function<bool(const char*, int)> store, int shift, int size)
      : store_(std::move(store)), shift_(shift), size_(size) {}

  QEL_REQUEST CreateBlockRequest(QEL_DEVICE device, int64_t key) override {
    QEL_REQUEST request = g_vextal.CreateRequest(device, "!peekmem");
    if (request == nullptr) return nullptr;
    g_vextal.PushRequestParam(request, "id", "1");
    g_vextal.PushRequestParam(request, "ln", "256");
    // The key goes out as a decimal device offset with the shift already included.
    g_vextal.PushRequestParam(request, "of", std::to_string(key).c_str());
    return request;
  }

  // "dt": 512 hex digits. Another length, or a pair that is not hex, is an
  // unusable answer (logged, never shown) and the block is asked again.
  bool StoreAnswer(QEL_REQUEST response, int64_t key) override {
    char text[kBlockValueBuffer] = {};
    // A value that cannot be fetched becomes the empty text, which then fails the length check
    // like any other wrong answer.
    if (g_vextal.GetResponseValue(response, "dt", text, sizeof text) != 0) text[0] = '\0';
    text[sizeof text - 1] = '\0';
    if (std::strlen(text) != 2 * kBlock) {
      wxLogInfo("Invalid record length");
      return false;
    }
    // With FLAG_FM_START_1MEG the shift is 1 MB, so key 1048832 lands at image offset 256.
    if (!store_(text, static_cast<int>(key) - shift_)) {
      wxLogInfo("Invalid record data");
      return false;
    }
    return true;
  }

  wxString UnusableAnswerText(int64_t key) const override { return UnusableBlockText(key); }

  // Share already read when left blocks remain: size 524288 with 1024 left gives (524288 - 262144)
  // / 524288 * 100 = 50.
  int ProgressPercent(size_t left) const override {
    return static_cast<int>((size_ - static_cast<double>(kBlock) * left) / size_ * 100.0);
  }

 private:
  std::function<bool(const char*, int)> store_;
  int shift_;
  int size_;
};

}  // namespace

DevMurvaQT::DevMurvaQT(const DeviceDesc& entry, int fileMode) : ImageDevice(entry) {
  BindMakerLibraryForDevice(MakerLibrary::Vextal, fileMode);
}

int DevMurvaQT::MemorySizeFor(uint32_t flags) { return (flags & FLAG_FM_1MEG) ? kMemory1M : kMemory512K; }

int DevMurvaQT::DeviceOffsetShift(uint32_t flags) { return (flags & FLAG_FM_START_1MEG) ? kMemory1M : 0; }

wxString DevMurvaQT::DeviceStatusText(int status) {
  switch (status) {
    case -1:
      return wxString::FromUTF8("brak komunikacji");
    case 1:
      return wxString::FromUTF8("drukarka w menu");
    case 2:
      return wxString::FromUTF8("oczekiwanie na klawisz");
    case 3:
      return wxString::FromUTF8("oczekiwanie na reakcję użytkownika");
    default:
      return wxString();
  }
}

wxThread::ExitCode DevMurvaQT::Entry() {
  const int size = MemorySizeFor(connectionEntry.flags);
  const int shift = DeviceOffsetShift(connectionEntry.flags);
  StartImage(size);
  progress = 0;

  RequestReaderOptions options;
  options.pacingForEveryConnection = true;
  options.sendTimeoutParam = true;
  RequestReader reader(*this, QelLibraryOf(g_vextal), options);
  if (!reader.Open()) return 0;

  int status = -1;
  // If the status call leaves status unchanged, the -1 start value reports "brak komunikacji"
  // below.
  int second = -1;
  (void)g_vextal.GetPrnDeviceStatus(reader.device(), 1, &status, &second);
  std::vector<int64_t> keys;
  // Block keys cover the image in 256-byte steps, each moved by the shift: 512 KB gives 2048 keys,
  // 0 to 524032 plus the shift.
  for (int offset = 0; offset <= size - kBlock; offset += kBlock) keys.push_back(offset + shift);

  // Any status other than 0 ends the read before the header is asked; a number without a text
  // shows only the number.
  if (status != 0) {
    SetError(
        kReadDeviceStatus,
        wxString::Format(wxString::FromUTF8("Błąd urządzenia: %d  - ") + DeviceStatusText(status), status));
    reader.Close();
    return 0;
  }

  // A value that cannot be fetched gives the empty text; otherwise its CP1250 bytes are converted.
  const auto textValue = [](QEL_REQUEST request, const char* name) {
    std::vector<char> buffer(kTextValueBuffer, '\0');
    if (g_vextal.GetResponseValue(request, name, buffer.data(), kTextValueBuffer) != 0) return wxString();
    buffer.back() = '\0';
    return Cp1250ToString(buffer.data(), std::strlen(buffer.data()));
  };
  bool ok = reader.Single([](QEL_DEVICE device) { return g_vextal.CreateRequest(device, "hdrget"); },
                          [&](QEL_REQUEST request) {
                            headerText = textValue(request, "tx");
                            return true;
                          },
                          LostCommunicationText());
  // Model name and firmware version: the read only needs them to arrive.
  ok = ok && reader.Single([](QEL_DEVICE device) { return g_vextal.CreateRequest(device, "sid"); },
                           [&](QEL_REQUEST request) {
                             (void)textValue(request, "nm");
                             (void)textValue(request, "vr");
                             return true;
                           },
                           LostCommunicationText());
  // Blocks are read only after both single requests succeeded; the reader is closed on every path
  // that opened it.
  if (ok) {
    MurvaBlocks blocks([this](const char* text, int offset) { return StoreHexBlock(text, offset, kBlock); },
                       shift, size);
    (void)reader.ReadBlocks(keys, blocks);
  }
  reader.Close();
  return 0;
}

signed char DevMurvaQT::PreparePlainImage() {
  // A plain image read with the 1 MB start keeps only what follows its first 1 MB: 1572864 bytes
  // become 524288.
  if ((catalogEntry.flags & FLAG_FM_START_1MEG) && image.size > kMemory1M) {
    FMBlob moved;
    moved.Resize(image.size - kMemory1M);
    std::memcpy(moved.data, image.data + kMemory1M, static_cast<size_t>(moved.size));
    image = std::move(moved);
  }
  const int detected = FM_QuorinQT::DetectMemorySize(image);
  if (detected == -1) return kImageLoadNoMemorySize;
  // A detected 0 keeps the image as it is; a size that differs from the image's cuts it to that
  // many leading bytes.
  if (detected != 0 && detected != image.size) {
    FMBlob cut;
    cut.Resize(detected);
    std::memcpy(cut.data, image.data, static_cast<size_t>(detected));
    image = std::move(cut);
  }
  return kImageLoadOk;
}
