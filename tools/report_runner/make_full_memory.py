#!/usr/bin/env python3
"""Writes the description of a full 1 MB fiscal memory for tools/fmimage_gen:
4276 index entries (the whole index), 1830 daily reports (the daily tables'
limit) with their SHA-1 entries, a RAM reset after nearly every daily
report, a VAT-rate change every 100 days, a currency change every 300 days
and 183 closed media. It is the worst case of the periodic report: time it
with the runner's --time over the whole range.

    make_full_memory.py OUT.json [--startstop]
    fmimage_gen.py OUT.json full.bin
    merak_report_runner --data full.bin --class DevMurvaQT \
        --flags FLAG_FM_1MEG[,FLAG_DATA_STARTSTOP] --numbers 1 1830 --detailed --time
"""
import datetime
import json
import sys


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    startstop = "--startstop" in sys.argv[2:]
    base = datetime.datetime(2017, 1, 1, 8, 0, 0)

    def text(moment):
        return moment.strftime("%Y-%m-%d %H:%M:%S")

    rates = ["0x2300", "0x0800", "0x0500", "0x0000", "0xEEEE", "0xFFFF", "0xFFFF"]
    records = [
        {"type": "fiscal", "date": text(base), "number": 1, "text": "NIP 1"},
        {"type": "vat", "date": text(base), "number": 1, "rates": rates},
        {"type": "currency", "date": text(base), "number": 1, "code": "PLN"},
    ]
    resets = 0
    counter = 0  # the running gross counter: every receipt and invoice gross so far
    for day in range(1830):
        t = base + datetime.timedelta(days=day)
        if day % 300 == 299:
            records.append({"type": "currency", "date": text(t), "number": 1,
                            "code": "EUR" if day % 600 else "PLN"})
        if day % 100 == 50:
            records.append({"type": "vat", "date": text(t), "number": 1,
                            "rates": rates[:5] + ["0x0700", "0xFFFF"]})
        gross = [12300 + day, 10800, 500, 100, 200, 0, 0]
        invoices = [100, 0, 0, 0, 0, 0, 0]
        counter += sum(gross) + sum(invoices)
        records.append({"type": "daily", "date": text(t + datetime.timedelta(hours=12)), "number": day + 1,
                        "receiptCount": 5, "grossByRate": gross, "invoiceGrossByRate": invoices,
                        "invoiceCount": 1, "grossCounter": counter, "saleStart": text(t),
                        "saleEnd": text(t + datetime.timedelta(hours=10))})
        if len(records) < 4270:
            resets += 1
            records.append({"type": "ramreset", "date": text(t + datetime.timedelta(hours=13)),
                            "number": resets, "code": "0x0800", "second": 0})
    while len(records) < 4276:
        records.append({"type": "afterreset", "date": text(base + datetime.timedelta(days=1831)),
                        "number": 1, "noPayload": True})
    description = {
        "memory": "1M",
        "flags": ["FLAG_FM_1MEG"] + (["FLAG_DATA_STARTSTOP"] if startstop else []),
        "uniqueSlots": ["ABXYZ 1234567"],
        "records": records[:4276],
        "sha1": [{"report": i + 1, "digest": "00112233445566778899AABBCCDDEEFF%08X" % i} for i in range(1830)],
        "media": [{"slot": j, "lastReport": (j + 1) * 10, "second": (j + 1) * 10, "date": text(base),
                   "digest": "0102030405060708090A0B0C0D0E0F1011121314", "status": 12} for j in range(183)],
        "markers": {"ramResets": list(range(1, 201)), "dailyReports": list(range(1, 1831))},
    }
    with open(sys.argv[1], "w") as out:
        json.dump(description, out)


if __name__ == "__main__":
    main()
