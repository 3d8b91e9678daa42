// What the read, load and report flows of the main dialog decide without a
// window: the catalogue entry the user chose, the connection text handed to
// the device, the report range read from the number fields or the date
// pickers (the work-mode rules and the load of a saved file are the
// engine's, dataload.h). The dialog reads its controls into these calls and
// shows what they return.
#pragma once

#include "dataload.h"
#include "daterecord.h"
#include "devicedesc.h"
#include "reportrequest.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <vector>

// The first entry of `deviceList` whose devName equals `deviceName` and whose
// connection equals `connection` (both exact, case-sensitive), copied into
// `entry`; false, `entry` untouched, when there is none.
[[nodiscard]] bool ChosenCatalogueEntry(const std::vector<DeviceDesc>& deviceList, const wxString& deviceName,
                                        const wxString& connection, DeviceDesc& entry);

// The line settings of the serial controls: the selected texts (empty when
// nothing is selected) and the selections of the parity and flow choices
// (-1 for none).
struct SerialLineSettings {
  wxString port;
  wxString speed;
  wxString dataBits;
  wxString stopBits;
  int parity = -1;  // 0 "Brak", 1 "Parz.", 2 "Niep."
  int flow = -1;    // 0 "RTS/CTS", 1 "Brak", 2 "XON/XOFF"
};

// "port,speed,bits,parity,stop,flow," with the parity letter N, E or O and
// the flow letter H, N or S (N and H when nothing is selected), ending in a
// comma: COM3,9600,8,E,1,N,
wxString SerialConnectionText(const SerialLineSettings& settings);
// "host:port".
wxString TcpConnectionText(const wxString& host, int port);

// The error of a read that ended with `code` (not 0, not the user's cancel)
// and the device's `deviceText`: "Błąd odczytu danych fiskalnych: " + the
// text as a sentence (one blank between words, one full stop at its end),
// then what the user can check. A printer that reports its
// status (kReadDeviceStatus) answered: its own state is to be seen to.
// Every other failure may be the connection: the device switched on, the
// cable and the port (`connection` "RS232") or the network address
// ("TCP/IP"), the line settings, and the model chosen.
wxString ReadFailureText(int code, const wxString& deviceText, const wxString& connection);

// The question before data just read replace the data of the same device
// saved earlier. It tells when the new data hold fewer records than the
// saved ones (`savedRecords`, -1 when the saved data cannot be loaded) or
// when the read left damaged records out (`damaged`); then the default
// button is No, so that a hurried Enter keeps the fuller data.
struct OverwriteQuestion {
  wxString text;
  bool defaultNo = false;
};
OverwriteQuestion OverwriteQuestionFor(int newRecords, int savedRecords, int damaged);

// The range by report numbers from the texts of the two number fields.
struct NumberRange {
  wxString error;  // empty when the range is usable
  int from = 0;
  int to = 0;
  // The "to" field was empty and `to` is the report count: the dialog writes
  // it into the field, also when a later check refuses the range.
  bool toFromCount = false;
};
// Checks, in this order: "from" a base-10 whole number, at least 1; "to"
// (trailing white space removed) empty (then the report count) or a
// base-10 whole number; to >= from; both within the report count.
NumberRange CheckNumberRange(const wxString& fromText, const wxString& toText, int reportCount);

// The request by dates for the days of `from` and `to` (the date pickers'
// values; only their days count): an error text, or empty with `request`
// filled (kind 1, from the first day at 00:00:00, to the last at 23:59:59).
// Refused: a last day before the first; a last day whose end lies before the
// fiscalisation (when `fiscalisation` is set). Days the device dates cannot
// hold (before 2000-01-01, after 2136-02-06) count as the nearest day they
// can.
wxString FillRequestByDates(ReportRequest& request, const wxDateTime& from, const wxDateTime& to,
                            bool detailed, const DateRecord& fiscalisation);
