#!/usr/bin/env python3
"""Writes fiscal memories that devices write although they break a rule the
periodic report checks (how a device counts or keeps its clock), and a few
that break none of them but that an older check refused: each as a plain
image with its .hdr, as the encrypted dump its device saves, or as a record
file of the register, for merak_report_runner.

    make_device_cases.py OUTDIR

Every memory holds four daily reports (five with a RAM reset between the
first two); the case lies in the second daily report (or just before it), so
that a report of daily reports 3 to 4 (by numbers) or of their days (by
dates) is of a later period. OUTDIR receives for each case NAME:
  NAME.json, NAME.fm, NAME.hdr       image cases: the description, the plain
                                      image and its header file
  NAME-dump.fm, NAME-dump.hdr         the same memory as the dump file
  NAME.json, <unique>.fm/.hdr        record cases: the description and the
                                      record file (in OUTDIR/NAME/)
and cases.json, one entry per case: name, form ("image" or "records"), the
runner's device options, its files, and the runner's ranges: "all" (by
numbers and by dates) and "later" (by numbers and by dates).

The image cases:
  fees            a pharmacy counter that includes the day's fees
                  (FLAG_APTEKA, FLAG_APTEKA_EXT: counters 104,80 then 117,76
                  with 10,80 of sales and 2,16 of fees)
  no-invoices     a counter that holds an invoice the day's record of a
                  layout without invoice fields (FLAG_NO_FV_MF) cannot
  cancelled-zero  one cancelled receipt of 0,00
  clock-back      the start/stop layout across the autumn clock change:
                  daily report 1 at 2022-10-30 02:55, the sales of daily
                  report 2 from 02:05 after the clock went back
  link-ffff       a daily report whose link word is 0xFFFF (unwritten)
  reset-restart   a counter that starts again from zero at a RAM reset
  number-gap      daily-report numbers 1, 3, 4, 5
The record cases (the register's record file):
  records-cancelled-zero  one cancelled receipt of 0,00
  records-number-gap      numbers 1, 3, 4, 5 (the register leaves damaged
                          records out: the report names the gap)
  records-restart         numbers 7, 1, 2, 3
  records-clock-back      a RAM reset dated ten minutes before the daily
                          report before it (the clock set back)
"""

import copy
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FMIMAGE_GEN = os.path.join(HERE, "..", "fmimage_gen", "fmimage_gen.py")
RECORDFILE_GEN = os.path.join(HERE, "..", "recordfile_gen", "recordfile_gen.py")

RATES = ["0x2300", "0x0800", "0x0500", "0x0000", "0xEEEE", "0xFFFF", "0xFFFF"]
HEADER = "Sklep Testowy\nul. Krótka 1, 00-001 Warszawa\r\n"
UNIQUE = "ABXYZ 1234567"
DAYS = ["2022-10-27", "2022-10-28", "2022-10-29", "2022-10-31"]


def day(date, number, gross, counter, **more):
    record = {"type": "daily", "date": date + " 20:00:00", "number": number, "receiptCount": 3,
              "grossByRate": gross + [0] * (7 - len(gross)), "grossCounter": counter}
    record.update(more)
    return record


def memory(flags, days, before_second=None):
    """The fiscalisation, the rates, the currency, then the days (and the
    records before the second day)."""
    records = [
        {"type": "fiscal", "date": "2022-10-26 08:00:00", "number": 1, "text": "NIP 525-000-00-00"},
        {"type": "vat", "date": "2022-10-26 08:01:00", "number": 1, "rates": RATES},
        {"type": "currency", "date": "2022-10-26 08:02:00", "number": 1, "code": "PLN"},
        days[0],
    ]
    records += before_second or []
    records += days[1:]
    sha1 = [{"report": d["number"], "digest": ("%02X" % d["number"]) * 20} for d in days]
    return {"memory": "512K", "flags": flags, "uniqueSlots": [UNIQUE], "records": records, "sha1": sha1}


def standard_days(second=None, counters=None):
    """Four days of 10,80 of sales each (A 8,00, B 2,80) after a first day
    of 104,80; `second` replaces keys of the second day."""
    sales = [[10000, 480], [800, 280], [800, 280], [800, 280]]
    counters = counters or [10480, 11560, 12640, 13720]
    days = [day(DAYS[k], k + 1, sales[k], counters[k]) for k in range(4)]
    if second:
        days[1].update(second)
    return days


def image_cases():
    cases = {}
    fees = standard_days({"feeByRate": [0, 0, 216, 0, 0, 0, 0], "valuationCount": 2},
                         counters=[10480, 11776, 12856, 13936])
    cases["fees"] = (["FLAG_APTEKA", "FLAG_APTEKA_EXT"], memory(["FLAG_APTEKA", "FLAG_APTEKA_EXT"], fees))
    # The day's record holds no invoices: the counter does (an invoice of
    # 20,00 on the second day).
    cases["no-invoices"] = (["FLAG_NO_FV_MF"],
                            memory(["FLAG_NO_FV_MF"], standard_days(counters=[10480, 13560, 14640, 15720])))
    cases["cancelled-zero"] = ([], memory([], standard_days({"cancelledCount": 1, "cancelledAmount": 0})))
    clock = standard_days()
    clock[0].update({"date": "2022-10-30 02:55:00", "saleStart": "2022-10-29 08:00:00",
                     "saleEnd": "2022-10-30 02:50:00"})
    clock[1].update({"date": "2022-10-30 21:05:00", "saleStart": "2022-10-30 02:05:00",
                     "saleEnd": "2022-10-30 21:00:00"})
    clock[2].update({"date": "2022-10-31 21:05:00", "saleStart": "2022-10-31 08:00:00",
                     "saleEnd": "2022-10-31 21:00:00"})
    clock[3].update({"date": "2022-11-01 21:05:00", "saleStart": "2022-11-01 08:00:00",
                     "saleEnd": "2022-11-01 21:00:00"})
    cases["clock-back"] = (["FLAG_DATA_STARTSTOP"], memory(["FLAG_DATA_STARTSTOP"], clock))
    cases["link-ffff"] = ([], memory([], standard_days({"linkIndex": "0xFFFF"})))
    restart = standard_days(counters=[10480, 1080, 2160, 3240])
    reset = [{"type": "ramreset", "date": DAYS[1] + " 07:00:00", "number": 1, "code": "0x0800", "second": 0}]
    cases["reset-restart"] = ([], memory([], restart, before_second=reset))
    gap = standard_days()
    for k, number in enumerate((1, 3, 4, 5)):
        gap[k]["number"] = number
    cases["number-gap"] = ([], memory([], gap))
    return cases


def record(index, kind, date, fields):
    return {"memidx": index, "type": kind, "date": date, "fields": fields}


def register(daily_numbers=(1, 2, 3, 4), second=None, before_second=None):
    """The register's records: fiscalisation (128), rates (2), currency (16),
    then four daily reports (1) of gross A and B in hundredths."""
    records = [record(0, 128, "2022-10-26 08:00:00", [["S", "NIP 525-000-00-00"]]),
               record(1, 2, "2022-10-26 08:01:00", [["V", 1]] + [["V", int(r, 16)] for r in RATES]),
               record(2, 16, "2022-10-26 08:02:00", [["S", "PLN"]])]
    days = []
    for k, number in enumerate(daily_numbers):
        fields = [["V", number], ["V", 3], ["V", 0], ["N", "800"], ["N", "280"]] + [["N", "0"]] * 5
        fields += [["N", "0"], ["B", 0]]
        days.append({"type": 1, "date": DAYS[k] + " 20:00:00", "fields": fields})
    if second:
        for n, value in second.items():
            days[1]["fields"][n] = value
    ordered = [days[0]] + (before_second or []) + days[1:]
    for r in ordered:
        records.append(record(len(records), r["type"], r["date"], r["fields"]))
    return {"uniq": "ZEL1234567", "class": "ZELKA_K10", "header": ["Sklep Testowy"], "records": records}


def record_cases():
    return {
        "records-cancelled-zero": register(second={2: ["V", 1], 10: ["N", "0"]}),
        "records-number-gap": register(daily_numbers=(1, 3, 4, 5)),
        "records-restart": register(daily_numbers=(7, 1, 2, 3)),
        "records-clock-back": register(before_second=[
            {"type": 4, "date": DAYS[0] + " 19:50:00", "fields": [["V", 1], ["V", 0x0800], ["V", 0]]}]),
    }


def dates(first, last):
    return ["--dates", first, last]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    listed = []
    for name, (flags, description) in image_cases().items():
        path = os.path.join(out, name + ".json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(description, f, indent=1)
        subprocess.run([sys.executable, FMIMAGE_GEN, path, os.path.join(out, name + ".fm")], check=True)
        subprocess.run([sys.executable, FMIMAGE_GEN, path, os.path.join(out, name + "-dump.fm"), "--dump",
                        "MURVA_QT"], check=True)
        for stem in (name, name + "-dump"):
            with open(os.path.join(out, stem + ".hdr"), "w", encoding="utf-8", newline="") as f:
                f.write(HEADER)
        dailies = [r for r in description["records"] if r["type"] == "daily"]
        device = ["--class", "DevMurvaQT"] + (["--flags", ",".join(flags)] if flags else [])
        listed.append({
            "name": name, "form": "image", "device": device,
            "files": [os.path.join(out, name + ".fm"), os.path.join(out, name + "-dump.fm")],
            "all": [["--numbers", "1", "4"], dates(dailies[0]["date"][:10], dailies[3]["date"][:10])],
            "later": [["--numbers", "3", "4"], dates(dailies[2]["date"][:10], dailies[3]["date"][:10])],
        })
    for name, description in record_cases().items():
        path = os.path.join(out, name + ".json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(description, f, indent=1, ensure_ascii=False)
        folder = os.path.join(out, name)
        os.makedirs(folder, exist_ok=True)
        subprocess.run([sys.executable, RECORDFILE_GEN, path, folder], check=True)
        dailies = [r for r in description["records"] if r["type"] == 1]
        listed.append({
            "name": name, "form": "records", "device": ["--class", "ZELKA_K10"],
            "files": [os.path.join(folder, description["uniq"] + ".fm")],
            "all": [["--numbers", "1", "4"], dates(dailies[0]["date"][:10], dailies[3]["date"][:10])],
            "later": [["--numbers", "3", "4"], dates(dailies[2]["date"][:10], dailies[3]["date"][:10])],
        })
    with open(os.path.join(out, "cases.json"), "w", encoding="utf-8") as f:
        json.dump(copy.deepcopy(listed), f, indent=1)


if __name__ == "__main__":
    main()
