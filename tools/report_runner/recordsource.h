// The runner's source for the record-reading device: a record file
// (<unique number>.fm with its .hdr beside it), loaded by DevZelka's own
// load operation and reported through its report operation.
#pragma once

#include "basedevice.h"
#include "reportrunner.h"

#include <memory>

std::unique_ptr<ReportSource> MakeRecordFileSource(const DeviceDesc& device);

// A device's report operation in the source's terms: 0 with `lines`
// replaced, or the device's result with `errorText` its error text.
int BuildDeviceReport(BaseDevice& device, wxArrayString& lines, ReportRequest& request, wxString& errorText);
