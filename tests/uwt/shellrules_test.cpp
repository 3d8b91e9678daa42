// What the main dialog computes without a window: the connection choice and
// line settings for a device, the version label, and the program version
// words the label is built from.
#include "fileversion.h"
#include "maindialogrules.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

DeviceDesc Entry(const char* name, const char* connection, int protocol, uint32_t flags = 0) {
  DeviceDesc d;
  d.devName = wxString::FromUTF8(name);
  d.connection = connection;
  d.protocolType = protocol;
  d.flags = flags;
  return d;
}

std::string Join(const std::vector<wxString>& texts) {
  std::string out;
  for (const wxString& t : texts) out += (out.empty() ? "" : "|") + t.ToStdString();
  return out;
}

}  // namespace

TEST(ConnectionChoice, FollowsTheDeviceAndKeepsTheConnection) {
  const std::vector<DeviceDesc> list = {
      Entry("Alfa", "RS232", PROTO_DUNMAR, FLAG_ENABLE_STOP_BITS),
      Entry("Alfa", "TCP/IP", PROTO_DUNMAR),
      Entry("Beta", "TCP/IP", PROTO_CASH),
      Entry("Beta", "RS232", PROTO_CASH, FLAG_ALWAYS_8_BIT),
      Entry("Beta", "rs232", PROTO_QUORIN),  // same connection in another case: offered once
      Entry("Gamma", "TCP/IP", PROTO_QUORIN),
      Entry("alfa", "RS232", PROTO_CASH),  // another name: names compare exactly
  };
  struct Case {
    const char* story;
    const char* device;
    const char* previous;
    const char* connections;
    int selection;
    const char* protocol;
    bool stopBits;
    bool eightBits;
  };
  const Case cases[] = {
      {"first connection when nothing was selected", "Alfa", "", "RS232|TCP/IP", 0, "Drukarkowy DUNMAR", true,
       false},
      {"the selected connection is kept, with its entry's flags", "Alfa", "TCP/IP", "RS232|TCP/IP", 1,
       "Drukarkowy DUNMAR", false, false},
      {"kept across devices, compared without case", "Beta", "tcp/ip", "TCP/IP|RS232", 0, "Kasowy", false,
       false},
      {"the first entry of a connection decides", "Beta", "RS232", "TCP/IP|RS232", 1, "Kasowy", false, true},
      {"a connection the device lacks: its first one", "Gamma", "RS232", "TCP/IP", 0, "Drukarkowy QUORIN",
       false, false},
      {"exact name", "alfa", "TCP/IP", "RS232", 0, "Kasowy", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    const ConnectionChoiceState s = ConnectionChoiceFor(list, c.device, c.previous);
    EXPECT_EQ(Join(s.connections), c.connections);
    EXPECT_EQ(s.selection, c.selection);
    EXPECT_TRUE(s.deviceKnown);
    EXPECT_EQ(s.protocolText.ToStdString(), c.protocol);
    EXPECT_EQ(s.stopBitsEnabled, c.stopBits);
    EXPECT_EQ(s.dataBitsFixed, c.eightBits);
  }
}

TEST(ConnectionChoice, UnknownDeviceOffersNothing) {
  const std::vector<DeviceDesc> list = {Entry("Alfa", "RS232", PROTO_DUNMAR, FLAG_ENABLE_STOP_BITS)};
  for (const char* device : {"Delta", ""}) {
    SCOPED_TRACE(device);
    const ConnectionChoiceState s = ConnectionChoiceFor(list, device, "RS232");
    EXPECT_TRUE(s.connections.empty());
    EXPECT_EQ(s.selection, -1);
    EXPECT_FALSE(s.deviceKnown);
    EXPECT_FALSE(s.stopBitsEnabled);
    EXPECT_FALSE(s.dataBitsFixed);
  }
}

// With no caps version the label comes from the file version and reads as
// the caps version "1.01" would for 1.0.1.2098.
TEST(VersionLabel, FromCapsVersionOrFileVersion) {
  const uint32_t ms = 1u << 16 | 0u, ls = 1u << 16 | 2098u;
  struct Case {
    const char* caps;
    const char* label;
  };
  const Case cases[] = {
      {"", "Wersja: 1.01 (Build 2098, 2017-11-12)"},
      {"1.01", "Wersja: 1.01 (Build 2098, 2017-11-12)"},
      {"2.5 beta", "Wersja: 2.5 beta (Build 2098, 2017-11-12)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caps);
    EXPECT_EQ(VersionLabelText(c.caps, ms, ls, "2017-11-12").ToStdString(), c.label);
  }
  EXPECT_EQ(VersionLabelText("", 0x000C0022, 0x00070000, "2024-01-02").ToStdString(),
            "Wersja: 12.347 (Build 0, 2024-01-02)");
}

TEST(FileVersion, WordsOfTheProjectVersion) {
  const FileVersionParts parts = SplitFileVersion(0x00010000, 0x00010832);
  EXPECT_EQ(parts.major, 1);
  EXPECT_EQ(parts.minor, 0);
  EXPECT_EQ(parts.patch, 1);
  EXPECT_EQ(parts.build, 2098);

  // The program's own words carry the version CMake gave the project and
  // the build number it derived, never 0.
  uint32_t ms = 0, ls = 0;
  ASSERT_EQ(ReadFileVersion("merak_uwt", &ms, &ls), 0);
  const FileVersionParts own = SplitFileVersion(ms, ls);
  const char* expected = std::getenv("MERAK_PROJECT_VERSION");
  const char* build = std::getenv("MERAK_VERSION_BUILD");
  ASSERT_NE(expected, nullptr);
  ASSERT_NE(build, nullptr);
  EXPECT_EQ(std::to_string(own.build), build);
  EXPECT_GE(own.build, 1);
  const std::string text =
      std::to_string(own.major) + "." + std::to_string(own.minor) + "." + std::to_string(own.patch);
  // Three parts; a fourth is the build number.
  EXPECT_TRUE(text == expected || text + "." + build == expected) << text << " of " << expected;
}
