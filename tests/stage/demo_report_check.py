#!/usr/bin/env python3
"""The periodic report from the electronic copy of the demo medium, in both
layouts, against the summaries the medium holds.

Each case imports a medium into a fresh installation with the import driver
and builds the register's periodic report with merak_archive_report over
the whole reports list (as "Raport okresowy" with nothing selected). The
expected figures are worked out here from the daily reports' summaries as
the generator's manifest records them (receipt and invoice gross per rate,
the rates in force, counters, currency), not from any output of the
programs:

  - the report has one section per run of daily reports of one currency;
  - every "ŁĄCZNA NALEŻNOŚĆ <currency>" and "ŁĄCZNA KWOTA PTU" line copied
    from a printed daily report shows that report's summary total (receipts
    and invoices) and its VAT;
  - a section's "ŁĄCZNA NALEŻNOŚĆ" is the sum of its reports' totals, its
    "ŁĄCZNA KWOTA PTU" the sum of their VAT (per report and rate, rounded
    half up), every net sales line and VAT line of a rate is that rate's
    gross less its VAT and its VAT, and the receipt and invoice counts add
    up.

Cases: the staged demo medium (a fiscal printer's register: first layout),
and the same description written for cash registers (second layout): one
whose summaries carry invoices (code 0) and one whose summaries carry
receipts only (code 3).

Usage: demo_report_check.py IMPORT_DRIVER ARCHIVE_REPORT MEDIUM_GEN KEY_DIR
                            STAGED_MEDIUM STAGED_MANIFEST DESCRIPTION TEST_KEYS
TEST_KEYS is 1 when the build's medium keys are its test keys (it then
stages the demo medium), 0 for a maker's keys.
Exit status 0 when every case agrees, 1 otherwise (also when a build with
test keys staged no demo medium), 77 when a build with a maker's keys
stages none.
"""

import json
import os
import re
import subprocess
import sys
import tempfile

LETTERS = "ABCDEFG"


def vat_of_gross(gross, code):
    """VAT inside a VAT-inclusive gross amount, half up to the grosz; exempt,
    unused and 0 % rates hold none. The code's four hex digits are the rate
    in hundredths of a per cent (0x2300 = 23,00 %)."""
    if code in (0, 0xEEEE, 0xFFFF):
        return 0
    rate = int("%04x" % code)
    sign = -1 if gross < 0 else 1
    q, r = divmod(abs(gross) * rate, 10000 + rate)
    return sign * (q + (1 if 2 * r >= 10000 + rate else 0))


def amount(text):
    """'1234,56' or '-0,50' -> grosze."""
    m = re.fullmatch(r"(-?)(\d+),(\d\d)", text)
    if not m:
        raise ValueError("not an amount: %r" % text)
    value = int(m.group(2)) * 100 + int(m.group(3))
    return -value if m.group(1) else value


def daily_summaries(manifest):
    """The daily reports' summaries in report-number order."""
    out = []
    for f in manifest["files"]:
        for d in f.get("documents", []):
            if d["kind"] == "daily_report" and d.get("summary"):
                out.append(d["summary"])
    return sorted(out, key=lambda s: s["number"])


def expected_sections(summaries):
    """Per run of one currency: the reports' totals and VAT, the section's
    gross and VAT per (rate letter, invoice) and its counts."""
    sections = []
    for s in summaries:
        if not sections or sections[-1]["currency"] != s["currency"]:
            sections.append({"currency": s["currency"], "report_totals": [], "report_vat": [],
                             "gross": {}, "vat": {}, "receipts": 0, "invoices": 0})
        sec = sections[-1]
        total = vat = 0
        for block, invoice in ((s["BI"], False), (s["FV"], True)):
            for i, gross in enumerate(block["TO"]):
                v = vat_of_gross(gross, s["rates"][i])
                total += gross
                vat += v
                key = (LETTERS[i], invoice)
                sec["gross"][key] = sec["gross"].get(key, 0) + gross
                sec["vat"][key] = sec["vat"].get(key, 0) + v
        sec["report_totals"].append(total)
        sec["report_vat"].append(vat)
        sec["receipts"] += s["BI"]["CO"]
        sec["invoices"] += s["FV"]["CO"]
    return sections


TOTALS_TITLES = ("ŁĄCZNY RAPORT OKRESOWY", "RAPORT OKRESOWY PODSUMOWANIE")


def report_sections(lines):
    """Splits the report into sections: the lines copied from the printed
    daily reports (from the section's header to its totals title) and the
    totals (from the title to the next section's header)."""
    sections = []
    part = None
    for line in lines:
        text = line.strip()
        if text == "RAPORT OKRESOWY Z KOPII ELEKTRONICZNEJ":
            sections.append({"copied": [], "totals": []})
            part = "copied"
        elif text in TOTALS_TITLES and sections:
            part = "totals"
        elif part is not None:
            sections[-1][part].append(line)
    return sections


def label_values(lines, pattern):
    out = []
    for line in lines:
        m = re.fullmatch(pattern, line.rstrip())
        if m:
            out.append(m.groups())
    return out


def check_section(fail, where, sec, exp, layout):
    copied_totals = label_values(sec["copied"], r"ŁĄCZNA NALEŻNOŚĆ ([A-Z]{3}) +(-?\d+,\d\d)")
    if [c for c, _ in copied_totals] != [exp["currency"]] * len(exp["report_totals"]):
        fail(where, "printed totals' currencies %s, expected %d x %s" % (
            [c for c, _ in copied_totals], len(exp["report_totals"]), exp["currency"]))
    if [amount(v) for _, v in copied_totals] != exp["report_totals"]:
        fail(where, "printed daily totals %s, the summaries give %s" % (
            [v for _, v in copied_totals], exp["report_totals"]))
    copied_vat = [amount(v) for (v,) in label_values(sec["copied"], r"ŁĄCZNA KWOTA PTU +(-?\d+,\d\d)")]
    if copied_vat != exp["report_vat"]:
        fail(where, "printed daily VAT %s, the summaries give %s" % (copied_vat, exp["report_vat"]))

    totals = sec["totals"]
    one = {}
    for line in totals:
        m = re.fullmatch(r"(.*?) +(\S+)", line.rstrip())
        if m:
            one.setdefault(m.group(1), m.group(2))
    want = {
        "ŁĄCZNA NALEŻNOŚĆ": sum(exp["report_totals"]),
        "ŁĄCZNA KWOTA PTU": sum(exp["report_vat"]),
    }
    for label, value in want.items():
        if label not in one or amount(one[label]) != value:
            fail(where, "%s %s, the summaries give %s" % (label, one.get(label), value))
    currency_label = "WALUTA EWIDENCYJNA" if layout == "first" else "EWIDENCJA"
    if one.get(currency_label) != exp["currency"]:
        fail(where, "%s %s, expected %s" % (currency_label, one.get(currency_label), exp["currency"]))
    if one.get("ILOŚĆ PARAGONÓW") != str(exp["receipts"]):
        fail(where, "ILOŚĆ PARAGONÓW %s, the summaries give %d" % (one.get("ILOŚĆ PARAGONÓW"), exp["receipts"]))
    invoices = one.get("ILOŚĆ FAKTUR")
    if (invoices is None and exp["invoices"]) or (invoices is not None and invoices != str(exp["invoices"])):
        fail(where, "ILOŚĆ FAKTUR %s, the summaries give %d" % (invoices, exp["invoices"]))

    # Net and VAT of every rate shown: gross less VAT, and VAT.
    net_label = r"SPRZEDAŻ OPODATKOWANA PTU " if layout == "first" else r"SPRZED\. OPODATK\. PTU "
    shown = 0
    for letter, fv, value in label_values(totals, net_label + r"([A-G])(FV)? +(-?\d+,\d\d)"):
        key = (letter, bool(fv))
        expected = exp["gross"].get(key, 0) - exp["vat"].get(key, 0)
        shown += amount(value)
        if amount(value) != expected:
            fail(where, "net sales %s%s %s, the summaries give %d" % (letter, fv, value, expected))
    exempt_label = r"SPRZEDAŻ ZWOLNIONA " if layout == "first" else r"SPRZED\. ZWOLN\. "
    for _letters, value in label_values(totals, exempt_label + r"([A-G,]+?(?:FV)?) +(-?\d+,\d\d)"):
        shown += amount(value)
    for letter, fv, value in label_values(totals, r"KWOTA PTU ([A-G])(FV)?[+ ]? +(-?\d+,\d\d)"):
        key = (letter, bool(fv))
        if amount(value) != exp["vat"].get(key, 0):
            fail(where, "VAT %s%s %s, the summaries give %d" % (letter, fv, value, exp["vat"].get(key, 0)))
    if shown + sum(exp["report_vat"]) != sum(exp["report_totals"]):
        fail(where, "net and exempt sales %d and VAT %d do not add up to %d" % (
            shown, sum(exp["report_vat"]), sum(exp["report_totals"])))


def run_case(fail, story, tools, medium, manifest_path, layout):
    import_driver, archive_report = tools
    with open(manifest_path, encoding="utf-8") as f:
        manifest = json.load(f)
    with tempfile.TemporaryDirectory() as install:
        os.mkdir(os.path.join(install, "cache"))
        added = subprocess.run([import_driver, install, medium], capture_output=True, text=True)
        if added.returncode != 0:
            fail(story, "import failed: %s %s" % (added.stdout, added.stderr))
            return
        run = subprocess.run([archive_report, "--install", install, "--now", "2024-10-01 09:15", "periodic",
                              manifest["unique_number"]], capture_output=True)
    if run.returncode != 0:
        fail(story, "merak_archive_report exit %d: %s" % (run.returncode, run.stderr.decode("utf-8", "replace")))
        return
    lines = run.stdout.decode("utf-8").splitlines()
    sections = report_sections(lines)
    expected = expected_sections(daily_summaries(manifest))
    if len(sections) != len(expected):
        fail(story, "%d sections, the currencies give %d" % (len(sections), len(expected)))
        return
    for n, (sec, exp) in enumerate(zip(sections, expected), 1):
        where = "%s, section %d (%s)" % (story, n, exp["currency"])
        # The first layout names the currency "WALUTA EWIDENCYJNA", the second "EWIDENCJA".
        if (layout == "first") != any(line.startswith("WALUTA EWIDENCYJNA") for line in sec["totals"]):
            fail(where, "not the %s layout" % layout)
            continue
        check_section(fail, where, sec, exp, layout)


def main(argv):
    if len(argv) != 9 or argv[8] not in ("0", "1"):
        print(__doc__)
        return 2
    import_driver, archive_report, medium_gen, keys, staged, staged_manifest, description = argv[1:8]
    test_keys = argv[8] == "1"
    if not test_keys:
        print("skipped: a maker's medium keys are built in, so no demo medium is staged")
        return 77
    if not os.path.isdir(staged) or not os.path.isfile(staged_manifest):
        print("not ok - the build has test keys but staged no demo medium: %s" % staged)
        return 1
    failures = []

    def fail(where, what):
        failures.append("%s: %s" % (where, what))

    tools = (import_driver, archive_report)
    with open(description, encoding="utf-8") as f:
        demo = json.load(f)
    run_case(fail, "staged demo medium (fiscal printer, device code %s)" % demo["device_code"], tools, staged,
             staged_manifest, "first")
    with tempfile.TemporaryDirectory() as work:
        for code, story in ((0, "cash register whose summaries carry invoices"),
                            (3, "cash register whose summaries carry receipts only")):
            desc = dict(demo, device_code=code)
            desc_path = os.path.join(work, "demo%d.json" % code)
            with open(desc_path, "w", encoding="utf-8") as f:
                json.dump(desc, f, ensure_ascii=False)
            medium = os.path.join(work, "medium%d" % code)
            manifest = medium + ".manifest.json"
            made = subprocess.run([sys.executable, os.path.join(medium_gen, "medium_gen.py"), "--description",
                                   desc_path, "--out", medium, "--keys", keys, "--manifest", manifest],
                                  capture_output=True, text=True)
            if made.returncode != 0:
                fail(story, "medium_gen failed: %s" % made.stderr)
                continue
            run_case(fail, "demo as a %s (device code %d)" % (story, code), tools, medium, manifest, "second")
    for f in failures:
        print("not ok - " + f)
    if failures:
        return 1
    print("ok - the periodic reports of the demo agree with its summaries in both layouts")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
