// Parsing the JSON text of the installation data files (caps.jz,
// devices.jz). The files are signed, but a reader must still not fail
// unsafely on any text: a text longer than kMaxInstallDataSize or nested
// deeper than kMaxInstallJsonDepth is refused before it is parsed, so the
// parsed document stays a small multiple of the text. The parser is
// RapidJSON's iterative one, which keeps its nesting on the heap.
#pragma once

#include "signedfile.h"

#include <rapidjson/document.h>

#include <cstddef>

// The deepest nesting of arrays and objects, the root counting as 1, that
// an installation data text may hold. The shipped files nest 6 deep.
constexpr int kMaxInstallJsonDepth = 32;

// The deepest nesting of arrays and objects in `length` bytes of JSON text:
// brackets and braces outside strings, the root counting as 1. A text that
// is not JSON gives the nesting of its brackets up to wherever the scan
// ends; the count stops rising at `limit` + 1.
inline int JsonNestingDepth(const char* text, size_t length, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < length && deepest <= limit; ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;  // the escaped character cannot end the string
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
    } else if (c == ']' || c == '}') {
      if (depth > 0) --depth;
    }
  }
  return deepest;
}

// Parses `length` bytes of UTF-8 JSON text into `doc`. True when the text is
// JSON and its root is an object; false also, without parsing, when the
// text is longer than kMaxInstallDataSize or nested deeper than
// kMaxInstallJsonDepth.
[[nodiscard]] inline bool ParseJsonObject(const char* text, size_t length, rapidjson::Document& doc) {
  if (text == nullptr || length > kMaxInstallDataSize) return false;
  if (JsonNestingDepth(text, length, kMaxInstallJsonDepth) > kMaxInstallJsonDepth) return false;
  doc.Parse<rapidjson::kParseIterativeFlag>(text, length);
  return !doc.HasParseError() && doc.IsObject();
}
