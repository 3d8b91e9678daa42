#!/usr/bin/env python3
"""Writes the fiscal memories that the staged device simulator serves.

The demo installation offers one device of each family; a first read of any
of them should give a full periodic report. This script describes one shop's
three months of trading (2026-09-01 to 2026-11-28, a daily report every day
but Sunday) with the events a report has to show: a VAT-rate change on
2026-10-01 (letter B from 8 % to 7 %, a new letter F at 12 %), a RAM reset on
2026-10-15 and a currency change from PLN to EUR on 2026-11-02.

From that one story it writes, into OUTDIR:
  demo-zelka-records.json  the records of the record-reading register, in the
                           simulator's "records" form (libdunmar, request 405)
  demo-<family>.bin        a 512 KB fiscal-memory image for each of the three
                           memory-image families (oravi, murva, quorin), made
                           by tools/fmimage_gen from a description written
                           beside it in DESCDIR

    demo_memories.py FMIMAGE_GEN OUTDIR DESCDIR

The amounts come from a fixed pseudo-random sequence, so the files are the
same on every build.
"""

import datetime
import json
import os
import subprocess
import sys

FIRST_DAY = datetime.date(2026, 9, 1)
LAST_DAY = datetime.date(2026, 11, 28)
VAT_CHANGE_DAY = datetime.date(2026, 10, 1)
RAM_RESET_DAY = datetime.date(2026, 10, 15)
CURRENCY_DAY = datetime.date(2026, 11, 2)

# Rate codes A..G: 0x2300 = 23,00 %; 0xEEEE exempt; 0xFFFF unset.
RATES_BEFORE = [0x2300, 0x0800, 0x0500, 0x0000, 0xEEEE, 0xFFFF, 0xFFFF]
RATES_AFTER = [0x2300, 0x0700, 0x0500, 0x0000, 0xEEEE, 0x1200, 0xFFFF]

# The image families: file stem, catalogue flags of the staged entry (they
# choose the image layout) and the unique number (two-letter prefix first,
# as the slots hold it).
IMAGE_FAMILIES = [
    ("oravi", ["FLAG_ALWAYS_8_BIT"], "PLORV 1000001"),
    ("murva", ["FLAG_RTSCTS_ONLY", "FLAG_ENABLE_STOP_BITS"], "PLMRV 2000002"),
    ("quorin", [], "PLQRN 3000003"),
]


class Sequence:
    """A small linear congruential generator: the same numbers everywhere."""

    def __init__(self, seed):
        self.state = seed

    def next(self, limit):
        self.state = (self.state * 1103515245 + 12345) % (1 << 31)
        return (self.state >> 8) % limit


def trading_days():
    day = FIRST_DAY
    while day <= LAST_DAY:
        if day.weekday() != 6:
            yield day
        day += datetime.timedelta(days=1)


def at(day, hour, minute):
    return datetime.datetime(day.year, day.month, day.day, hour, minute)


def story():
    """The events in time order, each a dict with "kind", "when" and data."""
    seq = Sequence(20260901)
    events = [
        {"kind": "fiscal", "when": at(FIRST_DAY, 8, 0), "text": "NIP 123-456-78-90"},
        {"kind": "vat", "when": at(FIRST_DAY, 8, 5), "number": 1, "rates": RATES_BEFORE},
        {"kind": "currency", "when": at(FIRST_DAY, 8, 10), "number": 1, "code": "PLN"},
    ]
    rates = RATES_BEFORE
    number = 0
    for day in trading_days():
        if day == VAT_CHANGE_DAY:
            rates = RATES_AFTER
            events.append({"kind": "vat", "when": at(day, 7, 0), "number": 2, "rates": RATES_AFTER})
        if day == RAM_RESET_DAY:
            events.append({"kind": "ramreset", "when": at(day, 7, 0), "number": 1, "code": 0x0800})
            events.append({"kind": "afterreset", "when": at(day, 7, 1), "number": 1})
        if day == CURRENCY_DAY:
            events.append({"kind": "currency", "when": at(day, 7, 30), "number": 2, "code": "EUR"})
        number += 1
        gross = [0] * 7
        for i, code in enumerate(rates):
            if code == 0xFFFF:
                continue
            # Most trade at A and B, a little at the rest.
            gross[i] = seq.next(60000) + 2000 if i < 2 else seq.next(4000)
        invoice = [0] * 7
        invoices = 0
        if seq.next(4) == 0:
            invoice[0] = seq.next(20000) + 1000
            invoices = 1
        cancelled = 1 if seq.next(5) == 0 else 0
        events.append({
            "kind": "daily",
            "when": at(day, 20, 30),
            "number": number,
            "receiptCount": 20 + seq.next(60),
            "cancelledCount": cancelled,
            "cancelledAmount": seq.next(3000) + 100 if cancelled else 0,
            "goodsChanges": 1 if seq.next(10) == 0 else 0,
            "grossByRate": gross,
            "invoiceGrossByRate": invoice,
            "invoiceCount": invoices,
        })
    return events


def zelka_records(events):
    """The register's records: type 128 fiscal, 2 VAT, 16 currency, 1 daily,
    4 RAM reset, 8 after a reset; fields as the register answers them."""
    types = {"fiscal": 128, "vat": 2, "currency": 16, "daily": 1, "ramreset": 4, "afterreset": 8}
    records = []
    for index, e in enumerate(events):
        kind = e["kind"]
        if kind == "fiscal":
            fields = [["S", e["text"]]]
        elif kind == "vat":
            fields = [["V", e["number"]]] + [["V", r] for r in e["rates"]]
        elif kind == "currency":
            fields = [["S", e["code"]]]
        elif kind == "daily":
            fields = [["V", e["number"]], ["V", e["receiptCount"]], ["V", e["cancelledCount"]]]
            fields += [["N", str(g + i)] for g, i in zip(e["grossByRate"], e["invoiceGrossByRate"])]
            fields += [["N", str(e["cancelledAmount"])], ["B", e["goodsChanges"]]]
        elif kind == "ramreset":
            fields = [["V", e["number"]], ["V", e["code"]], ["V", 0]]
        else:
            fields = []
        records.append({"index": index, "type": types[kind], "date": e["when"].strftime("%Y-%m-%d %H:%M"),
                        "fields": fields})
    return {"records": records}


def image_description(events, flags, unique):
    records = []
    sha1 = []
    counter = 0
    for e in events:
        kind = e["kind"]
        r = {"type": kind, "date": e["when"].strftime("%Y-%m-%d %H:%M:%S"), "number": e.get("number", 1)}
        if kind == "fiscal":
            r["text"] = e["text"]
        elif kind == "vat":
            r["rates"] = ["0x%04X" % code for code in e["rates"]]
        elif kind == "currency":
            r["code"] = e["code"]
        elif kind == "ramreset":
            r["code"] = "0x%04X" % e["code"]
            r["second"] = 0
        elif kind == "daily":
            counter += sum(e["grossByRate"]) + sum(e["invoiceGrossByRate"])
            for key in ("receiptCount", "cancelledCount", "grossByRate", "cancelledAmount", "goodsChanges",
                        "invoiceGrossByRate", "invoiceCount"):
                r[key] = e[key]
            r["grossCounter"] = counter
            sha1.append({"report": e["number"], "digest": ("%02X" % (e["number"] % 256)) * 20})
        records.append(r)
    return {"memory": "512K", "flags": flags, "uniqueSlots": [unique], "workModes": [0], "records": records,
            "sha1": sha1}


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    generator, outdir, descdir = argv[1:]
    os.makedirs(outdir, exist_ok=True)
    os.makedirs(descdir, exist_ok=True)
    events = story()
    with open(os.path.join(outdir, "demo-zelka-records.json"), "w", encoding="utf-8") as f:
        # One record a line.
        lines = [json.dumps(r, ensure_ascii=False) for r in zelka_records(events)["records"]]
        f.write('{"records": [\n' + ",\n".join(lines) + "\n]}\n")
    for stem, flags, unique in IMAGE_FAMILIES:
        description = os.path.join(descdir, "demo-%s.json" % stem)
        with open(description, "w", encoding="utf-8") as f:
            json.dump(image_description(events, flags, unique), f, indent=1)
            f.write("\n")
        subprocess.run([sys.executable, generator, description, os.path.join(outdir, "demo-%s.bin" % stem)],
                       check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
