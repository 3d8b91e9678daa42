#!/usr/bin/env python3
"""Checks the medium generator's manifests against the bytes it wrote.

Other tests take the manifest as the truth about a medium (documents, byte
ranges, items, summary totals), so a generator that writes one thing and
records another would mislead them. Every daily-report file is walked here
with the record table of the file format, independently of the generator's
code, and compared with its manifest.
Usage: generator_check.py GENERATOR_DIR KEY_DIR
"""

import json
import os
import struct
import subprocess
import sys
import tempfile

# Body length after the record byte of the fixed records; None: by its own fields.
FIXED = {0x42: 4, 0x43: 4, 0x44: 9, 0x46: 14, 0x47: 7, 0x48: 4}
SUMMARY = {0: 135, 1: 91, 2: 85, 3: 127, 4: 143, 5: 187}
LAYOUT_OF = {-1: 0, 0: 0, 1: 1, 3: 2, 9: 2, 4: 3}
LAYOUT_OF.update({c: 4 for c in (12, 13, 20, 23, 24, 28, 29, 34, 38)})
LAYOUT_OF.update({c: 5 for c in (14, 15, 16, 17, 18, 19, 21, 22, 25, 26, 30, 31, 32, 33)})

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def walk(data, device_code):
    """[(record byte, offset)] of a whole stream."""
    out, p = [], 0
    while p < len(data):
        c = data[p]
        out.append((c, p))
        p += 1
        if c == 0x0A:
            p += 1 + data[p]
        elif c == 0x41:
            p += 2 + data[p + 1]
        elif c in FIXED:
            p += FIXED[c]
        elif c == 0x45:
            p += SUMMARY.get(LAYOUT_OF.get(device_code), 0)
        elif c in (0x62, 0x69, 0x6C):
            p += struct.unpack(">H", data[p:p + 2])[0] - 1
        else:
            raise ValueError("record byte 0x%02X at %d" % (c, p - 1))
    check(p == len(data), "stream runs %d bytes past its end" % (p - len(data)))
    return out


def bcd(b):
    digits = "".join("%d%d" % (x >> 4, x & 15) for x in b)
    v = int(digits)
    return v - 10 ** 12 if digits[0] >= "5" else v


def check_day(path, entry, device_code, un):
    with open(path, "rb") as f:
        data = f.read()
    where = entry["path"]
    check(len(data) == entry["size"], where + ": size")
    recs = walk(data, device_code)
    if entry.get("records"):
        check([[chr(c), o] for c, o in recs] == entry["records"], where + ": record list")
    # Documents open at 'D' or 'G'; a 'D' right after a 'G' continues it.
    starts, after_g = [], False
    for c, o in recs:
        if c == 0x47:
            starts.append(o)
            after_g = True
        elif c == 0x44:
            if not after_g:
                starts.append(o)
            after_g = False
    docs = entry["documents"]
    check([d["start"] for d in docs] == starts, where + ": document starts")
    ends = starts[1:] + [len(data)]
    check([d["length"] for d in docs] == [e - s for s, e in zip(starts, ends)], where + ": document lengths")
    for d in docs:
        tag = "%s: %s %d" % (where, d["kind"], d["d_number"])
        first = data[d["start"]:d["start"] + 10]
        dpos = d["start"] + (8 if first[0] == 0x47 else 0)
        check(data[dpos] == 0x44 and data[dpos + 1] == d["type"], tag + ": 'D' kind")
        check(struct.unpack(">I", data[dpos + 6:dpos + 10])[0] == d["d_number"], tag + ": 'D' number")
        inside = [(c, o) for c, o in recs if d["start"] <= o < d["start"] + d["length"]]
        items = [o for c, o in inside if c == 0x41]
        check(items == [i["offset"] for i in d["items"]], tag + ": item offsets")
        for i in d["items"]:
            o = i["offset"]
            label = data[o + 3:o + 3 + data[o + 2]].decode("cp1250")
            check(data[o + 1] == i["vat"] and label == i["label"], tag + ": item " + i["label"])
        lines = [data[o + 2:o + 2 + data[o + 1]].decode("cp1250") for c, o in inside if c == 0x0A]
        check(lines == d["text_lines"], tag + ": printed lines")
        hs = [struct.unpack(">I", data[o + 1:o + 5])[0] for c, o in inside if c == 0x48]
        es = [o for c, o in inside if c == 0x45]
        if d.get("summary") and es:
            o = es[-1] + 1
            s = d["summary"]
            check(struct.unpack(">H", data[o:o + 2])[0] == s["number"] == d["number"], tag + ": report number")
            check(data[o + 10:o + 13].rstrip(b"\0").decode() == s["currency"], tag + ": currency")
            to = [bcd(data[o + 27 + 6 * k:o + 33 + 6 * k]) for k in range(7)]
            check(to == s["BI"]["TO"], tag + ": BI TO")
            co, cc = struct.unpack(">HH", data[o + 69:o + 73])
            check((co, cc, bcd(data[o + 73:o + 79])) == (s["BI"]["CO"], s["BI"]["CC"], s["BI"]["CA"]), tag + ": BI")
        elif hs:
            check(hs[-1] == d["number"], tag + ": receipt number")
        for g in d.get("graphics", []):
            check(data[g["offset"]] in (0x62, 0x69, 0x6C), tag + ": graphic offset")
            if g["kind"] == "bitmap_ref":
                check(data[g["ref_offset"]] == 0x69, tag + ": reference to a bitmap")


def main():
    gen, keys = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        jobs = [{"description": os.path.join(gen, "examples", e), "out": os.path.join(work, e)}
                for e in ("basic.json", "closed.json", "demo.json", "start_nocode.json")]
        # Every summary layout, and a code without one.
        for code in (1, 3, 4, 12, 15, 22, 27):
            desc = {"unique_number": "LAY%07d" % code, "device_code": code, "days": [{"number": 1, "documents": [
                {"kind": "receipt", "items": [{"name": "Towar", "vat": "A", "price": "2.50"}]},
                {"kind": "daily_report", "QU": 3, "RC": 1, "TT": 4, "TW": 5, "PA": "1.00", "CH": 2}]}]}
            jobs.append({"description": desc, "out": os.path.join(work, "code%d" % code)})
        # A daily report printed from given lines: they are its whole text.
        printed = ["\x1b!RAPORT FISKALNY", "DOBOWY", "SPRZEDAŻ OPODATKOWANA A   1,00", "PL 0000000001", ""]
        desc = {"unique_number": "PRN0000001", "device_code": 20, "days": [{"number": 7, "documents": [
            {"kind": "daily_report", "printed_lines": printed, "totals": {"BI": {"TO": ["1.00"] + ["0"] * 6}}}]}]}
        jobs.append({"description": desc, "out": os.path.join(work, "printed")})
        jobs.append({"description": os.path.join(gen, "examples", "basic.json"), "out": os.path.join(work, "ul"),
                     "damage": ["unknown-record:42"]})
        batch = os.path.join(work, "jobs.json")
        with open(batch, "w") as f:
            json.dump(jobs, f)
        subprocess.run([sys.executable, os.path.join(gen, "medium_gen.py"), "--batch", batch, "--keys", keys],
                       check=True)
        for job in jobs[:-1]:
            with open(job["out"] + ".manifest.json", encoding="utf-8") as f:
                m = json.load(f)
            for entry in m["files"]:
                if entry["role"] == "day":
                    check_day(os.path.join(job["out"], entry["path"]), entry, m["device_code"], m["unique_number"])
        with open(os.path.join(work, "printed.manifest.json"), encoding="utf-8") as f:
            m = json.load(f)
        report = [e for e in m["files"] if e["role"] == "day"][0]["documents"][0]
        check(report["text_lines"] == printed, "printed_lines are the report's whole text")
        check(report["summary"]["BI"]["TO"][0] == 100, "printed_lines keep the given totals")
        # The stream damage is where its note says.
        with open(jobs[-1]["out"] + ".manifest.json", encoding="utf-8") as f:
            m = json.load(f)
        day = [e for e in m["files"] if e.get("report_number") == 42][0]
        note = day["stream_damage"][0]
        with open(os.path.join(jobs[-1]["out"], day["path"]), "rb") as f:
            data = f.read()
        check(data[note["offset"]] == 0x49 and data[note["offset"] + 1] == 0x44, "unknown record byte placement")
    for f in failures:
        print("FAIL: " + f, file=sys.stderr)
    if not failures:
        print("every manifest matches its medium")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
