// The whole read of a device as the report program shows it: the device's
// read cycle (BaseDevice::ReadWith) with the progress window
// DunmarROProgressDlg, and the device's questions after the read (the
// damaged-record question of the record-reading device) asked through a
// Prompt as "Pytanie" Yes/No boxes without a parent.
#pragma once

#include "basedevice.h"
#include "prompt.h"

class wxWindow;

// Reads `device` over `entry` on its worker thread while the GUI thread
// polls it (ReadTiming::pollMs, once a second by default): the progress
// window, owned by `parent`, is shown modeless while the worker runs, its
// gauge follows the progress, its "Anuluj" asks the worker to stop, and it
// is destroyed before the worker is joined. Returns the device's error code
// (0 success; kReadCancelled after "Anuluj" or a No to a question).
[[nodiscard]] int ReadWithProgressWindow(BaseDevice& device, wxWindow* parent, const DeviceDesc& entry,
                                         Prompt& prompt);
