// libdunmar.so stand-in: the numeric-command request library of the cash
// registers. Answers, in response order:
//   18   (no parameters)  B line count, then per line B attribute, S text
//   406  (no parameters)  S unique number
//   501  (no parameters)  B model code
//   405  (V index)        the scenario record: V type, B day, B month,
//                         V year, B hour, B minute, fields; an index without
//                         a record fails with the scenario's empty status
//   5000 (B 3, L offset, V 64, B 0x80, B 3)  S 128 hex digits of memory
// Other commands fail with 0x10020, wrong parameters with 0x10021.
// Built a second time without QEL_PopResponseValueCurrency
// (DEVSIM_OMIT_POP_CURRENCY) for the tests of a library lacking a name.
#include "makerlib.h"
#include "simulator.h"
#include "text8.h"

#include <string>
#include <type_traits>

using devsim::Param;
using devsim::Request;
using devsim::Simulator;
using devsim::TheSimulator;
using devsim::Value;

namespace {

// Builds a numeric response value with the letter as given; callers must keep `n` within that
// letter's width, which is why the header line count is masked with 0xFF before it gets here.
Value Number(char type, uint32_t n) {
  Value v;
  v.type = type;
  v.number = n;
  return v;
}

// Text values carry Windows-1250 bytes, so every caller converts scenario UTF-8 with Utf8ToCp1250
// before handing it in.
Value Text(const std::string& cp1250) {
  Value v;
  v.type = 'S';
  v.text = cp1250;
  return v;
}

// True only when the parameter count equals the length of `types` and each parameter's letter
// matches the one at the same position; "BLVBB" needs exactly five parameters typed B, L, V, B, B.
bool ParamsAre(const Request& r, const std::string& types) {
  if (r.params.size() != types.size()) return false;
  for (size_t i = 0; i < types.size(); ++i) {
    if (r.params[i].type != types[i]) return false;
  }
  return true;
}

// Sets the key a keyed fault can match: the first parameter for 405 (record index), the second for
// 5000 (memory offset). The key is taken before any type check, so a request that Answer later
// rejects still carries one.
void Prepare(Request& r) {
  if (r.command == "405" && !r.params.empty()) {
    r.hasKey = true;
    r.key = r.params[0].number;
  } else if (r.command == "5000" && r.params.size() >= 2) {
    r.hasKey = true;
    r.key = r.params[1].number;
  }
}

// Either appends the answer values or sets a failing status; an unknown command and wrong
// parameters are told apart by their status.
void Answer(Request& r) {
  Simulator& sim = TheSimulator();
  const devsim::Scenario& s = sim.scenario();
  // Shared check for the three parameterless commands: any parameter at all fails the request.
  if (r.command == "18" || r.command == "406" || r.command == "501") {
    if (!r.params.empty()) {
      r.status = devsim::kStatusBadParams;
    } else if (r.command == "18") {
      // One count byte, then an attribute byte and a text per line, so two header lines give five
      // values.
      r.values.push_back(Number('B', static_cast<uint32_t>(s.header.size() & 0xFF)));
      for (const auto& line : s.header) {
        r.values.push_back(Number('B', static_cast<uint32_t>(line.attribute)));
        r.values.push_back(Text(devsim::Utf8ToCp1250(line.text)));
      }
    } else if (r.command == "406") {
      r.values.push_back(Text(devsim::Utf8ToCp1250(s.uniqueNumber)));
    } else if (s.modelCode >= 0) {
      r.values.push_back(Number('B', static_cast<uint32_t>(s.modelCode)));
    }
  } else if (r.command == "405") {
    if (!ParamsAre(r, "V")) {
      r.status = devsim::kStatusBadParams;
      return;
    }
    // The key set by Prepare is looked up as an int among the records parsed from the scenario.
    auto it = s.records.find(static_cast<int>(r.key));
    if (it == s.records.end()) {
      r.status = s.emptyRecordStatus;
    } else {
      r.values = it->second.values;
    }
  } else if (r.command == "5000") {
    // Only the offset is free; every other parameter must have exactly this type and value, or the
    // request fails as bad parameters.
    if (!ParamsAre(r, "BLVBB") || r.params[0].number != 3 || r.params[2].number != 64 ||
        r.params[3].number != 0x80 || r.params[4].number != 3) {
      r.status = devsim::kStatusBadParams;
      return;
    }
    // Always 64 bytes from the requested offset, so the text holds 128 hex digits.
    r.values.push_back(Text(sim.MemoryHex(r.params[1].number, 64)));
  } else {
    r.status = devsim::kStatusUnknownCommand;
  }
}

// "empty" drops every value of any command; every other kind only alters the hex text of a 5000
// answer, and when GarbleHex reports false that answer loses its value entirely.
void Garble(Request& r, const devsim::Fault& fault) {
  if (fault.answer == "empty") {
    r.values.clear();
    return;
  }
  if (r.command == "5000" && !r.values.empty()) {
    if (!devsim::GarbleHex(r.values[0].text, fault)) r.values.clear();
  }
}

// Every export reaches the shared simulator through this, with this library's three hooks
// attached.
Simulator& Sim() { return devsim::TheSimulatorWith({Prepare, Answer, Garble}); }

// Request parameters use the response letters: Byte 'B', Word 'V', Long 'L'.
Param Numeric(char type, uint32_t n) {
  Param p;
  p.type = type;
  p.number = n;
  return p;
}

}  // namespace

#include "qelcommon.inc"

// The command number becomes decimal text, the form Prepare and Answer compare against ("405",
// "5000").
DEVSIM_EXPORT QEL_REQUEST QEL_CreateRequest(QEL_DEVICE device, int command) {
  // The lock object is taken first and held until the export returns.
  auto lock = Sim().Lock();
  return static_cast<QEL_REQUEST>(Sim().CreateRequest(device, std::to_string(command)));
}

DEVSIM_EXPORT void QEL_PushRequestParamByte(QEL_REQUEST request, uint8_t value) {
  auto lock = Sim().Lock();
  Sim().PushParam(request, Numeric('B', value));
}

DEVSIM_EXPORT void QEL_PushRequestParamWord(QEL_REQUEST request, uint16_t value) {
  auto lock = Sim().Lock();
  Sim().PushParam(request, Numeric('V', value));
}

DEVSIM_EXPORT void QEL_PushRequestParamLong(QEL_REQUEST request, uint32_t value) {
  auto lock = Sim().Lock();
  Sim().PushParam(request, Numeric('L', value));
}

DEVSIM_EXPORT int QEL_GetResponseValueCount(QEL_REQUEST request) {
  auto lock = Sim().Lock();
  return Sim().GetResponseValueCount(request);
}

DEVSIM_EXPORT int QEL_GetResponseValueType(QEL_REQUEST request) {
  auto lock = Sim().Lock();
  return Sim().GetResponseValueType(request);
}

// A null destination and a failed pop both return 1; the value is written only on success,
// narrowed to a byte.
DEVSIM_EXPORT int QEL_PopResponseValueByte(QEL_REQUEST request, uint8_t* value) {
  auto lock = Sim().Lock();
  Value v;
  if (value == nullptr || Sim().PopValue("QEL_PopResponseValueByte", request, 'B', &v) != 0) return 1;
  *value = static_cast<uint8_t>(v.number);
  return 0;
}

DEVSIM_EXPORT int QEL_PopResponseValueWord(QEL_REQUEST request, uint16_t* value) {
  auto lock = Sim().Lock();
  Value v;
  if (value == nullptr || Sim().PopValue("QEL_PopResponseValueWord", request, 'V', &v) != 0) return 1;
  *value = static_cast<uint16_t>(v.number);
  return 0;
}

DEVSIM_EXPORT int QEL_PopResponseValueLong(QEL_REQUEST request, uint32_t* value) {
  auto lock = Sim().Lock();
  Value v;
  if (value == nullptr || Sim().PopValue("QEL_PopResponseValueLong", request, 'L', &v) != 0) return 1;
  *value = v.number;
  return 0;
}

// The caller's buffer and size are passed through unchanged; the result is whatever PopText
// reports.
DEVSIM_EXPORT int QEL_PopResponseValueString(QEL_REQUEST request, char* buffer, int size) {
  auto lock = Sim().Lock();
  return Sim().PopText("QEL_PopResponseValueString", request, 'S', buffer, size);
}

DEVSIM_EXPORT int QEL_PopResponseValueNumeric(QEL_REQUEST request, char* buffer, int size) {
  auto lock = Sim().Lock();
  return Sim().PopText("QEL_PopResponseValueNumeric", request, 'N', buffer, size);
}

// Quantity ('Q') and currency ('C') values: no scenario answer holds them,
// so these only ever report that no such value is next.
DEVSIM_EXPORT int QEL_PopResponseValueQuantity(QEL_REQUEST request, char* buffer, int size) {
  auto lock = Sim().Lock();
  return Sim().PopText("QEL_PopResponseValueQuantity", request, 'Q', buffer, size);
}

#ifndef DEVSIM_OMIT_POP_CURRENCY
// Left out when DEVSIM_OMIT_POP_CURRENCY is defined, together with its signature check.
DEVSIM_EXPORT int QEL_PopResponseValueCurrency(QEL_REQUEST request, char* buffer, int size) {
  auto lock = Sim().Lock();
  return Sim().PopText("QEL_PopResponseValueCurrency", request, 'C', buffer, size);
}
#endif

// Each line checks at compile time that an export has exactly its function type; the four text
// pops share one type.
DEVSIM_CHECK(QEL_CreateRequest, QEL_CreateRequestNumber_fn);
DEVSIM_CHECK(QEL_PushRequestParamByte, QEL_PushRequestParamByte_fn);
DEVSIM_CHECK(QEL_PushRequestParamWord, QEL_PushRequestParamWord_fn);
DEVSIM_CHECK(QEL_PushRequestParamLong, QEL_PushRequestParamLong_fn);
DEVSIM_CHECK(QEL_GetResponseValueCount, QEL_GetResponseValueCount_fn);
DEVSIM_CHECK(QEL_GetResponseValueType, QEL_GetResponseValueType_fn);
DEVSIM_CHECK(QEL_PopResponseValueByte, QEL_PopResponseValueByte_fn);
DEVSIM_CHECK(QEL_PopResponseValueWord, QEL_PopResponseValueWord_fn);
DEVSIM_CHECK(QEL_PopResponseValueLong, QEL_PopResponseValueLong_fn);
DEVSIM_CHECK(QEL_PopResponseValueString, QEL_PopResponseValueText_fn);
DEVSIM_CHECK(QEL_PopResponseValueNumeric, QEL_PopResponseValueText_fn);
DEVSIM_CHECK(QEL_PopResponseValueQuantity, QEL_PopResponseValueText_fn);
#ifndef DEVSIM_OMIT_POP_CURRENCY
DEVSIM_CHECK(QEL_PopResponseValueCurrency, QEL_PopResponseValueText_fn);
#endif
