/* The maker's device libraries as the report program binds them.
 *
 * libdunmar.so and libvextal.so implement one request interface (functions
 * prefixed QEL_, Windows API calling convention on the home platform);
 * libQuorinServiceLibrary.so is a port-and-command interface (C calling
 * convention). The program never links them: it resolves every name below at
 * run time into variables of the function-pointer types declared here, and
 * the stand-in libraries in devsim/ define their exports against the same
 * types, so a mismatch is a compile error on both sides.
 *
 * Ownership and lifetimes, for every function:
 *  - Handles (QEL_HANDLE), devices (QEL_DEVICE) and requests (QEL_REQUEST)
 *    are opaque; null means failure. The caller destroys what it created:
 *    a request with QEL_DestroyRequest (also one that QEL_GetNextResponse
 *    handed back), a device with QEL_CloseDevice, a handle with
 *    QEL_DestroyDeviceHandle. A request stays valid until it is destroyed,
 *    whatever its status.
 *  - Texts passed in are NUL-terminated 8-bit strings in the system code page
 *    (Windows-1250); the library copies what it keeps.
 *  - Texts handed back through a caller's buffer (Pop...String/Numeric,
 *    GetResponseValue) are NUL-terminated and cut to size - 1 bytes.
 *  - QEL_GetErrorString returns a text owned by the library that stays valid
 *    until the library is unloaded (the program never unloads it).
 *  - The text pointers stored by LBGETHDR, LBIDRQ and SVCRDMEM point into
 *    the library's own storage and stay valid until the next call into the
 *    library; the caller copies them at once and frees nothing.
 *  - Values of one and two bytes are unsigned (uint8_t, uint16_t); 32-bit
 *    values travel as uint32_t, their sign is the caller's interpretation.
 */
#ifndef MERAK_MAKERLIB_H
#define MERAK_MAKERLIB_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32) && !defined(_WIN64)
#define QEL_CALL __stdcall
#define QSL_CALL __cdecl
#else
#define QEL_CALL
#define QSL_CALL
#endif

/* ---- Request interface: libdunmar.so, libvextal.so ---------------------- */

typedef struct QelHandleTag* QEL_HANDLE;
typedef struct QelDeviceTag* QEL_DEVICE;
typedef struct QelRequestTag* QEL_REQUEST;

/* QEL_CreateDeviceHandle kinds. */
#define QEL_KIND_SERIAL 1
#define QEL_KIND_TCPIP 3

/* QEL_SetDeviceParam ids. The value is a const char* for the texts and a
 * const int* for the time-out (read at the call; libvextal only, after
 * opening). */
#define QEL_PARAM_SERIAL 0x20001
#define QEL_PARAM_HOST 0x20005
#define QEL_PARAM_PORT 0x20006
#define QEL_PARAM_TIMEOUT 0x2000a

/* Request statuses the program relies on. */
#define QEL_STATUS_OK 0
#define QEL_STATUS_TIMEOUT 0x10003 /* the program's own number for a stale request */
#define QEL_STATUS_PENDING 0x10004
#define QEL_STATUS_RECORD_DAMAGED 0x430033 /* libdunmar: damaged fiscal-memory record */
#define QEL_STATUS_RECORD_SKIP1 0x4303EF   /* libdunmar: record index skipped, not counted */
#define QEL_STATUS_RECORD_SKIP2 0x430404

/* libdunmar request numbers. */
#define QEL_CMD_HEADER 18
#define QEL_CMD_RECORD 405
#define QEL_CMD_UNIQUE_NUMBER 406
#define QEL_CMD_MODEL 501
#define QEL_CMD_READ_MEMORY 5000

/* Response value type letters (QEL_GetResponseValueType); 0 when no value
 * is left. */
#define QEL_VALUE_BYTE 'B'
#define QEL_VALUE_LONG 'L'
#define QEL_VALUE_NUMERIC 'N'
#define QEL_VALUE_STRING 'S'
#define QEL_VALUE_WORD 'V'

/* Shared by both request libraries. */
typedef QEL_HANDLE(QEL_CALL* QEL_CreateDeviceHandle_fn)(int kind);
typedef void(QEL_CALL* QEL_SetDeviceParam_fn)(QEL_HANDLE handle, int id, const void* value);
typedef QEL_DEVICE(QEL_CALL* QEL_OpenDevice_fn)(QEL_HANDLE handle);
/* `object` is a QEL_HANDLE or a QEL_DEVICE; the number of its last failure. */
typedef int(QEL_CALL* QEL_GetError_fn)(void* object);
typedef const char*(QEL_CALL* QEL_GetErrorString_fn)(int error, const char* language);
typedef void(QEL_CALL* QEL_CloseDevice_fn)(QEL_DEVICE device);
typedef void(QEL_CALL* QEL_DestroyDeviceHandle_fn)(QEL_HANDLE handle);
typedef void(QEL_CALL* QEL_DestroyRequest_fn)(QEL_REQUEST request);
typedef void(QEL_CALL* QEL_PostRequest_fn)(QEL_REQUEST request, int flags);
typedef void(QEL_CALL* QEL_WaitForRequestCompleted_fn)(QEL_REQUEST request, int timeoutMs);
typedef int(QEL_CALL* QEL_GetRequestStatus_fn)(QEL_REQUEST request);
/* Requests of the device posted and neither handed out by
 * QEL_GetNextResponse nor destroyed; `which` is 1. */
typedef int(QEL_CALL* QEL_GetRequestCount_fn)(QEL_DEVICE device, int which);
typedef QEL_REQUEST(QEL_CALL* QEL_GetNextResponse_fn)(QEL_DEVICE device);
/* Milliseconds since the request was posted. */
typedef int(QEL_CALL* QEL_GetRequestAge_fn)(QEL_REQUEST request);
typedef void(QEL_CALL* QEL_SetDebugLevel_fn)(int level);

/* libdunmar.so: numeric commands, typed values popped in response order.
 * Every Pop returns 0 when the next value had the function's type and was
 * taken, non-zero otherwise (nothing is taken then). */
typedef QEL_REQUEST(QEL_CALL* QEL_CreateRequestNumber_fn)(QEL_DEVICE device, int command);
typedef void(QEL_CALL* QEL_PushRequestParamByte_fn)(QEL_REQUEST request, uint8_t value);
typedef void(QEL_CALL* QEL_PushRequestParamWord_fn)(QEL_REQUEST request, uint16_t value);
typedef void(QEL_CALL* QEL_PushRequestParamLong_fn)(QEL_REQUEST request, uint32_t value);
typedef int(QEL_CALL* QEL_GetResponseValueCount_fn)(QEL_REQUEST request);
typedef int(QEL_CALL* QEL_GetResponseValueType_fn)(QEL_REQUEST request);
typedef int(QEL_CALL* QEL_PopResponseValueByte_fn)(QEL_REQUEST request, uint8_t* value);
typedef int(QEL_CALL* QEL_PopResponseValueWord_fn)(QEL_REQUEST request, uint16_t* value);
typedef int(QEL_CALL* QEL_PopResponseValueLong_fn)(QEL_REQUEST request, uint32_t* value);
/* String, numeric (decimal text), quantity and currency values: into a
 * buffer of `size` bytes (the program passes 1024). */
typedef int(QEL_CALL* QEL_PopResponseValueText_fn)(QEL_REQUEST request, char* buffer, int size);

/* libvextal.so: named commands and named values. */
typedef QEL_REQUEST(QEL_CALL* QEL_CreateRequestName_fn)(QEL_DEVICE device, const char* command);
typedef void(QEL_CALL* QEL_PushRequestParam_fn)(QEL_REQUEST request, const char* name, const char* value);
/* 0 when the named value was copied into the buffer. */
typedef int(QEL_CALL* QEL_GetResponseValue_fn)(QEL_REQUEST request, const char* name, char* buffer, int size);
/* `which` is 1; status 0 means ready. Returns 0 when both were stored. */
typedef int(QEL_CALL* QEL_GetPrnDeviceStatus_fn)(QEL_DEVICE device, int which, int* status, int* second);

/* ---- Port-and-command interface: libQuorinServiceLibrary.so ------------- */

/* Port_Open speed word: the baud rate OR-ed with these bits. */
#define QSL_HANDSHAKE_HARDWARE 0x80000000u
#define QSL_HANDSHAKE_SOFTWARE 0x40000000u
#define QSL_DATA_BITS_NOT_8 0x20000000u
#define QSL_PARITY_EVEN 0x10000000u
#define QSL_PARITY_ODD 0x08000000u

/* GetStatus_CashRegister fills all three words; the program reads word[2]. */
typedef struct QslCashRegisterStatus {
  uint32_t word[3];
} QslCashRegisterStatus;

/* GetStatus_Printer (bound, never called). */
typedef struct QslPrinterStatus {
  uint32_t word[4];
} QslPrinterStatus;

/* LBIDRQ: the first two words receive the model name and firmware version. */
typedef struct QslIdentity {
  const char* modelName;
  const char* version;
} QslIdentity;

/* Results: 0 success, otherwise the library's error number. */
typedef void(QSL_CALL* Port_Close_fn)(void);
typedef void(QSL_CALL* Port_LoggingStop_fn)(void);
typedef int(QSL_CALL* Port_LoggingStart_fn)(const char* path);
typedef int(QSL_CALL* Port_Open_fn)(const char* port, uint32_t speed);
typedef int(QSL_CALL* Port_SetBaudRate_fn)(uint32_t speed);
/* The text of an error number, owned by the library (as QEL_GetErrorString). */
typedef const char*(QSL_CALL* ErrorMessage_fn)(int error);
typedef int(QSL_CALL* GetDeviceError_fn)(void);
typedef int(QSL_CALL* GetStatus_CashRegister_fn)(QslCashRegisterStatus* status);
typedef int(QSL_CALL* GetStatus_Printer_fn)(QslPrinterStatus* status);
/* Error-handling mode (the program passes 3); 0 or -25 are both accepted. */
typedef int(QSL_CALL* LBSERM_fn)(int mode);
/* The device header, NUL-terminated, in the Mazovia code page. */
typedef int(QSL_CALL* LBGETHDR_fn)(const char** header);
typedef int(QSL_CALL* LBIDRQ_fn)(QslIdentity* identity);
/* `length` bytes (the program asks 256) from `offset`, as 2 * length hex
 * digits. */
typedef int(QSL_CALL* SVCRDMEM_fn)(uint32_t offset, int length, const char** hex);

#ifdef __cplusplus
}
#endif

#endif /* MERAK_MAKERLIB_H */
