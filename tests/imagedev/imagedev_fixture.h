// Pieces of the image-device tests: a generated image served by the
// simulator, catalogue entries of the three families, and a read through
// the device's own read cycle with a recording monitor.
#pragma once

#include "devmurvaqt.h"
#include "devoraviej.h"
#include "devquorino.h"
#include "reading_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace imagetest {

enum class Family { Murva, Oravi, Quorin };

const char* FamilyName(Family family);

// A generated image of `memory` ("256K", "512K", "1M") with the unique
// number "AB12345678", work mode 5 and one fiscalisation record, laid out
// for the device flags `flags` (a JSON array of flag names).
std::vector<uint8_t> GeneratedImage(const std::string& memory, const std::string& flags = "[]");

// The header lines every scenario serves, and what each family makes of
// them.
std::string ExpectedHeader(Family family);

// A scenario serving `imageFile` (in the session directory) at device
// offset `base`, with `faults` (JSON objects, comma separated) and further
// members of "device" in `deviceExtra` (each followed by a comma).
std::string ImageScenario(uint32_t base, const std::string& faults = "", const std::string& deviceExtra = "");

DeviceDesc Entry(Family family, uint32_t flags = 0);

std::unique_ptr<ImageDevice> MakeDevice(Family family, const DeviceDesc& entry, int fileMode);

// Creates a device for reading and reads it.
std::unique_ptr<ImageDevice> Read(Family family, const DeviceDesc& entry,
                                  readingtest::RecordingMonitor& monitor, int* result,
                                  const ReadTiming& timing = readingtest::FastTiming());

std::vector<uint8_t> Bytes(const FMBlob& blob);

// Lines of the call log for requests (or SVCRDMEM calls) of memory at
// exactly `key`.
int BlockRequests(const readingtest::SimSession& session, Family family, int64_t key);

}  // namespace imagetest
