// Images compiled into the archiver, looked up by name without regard to
// case: the window icons "frameicon" (16x16) and "aaaaaaaaa" (32x32) and the
// about box's "logo" (87x81), each stored as PNG bytes. The build draws them
// (art/make_art.py) into a generated source that defines the table below.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/string.h>

#include <cstddef>

struct BuiltinImage {
  const char* name;
  const unsigned char* data;
  size_t size;
};
extern const BuiltinImage kBuiltinImages[];
extern const size_t kBuiltinImageCount;

// The stored bytes of the image `name`; false (outputs untouched) when there
// is none.
[[nodiscard]] bool LoadRcData(const wxString& name, const unsigned char** data, size_t* size);

// A new bitmap decoded from PNG bytes (needs the PNG image handler); an
// invalid bitmap when the bytes do not decode. The caller owns it.
wxBitmap* BitmapFromPngData(const unsigned char* data, size_t size);

// The icon `name`; false when there is no such image or it does not decode.
[[nodiscard]] bool LoadIconResource(const wxString& name, wxIcon* icon);
