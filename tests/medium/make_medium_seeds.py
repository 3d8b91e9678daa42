#!/usr/bin/env python3
"""Seeds for the medium's fuzz target (medium_fuzz.cpp): media of the medium
generator, signed with the build's test keys, whole and with the generator's
damage switches that change the medium's files or signatures, each packed
as the target reads them: per file its name's length (a byte), its name
(the path below the medium directory), its length (3 bytes, big-endian) and
its content.

Usage: make_medium_seeds.py GENERATOR KEYS_DIR EXAMPLES_DIR OUT_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

# Example, then damage switches (see tools/medium_gen/README.md).
MEDIA = [
    ("basic", []),
    ("closed", []),
    ("start_nocode", []),
    ("basic", ["second-key"]),
    ("basic", ["wrong-key:current"]),
    ("closed", ["wrong-key:end"]),
    ("basic", ["truncate-sig:identity"]),
    ("basic", ["truncate-file:current:10"]),
    ("basic", ["truncate-file:history:30"]),
    ("basic", ["flip-byte:day:41"]),
    ("basic", ["drop-day:42"]),
    ("closed", ["duplicate-day:421"]),
    ("basic", ["upper-names"]),
]


def pack(medium):
    out = bytearray()
    for root, dirs, files in os.walk(medium):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            relative = os.path.relpath(path, medium).replace(os.sep, "/").encode("utf-8")
            with open(path, "rb") as f:
                content = f.read()
            out += bytes([len(relative)]) + relative + len(content).to_bytes(3, "big") + content
    return bytes(out)


def main():
    generator, keys, examples, out_dir = sys.argv[1:5]
    if os.path.isdir(out_dir):
        shutil.rmtree(out_dir)
    os.makedirs(out_dir)
    with tempfile.TemporaryDirectory() as work:
        for i, (example, damage) in enumerate(MEDIA):
            medium = os.path.join(work, "m%d" % i)
            cmd = [sys.executable, generator, "--description", os.path.join(examples, example + ".json"),
                   "--out", medium, "--keys", keys, "--manifest", medium + ".json"]
            for d in damage:
                cmd += ["--damage", d]
            subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
            name = "-".join([example] + [d.replace(":", "_") for d in damage])
            with open(os.path.join(out_dir, name + ".bin"), "wb") as f:
                f.write(pack(medium))


if __name__ == "__main__":
    main()
