// Test media of the document view and the documents report (see
// docview_fixture.h).
#include "docview_fixture.h"

#include "medium_fixture.h"
#include "nkestorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace docviewtest {

// ESC (0x1B) followed by the code character, as a byte string and as a wxString.
std::string Esc(char code) { return std::string(1, '\x1b') + code; }
wxString WxEsc(char code) { return wxString(wxUniChar(0x1B)) + wxUniChar(code); }

std::string Repeat(const std::string& text, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += text;
  return out;
}

// The padding length counts characters of the decoded UTF-8, but the loop walks bytes, so
// multi-byte letters pass through unchanged. For example, "AB" at width 5 gets three blanks,
// giving "AB&nbsp;&nbsp;&nbsp;". An empty style leaves out the attribute, but the space before '>'
// stays.
std::string P(const std::string& style, const std::string& text, size_t width) {
  const size_t length = wxString::FromUTF8(text).length();
  std::string body;
  for (char c : text + std::string(length < width ? width - length : 1, ' ')) {
    switch (c) {
      case ' ':
        body += "&nbsp;";
        break;
      case '&':
        body += "&amp;";
        break;
      case '<':
        body += "&lt;";
        break;
      case '>':
        body += "&gt;";
        break;
      default:
        body += c;
    }
  }
  return "<p" + (style.empty() ? std::string() : " style='" + style + "'") + " >" + body + "</p>";
}

// The size check makes sure the fixed head and tail do not overlap before the tail is compared. A
// page that fails either check adds a test failure and returns the whole HTML, so the caller's
// comparison shows it.
std::string Body(const DocumentPage& page) {
  static const std::string kHeadEnd = "line-height: 130%;'> <tr><td>";
  static const std::string kTail = "</td></tr></table></body></html>";
  const std::string html = page.html.utf8_string();
  const size_t head = html.find(kHeadEnd);
  if (head == std::string::npos || html.size() < head + kHeadEnd.size() + kTail.size() ||
      html.compare(html.size() - kTail.size(), kTail.size(), kTail) != 0) {
    ADD_FAILURE() << "not a whole page: " << html;
    return html;
  }
  const size_t from = head + kHeadEnd.size();
  return html.substr(from, html.size() - kTail.size() - from);
}

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Searches only the manifest files that have a documents array and match `path`. When nothing
// matches it returns a static null value, so the reference stays valid and callers can test
// IsObject.
const rapidjson::Value& ShopArchive::ManifestDocument(const std::string& path, int64_t start) const {
  static const rapidjson::Value kNone;
  for (const auto& file : manifest["files"].GetArray()) {
    if (!file.HasMember("documents") || path != file["path"].GetString()) continue;
    for (const auto& doc : file["documents"].GetArray())
      if (doc["start"].GetInt64() == start) return doc;
  }
  ADD_FAILURE() << "no document at " << start << " of " << path << " in the manifest";
  return kNone;
}

// Returns -1 after adding a failure when the document or its graphic is not found.
int64_t ShopArchive::GraphicOffset(const std::string& path, int64_t start, const std::string& name) const {
  const rapidjson::Value& doc = ManifestDocument(path, start);
  if (doc.IsObject() && doc.HasMember("graphics"))
    for (const auto& graphic : doc["graphics"].GetArray())
      if (name == graphic["name"].GetString()) return graphic["offset"].GetInt64();
  ADD_FAILURE() << "no graphic " << name << " in the document at " << start << " of " << path;
  return -1;
}

// The steps are generate, import, read the volume's stored path and flags, list the documents, and
// parse the manifest. Each failing step adds a failure and returns null, so a test never gets a
// half-built archive.
std::unique_ptr<ShopArchive> MakeShopArchive() {
  if (!MERAK_MEDIUM_TEST_KEYS) return nullptr;
  auto shop = std::make_unique<ShopArchive>();
  shop->medium = shop->media / "shop";
  std::string description = ReadText(testsupport::SourceDir() + "/tests/docview/media/shop.json");
  // The generator gets the description starting at its first non-blank character.
  description.erase(0, description.find_first_not_of(" \t\r\n"));
  const std::string generated = mediumtest::Generate(shop->medium, description);
  if (!generated.empty()) {
    ADD_FAILURE() << generated;
    return nullptr;
  }
  const importtest::AddOutcome add = importtest::Add(shop->medium);
  if (add.result != 0) {
    ADD_FAILURE() << "import: " << add.result << "\n" << add.AllMessages();
    return nullptr;
  }
  std::vector<NKEStorageVolDesc> volumes;
  if (NKEStorage::EnumVolumes("DOC1234567", &volumes, 1) != NKE_OK || volumes.empty()) {
    ADD_FAILURE() << "the imported volume cannot be read";
    return nullptr;
  }
  shop->mediumPath = volumes.front().path;
  shop->deviceCode = volumes.front().flags;
  // Exactly five rows are required, because the ShopRow indexes address this list by position.
  if (NKEStorage::GetDocumentList("DOC1234567", wxDateTime(), wxDateTime(), false, -1, -1, false, &shop->rows,
                                  nullptr) != NKE_OK ||
      shop->rows.size() != 5) {
    ADD_FAILURE() << "the documents list holds " << shop->rows.size() << " rows, not 5";
    return nullptr;
  }
  shop->manifest.Parse(ReadText(importtest::ManifestPath(shop->medium)).c_str());
  if (!shop->manifest.IsObject()) {
    ADD_FAILURE() << "the manifest does not parse";
    return nullptr;
  }
  return shop;
}

// Only the first occurrence changes, and the replacement must have the same length so that row
// offsets and lengths still fit the file.
std::vector<uint8_t> Edited(std::vector<uint8_t> bytes, const std::string& from, const std::string& to) {
  const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
  if (at == bytes.end() || to.size() != from.size()) {
    ADD_FAILURE() << "cannot change \"" << from << "\" to \"" << to << "\"";
    return bytes;
  }
  std::copy(to.begin(), to.end(), at);
  return bytes;
}

// The register directory is created before writing, and signing comes after the write because Sign
// reads the day file back from disk.
void StreamMedium::Write(const std::string& name, const StreamBuilder& stream) {
  std::filesystem::create_directories(dir_ / uniqnum_);
  testsupport::WriteFileBytes(DayFile(name), stream.bytes());
  Sign(name);
}

// The signed input is the day file's current bytes, then the unique number, then the name's
// leading digits as a 32-bit little-endian number. For "0001.day" that is 01 00 00 00, and the
// signature goes to 0001.sig. openssl runs only under the test keys.
void StreamMedium::Sign(const std::string& name) const {
  std::vector<uint8_t> signedBytes = testsupport::ReadFileBytes(DayFile(name));
  signedBytes.insert(signedBytes.end(), uniqnum_.begin(), uniqnum_.end());
  uint32_t number = 0;
  for (size_t i = 0; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
    number = number * 10 + static_cast<uint32_t>(name[i] - '0');
  for (int shift = 0; shift < 32; shift += 8) signedBytes.push_back(static_cast<uint8_t>(number >> shift));
  const std::string input = dir_ / "signed-bytes";
  testsupport::WriteFileBytes(input, signedBytes);
  const std::string signature = DayFile(name.substr(0, name.rfind('.')) + ".sig");
  const std::string command = "openssl dgst -sha1 -sign '" + mediumtest::KeyPath("medium_key1.pem") +
                              "' -out '" + signature + "' '" + input + "' 2>&1";
  std::string output;
  if (MERAK_MEDIUM_TEST_KEYS && testsupport::RunCommand(command, &output) != 0)
    ADD_FAILURE() << "cannot sign " << name << ": " << output;
}

// The file name joins the register and the day file name with a backslash, the form the document
// rows use, and the document type is always 1.
NKEStorageDocDesc StreamMedium::Row(const std::string& name, int offset, int length, int volumeid) const {
  NKEStorageDocDesc row;
  row.volumeid = volumeid;
  row.doctype = 1;
  row.filename = wxString::FromUTF8(uniqnum_ + "\\" + name);
  row.offset = offset;
  row.length = length;
  return row;
}

}  // namespace docviewtest
