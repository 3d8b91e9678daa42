#!/usr/bin/env python3
"""Electronic-copy medium generator.

Writes a complete, signed electronic-copy medium (the directory a fiscal
device fills) from a small JSON description, and a JSON manifest of what it
wrote: every file, every document with its number, kind and byte range, the
sold items, the summary totals. Damage switches write the damaged variants
that the programs must refuse cleanly. A "large" mode synthesises a busy
medium for benchmarks.

The generator is written from the file formats alone and shares no code with
the programs, so that it is an independent check on them:

  identity file (dunmar.dat / start.dat), little-endian:
    [0..3] not interpreted, [4..15] unique number (ASCII, zero-terminated or
    12 bytes), [16..17] not interpreted, [18..19] flag word,
    [20..23] device code (only when the flag word is non-zero)
  volume record (current.dat holds one, history.dat any number), 24 bytes LE:
    [0] volume number (i32), [4] state (u8: 0 open, 1 closed, 2 emergency),
    [5..7] not interpreted, [8] numfrom (i32), [12] datefrom (u32),
    [16] numto (i32), [20] dateto (u32)
  daily-report file %04d.day: the big-endian record stream (see README.md)
  signature file: the data file's name with the extension "sig"; 64 bytes,
    RSASSA-PKCS1-v1_5 over a SHA-1 digest, 512-bit key:
      DUNMAR.DAT / START.DAT     SHA-1(file)
      CURRENT.DAT / HISTORY.DAT  SHA-1(file + unique number + volume LE32)
      NNNN.DAY                   SHA-1(file + unique number + NNNN LE32)
      END.SIG                    SHA-1(first 64 bytes of every *.day's .sig,
                                 sorted by full path)

Time stamps are seconds since 2000-01-01 00:00 of the device's clock,
computed by plain calendar arithmetic (no time zone).
"""

import argparse
import copy
import datetime
import decimal
import hashlib
import json
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile

EPOCH = datetime.datetime(2000, 1, 1)
ESC = "\x1b"

KEY_FILES = {
    "key1": "medium_key1.pem",
    "key2": "medium_key2.pem",
    "foreign": "medium_foreign.pem",
}

RATE_LETTERS = "ABCDEFG"
DEFAULT_RATES = {"A": "23", "B": "8", "C": "5", "D": "0", "E": "zw"}

DOC_ADMIN, DOC_RECEIPT, DOC_INVOICE, DOC_DAILY = 0, 1, 2, 3
KIND_NAMES = {DOC_ADMIN: "admin", DOC_RECEIPT: "receipt", DOC_INVOICE: "invoice", DOC_DAILY: "daily_report"}

CODE_KINDS = {"aztec": 1, "qr": 2, "pdf417": 3, "datamatrix": 4, "code128": 5}


class GenError(Exception):
    pass


# ---------------------------------------------------------------- values

def parse_time(text):
    """'2024-03-01 08:15[:30]' -> seconds since 2000-01-01 00:00."""
    if isinstance(text, int):
        return text
    try:
        when = datetime.datetime.fromisoformat(str(text).replace("T", " "))
    except ValueError:
        raise GenError("bad time %r (use YYYY-MM-DD HH:MM[:SS])" % (text,))
    seconds = int((when - EPOCH).total_seconds())
    if not 0 <= seconds <= 0xFFFFFFFF:
        raise GenError("time %r outside the medium's range" % (text,))
    return seconds


def time_text(seconds):
    return (EPOCH + datetime.timedelta(seconds=seconds)).strftime("%Y-%m-%d %H:%M:%S")


def grosze(value):
    """'3.50', '3,50', 3.5 or 350 (int: already grosze when given as 'g')."""
    if isinstance(value, int):
        return value * 100
    text = str(value).replace(",", ".").strip()
    try:
        amount = decimal.Decimal(text)
    except decimal.InvalidOperation:
        raise GenError("bad amount %r" % (value,))
    return int((amount * 100).to_integral_value(rounding=decimal.ROUND_HALF_UP))


def money(g):
    sign = "-" if g < 0 else ""
    g = abs(g)
    return "%s%d,%02d" % (sign, g // 100, g % 100)


def bcd6(g):
    """Signed amount in grosze -> 6-byte packed BCD, ten's complement for negatives."""
    if not -(10 ** 11) < g < 10 ** 11:
        raise GenError("amount %d does not fit 12 BCD digits" % g)
    if g < 0:
        g += 10 ** 12
    digits = "%012d" % g
    return bytes(int(digits[i]) << 4 | int(digits[i + 1]) for i in range(0, 12, 2))


def rate_code(rate):
    """'23' -> 0x2300, '8.5' -> 0x0850, 'zw' -> 0xEEEE, None -> 0xFFFF."""
    if rate is None:
        return 0xFFFF
    if isinstance(rate, str) and rate.lower() in ("zw", "exempt"):
        return 0xEEEE
    hundredths = grosze(rate)
    if not 0 <= hundredths <= 9999:
        raise GenError("bad VAT rate %r" % (rate,))
    digits = "%04d" % hundredths
    return int(digits, 16)


def rate_percent(code):
    if code == 0xFFFF:
        return None
    if code == 0xEEEE:
        return "zw"
    digits = "%04x" % code
    return "%d,%s" % (int(digits[:2]), digits[2:])


def rate_codes(rates):
    return [rate_code(rates.get(letter)) for letter in RATE_LETTERS]


def cp1250(text):
    try:
        return text.encode("cp1250")
    except UnicodeEncodeError:
        raise GenError("text %r has characters outside Windows-1250" % (text,))


def vat_index(letter):
    letter = str(letter).upper()
    if len(letter) != 1 or letter not in RATE_LETTERS:
        raise GenError("bad VAT letter %r" % (letter,))
    return RATE_LETTERS.index(letter)


def strip_esc(text, keep_line_ends):
    """Drops every ESC with the character after it, and line ends unless kept."""
    out = []
    i = 0
    while i < len(text):
        if text[i] == ESC:
            i += 2
            continue
        if text[i] != "\n" or keep_line_ends:
            out.append(text[i])
        i += 1
    return "".join(out)


def fit(label, value, width=40):
    if len(label) + len(value) < width:
        return label + " " * (width - len(label) - len(value)) + value
    return label + " " + value


def centre(text, width=40):
    return " " * ((width - len(text)) // 2) + text if len(text) < width else text


SEPARATOR = "- " * 20  # the printers' 40-column separator line


def vat_of_gross(gross, code):
    """The VAT inside a VAT-inclusive gross amount at a rate code, rounded
    half up to the grosz; exempt, unused and 0 % rates hold none."""
    if code in (0, 0xEEEE, 0xFFFF):
        return 0
    hundredths = int("%04x" % code)
    if gross < 0:
        return -vat_of_gross(-gross, code)
    q, r = divmod(gross * hundredths, 10000 + hundredths)
    return q + (1 if 2 * r >= 10000 + hundredths else 0)


# Device codes whose registers print a fiscal printer's daily report (title
# "RAPORT FISKALNY" / "DOBOWY", sales part, cumulative totalizers, unique
# number); every other code prints a cash register's (rate lines, sums,
# item count, SHA-1 lines).
FISCAL_PRINTER_CODES = frozenset(list(range(12, 27)) + list(range(28, 35)) + [38])
BASE32_DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUV"


def printed_unique_number(un, device_code):
    """The unique number as a register of the code prints it: the text before
    the first '.', which printers of the codes from 12 up (but 256) hold as a
    base-32 number and print as a decimal of at least 10 digits, preceded by
    the second '.'-separated part and a blank when there is one."""
    parts = un.split(".")
    text = parts[0]
    if device_code > 11 and device_code != 256:
        value = 0
        for ch in text.upper():
            digit = BASE32_DIGITS.find(ch)
            value = value * 32 + max(digit, 0)
        text = "%010d" % value
    if len(parts) >= 2:
        text = parts[1] + " " + text
    return text


# ---------------------------------------------------------------- stream

class Stream:
    """The big-endian record stream of one daily-report file."""

    def __init__(self):
        self.buf = bytearray()
        self.records = []  # (record byte as text, offset)
        self.overlong = None  # which text to write 129 bytes long: 'line', 'item', 'graphic'
        self.short_graphic = None  # R to write into the first graphic record
        self.damage_notes = []

    def pos(self):
        return len(self.buf)

    def _rec(self, code):
        self.records.append((code, self.pos()))

    def _text(self, data, kind):
        """Length byte and bytes; the over-long damage writes 129 bytes once."""
        if self.overlong == kind:
            self.overlong = None
            data = (data + b"X" * 129)[:129]
            self.damage_notes.append({"overlong": kind, "record_offset": self.records[-1][1]})
        elif len(data) > 128:
            raise GenError("text longer than 128 bytes: %r" % data[:40])
        return bytes([len(data)]) + data

    def text(self, line):
        self._rec("\n")
        self.buf += b"\x0a" + self._text(cp1250(line), "line")

    def item(self, index, label):
        self._rec("A")
        self.buf += b"A" + bytes([index & 0xFF]) + self._text(cp1250(label), "item")

    def stamp(self, code, seconds):
        self._rec(code)
        self.buf += code.encode() + struct.pack(">I", seconds)

    def doc(self, kind, seconds, number):
        self._rec("D")
        self.buf += b"D" + bytes([kind]) + struct.pack(">II", seconds, number & 0xFFFFFFFF)

    def cont(self, number, value4=0, value1=0):
        self._rec("G")
        self.buf += b"G" + struct.pack(">HIB", number & 0xFFFF, value4, value1)

    def receipt_no(self, number):
        self._rec("H")
        self.buf += b"H" + struct.pack(">I", number)

    def rates(self, codes):
        self._rec("F")
        self.buf += b"F" + struct.pack(">7H", *codes)

    def raw(self, data, code="?"):
        self._rec(code)
        self.buf += data

    def graphic(self, code, name, part, pad=0):
        """'b', 'i' or 'l': R (2, whole record), L, name, part, padding."""
        self._rec(code)
        start = self.pos()
        name_bytes = self._text(cp1250(name), "graphic")
        length = 1 + 2 + len(name_bytes) + len(part) + pad
        if length > 0xFFFF:
            raise GenError("graphic record longer than 65535 bytes")
        declared = length
        if self.short_graphic is not None:
            declared = self.short_graphic
            self.damage_notes.append({"short_graphic": declared, "offset": start, "real_length": length})
            self.short_graphic = None
        self.buf += code.encode() + struct.pack(">H", declared) + name_bytes + part + b"\0" * pad
        return start

    def summary(self, layout, device_code, s):
        """'E' record; body by layout (see README.md)."""
        self._rec("E")
        head = struct.pack(">HII", s["number"] & 0xFFFF, s.get("head_value", 0), s["time"])
        cur = cp1250(s["currency"])[:3]
        head += cur + b"\0" * (3 - len(cur))
        head += struct.pack(">7H", *s["rates"])
        assert len(head) == 27

        def block(t):
            return b"".join(bcd6(v) for v in t["TO"]) + struct.pack(">HH", t["CO"], t["CC"]) + bcd6(t["CA"])

        bi, fv, px = s["BI"], s["FV"], s["PX"]
        ch = struct.pack(">I", s["CH"] & 0xFFFFFFFF)
        extra = struct.pack(">ii", s.get("X1", 0), s.get("X2", 0))
        if layout == 0:
            body = head + block(bi) + block(fv) + ch
        elif layout == 1:
            body = head + block(bi) + ch + struct.pack(">H", s["QU"]) + bcd6(s["PA"])
        elif layout == 2:
            body = head + block(bi) + ch + struct.pack(">H", s["RC"])
        elif layout == 3:
            body = head + block(bi) + ch + struct.pack(">H", s["QU"]) + b"".join(bcd6(v) for v in px["TO"])
        elif layout == 4:
            body = head + block(bi) + block(fv) + ch + extra
        elif layout == 5:
            body = head + block(bi) + block(fv) + ch
            if device_code in (22, 26, 31):
                body += struct.pack(">HH", s["TW"], s["TT"]) + b"\0" * 40
            else:
                body += struct.pack(">H", s["QU"]) + b"".join(bcd6(v) for v in px["TO"])
            body += extra
        else:
            body = b""
        assert len(body) == LAYOUT_LENGTH.get(layout, 0), (layout, len(body))
        self.buf += b"E" + body


LAYOUT_LENGTH = {0: 135, 1: 91, 2: 85, 3: 127, 4: 143, 5: 187}


def summary_layout(device_code):
    if device_code in (-1, 0):
        return 0
    if device_code == 1:
        return 1
    if device_code in (3, 9):
        return 2
    if device_code == 4:
        return 3
    if device_code in (12, 13, 20, 23, 24, 28, 29, 34, 38):
        return 4
    if device_code in (14, 15, 16, 17, 18, 19, 21, 22, 25, 26, 30, 31, 32, 33):
        return 5
    return None


def summary_flags(layout, device_code):
    """The marker values a reader derives from the layout (FA, FX, MO, TX)."""
    fa = 1 if layout in (1, 3) or (layout == 5 and device_code in (15, 18)) else 0
    fx = 1 if layout == 3 or (layout == 5 and device_code in (15, 18)) else 0
    mo = 1 if layout == 2 else 0
    tx = 1 if layout == 5 and device_code in (22, 26, 31) else 0
    return {"FA": fa, "FX": fx, "MO": mo, "TX": tx}


# ---------------------------------------------------------------- documents

class DayBuilder:
    """Writes the documents of one daily-report file and records them."""

    def __init__(self, medium, day, stream_damage):
        self.m = medium
        self.day = day
        self.s = Stream()
        self.docs = []
        self.cur = None
        self.bitmaps = {}  # graphic name -> offset of its 'i' record
        self.stream_damage = stream_damage
        self.s.overlong = stream_damage.get("overlong")
        self.s.short_graphic = stream_damage.get("short_graphic")
        self.recent = []  # printed lines since the last item, oldest first
        self.last_line = ""
        self.day_sales = {"receipt": [0] * 7, "invoice": [0] * 7, "receipts": 0, "invoices": 0,
                          "cancelled": 0, "cancelled_amount": 0, "items": 0}
        self.ram_resets = []  # (reset number, time) of the RAM resets of this day

    # document bookkeeping
    def open_doc(self, kind, seconds, number, name, cont=False):
        unknown = self.stream_damage.get("unknown_at_doc")
        if unknown is not None and unknown == len(self.docs):
            self.stream_damage["unknown_at_doc"] = None
            at = self.s.pos()
            self.s.raw(bytes([self.stream_damage["unknown_byte"]]), "unknown")
            self.s.damage_notes.append({"unknown_record": self.stream_damage["unknown_byte"], "offset": at})
        start = self.s.pos()
        self.close_doc(start)
        self.cur = {"kind": name, "type": kind, "number": number, "d_number": number, "start": start,
                    "time": seconds, "time_text": time_text(seconds), "cancelled": False,
                    "items": [], "text_lines": [], "first_record": "G" if cont else "D"}
        if cont:
            self.s.cont(self.m.ram_reset_counter)
        self.s.doc(kind, seconds, number)
        self.docs.append(self.cur)

    def close_doc(self, end):
        if self.cur is not None:
            self.cur["length"] = end - self.cur["start"]
            self.cur.pop("_cancel_after_item", None)
            for item in self.cur["items"]:
                item.pop("_state", None)
            self.cur = None

    def text(self, line):
        self.s.text(line)
        self.last_line = line
        self.recent.append(line)
        if self.cur is not None:
            self.cur["text_lines"].append(line)
            self.continue_item(line)

    # How a reader attaches printed lines to a sold item: the look-back over
    # the recent lines when the 'A' record comes, and the continuation of the
    # item by the lines after it. The manifest's read_text follows them.
    def continue_item(self, line):
        items = self.cur["items"]
        if not items or self.cur.get("_cancel_after_item"):
            return
        item = items[-1]
        state = item["_state"]
        if state == 1:
            goes_on = line.startswith(" ") or line.startswith(ESC + "! ") or \
                "RABAT" in line.upper() or "NARZUT" in line.upper()
        elif state == 2:
            goes_on = line.startswith("  ") or line.startswith(ESC + "!  ")
        else:
            return
        if goes_on:
            item["read_text"] = strip_esc(item["read_text"] + "\n" + line, True)
            item["_state"] = 2
        else:
            item["_state"] = 0

    def look_back(self, label):
        wanted = label.upper()
        acc = ""
        for line in reversed(self.recent):
            acc = line + ("\n" + acc if acc else "")
            if line.upper().startswith(wanted) or strip_esc(acc, False).upper().startswith(wanted):
                break
        if not acc:
            acc = self.last_line
        self.recent = []
        return strip_esc(acc, True)

    def stamp(self, code, seconds):
        self.s.stamp(code, seconds)
        if self.cur is not None:
            self.cur["time"] = seconds
            self.cur["time_text"] = time_text(seconds)

    # graphics of a document
    def graphics(self, spec_list):
        for g in spec_list or []:
            kind = g.get("kind", "bitmap")
            name = g.get("name", "LOGO")
            pad = int(g.get("pad", 0))
            if kind == "bitmap":
                width, height = int(g.get("width", 16)), int(g.get("height", 8))
                row = (width + 7) // 8
                if "hex" in g:
                    bits = bytes.fromhex(g["hex"])
                else:
                    bits = bytes((0xAA if (y % 2 == 0) else 0x55) for y in range(height) for _ in range(row))
                if len(bits) != row * height:
                    raise GenError("bitmap %s: %d bytes given, %d needed" % (name, len(bits), row * height))
                at = self.g_record("i", name, struct.pack(">HH", width, height) + bits, pad)
                self.bitmaps.setdefault(name, at)
                self.note_graphic("bitmap", name, at, width=width, height=height)
            elif kind == "bitmap_ref":
                target = g.get("ref", name)
                if target not in self.bitmaps:
                    raise GenError("bitmap_ref %s: no earlier bitmap named %s in this file" % (name, target))
                offset = self.bitmaps[target]
                at = self.g_record("l", name, struct.pack(">BBI", int(g.get("v1", 0)), int(g.get("v2", 0)),
                                                          offset), pad)
                self.note_graphic("bitmap_ref", name, at, ref_offset=offset)
            elif kind == "code":
                ctype = g.get("code", "qr")
                ckind = CODE_KINDS.get(ctype) if isinstance(ctype, str) else int(ctype)
                if ckind is None:
                    raise GenError("unknown code kind %r" % (ctype,))
                module = int(g.get("module", 3))
                level = int(g.get("level", 1))
                if ckind in (1, 2):
                    part = struct.pack(">BBBB", ckind, module, level, 0)
                elif ckind == 3:
                    part = struct.pack(">BBBBBBB", ckind, module, level, 0, int(g.get("columns", 4)),
                                       int(g.get("row_height", 3)), int(g.get("rotation", 0)))
                elif ckind == 4:
                    part = struct.pack(">BBB", ckind, module, 0)
                else:
                    part = struct.pack(">B", ckind)
                data = str(g.get("data", "")).encode("cp1250")
                part += struct.pack(">H", len(data)) + data
                at = self.g_record("b", name, part, pad)
                self.note_graphic("code", name, at, code_kind=ckind, data=g.get("data", ""))
            else:
                raise GenError("unknown graphic kind %r" % (kind,))

    def g_record(self, code, name, part, pad):
        return self.s.graphic(code, name, part, pad)

    def note_graphic(self, kind, name, offset, **extra):
        if self.cur is not None:
            entry = {"kind": kind, "name": name, "offset": offset}
            entry.update(extra)
            self.cur.setdefault("graphics", []).append(entry)

    # the document kinds
    def header(self):
        for line in self.m.header_lines:
            self.text(line)

    def sale(self, d, kind):
        name = "receipt" if kind == DOC_RECEIPT else "invoice"
        seconds = self.m.next_time(d, self.day)
        number = self.m.next_doc_number(d)
        self.open_doc(kind, seconds, number, name)
        self.graphics([g for g in d.get("graphics", []) if g.get("where", "top") == "top"])
        self.header()
        if kind == DOC_INVOICE:
            self.text(centre("FAKTURA VAT nr %s" % d.get("invoice_number", "%d/%d" % (number, self.day["number"]))))
            buyer = d.get("buyer", {"name": "Firma Testowa Sp. z o.o.", "nip": "5260250274"})
            self.text("Nabywca: %s" % buyer.get("name", ""))
            self.text("NIP: %s" % buyer.get("nip", ""))
        else:
            self.text(centre("PARAGON FISKALNY"))
        per_rate = [0] * 7
        for it in d.get("items", []):
            label = it["name"]
            idx = vat_index(it.get("vat", "A"))
            qty = str(it.get("qty", "1")).replace(".", ",")
            price = grosze(it.get("price", "1.00"))
            quantity = decimal.Decimal(qty.replace(",", "."))
            value = int((quantity * price).to_integral_value(rounding=decimal.ROUND_HALF_UP))
            amount_text = "%s x%s %s %s" % (qty, money(price), money(value), RATE_LETTERS[idx])
            lines = []
            if len(label) + 1 + len(amount_text) <= 40 and not it.get("two_lines"):
                lines.append(fit(label, amount_text))
            else:
                lines.append(label)
                lines.append(fit("  ", amount_text))
            for line in lines:
                self.text(line)
            item_label = it.get("label", label)
            self.s.item(idx, item_label)
            item = {"label": item_label, "vat": idx, "text": "", "read_text": self.look_back(item_label),
                    "_state": 1, "offset": self.s.records[-1][1]}
            self.cur["items"].append(item)
            self.cur["_cancel_after_item"] = False
            printed = "\n".join(lines)
            discount = it.get("discount")
            if discount is not None:
                disc = grosze(discount)
                line = fit(" RABAT", "-%s %s" % (money(disc), RATE_LETTERS[idx]))
                self.text(line)
                printed += "\n" + line
                value -= disc
            for extra in it.get("continuation", []):
                self.text(extra)
                printed += "\n" + extra
            item["text"] = printed
            if "label" not in it and not it.get("continuation") and item["read_text"] != printed:
                raise GenError("internal: item %r would read as %r, printed %r" % (label, item["read_text"], printed))
            item["value"] = value
            per_rate[idx] += value
        total = sum(per_rate)
        self.text("-" * 40)
        for i in range(7):
            if per_rate[i]:
                self.text(fit("SPRZEDAŻ OPODATKOWANA %s" % RATE_LETTERS[i], money(per_rate[i])))
        self.text(fit("SUMA %s" % self.m.currency, money(total)))
        cancelled = bool(d.get("cancelled"))
        if cancelled:
            when = self.m.next_time({}, self.day, step=30)
            self.text(centre("ANULOWANO"))
            self.stamp("C", when)
            self.cur["_cancel_after_item"] = True
            self.cur["cancelled"] = True
        self.graphics([g for g in d.get("graphics", []) if g.get("where", "top") == "bottom"])
        rno = self.m.next_receipt_number(d)
        self.s.receipt_no(rno)
        self.cur["number"] = rno
        self.cur["receipt_number"] = rno
        self.stamp("B", self.m.next_time({}, self.day, step=20))
        self.cur["total"] = total
        self.cur["per_rate"] = per_rate
        key = "receipt" if kind == DOC_RECEIPT else "invoice"
        if cancelled:
            # The receipt block counts cancelled receipts; a cancelled invoice
            # adds to nothing.
            if kind == DOC_RECEIPT:
                self.day_sales["cancelled"] += 1
                self.day_sales["cancelled_amount"] += total
        else:
            for i in range(7):
                self.day_sales[key][i] += per_rate[i]
            self.day_sales[key + "s"] += 1
            self.day_sales["items"] += len(d.get("items", []))

    def admin(self, d, lines, name):
        seconds = self.m.next_time(d, self.day)
        number = self.m.next_doc_number(d)
        self.open_doc(DOC_ADMIN, seconds, number, name, cont=(name == "ram_reset"))
        if name == "ram_reset":
            self.cur["ram_reset_number"] = self.m.ram_reset_counter & 0xFFFF
        self.graphics(d.get("graphics"))
        self.header()
        for line in lines:
            self.text(line)
        return seconds

    def vat_change(self, d):
        new = dict(DEFAULT_RATES)
        new = {k: v for k, v in d.get("rates", new).items()}
        codes = rate_codes(new)
        lines = [centre("NIEFISKALNY"), centre("ZMIANA STAWEK PTU")]
        for i, c in enumerate(codes):
            p = rate_percent(c)
            lines.append(fit("PTU %s" % RATE_LETTERS[i],
                             "---" if p is None else ("SP.ZW.PTU" if p == "zw" else p + " %")))
        self.admin(d, lines[:2], "vat_change")
        self.s.rates(codes)
        for line in lines[2:]:
            self.text(line)
        self.stamp("B", self.m.next_time({}, self.day, step=10))
        self.m.rates = codes
        self.cur["rates"] = codes

    def ram_reset(self, d):
        self.m.ram_reset_counter += 1
        seconds = self.admin(d, [centre("NIEFISKALNY"), centre("ZEROWANIE RAM"),
                                 "Zerowanie nr %d" % self.m.ram_reset_counter], "ram_reset")
        self.ram_resets.append((self.m.ram_reset_counter, seconds))
        self.stamp("B", self.m.next_time({}, self.day, step=10))

    def currency_change(self, d):
        cur = str(d.get("currency", "EUR")).upper()
        self.admin(d, [centre("NIEFISKALNY"), centre("ZMIANA WALUTY"),
                       "POPRZEDNIA WALUTA EWIDENCYJNA: %s" % self.m.currency,
                       "AKTUALNA WALUTA EWIDENCYJNA: %s" % cur], "currency_change")
        self.stamp("B", self.m.next_time({}, self.day, step=10))
        self.m.currency = cur
        self.cur["currency"] = cur

    def text_doc(self, d):
        self.admin(d, d.get("lines", [centre("NIEFISKALNY")]), "admin")
        self.stamp("B", self.m.next_time({}, self.day, step=10))

    def daily_report(self, d):
        seconds = self.m.next_time(d, self.day)
        number = self.m.next_doc_number(d)
        self.open_doc(DOC_DAILY, seconds, number, "daily_report")
        printed = d.get("printed_lines")
        if printed is not None and (not isinstance(printed, list) or
                                    not all(isinstance(line, str) for line in printed)):
            raise GenError("printed_lines must be a list of texts")
        if printed is None:
            self.header()
        report_no = int(d.get("report_number", self.day["number"]))
        ds = self.day_sales
        zeros = [0] * 7
        bi = {"TO": list(ds["receipt"]), "CO": ds["receipts"], "CC": ds["cancelled"], "CA": ds["cancelled_amount"]}
        fv = {"TO": list(ds["invoice"]), "CO": ds["invoices"], "CC": 0, "CA": 0}
        px = {"TO": list(zeros), "CO": 0, "CC": 0, "CA": 0}
        for key, block in (("BI", bi), ("FV", fv), ("PX", px)):
            given = d.get("totals", {}).get(key, {})
            if "TO" in given:
                block["TO"] = [grosze(v) for v in given["TO"]]
            for f in ("CO", "CC"):
                if f in given:
                    block[f] = int(given[f])
            if "CA" in given:
                block["CA"] = grosze(given["CA"])
        layout = summary_layout(self.m.device_code)
        s = {"number": report_no, "time": seconds, "currency": self.m.currency, "rates": list(self.m.rates),
             "BI": bi, "FV": fv, "PX": px, "CH": int(d.get("CH", 0)), "QU": int(d.get("QU", 0)),
             "PA": grosze(d.get("PA", 0)), "RC": int(d.get("RC", 0)), "TT": int(d.get("TT", 0)),
             "TW": int(d.get("TW", 0)), "X1": int(d.get("X1", 0)), "X2": int(d.get("X2", 0))}
        # Layouts that do not carry a block leave it zero for a reader.
        read_fv = layout in (0, 4, 5)
        read_px = layout == 3 or (layout == 5 and self.m.device_code not in (22, 26, 31))
        if not read_fv:
            fv = {"TO": list(zeros), "CO": 0, "CC": 0, "CA": 0}
        if not read_px:
            px = {"TO": list(zeros), "CO": 0, "CC": 0, "CA": 0}
        else:
            px = {"TO": px["TO"], "CO": 0, "CC": 0, "CA": 0}
        if printed is None:
            lines = self.report_printout(report_no, seconds, number, bi, fv) + list(d.get("extra_lines", []))
        else:
            # The whole printout as given: no header, no generated lines.
            lines = list(printed)
        for line in lines:
            self.text(line)
        self.s.summary(layout, self.m.device_code, s)
        if layout is not None:
            self.cur["number"] = report_no
        self.cur["summary_layout"] = layout
        summary = {"number": report_no, "time": seconds, "time_text": time_text(seconds),
                   "currency": self.m.currency, "rates": list(self.m.rates), "CH": s["CH"],
                   "BI": bi, "FV": fv, "PX": px}
        if layout is not None:
            summary.update(summary_flags(layout, self.m.device_code))
            summary["QU"] = s["QU"] if (layout in (1, 3) or (layout == 5 and not summary["TX"])) else 0
            summary["PA"] = s["PA"] if layout == 1 else 0
            summary["RC"] = s["RC"] if layout == 2 else 0
            summary["TT"] = s["TT"] if summary["TX"] else 0
            summary["TW"] = s["TW"] if summary["TX"] else 0
            if layout in (4, 5):
                summary["X1"], summary["X2"] = s["X1"], s["X2"]
        self.cur["summary"] = summary if layout is not None else None
        self.stamp("B", self.m.next_time({}, self.day, step=10))

    def report_printout(self, report_no, seconds, print_no, bi, fv):
        """The lines a register prints for a daily report after its header,
        in the style of its family (FISCAL_PRINTER_CODES), from the totals
        its summary carries: the sales per rate of receipts and, where the
        summary holds invoices, of invoices, with their VAT at the rates in
        force, the day's totals (their sum is the summary's), the day's RAM
        resets and the counters."""
        fiscal_printer = self.m.device_code in FISCAL_PRINTER_CODES
        rates = self.m.rates
        when = EPOCH + datetime.timedelta(seconds=seconds)
        rate_lines = []
        for i, code in enumerate(rates):
            p = rate_percent(code)
            if p is not None:
                rate_lines.append(fit("PTU %s" % RATE_LETTERS[i], "SP.ZW.PTU" if p == "zw" else p + " %"))
        sales = []
        vat_total = 0
        for block, suffix in ((bi, ""), (fv, " FV")):
            for i, gross in enumerate(block["TO"]):
                if not gross:
                    continue
                letter = RATE_LETTERS[i] + suffix
                if rates[i] == 0xEEEE:
                    sales.append(fit(("SPRZEDAŻ ZWOLNIONA %s" if fiscal_printer else "SPRZEDAŻ ZWOLN. %s") % letter,
                                     money(gross)))
                    continue
                vat = vat_of_gross(gross, rates[i])
                vat_total += vat
                p = rate_percent(rates[i])
                sales.append(fit(("SPRZEDAŻ OPODATKOWANA %s" if fiscal_printer else "SPRZEDAŻ OPODATK. %s") % letter,
                                 money(gross)))
                vat_label = "KWOTA PTU %s" % letter
                if fiscal_printer and not suffix and p is not None:
                    vat_label += " %s %%" % p
                sales.append(fit(vat_label, money(vat)))
        sales.append(fit("ŁĄCZNA KWOTA PTU", money(vat_total)))
        sales.append(fit("ŁĄCZNA NALEŻNOŚĆ %s" % self.m.currency, money(sum(bi["TO"]) + sum(fv["TO"]))))
        for number, at in self.ram_resets:
            sales.append("ZEROWANIE RAM")
            sales.append("%04d %s" % (number & 0xFFFF, time_text(at)[:16]))
        counts = [fit("ILOŚĆ PARAGONÓW", str(bi["CO"]))]
        if fiscal_printer or bi["CC"]:
            counts.append(fit("ILOŚĆ PARAGONÓW ANULOWANYCH", str(bi["CC"])))
            counts.append(fit("KWOTA PARAGONÓW ANULOWANYCH", money(bi["CA"])))
        if fv["CO"]:
            counts.append(fit("ILOŚĆ FAKTUR", str(fv["CO"])))
        for i in range(7):
            self.m.totalizers[i] += bi["TO"][i] + fv["TO"][i]
        totalizers = [SEPARATOR, centre("TOTALIZERY NARASTAJĄCE")]
        totalizers += [fit("SUMA %s" % RATE_LETTERS[i], money(t)) for i, t in enumerate(self.m.totalizers)
                       if rates[i] != 0xFFFF or t]
        totalizers.append(SEPARATOR)
        digest = hashlib.sha1(bytes(self.s.buf)).hexdigest().upper()  # the day's documents so far
        if fiscal_printer:
            return ([fit(when.strftime("%Y-%m-%d %H:%M"), "wydr. %04d" % print_no),
                     centre("RAPORT FISKALNY"), centre("DOBOWY"), fit("RAPORT DOBOWY nr", "%04d" % report_no),
                     SEPARATOR] + rate_lines + [SEPARATOR] + sales + [SEPARATOR] + counts + totalizers +
                    [fit("Kasa nr 1", "Kasjer: Kierownik"), SEPARATOR,
                     fit("#%04d" % print_no, when.strftime("%H:%M")),
                     centre("PL " + printed_unique_number(self.m.unique_number, self.m.device_code)),
                     digest, centre("KOPIA ELEKTRONICZNA")])
        return ([fit(when.strftime("%Y-%m-%d"), when.strftime("%H:%M")), centre("RAPORT FISKALNY"),
                 centre("RAPORT DOBOWY"), fit("Raport dobowy nr", "%04d" % report_no)] + rate_lines +
                [SEPARATOR] + sales + counts + [fit("ILOŚĆ POZYCJI", str(self.day_sales["items"]))] + totalizers +
                ["SHA-1 DANYCH DOBOWYCH:", digest, fit("#%04d  KASA 01" % print_no, when.strftime("%H:%M")),
                 centre(printed_unique_number(self.m.unique_number, self.m.device_code))])

    def build(self):
        for line in self.day.get("leading_lines", []):
            self.text(line)
        for d in self.day.get("documents", []):
            kind = d.get("kind", "receipt")
            if kind == "receipt":
                self.sale(d, DOC_RECEIPT)
            elif kind == "invoice":
                self.sale(d, DOC_INVOICE)
            elif kind == "daily_report":
                self.daily_report(d)
            elif kind == "vat_change":
                self.vat_change(d)
            elif kind == "ram_reset":
                self.ram_reset(d)
            elif kind == "currency_change":
                self.currency_change(d)
            elif kind == "admin":
                self.text_doc(d)
            else:
                raise GenError("unknown document kind %r" % (kind,))
        if self.stream_damage.get("short_graphic") is not None and self.s.short_graphic is not None:
            raise GenError("graphic-short: day %d holds no graphic record" % self.day["number"])
        if self.s.overlong is not None:
            raise GenError("overlong-text: day %d holds no %s text" % (self.day["number"], self.s.overlong))
        unknown = self.stream_damage.get("unknown_at_doc")
        if unknown is not None:
            at = self.s.pos()
            self.s.raw(bytes([self.stream_damage["unknown_byte"]]), "unknown")
            self.s.damage_notes.append({"unknown_record": self.stream_damage["unknown_byte"], "offset": at})
        self.close_doc(self.s.pos())
        data = bytes(self.s.buf)
        cut = self.stream_damage.get("cut")
        if cut is not None:
            at = len(data) - 2 if cut == "end" else int(cut)
            if not 0 <= at < len(data):
                raise GenError("cut-stream: offset %d outside the stream of %d bytes" % (at, len(data)))
            rec = [r for r in self.s.records if r[1] < at][-1:]
            self.s.damage_notes.append({"cut_at": at, "record": rec[0][0] if rec else None,
                                        "record_offset": rec[0][1] if rec else None})
            data = data[:at]
        return data


# ---------------------------------------------------------------- medium

class Medium:
    def __init__(self, desc):
        self.desc = desc
        self.device_code = desc.get("device_code", 0)
        if self.device_code is None:
            self.device_code = -1
        self.rates = rate_codes(desc.get("rates", DEFAULT_RATES))
        self.currency = str(desc.get("currency", "PLN")).upper()
        self.doc_number = int(desc.get("first_document_number", 1)) - 1
        self.receipt_number = int(desc.get("first_receipt_number", 1)) - 1
        self.ram_reset_counter = int(desc.get("ram_resets_before", 0))
        self.unique_number = ""
        self.totalizers = [0] * 7  # gross sales per rate of the medium's daily reports so far
        self.clock = None
        self.header_lines = desc.get("header_lines", [centre("Sklep Testowy"), centre("ul. Prosta 1, 00-001 Warszawa"),
                                                      centre("NIP 526-025-02-74")])

    def next_doc_number(self, d):
        if "document_number" in d:
            self.doc_number = int(d["document_number"])
        else:
            self.doc_number += 1
        return self.doc_number

    def next_receipt_number(self, d):
        if "number" in d:
            self.receipt_number = int(d["number"])
        else:
            self.receipt_number += 1
        return self.receipt_number

    def next_time(self, d, day, step=300):
        if d.get("time"):
            self.clock = parse_time(d["time"])
        elif self.clock is None or self.clock < day["_start"]:
            self.clock = day["_start"]
        else:
            self.clock += step
        return self.clock


def unique_number_bytes(desc):
    if "unique_number_hex" in desc:
        raw = bytes.fromhex(desc["unique_number_hex"])
    else:
        raw = str(desc["unique_number"]).encode("ascii")
    if len(raw) > 12:
        raise GenError("unique number longer than 12 bytes")
    field = raw + b"\0" * (12 - len(raw))
    effective = field.split(b"\0", 1)[0]
    return field, effective.decode("latin-1")


def unsafe_unique_number(un):
    if not un or len(un) > 31:
        return True
    if "/" in un or "\\" in un or ".." in un or un.startswith("."):
        return True
    return any(ord(c) < 32 or ord(c) == 127 for c in un)


def identity_bytes(desc, field):
    flag_word = desc.get("flag_word")
    device_code = desc.get("device_code", 0)
    if flag_word is None:
        flag_word = 0 if device_code is None else 1
    data = bytes.fromhex(desc.get("identity_head_hex", "01000000")) [:4].ljust(4, b"\0")
    data += field + b"\0\0" + struct.pack("<H", flag_word)
    if flag_word:
        data += struct.pack("<i", device_code if device_code is not None else 0)
    data += bytes.fromhex(desc.get("identity_tail_hex", ""))
    return data, flag_word


def volume_record(v):
    return struct.pack("<iB3siIiI", int(v["number"]), int(v.get("state", 0)), b"\0\0\0", int(v["numfrom"]),
                       int(v["datefrom"]), int(v["numto"]), int(v["dateto"]))


class Keys:
    def __init__(self, keydir):
        self.keydir = keydir
        self.cache = {}
        try:
            from cryptography.hazmat.primitives import serialization  # noqa: F401
            self.backend = "cryptography"
        except ImportError:
            self.backend = "openssl"

    def path(self, name):
        path = os.path.join(self.keydir, KEY_FILES[name])
        if not os.path.isfile(path):
            raise GenError("key file %s missing (make keys with --make-keys DIR)" % path)
        return path

    def sign(self, name, digest):
        assert len(digest) == 20
        if self.backend == "cryptography":
            from cryptography.hazmat.primitives import hashes, serialization
            from cryptography.hazmat.primitives.asymmetric import padding, utils
            if name not in self.cache:
                with open(self.path(name), "rb") as f:
                    self.cache[name] = serialization.load_pem_private_key(f.read(), None)
            sig = self.cache[name].sign(digest, padding.PKCS1v15(), utils.Prehashed(hashes.SHA1()))
        else:
            with tempfile.NamedTemporaryFile() as tmp:
                tmp.write(digest)
                tmp.flush()
                sig = subprocess.run(["openssl", "pkeyutl", "-sign", "-inkey", self.path(name), "-in", tmp.name,
                                      "-pkeyopt", "digest:sha1"], check=True, capture_output=True).stdout
        if len(sig) != 64:
            raise GenError("key %s is not a 512-bit RSA key (signature of %d bytes)" % (name, len(sig)))
        return sig


def make_keys(keydir):
    os.makedirs(keydir, exist_ok=True)
    for name in KEY_FILES.values():
        path = os.path.join(keydir, name)
        if not os.path.exists(path):
            subprocess.run(["openssl", "genrsa", "-out", path, "512"], check=True, capture_output=True)


# ---------------------------------------------------------------- damage

STREAM_DAMAGES = ("cut-stream", "unknown-record", "overlong-text", "graphic-short")
FILE_DAMAGES = ("flip-byte", "truncate-file", "truncate-sig", "drop-day", "duplicate-day", "upper-names")
SIGN_SWITCHES = ("wrong-key", "second-key")
FILE_ARG_SWITCHES = ("flip-byte", "truncate-file", "truncate-sig", "wrong-key", "second-key")


def parse_damage(specs):
    """'name[:arg[:arg]]' strings -> list of (name, [args])."""
    out = []
    for item in specs or []:
        parts = item.split(":")
        name, args = parts[0], parts[1:]
        if name in FILE_ARG_SWITCHES and len(args) >= 2 and args[0] == "day":
            args = ["day:" + args[1]] + args[2:]
        if name not in STREAM_DAMAGES + FILE_DAMAGES + SIGN_SWITCHES:
            raise GenError("unknown damage switch %r" % (name,))
        out.append((name, args))
    return out


def day_arg(args, name):
    if not args or not args[0].isdigit():
        raise GenError("%s needs a daily-report number: %s:N" % (name, name))
    return int(args[0])


class Writer:
    def __init__(self, desc, out, keys, damages):
        self.desc = desc
        self.out = out
        self.keys = keys
        self.damages = damages
        self.files = []  # manifest entries, in writing order
        self.signing = {}  # relative path -> key name
        self.default_key = "key1"
        self.notes = []

    def rel(self, *parts):
        return "/".join(p for p in parts if p)

    def write(self, rel, data):
        path = os.path.join(self.out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)

    def sig_rel(self, rel):
        base = rel.rsplit("/", 1)
        name = base[-1]
        stem = name.rsplit(".", 1)[0] if "." in name else name
        return self.rel(base[0] if len(base) > 1 else "", stem + ".sig")

    def key_for(self, rel):
        return self.signing.get(rel, self.signing.get("*", self.default_key))

    def sign_file(self, rel, digest):
        sig = self.keys.sign(self.key_for(rel), digest)
        self.write(self.sig_rel(rel), sig)
        return sig

    def run(self):
        desc = self.desc
        for name, args in self.damages:
            if name in SIGN_SWITCHES:
                key = "foreign" if name == "wrong-key" else "key2"
                self.signing[self.resolve(args[0]) if args else "*"] = key
                self.notes.append({"switch": name, "file": args[0] if args else "*"})

        field, un = unique_number_bytes(desc)
        identity_name = desc.get("identity_file", "dunmar.dat")
        if identity_name.lower() not in ("dunmar.dat", "start.dat"):
            raise GenError("identity_file must be dunmar.dat or start.dat")
        ident, flag_word = identity_bytes(desc, field)
        self.write(identity_name, ident)
        self.sign_file(identity_name, hashlib.sha1(ident).digest())
        self.files.append({"path": identity_name, "sig": self.sig_rel(identity_name), "role": "identity",
                           "size": len(ident)})

        medium = Medium(desc)
        # The device code a reader sees: the identity file's, or -1 without one.
        medium.device_code = (desc.get("device_code") or 0) if flag_word else -1
        medium.unique_number = un
        manifest = {"unique_number": un, "device_code": medium.device_code, "flag_word": flag_word,
                    "identity_file": identity_name, "summary_layout": summary_layout(medium.device_code)}
        if unsafe_unique_number(un):
            manifest.update({"register_dir": None, "unsafe_unique_number": True, "files": self.files,
                             "days": [], "damage": self.notes})
            return manifest
        reg = un
        un_bytes = un.encode("latin-1")

        # days
        days = desc.get("days", [])
        day_entries = []
        base = parse_time(desc.get("start_date", "2024-03-01") + " 08:00")
        stream_damage_by_day = self.stream_damages()
        for i, day in enumerate(days):
            day = dict(day)
            day.setdefault("number", i + 1)
            if "date" in day:
                day["_start"] = parse_time(day["date"] + " 08:00")
            else:
                day["_start"] = base + 86400 * i
            sd = stream_damage_by_day.get(day["number"], {})
            b = DayBuilder(medium, day, sd)
            data = b.build()
            fname = day.get("file_name", "%04d.day" % day["number"])
            rel = self.rel(reg, fname)
            self.write(rel, data)
            m = re.match(r"\d+", fname)
            own = int(m.group(0)) & 0xFFFFFFFF if m else 0
            digest = hashlib.sha1(data + un_bytes + struct.pack("<I", own)).digest()
            self.sign_file(rel, digest)
            times = [d["time"] for d in b.docs]
            entry = {"path": rel, "sig": self.sig_rel(rel), "role": "day", "report_number": day["number"],
                     "size": len(data), "documents": b.docs,
                     "records": [[c, o] for c, o in b.s.records] if desc.get("manifest_records", True) else None,
                     "first_time": min(times) if times else day["_start"],
                     "last_time": max(times) if times else day["_start"]}
            if b.s.damage_notes:
                entry["stream_damage"] = b.s.damage_notes
            self.files.append(entry)
            day_entries.append(entry)

        # volumes
        cv = dict(desc.get("current_volume", {}))
        cv.setdefault("number", 1)
        cv.setdefault("state", 0)
        if day_entries:
            cv.setdefault("numfrom", day_entries[0]["report_number"])
            cv.setdefault("numto", day_entries[-1]["report_number"])
            cv.setdefault("datefrom", day_entries[0]["first_time"])
            cv.setdefault("dateto", day_entries[-1]["last_time"])
        else:
            cv.setdefault("numfrom", 1)
            cv.setdefault("numto", 0)
            cv.setdefault("datefrom", base)
            cv.setdefault("dateto", base)
        for k in ("datefrom", "dateto"):
            cv[k] = parse_time(cv[k])
        current = volume_record(cv)[:int(cv.get("record_length", 24))] + bytes.fromhex(cv.get("tail_hex", ""))
        volume_no = int(cv["number"])
        rel = self.rel(reg, desc.get("current_file_name", "current.dat"))
        self.write(rel, current)
        self.sign_file(rel, hashlib.sha1(current + un_bytes + struct.pack("<i", volume_no)).digest())
        self.files.append({"path": rel, "sig": self.sig_rel(rel), "role": "current", "size": len(current)})

        history_vols = []
        for h in desc.get("history", []):
            h = dict(h)
            for k in ("datefrom", "dateto"):
                h[k] = parse_time(h.get(k, 0))
            h.setdefault("state", 1)
            history_vols.append(h)
        history = b"".join(volume_record(h) for h in history_vols)
        if desc.get("history_file", True):
            rel = self.rel(reg, "history.dat")
            self.write(rel, history)
            self.sign_file(rel, hashlib.sha1(history + un_bytes + struct.pack("<i", volume_no)).digest())
            self.files.append({"path": rel, "sig": self.sig_rel(rel), "role": "history", "size": len(history)})

        closed = int(cv["state"]) != 0
        if closed and desc.get("end_sig", True):
            self.write_end_sig(reg)

        manifest.update({
            "register_dir": reg,
            "current_volume": {k: cv[k] for k in ("number", "state", "numfrom", "datefrom", "numto", "dateto")},
            "history": [{k: h[k] for k in ("number", "state", "numfrom", "datefrom", "numto", "dateto")}
                        for h in history_vols],
            "closed": closed,
            "files": self.files,
        })
        self.apply_file_damages(manifest)
        manifest["damage"] = self.notes
        return manifest

    def write_end_sig(self, reg):
        regdir = os.path.join(self.out, reg)
        days = []
        for root, _dirs, names in os.walk(regdir):
            for n in names:
                if n.lower().endswith(".day"):
                    days.append(os.path.join(root, n))
        days.sort()
        h = hashlib.sha1()
        for p in days:
            stem = p[: -len(".day")]
            with open(stem + ".sig", "rb") as f:
                h.update(f.read(64))
        rel = self.rel(reg, "end.sig")
        sig = self.keys.sign(self.key_for(rel), h.digest())
        self.write(rel, sig)
        self.files.append({"path": rel, "sig": rel, "role": "end", "size": 64, "covers": len(days)})

    def stream_damages(self):
        out = {}
        for name, args in self.damages:
            if name not in STREAM_DAMAGES:
                continue
            n = day_arg(args, name)
            sd = out.setdefault(n, {})
            rest = args[1:]
            if name == "cut-stream":
                sd["cut"] = rest[0] if rest else "end"
            elif name == "unknown-record":
                sd["unknown_byte"] = int(rest[0], 0) if rest else 0x49
                sd["unknown_at_doc"] = int(rest[1]) if len(rest) > 1 else 1
            elif name == "overlong-text":
                which = rest[0] if rest else "line"
                if which not in ("line", "item", "graphic"):
                    raise GenError("overlong-text:N:line|item|graphic")
                sd["overlong"] = which
            elif name == "graphic-short":
                sd["short_graphic"] = int(rest[0]) if rest else 2
            self.notes.append({"switch": name, "day": n, "args": rest})
        return out

    def resolve(self, what):
        """'day:N', 'identity', 'current', 'history', 'end' or a path relative to the medium."""
        reg = unique_number_bytes(self.desc)[1]
        if what.startswith("day:"):
            n = int(what[4:])
            for d in self.desc.get("days", []):
                if d.get("number") == n and d.get("file_name"):
                    return self.rel(reg, d["file_name"])
            return self.rel(reg, "%04d.day" % n)
        aliases = {"identity": self.desc.get("identity_file", "dunmar.dat"), "current": self.rel(reg, "current.dat"),
                   "history": self.rel(reg, "history.dat"), "end": self.rel(reg, "end.sig")}
        return aliases.get(what, what)

    def apply_file_damages(self, manifest):
        reg = manifest["register_dir"]
        for name, args in self.damages:
            if name not in FILE_DAMAGES:
                continue
            note = {"switch": name, "args": args}
            if name == "flip-byte":
                rel = self.resolve(args[0]) if args else self.resolve("day:1")
                data = bytearray(self.read(rel))
                if not data:
                    raise GenError("flip-byte: %s is empty" % rel)
                at = int(args[1]) if len(args) > 1 else len(data) // 2
                if not 0 <= at < len(data):
                    raise GenError("flip-byte: offset %d outside %s" % (at, rel))
                data[at] ^= 0xFF
                self.write(rel, bytes(data))
                note.update({"file": rel, "offset": at})
            elif name == "truncate-file":
                rel = self.resolve(args[0]) if args else self.resolve("day:1")
                data = self.read(rel)
                at = int(args[1]) if len(args) > 1 else len(data) // 2
                self.write(rel, data[:at])
                note.update({"file": rel, "length": min(at, len(data))})
            elif name == "truncate-sig":
                rel = self.resolve(args[0]) if args else self.resolve("day:1")
                srel = self.sig_rel(rel) if not rel.lower().endswith(".sig") else rel
                at = int(args[1]) if len(args) > 1 else 63
                self.write(srel, self.read(srel)[:at])
                note.update({"file": srel, "length": at})
            elif name == "drop-day":
                n = day_arg(args, name)
                rel = self.resolve("day:%d" % n)
                os.remove(os.path.join(self.out, rel))
                if len(args) > 1 and args[1] == "with-sig":
                    os.remove(os.path.join(self.out, self.sig_rel(rel)))
                note.update({"file": rel})
                manifest["files"] = [f for f in manifest["files"] if f["path"] != rel]
            elif name == "duplicate-day":
                n = day_arg(args, name)
                rel = self.resolve("day:%d" % n)
                target = self.rel(reg, args[1] if len(args) > 1 else "kopia/%04d.day" % n)
                self.write(target, self.read(rel))
                self.write(self.sig_rel(target), self.read(self.sig_rel(rel)))
                note.update({"file": rel, "copy": target})
            elif name == "upper-names":
                self.upper_names(manifest)
            self.notes.append(note)

    def upper_names(self, manifest):
        renames = {}
        for root, dirs, names in os.walk(self.out, topdown=False):
            for n in names + dirs:
                if n != n.upper():
                    os.rename(os.path.join(root, n), os.path.join(root, n.upper()))
        for f in manifest["files"]:
            renames[f["path"]] = f["path"].upper()
            f["path"] = f["path"].upper()
            f["sig"] = f["sig"].upper()
        manifest["identity_file"] = manifest["identity_file"].upper()
        if manifest.get("register_dir"):
            manifest["register_dir_on_disk"] = manifest["register_dir"].upper()

    def read(self, rel):
        path = os.path.join(self.out, rel)
        if not os.path.isfile(path):
            raise GenError("no file %s to damage" % rel)
        with open(path, "rb") as f:
            return f.read()


# ---------------------------------------------------------------- large mode

def large_description(days, receipts, seed, device_code, after=0):
    """`after` > 0: the register's next medium, volume 2, whose days follow
    the `after` days of volume 1 (closed, in its history)."""
    rng = random.Random(seed + after)
    goods = [("Chleb żytni", "C", "4.20"), ("Mleko 2% 1l", "C", "3.49"), ("Masło extra", "C", "7.99"),
             ("Piwo jasne 0,5l", "A", "4.50"), ("Baton czekoladowy", "A", "2.30"), ("Woda mineralna", "A", "1.99"),
             ("Gazeta codzienna", "B", "3.80"), ("Kawa mielona 250g", "A", "15.99"), ("Jabłka luz", "C", "3.29"),
             ("Usługa ksero", "E", "0.50"), ("Ser żółty plastry", "C", "6.49"), ("Sok pomarańczowy", "A", "5.99")]
    start = datetime.date(2023, 1, 2)
    out = {"unique_number": "BEN1234567", "device_code": device_code,
           "start_date": (start + datetime.timedelta(days=after)).isoformat(),
           "first_document_number": 1 + after * (receipts + 1), "first_receipt_number": 1 + after * receipts,
           "manifest_records": False, "days": []}
    if after > 0:
        last = start + datetime.timedelta(days=after - 1)
        out["current_volume"] = {"number": 2, "state": 0}
        out["history"] = [{"number": 1, "state": 1, "numfrom": 1, "datefrom": start.isoformat() + " 08:00",
                           "numto": after, "dateto": last.isoformat() + " 21:00"}]
    for d in range(days):
        docs = []
        for r in range(receipts):
            items = []
            for _ in range(rng.randint(1, 6)):
                name, vat, price = rng.choice(goods)
                item = {"name": name, "vat": vat, "price": price, "qty": str(rng.randint(1, 3))}
                if rng.random() < 0.05:
                    item["discount"] = "0.20"
                items.append(item)
            doc = {"kind": "invoice" if rng.random() < 0.02 else "receipt", "items": items}
            if rng.random() < 0.01:
                doc["cancelled"] = True
            if r == 0:
                doc["graphics"] = [{"kind": "bitmap", "name": "LOGO", "width": 64, "height": 16}]
            elif rng.random() < 0.1:
                doc["graphics"] = [{"kind": "bitmap_ref", "name": "LOGO"},
                                   {"kind": "code", "code": "qr", "data": "https://e.example/%d/%d" % (d, r),
                                    "where": "bottom"}]
            docs.append(doc)
        docs.append({"kind": "daily_report"})
        out["days"].append({"number": after + d + 1, "documents": docs})
    return out


# ---------------------------------------------------------------- main

def generate(desc, out, keys, damages, manifest_path=None, force=False):
    """Writes one medium and its manifest."""
    if os.path.exists(out) and os.listdir(out):
        if not force:
            raise GenError("output directory %s is not empty (use --force)" % out)
        shutil.rmtree(out)
    os.makedirs(out, exist_ok=True)
    manifest = Writer(desc, out, keys, parse_damage(damages)).run()
    with open(manifest_path or os.path.normpath(out) + ".manifest.json", "w", encoding="utf-8") as f:
        json.dump(manifest, f, ensure_ascii=False, indent=1)
        f.write("\n")


def load_description(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def run_batch(path, keys, force):
    """A JSON list of jobs {"description": path or object, "out", "damage": [...], "manifest"}."""
    jobs = load_description(path)
    if not isinstance(jobs, list):
        raise GenError("batch file %s must hold a list of jobs" % path)
    for i, job in enumerate(jobs):
        try:
            desc = job["description"]
            if not isinstance(desc, dict):
                desc = load_description(desc)
            generate(desc, job["out"], keys, job.get("damage", []), job.get("manifest"), force)
        except (GenError, OSError, KeyError, ValueError, TypeError) as e:
            raise GenError("batch job %d (%s): %s" % (i, job.get("out") if isinstance(job, dict) else "?", e))


def main(argv=None):
    ap = argparse.ArgumentParser(description="Write a signed electronic-copy medium and its manifest.")
    ap.add_argument("--description", help="JSON description of the medium (see README.md)")
    ap.add_argument("--out", help="medium directory to write (created; must be empty unless --force)")
    ap.add_argument("--keys", help="directory with medium_key1.pem, medium_key2.pem, medium_foreign.pem")
    ap.add_argument("--manifest", help="manifest path (default: OUT.manifest.json beside the medium)")
    ap.add_argument("--damage", action="append", default=[], help="damage switch (repeatable; see README.md)")
    ap.add_argument("--force", action="store_true", help="empty an existing output directory first")
    ap.add_argument("--batch", metavar="JOBS", help="write every medium of a JSON list of jobs (see README.md)")
    ap.add_argument("--large", action="store_true", help="synthesise a busy medium instead of --description")
    ap.add_argument("--days", type=int, default=300)
    ap.add_argument("--receipts", type=int, default=300, help="receipts per day (large mode)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--device-code", type=int, default=0, help="device code (large mode)")
    ap.add_argument("--after", type=int, default=0,
                    help="large mode: the next medium (volume 2) of a register whose volume 1 held this many days")
    ap.add_argument("--make-keys", metavar="DIR", help="generate the three 512-bit test keys into DIR and exit")
    a = ap.parse_args(argv)
    try:
        if a.make_keys:
            make_keys(a.make_keys)
            return 0
        if a.batch:
            if not a.keys:
                ap.error("--batch needs --keys")
            run_batch(a.batch, Keys(a.keys), a.force)
            return 0
        if not a.out or not a.keys or not (a.description or a.large):
            ap.error("--out, --keys and --description (or --large or --batch) are needed")
        if a.large:
            desc = large_description(a.days, a.receipts, a.seed, a.device_code, a.after)
        else:
            desc = load_description(a.description)
        generate(desc, a.out, Keys(a.keys), a.damage, a.manifest, a.force)
        return 0
    except (GenError, OSError, KeyError, ValueError, json.JSONDecodeError, subprocess.CalledProcessError) as e:
        print("medium_gen: error: %s" % e, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
