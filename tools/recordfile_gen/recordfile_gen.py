#!/usr/bin/env python3
"""Writes record files of the record-reading device (<unique>.fm and
<unique>.hdr) from a JSON description, for tests and demo data.

Written from the file format, not from the program's loader:

  <unique>.fm   UTF-8 text without byte-order mark, '\\n' line ends, in the
                key-and-value layout of wxFileConfig: a line "[GROUP/PATH]"
                opens a group, then one "KEY=value" line per key.
      [INFO]                  UNIQ, COUNT, CLASS
      [RECORD/<i>]            MEMIDX, TYPE, DATE_ENCODED, DATE, FIELDS
      [RECORD/<i>/FIELD/<j>]  TYPE, IVALUE, SVALUE
                Numbers are decimal integers. DATE_ENCODED counts the seconds
                since 2000-01-01 00:00:00 of the record's date (no time zone);
                DATE is "YYYY-MM-DD HH:MM:SS". A field's TYPE is the code of
                its letter (B 66, L 76, N 78, S 83, V 86); IVALUE holds B, V
                and L values (L as a signed 32-bit number), SVALUE the N and S
                texts.
                Values are escaped: backslash, tab, CR and LF become \\\\, \\t,
                \\r and \\n; a value that starts with a blank, a tab or a
                double quote is written between double quotes, with its inner
                double quotes as \\".
  <unique>.hdr  the header text and CR LF, UTF-8: the header lines, each
                trimmed and prefixed with "&c", joined with '\\n'.

Usage: recordfile_gen.py DESCRIPTION.json OUTDIR
DESCRIPTION (all members optional except records):
  {"uniq": "ZEL0001", "class": "DevZelka",
   "header": ["line", ...]         or  "headerText": "exact text",
   "records": [{"memidx": 0, "type": 1, "date": "2024-01-02 08:15:00",
                "fields": [["S", "text"], ["V", 1], ["L", -5], ["N", "12,50"]]}],
   "fileName": "other",            name of the two files instead of uniq
   "set": {"/INFO/COUNT": "5000"}, damaged variants: replace or add values
   "setRaw": {"/RECORD/3/FIELD/4/SVALUE": "3\\\\69"},  the same, the text written
                                   after "=" as it stands, not escaped
   "omit": ["/INFO/UNIQ"],         leave keys out
   "noHeaderFile": true}
A record may give "dateEncoded" to write a count of its own.
"""

import datetime
import json
import os
import sys

LETTERS = {"B", "L", "N", "S", "V"}


class Raw(str):
    """A value written after "=" as it stands (setRaw)."""


def escape(value):
    text = str(value)
    quoted = text[:1] in (" ", "\t", '"')
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\r":
            out.append("\\r")
        elif ch == "\t":
            out.append("\\t")
        elif ch == '"' and quoted:
            out.append('\\"')
        else:
            out.append(ch)
    body = "".join(out)
    return '"' + body + '"' if quoted else body


def seconds_since_2000(date):
    delta = date - datetime.datetime(2000, 1, 1)
    return delta.days * 86400 + delta.seconds


def signed32(n):
    n &= 0xFFFFFFFF
    return n - (1 << 32) if n & 0x80000000 else n


def build(desc):
    """[(group, [(key, value)])] in file order."""
    records = desc.get("records", [])
    groups = [("INFO", [("UNIQ", desc.get("uniq", "")), ("COUNT", len(records)),
                        ("CLASS", desc.get("class", "DevZelka"))])]
    for i, r in enumerate(records):
        date = datetime.datetime.strptime(r.get("date", "2000-01-01 00:00:00"), "%Y-%m-%d %H:%M:%S")
        encoded = r.get("dateEncoded", seconds_since_2000(date))
        fields = r.get("fields", [])
        groups.append(("RECORD/%d" % i, [("MEMIDX", r.get("memidx", 0)), ("TYPE", r.get("type", 0)),
                                         ("DATE_ENCODED", encoded), ("DATE", date.strftime("%Y-%m-%d %H:%M:%S")),
                                         ("FIELDS", len(fields))]))
        for j, (letter, value) in enumerate(fields):
            if letter not in LETTERS:
                raise SystemExit("record %d field %d: unknown letter %r" % (i, j, letter))
            numeric = letter in ("B", "L", "V")
            groups.append(("RECORD/%d/FIELD/%d" % (i, j), [
                ("TYPE", ord(letter)),
                ("IVALUE", signed32(int(value)) if numeric else 0),
                ("SVALUE", "" if numeric else value)]))
    return groups


def apply_changes(groups, desc):
    omit = set(desc.get("omit", []))
    changes = dict(desc.get("set", {}))
    changes.update({path: Raw(text) for path, text in desc.get("setRaw", {}).items()})
    out = []
    for group, keys in groups:
        kept = []
        for key, value in keys:
            path = "/%s/%s" % (group, key)
            if path in omit:
                continue
            kept.append((key, changes.pop(path, value)))
        out.append((group, kept))
    for path, value in changes.items():  # keys that are not there yet
        group, _, key = path.strip("/").rpartition("/")
        for g, keys in out:
            if g == group:
                keys.append((key, value))
                break
        else:
            out.append((group, [(key, value)]))
    return out


def header_text(desc):
    if "headerText" in desc:
        return desc["headerText"]
    return "\n".join("&c" + line.strip() for line in desc.get("header", []))


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        desc = json.load(f)
    name = desc.get("fileName", desc.get("uniq", ""))
    if not name or "/" in name or name.startswith("."):
        raise SystemExit("the file name must be a plain name")
    lines = []
    for group, keys in apply_changes(build(desc), desc):
        lines.append("[%s]" % group)
        lines.extend("%s=%s" % (key, value if isinstance(value, Raw) else escape(value)) for key, value in keys)
    os.makedirs(argv[2], exist_ok=True)
    with open(os.path.join(argv[2], name + ".fm"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    if not desc.get("noHeaderFile", False):
        with open(os.path.join(argv[2], name + ".hdr"), "w", encoding="utf-8", newline="") as f:
            f.write(header_text(desc) + "\r\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
