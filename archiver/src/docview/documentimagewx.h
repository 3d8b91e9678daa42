// A decoded or drawn picture (documentImage) as a toolkit image, for the
// windows (the document view's in-memory files) and the documents report.
// Needs the toolkit's core library, but no display.
#pragma once

#include "documentrecords.h"

#include <wx/image.h>

// The image with the same pixels; an invalid image when `image` has no
// pixels or its pixel bytes do not match its size.
wxImage DocumentImageToWx(const documentImage& image);
