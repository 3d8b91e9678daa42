// Where the periodic-report program's log messages go. The program keeps no
// log file and shows the user only its own Polish boxes: errors and warnings
// go to the target given for them (the toolkit's box target in the program),
// every lesser message (plain messages, information, status, verbose, debug
// and trace text, such as the devices' notes on answers they refused) is
// written to a stream, standard error in the program, and never reaches a
// box.
#pragma once

#include <wx/log.h>

#include <cstdio>
#include <memory>

class ProgramLog : public wxLog {
 public:
  // `boxes` (owned, not null) takes errors and warnings; `stream` the rest.
  ProgramLog(wxLog* boxes, FILE* stream);
  ~ProgramLog() override;
  ProgramLog(const ProgramLog&) = delete;
  ProgramLog& operator=(const ProgramLog&) = delete;

  void Flush() override;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override;

 private:
  std::unique_ptr<wxLog> boxes_;
  std::unique_ptr<wxLogStderr> stream_;
};
