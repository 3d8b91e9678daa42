#!/usr/bin/env python3
"""Seeds for the decoder's fuzz target: the daily-report files of media from
the medium generator (its examples and the decoder tests' description under
several device codes, clean and with each stream damage switch).

Usage: make_fuzz_seeds.py GENERATOR MEDIA_DIR EXAMPLES_DIR OUT_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    generator, media_dir, examples_dir, out_dir = sys.argv[1:5]
    if os.path.isdir(out_dir):
        shutil.rmtree(out_dir)
    os.makedirs(out_dir)
    with tempfile.TemporaryDirectory() as work:
        keys = os.path.join(work, "keys")
        subprocess.run([sys.executable, generator, "--make-keys", keys], check=True, stdout=subprocess.DEVNULL)
        descriptions = [os.path.join(examples_dir, n) for n in ("basic.json", "closed.json", "start_nocode.json")]
        mixed = os.path.join(media_dir, "mixed.json")
        with open(mixed, encoding="utf-8") as f:
            base = json.load(f)
        for code in (1, 3, 4, 12, 15, 22, 27):
            base["device_code"] = code
            path = os.path.join(work, "mixed-%d.json" % code)
            with open(path, "w", encoding="utf-8") as f:
                json.dump(base, f, ensure_ascii=False)
            descriptions.append(path)
        runs = [(d, []) for d in descriptions + [mixed]]
        for damage in ("cut-stream:7", "unknown-record:7", "overlong-text:7:line", "overlong-text:7:item",
                       "overlong-text:7:graphic", "graphic-short:7", "graphic-short:7:0"):
            runs.append((mixed, [damage]))
        for i, (description, damage) in enumerate(runs):
            medium = os.path.join(work, "m%d" % i)
            cmd = [sys.executable, generator, "--description", description, "--out", medium, "--keys", keys,
                   "--manifest", medium + ".json"]
            for d in damage:
                cmd += ["--damage", d]
            subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
            for root, _, files in os.walk(medium):
                for name in sorted(files):
                    if name.lower().endswith(".day"):
                        shutil.copyfile(os.path.join(root, name), os.path.join(out_dir, "m%d-%s" % (i, name)))


if __name__ == "__main__":
    main()
