// The report runner's engine: request parsing, the input registry and the
// report run through the device object.
#include "reportrunner.h"

#include "clock.h"

#include <rapidjson/document.h>

#include <cstdlib>

namespace runner {

std::vector<const ReportInput*>& Inputs() {
  static std::vector<const ReportInput*> inputs;
  return inputs;
}

const ReportInput* FindInput(const wxString& name) {
  for (const ReportInput* input : Inputs()) {
    if (input->Name() == name) return input;
  }
  return nullptr;
}

const ReportInput* InputFor(const wxString& path) {
  for (const ReportInput* input : Inputs()) {
    if (input->Accepts(path)) return input;
  }
  return nullptr;
}

bool ParseDateText(const wxString& text, DateRecord& out) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  const std::string narrow = text.ToStdString();
  if (std::sscanf(narrow.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) {
    return false;
  }
  return out.SetFields(y, mo - 1, d, h, mi, s);
}

namespace {

bool ReadInt(const rapidjson::Value& object, const char* name, int& out, wxString& error) {
  if (!object.HasMember(name)) return true;
  const rapidjson::Value& v = object[name];
  if (!v.IsInt()) {
    error = wxString::Format("request member %s is not an integer", name);
    return false;
  }
  out = v.GetInt();
  return true;
}

bool ReadDate(const rapidjson::Value& object, const char* name, DateRecord& out, wxString& error) {
  if (!object.HasMember(name)) return true;
  const rapidjson::Value& v = object[name];
  if (v.IsNull()) {
    DateRecordClear(out);
    return true;
  }
  if (!v.IsString()) {
    error = wxString::Format("request member %s is not a text", name);
    return false;
  }
  if (v.GetStringLength() == 0) {
    DateRecordClear(out);
    return true;
  }
  if (!ParseDateText(wxString::FromUTF8(v.GetString()), out)) {
    error = wxString::Format("request member %s is not a date", name);
    return false;
  }
  return true;
}

}  // namespace

bool ParseRequest(const std::string& json, RunnerRequest& out, wxString& error) {
  rapidjson::Document doc;
  doc.Parse(json.c_str(), json.size());
  if (doc.HasParseError() || !doc.IsObject()) {
    error = "the request is not a JSON object";
    return false;
  }
  ReportRequest& r = out.request;
  if (doc.HasMember("kind") && doc["kind"].IsString()) {
    const std::string kind = doc["kind"].GetString();
    if (kind != "numbers" && kind != "dates") {
      error = "request member kind is neither numbers nor dates";
      return false;
    }
    r.kind = kind == "dates" ? 1 : 0;
  }
  if (!ReadInt(doc, "kindValue", r.kind, error)) return false;
  if (doc.HasMember("detailed")) {
    if (!doc["detailed"].IsBool()) {
      error = "request member detailed is not true or false";
      return false;
    }
    r.detailed = doc["detailed"].GetBool() ? 1 : 0;
  }
  if (!ReadInt(doc, "detailedValue", r.detailed, error)) return false;
  if (!ReadInt(doc, "fromNumber", r.fromNumber, error)) return false;
  if (!ReadInt(doc, "toNumber", r.toNumber, error)) return false;
  if (!ReadDate(doc, "from", r.from, error)) return false;
  if (!ReadDate(doc, "to", r.to, error)) return false;
  if (doc.HasMember("className")) {
    if (!doc["className"].IsString()) {
      error = "request member className is not a text";
      return false;
    }
    out.entry.className = wxString::FromUTF8(doc["className"].GetString());
  }
  if (doc.HasMember("flagsValue")) {
    const rapidjson::Value& v = doc["flagsValue"];
    if (v.IsUint()) {
      out.entry.flags = v.GetUint();
    } else if (v.IsString()) {
      char* end = nullptr;
      const unsigned long flags = std::strtoul(v.GetString(), &end, 0);
      if (end == v.GetString() || *end != '\0') {
        error = "request member flagsValue is not a number";
        return false;
      }
      out.entry.flags = static_cast<uint32_t>(flags);
    } else {
      error = "request member flagsValue is not a number";
      return false;
    }
  }
  out.entry.protocolType = PROTO_CASH;
  if (doc.HasMember("now")) {
    DateRecord now;
    if (!ReadDate(doc, "now", now, error)) return false;
    out.now = wxDateTime(
        static_cast<wxDateTime::wxDateTime_t>(now.tm_mday), static_cast<wxDateTime::Month>(now.tm_mon),
        now.tm_year + 1900, static_cast<wxDateTime::wxDateTime_t>(now.tm_hour),
        static_cast<wxDateTime::wxDateTime_t>(now.tm_min), static_cast<wxDateTime::wxDateTime_t>(now.tm_sec));
  }
  return true;
}

RunResult RunReport(BaseDevice& device, const RunnerRequest& request) {
  if (request.now.IsValid()) ClockSetFixed(request.now);
  ReportRequest fresh(request.request);
  RunResult result;
  result.code = device.BuildReport(&result.lines, &fresh);
  result.title = fresh.title;
  if (result.code != 0) result.error = device.GetErrorText();
  ClockReset();
  return result;
}

RunResult RunFile(const wxString& path, const RunnerRequest& request, const ReportInput* input) {
  if (input == nullptr) input = InputFor(path);
  RunResult result;
  if (input == nullptr) {
    result.code = -100;
    result.error = "no input kind accepts " + path;
    return result;
  }
  std::unique_ptr<BaseDevice> device = input->Open(path, request.entry, result.error);
  if (!device) {
    result.code = -100;
    return result;
  }
  return RunReport(*device, request);
}

std::string FormatResult(const RunResult& result) {
  wxString out = wxString::Format("RESULT %d\n", result.code);
  out += "TITLE " + result.title + "\n";
  if (result.code != 0) out += "ERROR " + result.error + "\n";
  out += wxString::Format("LINES %zu\n", result.lines.size());
  for (const wxString& line : result.lines) out += line + "\n";
  const wxScopedCharBuffer utf8 = out.utf8_str();
  return std::string(utf8.data(), utf8.length());
}

}  // namespace runner
