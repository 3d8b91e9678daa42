#!/usr/bin/env python3
"""Imports every case's media with the import driver and compares what the
archive holds with what the paper calculation assumed (archive.py): the
volumes, and the reports rows in list order with their kind, number,
date-time, printed text and stored summary.

Usage: check_import.py IMPORT_DRIVER KEY_DIR
"""

import json
import os
import sqlite3
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import archive  # noqa: E402
import make  # noqa: E402
import scenarios  # noqa: E402


def amount(hex12):
    v = int(hex12)
    return v - 10 ** 12 if hex12[0] >= "5" else v


def stored_summary(text):
    if not text.startswith("JSON45"):
        return None
    o = json.loads(text[6:])
    blocks = {}
    for key in ("BI", "FV", "PX"):
        b = o[key]
        blocks[key] = {"TO": [amount(x) for x in b["TO"]], "CO": b["CO"], "CC": b["CC"], "CA": amount(b["CA"])}
    return {"number": o["NU"], "time": o["TI"], "currency": o["CU"], "rates": [int(x, 16) for x in o["VA"]],
            "CH": o["CH"], "FA": o["FA"], "FX": o["FX"], "MO": o["MO"], "TX": o["TX"], "QU": o["QU"],
            "PA": amount(o["PA"]), "RC": o["RC"], "TT": o["TT"], "TW": o["TW"], **blocks}


def main():
    driver, keys = sys.argv[1], sys.argv[2]
    failures = 0
    for fn in scenarios.SCENARIOS:
        name, builders, _request = fn()
        with tempfile.TemporaryDirectory() as work:
            manifests = make.generate([b.desc for b in builders], keys, work)
            install = os.path.join(work, "install")
            os.makedirs(os.path.join(install, "cache"))
            for i in range(len(builders)):
                out = subprocess.run([driver, install, os.path.join(work, "m%d" % i)], capture_output=True,
                                     text=True)
                if out.stdout.strip() != "result 0":
                    print("%s: import %d: %s" % (name, i, out.stdout + out.stderr))
                    failures += 1
            volumes, rows, uniqnum = archive.register(manifests)
            reg = sqlite3.connect(os.path.join(install, "cache", "registry.sq3"))
            got_vols = [{"volumeid": v, "numfrom": a, "numto": b, "isclosed": c, "datefrom": d, "flags": f}
                        for v, a, b, c, d, f in reg.execute(
                            "SELECT volumeid, numfrom, numto, isclosed, datefrom, flags FROM volumes "
                            "WHERE uniqnum = ? ORDER BY volumeid", (uniqnum,))]
            if got_vols != volumes:
                print("%s: volumes\n  archive %s\n  assumed %s" % (name, got_vols, volumes))
                failures += 1
            db = sqlite3.connect(os.path.join(install, "cache", uniqnum + ".sq3"))
            got = list(db.execute("SELECT doctype, subdoctype, docnumber, data, rectxt, recdata FROM cache "
                                  "ORDER BY data"))
            if len(got) != len(rows):
                print("%s: %d rows, assumed %d" % (name, len(got), len(rows)))
                failures += 1
            for g, r in zip(got, rows):
                doctype, subtype, number, data, rectxt, recdata = g
                want = (r["doctype"], r["subtype"], r["docnumber"], r["data"], r["rectxt"])
                if (doctype, subtype, number, data, rectxt) != want:
                    print("%s: row %s differs from %s" % (name, g[:4], want[:4]))
                    failures += 1
                if doctype == 3 and stored_summary(recdata) != r["summary"]:
                    print("%s: summary of %d: %s\n  assumed %s" % (name, number, recdata, r["summary"]))
                    failures += 1
                if doctype == 3 and r["summary"] is None and recdata != "":
                    print("%s: summary of %d not empty: %s" % (name, number, recdata))
                    failures += 1
        print("%-28s checked" % name)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
