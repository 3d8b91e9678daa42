// Test fixtures for the image model: runs the image generator of tools/ on a
// JSON description and loads the image and the generator's manifest (what
// it placed where, and the daily-report fields it stored), plus packed-BCD
// amounts built independently of the library under test.
#pragma once

#include "bcd.h"
#include "fmblob.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fmtest {

struct Generated {
  FMBlob blob;
  rapidjson::Document manifest;
  std::string error;  // generator's message when it failed
};

// Runs the generator; false (error set) when it fails. `extra` holds further
// command-line arguments (--damage ...).
bool Generate(const std::string& description, Generated& out, const std::vector<std::string>& extra = {});

// Entry i of the manifest.
const rapidjson::Value& ManifestEntry(const Generated& g, int i);

// Ten's-complement packed BCD of a value, independent of the library.
BcdAmount12 Amount12(int64_t value);
BcdAmount6 Amount6(int64_t value);
std::string HexOf(const uint8_t* bytes, size_t n);
inline std::string HexOf(const BcdAmount12& a) { return HexOf(a.data(), a.size()); }
inline std::string HexOf(const BcdAmount6& a) { return HexOf(a.data(), a.size()); }

// Integer member of a JSON object, 0 when absent.
int64_t IntOr0(const rapidjson::Value& object, const char* name);
// Element k of an integer array member, 0 when the member is absent.
int64_t ArrayOr0(const rapidjson::Value& object, const char* name, int k);

}  // namespace fmtest
