#!/usr/bin/env python3
"""Seeds for the fuzz targets of what the archive reads back: archives that
the import made from media of the medium generator (its examples, signed
with the build's test keys), packed in the form of each of two targets.

rows (archive_fuzz.cpp): the register's unique number (a length byte, then
its bytes), then per row its table (0 the registry, 1 documents, 2 sale
lines, 3 reports), its number of values and the values of its columns after
`id` (a type byte: 0 NULL, 2 a 64-bit integer, 3 a real, 4 a text, 5 a
blob; then the value, a text or a blob after its length in 2 bytes). At
most 40 rows of a table are taken.

copy (tests/copyreport/copy_report_fuzz.cpp): the reports list and the
volumes of the register: the question answered Yes, the device code, no row
chosen (and, in a second seed, the first three), the volumes, then each row
of the reports database as its kind, number, date, stored summary and
printed text.

Usage: make_archive_seeds.py GENERATOR KEYS_DIR EXAMPLES_DIR IMPORT_DRIVER ROWS_DIR COPY_DIR
"""
import datetime
import os
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile

EXAMPLES = ["basic", "closed", "start_nocode", "demo"]
TABLES = [("registry.sq3", "volumes"), (".sq1", "cache"), (".sq2", "cache"), (".sq3", "cache")]
MAX_ROWS = 40
EPOCH = datetime.datetime(2000, 1, 1)


def value(v):
    if v is None:
        return b"\x00"
    if isinstance(v, int):
        return b"\x02" + (v & 0xFFFFFFFFFFFFFFFF).to_bytes(8, "big")
    if isinstance(v, float):
        return b"\x03" + struct.pack(">d", v)
    data = v.encode("utf-8") if isinstance(v, str) else bytes(v)
    data = data[:65535]
    return (b"\x04" if isinstance(v, str) else b"\x05") + len(data).to_bytes(2, "big") + data


def pack_rows(cache, uniq):
    out = bytearray()
    name = uniq.encode("utf-8")
    out += bytes([len(name)]) + name
    for table, (file, sql_table) in enumerate(TABLES):
        db = sqlite3.connect(os.path.join(cache, file if table == 0 else uniq + file))
        cursor = db.execute("SELECT * FROM %s ORDER BY id LIMIT %d" % (sql_table, MAX_ROWS))
        names = [d[0] for d in cursor.description]
        for row in cursor:
            values = [v for n, v in zip(names, row) if n != "id"]
            out += bytes([table, len(values)]) + b"".join(value(v) for v in values)
        db.close()
    return bytes(out)


def seconds(text):
    """Seconds since 2000 of a stored date ("YYYY-MM-DD[ HH:MM:SS]")."""
    form = "%Y-%m-%d %H:%M:%S" if len(text) > 10 else "%Y-%m-%d"
    return int((datetime.datetime.strptime(text, form) - EPOCH).total_seconds()) & 0xFFFFFFFF


def text(t):
    data = (t or "").encode("utf-8")[:65535]
    return len(data).to_bytes(2, "big") + data


def pack_copy(cache, uniq, chosen):
    registry = sqlite3.connect(os.path.join(cache, "registry.sq3"))
    volumes = registry.execute("SELECT volumeid, numfrom, numto, isclosed, datefrom, flags FROM volumes "
                               "WHERE uniqnum = ? ORDER BY volumeid LIMIT 3", (uniq,)).fetchall()
    registry.close()
    out = bytearray([1, (volumes[0][5] or 0) & 0xFF, len(chosen)] + chosen + [len(volumes)])
    for volumeid, numfrom, numto, isclosed, datefrom, _ in volumes:
        out += (volumeid & 0xFFFF).to_bytes(2, "big") + (numfrom & 0xFFFFFFFF).to_bytes(4, "big")
        out += (numto & 0xFFFFFFFF).to_bytes(4, "big") + bytes([isclosed % 3]) + seconds(datefrom).to_bytes(4, "big")
    kinds = {(3, 0): 0, (0, 1): 1, (0, 2): 2, (0, 3): 3}
    reports = sqlite3.connect(os.path.join(cache, uniq + ".sq3"))
    for doctype, subdoctype, number, date, recdata, rectxt in reports.execute(
            "SELECT doctype, subdoctype, docnumber, data, recdata, rectxt FROM cache ORDER BY data, id"):
        out += bytes([kinds.get((doctype, subdoctype), 0)]) + (number & 0xFFFFFFFF).to_bytes(4, "big")
        out += seconds(date).to_bytes(4, "big") + text(recdata) + text(rectxt)
    reports.close()
    return bytes(out)


def main():
    generator, keys, examples, driver, rows_dir, copy_dir = sys.argv[1:7]
    for out_dir in (rows_dir, copy_dir):
        if os.path.isdir(out_dir):
            shutil.rmtree(out_dir)
        os.makedirs(out_dir)
    with tempfile.TemporaryDirectory() as work:
        for example in EXAMPLES:
            medium = os.path.join(work, example)
            subprocess.run([sys.executable, generator, "--description", os.path.join(examples, example + ".json"),
                            "--out", medium, "--keys", keys, "--manifest", medium + ".json"],
                           check=True, stdout=subprocess.DEVNULL)
            install = os.path.join(work, example + "-install")
            cache = os.path.join(install, "cache")
            os.makedirs(cache)
            subprocess.run([driver, install, medium], check=True, stdout=subprocess.DEVNULL)
            db = sqlite3.connect(os.path.join(cache, "registry.sq3"))
            uniq = db.execute("SELECT uniqnum FROM volumes LIMIT 1").fetchone()[0]
            db.close()
            seeds = {os.path.join(rows_dir, example): pack_rows(cache, uniq),
                     os.path.join(copy_dir, example): pack_copy(cache, uniq, []),
                     os.path.join(copy_dir, example + "-chosen"): pack_copy(cache, uniq, [0, 1, 2])}
            for path, seed in seeds.items():
                with open(path + ".bin", "wb") as f:
                    f.write(seed)


if __name__ == "__main__":
    main()
