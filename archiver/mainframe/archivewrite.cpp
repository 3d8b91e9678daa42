// A write of the archive that the main window waits for (see
// archivewrite.h).
#include "archivewrite.h"

#include "nkebusywait.h"
#include "nkeprogressbar.h"
#include "nkestorage.h"

#include <wx/app.h>
#include <wx/window.h>

#include <chrono>
#include <future>
#include <thread>

namespace nkewrite {

namespace {

// How long the window's thread waits for the write between two rounds of
// its events: the window answers within this.
constexpr int kSliceMs = 40;
// How often the progress window's gauge moves.
constexpr int kPulseEveryMs = 250;

}  // namespace

wxString WaitingText(const wxString& heldFile) {
  const wxString what =
      heldFile.empty() ? wxString(L"archiwum")
                       : wxString(L"pliku archiwum „") + NKEStorage::ShownName(heldFile) + wxString(L"”");
  // One literal per part, so that grepping the text finds this line.
  // clang-format off
  return wxString(L"Czekanie na dostęp do ") + what + wxString(L", którego używa teraz inny program. Naciśnij „Przerwij”, aby zrezygnować; archiwum nie zostanie zmienione.");
  // clang-format on
}

int Run(wxWindow* parent, const wxString& doing, const std::function<int()>& write,
        const std::function<bool()>& closing) {
  NKEBusyWait busy(NKEStorage::kBusyTimeoutMs);
  std::packaged_task<int()> task([&busy, &write] {
    const NKEBusyWaitScope watched(busy);
    return write();
  });
  std::future<int> done = task.get_future();
  parent->Disable();
  std::thread worker(std::move(task));

  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point pulsed = start;
  NKEProgressBar* dialog = nullptr;
  while (done.wait_for(std::chrono::milliseconds(kSliceMs)) != std::future_status::ready) {
    if (closing && closing()) busy.GiveUp();
    wxString held;
    const bool waiting = busy.Waiting(&held);
    const Clock::time_point now = Clock::now();
    if (dialog == nullptr && (waiting || now - start >= std::chrono::milliseconds(kShowAfterMs))) {
      dialog = new NKEProgressBar(parent);
      dialog->Show();
    }
    if (dialog != nullptr) {
      dialog->SetStatus(waiting ? WaitingText(held) : doing);
      dialog->AllowAbort(waiting && !busy.GivenUp());
      if (dialog->IsCancelled()) busy.GiveUp();
      if (now - pulsed >= std::chrono::milliseconds(kPulseEveryMs)) {
        dialog->Pulse();
        pulsed = now;
      }
    }
    wxTheApp->Yield(true);
  }
  worker.join();
  if (dialog != nullptr) {
    dialog->Hide();
    dialog->Destroy();
  }
  parent->Enable();
  return done.get();
}

}  // namespace nkewrite
