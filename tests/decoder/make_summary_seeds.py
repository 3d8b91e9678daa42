#!/usr/bin/env python3
"""Seeds for the summary reader's fuzz target: stored summary texts written
here from the format, in the current form ("JSON", the type as two
upper-case hex digits, a compact JSON object) for a daily report, a VAT-rate
change and a RAM reset, with the members in another order and spacing, and
in the older comma-separated form; and one whose currency is bytes that no
character has.

Usage: make_summary_seeds.py OUT_DIR
"""
import json
import os
import shutil
import sys


def totals(seed):
    return {"TO": ["%012d" % (seed * 100 + i) for i in range(7)], "CA": "%012d" % seed, "CO": seed, "CC": 1}


def current(rtype, members):
    return "JSON%02X" % rtype + json.dumps(members, separators=(",", ":"), ensure_ascii=False)


def older_totals(seed):
    return ",".join(["%012d" % (seed * 100 + i) for i in range(7)] + ["%012d" % seed, "%X" % seed, "1"])


def main():
    out_dir = sys.argv[1]
    if os.path.isdir(out_dir):
        shutil.rmtree(out_dir)
    os.makedirs(out_dir)
    rates = ["2300", "0800", "0500", "0000", "EEEE", "FFFF", "FFFF"]
    daily = {"RT": 0x45, "CU": "PLN", "DT": 3, "VS": 0, "TI": 757382400, "NU": 41, "CH": 12, "VA": rates,
             "FV": totals(1), "BI": totals(2), "FA": 1, "FX": 1, "QU": 3, "MO": 0, "PA": "000000001234",
             "RC": 0, "PX": totals(3), "TX": 0, "TT": 0, "TW": 0}
    seeds = {
        "daily": current(0x45, daily),
        "daily-spaced": "JSON45 " + json.dumps(dict(reversed(list(daily.items()))), indent=1),
        "daily-polish": current(0x45, dict(daily, CU="ZŁ")),
        "rates": current(0x46, {"RT": 0x46, "CU": "", "DT": 0, "VS": 0, "TI": 1, "NU": 0, "CH": 0, "VA": rates,
                                "FA": 0, "FX": 0, "QU": 0, "MO": 0, "PA": "000000000000", "RC": 0, "TX": 0,
                                "TT": 0, "TW": 0}),
        "ramreset": current(0x47, {"RT": 0x47, "CU": "", "DT": 0, "VS": 0, "TI": 2, "NU": 4, "CH": 0, "FA": 0,
                                   "FX": 0, "QU": 0, "MO": 0, "PA": "000000000000", "RC": 0, "TX": 1, "TT": -1,
                                   "TW": 5}),
        "older-rates": "46,,0,0,0,0,0," + ",".join(rates),
        "older-daily": ",".join(["45", "504C4E", "3", "0", "2D24C200", "29", "C"] + rates +
                                [older_totals(1), older_totals(2), "1", "3", "000000001234", "0", "5", "1",
                                 older_totals(3)]),
        "older-marker0": ",".join(["45", "504C4E", "3", "0", "0", "1", "0"] + rates +
                                  [older_totals(1), older_totals(2), "0", "x", "y", "1", "2"]),
    }
    seeds = {name: text.encode("utf-8") for name, text in seeds.items()}
    # A currency whose UTF-8 names a code point above U+10FFFF (F4 A4 A4 A4),
    # as a damaged archive can hold it.
    seeds["daily-beyond-unicode"] = current(0x45, dict(daily, CU="@")).encode("ascii").replace(
        b'"CU":"@"', b'"CU":"\xf4\xa4\xa4\xa4"')
    # PA of twelve bytes with a letter beyond ASCII among them (U+050F).
    seeds["ramreset-pa-beyond-ascii"] = seeds["ramreset"].replace(b'"PA":"000000000000"',
                                                                  b'"PA":"00000\xd4\x8f00000"')
    for name, data in seeds.items():
        with open(os.path.join(out_dir, name + ".txt"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
