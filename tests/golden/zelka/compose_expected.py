#!/usr/bin/env python3
"""Paper calculation of the expected record-based periodic reports.

This script is the worked-out arithmetic and layout behind every
expected.txt in this folder. It was written from the written description of
the record view, the section walk, the section writer and the daily-report
block (see NOTES.md of each scenario for the sentence behind each line), not
from the program's code, and it is deliberately a step-by-step transcription
of those descriptions: one function per described operation, the steps in
the described order. Where the description leaves a choice, the choice made
is marked "READING:" and explained in README.md.

Usage:
    compose_expected.py            rewrite expected.txt / expected.json of
                                   every scenario folder
    compose_expected.py --check    compare instead of writing; exit 1 on a
                                   difference

Input of a scenario: records.json (the memory: unique number, device header
and records, in the description form of tools/recordfile_gen) and
request.json.
"""

import datetime as dt
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

FLAG_BITS = {
    "FLAG_NO_EJ": 0x2,
    "FLAG_KWITY_PARKING": 0x10,
    "FLAG_HEAD_SEKCJA": 0x80,
}

SEPARATOR = "- " * 20
MARKER = "$!!$437$!!$"
EPOCH2000 = dt.datetime(2000, 1, 1)

# ---------------------------------------------------------------- text helpers


def centre(text, width=40):
    if len(text) < width:
        return " " * ((width - len(text)) // 2) + text
    return text


def label_value(label, value, width=40):
    if len(label) + len(value) < width:
        return label + " " * (width - len(label) - len(value)) + value
    return label + " " + value


def amount(cents):
    sign = "-" if cents < 0 else ""
    cents = abs(cents)
    return "%s%d,%02d" % (sign, cents // 100, cents % 100)


def date_text(d):
    return "%04d-%02d-%02d" % (d.year, d.month, d.day) if d else "1900-01-00"


def time5(d):
    return "%02d:%02d" % (d.hour, d.minute)


def seconds(d):
    """Seconds since 2000; None (a cleared record) counts 0."""
    if d is None:
        return 0
    return int((d - EPOCH2000).total_seconds())


def is_marker(line):
    return MARKER in line


def add_marker(lines, vat):
    lines.append(MARKER + ("V" if vat else "R"))


def close_block(lines):
    """CloseBlock (lines, true): walk back over markers; append the separator
    unless the first other line contains it."""
    i = len(lines) - 1
    while i >= 0 and is_marker(lines[i]):
        i -= 1
    if i >= 0 and SEPARATOR in lines[i]:
        return
    lines.append(SEPARATOR)


def count_since_marker(lines):
    """CountLinesSinceMarker (lines, countSeparators false)."""
    n = 0
    for i in range(len(lines) - 1, 0, -1):
        if is_marker(lines[i]):
            break
        if lines[i] != SEPARATOR:
            n += 1
    return n


def drop_markers(lines):
    return [lines[0]] + [l for l in lines[1:] if not is_marker(l)] if lines else []


def strip_header_codes(line):
    line = line.replace("&b", "")
    for code in ("&c", "&h", "&i", "&u", "&w"):
        line = line.replace(code, "")
    line = line.replace("&&", "&").replace("\x0e", "")
    out = ""
    i = 0
    while i < len(line):
        if line[i] == "\x1b":
            i += 2
            continue
        out += line[i]
        i += 1
    return out


def format_header_line(line):
    centred = "&c" in line
    wide = "&w" in line or "\x0e" in line
    line = strip_header_codes(line)
    if wide:
        line = " ".join(line)
    if centred:
        line = centre(line)
    return line


# ------------------------------------------------------------------ VAT helpers


def bcd_byte(b):
    return (b >> 4) * 10 + (b & 0xF)


def rate_hundredths(rate):
    return bcd_byte(rate >> 8) * 100 + bcd_byte(rate & 0xFF)


def vat_from_gross(gross, rate):
    """Returns (vat, net) in cents. READING: an unused rate (0xFFFF) gives
    VAT 0 (decision of the blocks issue); none of the scenarios sells on such
    a letter."""
    if rate in (0, 0xEEEE, 0xFFFF):
        return 0, gross
    r = rate_hundredths(rate)
    d = 10000 + r
    q, rem = divmod(gross * r, d)
    if d - rem <= rem:
        q += 1
    return q, gross - q


def real_rate(rate):
    return rate not in (0xFFFF, 0xEEEE)


def rate_text(rate):
    return amount(rate_hundredths(rate)) + " %"


# --------------------------------------------------------------- record model


class Record:
    def __init__(self, j):
        self.type = j["type"]
        self.date = dt.datetime.strptime(j["date"], "%Y-%m-%d %H:%M:%S")
        self.fields = []
        for f in j.get("fields", []):
            letter, value = f[0], f[1]
            if letter in ("B", "V", "L"):
                self.fields.append((letter, int(value, 0) if isinstance(value, str) else int(value), ""))
            elif letter in ("N", "S"):
                self.fields.append((letter, 0, str(value)))
            # any other letter adds no field

    def integer(self, n):
        return self.fields[n][1]

    def text(self, n):
        return self.fields[n][2]


class Entry:
    def __init__(self, index, date, number, kind):
        self.index = index
        self.date = date
        self.number = number
        self.kind = kind


def amount_from_digits(digits):
    digits = digits.rjust(3, "0")
    return int(digits)  # the text "123,45" parsed with two decimals = 12345 cents


class Day:
    def __init__(self):
        self.clear()

    def clear(self):
        self.receiptCount = 0
        self.cancelledCount = 0
        self.gross = [0] * 7
        self.cancelledAmount = 0
        self.goodsChanges = 0
        self.cancelledParkingCount = 0


class View:
    """FM_Zelka over the records."""

    def __init__(self, records, flags, unique):
        self.records = records
        self.flags = flags
        self.unique = unique
        self._last_number = 0

    def read_index_entry(self, i, previous_number=0):
        if i >= len(self.records):
            return None
        r = self.records[i]
        number = 0
        if r.type in (1, 2, 4):
            number = r.integer(0) if r.fields else previous_number
        return Entry(i, r.date, number, r.type)

    def read_daily(self, i, day):
        """READING (decision of the issue): a daily record with fewer than 12
        fields reads as zeros."""
        r = self.records[i]
        day.clear()
        if len(r.fields) < 12:
            return False
        day.receiptCount = r.integer(1)
        day.cancelledCount = r.integer(2)
        day.goodsChanges = r.integer(11)
        if self.flags & FLAG_BITS["FLAG_KWITY_PARKING"] and len(r.fields) > 12:
            day.cancelledParkingCount = r.integer(12)
        day.gross = [amount_from_digits(r.text(3 + k)) for k in range(7)]
        day.cancelledAmount = amount_from_digits(r.text(10))
        return True

    def read_vat_rates(self, i, rates):
        r = self.records[i]
        if len(r.fields) < 8:
            return False
        for k in range(7):
            rates[k] = r.integer(1 + k) & 0xFFFF
        return True

    def decode_ram_reset(self, i):
        r = self.records[i]
        if len(r.fields) < 3:
            return ""
        code, second = r.integer(1), r.integer(2)
        status = ""
        if code & 0x800 and code != 0xFFFF:
            status += "P"
        status += "W" if (code or second) else "Z"
        return status

    def first_text(self, i):
        for letter, _, s in self.records[i].fields:
            if letter == "S":
                return s
        return None

    def report_count(self):
        return sum(1 for r in self.records if r.type == 1)

    def read_only_record(self):
        for r in self.records:
            if r.type == 256:
                return r
        return None

    def star(self, j):
        for i in range(j + 1, min(len(self.records), j + 1 + 1999)):
            t = self.records[i].type
            if t in (8, 4, 1):
                return t == 8
        return False


# ------------------------------------------------------------------ totals


class Slot:
    def __init__(self):
        self.amount = 0
        self.exempt = False
        self.rate = 0xFFFF
        self.previousRate = 0xFFFF


class ReportTotals:
    def __init__(self):
        self.slots = [Slot() for _ in range(23)]

    def set_vat_rates(self, rates):
        for k in range(7):
            for s in (k, 7 + k, 14 + k):
                slot = self.slots[s]
                v = rates[k]
                if v == 0xFFFF:
                    slot.previousRate = slot.rate
                    slot.rate = 0xFFFF
                else:
                    slot.previousRate = slot.rate
                    slot.exempt = v == 0xEEEE
                    slot.rate = v

    def add_daily(self, day):
        for k in range(7):
            g = day.gross[k]
            if g == 0:
                continue
            slot = self.slots[k]
            if not slot.exempt:
                slot.amount += vat_from_gross(g, slot.rate)[0]
            else:
                slot.amount += g
        # invoice and fee amounts and the gross counter are zero in records


class History:
    def __init__(self):
        self.changed = self.exempt = self.nonZero = self.active = 0
        self.current = [0xFFFF] * 7
        self.first = [0xFFFF] * 7

    def track(self, rates):
        for i in range(7):
            b = 1 << i
            r = rates[i]
            if r == 0xEEEE:
                self.exempt |= b
            elif r == 0xFFFF:
                pass
            else:
                self.active |= b
                if self.first[i] == 0xFFFF:
                    self.first[i] = r
                elif self.first[i] != r:
                    self.changed |= b
                if r != 0:
                    self.nonZero |= b
        self.current = list(rates)


class Sums:
    def __init__(self):
        self.gross = [0] * 7
        self.exempt = 0
        self.vat = [0] * 7
        self.cancelledAmount = 0
        self.cancelledCount = 0
        self.documentCount = 0
        self.ramResetCount = 0
        self.goodsChanges = 0
        self.cancelledParkingCount = 0


def accumulate(sums, day, history):
    if day.goodsChanges:
        sums.goodsChanges += 1
    sums.cancelledParkingCount += day.cancelledParkingCount
    for k in range(7):
        g = day.gross[k]
        if g == 0:
            continue
        r = history.current[k]
        if r == 0xEEEE:
            sums.exempt += g
        else:
            sums.gross[k] += g
            sums.vat[k] += vat_from_gross(g, r)[0]
    sums.documentCount += day.receiptCount
    sums.cancelledCount += day.cancelledCount
    sums.cancelledAmount += day.cancelledAmount


# ----------------------------------------------------------------- request


class Request:
    def __init__(self):
        self.kind = 0
        self.detailed = 0
        self.from_ = None
        self.to = None
        self.fromNumber = -1
        self.toNumber = -1
        self.vatRecordIndex = -1
        self.sectionFirst = -1
        self.sectionLast = -1
        self.resumeIndex = -1
        self.hasData = -1
        self.currencyText = ""
        self.totals = None
        self.deviceHeader = ""
        self.title = ""

    def copy(self):
        c = Request()
        c.__dict__.update(self.__dict__)
        return c


VAT_ERROR = "Błąd pamięci fiskalnej, brak rekordu stawek VAT"
NO_DATA = "Brak danych w podanym okresie."


def replay(view, C, i, entry):
    r = view.records[i]
    if entry.kind == 1:
        day = Day()
        view.read_daily(i, day)
        C.totals.add_daily(day)
    elif entry.kind == 2:
        C.vatRecordIndex = i
        rates = [0xFFFF] * 7
        view.read_vat_rates(i, rates)
        C.totals.set_vat_rates(rates)
    elif entry.kind == 16:
        t = view.first_text(i)
        C.currencyText = t.upper() if t is not None else ""


def next_section(view, R, C):
    """Returns None or the error text."""
    C.hasData = 0
    n = 0
    phase = "before"
    if C.kind == 0:
        C.vatRecordIndex = C.sectionFirst = C.resumeIndex = -1
        C.fromNumber, C.toNumber = R.fromNumber, R.toNumber
        last_daily = None
        for i in range(len(view.records)):
            e = view.read_index_entry(i)
            if phase == "before":
                if e.kind == 1:
                    n += 1
                    if n == R.fromNumber:
                        if C.vatRecordIndex == -1:
                            return VAT_ERROR
                        C.from_ = e.date
                        C.sectionFirst = C.sectionLast = i
                        C.hasData = 1
                        last_daily = (n, i, e.date)
                        if n == R.toNumber:
                            C.to = e.date
                            phase = "done"
                        else:
                            phase = "inside"
                        continue
                replay(view, C, i, e)
            elif phase == "inside":
                if e.kind == 1:
                    n += 1
                    last_daily = (n, i, e.date)
                    if n == R.toNumber:
                        C.to = e.date
                        C.sectionLast = i
                        phase = "done"
                elif e.kind == 16:
                    C.resumeIndex = i
                    R.fromNumber = n + 1
                    C.to = e.date
                    C.sectionLast = i
                    C.toNumber = n
                    phase = "done"
        if phase == "inside":
            # READING (decision of the issue): a "to" number above the report
            # count ends the section at the last daily report: its number
            # (position) and its date.
            n_last, i_last, d_last = last_daily
            C.toNumber = n_last
            C.sectionLast = i_last
            C.to = d_last
    else:
        start_after = C.resumeIndex if C.resumeIndex != -1 else 2
        C.vatRecordIndex = C.sectionFirst = C.resumeIndex = -1
        C.hasData = 0
        C.from_ = None
        C.to = R.to
        for i in range(len(view.records)):
            e = view.read_index_entry(i)
            if phase == "before":
                if seconds(e.date) >= seconds(R.from_) and i > start_after:
                    C.sectionFirst = C.sectionLast = i
                    C.fromNumber = C.toNumber = n + 1
                    phase = "inside"
                else:
                    if e.kind == 1:
                        n += 1
                    replay(view, C, i, e)
                    continue
            if phase == "inside":
                if C.from_ is None:
                    C.from_ = e.date
                if e.kind == 16:
                    C.to = e.date
                    C.resumeIndex = i
                    C.toNumber = n
                    C.sectionLast = i
                    phase = "done"
                    continue  # a currency record changes nothing further
                if seconds(e.date) > seconds(R.to):
                    phase = "done"
                    continue
                if e.kind == 1:
                    n += 1
                    C.toNumber = n
                    C.sectionLast = i
                    C.hasData = 1
                elif e.kind == 2:
                    if C.vatRecordIndex == -1:
                        return VAT_ERROR
                    C.sectionLast = i
                elif e.kind in (4, 8):
                    C.sectionLast = i
    if C.vatRecordIndex == -1:
        return VAT_ERROR
    return None


# ---------------------------------------------------------------- writers


def write_vat_rate_table(lines, rates, entry):
    if entry is not None:
        lines.append(date_text(entry.date))
        close_block(lines)
    for k in range(7):
        L = chr(ord("A") + k)
        r = rates[k]
        if r == 0xFFFF:
            continue
        if r == 0xEEEE:
            lines.append(label_value(L, "SP.ZW."))
        else:
            lines.append(label_value("PTU " + L, rate_text(r)))


def write_summary_header(lines, C):
    if not (C.detailed & 1):
        return
    lines.append(centre("ŁĄCZNY RAPORT OKRESOWY"))
    lines.append(label_value("Od:", date_text(C.from_)))
    lines.append(label_value("Do:", date_text(C.to)))
    if C.fromNumber != -1 and C.toNumber != -1:
        lines.append(label_value("Od raportu:", "%d" % C.fromNumber))
        lines.append(label_value("Do raportu:", "%d" % C.toNumber))
    close_block(lines)


def write_header(view, lines, C, now):
    fis_date, fis_text = None, ""
    for r in view.records:
        if r.type == 128:
            fis_date = r.date
            fis_text = r.text(0) if r.fields else ""
            break
    pieces = [p for p in C.deviceHeader.replace("\r", "").split("\n") if p != ""]
    for idx, p in enumerate(pieces):
        laid = format_header_line(p)
        if idx == len(pieces) - 1 and laid == "":
            continue
        lines.append(laid)
    lines.append(centre(fis_text))
    lines.append(date_text(now))
    if C.detailed & 1:
        lines.append(centre("F I S K A L N Y"))
        lines.append(centre("RAPORT OKRESOWY"))
        C.title = "FISKALNY RAPORT OKRESOWY"
    else:
        lines.append(centre("N I E F I S K A L N Y"))
        lines.append(centre("ŁĄCZNY RAPORT OKRESOWY"))
        C.title = "NIEFISKALNY ŁĄCZNY RAPORT OKRESOWY"
    lines.append(label_value("Od:", date_text(C.from_)))
    lines.append(label_value("Do:", date_text(C.to)))
    if C.fromNumber != -1 and C.toNumber != -1:
        lines.append(label_value("Od raportu:", "%d" % C.fromNumber))
        lines.append(label_value("Do raportu:", "%d" % C.toNumber))
    if C.fromNumber == 1 or seconds(fis_date) >= seconds(C.from_):
        lines.append(label_value("DATA FISKALIZACJI", date_text(fis_date)))
    close_block(lines)


def write_footer(view, lines, C, now):
    lines.append(label_value("", time5(now)))
    if C.detailed & 1:
        lines.append(centre("PL " + view.unique))
    else:
        pieces = [p for p in view.unique.split(" ") if p != ""]
        if len(pieces) >= 2:
            lines.append(centre("     " + pieces[1]))
    for _ in range(5):
        lines.append(" ")


def write_ram_resets(lines, starred, entry, status):
    label = "ZEROWANIE RAM " + ("*" if starred else " ") + status
    lines.append(label_value(label, date_text(entry.date)))
    lines.append(label_value("%d" % entry.number, time5(entry.date)))
    close_block(lines)


def write_counters(view, lines, C, day, ram_lines, entry, history):
    flags = view.flags
    r = history.current
    day_vat = 0
    day_gross = 0
    lines.append(label_value(date_text(entry.date), "%d" % entry.number))
    close_block(lines)
    for k in range(7):
        if real_rate(r[k]):
            lines.append(label_value("SPRZEDAŻ OPODATK. PTU %c" % (65 + k),
                                     amount(vat_from_gross(day.gross[k], r[k])[1])))
    for k in range(7):
        if r[k] == 0xEEEE:
            lines.append(label_value("SPRZEDAŻ ZWOLN. %c" % (65 + k), amount(day.gross[k])))
    for k in range(7):
        if real_rate(r[k]) and r[k] != 0:
            v = vat_from_gross(day.gross[k], r[k])[0]
            lines.append(label_value("KWOTA PTU %c" % (65 + k), amount(v)))
            day_vat += v
        day_gross += day.gross[k]
    lines.append(label_value("ŁĄCZNA KWOTA PTU", amount(day_vat)))
    lines.append(label_value("ŁĄCZNA NALEŻNOŚĆ", amount(day_gross)))
    lines.append(label_value("EWIDENCJA", C.currencyText))
    if not flags & FLAG_BITS["FLAG_NO_EJ"]:
        sekcja = bool(flags & FLAG_BITS["FLAG_HEAD_SEKCJA"])
        close_block(lines)
        lines.append(centre("SEKCJA LICZNIKÓW NARASTAJĄCYCH" if sekcja
                            else "TOTALIZERY STAWEK VAT (NARASTAJĄCO)"))
        slots = C.totals.slots
        for base, fv in ((0, ""), (7, "FV")):
            for k in range(7):
                s = slots[base + k]
                L = chr(65 + k)
                if sekcja:
                    label = "LICZNIK %c%s " % (L, fv)
                elif s.exempt:
                    label = "SPRZEDAŻ ZWOLN. %c%s " % (L, fv)
                else:
                    label = "KWOTA PTU %c%s " % (L, fv)
                lines.append(label_value(label, amount(s.amount)))
        label = "LICZNIKI NARASTAJĄCE BRUTTO" if sekcja else "ŁĄCZNA NALEŻNOŚĆ"
        one = label_value(label, amount(slots[21].amount))
        if len(one) <= 40:
            lines.append(one)
        else:
            lines.append(label_value(label, ""))
            lines.append(label_value("", amount(slots[21].amount)))
    if day.goodsChanges:
        close_block(lines)
        lines.append(label_value("ZMIANY W BAZIE TOWAROWEJ", "%d" % day.goodsChanges))
    if flags & FLAG_BITS["FLAG_KWITY_PARKING"] and day.cancelledParkingCount:
        close_block(lines)
        lines.append(label_value("ILOŚĆ ANULOWANYCH KWITÓW", "%d" % day.cancelledParkingCount))
    if day.cancelledCount > 0:
        close_block(lines)
        lines.append(label_value("ILOŚĆ ANULOWANYCH PARAGONÓW", "%d" % day.cancelledCount))
        lines.append(label_value("KWOTA ANULOWANYCH PARAGONÓW", amount(day.cancelledAmount)))
    close_block(lines)
    lines.append(label_value("ILOŚĆ PARAGONÓW", "%d" % day.receiptCount))
    close_block(lines)
    lines.extend(ram_lines)
    # currency changes since the previous daily report, newest first
    i = entry.index - 1
    while i >= 0:
        e = view.read_index_entry(i)
        if e is None:
            break
        if i == 0:
            break  # record 0 is read but never examined
        if e.kind == 1:
            break
        if e.kind == 16:
            t = view.first_text(i)
            lines.append(label_value("ROZPOCZĘTO PROWADZENIE EWIDENCJI",
                                     t.upper() if t is not None else ""))
            lines.append(label_value(date_text(e.date), time5(e.date)))
            close_block(lines)
        i -= 1


def write_section(view, lines, C, now):
    flags = view.flags
    detailed = bool(C.detailed & 1)
    sums = Sums()
    history = History()
    write_header(view, lines, C, now)
    add_marker(lines, True)
    rates = [0xFFFF] * 7
    idx = C.vatRecordIndex if C.vatRecordIndex < len(view.records) else 0
    view.read_vat_rates(idx, rates)
    if detailed:
        write_vat_rate_table(lines, rates, None)
        close_block(lines)
    history.track(rates)
    day = Day()
    i = C.sectionFirst
    while i <= C.sectionLast:
        e = view.read_index_entry(i)
        if e is None:
            break
        if e.kind == 1:
            view.read_daily(i, day)
            C.totals.add_daily(day)
            if detailed:
                blocks = []
                resets = 0
                j = i - 1
                while j >= 0:
                    ej = view.read_index_entry(j)
                    if ej is None or ej.kind == 1:
                        break
                    if ej.kind == 4:
                        block = []
                        write_ram_resets(block, view.star(j), ej, view.decode_ram_reset(j))
                        blocks = block + blocks
                        resets += 1
                    j -= 1
                write_counters(view, lines, C, day, blocks, e, history)
                lines.append(label_value("ILOŚĆ POZYCJI", "%d" % count_since_marker(lines)))
                close_block(lines)
                if not flags & FLAG_BITS["FLAG_NO_EJ"]:
                    lines.append(centre("SHA-1 DANYCH DOBOWYCH"))
                    lines.append("")
                    close_block(lines)
                add_marker(lines, False)
                sums.ramResetCount += resets
            accumulate(sums, day, history)
            if i >= C.sectionLast:
                break
        elif e.kind == 2:
            rates = list(rates)  # a record with too few fields keeps them
            view.read_vat_rates(i, rates)
            C.totals.set_vat_rates(rates)
            if detailed:
                write_vat_rate_table(lines, rates, e)
                close_block(lines)
            history.track(rates)
        elif e.kind == 4:
            if not detailed:
                sums.ramResetCount += 1
            else:
                later = any(r.type in (1, 16) and seconds(r.date) <= seconds(C.to)
                            for r in view.records[i + 1:])
                if not later:
                    write_ram_resets(lines, view.star(i), e, view.decode_ram_reset(i))
                    sums.ramResetCount += 1
        elif e.kind == 16:
            break
        i += 1
    write_summary_header(lines, C)
    gross_total = 0
    vat_total = 0
    for k in range(7):
        if history.active & (1 << k):
            gross_total += sums.gross[k]
            lines.append(label_value("SPRZED. OPODATK. PTU %c" % (65 + k),
                                     amount(sums.gross[k] - sums.vat[k])))
    if history.exempt:
        letters = ",".join(chr(65 + k) for k in range(7) if history.exempt & (1 << k))
        lines.append(label_value("SPRZED. ZWOLN. " + letters, amount(sums.exempt)))
        gross_total += sums.exempt
    for k in range(7):
        if history.nonZero & (1 << k):
            plus = "+" if history.changed & (1 << k) else " "
            lines.append(label_value("KWOTA PTU %c%s" % (65 + k, plus), amount(sums.vat[k])))
            vat_total += sums.vat[k]
    lines.append(label_value("ŁĄCZNA KWOTA PTU", amount(vat_total)))
    lines.append(label_value("ŁĄCZNA NALEŻNOŚĆ", amount(gross_total)))
    lines.append(label_value("EWIDENCJA", C.currencyText))
    if sums.ramResetCount > 0:
        lines.append(label_value("ZEROWANIE RAM", "%d" % sums.ramResetCount))
    if sums.goodsChanges > 0:
        lines.append(label_value("ZMIANY W BAZIE TOWAROWEJ", "%d" % sums.goodsChanges))
    lines.append(label_value("ILOŚĆ PARAGONÓW", "%d" % sums.documentCount))
    if sums.cancelledCount > 0:
        lines.append(label_value("ILOŚĆ ANULOWANYCH PARAGONÓW", "%d" % sums.cancelledCount))
        lines.append(label_value("KWOTA ANULOWANYCH PARAGONÓW", amount(sums.cancelledAmount)))
    if flags & FLAG_BITS["FLAG_KWITY_PARKING"] and sums.cancelledParkingCount > 0:
        lines.append(label_value("ILOŚĆ ANULOWANYCH KWITÓW", "%d" % sums.cancelledParkingCount))
    if not flags & FLAG_BITS["FLAG_NO_EJ"]:
        lines.append(label_value("ILOŚĆ El. NOŚNIKÓW DANYCH", "1"))
        lines.append(label_value("ILOŚĆ USZKODZONYCH NOŚNIKÓW DANYCH", "0"))
    if sum(1 for r in view.records if r.type == 4) >= 10:
        close_block(lines)
        lines.append(label_value("PRZEKROCZONO LIMIT ZEROWAŃ RAM", ""))
    close_block(lines)
    ro = view.read_only_record()
    if ro is not None:
        lines.append("Data i czas przejścia w stan")
        lines.append(label_value("TYLKO DO ODCZYTU", date_text(ro.date) + "," + time5(ro.date)))
        close_block(lines)
    write_footer(view, lines, C, now)


def build_report(view, request, now):
    """Returns (result code, error text, title, lines) as the device's
    report operation gives them."""
    lines = []
    if request.kind == 1:
        request.from_ = request.from_.replace(hour=0, minute=0, second=0)
        request.to = request.to.replace(hour=23, minute=59, second=59)
    C = request.copy()
    written = False
    error = None
    while True:
        C.totals = ReportTotals()
        error = next_section(view, request, C)
        if error is not None:
            break
        if C.hasData == 1:
            write_section(view, lines, C, now)
            written = True
        if C.resumeIndex == -1:
            break
    if not written:
        return -9, NO_DATA, "", []
    lines = drop_markers(lines)
    request.title = C.title
    if error:
        return -9, error, request.title, []
    return 0, "", request.title, lines


# ------------------------------------------------------------------ driver


def load_scenario(folder):
    with open(os.path.join(folder, "records.json"), encoding="utf-8") as f:
        inp = json.load(f)
    with open(os.path.join(folder, "request.json"), encoding="utf-8") as f:
        req = json.load(f)
    records = [Record(r) for r in inp["records"]]
    flags = 0
    for name in req["flags"]:
        flags |= FLAG_BITS[name]
    assert flags == int(req["flagsValue"], 16)
    view = View(records, flags, inp["uniq"])
    R = Request()
    R.kind = 0 if req["kind"] == "numbers" else 1
    R.detailed = 1 if req["detailed"] else 0
    assert R.kind == req["kindValue"] and R.detailed == req["detailedValue"]
    R.fromNumber = req["fromNumber"]
    R.toNumber = req["toNumber"]
    if req["from"] is not None:
        R.from_ = dt.datetime.strptime(req["from"], "%Y-%m-%d %H:%M:%S")
        R.to = dt.datetime.strptime(req["to"], "%Y-%m-%d %H:%M:%S")
    # the device header as it reaches the request: every header line prefixed
    # with "&c" by the read (or stored so in the .hdr), joined by line feeds
    R.deviceHeader = "\n".join("&c" + h.strip() for h in inp["header"])
    now = dt.datetime.strptime(req["now"], "%Y-%m-%d %H:%M:%S")
    return view, R, now


def main():
    check = "--check" in sys.argv
    bad = 0
    for name in sorted(os.listdir(HERE)):
        folder = os.path.join(HERE, name)
        if not os.path.isfile(os.path.join(folder, "request.json")):
            continue
        view, R, now = load_scenario(folder)
        code, error, title, lines = build_report(view, R, now)
        text = "".join(l + "\n" for l in lines)
        meta = json.dumps({"result": code, "errorText": error, "title": title},
                          ensure_ascii=False, indent=2) + "\n"
        outputs = {"expected.txt": text, "expected.json": meta}
        for fname, content in outputs.items():
            path = os.path.join(folder, fname)
            if check:
                old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
                if old != content:
                    print("differs:", os.path.join(name, fname))
                    bad = 1
            else:
                with open(path, "w", encoding="utf-8", newline="\n") as f:
                    f.write(content)
    return bad


if __name__ == "__main__":
    sys.exit(main())
