// The scenario a simulated device follows, read from the JSON file named by
// DEVSIM_SCENARIO (see README.md in this folder for the format). Every value
// comes from outside and is checked: a scenario that cannot be used leaves
// `error` set, and the simulator then refuses to open any device.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace devsim {

// One typed response value of the numeric-command library: 'B', 'V', 'L'
// carry `number`; 'S', 'N' carry `text` (Windows-1250). Any other letter is
// allowed (a device answering a type the program does not know) and carries
// `number`.
struct Value {
  char type = 'B';
  uint32_t number = 0;
  std::string text;
};

// A fiscal-memory record as request 405 answers it: the values in answer
// order (16-bit type, day, month, 16-bit year, hour, minute, then fields).
struct Record {
  int index = 0;
  std::vector<Value> values;
};

// A scripted fault. It matches a call by function name and/or request
// command, and by key (record index, memory offset) when one is given; it
// applies `count` times (-1: always). Effects, by kind of call:
//  - plain functions: `error` makes the call fail with that number (null
//    result or non-zero return);
//  - requests: `status` fails the request, `hang` keeps it pending for ever,
//    `latencyMs` replaces the scenario latency, `answer` garbles a memory
//    block ("short", "long", "garbled", "spaced", "noText") or empties a
//    numeric-command answer ("empty").
struct Fault {
  std::string function;
  std::string command;
  bool hasKey = false;
  int64_t key = 0;
  int count = -1;
  bool hasError = false;
  int error = 0;
  bool hasStatus = false;
  int status = 0;
  bool hang = false;
  int latencyMs = -1;
  std::string answer;
  int pair = 0;     // "garbled": which hex pair becomes "ZZ"
  int stallMs = 0;  // port-library calls: real milliseconds to wait first
};

struct HeaderLine {
  int attribute = 0;
  std::string text;  // UTF-8
};

struct Scenario {
  std::string error;  // non-empty: the scenario could not be used
  std::string path;   // the file read

  // Identity.
  std::string uniqueNumber;  // UTF-8
  std::string model;         // "sid" nm, LBIDRQ model
  std::string firmware;      // "sid" vr, LBIDRQ version
  int modelCode = 1;         // request 501 (-1: answer without the value)
  std::vector<HeaderLine> header;
  int printerStatus = 0;  // QEL_GetPrnDeviceStatus
  int printerStatus2 = 0;
  uint32_t statusWord3 = 0;  // third word of GetStatus_CashRegister
  int lbsermResult = 0;

  // Records (libdunmar request 405) by index; an index without a record is
  // answered with `emptyRecordStatus`.
  std::map<int, Record> records;
  int emptyRecordStatus = 0x4303EF;

  // Memory image: byte i is the device memory at offset `memoryBase` + i;
  // offsets outside it read as `memoryFill`.
  std::vector<uint8_t> memory;
  uint32_t memoryBase = 0;
  uint8_t memoryFill = 0xFF;

  // Error texts by number (UTF-8).
  std::map<int, std::string> errors;

  // Timing on the virtual clock.
  int latencyMs = 10;               // from post to completion
  int idleStepMs = 250;             // how far an empty response poll moves the clock
  bool reversedCompletion = false;  // ready responses newest first

  std::vector<Fault> faults;
  std::string callLog;  // file the calls are appended to (empty: none)
};

// Reads a scenario file; relative file names inside it are taken from the
// scenario's own directory. Never throws; failures set Scenario::error.
Scenario LoadScenario(const std::string& path);

// Largest memory image a scenario may hold (16 MB).
constexpr size_t kMaxMemory = 16u << 20;

}  // namespace devsim
