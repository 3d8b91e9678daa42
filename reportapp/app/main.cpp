// Process entry of the periodic-report program, merak_uwt. The application
// object is registered by wxIMPLEMENT_APP_NO_MAIN in droapp.cpp; the command
// line is not used.
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/log.h>

int main(int argc, char** argv) {
  // As a release build: no assertion handler, and debug and trace messages
  // are dropped.
  wxSetAssertHandler(nullptr);
  wxLog::SetLogLevel(wxLOG_Info);
  return wxEntry(argc, argv);
}
