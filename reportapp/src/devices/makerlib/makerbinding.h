// Run-time binding of the maker's device libraries.
//
// Each library is bound once per run, by name, the first time a device
// object of its family is created for reading: the library is loaded (the
// program's directory first) and every function of its table is resolved
// into the variables below. A library that cannot be loaded or lacks one of
// its names ends the program with exit code 1 after the fatal reporter has
// shown "Błąd krytyczny ładowania biblioteki <file>, aplikacja nie może
// kontynuować pracy". Loading saved data binds nothing.
//
// States of one library: UNBOUND -> BOUND (never back; never unloaded). A
// failed bind does not return. Binding runs on the GUI thread before any
// device thread exists; the device threads only call through the variables.
#pragma once

#include "makerlib.h"

#include <wx/string.h>

#include <cstddef>

// One row of a binding table: the exported name and the function-pointer
// variable that receives its address.
struct LibraryEntry {
  const char* name;
  void* target;  // address of a function-pointer variable
};

// Loads `fileName` and resolves the rows in order. False when the library
// does not load or at the first name that does not resolve (the rows after
// it are left as they were; the library stays loaded).
[[nodiscard]] bool BindLibrary(const wxString& fileName, const LibraryEntry* table, size_t rows);

// Functions of libvextal.so (19 names).
struct VextalFunctions {
  QEL_CreateDeviceHandle_fn CreateDeviceHandle = nullptr;
  QEL_CreateRequestName_fn CreateRequest = nullptr;
  QEL_DestroyDeviceHandle_fn DestroyDeviceHandle = nullptr;
  QEL_DestroyRequest_fn DestroyRequest = nullptr;
  QEL_GetError_fn GetError = nullptr;
  QEL_GetErrorString_fn GetErrorString = nullptr;
  QEL_GetPrnDeviceStatus_fn GetPrnDeviceStatus = nullptr;
  QEL_GetRequestCount_fn GetRequestCount = nullptr;
  QEL_GetRequestStatus_fn GetRequestStatus = nullptr;
  QEL_GetResponseValue_fn GetResponseValue = nullptr;
  QEL_OpenDevice_fn OpenDevice = nullptr;
  QEL_PostRequest_fn PostRequest = nullptr;
  QEL_SetDebugLevel_fn SetDebugLevel = nullptr;
  QEL_SetDeviceParam_fn SetDeviceParam = nullptr;
  QEL_WaitForRequestCompleted_fn WaitForRequestCompleted = nullptr;
  QEL_GetNextResponse_fn GetNextResponse = nullptr;
  QEL_PushRequestParam_fn PushRequestParam = nullptr;
  QEL_CloseDevice_fn CloseDevice = nullptr;
  QEL_GetRequestAge_fn GetRequestAge = nullptr;
};

// Functions of libdunmar.so (28 names).
struct DunmarFunctions {
  QEL_OpenDevice_fn OpenDevice = nullptr;
  QEL_CreateDeviceHandle_fn CreateDeviceHandle = nullptr;
  QEL_DestroyDeviceHandle_fn DestroyDeviceHandle = nullptr;
  QEL_DestroyRequest_fn DestroyRequest = nullptr;
  QEL_GetError_fn GetError = nullptr;
  QEL_GetErrorString_fn GetErrorString = nullptr;
  QEL_PostRequest_fn PostRequest = nullptr;
  QEL_SetDebugLevel_fn SetDebugLevel = nullptr;
  QEL_SetDeviceParam_fn SetDeviceParam = nullptr;
  QEL_GetRequestCount_fn GetRequestCount = nullptr;
  QEL_GetRequestStatus_fn GetRequestStatus = nullptr;
  QEL_WaitForRequestCompleted_fn WaitForRequestCompleted = nullptr;
  QEL_GetNextResponse_fn GetNextResponse = nullptr;
  QEL_CloseDevice_fn CloseDevice = nullptr;
  QEL_GetRequestAge_fn GetRequestAge = nullptr;
  QEL_CreateRequestNumber_fn CreateRequest = nullptr;
  QEL_PushRequestParamWord_fn PushRequestParamWord = nullptr;
  QEL_PushRequestParamByte_fn PushRequestParamByte = nullptr;
  QEL_PushRequestParamLong_fn PushRequestParamLong = nullptr;
  QEL_GetResponseValueCount_fn GetResponseValueCount = nullptr;
  QEL_GetResponseValueType_fn GetResponseValueType = nullptr;
  QEL_PopResponseValueText_fn PopResponseValueString = nullptr;
  QEL_PopResponseValueByte_fn PopResponseValueByte = nullptr;
  QEL_PopResponseValueWord_fn PopResponseValueWord = nullptr;
  QEL_PopResponseValueLong_fn PopResponseValueLong = nullptr;
  QEL_PopResponseValueText_fn PopResponseValueQuantity = nullptr;
  QEL_PopResponseValueText_fn PopResponseValueCurrency = nullptr;
  QEL_PopResponseValueText_fn PopResponseValueNumeric = nullptr;
};

// Functions of libQuorinServiceLibrary.so (13 names).
struct QuorinFunctions {
  Port_LoggingStart_fn Port_LoggingStart = nullptr;
  Port_Open_fn Port_Open = nullptr;
  Port_SetBaudRate_fn Port_SetBaudRate = nullptr;
  Port_Close_fn Port_Close = nullptr;
  Port_LoggingStop_fn Port_LoggingStop = nullptr;
  ErrorMessage_fn ErrorMessage = nullptr;
  GetDeviceError_fn GetDeviceError = nullptr;
  GetStatus_CashRegister_fn GetStatus_CashRegister = nullptr;
  GetStatus_Printer_fn GetStatus_Printer = nullptr;
  LBIDRQ_fn LBIDRQ = nullptr;
  LBGETHDR_fn LBGETHDR = nullptr;
  SVCRDMEM_fn SVCRDMEM = nullptr;
  LBSERM_fn LBSERM = nullptr;
};

// Filled by the Bind... functions below; valid once the library is bound.
extern VextalFunctions g_vextal;
extern DunmarFunctions g_dunmar;
extern QuorinFunctions g_quorin;

enum class MakerLibrary { Dunmar, Vextal, Quorin };

// "libdunmar.so", "libvextal.so", "libQuorinServiceLibrary.so".
wxString MakerLibraryFileName(MakerLibrary library);

// The binding table of a library, in table order (for tests and tools).
const LibraryEntry* MakerLibraryTable(MakerLibrary library, size_t* rows);

bool IsMakerLibraryBound(MakerLibrary library);

// The text the fatal reporter gets for a library that failed to bind.
wxString MakerLibraryFatalMessage(MakerLibrary library);

// Shows the fatal message; the GUI sets one that shows an error box
// (caption "Błąd", OK, error icon, no parent). The default writes the
// message to standard error. The process ends with exit code 1 when it
// returns.
using MakerLibraryFatalReporter = void (*)(const wxString& message);
void SetMakerLibraryFatalReporter(MakerLibraryFatalReporter reporter);

// Binds libdunmar.so unless it is bound (DevZelka, DevOraviEJ).
void BindCashRegisterLibrary();
// Binds libvextal.so unless it is bound (DevMurvaQT).
void BindVextalLibrary();
// Binds libQuorinServiceLibrary.so unless it is bound (DevQuorinO).
void BindQuorinLibrary();

// The binding step of a device constructor: with fileMode 0 (the object
// will read a device) binds `library` unless it is bound; with fileMode 1
// (the object will load a saved file) binds nothing, so saved data load on
// a computer without the maker libraries.
void BindMakerLibraryForDevice(MakerLibrary library, int fileMode);
