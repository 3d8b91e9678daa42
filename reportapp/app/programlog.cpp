// The program's log target (see programlog.h).
#include "programlog.h"

#include <cassert>

ProgramLog::ProgramLog(wxLog* boxes, FILE* stream) : boxes_(boxes), stream_(new wxLogStderr(stream)) {
  assert(boxes != nullptr);
}

ProgramLog::~ProgramLog() = default;

void ProgramLog::DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) {
  // wxLogLevel numbers fall as severity rises, so fatal errors, errors and warnings go to the box
  // target, while plain messages and everything lesser go to the stream.
  if (level <= wxLOG_Warning)
    boxes_->LogRecord(level, message, info);
  else
    stream_->LogRecord(level, message, info);
}

void ProgramLog::Flush() {
  stream_->Flush();
  boxes_->Flush();
  wxLog::Flush();
}
