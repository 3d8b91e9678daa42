// libvextal.so stand-in: the named-command request library of the printers.
// Answers (named values):
//   "hdrget"   (no parameters)               tx: the header lines joined by "\n"
//   "sid"      (no parameters)               nm: model name, vr: firmware version
//   "!peekmem" (id "1", ln "256", of offset) dt: 512 hex digits of memory at
//                                            the device offset
// Other commands fail with 0x10020, wrong parameters with 0x10021.
// QEL_GetPrnDeviceStatus gives the scenario's printer status.
#include "makerlib.h"
#include "simulator.h"
#include "text8.h"

#include <cstdlib>
#include <string>
#include <type_traits>

using devsim::Param;
using devsim::Request;
using devsim::Simulator;
using devsim::TheSimulator;

namespace {

// The named parameter's text, or null when it was not pushed exactly once.
const std::string* Named(const Request& r, const char* name) {
  const std::string* found = nullptr;
  for (const Param& p : r.params) {
    if (p.name == name) {
      if (found != nullptr) return nullptr;
      found = &p.value;
    }
  }
  return found;
}

// Accepts only one to ten ASCII digits, with no sign, space or prefix. Ten digits keep the value
// below 10^10, well inside int64_t, so strtoll cannot overflow. "4096" gives 4096, while "-1" or
// "0x10" gives false and leaves *out unchanged.
bool Decimal(const std::string* text, int64_t* out) {
  if (text == nullptr || text->empty() || text->size() > 10) return false;
  for (char c : *text) {
    if (c < '0' || c > '9') return false;
  }
  *out = std::strtoll(text->c_str(), nullptr, 10);
  return true;
}

// Only a "!peekmem" whose "of" is present once and is plain decimal gets a key here. For any other
// such request hasKey is not set, and Answer then rejects it as bad parameters.
void Prepare(Request& r) {
  int64_t offset = 0;
  if (r.command == "!peekmem" && Decimal(Named(r, "of"), &offset)) {
    r.hasKey = true;
    r.key = offset;
  }
}

void Answer(Request& r) {
  Simulator& sim = TheSimulator();
  const devsim::Scenario& s = sim.scenario();
  if (r.command == "hdrget" || r.command == "sid") {
    // Any pushed parameter fails these two commands with kStatusBadParams and leaves no named
    // values.
    if (!r.params.empty()) {
      r.status = devsim::kStatusBadParams;
    } else if (r.command == "hdrget") {
      std::string text;
      // The lines are joined with '\n', with no trailing newline, and then converted as a whole;
      // an empty header gives an empty tx.
      for (size_t i = 0; i < s.header.size(); ++i) {
        if (i > 0) text += '\n';
        text += s.header[i].text;
      }
      r.named["tx"] = devsim::Utf8ToCp1250(text);
    } else {
      r.named["nm"] = devsim::Utf8ToCp1250(s.model);
      r.named["vr"] = devsim::Utf8ToCp1250(s.firmware);
    }
  } else if (r.command == "!peekmem") {
    const std::string* id = Named(r, "id");
    const std::string* length = Named(r, "ln");
    // With id and ln each present once, and hasKey proving a single decimal "of", a count of three
    // leaves room for nothing else. Any extra parameter, such as a fourth with an unknown name,
    // fails.
    if (r.params.size() != 3 || id == nullptr || *id != "1" || length == nullptr || *length != "256" ||
        !r.hasKey) {
      r.status = devsim::kStatusBadParams;
      return;
    }
    // The offset holds only digits, so the cast keeps its value; 256 bytes are read from it.
    r.named["dt"] = sim.MemoryHex(static_cast<uint64_t>(r.key), 256);
  } else {
    r.status = devsim::kStatusUnknownCommand;
  }
}

void Garble(Request& r, const devsim::Fault& fault) {
  // An "empty" fault removes every named value. Any other fault touches only dt, and dt is removed
  // as well when GarbleHex returns false, while tx, nm and vr stay.
  if (fault.answer == "empty") {
    r.named.clear();
    return;
  }
  auto it = r.named.find("dt");
  if (it != r.named.end() && !devsim::GarbleHex(it->second, fault)) r.named.erase(it);
}

Simulator& Sim() { return devsim::TheSimulatorWith({Prepare, Answer, Garble}); }

}  // namespace

#include "qelcommon.inc"

DEVSIM_EXPORT QEL_REQUEST QEL_CreateRequest(QEL_DEVICE device, const char* command) {
  auto lock = Sim().Lock();
  // A null command becomes the empty string, which matches none of the commands Answer knows.
  return static_cast<QEL_REQUEST>(Sim().CreateRequest(device, command != nullptr ? command : ""));
}

DEVSIM_EXPORT void QEL_PushRequestParam(QEL_REQUEST request, const char* name, const char* value) {
  auto lock = Sim().Lock();
  Param p;
  p.type = 'T';
  p.name = name != nullptr ? name : "";
  p.value = value != nullptr ? value : "";
  Sim().PushParam(request, p);
}

DEVSIM_EXPORT int QEL_GetResponseValue(QEL_REQUEST request, const char* name, char* buffer, int size) {
  auto lock = Sim().Lock();
  return Sim().GetResponseValue(request, name, buffer, size);
}

DEVSIM_EXPORT int QEL_GetPrnDeviceStatus(QEL_DEVICE device, int which, int* status, int* second) {
  auto lock = Sim().Lock();
  const devsim::Scenario& s = Sim().scenario();
  devsim::Fault fault;
  int result = 0;
  // On a fault the result is the fault's error, or 1 when it carries none, and *status and *second
  // are left untouched. The log line still shows the scenario's values.
  if (Sim().TakeFault("QEL_GetPrnDeviceStatus", "", false, 0, &fault)) {
    result = fault.hasError ? fault.error : 1;
  } else {
    if (status != nullptr) *status = s.printerStatus;
    if (second != nullptr) *second = s.printerStatus2;
  }
  Sim().Log("QEL_GetPrnDeviceStatus %s %d -> %d status %d %d", Simulator::DeviceName(device).c_str(), which,
            result, s.printerStatus, s.printerStatus2);
  return result;
}

DEVSIM_CHECK(QEL_CreateRequest, QEL_CreateRequestName_fn);
DEVSIM_CHECK(QEL_PushRequestParam, QEL_PushRequestParam_fn);
DEVSIM_CHECK(QEL_GetResponseValue, QEL_GetResponseValue_fn);
DEVSIM_CHECK(QEL_GetPrnDeviceStatus, QEL_GetPrnDeviceStatus_fn);
