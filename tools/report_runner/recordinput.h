// The record-file input of the report runner: a record file of the
// record-reading device (<unique number>.fm with its .hdr beside it),
// loaded into a DevZelka in file mode.
#pragma once

#include "reportrunner.h"

namespace runner {

const ReportInput& RecordFileInput();

}  // namespace runner
