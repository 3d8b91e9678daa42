// The cash registers' memory read through libdunmar.so (see devoraviej.h).
#include "devoraviej.h"

#include "cp1250.h"
#include "makerbinding.h"
#include "requestreader.h"

#include <wx/log.h>

#include <cstring>
#include <vector>

namespace {

// Bytes per block, sent as the request's word parameter; a usable answer has twice as many hex
// digits.
constexpr int kBlock = 64;
constexpr int kTextBuffer = 1024;
constexpr int kHeaderRequest = 18;
constexpr int kModelRequest = 501;
constexpr int kMemoryRequest = 5000;

// Request 18: B line count, then per line B attribute (unused) and S text.
// Each text taken is trimmed, prefixed "&c", and put on a line of its own.
wxString TakeHeader(QEL_REQUEST request) {
  // Without the line count no header is taken at all.
  uint8_t count = 0;
  if (g_dunmar.PopResponseValueByte(request, &count) != 0) return wxString();
  wxString header;
  for (int i = 0; i < count; ++i) {
    uint8_t attribute = 0;
    (void)g_dunmar.PopResponseValueByte(request, &attribute);
    char text[kTextBuffer] = {};
    // A line whose text cannot be popped is skipped, yet the newline test uses its index: with the
    // first of two lines skipped the header starts with a newline.
    if (g_dunmar.PopResponseValueString(request, text, sizeof text) != 0) continue;
    text[sizeof text - 1] = '\0';
    wxString line = Cp1250ToString(text, std::strlen(text));
    line.Trim(true).Trim(false);
    if (i != 0) header << '\n';
    header << "&c" << line;
  }
  return header;
}

// Block answers: a text whose blanks are removed must leave 128 hex digits.
// An answer without a text, of another length or with a pair that is not
// hex is unusable (logged, never shown): the block is asked again.
class OraviBlocks : public BlockClient {
 public:
  OraviBlocks(std::function<bool(const char*, int)> store, int size)
      : store_(std::move(store)), size_(size) {}

  QEL_REQUEST CreateBlockRequest(QEL_DEVICE device, int64_t key) override {
    // Five parameters in this order: byte 3, the key as a 32-bit offset, the block length, byte
    // 0x80 and byte 3.
    QEL_REQUEST request = g_dunmar.CreateRequest(device, kMemoryRequest);
    if (request == nullptr) return nullptr;
    g_dunmar.PushRequestParamByte(request, 3);
    g_dunmar.PushRequestParamLong(request, static_cast<uint32_t>(key));
    g_dunmar.PushRequestParamWord(request, kBlock);
    g_dunmar.PushRequestParamByte(request, 0x80);
    g_dunmar.PushRequestParamByte(request, 3);
    return request;
  }

  bool StoreAnswer(QEL_REQUEST response, int64_t key) override {
    char text[kTextBuffer] = {};
    if (g_dunmar.PopResponseValueString(response, text, sizeof text) != 0) return false;
    text[sizeof text - 1] = '\0';
    std::string digits;
    // Only spaces are dropped; any other character between the digits stays and makes the length
    // or hex check fail.
    for (const char* p = text; *p != '\0'; ++p)
      if (*p != ' ') digits += *p;
    if (digits.size() != 2 * kBlock) {
      wxLogInfo("Invalid record length: %d, expected %d", static_cast<int>(digits.size()), 2 * kBlock);
      return false;
    }
    // Keys are image offsets here, with no shift.
    if (!store_(digits.c_str(), static_cast<int>(key))) {
      wxLogInfo("Invalid record data");
      return false;
    }
    return true;
  }

  wxString UnusableAnswerText(int64_t key) const override { return UnusableBlockText(key); }

  // Share already read: 262144 bytes with 2048 blocks left gives (262144 - 131072) / 262144 * 100
  // = 50.
  int ProgressPercent(size_t left) const override {
    return static_cast<int>((size_ - static_cast<double>(kBlock) * left) / size_ * 100.0);
  }

 private:
  std::function<bool(const char*, int)> store_;
  int size_;
};

}  // namespace

DevOraviEJ::DevOraviEJ(const DeviceDesc& entry, int fileMode) : ImageDevice(entry) {
  BindMakerLibraryForDevice(MakerLibrary::Dunmar, fileMode);
}

int DevOraviEJ::MemorySizeFor(uint32_t flags) {
  // FLAG_FM_256K is tested first, so it wins when FLAG_FM_1MEG is set too.
  if (flags & FLAG_FM_256K) return kMemory256K;
  return (flags & FLAG_FM_1MEG) ? kMemory1M : kMemory512K;
}

wxThread::ExitCode DevOraviEJ::Entry() {
  const int size = MemorySizeFor(connectionEntry.flags);
  StartImage(size);
  progress = 0;

  // Default reader options, without the pacing and timeout settings the Vextal read turns on.
  RequestReader reader(*this, QelLibraryOf(g_dunmar), RequestReaderOptions());
  if (!reader.Open()) return 0;
  std::vector<int64_t> keys;
  // One key per 64-byte block from offset 0: 512 KB gives 8192 keys, the last 524224.
  for (int offset = 0; offset <= size - kBlock; offset += kBlock) keys.push_back(offset);

  bool ok = reader.Single([](QEL_DEVICE device) { return g_dunmar.CreateRequest(device, kHeaderRequest); },
                          [&](QEL_REQUEST request) {
                            headerText = TakeHeader(request);
                            return true;
                          },
                          LostCommunicationText());
  // The model answer must carry one byte; without it the Single request fails and the read stops
  // with LostCommunicationModelText.
  ok = ok && reader.Single([](QEL_DEVICE device) { return g_dunmar.CreateRequest(device, kModelRequest); },
                           [](QEL_REQUEST request) {
                             uint8_t model = 0;
                             return g_dunmar.PopResponseValueByte(request, &model) == 0;
                           },
                           LostCommunicationModelText());
  // Memory blocks are only asked after header and model both succeeded; the reader is closed
  // either way.
  if (ok) {
    OraviBlocks blocks([this](const char* text, int offset) { return StoreHexBlock(text, offset, kBlock); },
                       size);
    (void)reader.ReadBlocks(keys, blocks);
  }
  reader.Close();
  return 0;
}
