// Parsing the JSON text of the installation data files (caps.jz,
// devices.jz). The files are signed, but a reader must still not fail
// unsafely on any text: the parser is RapidJSON's iterative one, which keeps
// its nesting on the heap, so a text nested deeper than the thread's stack
// is refused like any other malformed text instead of overflowing the
// stack. The document summaries of the archive are parsed the same way.
#pragma once

#include <rapidjson/document.h>

#include <cstddef>

// Parses `length` bytes of UTF-8 JSON text into `doc`. True when the text is
// JSON and its root is an object.
[[nodiscard]] inline bool ParseJsonObject(const char* text, size_t length, rapidjson::Document& doc) {
  if (text == nullptr) return false;
  doc.Parse<rapidjson::kParseIterativeFlag>(text, length);
  return !doc.HasParseError() && doc.IsObject();
}
