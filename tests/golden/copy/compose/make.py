#!/usr/bin/env python3
"""Writes every folder of tests/golden/copy/ from scenarios.py.

For each case: writes the medium descriptions and the request, generates the
media with tools/medium_gen, checks the manifests against what the case
meant (report numbers, times, rates and currency of every summary, the
printed lines; for a medium whose register prints its daily reports itself,
the printout worked out from the recorded sales and the summary's totals),
works out the archive's volumes and reports list from the
manifests, and writes the expected lines and messages of the paper
calculation (engine.py).

Usage: make.py [--check] [--dump] [--keys DIR]
  --check  compare with the folders instead of writing; exit 1 on a difference
  --dump   print each case's reports list and the calculation's notes
  --keys   medium test keys (default: fresh ones in a temporary directory)
"""

import argparse
import datetime as dt
import hashlib
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import archive  # noqa: E402
import engine  # noqa: E402
import printouts  # noqa: E402
import scenarios  # noqa: E402
from media import PrintingMedium  # noqa: E402
from textlib import uniqnum_display  # noqa: E402

ROOT = os.path.dirname(HERE)
GEN = os.path.join(ROOT, "..", "..", "..", "tools", "medium_gen", "medium_gen.py")


def dump_json(obj):
    return json.dumps(obj, ensure_ascii=False, indent=1) + "\n"


def generate(descs, keys, work):
    jobs = [{"description": d, "out": os.path.join(work, "m%d" % i)} for i, d in enumerate(descs)]
    batch = os.path.join(work, "jobs.json")
    with open(batch, "w", encoding="utf-8") as f:
        json.dump(jobs, f, ensure_ascii=False)
    subprocess.run([sys.executable, GEN, "--batch", batch, "--keys", keys], check=True)
    out = []
    for job in jobs:
        with open(job["out"] + ".manifest.json", encoding="utf-8") as f:
            out.append(json.load(f))
    return out


def check_media(name, builders, manifests, work):
    for k, (b, m) in enumerate(zip(builders, manifests)):
        if isinstance(b, PrintingMedium):
            check_printouts(name, b, m, os.path.join(work, "m%d" % k))
            continue
        given = {}
        for day in b.desc["days"]:
            for d in day["documents"]:
                if d["kind"] == "daily_report":
                    given[d["report_number"]] = d
        for f in m["files"]:
            for d in f.get("documents", []):
                if d["kind"] != "daily_report":
                    continue
                want = given[d["summary"]["number"] if d.get("summary") else d["number"]]
                assert d["text_lines"] == want["printed_lines"], (name, d["number"], "printed lines")
                if d.get("summary") is None:
                    continue
                s = d["summary"]
                rates, currency = b.expected[s["number"]]
                assert s["rates"] == rates and s["currency"] == currency, (name, s["number"], "rates/currency")
                when = dt.datetime.fromisoformat(want["time"])
                assert s["time_text"] == when.strftime("%Y-%m-%d %H:%M:%S"), (name, s["number"], "time")


def check_printouts(name, b, manifest, medium_dir):
    """Every daily report of a medium whose register prints them itself: its
    printed lines are the cash register's printout of the day the builder
    recorded, and its summary carries that day's number, time, rates,
    currency and receipts. The line after the SHA-1 title is the digest of
    the day file's records before the report's own lines (its opening record
    and header lines included), read from the medium written."""
    uniq_text = uniqnum_display(manifest["unique_number"], manifest["device_code"])
    header = b.desc["header_lines"]
    seen = []
    for f in manifest["files"]:
        if f["role"] != "day":
            continue
        with open(os.path.join(medium_dir, f["path"]), "rb") as fh:
            data = fh.read()
        for d in f["documents"]:
            if d["kind"] != "daily_report":
                continue
            s = d["summary"]
            want = b.reports[s["number"]]
            seen.append(s["number"])
            offsets = [at for _code, at in f["records"] if at >= d["start"]]
            own_lines_at = offsets[1 + len(header)]
            digest_text = hashlib.sha1(data[:own_lines_at]).hexdigest().upper()
            lines = printouts.cash_register_report(header, want, digest_text, uniq_text)
            assert d["text_lines"] == lines, (name, s["number"], "printed lines", d["text_lines"], lines)
            assert s["rates"] == want["rates"] and s["currency"] == want["currency"], (name, s["number"], "rates")
            assert s["time_text"] == want["when"].strftime("%Y-%m-%d %H:%M:%S"), (name, s["number"], "time")
            bi = s["BI"]
            assert (bi["TO"], bi["CO"], bi["CC"], bi["CA"]) == (want["sales"], want["receipts"], 0, 0), \
                (name, s["number"], "receipts")
            assert not any(s["FV"]["TO"]) and s["FV"]["CO"] == 0, (name, s["number"], "invoices")
    assert sorted(seen) == sorted(b.reports), (name, "daily reports", seen)


def run_case(fn, keys, check, dump):
    name, builders, request = fn()
    folder = os.path.join(ROOT, name)
    files = {}
    if len(builders) == 1:
        files["medium.json"] = dump_json(builders[0].desc)
    else:
        for i, b in enumerate(builders, 1):
            files["medium%d.json" % i] = dump_json(b.desc)
    files["request.json"] = dump_json(request)
    with tempfile.TemporaryDirectory() as work:
        manifests = generate([b.desc for b in builders], keys, work)
        check_media(name, builders, manifests, work)
    volumes, rows, uniqnum = archive.register(manifests)
    listed = archive.list_rows(rows, request)
    notes = []
    now = dt.datetime.fromisoformat(request["now"])
    lines, messages = engine.periodic_report(listed, request["select"], volumes, uniqnum, now, notes)
    files["expected.txt"] = "".join(line + "\n" for line in lines)
    files["expected.json"] = dump_json({"messages": [{"caption": c, "text": t} for c, t in messages],
                                        "lineCount": len(lines)})
    if dump:
        print("== %s: %d lines" % (name, len(lines)))
        for v in volumes:
            print("   volume", v)
        for i, r in enumerate(listed):
            s = r.get("summary")
            print("   row %d: %s %s doctype %d sub %d no %d %s" % (
                i, r["data"], r["kind"], r["doctype"], r["subtype"], r["docnumber"],
                "" if not s else "%s %s" % (s["currency"], " ".join("%04X" % x for x in s["rates"]))))
        for n in notes:
            print("   note:", n)
        for c, t in messages:
            print("   box %s: %s" % (c, t))
        for i, line in enumerate(lines, 1):
            print("   %3d|%s|" % (i, line.replace("\x1b", "<ESC>")))
    differ = []
    for fname, content in files.items():
        path = os.path.join(folder, fname)
        if check:
            try:
                with open(path, encoding="utf-8", newline="") as f:
                    if f.read() != content:
                        differ.append(path)
            except OSError:
                differ.append(path)
        else:
            os.makedirs(folder, exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(content)
    if not dump:
        print("%-28s %4d lines, %d messages" % (name, len(lines), len(messages)))
    return differ


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--dump", action="store_true")
    ap.add_argument("--keys")
    a = ap.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        keys = a.keys
        if not keys:
            keys = os.path.join(tmp, "keys")
            subprocess.run([sys.executable, GEN, "--make-keys", keys], check=True)
        differ = []
        for fn in scenarios.SCENARIOS:
            differ += run_case(fn, keys, a.check, a.dump)
    for d in differ:
        print("differs: " + d, file=sys.stderr)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
