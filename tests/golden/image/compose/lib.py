"""Writing aid for the expected image reports.

Small, literal helpers for the 40-column line forms (label/value pairs,
centring, the separator, CloseBlock, the counted buffer of the start/stop
layout), the VAT split and the cumulative per-letter totals. The order of the
blocks, the section bounds, which RAM resets and closures each daily block
holds, and every count that depends on the record walk are written by hand
in the scenario files, with the reasoning in each scenario's NOTES.md.
"""

import datetime
import json
import os

W = 40
SEP = "- " * 20
MARK = "$!!$437$!!$"
EPOCH = datetime.datetime(2000, 1, 1)
FFFF = 0xFFFF
EEEE = 0xEEEE


def secs(text):
    return int((datetime.datetime.strptime(text, "%Y-%m-%d %H:%M:%S") - EPOCH).total_seconds())


def dtext(text):  # "YYYY-MM-DD HH:MM:SS" -> date text
    return text[:10]


def ttext(text):  # -> "HH:MM"
    return text[11:16]


def money(c):
    sign = "-" if c < 0 else ""
    c = abs(c)
    return "%s%d,%02d" % (sign, c // 100, c % 100)


def rate_value(code):
    """A rate code's BCD digits as a number of hundredths (0x2300 -> 2300)."""
    return int("%04X" % code)


def rate_text(code):
    return money(rate_value(code)) + " %"


def vat_of(gross, code):
    """VAT part of a gross amount (cents), rounded half up; 0 at rate 0 or exempt."""
    if code in (0, EEEE) or gross == 0:
        return 0
    assert code != FFFF, "sales on a letter without a rate"
    r = rate_value(code)
    d = r + 10000
    q, rem = divmod(gross * r, d)
    if d - rem <= rem:
        q += 1
    return q


def net_of(gross, code):
    return gross - vat_of(gross, code)


def lv(label, value, width=W):
    if len(label) + len(value) < width:
        return label + " " * (width - len(label) - len(value)) + value
    return label + " " + value


def centre(text, width=W):
    if len(text) < width:
        return " " * ((width - len(text)) // 2) + text
    return text


def letters():
    return "ABCDEFG"


def real(code):
    return code not in (FFFF, EEEE)


# Header line formatting (FormatHeaderLine) ---------------------------------
def strip_codes(line):
    line = line.replace("&b", "")
    for code in ("&c", "&h", "&i", "&u", "&w"):
        line = line.replace(code, "")
    line = line.replace("&&", "&").replace("\x0e", "")
    while "\x1b" in line:
        i = line.index("\x1b")
        line = line[:i] + line[i + 2:]
    return line


def format_header_line(line):
    centred = "&c" in line
    wide = "&w" in line or "\x0e" in line
    line = strip_codes(line)
    if wide:
        line = " ".join(line) if line else line
    if centred:
        line = centre(line)
    return line


def header_pieces(header_text):
    """The device header as BuildReport hands it on: lines each followed by LF."""
    pieces = header_text.split("\n")
    if pieces and pieces[-1] == "":
        pieces = pieces[:-1]
    return pieces


# Standard layout line list ---------------------------------------------------
class Lines(list):
    def marker(self, kind):
        self.append(MARK + kind)

    def close(self):
        """CloseBlock(lines, true)."""
        i = len(self) - 1
        while i >= 0 and MARK in self[i]:
            i -= 1
        if i >= 0 and SEP in self[i]:
            return
        self.append(SEP)

    def lv(self, label, value):
        self.append(lv(label, value))

    def lv_lines(self, label, value):
        """AddLabelValueLines(label, value, 40)."""
        line = lv(label, value)
        if len(line) <= W:
            self.append(line)
        else:
            self.append(lv(label, ""))
            self.append(lv("", value))

    def count_since_marker(self):
        n = 0
        for i in range(len(self) - 1, 0, -1):
            if MARK in self[i]:
                break
            if self[i] != SEP:
                n += 1
        return n

    def dropped(self):
        return [self[0]] + [l for l in self[1:] if MARK not in l]


# Start/stop buffer ------------------------------------------------------------
class Buffer:
    def __init__(self):
        self.lines = []
        self.count = 0

    def centred(self, text):
        self.lines.append(centre(text))
        self.count += 1

    def lv(self, label, value):
        line = lv(label, value)
        if len(line) <= W:
            self.lines.append(line)
        else:
            self.lines.append(lv(label, ""))
            self.lines.append(lv("", value))
        self.count += 1

    def line(self, text, counted=True):
        self.lines.append(text)
        if counted:
            self.count += 1

    def sep(self, force=False):
        if not self.lines or self.lines[-1] != SEP or force:
            self.lines.append(SEP)

    def append(self, other, add_counts=True):
        if self.lines and other.lines and self.lines[-1] == SEP and other.lines[0] == SEP:
            self.lines.pop()
        self.lines.extend(other.lines)
        if add_counts:
            self.count += other.count

    def prepend(self, other, add_counts=True):
        copy = list(other.lines)
        if copy and self.lines and copy[-1] == SEP and self.lines[0] == SEP:
            copy.pop()
        self.lines = copy + self.lines
        if add_counts:
            self.count += other.count


# Cumulative totals (ReportTotals) -------------------------------------------
class Slot:
    def __init__(self):
        self.amount = 0
        self.exempt = False
        self.rate = FFFF
        self.previous = FFFF
        self.unset = True


class Totals:
    def __init__(self, free_is_zero=False):
        self.slots = [Slot() for _ in range(23)]
        self.free_is_zero = free_is_zero  # SetExemptFlags: exempt sales add nothing

    def set_rates(self, rates):
        for k in range(7):
            v = rates[k]
            for s in (k, 7 + k, 14 + k):
                slot = self.slots[s]
                if v == FFFF:
                    slot.previous = slot.rate
                    slot.rate = FFFF
                else:
                    slot.unset = False
                    slot.previous = slot.rate
                    slot.exempt = v == EEEE
                    slot.rate = v

    def add_daily(self, day):
        for k in range(7):
            for s, amount in ((k, day["gross"][k]), (7 + k, day["inv"][k])):
                if amount == 0:
                    continue
                slot = self.slots[s]
                if slot.exempt:
                    if not self.free_is_zero:
                        slot.amount += amount
                else:
                    slot.amount += vat_of(amount, slot.rate)
        if day["counter"]:
            self.slots[21].amount = day["counter"]

    def reset_amounts(self):
        for s in range(21):
            self.slots[s].amount = 0
        self.slots[22].amount = self.slots[21].amount
        self.slots[21].amount = 0


# Rate history (VatRateHistory) ----------------------------------------------
class History:
    def __init__(self):
        self.changed = self.exempt = self.nonzero = self.active = 0
        self.current = [FFFF] * 7
        self.first = [FFFF] * 7

    def track(self, rates):
        for i in range(7):
            b = 1 << i
            r = rates[i]
            if r == EEEE:
                self.exempt |= b
            elif r == FFFF:
                pass
            else:
                self.active |= b
                if self.first[i] == FFFF:
                    self.first[i] = r
                elif self.first[i] != r:
                    self.changed |= b
                if r != 0:
                    self.nonzero |= b
        self.current = list(rates)

    def has(self, mask, i):
        return bool(mask & (1 << i))


# Period sums (PeriodTotals) -------------------------------------------------
class Period:
    def __init__(self):
        self.s_gross = [0] * 7
        self.s_vat = [0] * 7
        self.s_exempt = 0
        self.f_gross = [0] * 7
        self.f_vat = [0] * 7
        self.f_exempt = 0
        self.docs = 0
        self.inv_docs = 0
        self.cancelled = 0
        self.cancelled_amount = 0
        self.goods = 0
        self.resets = 0
        self.p_gross = [0] * 7
        self.p_vat = [0] * 7
        self.p_exempt = 0
        self.fee_amount = 0
        self.valuations = 0
        self.parking = 0
        self.tickets = 0
        self.foreign_tickets = 0

    @staticmethod
    def split(amounts, history, gross, vat):
        """One block's letters at the rates in force: a taxed letter's gross and
        VAT grow; returns the exempt gross."""
        exempt = 0
        for i, amount in enumerate(amounts):
            rate = history.current[i]
            if amount == 0:
                continue
            if rate == EEEE:
                exempt += amount
            else:
                gross[i] += amount
                vat[i] += vat_of(amount, rate)
        return exempt

    def add(self, day, history, flags=()):
        """AccumulateImageDaily; `day` as the image model decodes it (decoded)."""
        if day["goods"]:
            self.goods += 1  # without FLAG_HOMOL_2015: one per day with a change
        self.parking += day.get("parking", 0)
        self.tickets += day.get("tickets", 0)
        self.foreign_tickets += day.get("foreignTickets", 0)
        if "FLAG_APTEKA" in flags:
            self.valuations += day.get("valuations", 0)
            self.fee_amount += day.get("feeAmount", 0)
            if "FLAG_APTEKA_EXT" in flags:
                self.p_exempt += self.split(day.get("fees", [0] * 7), history, self.p_gross, self.p_vat)
        self.s_exempt += self.split(day["gross"], history, self.s_gross, self.s_vat)
        self.f_exempt += self.split(day["inv"], history, self.f_gross, self.f_vat)
        self.docs += day["receipts"]
        self.cancelled += day["cancelled"]
        self.cancelled_amount += day["cancelledAmount"]
        self.inv_docs += day["invoices"]


# Daily-report payload variants -------------------------------------------------
def effective_flags(flags, work_mode=0):
    """The device flags as the image model keeps them after construction: with
    FLAG_MULTIMODE a work mode other than 1 drops the pharmacy flags, and a mode
    that is neither 0, 5 nor a ticket mode (3, 8) adds FLAG_NO_FV_PRN."""
    flags = set(flags)
    if "FLAG_MULTIMODE" in flags:
        if work_mode != 1:
            flags -= {"FLAG_APTEKA", "FLAG_APTEKA_EXT"}
        if work_mode not in (0, 5, 3, 8):
            flags.add("FLAG_NO_FV_PRN")
    return flags


def decoded(day, flags):
    """The daily report as the image model reads it back: the fields the payload
    variant chosen by the flags does not store are zero."""
    d = dict(day)
    for key in ("valuations", "feeAmount", "parking", "tickets", "foreignTickets", "saleStart", "saleEnd"):
        d.setdefault(key, 0)
    d.setdefault("fees", [0] * 7)
    no_fv_mf = "FLAG_NO_FV_MF" in flags
    keep = {"number", "date", "receipts", "cancelled", "gross", "cancelledAmount", "goods", "counter"}
    if "FLAG_MULTIMODE" in flags and "FLAG_BILET_2015" not in flags:
        keep |= {"invoices", "valuations", "fees", "saleStart", "saleEnd"} | (set() if no_fv_mf else {"inv"})
    elif "FLAG_MULTIMODE" in flags:
        keep |= {"invoices", "saleStart", "saleEnd", "foreignTickets", "tickets"} | (set() if no_fv_mf else {"inv"})
    elif "FLAG_APTEKA" in flags:
        keep |= {"valuations", "fees" if "FLAG_APTEKA_EXT" in flags else "feeAmount"}
    elif "FLAG_KWITY_PARKING" in flags:
        keep |= {"parking"} | ({"saleStart", "saleEnd"} if "FLAG_HOMOL_2015" in flags else set())
    else:
        keep |= set() if no_fv_mf else {"inv", "invoices"}
        keep |= {"saleStart", "saleEnd"} if "FLAG_DATA_STARTSTOP" in flags else set()
    for key in list(d):
        if key not in keep:
            d[key] = [0] * 7 if isinstance(d[key], list) else 0
    return d


# Image description -------------------------------------------------------------
def daily_record(day):
    rec = {"type": "daily", "date": day["date"], "number": day["number"],
           "receiptCount": day["receipts"], "cancelledCount": day["cancelled"],
           "grossByRate": day["gross"], "cancelledAmount": day["cancelledAmount"],
           "goodsChanges": day["goods"], "invoiceGrossByRate": day["inv"],
           "invoiceCount": day["invoices"], "grossCounter": day["counter"]}
    if "saleStart" in day:
        rec["saleStart"] = day["saleStart"]
        rec["saleEnd"] = day["saleEnd"]
    for key, field in (("valuations", "valuationCount"), ("fees", "feeByRate"), ("feeAmount", "feeAmount"),
                       ("parking", "cancelledParkingCount"), ("tickets", "ticketCount"),
                       ("foreignTickets", "foreignTicketCount")):
        if key in day:
            rec[field] = day[key]
    return rec


def write_scenario(root, name, image, hdr, request, lines, title, message=""):
    d = os.path.join(root, name)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "image.json"), "w", encoding="utf-8") as f:
        json.dump(image, f, indent=1, ensure_ascii=False)
        f.write("\n")
    with open(os.path.join(d, "hdr.txt"), "w", encoding="utf-8", newline="") as f:
        f.write(hdr)
    with open(os.path.join(d, "request.json"), "w", encoding="utf-8") as f:
        json.dump(request, f, indent=1, ensure_ascii=False)
        f.write("\n")
    with open(os.path.join(d, "expected.txt"), "w", encoding="utf-8", newline="") as f:
        for line in lines:
            assert "\n" not in line and MARK not in line
            f.write(line + "\n")
    with open(os.path.join(d, "expected.json"), "w", encoding="utf-8") as f:
        json.dump({"result": -9 if message else 0, "message": message, "title": title,
                   "lineCount": len(lines)}, f, indent=1, ensure_ascii=False)
        f.write("\n")
