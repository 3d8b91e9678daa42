#!/usr/bin/env python3
"""The memories the generators write against the damage check, and a bounded
mutation sweep of them through the program's load path.

    generated_memories_test.py check RUNNER PYTHON SOURCE_DIR STAGE_DEVSIM
    generated_memories_test.py sweep SWEEP PYTHON SOURCE_DIR STAGE_DEVSIM [MUTATIONS]

check: every memory the generators write, with their RAM resets, VAT-rate
changes and currency changes, is a genuine memory: the demo memories of the
three image families and of the register, the demo story in the start/stop
and the multimode pharmacy layouts, and the full 1 MB memory in both
layouts. Each loads through the program's load and gives its whole report,
by numbers and by dates, without a refusal or a notice.

sweep: single-byte changes of a plain image of each layout (standard, by
dates, start/stop, multimode pharmacy), of the dump the printer saves and of
the record file, each loaded and reported as the program does, over the
whole memory and over a later period (daily reports 27 to 53, October 2026:
by numbers and by dates, detailed and summary). A change that gives a
changed report without a word must be one of a value that no rule of the
memory can tell from another valid value: a count, a date between its
neighbours, a rate, a text, a fee, an amount of the first daily report
(whose counter has no base in the memory), ... of a daily report the report
prints. A daily report before the period reaches a later report only
through what the report carries on (its sales in the running totals, its
place in the count of the daily reports): a change of it without a word is a
fault whatever its kind, but for the first daily report's sales. Any other
place fails the test with the change and the line it changed.
"""

import os
import re
import subprocess
import sys
import tempfile

NOW = ["--now", "2026-12-14 10:30:45"]
DEMO_FLAGS = "FLAG_RTSCTS_ONLY,FLAG_ENABLE_STOP_BITS"


def make_inputs(python, src, devsim, out):
    subprocess.run([python, os.path.join(src, "tools/mutation_sweep/make_inputs.py"), devsim,
                    os.path.join(src, "tools/recordfile_gen/recordfile_gen.py"), out], check=True,
                   stdout=subprocess.DEVNULL)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check(runner, python, src, devsim):
    with tempfile.TemporaryDirectory() as work:
        make_inputs(python, src, devsim, work)
        memories = [
            ("demo printer (standard)", os.path.join(work, "murva.fm"), ["--class", "DevMurvaQT", "--flags", DEMO_FLAGS]),
            ("demo story, start/stop", os.path.join(work, "startstop.fm"),
             ["--class", "DevMurvaQT", "--flags", "FLAG_DATA_STARTSTOP"]),
            ("demo story, multimode pharmacy", os.path.join(work, "pharmacy.fm"),
             ["--class", "DevMurvaQT", "--flags", "FLAG_MULTIMODE,FLAG_APTEKA,FLAG_APTEKA_EXT"]),
            ("demo register (Oravi)", os.path.join(devsim, "demo-oravi.bin"),
             ["--class", "DevOraviEJ", "--flags", "FLAG_ALWAYS_8_BIT"]),
            ("demo second-family printer", os.path.join(devsim, "demo-quorin.bin"), ["--class", "DevQuorinO"]),
            ("demo register's records", os.path.join(work, "ZEL1234567.fm"), ["--class", "ZELKA_K10"]),
        ]
        ranges = [["--numbers", "1", "77", "--detailed"], ["--dates", "2026-09-01", "2026-11-30"]]
        for layout in ("standard", "startstop"):
            description = os.path.join(work, "full-%s.json" % layout)
            image = os.path.join(work, "full-%s.bin" % layout)
            subprocess.run([python, os.path.join(src, "tools/report_runner/make_full_memory.py"), description] +
                           (["--startstop"] if layout == "startstop" else []), check=True)
            subprocess.run([python, os.path.join(src, "tools/fmimage_gen/fmimage_gen.py"), description, image],
                           check=True)
            flags = "FLAG_FM_1MEG" + (",FLAG_DATA_STARTSTOP" if layout == "startstop" else "")
            memories.append(("full memory, " + layout, image, ["--class", "DevMurvaQT", "--flags", flags]))
        for story, path, device in memories:
            full = story.startswith("full")
            for report in ([["--numbers", "1", "1830"], ["--dates", "2017-01-01", "2022-12-31"]] if full
                           else ranges):
                run = subprocess.run([runner, "--data", path] + device + report + NOW, capture_output=True)
                out, err = run.stdout.decode("utf-8"), run.stderr.decode("utf-8")
                what = "%s, %s" % (story, " ".join(report))
                if run.returncode != 0 or not out.startswith("result: 0\n"):
                    fail("%s: refused: %s%s" % (what, err, out[:400]))
                if err:
                    fail("%s: %s" % (what, err))
                print("genuine: %s" % what)


# Places of a change that no rule of a memory can tell from another valid
# value (the sweep's names of places).
UNDETECTABLE = [re.compile(p) for p in (
    r"payload of daily report \d+: (receipts|cancelled receipts|cancelled amount|goods changes|invoices|"
    r"valuations|fee [A-G]|fee amount|sale start|sale end|spare word|tickets|foreign tickets|"
    r"cancelled parking tickets)$",
    # The first counter of a memory has no base: the first day's amounts
    # have nothing to agree with.
    r"payload of daily report 1: (invoice )?gross [A-G]$",
    r"index entry of .*: date$",
    r"payload of a VAT-rate record: rate [A-G]$",
    r"payload of the fiscalisation: text$",
    r"payload of a currency record: code$",
    r"unique-number slots$",
    # The register keeps no counter: its amounts, counts and texts; and a
    # record turned into a kind the report passes over (registers write
    # such kinds, and their daily numbers have gaps where the read left
    # damaged records out).
    r"value of (SVALUE|IVALUE|TYPE)$",
    # A garbled cipher block of a digest entry or a medium record passes
    # its one check byte once in 256.
    r"cipher block of (SHA-1 area|medium records)$",
)]


# The place of a change in a daily report: its number and field.
DAILY_PLACE = re.compile(r"(?:payload|index entry) of daily report (\d+): (.*)$")
FIRST_DAY_SALES = re.compile(r"(invoice )?gross [A-G]$")


def accepted(place, first):
    """Whether a change at `place` may go without a word in a report whose
    first daily report is `first`."""
    m = DAILY_PLACE.match(place)
    if m and int(m.group(1)) < first:
        # Before the period: only the first daily report's sales, which no
        # counter before them can check.
        return int(m.group(1)) == 1 and FIRST_DAY_SALES.match(m.group(2)) is not None
    return any(p.match(place) for p in UNDETECTABLE)


def sweep(tool, python, src, devsim, mutations):
    with tempfile.TemporaryDirectory() as work:
        make_inputs(python, src, devsim, work)
        standard = ["--class", "DevMurvaQT", "--flags", DEMO_FLAGS]
        startstop = ["--class", "DevMurvaQT", "--flags", "FLAG_DATA_STARTSTOP"]
        pharmacy = ["--class", "DevMurvaQT", "--flags", "FLAG_MULTIMODE,FLAG_APTEKA,FLAG_APTEKA_EXT"]
        whole = ["--numbers", "1", "77", "--detailed"]
        later = ["--numbers", "27", "53"]
        october = ["--dates", "2026-10-01", "2026-10-31"]
        # Story, file, arguments, more options, the first daily report.
        runs = [
            ("standard", "murva.fm", standard + whole, [], 1),
            ("by dates", "murva.fm", standard + ["--dates", "2026-09-01", "2026-11-30", "--detailed"],
             ["--seed", "2"], 1),
            ("start/stop", "startstop.fm", startstop + whole, [], 1),
            ("multimode pharmacy", "pharmacy.fm", pharmacy + whole, [], 1),
            ("dump", "murva.fm", ["--class", "MURVA_QT", "--flags", DEMO_FLAGS] + whole + ["--as-dump"], [], 1),
            ("record file", "ZEL1234567.fm", ["--class", "ZELKA_K10"] + whole, [], 1),
            ("later, by numbers, detailed", "murva.fm", standard + later + ["--detailed"], ["--seed", "3"], 27),
            ("later, by numbers, summary", "murva.fm", standard + later, ["--seed", "4"], 27),
            ("later, by dates, detailed", "murva.fm", standard + october + ["--detailed"], ["--seed", "5"], 27),
            ("later, by dates, summary", "murva.fm", standard + october, ["--seed", "6"], 27),
            ("later, start/stop, by dates, detailed", "startstop.fm", startstop + october + ["--detailed"],
             ["--seed", "7"], 27),
            ("later, multimode pharmacy, by numbers, detailed", "pharmacy.fm", pharmacy + later + ["--detailed"],
             ["--seed", "8"], 27),
            ("later, record file, by numbers, detailed", "ZEL1234567.fm",
             ["--class", "ZELKA_K10"] + later + ["--detailed"], ["--seed", "9"], 27),
        ]
        wrong = []
        for story, name, args, more, first in runs:
            run = subprocess.run([tool, "--data", os.path.join(work, name)] + args + NOW +
                                 ["--mutations", str(mutations), "--list"] + more, capture_output=True)
            out = run.stdout.decode("utf-8")
            if run.returncode != 0:
                fail("%s: the sweep did not run: %s" % (story, run.stderr.decode("utf-8")))
            silent = 0
            for line in out.splitlines():
                m = re.match(r"mutation \d+: byte \d+ \S+ -> \S+ \((.*?)\): ", line)
                if not m:
                    continue
                silent += 1
                if not accepted(m.group(1), first):
                    wrong.append("%s: %s" % (story, line))
            print("%s: %d changes, %d without a word, each of a value no rule tells from another" %
                  (story, mutations, silent))
        if wrong:
            fail("changes that gave a changed report without a word:\n" + "\n".join(wrong))


def main():
    if len(sys.argv) < 6 or sys.argv[1] not in ("check", "sweep"):
        sys.exit(__doc__)
    mode, tool, python, src, devsim = sys.argv[1:6]
    if mode == "check":
        check(tool, python, src, devsim)
    else:
        sweep(tool, python, src, devsim, int(sys.argv[6]) if len(sys.argv) > 6 else 300)
    print("generated memories (%s): passed" % mode)


if __name__ == "__main__":
    main()
