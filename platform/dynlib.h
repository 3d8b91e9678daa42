// Run-time loading of shared libraries (the stand-in for LoadLibraryW and
// GetProcAddress): a library is looked for in the program's own directory
// first, then through the system's search. Libraries are never unloaded.
//
// All loading goes through the current DynLibLoader, so tests can put a
// counting or failing loader in its place.
#pragma once

#include <wx/string.h>

class DynLibLoader {
 public:
  virtual ~DynLibLoader() = default;
  // The library's handle, or null when it cannot be loaded.
  virtual void* Open(const wxString& fileName) = 0;
  // The address of an exported name, or null when the library lacks it.
  virtual void* Symbol(void* library, const char* name) = 0;
};

// dlopen from ProgramDirectory(), then by bare name; dlsym.
DynLibLoader& SystemDynLibLoader();

// The loader in use; SystemDynLibLoader() unless a test set another.
DynLibLoader& CurrentDynLibLoader();

// Replaces the loader (not owned); null restores the system loader. Set it
// before any worker thread starts.
void SetDynLibLoader(DynLibLoader* loader);

// The directory of the running executable, without a trailing separator;
// empty when it cannot be found.
wxString ProgramDirectory();
