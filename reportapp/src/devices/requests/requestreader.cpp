// The request scheme of the request libraries: opening, single requests,
// pipelined block reads and closing.
#include "requestreader.h"

#include "cp1250.h"

#include <wx/arrstr.h>
#include <wx/utils.h>

#include <algorithm>
#include <cassert>

namespace {

// The request-scheme functions both request libraries bind under the same
// names.
template <class Functions>
QelLibrary QelLibraryOfFunctions(const Functions& f) {
  // Copies each of the fourteen request-scheme function pointers by name, so it compiles for any
  // binding type with members of these names and matching pointer types; the two overloads below
  // differ only in the binding they copy from.
  QelLibrary q;
  q.CreateDeviceHandle = f.CreateDeviceHandle;
  q.SetDeviceParam = f.SetDeviceParam;
  q.OpenDevice = f.OpenDevice;
  q.GetError = f.GetError;
  q.GetErrorString = f.GetErrorString;
  q.CloseDevice = f.CloseDevice;
  q.DestroyDeviceHandle = f.DestroyDeviceHandle;
  q.DestroyRequest = f.DestroyRequest;
  q.PostRequest = f.PostRequest;
  q.WaitForRequestCompleted = f.WaitForRequestCompleted;
  q.GetRequestStatus = f.GetRequestStatus;
  q.GetRequestCount = f.GetRequestCount;
  q.GetNextResponse = f.GetNextResponse;
  q.GetRequestAge = f.GetRequestAge;
  return q;
}

}  // namespace

QelLibrary QelLibraryOf(const DunmarFunctions& f) { return QelLibraryOfFunctions(f); }

QelLibrary QelLibraryOf(const VextalFunctions& f) { return QelLibraryOfFunctions(f); }

RequestPacing PacingFromSerialParams(const wxString& defParams) {
  // Second piece of the text split at ',' and ';'.
  wxString speedText;
  bool hasSecond = false;
  int piece = 0;
  // Characters before the first ',' or ';' (the port) are skipped; the second separator ends the
  // scan. So "COM1,,8" leaves the speed text empty, and the speed stays 9600.
  for (wxUniChar c : defParams) {
    if (c == ',' || c == ';') {
      if (++piece == 2) break;
      continue;
    }
    if (piece == 1) speedText += c;
  }
  // Without any separator the whole text is the port, so the default speed holds.
  hasSecond = piece >= 1;
  long speed = 9600;
  long parsed = 0;
  // A text that ToLong rejects, or a value of 0 or less, keeps 9600. For example, "COM1,abc" gives
  // depth 3 and 5000 ms.
  if (hasSecond && !speedText.empty() && speedText.ToLong(&parsed, 10) && parsed >= 1) speed = parsed;
  RequestPacing pacing;
  // Faster links keep the defaults of RequestPacing: 5000 ms and depth 10.
  if (speed > 9600) return pacing;
  pacing.depth = 3;
  // The division is integer division, and the loop takes floor(log2). For 2400 the ratio is 4, it
  // halves twice, log2 is 2, and the time-out is 15000 ms. For 7200 the ratio is 1, which gives
  // 5000 ms.
  long ratio = 9600 / speed;  // 1 .. 9600
  int log2 = 0;
  while (ratio > 1) {
    ratio >>= 1;
    ++log2;
  }
  pacing.timeoutMs = (log2 + 1) * 5000;
  return pacing;
}

RequestReader::RequestReader(BaseDevice& device, const QelLibrary& library,
                             const RequestReaderOptions& options)
    : owner_(device), lib_(library), options_(options) {}

// A reader that goes out of scope, even after a failed step, releases its requests, device and
// handle.
RequestReader::~RequestReader() { Close(); }

wxString RequestReader::ErrorString(int number) const {
  const char* text = lib_.GetErrorString(number, "pl");
  // The library's text comes in code page 1250 and is converted here; a null text gives the empty
  // text.
  return text != nullptr ? Cp1250ToString(text) : wxString();
}

void RequestReader::FailWithLibraryError(int number) {
  // Number 0 is replaced by kReadNoDevice, so a failure never reaches the device as code 0.
  if (number == 0) {
    // The library failed without giving a number: never a success code.
    owner_.SetError(kReadNoDevice, wxString::FromUTF8("Nie można utworzyć urządzenia"));
    return;
  }
  owner_.SetError(number, ErrorString(number));
}

bool RequestReader::Open() {
  // Precondition: the reader is fresh or closed.
  assert(handle_ == nullptr && device_ == nullptr);
  DeviceDesc& entry = owner_.connectionEntry;
  const bool tcp = entry.connection == "TCP/IP";
  handle_ = lib_.CreateDeviceHandle(tcp ? QEL_KIND_TCPIP : QEL_KIND_SERIAL);
  if (handle_ == nullptr) {
    owner_.SetError(kReadNoDevice, wxString::FromUTF8("Nie można utworzyć urządzenia"));
    return false;
  }
  // Without the option, a TCP/IP connection keeps the default pacing of 5000 ms and depth 10.
  if (!tcp || options_.pacingForEveryConnection) pacing_ = PacingFromSerialParams(entry.defParams);
  // This writes to the device's own connection entry, so the change stays after Close. Repeating
  // it changes nothing.
  if ((entry.flags & FLAG_RTSCTS_ONLY) != 0) entry.defParams.Replace(",H", ",R");
  if (!tcp) {
    const std::string params = StringToCp1250(entry.defParams);
    lib_.SetDeviceParam(handle_, QEL_PARAM_SERIAL, params.c_str());
  } else {
    // The text is "host:port", split with no escape character. Pieces after the second are
    // ignored, and a missing port sets no port parameter.
    const wxArrayString pieces = wxSplit(entry.defParams, ':', '\0');
    if (pieces.size() >= 1) {
      const std::string host = StringToCp1250(pieces[0]);
      lib_.SetDeviceParam(handle_, QEL_PARAM_HOST, host.c_str());
    }
    if (pieces.size() >= 2) {
      const std::string port = StringToCp1250(pieces[1]);
      lib_.SetDeviceParam(handle_, QEL_PARAM_PORT, port.c_str());
    }
  }
  device_ = lib_.OpenDevice(handle_);
  if (device_ == nullptr) {
    // The error number is read from the handle before the handle is destroyed.
    const int number = lib_.GetError(handle_);
    lib_.DestroyDeviceHandle(handle_);
    handle_ = nullptr;
    FailWithLibraryError(number);
    return false;
  }
  if (options_.sendTimeoutParam) {
    // Four times the time-out: 20000 ms at the default, 80000 ms at 1200 baud.
    const int timeout = 4 * pacing_.timeoutMs;
    lib_.SetDeviceParam(handle_, QEL_PARAM_TIMEOUT, &timeout);
  }
  return true;
}

bool RequestReader::Single(const CreateFn& create, const AnswerFn& answer, const wxString& failText) {
  assert(device_ != nullptr && single_ == nullptr);
  for (;;) {
    // Cancellation is checked before every try, the repeats included.
    if (owner_.IsCancelRequested()) {
      owner_.SetCancelled();
      return false;
    }
    single_ = create(device_);
    if (single_ == nullptr) {
      // A request the library could not create counts as one try.
      const int number = lib_.GetError(device_);
      // singleTriesLeft_ is shared by every Single call of this reader and is never reset. Once
      // all five repeats are spent, any later failure fails at once.
      if (singleTriesLeft_ > 0) {
        --singleTriesLeft_;
        continue;
      }
      FailWithLibraryError(number);
      return false;
    }
    lib_.PostRequest(single_, 0);
    // A request still pending after the wait has a status other than OK, so it is repeated like a
    // failed one.
    lib_.WaitForRequestCompleted(single_, pacing_.timeoutMs);
    const int status = lib_.GetRequestStatus(single_);
    if (status != QEL_STATUS_OK) {
      lib_.DestroyRequest(single_);
      single_ = nullptr;
      if (singleTriesLeft_ > 0) {
        --singleTriesLeft_;
        continue;
      }
      owner_.SetError(kReadLostConnection, failText);
      return false;
    }
    const bool usable = answer(single_);
    lib_.DestroyRequest(single_);
    single_ = nullptr;
    // An unusable answer is not repeated; the read fails at once.
    if (!usable) {
      owner_.SetError(kReadLostConnection, failText);
      return false;
    }
    return true;
  }
}

bool RequestReader::ReadBlocks(const std::vector<int64_t>& keys, BlockClient& client) {
  assert(device_ != nullptr && table_.empty());
  // One entry per key, in the given order. A duplicate key gets its own entry.
  table_.reserve(keys.size());
  for (int64_t key : keys) {
    PendingRequest entry;
    entry.key = key;
    table_.push_back(entry);
  }
  int pacingCounter = kFirstYieldAfterPasses;
  // A library that hands out responses without end cannot hold the read in
  // one pass.
  const size_t responsesPerPass = keys.size() + static_cast<size_t>(pacing_.depth) + 16;
  for (;;) {
    if (owner_.IsCancelRequested()) {
      owner_.SetCancelled();
      return false;
    }

    // Posting: keep up to `depth` requests in flight.
    while (lib_.GetRequestCount(device_, 1) < pacing_.depth) {
      // The first entry without a request is taken, so a key freed for re-posting goes out before
      // any later key that has not been posted yet.
      auto next = std::find_if(table_.begin(), table_.end(),
                               [](const PendingRequest& e) { return e.request == nullptr; });
      if (next == table_.end()) break;
      QEL_REQUEST request = client.CreateBlockRequest(device_, next->key);
      if (request == nullptr) {
        // Counted as one try of this key; the key is posted again on a
        // later pass.
        const int number = lib_.GetError(device_);
        next->lastStatus = number;
        if (--next->triesLeft <= 0) {
          FailWithLibraryError(number);
          return false;
        }
        // Posting stops for this pass, so responses are collected and stale requests checked
        // before this key is tried again.
        break;
      }
      lib_.PostRequest(request, 0);
      next->request = request;
    }

    // Collecting.
    for (size_t n = 0; n < responsesPerPass; ++n) {
      QEL_REQUEST response = lib_.GetNextResponse(device_);
      if (response == nullptr) break;
      auto entry = std::find_if(table_.begin(), table_.end(),
                                [response](const PendingRequest& e) { return e.request == response; });
      // A response that matches no entry is destroyed and skipped.
      if (entry == table_.end()) {
        lib_.DestroyRequest(response);
        continue;
      }
      const int status = lib_.GetRequestStatus(response);
      if (status == QEL_STATUS_OK) {
        const bool usable = client.StoreAnswer(response, entry->key);
        lib_.DestroyRequest(response);
        if (usable) {
          // Erasing keeps the order of the other entries. The loop then looks the next response up
          // again, so the invalidated iterator is not reused.
          table_.erase(entry);
          continue;
        }
        entry->request = nullptr;
        entry->lastStatus = status;
        if (--entry->triesLeft <= 0) {
          owner_.SetError(kReadLostConnection, client.UnusableAnswerText(entry->key));
          return false;
        }
        continue;
      }
      entry->request = nullptr;
      entry->lastStatus = status;
      // The try is spent before the client decides. Drop removes the key even when no tries are
      // left.
      --entry->triesLeft;
      lib_.DestroyRequest(response);
      if (client.OnFailedStatus(entry->key, status) == BlockClient::StatusAction::Drop) {
        table_.erase(entry);
        continue;
      }
      if (entry->triesLeft <= 0) {
        owner_.SetError(status, ErrorString(status));
        return false;
      }
    }

    // Stale requests: pending longer than the time-out.
    for (PendingRequest& entry : table_) {
      // Only requests still pending and older than the time-out are destroyed. Their entries are
      // then free for re-posting on the next pass.
      if (entry.request == nullptr) continue;
      if (lib_.GetRequestStatus(entry.request) != QEL_STATUS_PENDING) continue;
      if (lib_.GetRequestAge(entry.request) <= pacing_.timeoutMs) continue;
      lib_.DestroyRequest(entry.request);
      entry.request = nullptr;
      entry.lastStatus = QEL_STATUS_TIMEOUT;
      if (--entry.triesLeft <= 0) {
        owner_.SetError(QEL_STATUS_TIMEOUT, ErrorString(QEL_STATUS_TIMEOUT));
        return false;
      }
    }

    // Progress is set before the empty check, so the last pass reports zero keys left.
    owner_.progress = client.ProgressPercent(table_.size());
    if (table_.empty()) return true;

    // Pacing.
    if (--pacingCounter <= 0) {
      wxThread::Yield();
      pacingCounter = kYieldEveryPasses;
    }
    if (owner_.timing.passSleepMs > 0) wxMilliSleep(static_cast<unsigned long>(owner_.timing.passSleepMs));
  }
}

// Only the requests are destroyed; the entries stay until the table is cleared.
void RequestReader::DestroyTableRequests() {
  for (PendingRequest& entry : table_) {
    if (entry.request != nullptr) lib_.DestroyRequest(entry.request);
    entry.request = nullptr;
  }
}

void RequestReader::Close() {
  // Requests are destroyed before the device is closed, and the device before its handle. Each
  // pointer is set to null, so a second Close does nothing.
  if (single_ != nullptr) lib_.DestroyRequest(single_);
  single_ = nullptr;
  DestroyTableRequests();
  table_.clear();
  if (device_ != nullptr) lib_.CloseDevice(device_);
  device_ = nullptr;
  if (handle_ != nullptr) lib_.DestroyDeviceHandle(handle_);
  handle_ = nullptr;
}
