#!/usr/bin/env python3
"""Seeds for the periodic-report fuzz target (periodic_report_fuzz.cpp),
written from the file formats: the memories of
tools/report_runner/make_device_cases.py, each image as it is and each
register's records in the target's record encoding, with a range by numbers
and one by dates.

Usage: make_report_fuzz_seeds.py SOURCE_DIR OUT_DIR
"""
import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile


def record_bytes(description):
    kinds = {1: 0, 2: 1, 4: 2, 8: 3, 16: 4, 128: 5, 256: 6}
    letters = {"B": 0, "L": 1, "N": 2, "S": 3, "V": 4}
    out = bytearray()
    for r in description["records"]:
        out.append(kinds.get(r["type"], 7))
        moment = datetime.datetime.strptime(r["date"], "%Y-%m-%d %H:%M:%S") - datetime.datetime(2000, 1, 1)
        out += int(moment.total_seconds()).to_bytes(4, "big")
        out.append(len(r["fields"]))
        for letter, value in r["fields"]:
            out.append(letters[letter])
            if letter in ("N", "S"):
                text = str(value).encode("cp1250")
                out.append(len(text))
                out += text
            else:
                out += (int(value) & 0xFFFFFFFF).to_bytes(4, "big")
    return bytes(out)


def main():
    src, out = sys.argv[1:3]
    sys.path.insert(0, os.path.join(src, "tools", "fmimage_gen"))
    import fmimage_gen  # noqa: E402  (the flag names, from the generator)
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([sys.executable, os.path.join(src, "tools/report_runner/make_device_cases.py"), work],
                       check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(work, "cases.json"), encoding="utf-8") as f:
            cases = json.load(f)
        for case in cases:
            with open(os.path.join(work, case["name"] + ".json"), encoding="utf-8") as f:
                description = json.load(f)
            if case["form"] == "image":
                flags = fmimage_gen.parse_flags(description["flags"])
                with open(case["files"][0], "rb") as f:
                    memory = f.read()
                choice = 0
            else:
                flags = 0
                memory = record_bytes(description)
                choice = 1
            # By numbers 1 to 4, detailed; by dates from 2022-10-13 to
            # 2022-11-14 (16 days a step from 2016-12-31), as a summary.
            for name, head in (("numbers", bytes([choice | 4, 1, 4])), ("dates", bytes([choice | 2, 132, 134]))):
                with open(os.path.join(out, "%s-%s.bin" % (case["name"], name)), "wb") as f:
                    f.write(head + flags.to_bytes(4, "big") + memory)


if __name__ == "__main__":
    main()
