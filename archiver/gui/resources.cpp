// Look-up and decoding of the compiled-in images (see resources.h).
#include "resources.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

// Searches kBuiltinImages in order, comparing names without regard to case, so "Logo" finds
// "logo"; the first match wins.
bool LoadRcData(const wxString& name, const unsigned char** data, size_t* size) {
  for (size_t i = 0; i < kBuiltinImageCount; ++i) {
    if (name.CmpNoCase(kBuiltinImages[i].name) == 0) {
      *data = kBuiltinImages[i].data;
      *size = kBuiltinImages[i].size;
      return true;
    }
  }
  return false;
}

wxBitmap* BitmapFromPngData(const unsigned char* data, size_t size) {
  wxLogNull quiet;  // damaged bytes give an invalid bitmap, no message
  wxMemoryInputStream stream(data, size);
  wxImage image;
  // A failed decode returns a new, invalid bitmap rather than null, so the caller always owns an
  // object it can test with IsOk.
  if (!image.LoadFile(stream, wxBITMAP_TYPE_PNG)) return new wxBitmap();
  return new wxBitmap(image);
}

bool LoadIconResource(const wxString& name, wxIcon* icon) {
  const unsigned char* data = nullptr;
  size_t size = 0;
  if (!LoadRcData(name, &data, &size)) return false;
  // Silences wx logging so undecodable bytes only make this return false.
  wxLogNull quiet;
  wxMemoryInputStream stream(data, size);
  wxImage image;
  if (!image.LoadFile(stream, wxBITMAP_TYPE_PNG)) return false;
  icon->CopyFromBitmap(wxBitmap(image));
  // The result is the icon's own validity after the copy.
  return icon->IsOk();
}
