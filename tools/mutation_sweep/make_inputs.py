#!/usr/bin/env python3
"""Writes the unchanged inputs of merak_mutation_sweep from the staged demo
memories and the demo story: a plain image of each image layout with the
header file the program saves beside it, and the record file with its
header file that the register's demo records give.

    make_inputs.py STAGE_DEVSIM_DIR RECORDFILE_GEN OUTDIR

STAGE_DEVSIM_DIR is build/stage/devsim (demo-murva.bin, vextal.json,
demo-zelka-records.json, dunmar.json). Writes into OUTDIR, each with its
.hdr beside it:
  murva.fm      the demo printer's image (standard layout), as staged
  startstop.fm  the demo story in the start/stop layout (FLAG_DATA_STARTSTOP:
                every day's sales from 08:00 to its daily report)
  pharmacy.fm   the demo story in the multimode layout in the pharmacy mode
                (FLAG_MULTIMODE, FLAG_APTEKA, FLAG_APTEKA_EXT; work mode 1),
                with fees per letter and valuations
  ZEL1234567.fm the register's record file
The two further images are written by tools/fmimage_gen from the demo
story of stage/demo_memories.py, so they hold its VAT-rate change, RAM
reset and currency change, and its gross counter.
"""

import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FMIMAGE_GEN = os.path.join(HERE, "..", "fmimage_gen", "fmimage_gen.py")
sys.path.insert(0, os.path.join(HERE, "..", "..", "stage"))
import demo_memories  # noqa: E402  (the demo story, from the stage folder)

# The variants of the demo story: file stem, image flags, work mode.
VARIANTS = [
    ("startstop", ["FLAG_DATA_STARTSTOP"], 0),
    ("pharmacy", ["FLAG_MULTIMODE", "FLAG_APTEKA", "FLAG_APTEKA_EXT"], 1),
]


def variant_description(flags, work_mode):
    """The demo printer's memory in another layout: the same story, each day
    with its sales period and, in the pharmacy mode, fees per letter in use
    (not in the gross counter) and a count of valuations."""
    events = demo_memories.story()
    description = demo_memories.image_description(events, flags, "PLMRV 2000002")
    description["workModes"] = [work_mode]
    seq = demo_memories.Sequence(20261101)
    rates = None
    for record in description["records"]:
        if record["type"] == "vat":
            rates = [int(code, 16) for code in record["rates"]]
        if record["type"] != "daily":
            continue
        day = record["date"][:10]
        record["saleStart"] = day + " 08:00:00"
        record["saleEnd"] = record["date"]
        if work_mode == 1:
            record["feeByRate"] = [0 if code == 0xFFFF else seq.next(500) for code in rates]
            record["valuationCount"] = seq.next(4)
    return description


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    devsim, generator, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)

    # The printer answers its header as one text; the program saves it as
    # one line ended by CR LF.
    with open(os.path.join(devsim, "vextal.json"), encoding="utf-8") as f:
        printer = json.load(f)["device"]
    header = "\n".join(printer["header"]) + "\r\n"
    shutil.copyfile(os.path.join(devsim, "demo-murva.bin"), os.path.join(out, "murva.fm"))
    for stem, flags, work_mode in [("murva", None, None)] + VARIANTS:
        if flags is not None:
            description_path = os.path.join(out, stem + ".json")
            with open(description_path, "w", encoding="utf-8") as f:
                json.dump(variant_description(flags, work_mode), f, indent=1)
            subprocess.run([sys.executable, FMIMAGE_GEN, description_path, os.path.join(out, stem + ".fm")],
                           check=True)
        with open(os.path.join(out, stem + ".hdr"), "w", encoding="utf-8", newline="") as f:
            f.write(header)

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
