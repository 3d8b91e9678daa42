#!/usr/bin/env python3
"""Memories that devices write although they break a rule on how a device
counts or keeps its clock (tools/report_runner/make_device_cases.py) give
their report with a notice that names the daily report and says what to do;
those that break no rule give it without a notice. Each as a plain image, as
a dump and as the register's record file, by numbers and by dates; a report
of a later period gives a notice of the earlier day only where the day
reaches what it prints: the running totals of a detailed report, the count
of the daily reports in its header.

    device_cases_test.py RUNNER PYTHON SOURCE_DIR
"""

import json
import os
import subprocess
import sys
import tempfile

NOW = ["--now", "2026-12-14 10:30:45"]
COMPARE = u"Porównaj te dane z raportem dobowym wydrukowanym przez urządzenie; jeśli się różnią, " \
          u"skontaktuj się z serwisem urządzenia."

# The opening of each case's notice; None: the report has no notice.
EXPECTED = {
    "fees": None,
    "no-invoices": u"Raport dobowy nr 2 z dnia 2022-10-28 podaje łączną należność (licznik narastający brutto) "
                   u"135,60, a licznik raportu dobowego nr 1 (104,80)",
    "cancelled-zero": u"Raport dobowy nr 2 z dnia 2022-10-28 podaje 1 anulowany paragon o kwocie 0,00.",
    "clock-back": u"Raport dobowy nr 2 z dnia 2022-10-30 podaje okres sprzedaży od 2022-10-30 02:05:00 do "
                  u"2022-10-30 21:00:00, a sprzedaż dnia powinna leżeć po raporcie dobowym nr 1 (2022-10-30 02:55:00)",
    "link-ffff": None,
    "reset-restart": None,
    "number-gap": u"Raport dobowy nr 3 z dnia 2022-10-28 następuje w pamięci po raporcie dobowym nr 1 z dnia "
                  u"2022-10-27: numery raportów dobowych nie idą po kolei.",
    "records-cancelled-zero": u"Raport dobowy nr 2 z dnia 2022-10-28 podaje 1 anulowany paragon o kwocie 0,00.",
    "records-number-gap": None,
    "records-restart": u"Raport dobowy nr 1 z dnia 2022-10-28 następuje w pamięci po raporcie dobowym nr 7 z "
                       u"dnia 2022-10-27: numery raportów dobowych nie rosną.",
    "records-clock-back": u"Zapis nr 5 pamięci ma datę 2022-10-27 19:50:00, wcześniejszą niż data 2022-10-27 "
                          u"20:00:00 poprzedzającego go raportu dobowego nr 1.",
}


# The opening of the notice of a report of a later period (daily reports 3
# and 4) and whether only the detailed report gives it; absent: none.
LATER = {
    "no-invoices": (u"Raport dobowy nr 2 z dnia 2022-10-28 podaje łączną należność (licznik narastający brutto) "
                    u"135,60, a licznik raportu dobowego nr 1 (104,80)", True),
    "number-gap": (u"Raport dobowy nr 3 z dnia 2022-10-28, przed okresem raportu, następuje w pamięci po raporcie "
                   u"dobowym nr 1 z dnia 2022-10-27: numery raportów dobowych nie idą po kolei.", False),
}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    runner, python, src = sys.argv[1:]
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([python, os.path.join(src, "tools/report_runner/make_device_cases.py"), work], check=True)
        with open(os.path.join(work, "cases.json"), encoding="utf-8") as f:
            cases = json.load(f)
        if sorted(c["name"] for c in cases) != sorted(EXPECTED):
            fail("the generator's cases are not those the test expects")
        forms = set()
        for case in cases:
            for path in case["files"]:
                forms.add("dump" if path.endswith("-dump.fm") else case["form"])
                for period in ("all", "later"):
                    for report in case[period]:
                        for detail in (["--detailed"], []):
                            what = "%s, %s, %s %s" % (case["name"], os.path.basename(path), " ".join(report),
                                                      " ".join(detail))
                            run = subprocess.run([runner, "--data", path] + case["device"] + report + detail + NOW,
                                                 capture_output=True)
                            out, err = run.stdout.decode("utf-8"), run.stderr.decode("utf-8")
                            if run.returncode != 0 or not out.startswith("result: 0\n"):
                                fail("%s: no report: %s%s" % (what, err, out[:300]))
                            if period == "all":
                                expected = EXPECTED[case["name"]]
                            else:
                                expected, detailed_only = LATER.get(case["name"], (None, False))
                                if detailed_only and not detail:
                                    expected = None
                            if expected is None:
                                if err:
                                    fail("%s: a notice where none was expected: %s" % (what, err))
                            elif not err.startswith("notice: " + expected) or COMPARE not in err:
                                fail("%s: the notice is not the expected one: %s" % (what, err))
                            if case["name"] == "records-number-gap" and detail and period == "all" and \
                                    u"BRAK RAPORTÓW DOBOWYCH NR:\n2\n" not in out:
                                fail("%s: the gap in the numbers is not named" % what)
                            print("reported: %s" % what)
        if forms != {"image", "dump", "records"}:
            fail("not every form of data file was tried: %s" % sorted(forms))
    print("device cases: passed")


if __name__ == "__main__":
    main()
