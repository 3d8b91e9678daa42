// A write of the archive that the main window waits for (deleting a volume
// or a register): it runs on a thread of its own, so that the window keeps
// painting and answering while the write waits for another program that
// holds a database it must change (nkebusywait.h).
//
// States: RUNNING (the thread started, the main window disabled, nothing
// shown) -> SHOWN (the progress window up, once the write has taken longer
// than kShowAfterMs or begins to wait for another program; it says what is
// done, or what is waited for, naming the file held when it is known;
// "Przerwij" can be pressed only while the write waits, and gives the wait
// up: the write then fails with NKE_ARCHIVE_BUSY and changes nothing) ->
// ENDED (the thread joined, the progress window destroyed, the main window
// enabled again). The write's own result and message are the caller's to
// show.
#pragma once

#include <wx/string.h>

#include <functional>

class wxWindow;

namespace nkewrite {

// How long a write runs before the progress window shows what it does.
constexpr int kShowAfterMs = 400;

// Runs `write` (its result code is returned) as above; `doing` is what the
// progress window says while the write does not wait ("Usuwanie ...").
// `write` runs on another thread: it may use only what it captured and the
// storage's static operations, which show nothing. Once `closing` (when
// set) answers true, the program is to close: a wait is given up as by
// "Przerwij".
int Run(wxWindow* parent, const wxString& doing, const std::function<int()>& write,
        const std::function<bool()>& closing = nullptr);

// What the progress window says while a write or an add waits for another
// program: the file it holds (absolute; empty: not known), and that
// "Przerwij" gives up without changing the archive.
wxString WaitingText(const wxString& heldFile);

}  // namespace nkewrite
