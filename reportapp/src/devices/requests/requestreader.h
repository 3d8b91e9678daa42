// The request scheme through which the devices of the two request libraries
// (libdunmar.so, libvextal.so) read a fiscal memory, on the device's worker
// thread: open the device from the connection entry, send single requests
// one at a time with a shared budget of retries, read many blocks with
// several requests in flight, re-posting the ones that fail, go stale or
// answer with data the device cannot use, and close everything that was
// opened or created.
//
// States: CLOSED --Open--> OPEN --Single/ReadBlocks--> OPEN --Close--> CLOSED.
// A failing step leaves its code and text in the device (errorCode,
// errorText) and returns false; the caller then closes. Close destroys every
// request still held (the single one and every block request in flight), so
// the library is left with no request alive.
#pragma once

#include "basedevice.h"
#include "makerbinding.h"
#include "makerlib.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

// The functions that both request libraries share, with the same meaning.
struct QelLibrary {
  QEL_CreateDeviceHandle_fn CreateDeviceHandle = nullptr;
  QEL_SetDeviceParam_fn SetDeviceParam = nullptr;
  QEL_OpenDevice_fn OpenDevice = nullptr;
  QEL_GetError_fn GetError = nullptr;
  QEL_GetErrorString_fn GetErrorString = nullptr;
  QEL_CloseDevice_fn CloseDevice = nullptr;
  QEL_DestroyDeviceHandle_fn DestroyDeviceHandle = nullptr;
  QEL_DestroyRequest_fn DestroyRequest = nullptr;
  QEL_PostRequest_fn PostRequest = nullptr;
  QEL_WaitForRequestCompleted_fn WaitForRequestCompleted = nullptr;
  QEL_GetRequestStatus_fn GetRequestStatus = nullptr;
  QEL_GetRequestCount_fn GetRequestCount = nullptr;
  QEL_GetNextResponse_fn GetNextResponse = nullptr;
  QEL_GetRequestAge_fn GetRequestAge = nullptr;
};

QelLibrary QelLibraryOf(const DunmarFunctions& f);
QelLibrary QelLibraryOf(const VextalFunctions& f);

// Request time-out and pipeline depth of a read.
struct RequestPacing {
  int timeoutMs = 5000;
  int depth = 10;
};

// From a serial parameter text "port,speed,...": the pieces are split at
// every ',' and ';' (empty pieces count) and the second is the speed in
// decimal; a missing, non-numeric or non-positive speed counts as 9600.
// Above 9600: 5000 ms, depth 10. At 9600 or less: depth 3 and
// (floor(log2(9600 / speed)) + 1) * 5000 ms (9600 -> 5000, 4800 -> 10000,
// 2400 -> 15000, 1200 -> 20000, 7200 -> 5000).
RequestPacing PacingFromSerialParams(const wxString& defParams);

// The request time-out, pipeline depth and start of the pacing counter.
constexpr int kSingleRequestTries = 5;  // repetitions shared by all single requests
constexpr int kBlockTries = 5;          // sends of one block
constexpr int kFirstYieldAfterPasses = 100;
constexpr int kYieldEveryPasses = 500;

// What a device adds to a block read.
class BlockClient {
 public:
  enum class StatusAction {
    Retry,  // the common rule: re-post while tries are left, else fail
    Drop,   // the key leaves the table without data and without failing
  };
  virtual ~BlockClient() = default;
  // Creates the block request for `key` with its parameters; null when the
  // library gives no request.
  virtual QEL_REQUEST CreateBlockRequest(QEL_DEVICE device, int64_t key) = 0;
  // Takes the answer of a request that completed with status 0. False when
  // the answer is unusable (a wrong length, a digit pair that is not hex, no
  // text): nothing of it is kept, and it is a failed try of the key, posted
  // again while tries are left; when they run out the read fails with
  // kReadLostConnection and UnusableAnswerText(key).
  [[nodiscard]] virtual bool StoreAnswer(QEL_REQUEST response, int64_t key) = 0;
  virtual wxString UnusableAnswerText(int64_t key) const = 0;
  // A block answered with a failed status (the entry has already lost its
  // request and one try).
  virtual StatusAction OnFailedStatus(int64_t key, int status) { return StatusAction::Retry; }
  // Percent done with `left` keys still in the table.
  virtual int ProgressPercent(size_t left) const = 0;
};

struct RequestReaderOptions {
  // Time-out and depth from the speed for every connection (else "RS232"
  // only; "TCP/IP" then keeps 5000 ms and depth 10).
  bool pacingForEveryConnection = false;
  // After opening, QEL_SetDeviceParam(0x2000a, 4 x time-out) (libvextal).
  bool sendTimeoutParam = false;
};

class RequestReader {
 public:
  RequestReader(BaseDevice& device, const QelLibrary& library, const RequestReaderOptions& options);
  ~RequestReader();
  RequestReader(const RequestReader&) = delete;
  RequestReader& operator=(const RequestReader&) = delete;

  // Opens the device from the device's connectionEntry (replacing ",H" by
  // ",R" in its defParams when the entry's flags hold FLAG_RTSCTS_ONLY).
  // False: -1 "Nie można utworzyć urządzenia" without a handle, or the
  // library's number and text when the device does not open.
  [[nodiscard]] bool Open();

  // Creates the request (command and parameters) on the open device.
  using CreateFn = std::function<QEL_REQUEST(QEL_DEVICE device)>;
  // Takes the answer of a request that completed with status 0; false when
  // the answer is unusable (the read fails with -3 and `failText`).
  using AnswerFn = std::function<bool(QEL_REQUEST request)>;

  // One single request: cancel check, create, post, wait, status. A failed
  // status is repeated while the shared budget lasts, then the read fails
  // with -3 and `failText`.
  [[nodiscard]] bool Single(const CreateFn& create, const AnswerFn& answer, const wxString& failText);

  // Reads every key (ascending order of posting) with up to depth requests
  // in flight. True when the table emptied without a failure.
  [[nodiscard]] bool ReadBlocks(const std::vector<int64_t>& keys, BlockClient& client);

  // Destroys every request still held, closes the device, destroys the
  // handle. Safe to call more than once.
  void Close();

  const RequestPacing& pacing() const { return pacing_; }
  QEL_DEVICE device() const { return device_; }

 private:
  struct PendingRequest {
    QEL_REQUEST request = nullptr;
    int64_t key = 0;
    int triesLeft = kBlockTries;
    int lastStatus = 0;
  };

  // Sets the device's error from a library error number.
  void FailWithLibraryError(int number);
  wxString ErrorString(int number) const;
  void DestroyTableRequests();

  BaseDevice& owner_;
  QelLibrary lib_;
  RequestReaderOptions options_;
  RequestPacing pacing_;
  QEL_HANDLE handle_ = nullptr;
  QEL_DEVICE device_ = nullptr;
  QEL_REQUEST single_ = nullptr;
  int singleTriesLeft_ = kSingleRequestTries;
  std::vector<PendingRequest> table_;
};
