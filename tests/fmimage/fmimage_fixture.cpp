// Generator runs and independent BCD fixtures for the image-model tests.
#include "fmimage_fixture.h"

#include "test_support.h"

#include <cstdlib>
#include <cstring>

namespace fmtest {

// Writes the description into a fresh temp directory, then runs the generator script under the
// interpreter named by FMIMAGE_PYTHON (python3 when it is unset or empty). Each path and extra
// argument is wrapped in single quotes. The image and manifest are read back before the temp
// directory goes out of scope. A nonzero exit or an unparsable or non-object manifest returns
// false with out.error set.
bool Generate(const std::string& description, Generated& out, const std::vector<std::string>& extra) {
  testsupport::TempDir dir;
  testsupport::WriteFileText(dir / "description.json", description);
  const char* python = std::getenv("FMIMAGE_PYTHON");
  std::string command = std::string("'") + (python && *python ? python : "python3") + "' '" +
                        testsupport::SourceDir() + "/tools/fmimage_gen/fmimage_gen.py' '" +
                        (dir / "description.json") + "' '" + (dir / "image.bin") + "' --manifest '" +
                        (dir / "manifest.json") + "'";
  for (const std::string& arg : extra) command += " '" + arg + "'";
  // Merges stderr into the captured output so out.error holds the generator's messages.
  command += " 2>&1";
  std::string output;
  if (testsupport::RunCommand(command, &output) != 0) {
    out.error = output;
    return false;
  }
  const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(dir / "image.bin");
  out.blob.Resize(static_cast<int>(bytes.size()));
  // The guard keeps memcpy from being called with the data pointer of an empty vector.
  if (!bytes.empty()) std::memcpy(out.blob.data, bytes.data(), bytes.size());
  const std::vector<uint8_t> text = testsupport::ReadFileBytes(dir / "manifest.json");
  // Parses with an explicit length because the file bytes are not zero-terminated.
  out.manifest.Parse(reinterpret_cast<const char*>(text.data()), text.size());
  if (out.manifest.HasParseError() || !out.manifest.IsObject()) {
    out.error = "manifest does not parse";
    return false;
  }
  return true;
}

// Returns element i of the manifest's "entries" array as it stands.
const rapidjson::Value& ManifestEntry(const Generated& g, int i) {
  return g.manifest["entries"].GetArray()[static_cast<rapidjson::SizeType>(i)];
}

namespace {

// Encodes into W bytes holding 2W BCD digits, most significant first. A negative value is written
// as its ten's complement. Encode<6>(-200): the digits are 00…0200, the 9-complement gives
// 99…9799, and +1 gives 99…9800, so the bytes are 99 99 99 99 98 00. For -1 every byte is 0x99.
// The magnitude is computed as -(value+1)+1 so that INT64_MIN does not overflow.
template <size_t W>
std::array<uint8_t, W> Encode(int64_t value) {
  std::array<uint8_t, W> out{};
  // Ten's complement over 2W digits: digits of |value|, then 9-complement
  // and +1 for a negative value.
  uint64_t magnitude = value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
  int digits[2 * W] = {};
  // Fills digits from the least significant end; any digits beyond 2W are dropped.
  for (int i = 2 * W - 1; i >= 0 && magnitude; --i, magnitude /= 10) digits[i] = magnitude % 10;
  if (value < 0) {
    for (int& d : digits) d = 9 - d;
    // Adds 1 with the carry running leftward; the carry stops at the first digit that stays below
    // 10.
    for (int i = 2 * W - 1; i >= 0; --i) {
      if (++digits[i] < 10) break;
      digits[i] = 0;
    }
  }
  // Packs even-indexed digits into the high nibble and odd-indexed digits into the low nibble.
  for (size_t i = 0; i < W; ++i) out[i] = static_cast<uint8_t>(digits[2 * i] << 4 | digits[2 * i + 1]);
  return out;
}

}  // namespace

BcdAmount12 Amount12(int64_t value) { return Encode<12>(value); }
BcdAmount6 Amount6(int64_t value) { return Encode<6>(value); }

// Two uppercase hex characters per byte, in byte order, so BCD bytes read as their digits.
std::string HexOf(const uint8_t* bytes, size_t n) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += digits[bytes[i] >> 4];
    s += digits[bytes[i] & 15];
  }
  return s;
}

// Returns 0 unless `object` is an object whose member `name` exists and is an int64.
int64_t IntOr0(const rapidjson::Value& object, const char* name) {
  if (!object.IsObject() || !object.HasMember(name) || !object[name].IsInt64()) return 0;
  return object[name].GetInt64();
}

// Returns 0 also when k is negative, k is at or past the array's end, or the element is not an
// int64.
int64_t ArrayOr0(const rapidjson::Value& object, const char* name, int k) {
  if (!object.IsObject() || !object.HasMember(name) || !object[name].IsArray()) return 0;
  const auto& a = object[name].GetArray();
  if (k < 0 || static_cast<rapidjson::SizeType>(k) >= a.Size() || !a[k].IsInt64()) return 0;
  return a[k].GetInt64();
}

}  // namespace fmtest
