// Loading a data file into a device object for the report runner: memory
// images through a private copy (imagesource.cpp), record files through the
// device's own load operation.
#pragma once

#include "basedevice.h"

#include <wx/string.h>

class ImageDevice;

// Loads `path` into `device` as the report program's "load from file" does;
// false with `error` set when the device refuses the file.
[[nodiscard]] bool LoadDataFile(BaseDevice& device, const wxString& path, wxString& error);

// The memory-image part of LoadDataFile (see imagesource.cpp).
[[nodiscard]] bool LoadImageDataFile(ImageDevice& device, const wxString& path, wxString& error);
