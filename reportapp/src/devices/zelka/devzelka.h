// The record-reading device: a cash register of the catalogue group "zelka",
// read through libdunmar.so. It asks the register for each fiscal-memory
// record by index (0 to 1840) and keeps the records as typed values; it saves
// them in a key-and-value record file (<unique number>.fm, wxFileConfig
// layout, UTF-8) with the device header beside it (<unique number>.hdr), and
// loads such files again. Records are kept in ascending index order after a
// read and after a load, whatever order the device answered in.
//
// Record file layout (numbers as decimal integers, texts as texts):
//   [INFO]            UNIQ, COUNT (records), CLASS (catalogue class name)
//   [RECORD/<i>]      MEMIDX, TYPE, DATE_ENCODED (seconds since 2000-01-01
//                     00:00:00, unsigned 32-bit), DATE ("YYYY-MM-DD
//                     HH:MM:SS", not read back), FIELDS (count)
//   [RECORD/<i>/FIELD/<j>]  TYPE (letter code), IVALUE, SVALUE
// The header file holds the header text (lines joined by "\n") and CR LF.
#pragma once

#include "basedevice.h"
#include "fmrecord.h"
#include "requestreader.h"

#include <cstdint>
#include <vector>

bool operator==(const FMField& a, const FMField& b);
bool operator==(const FMRecord& a, const FMRecord& b);  // dates compared by their count

// Highest record index of the fiscal memory.
constexpr int kZelkaLastRecordIndex = 1840;
// Largest record file (and header file) accepted for loading: a full
// memory of records takes a few megabytes.
constexpr int64_t kMaxRecordFileBytes = 16 << 20;

// Load results.
constexpr signed char kLoadCannotOpen = 101;
constexpr signed char kLoadNotRecordFile = 102;

class DevZelka : public BaseDevice, private BlockClient {
 public:
  // fileMode 0: the object will read a device, libdunmar.so is bound now (a
  // failed bind ends the program); 1: it will load a file, nothing is bound.
  DevZelka(const DeviceDesc& entry, int fileMode);

  int GetProtocolKind() const override { return PROTO_CASH; }

  // The read cycle, then, when damaged records were met (also after a failed
  // read), the question "W trakcie odczytu danych napotkano %d ..."; any
  // answer but Yes turns the result into -4.
  [[nodiscard]] int ReadWith(const DeviceDesc& entry, ReadMonitor& monitor) override;

  int GetReportCount() override;
  int GetRecordCount() override { return static_cast<int>(records.size()); }
  int GetDamagedRecordCount() const override { return damagedCount; }
  wxString GetUniqueNumber() const override { return uniqueNumber; }
  int GetWorkMode() override { return -1; }
  DateRecord GetFiscalisationDate() override;

  // 0 saved; 1 the file exists and overwrite is false (nothing written); -1
  // no usable unique number (empty, or unfit for a file name); -3 the record
  // file cannot be written; -4 the header file cannot be written (the record
  // file is written then). A failed write leaves the earlier file as it was.
  [[nodiscard]] signed char Save(const wxString& directory, bool overwrite) override;
  // 0 loaded; 101 the file cannot be opened; 102 empty, too large, not
  // text (strict UTF-8, or UTF-16 after its byte-order mark:
  // DecodeFileText, devicefiles.h), not a record file (a line other than a
  // group header of plain names, given once, an entry with a plain name, a
  // blank or a comment line; a memory-image dump of another device, or of
  // a device the catalogue does not list), a value in a form the writer
  // never writes (an escape other than \\, \t, \r, \n, double quotes around
  // a value that needs none: the configuration parser would read another
  // value), a unique number that is none
  // (IsUniqueNumberText, memorydamage.h), records that disagree with the
  // file's own counts and keys (a group or key the writer does not write, a
  // key given twice, a record or field group that COUNT or FIELDS promises
  // and the file lacks, a DATE that is not the date of DATE_ENCODED, two
  // records of one index, a field that is not as the read makes it), or a
  // value that cannot be right (a count above 1841 records, an index outside
  // 0 to 1840, a date count outside 0 to 0xFFFFFFFF, a number that is not
  // one). Keys the file lacks read as 0 or empty. The header file beside it
  // loads whatever it holds (ReadHeaderFile, devicefiles.h); one that is
  // plainly no header, or cannot be read, is left out and named in
  // GetLoadWarning(). A dump whose stored class name is unreadable gives
  // kLoadDamagedClassName (-8, devicefiles.h), as in every family. On
  // failure the object's data are unchanged and
  // GetErrorText() tells what was wrong with the file (a memory image of a
  // device of another kind, text that is not UTF-8, for two).
  [[nodiscard]] signed char Load(const wxString& path) override;

  const std::vector<FMRecord>& GetRecords() const { return records; }
  int GetDamagedCount() const { return damagedCount; }

 protected:
  ExitCode Entry() override;
  wxString BuildReportLines(wxArrayString& lines, ReportRequest& request) override;

  std::vector<FMRecord> records;
  wxString uniqueNumber;
  int damagedCount = 0;

 private:
  // Block read of request 405.
  QEL_REQUEST CreateBlockRequest(QEL_DEVICE device, int64_t key) override;
  // Every answer is taken: one whose fixed part is missing or whose date is
  // no date counts as a damaged record.
  bool StoreAnswer(QEL_REQUEST response, int64_t key) override;
  wxString UnusableAnswerText(int64_t key) const override;
  StatusAction OnFailedStatus(int64_t key, int status) override;
  int ProgressPercent(size_t left) const override;

  bool TakeHeader(QEL_REQUEST request);
  bool TakeUniqueNumber(QEL_REQUEST request);
  bool TakeModel(QEL_REQUEST request);
  std::string RecordFileText() const;
};
