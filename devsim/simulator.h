// The simulator core shared by the three stand-in libraries. Each library
// links its own copy (nothing is exported but the library's functions), so
// every library has its own scenario, virtual clock, call log and objects.
//
// Virtual clock: milliseconds since the library was first used. It moves
// only when the caller would wait: QEL_WaitForRequestCompleted moves it to
// the request's completion or by the time-out, an empty QEL_GetNextResponse
// moves it to the next completion but at most `idleStepMs`, and every call of
// the port library moves it by the latency. A request posted at t completes
// at t + latency; a hanging request never does (status 0x10004 for ever).
//
// Call log: one line per call, "<t> <function> <arguments> -> <result>",
// handles written H<n>, devices D<n>, requests R<n>, statuses in hex. Misuse
// by the caller (an unknown or destroyed object, a request destroyed twice,
// requests left alive at closing) is logged with the word MISUSE.
#pragma once

#include "scenario.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace devsim {

// Statuses and error numbers of the simulator's own.
constexpr int kStatusUnknownCommand = 0x10020;
constexpr int kStatusBadParams = 0x10021;
constexpr int kErrorNoScenario = 0x10030;
constexpr int kErrorBadObject = 0x10031;
constexpr int kErrorPortNotOpen = 0x10032;
constexpr int kStatusPending = 0x10004;

struct Param {
  char type = 0;  // 'B', 'V', 'L' (numeric library) or 'T' (named text)
  uint32_t number = 0;
  std::string name;
  std::string value;
};

struct Request {
  int id = 0;
  int deviceId = 0;
  std::string command;  // decimal number or command name
  std::vector<Param> params;
  bool posted = false;
  bool handedOut = false;
  bool hang = false;
  int64_t postTime = 0;
  int64_t completeTime = 0;
  int status = 0;
  bool hasKey = false;
  int64_t key = 0;
  std::vector<Value> values;  // numeric library: popped in order
  size_t next = 0;
  std::map<std::string, std::string> named;  // named library
};

struct Handle {
  int id = 0;
  int kind = 0;
  int lastError = 0;
  int deviceId = 0;  // the open device, 0 when none
};

struct Device {
  int id = 0;
  int handleId = 0;
  int lastError = 0;
};

// What a library adds to the request machinery.
struct RequestLibrary {
  // Sets the request's key (record index, memory offset) from its
  // parameters; the key selects faults.
  std::function<void(Request&)> prepare;
  // Fills the answer: status, values or named values.
  std::function<void(Request&)> answer;
  // Applies an answer fault ("short", "noText", ...) to a filled answer.
  std::function<void(Request&, const Fault&)> garble;
};

class Simulator {
 public:
  Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(mutex_); }

  // Reads the scenario again (DEVSIM_SCENARIO, else devsim/<name>.json
  // beside the library) and resets the faults' counts. False when the
  // scenario is unusable (logged, and on standard error).
  bool Reload();
  const Scenario& scenario();  // loaded on first use

  int64_t Now() const { return now_; }
  void Advance(int64_t ms) { now_ += ms; }

  void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // The first fault that matches and still has uses, with one use taken.
  bool TakeFault(const std::string& function, const std::string& command, bool hasKey, int64_t key,
                 Fault* out);

  // A library-owned text for an error number, Windows-1250; stays valid.
  const char* ErrorString(int error);

  // `length` bytes of device memory from `offset` as upper-case hex digits.
  std::string MemoryHex(uint64_t offset, int length);

  // ---- request libraries ----
  void SetRequestLibrary(const RequestLibrary& library) { library_ = library; }
  void* CreateDeviceHandle(int kind);
  void SetDeviceParam(void* handle, int id, const void* value);
  void* OpenDevice(void* handle);
  int GetError(void* object);
  void CloseDevice(void* device);
  void DestroyDeviceHandle(void* handle);
  void* CreateRequest(void* device, const std::string& command);
  void PushParam(void* request, const Param& param);
  void DestroyRequest(void* request);
  void PostRequest(void* request, int flags);
  void WaitForRequestCompleted(void* request, int timeoutMs);
  int GetRequestStatus(void* request);
  int GetRequestCount(void* device, int which);
  void* GetNextResponse(void* device);
  int GetRequestAge(void* request);
  int GetResponseValueCount(void* request);
  int GetResponseValueType(void* request);
  // Takes the next value when its type is `type`; 0 when taken.
  int PopValue(const char* function, void* request, char type, Value* out);
  int PopText(const char* function, void* request, char type, char* buffer, int size);
  int GetResponseValue(void* request, const char* name, char* buffer, int size);

  // Names of objects for the log.
  static std::string HandleName(void* p);
  static std::string DeviceName(void* p);
  static std::string RequestName(void* p);

  // The file name of the library this core is linked into ("libdunmar.so").
  const std::string& LibraryName() const { return libraryName_; }

 private:
  Handle* FindHandle(void* p);
  Device* FindDevice(void* p);
  Request* FindRequest(void* p);
  bool Complete(const Request& r) const { return !r.hang && r.completeTime <= now_; }
  void OpenLog(const std::string& path);

  std::mutex mutex_;
  bool loaded_ = false;
  Scenario scenario_;
  std::vector<int> faultUses_;
  int64_t now_ = 0;
  FILE* log_ = nullptr;
  std::string logPath_;
  std::string libraryName_;
  std::string libraryDir_;
  std::set<std::string> texts_;
  RequestLibrary library_;
  int nextId_ = 1;
  std::map<int, Handle> handles_;
  std::map<int, Device> devices_;
  std::map<int, Request> requests_;
  std::set<int> destroyedRequests_;
};

// The one simulator of this library.
Simulator& TheSimulator();
// TheSimulator with the library's request functions, installed at the first
// call; later calls pass the same functions.
Simulator& TheSimulatorWith(const RequestLibrary& library);

// Copies `text` into a caller's buffer of `size` bytes, cut to size - 1 and
// NUL-terminated. False when there is no room at all.
bool CopyOut(const std::string& text, char* buffer, int size);

// Applies a memory-answer fault to a hex text; false when the fault removes
// the text altogether ("noText").
bool GarbleHex(std::string& hex, const Fault& fault);

std::string HexStatus(int status);

}  // namespace devsim

#define DEVSIM_EXPORT extern "C" __attribute__((visibility("default")))
