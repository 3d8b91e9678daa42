#!/usr/bin/env python3
"""Writes the unchanged inputs of merak_mutation_sweep from the staged demo
memories: the printer's plain image with the header file the program saves
beside it (the sweep turns the image into the dump the device saves), and the
record file with its header file that the register's demo records give.

    make_inputs.py STAGE_DEVSIM_DIR RECORDFILE_GEN OUTDIR

STAGE_DEVSIM_DIR is build/stage/devsim (demo-murva.bin, vextal.json,
demo-zelka-records.json, dunmar.json). Writes OUTDIR/murva.fm and
OUTDIR/murva.hdr, and OUTDIR/ZEL1234567.fm and OUTDIR/ZEL1234567.hdr.
"""

import json
import os
import shutil
import subprocess
import sys


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    devsim, generator, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)

    # The printer answers its header as one text; the program saves it as
    # one line ended by CR LF.
    with open(os.path.join(devsim, "vextal.json"), encoding="utf-8") as f:
        printer = json.load(f)["device"]
    shutil.copyfile(os.path.join(devsim, "demo-murva.bin"), os.path.join(out, "murva.fm"))
    with open(os.path.join(out, "murva.hdr"), "w", encoding="utf-8", newline="") as f:
        f.write("\n".join(printer["header"]) + "\r\n")

    # The register's records in the generator's description.
    with open(os.path.join(devsim, "dunmar.json"), encoding="utf-8") as f:
        register = json.load(f)["device"]
    with open(os.path.join(devsim, "demo-zelka-records.json"), encoding="utf-8") as f:
        records = json.load(f)["records"]
    header = [line["text"] if isinstance(line, dict) else line for line in register["header"]]
    description = {
        "uniq": register["uniqueNumber"],
        "class": "ZELKA_K10",
        "header": header,
        "records": [{"memidx": r["index"], "type": r["type"], "date": r["date"] + ":00", "fields": r["fields"]}
                    for r in records],
    }
    description_path = os.path.join(out, "zelka.json")
    with open(description_path, "w", encoding="utf-8") as f:
        json.dump(description, f, ensure_ascii=False)
    subprocess.run([sys.executable, generator, description_path, out], check=True)


if __name__ == "__main__":
    main()
