// libQuorinServiceLibrary.so stand-in: the port-and-command library of the
// second printer family. Synchronous: every call moves the virtual clock by
// the scenario latency. Calls other than Port_Open/Port_Close and the
// logging functions fail with 0x10032 while the port is closed.
//   GetStatus_CashRegister  words 0, 0, scenario statusWord3
//   LBSERM                  the scenario's lbserm result
//   LBGETHDR                header lines joined by "\n", Mazovia code page
//   LBIDRQ                  model name and firmware version, Windows-1250
//   SVCRDMEM                2 * length hex digits of memory at the offset
#include "makerlib.h"
#include "simulator.h"
#include "text8.h"

#include <chrono>
#include <string>
#include <thread>
#include <type_traits>

using devsim::Simulator;
using devsim::TheSimulator;

namespace {

// Shared by all exports; the strings own the texts whose pointers LBGETHDR, LBIDRQ and SVCRDMEM
// hand out, so each pointer stays valid until the same call succeeds again.
struct PortState {
  bool open = false;
  int lastError = 0;
  std::string header;
  std::string model;
  std::string firmware;
  std::string block;
};

// A function-local static, created on first use and kept for the life of the process.
PortState& Port() {
  static PortState state;
  return state;
}

Simulator& Sim() { return TheSimulator(); }

// Most exports call this, directly or through Check; ErrorMessage and GetDeviceError never move
// the clock.
void Tick() { Sim().Advance(Sim().scenario().latencyMs); }

// 0 when the call may go on; otherwise the error it fails with (a scripted
// fault, or the port being closed).
int Check(const char* function, bool needsOpen, int64_t key = 0, bool hasKey = false,
          devsim::Fault* fault = nullptr) {
  // The clock moves before the closed-port test, so even a call refused for a closed port costs
  // one latency.
  Tick();
  if (needsOpen && !Port().open) return devsim::kErrorPortNotOpen;
  devsim::Fault local;
  devsim::Fault* f = fault != nullptr ? fault : &local;
  // Faults are looked up by function name with an empty command; a key is offered only when hasKey
  // is set, which only SVCRDMEM does.
  if (Sim().TakeFault(function, "", hasKey, key, f)) {
    // A fault's latency is added on top of the tick already taken, and the stall is a real wait; a
    // fault without an error still lets the call go on after these delays.
    if (f->latencyMs >= 0) Sim().Advance(f->latencyMs);
    if (f->stallMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(f->stallMs));
    if (f->hasError) return f->error;
  }
  return 0;
}

// Records only failures, so a later success leaves GetDeviceError still reporting the last error
// seen.
int Result(int error) {
  if (error != 0) Port().lastError = error;
  return error;
}

}  // namespace

// Closing never checks a fault and never fails.
DEVSIM_EXPORT void Port_Close(void) {
  auto lock = Sim().Lock();
  Tick();
  Port().open = false;
  Sim().Log("Port_Close");
}

DEVSIM_EXPORT void Port_LoggingStop(void) {
  auto lock = Sim().Lock();
  Tick();
  Sim().Log("Port_LoggingStop");
}

DEVSIM_EXPORT int Port_LoggingStart(const char* path) {
  auto lock = Sim().Lock();
  Tick();
  Sim().Log("Port_LoggingStart \"%s\" -> 0", path != nullptr ? path : "(null)");
  return 0;
}

DEVSIM_EXPORT int Port_Open(const char* port, uint32_t speed) {
  auto lock = Sim().Lock();
  // The scenario is reloaded on every open; an unusable one fails with kErrorNoScenario without
  // ticking or checking faults.
  const bool usable = Sim().Reload();
  int error = usable ? Check("Port_Open", false) : devsim::kErrorNoScenario;
  // A null port name overrides any earlier result, including a successful fault check.
  if (port == nullptr) error = devsim::kStatusBadParams;
  // The port is marked open only on success, so a failed open also closes a port that was open.
  Port().open = error == 0;
  Sim().Log("Port_Open \"%s\" 0x%08X -> %s", port != nullptr ? port : "(null)", speed,
            devsim::HexStatus(error).c_str());
  return Result(error);
}

DEVSIM_EXPORT int Port_SetBaudRate(uint32_t speed) {
  auto lock = Sim().Lock();
  const int error = Check("Port_SetBaudRate", true);
  Sim().Log("Port_SetBaudRate 0x%08X -> %s", speed, devsim::HexStatus(error).c_str());
  return Result(error);
}

// Neither ticks nor touches lastError; the returned text is the simulator's own bytes, converted
// to UTF-8 only for the log line.
DEVSIM_EXPORT const char* ErrorMessage(int error) {
  auto lock = Sim().Lock();
  const char* text = Sim().ErrorString(error);
  Sim().Log("ErrorMessage %s -> \"%s\"", devsim::HexStatus(error).c_str(),
            devsim::Cp1250ToUtf8(text).c_str());
  return text;
}

// Reports the last non-zero error of any call, without moving the clock.
DEVSIM_EXPORT int GetDeviceError(void) {
  auto lock = Sim().Lock();
  Sim().Log("GetDeviceError -> %s", devsim::HexStatus(Port().lastError).c_str());
  return Port().lastError;
}

DEVSIM_EXPORT int GetStatus_CashRegister(QslCashRegisterStatus* status) {
  auto lock = Sim().Lock();
  int error = Check("GetStatus_CashRegister", true);
  // The null check comes after the fault check, so a scripted error takes precedence over a null
  // pointer.
  if (error == 0 && status == nullptr) error = devsim::kStatusBadParams;
  if (error == 0) {
    status->word[0] = 0;
    status->word[1] = 0;
    // The first two words are always zero; only the third comes from the scenario.
    status->word[2] = Sim().scenario().statusWord3;
  }
  Sim().Log("GetStatus_CashRegister -> %s", devsim::HexStatus(error).c_str());
  return Result(error);
}

DEVSIM_EXPORT int GetStatus_Printer(QslPrinterStatus* status) {
  auto lock = Sim().Lock();
  int error = Check("GetStatus_Printer", true);
  if (error == 0 && status == nullptr) error = devsim::kStatusBadParams;
  if (error == 0) {
    for (uint32_t& w : status->word) w = 0;
  }
  Sim().Log("GetStatus_Printer -> %s", devsim::HexStatus(error).c_str());
  return Result(error);
}

DEVSIM_EXPORT int LBSERM(int mode) {
  auto lock = Sim().Lock();
  int error = Check("LBSERM", true);
  // The scenario's lbserm value becomes the call's result, and a non-zero value is also recorded
  // as lastError.
  if (error == 0) error = Sim().scenario().lbsermResult;
  Sim().Log("LBSERM %d -> %d", mode, error);
  return Result(error);
}

DEVSIM_EXPORT int LBGETHDR(const char** header) {
  auto lock = Sim().Lock();
  int error = Check("LBGETHDR", true);
  if (error == 0 && header == nullptr) error = devsim::kStatusBadParams;
  if (error == 0) {
    std::string text;
    const auto& lines = Sim().scenario().header;
    // Lines are joined with '\n' and no trailing newline; attributes are not part of this text,
    // and the code page conversion happens after joining.
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) text += '\n';
      text += lines[i].text;
    }
    Port().header = devsim::Utf8ToMazovia(text);
    *header = Port().header.c_str();
  }
  Sim().Log("LBGETHDR -> %s", devsim::HexStatus(error).c_str());
  return Result(error);
}

DEVSIM_EXPORT int LBIDRQ(QslIdentity* identity) {
  auto lock = Sim().Lock();
  int error = Check("LBIDRQ", true);
  if (error == 0 && identity == nullptr) error = devsim::kStatusBadParams;
  if (error == 0) {
    Port().model = devsim::Utf8ToCp1250(Sim().scenario().model);
    Port().firmware = devsim::Utf8ToCp1250(Sim().scenario().firmware);
    identity->modelName = Port().model.c_str();
    identity->version = Port().firmware.c_str();
  }
  Sim().Log("LBIDRQ -> %s", devsim::HexStatus(error).c_str());
  return Result(error);
}

DEVSIM_EXPORT int SVCRDMEM(uint32_t offset, int length, const char** hex) {
  auto lock = Sim().Lock();
  devsim::Fault fault;
  // The matched fault is copied into `fault` so its answer kind can be applied after the memory is
  // read; the offset is the key.
  int error = Check("SVCRDMEM", true, offset, true, &fault);
  // Length must be 1 to 4096 bytes; 16 bytes give 32 hex digits.
  if (error == 0 && (hex == nullptr || length < 1 || length > 4096)) error = devsim::kStatusBadParams;
  std::string effect;
  if (error == 0) {
    Port().block = Sim().MemoryHex(offset, length);
    if (!fault.answer.empty()) {
      effect = " fault answer " + fault.answer;
      // When GarbleHex reports false the caller receives an empty string, not a null pointer.
      if (!devsim::GarbleHex(Port().block, fault)) Port().block.clear();
    }
    *hex = Port().block.c_str();
  }
  Sim().Log("SVCRDMEM %u %d -> %s%s", offset, length, devsim::HexStatus(error).c_str(), effect.c_str());
  return Result(error);
}

// Compile-time check that an export's type is exactly its matching _fn type; a mismatch names the
// export in the error.
#define DEVSIM_CHECK(name, type) static_assert(std::is_same<decltype(&name), type>::value, #name)
DEVSIM_CHECK(Port_Close, Port_Close_fn);
DEVSIM_CHECK(Port_LoggingStop, Port_LoggingStop_fn);
DEVSIM_CHECK(Port_LoggingStart, Port_LoggingStart_fn);
DEVSIM_CHECK(Port_Open, Port_Open_fn);
DEVSIM_CHECK(Port_SetBaudRate, Port_SetBaudRate_fn);
DEVSIM_CHECK(ErrorMessage, ErrorMessage_fn);
DEVSIM_CHECK(GetDeviceError, GetDeviceError_fn);
DEVSIM_CHECK(GetStatus_CashRegister, GetStatus_CashRegister_fn);
DEVSIM_CHECK(GetStatus_Printer, GetStatus_Printer_fn);
DEVSIM_CHECK(LBSERM, LBSERM_fn);
DEVSIM_CHECK(LBGETHDR, LBGETHDR_fn);
DEVSIM_CHECK(LBIDRQ, LBIDRQ_fn);
DEVSIM_CHECK(SVCRDMEM, SVCRDMEM_fn);
