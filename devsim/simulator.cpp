// Request machinery, virtual clock, faults and call log of the simulator.
#include "simulator.h"

#include "text8.h"

#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace devsim {
namespace {

constexpr uintptr_t kHandleBase = 0x10000000;
constexpr uintptr_t kDeviceBase = 0x20000000;
constexpr uintptr_t kRequestBase = 0x40000000;
constexpr uintptr_t kSpan = 0x10000000;

void* Encode(uintptr_t base, int id) { return reinterpret_cast<void*>(base + static_cast<uintptr_t>(id)); }

int Decode(void* p, uintptr_t base) {
  const uintptr_t v = reinterpret_cast<uintptr_t>(p);
  if (v <= base || v >= base + kSpan) return 0;
  return static_cast<int>(v - base);
}

}  // namespace

std::string HexStatus(int status) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(status));
  return text;
}

bool CopyOut(const std::string& text, char* buffer, int size) {
  if (buffer == nullptr || size < 1) return false;
  const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return true;
}

bool GarbleHex(std::string& hex, const Fault& fault) {
  if (fault.answer == "noText") return false;
  if (fault.answer == "short" && hex.size() >= 2) hex.resize(hex.size() - 2);
  if (fault.answer == "long") hex += "00";
  if (fault.answer == "garbled") {
    const size_t at = static_cast<size_t>(std::max(0, fault.pair)) * 2;
    if (at + 2 <= hex.size()) hex.replace(at, 2, "ZZ");
  }
  if (fault.answer == "spaced") {
    std::string spaced;
    for (size_t i = 0; i < hex.size(); i += 2) {
      if (i > 0) spaced += ' ';
      spaced += hex.substr(i, 2);
    }
    hex = spaced;
  }
  return true;
}

Simulator& TheSimulator() {
  static Simulator simulator;
  return simulator;
}

Simulator& TheSimulatorWith(const RequestLibrary& library) {
  Simulator& sim = TheSimulator();
  static const bool installed = [&sim, &library] {
    sim.SetRequestLibrary(library);
    return true;
  }();
  (void)installed;
  return sim;
}

// Finds the shared object that contains this code by asking dladdr about the address of
// TheSimulator, so the name and directory come from the library this core is linked into; when
// dladdr fails both stay empty.
Simulator::Simulator() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&TheSimulator), &info) != 0 && info.dli_fname != nullptr) {
    std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    libraryName_ = slash == std::string::npos ? path : path.substr(slash + 1);
    libraryDir_ = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  }
}

bool Simulator::Reload() {
  const char* env = std::getenv("DEVSIM_SCENARIO");
  std::string path;
  if (env != nullptr && *env != '\0') {
    path = env;
  } else {
    // libdunmar.so -> devsim/dunmar.json beside the library.
    std::string stem = libraryName_;
    // Strips a leading "lib" and everything from the first dot, so "libx.so.2" gives the stem "x".
    if (stem.compare(0, 3, "lib") == 0) stem = stem.substr(3);
    const size_t dot = stem.find('.');
    if (dot != std::string::npos) stem = stem.substr(0, dot);
    path = libraryDir_ + "/devsim/" + stem + ".json";
  }
  // loaded_ is set even when the scenario has an error, so scenario() does not retry the load on
  // every call; only Reload reads the file again.
  scenario_ = LoadScenario(path);
  loaded_ = true;
  faultUses_.clear();
  // Each fault starts with its scenario count as its remaining uses. TakeFault skips a fault at 0
  // and only counts down positive values, so a negative count never runs out.
  for (const Fault& f : scenario_.faults) faultUses_.push_back(f.count);
  const char* logEnv = std::getenv("DEVSIM_LOG");
  // DEVSIM_LOG, when set and not empty, overrides the scenario's call log. The log is opened
  // before the error check, so a bad scenario is still recorded.
  OpenLog(logEnv != nullptr && *logEnv != '\0' ? std::string(logEnv) : scenario_.callLog);
  if (!scenario_.error.empty()) {
    std::fprintf(stderr, "devsim %s: scenario %s: %s\n", libraryName_.c_str(), path.c_str(),
                 scenario_.error.c_str());
    Log("SCENARIO %s ERROR %s", path.c_str(), scenario_.error.c_str());
    return false;
  }
  Log("SCENARIO %s", path.c_str());
  return true;
}

const Scenario& Simulator::scenario() {
  if (!loaded_) Reload();
  return scenario_;
}

void Simulator::OpenLog(const std::string& path) {
  // Keeps the open file when the path is unchanged, and does nothing when no log was or is wanted.
  // Any other change closes the old file first. The new file is opened for appending, so earlier
  // runs stay in it.
  if (path == logPath_ && (log_ != nullptr || path.empty())) return;
  if (log_ != nullptr) std::fclose(log_);
  log_ = nullptr;
  logPath_ = path;
  if (!path.empty()) log_ = std::fopen(path.c_str(), "a");
}

void Simulator::Log(const char* format, ...) {
  if (log_ == nullptr) return;
  // Each line starts with the virtual clock in milliseconds. The flush after each line keeps the
  // log complete even if the process ends abruptly.
  std::fprintf(log_, "%lld ", static_cast<long long>(now_));
  va_list args;
  va_start(args, format);
  std::vfprintf(log_, format, args);
  va_end(args);
  std::fputc('\n', log_);
  std::fflush(log_);
}

bool Simulator::TakeFault(const std::string& function, const std::string& command, bool hasKey, int64_t key,
                          Fault* out) {
  // Faults are tried in scenario order and the first match wins. An empty fault command matches
  // any command. A fault with a key needs a request key equal to it.
  const Scenario& s = scenario();
  for (size_t i = 0; i < s.faults.size(); ++i) {
    const Fault& f = s.faults[i];
    if (faultUses_[i] == 0 || f.function != function) continue;
    if (!f.command.empty() && f.command != command) continue;
    if (f.hasKey && (!hasKey || f.key != key)) continue;
    // Taking a use here means a fault with count 2 matches the first two qualifying calls, then is
    // skipped.
    if (faultUses_[i] > 0) --faultUses_[i];
    *out = f;
    return true;
  }
  return false;
}

const char* Simulator::ErrorString(int error) {
  const Scenario& s = scenario();
  std::string text;
  // A scenario text for the number takes precedence over every built-in text below.
  auto it = s.errors.find(error);
  if (it != s.errors.end()) {
    text = it->second;
  } else if (error == 0) {
    text = u8"Brak błędu";
  } else if (error == 0x10003) {
    text = u8"Przekroczony czas oczekiwania na odpowiedź urządzenia";
  } else if (error == kStatusPending) {
    text = "Polecenie w trakcie realizacji";
  } else if (error == kStatusUnknownCommand) {
    text = "Nieznane polecenie";
  } else if (error == kStatusBadParams) {
    text = u8"Błędne parametry polecenia";
  } else if (error == kErrorNoScenario) {
    text = u8"Symulator: brak lub błędny scenariusz";
  } else if (error == kErrorBadObject) {
    text = "Symulator: nieznany uchwyt";
  } else if (error == kErrorPortNotOpen) {
    text = "Port nie jest otwarty";
  } else {
    text = u8"Błąd urządzenia " + HexStatus(error);
  }
  // Storing the converted text in texts_ keeps the returned pointer valid, because set elements
  // never move and texts_ is never cleared. Asking twice for the same text returns the element
  // already stored.
  return texts_.insert(Utf8ToCp1250(text)).first->c_str();
}

std::string Simulator::MemoryHex(uint64_t offset, int length) {
  static const char kDigits[] = "0123456789ABCDEF";
  const Scenario& s = scenario();
  std::string hex;
  // A negative length reserves nothing and the loop below never runs, so the result is empty.
  hex.reserve(static_cast<size_t>(std::max(0, length)) * 2);
  for (int i = 0; i < length; ++i) {
    const uint64_t at = offset + static_cast<uint64_t>(i);
    uint8_t b = s.memoryFill;
    // Bytes outside the scenario's memory read as memoryFill. Testing at - memoryBase against the
    // size avoids adding the base to the size. For example, base 0x100, 4 bytes, offset 0xFE and
    // length 3 give fill, fill, memory[0].
    if (at >= s.memoryBase && at - s.memoryBase < s.memory.size()) b = s.memory[at - s.memoryBase];
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

std::string Simulator::HandleName(void* p) {
  // Decode gives 0 for null and for pointers outside the handle range, so these are written "?"
  // followed by the address in decimal.
  const int id = Decode(p, kHandleBase);
  return p == nullptr ? "null"
         : id != 0    ? "H" + std::to_string(id)
                      : "?" + std::to_string(reinterpret_cast<uintptr_t>(p));
}

std::string Simulator::DeviceName(void* p) {
  const int id = Decode(p, kDeviceBase);
  return p == nullptr ? "null"
         : id != 0    ? "D" + std::to_string(id)
                      : "?" + std::to_string(reinterpret_cast<uintptr_t>(p));
}

std::string Simulator::RequestName(void* p) {
  const int id = Decode(p, kRequestBase);
  return p == nullptr ? "null"
         : id != 0    ? "R" + std::to_string(id)
                      : "?" + std::to_string(reinterpret_cast<uintptr_t>(p));
}

Handle* Simulator::FindHandle(void* p) {
  // Ids start at 1 and Decode maps foreign pointers to 0, so a pointer of the wrong kind or a
  // made-up one finds nothing. The returned pointer stays valid until that map entry is erased.
  auto it = handles_.find(Decode(p, kHandleBase));
  return it == handles_.end() ? nullptr : &it->second;
}

Device* Simulator::FindDevice(void* p) {
  auto it = devices_.find(Decode(p, kDeviceBase));
  return it == devices_.end() ? nullptr : &it->second;
}

Request* Simulator::FindRequest(void* p) {
  auto it = requests_.find(Decode(p, kRequestBase));
  return it == requests_.end() ? nullptr : &it->second;
}

void* Simulator::CreateDeviceHandle(int kind) {
  // Every new handle reloads the scenario. This resets the fault counts and may reopen the log, so
  // faults defined for later calls apply afresh to each handle.
  const bool usable = Reload();
  Fault fault;
  // Only kinds 1 and 3 are accepted. A matching fault, or an unusable scenario, makes creation
  // return null.
  if (!usable || (kind != 1 && kind != 3) || TakeFault("QEL_CreateDeviceHandle", "", false, 0, &fault)) {
    Log("QEL_CreateDeviceHandle %d -> null", kind);
    return nullptr;
  }
  Handle h;
  // Handles, devices and requests share one counter, so no two objects of any kind get the same
  // id.
  h.id = nextId_++;
  h.kind = kind;
  handles_[h.id] = h;
  void* p = Encode(kHandleBase, h.id);
  Log("QEL_CreateDeviceHandle %d -> %s", kind, HandleName(p).c_str());
  return p;
}

void Simulator::SetDeviceParam(void* handle, int id, const void* value) {
  Handle* h = FindHandle(handle);
  if (h == nullptr) {
    Log("QEL_SetDeviceParam %s %s MISUSE unknown handle", HandleName(handle).c_str(), HexStatus(id).c_str());
    return;
  }
  // Parameter 0x2000A is read as an int. Every other value is read as a NUL-terminated
  // Windows-1250 text and logged in UTF-8.
  if (id == 0x2000a) {
    const int ms = value != nullptr ? *static_cast<const int*>(value) : -1;
    Log("QEL_SetDeviceParam %s 0x2000A %d", HandleName(handle).c_str(), ms);
    return;
  }
  const std::string text = value != nullptr ? static_cast<const char*>(value) : "(null)";
  Log("QEL_SetDeviceParam %s %s \"%s\"", HandleName(handle).c_str(), HexStatus(id).c_str(),
      Cp1250ToUtf8(text).c_str());
}

void* Simulator::OpenDevice(void* handle) {
  Handle* h = FindHandle(handle);
  if (h == nullptr) {
    Log("QEL_OpenDevice %s -> null MISUSE unknown handle", HandleName(handle).c_str());
    return nullptr;
  }
  Fault fault;
  if (!scenario().error.empty()) {
    h->lastError = kErrorNoScenario;
  } else if (TakeFault("QEL_OpenDevice", "", false, 0, &fault)) {
    // A fault without its own error number leaves error 1, which GetError then reports for this
    // handle.
    h->lastError = fault.hasError ? fault.error : 1;
  } else {
    Device d;
    d.id = nextId_++;
    d.handleId = h->id;
    devices_[d.id] = d;
    // The handle records the device it opened, so DestroyDeviceHandle can report a device left
    // open.
    h->deviceId = d.id;
    void* p = Encode(kDeviceBase, d.id);
    Log("QEL_OpenDevice %s -> %s", HandleName(handle).c_str(), DeviceName(p).c_str());
    return p;
  }
  Log("QEL_OpenDevice %s -> null error %s", HandleName(handle).c_str(), HexStatus(h->lastError).c_str());
  return nullptr;
}

int Simulator::GetError(void* object) {
  int error = kErrorBadObject;
  // Handle and device addresses lie in separate ranges, so at most one of these lookups succeeds.
  // Any other pointer gives kErrorBadObject.
  if (Handle* h = FindHandle(object)) error = h->lastError;
  if (Device* d = FindDevice(object)) error = d->lastError;
  const std::string name = Decode(object, kHandleBase) != 0 ? HandleName(object) : DeviceName(object);
  Log("QEL_GetError %s -> %s", name.c_str(), HexStatus(error).c_str());
  return error;
}

void Simulator::CloseDevice(void* device) {
  Device* d = FindDevice(device);
  if (d == nullptr) {
    Log("QEL_CloseDevice %s MISUSE unknown device", DeviceName(device).c_str());
    return;
  }
  int alive = 0;
  // Requests still alive on this device are removed with it and marked as destroyed. A later
  // DestroyRequest on them is therefore logged as "destroyed twice", not as an unknown request.
  for (auto it = requests_.begin(); it != requests_.end();) {
    if (it->second.deviceId == d->id) {
      ++alive;
      destroyedRequests_.insert(it->first);
      it = requests_.erase(it);
    } else {
      ++it;
    }
  }
  // Checks count first so that a handle destroyed earlier is not recreated empty by operator[].
  if (Handle* h = handles_.count(d->handleId) ? &handles_[d->handleId] : nullptr) h->deviceId = 0;
  devices_.erase(d->id);
  if (alive > 0) {
    Log("QEL_CloseDevice %s MISUSE %d requests not destroyed", DeviceName(device).c_str(), alive);
  } else {
    Log("QEL_CloseDevice %s", DeviceName(device).c_str());
  }
}

void Simulator::DestroyDeviceHandle(void* handle) {
  Handle* h = FindHandle(handle);
  if (h == nullptr) {
    Log("QEL_DestroyDeviceHandle %s MISUSE unknown handle", HandleName(handle).c_str());
    return;
  }
  const bool open = h->deviceId != 0;
  // Destroying a handle with its device still open is logged as misuse but done anyway. The device
  // stays in devices_ and can still be used and closed.
  handles_.erase(h->id);
  Log("QEL_DestroyDeviceHandle %s%s", HandleName(handle).c_str(), open ? " MISUSE device still open" : "");
}

void* Simulator::CreateRequest(void* device, const std::string& command) {
  Device* d = FindDevice(device);
  if (d == nullptr) {
    Log("QEL_CreateRequest %s %s -> null MISUSE unknown device", DeviceName(device).c_str(), command.c_str());
    return nullptr;
  }
  Fault fault;
  // A fault on request creation is matched by command and stored as the device's error, not the
  // handle's.
  if (TakeFault("QEL_CreateRequest", command, false, 0, &fault)) {
    d->lastError = fault.hasError ? fault.error : 1;
    Log("QEL_CreateRequest %s %s -> null error %s", DeviceName(device).c_str(), command.c_str(),
        HexStatus(d->lastError).c_str());
    return nullptr;
  }
  Request r;
  r.id = nextId_++;
  r.deviceId = d->id;
  r.command = command;
  requests_[r.id] = r;
  void* p = Encode(kRequestBase, r.id);
  Log("QEL_CreateRequest %s %s -> %s", DeviceName(device).c_str(), command.c_str(), RequestName(p).c_str());
  return p;
}

void Simulator::PushParam(void* request, const Param& param) {
  Request* r = FindRequest(request);
  const char* function = param.type == 'B'   ? "QEL_PushRequestParamByte"
                         : param.type == 'V' ? "QEL_PushRequestParamWord"
                         : param.type == 'L' ? "QEL_PushRequestParamLong"
                                             : "QEL_PushRequestParam";
  // Text parameters are shown as name="value" in UTF-8. Numeric ones are shown as their decimal
  // number.
  std::string shown = param.type == 'T' ? param.name + "=\"" + Cp1250ToUtf8(param.value) + "\""
                                        : std::to_string(param.number);
  // Parameters pushed after posting are refused, so the answer built at post time never sees them.
  if (r == nullptr || r->posted) {
    Log("%s %s %s MISUSE %s", function, RequestName(request).c_str(), shown.c_str(),
        r == nullptr ? "unknown request" : "request already posted");
    return;
  }
  r->params.push_back(param);
  Log("%s %s %s", function, RequestName(request).c_str(), shown.c_str());
}

void Simulator::DestroyRequest(void* request) {
  Request* r = FindRequest(request);
  if (r == nullptr) {
    // destroyedRequests_ is what tells a second destroy apart from a pointer that never named a
    // request.
    const bool twice = destroyedRequests_.count(Decode(request, kRequestBase)) != 0;
    Log("QEL_DestroyRequest %s MISUSE %s", RequestName(request).c_str(),
        twice ? "destroyed twice" : "unknown request");
    return;
  }
  destroyedRequests_.insert(r->id);
  requests_.erase(r->id);
  Log("QEL_DestroyRequest %s", RequestName(request).c_str());
}

void Simulator::PostRequest(void* request, int flags) {
  Request* r = FindRequest(request);
  if (r == nullptr || r->posted) {
    Log("QEL_PostRequest %s %d MISUSE %s", RequestName(request).c_str(), flags,
        r == nullptr ? "unknown request" : "posted twice");
    return;
  }
  r->posted = true;
  r->postTime = now_;
  // prepare runs before TakeFault because it sets the request key that keyed faults match against.
  if (library_.prepare) library_.prepare(*r);
  int latency = scenario().latencyMs;
  Fault fault;
  const bool faulted = TakeFault("QEL_PostRequest", r->command, r->hasKey, r->key, &fault);
  // A fault latency of 0 or more replaces the scenario latency for this request only. For example,
  // posting at 100 with latency 50 completes at 150.
  if (faulted && fault.latencyMs >= 0) latency = fault.latencyMs;
  r->completeTime = now_ + latency;
  std::string effect;
  // A hanging request never completes, and a status fault skips building the answer. Only the
  // remaining case calls answer. A garble fault is applied only when that answer left status 0.
  if (faulted && fault.hang) {
    r->hang = true;
    effect = " fault hang";
  } else if (faulted && fault.hasStatus) {
    r->status = fault.status;
    effect = " fault status " + HexStatus(fault.status);
  } else {
    if (library_.answer) library_.answer(*r);
    if (faulted && !fault.answer.empty() && r->status == 0 && library_.garble) {
      library_.garble(*r, fault);
      effect = " fault answer " + fault.answer;
    }
  }
  if (faulted && fault.latencyMs >= 0) effect += " latency " + std::to_string(fault.latencyMs);
  const std::string key = r->hasKey ? " key " + std::to_string(r->key) : "";
  Log("QEL_PostRequest %s %d cmd %s%s%s", RequestName(request).c_str(), flags, r->command.c_str(),
      key.c_str(), effect.c_str());
}

void Simulator::WaitForRequestCompleted(void* request, int timeoutMs) {
  Request* r = FindRequest(request);
  if (r == nullptr || !r->posted) {
    Log("QEL_WaitForRequestCompleted %s %d MISUSE %s", RequestName(request).c_str(), timeoutMs,
        r == nullptr ? "unknown request" : "not posted");
    return;
  }
  // A negative time-out counts as 0. For example, at now 100 with completion at 150: a time-out of
  // 30 moves the clock to 130 and the request is not complete, while a time-out of 100 moves it
  // only to 150.
  const int64_t limit = now_ + std::max(0, timeoutMs);
  if (!r->hang && r->completeTime <= limit) {
    // The max keeps the clock from going back when the request completed before the current time.
    now_ = std::max(now_, r->completeTime);
  } else {
    now_ = limit;
  }
  Log("QEL_WaitForRequestCompleted %s %d -> %s", RequestName(request).c_str(), timeoutMs,
      Complete(*r) ? "done" : "timed out");
}

int Simulator::GetRequestStatus(void* request) {
  Request* r = FindRequest(request);
  int status = kErrorBadObject;
  // An unposted or still-running request reports kStatusPending. Only a completed one reports its
  // own status.
  if (r != nullptr) status = r->posted && Complete(*r) ? r->status : kStatusPending;
  Log("QEL_GetRequestStatus %s -> %s%s", RequestName(request).c_str(), HexStatus(status).c_str(),
      r == nullptr ? " MISUSE unknown request" : "");
  return status;
}

int Simulator::GetRequestCount(void* device, int which) {
  Device* d = FindDevice(device);
  int count = 0;
  if (d != nullptr) {
    for (const auto& it : requests_) {
      // Counts requests posted and not yet handed out, whether complete or not. The which argument
      // is only logged.
      if (it.second.deviceId == d->id && it.second.posted && !it.second.handedOut) ++count;
    }
  }
  Log("QEL_GetRequestCount %s %d -> %d%s", DeviceName(device).c_str(), which, count,
      d == nullptr ? " MISUSE unknown device" : "");
  return count;
}

void* Simulator::GetNextResponse(void* device) {
  Device* d = FindDevice(device);
  if (d == nullptr) {
    Log("QEL_GetNextResponse %s -> null MISUSE unknown device", DeviceName(device).c_str());
    return nullptr;
  }
  // Called only to ensure the scenario is loaded, because the loop below reads scenario_ directly.
  scenario();
  Request* best = nullptr;
  int64_t nextCompletion = INT64_MAX;
  for (auto& it : requests_) {
    Request& r = it.second;
    if (r.deviceId != d->id || !r.posted || r.handedOut) continue;
    if (!Complete(r)) {
      if (!r.hang) nextCompletion = std::min(nextCompletion, r.completeTime);
      continue;
    }
    // Normally the earliest completion wins, and ties go to the lower id. With reversedCompletion
    // the highest id among the completed requests wins instead.
    const bool better =
        best == nullptr ||
        (scenario_.reversedCompletion ? r.id > best->id
                                      : (r.completeTime < best->completeTime ||
                                         (r.completeTime == best->completeTime && r.id < best->id)));
    if (better) best = &r;
  }
  if (best == nullptr) {
    // Nothing ready: the caller would wait; move the clock on.
    const int64_t step = scenario_.idleStepMs;
    // The clock moves to the next completion but by at most idleStepMs. At 100 with the next
    // completion at 180 and a step of 50, it moves to 150; with the next at 120 it moves to 120.
    // When only hanging or no requests remain, it moves by the full step.
    now_ = nextCompletion != INT64_MAX ? std::min(nextCompletion, now_ + step) : now_ + step;
    Log("QEL_GetNextResponse %s -> null", DeviceName(device).c_str());
    return nullptr;
  }
  // A handed-out request is skipped by later calls here and no longer counted by GetRequestCount.
  best->handedOut = true;
  void* p = Encode(kRequestBase, best->id);
  Log("QEL_GetNextResponse %s -> %s", DeviceName(device).c_str(), RequestName(p).c_str());
  return p;
}

int Simulator::GetRequestAge(void* request) {
  Request* r = FindRequest(request);
  // Age is measured in virtual milliseconds since posting. It is 0 for unknown or unposted
  // requests.
  const int age = r != nullptr && r->posted ? static_cast<int>(now_ - r->postTime) : 0;
  Log("QEL_GetRequestAge %s -> %d%s", RequestName(request).c_str(), age,
      r == nullptr ? " MISUSE unknown request" : "");
  return age;
}

int Simulator::GetResponseValueCount(void* request) {
  Request* r = FindRequest(request);
  // Gives the total number of values, not the number left after earlier pops.
  const int count = r != nullptr && r->posted && Complete(*r) ? static_cast<int>(r->values.size()) : 0;
  Log("QEL_GetResponseValueCount %s -> %d%s", RequestName(request).c_str(), count,
      r == nullptr ? " MISUSE unknown request" : "");
  return count;
}

int Simulator::GetResponseValueType(void* request) {
  Request* r = FindRequest(request);
  int type = 0;
  // Gives the type of the next value still to pop, or 0 when none is left; the log writes 0 as
  // '-'.
  if (r != nullptr && r->posted && Complete(*r) && r->next < r->values.size()) type = r->values[r->next].type;
  Log("QEL_GetResponseValueType %s -> %c%s", RequestName(request).c_str(), type != 0 ? type : '-',
      r == nullptr ? " MISUSE unknown request" : "");
  return type;
}

int Simulator::PopValue(const char* function, void* request, char type, Value* out) {
  Request* r = FindRequest(request);
  // Any failure returns 1. A type mismatch leaves the value in place, so the caller can try again
  // with the right type.
  if (r == nullptr || !r->posted || !Complete(*r) || r->next >= r->values.size() ||
      r->values[r->next].type != type) {
    Log("%s %s -> 1%s", function, RequestName(request).c_str(),
        r == nullptr ? " MISUSE unknown request" : "");
    return 1;
  }
  *out = r->values[r->next++];
  // 'S' and 'N' values are logged by their text; all other types are logged by their number.
  if (type == 'S' || type == 'N') {
    Log("%s %s -> 0 \"%s\"", function, RequestName(request).c_str(), Cp1250ToUtf8(out->text).c_str());
  } else {
    Log("%s %s -> 0 %u", function, RequestName(request).c_str(), out->number);
  }
  return 0;
}

int Simulator::PopText(const char* function, void* request, char type, char* buffer, int size) {
  Value v;
  // The buffer is checked before popping, so a missing buffer does not use up the value.
  if (buffer == nullptr || size < 1) {
    Log("%s %s -> 1 MISUSE no buffer", function, RequestName(request).c_str());
    return 1;
  }
  if (PopValue(function, request, type, &v) != 0) return 1;
  CopyOut(v.text, buffer, size);
  return 0;
}

int Simulator::GetResponseValue(void* request, const char* name, char* buffer, int size) {
  Request* r = FindRequest(request);
  const std::string key = name != nullptr ? name : "";
  int result = 1;
  if (r != nullptr && r->posted && Complete(*r)) {
    auto it = r->named.find(key);
    // Named values are not used up by reading, so the same name can be read again. A missing name,
    // or a buffer too small to hold even a NUL, gives 1. A text that does not fit is cut and still
    // gives 0.
    if (it != r->named.end() && CopyOut(it->second, buffer, size)) result = 0;
  }
  Log("QEL_GetResponseValue %s %s %d -> %d%s", RequestName(request).c_str(), key.c_str(), size, result,
      r == nullptr ? " MISUSE unknown request" : "");
  return result;
}

}  // namespace devsim
