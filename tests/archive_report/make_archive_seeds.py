#!/usr/bin/env python3
"""Seeds for the archive's fuzz target (archive_fuzz.cpp): the rows of
archives that the import made from media of the medium generator (its
examples, signed with the build's test keys), packed as the target reads
them: the register's unique number (a length byte, then its bytes), then
per row its table (0 the registry, 1 documents, 2 sale lines, 3 reports), its
number of values and the values of its columns after `id` (a type byte: 0
NULL, 2 a 64-bit integer, 3 a real, 4 a text, 5 a blob; then the value, a
text or a blob after its length in 2 bytes).
At most 40 rows of a table are taken.

Usage: make_archive_seeds.py GENERATOR KEYS_DIR EXAMPLES_DIR IMPORT_DRIVER OUT_DIR
"""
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


def pack(cache, uniq):
    out = bytearray()
    name = uniq.encode("utf-8")
    out += bytes([len(name)]) + name
    for table, (file, sql_table) in enumerate(TABLES):
        path = os.path.join(cache, file if table == 0 else uniq + file)
        db = sqlite3.connect(path)
        cursor = db.execute("SELECT * FROM %s ORDER BY id LIMIT %d" % (sql_table, MAX_ROWS))
        names = [d[0] for d in cursor.description]
        for row in cursor:
            values = [v for n, v in zip(names, row) if n != "id"]
            out += bytes([table, len(values)]) + b"".join(value(v) for v in values)
        db.close()
    return bytes(out)


def main():
    generator, keys, examples, driver, out_dir = sys.argv[1:6]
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
            os.makedirs(os.path.join(install, "cache"))
            subprocess.run([driver, install, medium], check=True, stdout=subprocess.DEVNULL)
            db = sqlite3.connect(os.path.join(install, "cache", "registry.sq3"))
            uniq = db.execute("SELECT uniqnum FROM volumes LIMIT 1").fetchone()[0]
            db.close()
            with open(os.path.join(out_dir, example + ".bin"), "wb") as f:
                f.write(pack(os.path.join(install, "cache"), uniq))


if __name__ == "__main__":
    main()
