// dlopen/dlsym behind DynLibLoader. A file name without a directory is tried
// as <program directory>/<name> and then given to dlopen as it is, which
// applies the system's search (LD_LIBRARY_PATH, the cache, the default
// directories). Each library is opened with RTLD_LOCAL, so two libraries
// exporting the same names (the two request libraries) keep them apart.
#include "dynlib.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

namespace {

class SystemLoader : public DynLibLoader {
 public:
  void* Open(const wxString& fileName) override {
    const std::string name(fileName.utf8_str());
    if (name.empty()) return nullptr;
    if (name.find('/') == std::string::npos) {
      const wxString dir = ProgramDirectory();
      if (!dir.empty()) {
        const std::string local = std::string(dir.utf8_str()) + "/" + name;
        if (access(local.c_str(), F_OK) == 0) {
          // A file that exists in the program's directory but does not load
          // is not replaced by another copy from the system search.
          return dlopen(local.c_str(), RTLD_NOW | RTLD_LOCAL);
        }
      }
    }
    return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  }

  void* Symbol(void* library, const char* name) override {
    if (library == nullptr || name == nullptr) return nullptr;
    return dlsym(library, name);
  }
};

DynLibLoader* g_loader = nullptr;

}  // namespace

DynLibLoader& SystemDynLibLoader() {
  static SystemLoader loader;
  return loader;
}

DynLibLoader& CurrentDynLibLoader() { return g_loader != nullptr ? *g_loader : SystemDynLibLoader(); }

void SetDynLibLoader(DynLibLoader* loader) { g_loader = loader; }

wxString ProgramDirectory() {
  std::string buffer(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", &buffer[0], buffer.size() - 1);
  if (n <= 0) return wxString();
  buffer.resize(static_cast<size_t>(n));
  const size_t slash = buffer.rfind('/');
  if (slash == std::string::npos) return wxString();
  return wxString::FromUTF8(buffer.substr(0, slash == 0 ? 1 : slash));
}
