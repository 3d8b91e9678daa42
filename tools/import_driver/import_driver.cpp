// import_driver: adds an electronic-copy medium to the archive of an
// installation directory as the archiver's main window does
// (NKEStorage::RunAdd: start, poll, finish), or deletes a volume or a cash
// register from it (NKEStorage::DelVolume, NKEStorage::DelCashreg), and
// prints the result code and the messages. A development tool for checking
// the archive from outside and for timing an add; the programs themselves
// take no arguments.
//
// Usage: import_driver [--stop-at-file K] [--pause-before-file MS]
//                      [--kill-at-file-change N] INSTALL_DIR MEDIUM_DIR
//        import_driver [--kill-at-file-change N] --delete-volume V INSTALL_DIR REGISTER
//        import_driver [--kill-at-file-change N] --delete-register INSTALL_DIR REGISTER
//   INSTALL_DIR  the installation directory; its "cache" directory must
//                exist (the archive is never created elsewhere)
//   MEDIUM_DIR   the directory holding the medium's identity file
//   REGISTER     the unique number of a cash register in the archive
//   --stop-at-file K  asks the add to stop before the daily-report file with
//                index K (from 0), as the progress window's stop button does
//   --pause-before-file MS  waits MS milliseconds before each daily-report
//                file, holding the archive meanwhile (to meet another add)
//   --kill-at-file-change N  the process kills itself (SIGKILL) just before
//                the Nth change to a database file (a write, truncation or
//                deletion of a database, journal or super-journal file), as a
//                kill at that instant would end the add or deletion; the
//                syncs are left out (a kill, unlike a power failure, loses
//                nothing written)
//   --delete-volume V  deletes volume V of REGISTER instead of adding
//   --delete-register  deletes REGISTER with all its volumes instead of
//                adding
// Output (UTF-8): "result N", then every message on a line of its own (a
// failed deletion's one message, which ends with its code).
// Exit status: 0 the add stored the whole medium (result 0), or the
// deletion was done; 3 the add stored the medium but left some
// daily-report files out (result 0, the messages say which; the volume is
// partial and the next add of the medium imports the files it does not
// hold yet); 1 it failed (result not 0; also when every daily-report file
// was refused, and nothing was stored); 2 usage.
// MEDIUM_DIR is taken byte for byte: a name that is not UTF-8 reaches the
// add as such, which refuses it and shows its bytes.
#include "nkestorage.h"
#include "nkestorage_faults.h"

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Number options: "--name N", N from 0 to 3600000.
struct NumberOption {
  const char* name;
  int* value;
};

int Usage() {
  std::fprintf(stderr,
               "usage: import_driver [--stop-at-file K] [--pause-before-file MS] [--kill-at-file-change N] "
               "INSTALL_DIR MEDIUM_DIR\n"
               "       import_driver [--kill-at-file-change N] --delete-volume V INSTALL_DIR REGISTER\n"
               "       import_driver [--kill-at-file-change N] --delete-register INSTALL_DIR REGISTER\n");
  return 2;
}

// Prints the outcome of a deletion; its exit status.
int DeletionOutcome(int result, const wxString& message) {
  std::printf("result %d\n", result);
  if (!message.empty()) std::printf("%s\n", message.utf8_str().data());
  return result == NKE_OK ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer init;
  if (!init.IsOk()) return 2;
  wxLog::SetActiveTarget(new wxLogStderr);

  int stopAt = -1;
  int pauseMs = 0;
  int killAt = 0;
  int deleteVolume = -1;
  bool deleteRegister = false;
  const NumberOption numbers[] = {{"--stop-at-file", &stopAt},
                                  {"--pause-before-file", &pauseMs},
                                  {"--kill-at-file-change", &killAt},
                                  {"--delete-volume", &deleteVolume}};
  int arg = 1;
  while (arg < argc && std::strncmp(argv[arg], "--", 2) == 0) {
    if (std::strcmp(argv[arg], "--delete-register") == 0) {
      deleteRegister = true;
      ++arg;
      continue;
    }
    int* option = nullptr;
    for (const NumberOption& number : numbers) {
      if (std::strcmp(argv[arg], number.name) == 0) option = number.value;
    }
    if (!option || arg + 1 >= argc) return Usage();
    char* end = nullptr;
    const long value = std::strtol(argv[arg + 1], &end, 10);
    if (!end || *end != '\0' || value < 0 || value > 3600000) {
      std::fprintf(stderr, "import_driver: %s needs a number from 0\n", argv[arg]);
      return 2;
    }
    *option = static_cast<int>(value);
    arg += 2;
  }
  const bool deleting = deleteVolume >= 0 || deleteRegister;
  if (argc - arg != 2 || (deleteVolume >= 0 && deleteRegister) || (deleting && (stopAt >= 0 || pauseMs > 0)))
    return Usage();
  nkefault::PauseBeforeDayFile(pauseMs);
  if (killAt > 0) {
    nkefault::KillAtFileChange(killAt);
    nkefault::SkipSyncs(true);
  }
  const wxString cacheDir = wxString::FromUTF8(argv[arg]) + wxFILE_SEP_PATH + "cache";
  if (!wxFileName::DirExists(cacheDir)) {
    std::fprintf(stderr, "import_driver: no directory %s\n", cacheDir.utf8_str().data());
    return 2;
  }
  NKEStorage::SetCacheDir(cacheDir);

  if (deleting) {
    const wxString uniqnum = wxString::FromUTF8(argv[arg + 1]);
    wxString message;
    const int result = deleteRegister ? NKEStorage::DelCashreg(uniqnum, &message)
                                      : NKEStorage::DelVolume(uniqnum, deleteVolume, &message);
    return DeletionOutcome(result, message);
  }

  NKEStorage storage;
  std::function<void(int, int)> hook;
  if (stopAt >= 0) {
    hook = [&storage, stopAt](int index, int) {
      if (index == stopAt) storage.AbortAdd();
    };
  }
  NKESilentAddMonitor monitor;  // shows nothing while the add runs, never stops it
  // Bytes that are not UTF-8 are kept as the characters that stand for them.
  const wxString mediumDir(argv[arg + 1], wxMBConvUTF8(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA));
  const NKEAddOutcome outcome = storage.RunAdd(mediumDir, monitor, NKEStorage::kAddPollIntervalMs, hook);
  std::printf("result %d\n", outcome.result);
  for (const wxString& message : outcome.messages) std::printf("%s\n", message.utf8_str().data());
  if (outcome.result != 0) return 1;
  return outcome.partial ? 3 : 0;
}
