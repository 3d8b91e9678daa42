// Binding tables of the three maker libraries and the once-per-run binding
// step. The tables list every name the program resolves, in the order they
// are resolved, including those it never calls: a library lacking any of
// them is refused.
#include "makerbinding.h"

#include "dynlib.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

VextalFunctions g_vextal;
DunmarFunctions g_dunmar;
QuorinFunctions g_quorin;

// BindLibrary copies exactly sizeof(void*) bytes into each target, so a function-pointer variable
// must be as wide as a data pointer; this checks one such type at compile time.
static_assert(sizeof(QEL_OpenDevice_fn) == sizeof(void*), "function pointers are stored as addresses");

// Opens the library, then resolves the rows in table order, writing each address as it is found.
// On the first missing name it returns false at once, so the earlier rows keep their new addresses
// and the later ones keep their old values. Copying the bytes through memcpy fills a target of any
// function-pointer type through its untyped address.
bool BindLibrary(const wxString& fileName, const LibraryEntry* table, size_t rows) {
  DynLibLoader& loader = CurrentDynLibLoader();
  void* library = loader.Open(fileName);
  if (library == nullptr) return false;
  for (size_t i = 0; i < rows; ++i) {
    void* address = loader.Symbol(library, table[i].name);
    if (address == nullptr) return false;
    std::memcpy(table[i].target, &address, sizeof address);
  }
  return true;
}

namespace {

// The row order is the order of resolution and does not have to follow the field order of
// VextalFunctions.
const LibraryEntry kVextalTable[] = {
    {"QEL_CreateDeviceHandle", &g_vextal.CreateDeviceHandle},
    {"QEL_CreateRequest", &g_vextal.CreateRequest},
    {"QEL_DestroyDeviceHandle", &g_vextal.DestroyDeviceHandle},
    {"QEL_DestroyRequest", &g_vextal.DestroyRequest},
    {"QEL_GetError", &g_vextal.GetError},
    {"QEL_GetErrorString", &g_vextal.GetErrorString},
    {"QEL_GetPrnDeviceStatus", &g_vextal.GetPrnDeviceStatus},
    {"QEL_GetRequestCount", &g_vextal.GetRequestCount},
    {"QEL_GetRequestStatus", &g_vextal.GetRequestStatus},
    {"QEL_GetResponseValue", &g_vextal.GetResponseValue},
    {"QEL_OpenDevice", &g_vextal.OpenDevice},
    {"QEL_PostRequest", &g_vextal.PostRequest},
    {"QEL_SetDebugLevel", &g_vextal.SetDebugLevel},
    {"QEL_SetDeviceParam", &g_vextal.SetDeviceParam},
    {"QEL_WaitForRequestCompleted", &g_vextal.WaitForRequestCompleted},
    {"QEL_GetNextResponse", &g_vextal.GetNextResponse},
    {"QEL_PushRequestParam", &g_vextal.PushRequestParam},
    {"QEL_CloseDevice", &g_vextal.CloseDevice},
    {"QEL_GetRequestAge", &g_vextal.GetRequestAge},
};

// Its CreateRequest takes the same exported name as libvextal's but has a numeric-command type.
// Four Pop fields share the text signature.
const LibraryEntry kDunmarTable[] = {
    {"QEL_OpenDevice", &g_dunmar.OpenDevice},
    {"QEL_CreateDeviceHandle", &g_dunmar.CreateDeviceHandle},
    {"QEL_DestroyDeviceHandle", &g_dunmar.DestroyDeviceHandle},
    {"QEL_DestroyRequest", &g_dunmar.DestroyRequest},
    {"QEL_GetError", &g_dunmar.GetError},
    {"QEL_GetErrorString", &g_dunmar.GetErrorString},
    {"QEL_PostRequest", &g_dunmar.PostRequest},
    {"QEL_SetDebugLevel", &g_dunmar.SetDebugLevel},
    {"QEL_SetDeviceParam", &g_dunmar.SetDeviceParam},
    {"QEL_GetRequestCount", &g_dunmar.GetRequestCount},
    {"QEL_GetRequestStatus", &g_dunmar.GetRequestStatus},
    {"QEL_WaitForRequestCompleted", &g_dunmar.WaitForRequestCompleted},
    {"QEL_GetNextResponse", &g_dunmar.GetNextResponse},
    {"QEL_CloseDevice", &g_dunmar.CloseDevice},
    {"QEL_GetRequestAge", &g_dunmar.GetRequestAge},
    {"QEL_CreateRequest", &g_dunmar.CreateRequest},
    {"QEL_PushRequestParamWord", &g_dunmar.PushRequestParamWord},
    {"QEL_PushRequestParamByte", &g_dunmar.PushRequestParamByte},
    {"QEL_PushRequestParamLong", &g_dunmar.PushRequestParamLong},
    {"QEL_GetResponseValueCount", &g_dunmar.GetResponseValueCount},
    {"QEL_GetResponseValueType", &g_dunmar.GetResponseValueType},
    {"QEL_PopResponseValueString", &g_dunmar.PopResponseValueString},
    {"QEL_PopResponseValueByte", &g_dunmar.PopResponseValueByte},
    {"QEL_PopResponseValueWord", &g_dunmar.PopResponseValueWord},
    {"QEL_PopResponseValueLong", &g_dunmar.PopResponseValueLong},
    {"QEL_PopResponseValueQuantity", &g_dunmar.PopResponseValueQuantity},
    {"QEL_PopResponseValueCurrency", &g_dunmar.PopResponseValueCurrency},
    {"QEL_PopResponseValueNumeric", &g_dunmar.PopResponseValueNumeric},
};

// The exported names are plain C names without the QEL_ prefix.
const LibraryEntry kQuorinTable[] = {
    {"Port_LoggingStart", &g_quorin.Port_LoggingStart},
    {"Port_Open", &g_quorin.Port_Open},
    {"Port_SetBaudRate", &g_quorin.Port_SetBaudRate},
    {"Port_Close", &g_quorin.Port_Close},
    {"Port_LoggingStop", &g_quorin.Port_LoggingStop},
    {"ErrorMessage", &g_quorin.ErrorMessage},
    {"GetDeviceError", &g_quorin.GetDeviceError},
    {"GetStatus_CashRegister", &g_quorin.GetStatus_CashRegister},
    {"GetStatus_Printer", &g_quorin.GetStatus_Printer},
    {"LBIDRQ", &g_quorin.LBIDRQ},
    {"LBGETHDR", &g_quorin.LBGETHDR},
    {"SVCRDMEM", &g_quorin.SVCRDMEM},
    {"LBSERM", &g_quorin.LBSERM},
};

// The bound flag turns true only after every row of table has resolved, and nothing in this file
// clears it.
struct LibraryState {
  const char* fileName;
  const LibraryEntry* table;
  size_t rows;
  bool bound;
};

// State indexes this array by the MakerLibrary value, so the row order must match the enum order
// Dunmar, Vextal, Quorin. For example, Vextal is 1, which selects libvextal.so. The row count is
// the array size, which is 19 for kVextalTable.
LibraryState g_libraries[] = {
    {"libdunmar.so", kDunmarTable, sizeof kDunmarTable / sizeof kDunmarTable[0], false},
    {"libvextal.so", kVextalTable, sizeof kVextalTable / sizeof kVextalTable[0], false},
    {"libQuorinServiceLibrary.so", kQuorinTable, sizeof kQuorinTable / sizeof kQuorinTable[0], false},
};

// There is no range check: only the three enumerators are valid arguments.
LibraryState& State(MakerLibrary library) { return g_libraries[static_cast<int>(library)]; }

// Writes the UTF-8 form followed by a newline. The flush makes sure the text is out before
// std::exit ends the process.
void WriteToStandardError(const wxString& message) {
  std::fprintf(stderr, "%s\n", static_cast<const char*>(message.utf8_str()));
  std::fflush(stderr);
}

// Stays WriteToStandardError until SetMakerLibraryFatalReporter replaces it.
MakerLibraryFatalReporter g_reporter = WriteToStandardError;

// After a success, later calls return at once without touching the loader. A failure never
// returns: the reporter runs, then the process exits with code 1 and bound stays false.
void BindOnce(MakerLibrary library) {
  LibraryState& state = State(library);
  if (state.bound) return;
  if (BindLibrary(wxString(state.fileName), state.table, state.rows)) {
    state.bound = true;
    return;
  }
  g_reporter(MakerLibraryFatalMessage(library));
  std::exit(1);
}

}  // namespace

wxString MakerLibraryFileName(MakerLibrary library) { return wxString(State(library).fileName); }

// rows may be null, in which case only the table pointer is returned.
const LibraryEntry* MakerLibraryTable(MakerLibrary library, size_t* rows) {
  if (rows != nullptr) *rows = State(library).rows;
  return State(library).table;
}

bool IsMakerLibraryBound(MakerLibrary library) { return State(library).bound; }

// The text is built from UTF-8 pieces around the file name, because the literals contain non-ASCII
// letters.
wxString MakerLibraryFatalMessage(MakerLibrary library) {
  return wxString::FromUTF8("Błąd krytyczny ładowania biblioteki ") + MakerLibraryFileName(library) +
         wxString::FromUTF8(", aplikacja nie może kontynuować pracy");
}

// Passing null restores the default that writes to standard error.
void SetMakerLibraryFatalReporter(MakerLibraryFatalReporter reporter) {
  g_reporter = reporter != nullptr ? reporter : WriteToStandardError;
}

void BindCashRegisterLibrary() { BindOnce(MakerLibrary::Dunmar); }
void BindVextalLibrary() { BindOnce(MakerLibrary::Vextal); }
void BindQuorinLibrary() { BindOnce(MakerLibrary::Quorin); }

// Any non-zero fileMode returns without loading anything, so the function variables of that
// library stay null until a later call binds it.
void BindMakerLibraryForDevice(MakerLibrary library, int fileMode) {
  if (fileMode != 0) return;
  BindOnce(library);
}
