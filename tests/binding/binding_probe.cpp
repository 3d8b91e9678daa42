// Test driver of the library binding: binds as the device constructors will
// and reports what happened.
//
//   binding_probe <steps...>
//     dunmar|vextal|quorin   the constructor of a device of that family with
//                            file mode 0 (binds unless bound)
//     file                   a constructor with file mode 1 (binds nothing)
//     reporter               installs a fatal reporter that prints
//                            "REPORTED: <message>" on standard output
// After the steps it prints "opens=<n> bound=<d><v><q>" and exits 0; a
// failed bind ends the process with exit code 1 inside the step.
#include "dynlib.h"
#include "makerbinding.h"

#include <cstdio>
#include <cstring>

namespace {

class CountingLoader : public DynLibLoader {
 public:
  void* Open(const wxString& fileName) override {
    ++opens;
    return SystemDynLibLoader().Open(fileName);
  }
  void* Symbol(void* library, const char* name) override {
    return SystemDynLibLoader().Symbol(library, name);
  }
  int opens = 0;
};

void PrintReported(const wxString& message) {
  std::printf("REPORTED: %s\n", static_cast<const char*>(message.utf8_str()));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  CountingLoader loader;
  SetDynLibLoader(&loader);
  for (int i = 1; i < argc; ++i) {
    const char* step = argv[i];
    if (std::strcmp(step, "dunmar") == 0) {
      BindMakerLibraryForDevice(MakerLibrary::Dunmar, 0);
    } else if (std::strcmp(step, "vextal") == 0) {
      BindMakerLibraryForDevice(MakerLibrary::Vextal, 0);
    } else if (std::strcmp(step, "quorin") == 0) {
      BindMakerLibraryForDevice(MakerLibrary::Quorin, 0);
    } else if (std::strcmp(step, "file") == 0) {
      BindMakerLibraryForDevice(MakerLibrary::Dunmar, 1);
      BindMakerLibraryForDevice(MakerLibrary::Vextal, 1);
      BindMakerLibraryForDevice(MakerLibrary::Quorin, 1);
    } else if (std::strcmp(step, "reporter") == 0) {
      SetMakerLibraryFatalReporter(PrintReported);
    } else {
      std::fprintf(stderr, "unknown step %s\n", step);
      return 2;
    }
  }
  // Every bound pointer is callable: one harmless call per bound library.
  if (IsMakerLibraryBound(MakerLibrary::Dunmar)) g_dunmar.SetDebugLevel(0);
  if (IsMakerLibraryBound(MakerLibrary::Vextal)) g_vextal.SetDebugLevel(0);
  if (IsMakerLibraryBound(MakerLibrary::Quorin)) (void)g_quorin.GetDeviceError();
  std::printf("opens=%d bound=%d%d%d\n", loader.opens, IsMakerLibraryBound(MakerLibrary::Dunmar),
              IsMakerLibraryBound(MakerLibrary::Vextal), IsMakerLibraryBound(MakerLibrary::Quorin));
  SetDynLibLoader(nullptr);
  return 0;
}
