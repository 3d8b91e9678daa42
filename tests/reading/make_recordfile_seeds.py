#!/usr/bin/env python3
"""Seeds for the record-file fuzz target: record files and their header
files from tools/recordfile_gen (its example and a few variants written
here), and record files the fuzzer once found the loader failing on, each
packed as one input: two bytes (big-endian) with the header file's length,
0xFFFF when there is none, the header file, then the record file.

Usage: make_recordfile_seeds.py GENERATOR EXAMPLE OUT_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile


def pack(record_file, header_file):
    with open(record_file, "rb") as f:
        body = f.read()
    if not os.path.exists(header_file):
        return b"\xff\xff" + body
    with open(header_file, "rb") as f:
        header = f.read()
    return len(header).to_bytes(2, "big") + header + body


def main():
    generator, example, out_dir = sys.argv[1:4]
    if os.path.isdir(out_dir):
        shutil.rmtree(out_dir)
    os.makedirs(out_dir)
    with open(example, encoding="utf-8") as f:
        base = json.load(f)
    variants = {
        "example": base,
        "empty": {"uniq": "ZEL0002", "records": []},
        "noheader": dict(base, noHeaderFile=True),
        "unordered": {"uniq": "ZEL 3.A", "headerText": "ŁÓDŹ\r\nline two",
                      "records": [{"memidx": 1840, "type": 65535, "date": "2068-01-19 03:14:07",
                                   "fields": [["N", "12,50"], ["S", "\"quoted\""]]},
                                  {"memidx": 0, "type": 3, "date": "2000-01-01 00:00:00", "fields": []}]},
        "count-too-high": dict(base, set={"/INFO/COUNT": "4"}),
    }
    # Record files (no header file) that once got past the loader's check
    # and failed inside the configuration parser or its writer.
    found = {
        # A UTF-16 byte-order mark and one byte more: text of half a character.
        "found-utf16-half": b"\xff\xfe\x3d",
        # A four-byte UTF-8 form beyond U+10FFFF in the unique number.
        "found-beyond-unicode": b"[INFO]\nUNIQ=A\xf4\xbc\xb0\xaa\nCOUNT=0\n",
    }
    for name, body in found.items():
        with open(os.path.join(out_dir, name + ".bin"), "wb") as f:
            f.write(b"\xff\xff" + body)
    with tempfile.TemporaryDirectory() as work:
        for name, desc in variants.items():
            description = os.path.join(work, name + ".json")
            with open(description, "w", encoding="utf-8") as f:
                json.dump(desc, f, ensure_ascii=False)
            target = os.path.join(work, name)
            os.makedirs(target)
            subprocess.run([sys.executable, generator, description, target], check=True, stdout=subprocess.DEVNULL)
            stem = os.path.join(target, desc.get("fileName", desc["uniq"]))
            with open(os.path.join(out_dir, name + ".bin"), "wb") as f:
                f.write(pack(stem + ".fm", stem + ".hdr"))


if __name__ == "__main__":
    main()
