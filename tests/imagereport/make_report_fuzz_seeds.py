#!/usr/bin/env python3
"""Seeds for the fuzz targets of the periodic reports, written from the file
formats: the memories of tools/report_runner/make_device_cases.py, and
memories that reach what those do not: a daily report linked to an earlier
one, electronic-copy media closed normally and in an emergency, the
read-only state, a record of a type no memory has, a running counter that
jumps. Each goes in the form of each of two targets, with a range by
numbers (1 to 4, detailed) and one by dates (2022-10-13 to 2022-11-14, 16
days a step from 2016-12-31, as a summary):

memory (periodic_report_fuzz.cpp): the request byte, the range, the flags
word, then each image as it is, each register's records in the target's
record encoding;
saved (saved_report_fuzz.cpp): the device class, the request byte, the
range, the flags word, then the data file with its header file as the
program saved them (a plain image, the encrypted dump its device saves, by
numbers only, a record file).

Usage: make_report_fuzz_seeds.py SOURCE_DIR MEMORY_DIR SAVED_DIR
"""
import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile

# The saved target's device classes (its first byte).
CLASSES = ["DevMurvaQT", "DevOraviEJ", "DevQuorinO", "DevZelka", "MURVA_QT", "MURVA_QT_APT", "ORAVI_EJ", "QUORIN_O",
           "ZELKA_K10"]
# By numbers 1 to 4, detailed; by dates, as a summary (request bits: 1 by
# dates, 2 detailed).
RANGES = {"numbers": (2, 1, 4), "dates": (1, 132, 134)}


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


def more_memories(cases):
    """Descriptions of the memories beyond the device cases, built with the
    device cases' own builders."""
    more = {}
    linked = cases.standard_days({"grossByRate": [10800, 760, 0, 0, 0, 0, 0], "linkIndex": 3})
    more["linked"] = cases.memory([], linked)
    closed = cases.memory([], cases.standard_days())
    closed["media"] = [
        {"slot": 0, "lastReport": 2, "second": 1, "date": "2022-10-28 21:00:00", "digest": "11" * 20, "status": 12},
        {"slot": 1, "lastReport": 4, "second": 3, "date": "2022-10-31 21:00:00", "digest": "22" * 20, "status": 3}]
    more["media-closed"] = closed
    read_only = cases.memory([], cases.standard_days())
    read_only["records"].append({"type": "readonly", "date": "2022-11-01 09:00:00", "number": 1})
    more["read-only"] = read_only
    unknown = [{"type": "fiscal", "storedType": "0x5A", "date": "2022-10-28 07:00:00", "number": 2, "text": "?"}]
    more["unknown-type"] = cases.memory([], cases.standard_days(), before_second=unknown)
    jump = cases.standard_days()
    jump[2]["grossCounter"] += 100000
    more["counter-jump"] = cases.memory([], jump)
    return more


def head(form, flags, range_name, class_name=None):
    bits, first, last = RANGES[range_name]
    if form == "memory":
        return bytes([bits << 1 | (1 if class_name == "records" else 0), first, last]) + flags.to_bytes(4, "big")
    return bytes([CLASSES.index(class_name), bits, first, last]) + flags.to_bytes(4, "big")


def two_files(data_path):
    """A data file and its header file (.hdr beside it, when there is one)
    in the targets' two-file form."""
    header_path = os.path.splitext(data_path)[0] + ".hdr"
    with open(data_path, "rb") as f:
        data = f.read()
    if not os.path.exists(header_path):
        return b"\xff\xff" + data
    with open(header_path, "rb") as f:
        header = f.read()
    return len(header).to_bytes(2, "big") + header + data


def main():
    src, memory_dir, saved_dir = sys.argv[1:4]
    sys.path.insert(0, os.path.join(src, "tools", "fmimage_gen"))
    sys.path.insert(0, os.path.join(src, "tools", "report_runner"))
    import fmimage_gen  # noqa: E402  (the flag names, from the generator)
    import make_device_cases  # noqa: E402  (the memories' builders)
    generator = os.path.join(src, "tools", "fmimage_gen", "fmimage_gen.py")
    for out in (memory_dir, saved_dir):
        if os.path.isdir(out):
            shutil.rmtree(out)
        os.makedirs(out)
    seeds = {}
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([sys.executable, os.path.join(src, "tools/report_runner/make_device_cases.py"), work],
                       check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(work, "cases.json"), encoding="utf-8") as f:
            cases = json.load(f)
        for name, description in more_memories(make_device_cases).items():
            path = os.path.join(work, name + ".json")
            with open(path, "w", encoding="utf-8") as f:
                json.dump(description, f)
            files = [os.path.join(work, name + ".fm")]
            subprocess.run([sys.executable, generator, path, files[0]], check=True)
            # The same memory as the dump its device saves; the linked one
            # as the dump of each image family.
            for dump_class in ("MURVA_QT", "ORAVI_EJ", "QUORIN_O") if name == "linked" else ("MURVA_QT",):
                files.append(os.path.join(work, "%s-%s.fm" % (name, dump_class)))
                subprocess.run([sys.executable, generator, path, files[-1], "--dump", dump_class], check=True)
            for path in files:
                with open(os.path.splitext(path)[0] + ".hdr", "w", encoding="utf-8") as f:
                    f.write(make_device_cases.HEADER)
            cases.append({"name": name, "form": "image", "files": files})
        for case in cases:
            with open(os.path.join(work, case["name"] + ".json"), encoding="utf-8") as f:
                description = json.load(f)
            records = case["form"] == "records"
            flags = 0 if records else fmimage_gen.parse_flags(description["flags"])
            if records:
                memory = record_bytes(description)
            else:
                with open(case["files"][0], "rb") as f:
                    memory = f.read()
            for range_name in RANGES:
                seeds[os.path.join(memory_dir, "%s-%s" % (case["name"], range_name))] = (
                    head("memory", flags, range_name, "records" if records else "image") + memory)
                # A dump by numbers only.
                for path in case["files"][:1 if range_name == "dates" else None]:
                    stem = os.path.splitext(os.path.basename(path))[0]
                    dumped = next((c for c in ("MURVA_QT", "ORAVI_EJ", "QUORIN_O") if stem.endswith(c)), None)
                    dumped = "MURVA_QT" if stem.endswith("-dump") else dumped
                    class_name = "ZELKA_K10" if records else dumped or "DevMurvaQT"
                    seeds[os.path.join(saved_dir, "%s-%s" % (case["name"] if records else stem, range_name))] = (
                        head("saved", flags, range_name, class_name) + two_files(path))
    for path, seed in seeds.items():
        with open(path + ".bin", "wb") as f:
            f.write(seed)


if __name__ == "__main__":
    main()
