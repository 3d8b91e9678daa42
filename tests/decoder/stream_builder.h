// Builds record streams byte by byte for the decoder tests, written from the
// record layout (big-endian numbers, length-prefixed Windows-1250 texts).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Holds the stream in bytes_; every writer appends at the end and returns *this, so records chain,
// e.g. StreamBuilder().Time(5).Line("x"). Nothing is checked: a value wider than its field loses
// its high bits.
class StreamBuilder {
 public:
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }

  // Keeps only the low eight bits of v, so U8(0x1FF) appends 0xFF.
  StreamBuilder& U8(unsigned v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  // High byte first; U16(0x1234) appends 0x12 then 0x34, and bits above 16 fall away in the U8
  // casts.
  StreamBuilder& U16(unsigned v) { return U8(v >> 8).U8(v); }
  // U32(0xDEADBEEF) appends DE AD BE EF.
  StreamBuilder& U32(uint32_t v) { return U16(v >> 16).U16(v & 0xFFFF); }
  StreamBuilder& Raw(const std::string& s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
  }
  StreamBuilder& Append(const std::vector<uint8_t>& b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  StreamBuilder& Fill(size_t n, unsigned v) {
    bytes_.insert(bytes_.end(), n, static_cast<uint8_t>(v));
    return *this;
  }
  // Length byte and the text bytes (Windows-1250 already).
  StreamBuilder& Str(const std::string& s) { return U8(static_cast<unsigned>(s.size())).Raw(s); }

  // Str writes the text's size as one byte, so a text is framed correctly only up to 255 bytes.
  StreamBuilder& Line(const std::string& text) { return U8(0x0A).Str(text); }
  StreamBuilder& Item(int vat, const std::string& label) { return U8('A').U8(vat).Str(label); }
  StreamBuilder& Time(uint32_t t) { return U8('B').U32(t); }
  StreamBuilder& Cancel(uint32_t t) { return U8('C').U32(t); }
  StreamBuilder& Doc(int kind, uint32_t time, uint32_t number) {
    return U8('D').U8(kind).U32(time).U32(number);
  }
  // After the 16-bit number come the same four bytes and one more byte on every call, so streams
  // differ only in the number.
  StreamBuilder& Cont(unsigned number) { return U8('G').U16(number).U32(0xDEADBEEF).U8(0x55); }
  StreamBuilder& Receipt(uint32_t number) { return U8('H').U32(number); }
  // No count is written: the rates simply follow the tag, so the decoder must know how many to
  // expect.
  StreamBuilder& Rates(const std::vector<unsigned>& r) {
    U8('F');
    for (unsigned v : r) U16(v);
    return *this;
  }
  // A bitmap record whose length R covers exactly what it holds.
  StreamBuilder& Bitmap(const std::string& name, unsigned w, unsigned h, const std::vector<uint8_t>& rows) {
    // R counts the tag (1), R itself (2), the name's length byte (1), the name, w and h (4) and
    // the rows; name "ab" with 10 row bytes gives 1+2+1+2+4+10 = 20, exactly the bytes written. R
    // is written as 16 bits, so above 65535 it wraps.
    const unsigned r =
        1 + 2 + 1 + static_cast<unsigned>(name.size()) + 4 + static_cast<unsigned>(rows.size());
    U8('i').U16(r).Str(name).U16(w).U16(h);
    bytes_.insert(bytes_.end(), rows.begin(), rows.end());
    return *this;
  }
  StreamBuilder& BitmapRef(const std::string& name, unsigned v1, unsigned v2, uint32_t offset) {
    // The trailing 6 are v1 and v2 (one byte each) and the 32-bit offset.
    const unsigned r = 1 + 2 + 1 + static_cast<unsigned>(name.size()) + 6;
    return U8('l').U16(r).Str(name).U8(v1).U8(v2).U32(offset);
  }
  // A code record; `params` are the bytes of its kind's part after the kind.
  StreamBuilder& Code(const std::string& name, unsigned kind, const std::vector<uint8_t>& params,
                      const std::string& data) {
    // Same sum as Bitmap with the kind byte (1), the params, the 16-bit data length (2) and the
    // data in place of w, h and rows.
    const unsigned r = 1 + 2 + 1 + static_cast<unsigned>(name.size()) + 1 +
                       static_cast<unsigned>(params.size()) + 2 + static_cast<unsigned>(data.size());
    U8('b').U16(r).Str(name).U8(kind);
    bytes_.insert(bytes_.end(), params.begin(), params.end());
    return U16(static_cast<unsigned>(data.size())).Raw(data);
  }

 private:
  std::vector<uint8_t> bytes_;
};
