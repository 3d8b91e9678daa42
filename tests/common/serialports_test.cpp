// The serial-port list: which device files count as ports, which of them
// are listed (those that open), and their order.
#include "serialports.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <set>

using testsupport::TempDir;
using testsupport::WriteFileText;

namespace {

// Candidates as given; the ones in `closed` do not open.
class FixedProbe : public SerialPortProbe {
 public:
  FixedProbe(std::vector<wxString> candidates, std::set<wxString> closed)
      : candidates_(std::move(candidates)), closed_(std::move(closed)) {}
  std::vector<wxString> Candidates() override { return candidates_; }
  bool CanOpen(const wxString& path) override {
    ++opened;
    return closed_.count(path) == 0;
  }
  int opened = 0;

 private:
  std::vector<wxString> candidates_;
  std::set<wxString> closed_;
};

class ProbeInUse {
 public:
  explicit ProbeInUse(SerialPortProbe* probe) { SetSerialPortProbe(probe); }
  ~ProbeInUse() { SetSerialPortProbe(nullptr); }
};

std::vector<std::string> Utf8(const std::vector<wxString>& paths) {
  std::vector<std::string> out;
  for (const wxString& p : paths) out.push_back(p.ToStdString());
  return out;
}

}  // namespace

// Listed once each, by name with numbers compared as numbers, without the
// ports that do not open; each candidate is opened once.
TEST(SerialPorts, ListedInNameOrderWithoutThoseThatDoNotOpen) {
  FixedProbe probe({"/dev/ttyUSB0", "/dev/ttyS10", "/dev/ttyS2", "/dev/ttyACM1", "/dev/ttyS0", "/dev/ttyS2",
                    "/dev/ttyS1", "/dev/ttyUSB10", "/dev/ttyUSB9"},
                   {"/dev/ttyS1", "/dev/ttyUSB9"});
  ProbeInUse use(&probe);
  EXPECT_EQ(Utf8(ListSerialPorts()),
            (std::vector<std::string>{"/dev/ttyACM1", "/dev/ttyS0", "/dev/ttyS2", "/dev/ttyS10",
                                      "/dev/ttyUSB0", "/dev/ttyUSB10"}));
  EXPECT_EQ(probe.opened, 8);
}

TEST(SerialPorts, NoPortOpens) {
  FixedProbe probe({"/dev/ttyS0", "/dev/ttyS1"}, {"/dev/ttyS0", "/dev/ttyS1"});
  ProbeInUse use(&probe);
  EXPECT_TRUE(ListSerialPorts().empty());
}

TEST(SerialPorts, NameOrder) {
  struct Case {
    const char* a;
    const char* b;
    bool less;
  };
  const Case cases[] = {
      {"/dev/ttyS2", "/dev/ttyS10", true},        {"/dev/ttyS10", "/dev/ttyS2", false},
      {"/dev/ttyS9", "/dev/ttyUSB0", true},       {"/dev/ttyACM5", "/dev/ttyS0", true},
      {"/dev/ttyS1", "/dev/ttyS1", false},        {"/dev/ttyS01", "/dev/ttyS1", true},
      {"/dev/ttyS1", "/dev/ttyS01", false},       {"/dev/ttyS", "/dev/ttyS0", true},
      {"/dev/ttyUSB100", "/dev/ttyUSB99", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " < " + c.b);
    EXPECT_EQ(SerialPortNameLess(c.a, c.b), c.less);
  }
}

// The probe of the program over a device directory: names are matched
// exactly, a file that cannot be opened is not a port.
TEST(SerialPorts, DeviceDirectoryProbe) {
  TempDir dir;
  for (const char* name : {"ttyS0", "ttyS10", "ttyS2", "ttyUSB0", "ttyACM3", "ttyS", "ttySx1", "ttyS1a",
                           "ttyAMA0", "tty0", "console", "xttyS4"})
    WriteFileText(dir / name, "");
  ASSERT_EQ(symlink((dir / "gone").c_str(), (dir / "ttyS5").c_str()), 0);  // opens nothing

  DeviceDirSerialPortProbe probe(wxString::FromUTF8(dir.path()));
  std::vector<std::string> candidates = Utf8(probe.Candidates());
  std::sort(candidates.begin(), candidates.end());
  EXPECT_EQ(candidates, (std::vector<std::string>{dir / "ttyACM3", dir / "ttyS0", dir / "ttyS10",
                                                  dir / "ttyS2", dir / "ttyS5", dir / "ttyUSB0"}));
  EXPECT_FALSE(probe.CanOpen(wxString::FromUTF8(dir / "ttyS5")));
  EXPECT_FALSE(probe.CanOpen(wxString::FromUTF8(dir / "ttyS99")));

  ProbeInUse use(&probe);
  EXPECT_EQ(Utf8(ListSerialPorts()), (std::vector<std::string>{dir / "ttyACM3", dir / "ttyS0", dir / "ttyS2",
                                                               dir / "ttyS10", dir / "ttyUSB0"}));
}

TEST(SerialPorts, MissingDeviceDirectory) {
  DeviceDirSerialPortProbe probe("/nonexistent-merak-dir");
  EXPECT_TRUE(probe.Candidates().empty());
}
