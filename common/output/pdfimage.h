// Conversion of the toolkit's images into the PDF writer's RGB pixels, for
// the report writers that place a ReportDocument's images in a PDF.
#pragma once

#include <wx/image.h>

#include "pdfwriter.h"

// 8-bit RGB of `image`, transparency laid over white: an alpha channel is
// blended, mask-coloured pixels become white. An invalid or empty image
// gives width and height 0, which PdfWriter::Image refuses.
PdfRgbImage PdfImageFromWxImage(const wxImage& image);
