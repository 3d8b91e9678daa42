// Loading a data file into a device object for the report runner and the
// mutation sweep: through the program's own load (LoadSavedData,
// dataload.h), from a private copy (datafile.cpp).
#pragma once

#include "basedevice.h"
#include "dataload.h"
#include "devicedesc.h"

#include <wx/string.h>

// Loads `path` into `device` (a fresh object of `entry`'s device class made
// for files) as the report program's "load from file" does: true with
// `load` filled when the run could go on to its report, which is when the
// program would have taken the data (load.usable); false with `error` set
// to the program's refusal, or to why the file could not be handed to it.
[[nodiscard]] bool LoadDataFile(BaseDevice& device, const DeviceDesc& entry, const wxString& path,
                                SavedDataLoad& load, wxString& error);
