"""Standard-layout scenarios. Each function builds the image description, the
request and the expected lines; the walk decisions are written out by hand."""

from lib import *
from data import *
import std
from std import FLAGS, header_b, vat_table, daily_group, reset_lines_b, summary_b, footer_b, title


def base_image(records, flags=FLAGS, **extra):
    img = {"memory": "512K", "flags": flags, "uniqueSlots": UNIQUE_SLOTS, "records": records}
    img.update(extra)
    return img


def fiscal_vat_currency(currency="PLN"):
    return [
        {"type": "fiscal", "date": FISCAL_DATE, "number": 1, "text": FISCAL_TEXT},
        {"type": "vat", "date": "2017-03-01 08:05:00", "number": 1, "rates": ["0x%04X" % r for r in R0]},
        {"type": "currency", "date": "2017-03-01 08:10:00", "number": 1, "code": currency},
    ]


def request(kind, detailed, frm, to, now=NOW, device="DevMurvaQT", flags=FLAGS):
    r = {"deviceClass": device, "catalogGroup": "tv", "flags": flags, "kind": kind,
         "detailed": 1 if detailed else 0, "now": now, "nowZone": "Europe/Warsaw"}
    if kind == 0:
        r.update({"fromNumber": frm, "toNumber": to})
    else:
        r.update({"fromDate": frm, "toDate": to})
    return r


# ---------------------------------------------------------------------------
# Image A: four daily reports under the rates R0, ten RAM resets after them.
def image_a():
    recs = fiscal_vat_currency() + [daily_record(d) for d in (D1, D2, D3_A, D4_A)]
    for k in range(10):
        recs.append({"type": "ramreset", "date": "2017-03-05 07:%02d:00" % k, "number": k + 1,
                     "code": "0x0800", "second": 0})
    return base_image(recs, sha1=[{"report": n, "digest": sha(n)} for n in (1, 2, 3, 4)],
                      dailyBytes={"0": 0, "1": 0, "2": 0, "3": 0})


def std_one_section():
    """By numbers 1..3, detailed: one section, entries 3..5."""
    req = {"detailed": True, "from": D1["date"], "to": D3_A["date"], "fromNumber": 1, "toNumber": 3}
    L = Lines()
    header_b(L, req)
    L.marker("V")
    vat_table(L, R0)  # vatRecordIndex = 1
    L.close()
    h = History()
    h.track(R0)
    t = Totals()
    t.set_rates(R0)  # replay of entries 0..2 (vat, currency)
    p = Period()
    for d in (D1, D2, D3_A):
        t.add_daily(d)
        daily_group(L, d, R0, t, "PLN", [], sha(d["number"]))
        p.add(d, h)
    # media: no medium record (j = 0 fails); last = 3, daily byte 2 is 0 -> 1
    # RAM resets in the index: 10 -> limit lines
    summary_b(L, req, h, p, "PLN", media=1, damaged=0, reset_limit=True, readonly=None)
    footer_b(L, True)
    return ("std_one_section", image_a(), request(0, True, 1, 3), L.dropped(), title(True))


# ---------------------------------------------------------------------------
# Image B: a currency change between daily reports 2 and 3.
def image_b():
    recs = fiscal_vat_currency("pln") + [daily_record(D1), daily_record(D2),
                                         {"type": "currency", "date": "2017-03-03 07:30:00", "number": 2,
                                          "code": "eur"},
                                         daily_record(D3_B), daily_record(D4_B)]
    return base_image(recs, sha1=[{"report": n, "digest": sha(n)} for n in (1, 2, 3, 4)])


def std_currency():
    """By numbers 1..3, detailed: sections 1-2 (ends at the currency record,
    entry 5) and 3-3 (entry 6)."""
    L = Lines()
    # Section 1: from = daily 1's date, to = the currency record's date.
    req = {"detailed": True, "from": D1["date"], "to": "2017-03-03 07:30:00", "fromNumber": 1, "toNumber": 2}
    header_b(L, req)
    L.marker("V")
    vat_table(L, R0)
    L.close()
    h = History()
    h.track(R0)
    t = Totals()
    t.set_rates(R0)
    p = Period()
    for d in (D1, D2):
        t.add_daily(d)
        daily_group(L, d, R0, t, "PLN", [], sha(d["number"]))
        p.add(d, h)
    # the walk meets the currency record (entry 5 = sectionLast) and ends.
    # media: none; daily bytes 0xFF -> 0
    summary_b(L, req, h, p, "PLN", media=0, damaged=0, reset_limit=False, readonly=None)
    footer_b(L, True)
    # Section 2: daily 3 only (from = to = its date); currency EUR.
    req = {"detailed": True, "from": D3_B["date"], "to": D3_B["date"], "fromNumber": 3, "toNumber": 3}
    header_b(L, req)
    L.marker("V")
    vat_table(L, R0)
    L.close()
    h = History()
    h.track(R0)
    t = Totals()
    t.set_rates(R0)
    t.add_daily(D1)
    t.add_daily(D2)  # no ResetAmounts without FLAG_ID_SET2
    p = Period()
    t.add_daily(D3_B)
    daily_group(L, D3_B, R0, t, "EUR", [], sha(3), currency_starts=[("EUR", "2017-03-03 07:30:00")])
    p.add(D3_B, h)
    summary_b(L, req, h, p, "EUR", media=0, damaged=0, reset_limit=False, readonly=None)
    footer_b(L, True)
    return ("std_currency", image_b(), request(0, True, 1, 3), L.dropped(), title(True))


# ---------------------------------------------------------------------------
# Image C: VAT-rate change, RAM resets, a closed medium, a read-only record.
def image_c(flags=FLAGS, d2=D2, d4=D4_C):
    recs = fiscal_vat_currency() + [
        daily_record(D1),                                                                    # 3
        {"type": "ramreset", "date": "2017-03-02 07:00:00", "number": 1, "code": "0x0800", "second": 0},  # 4
        {"type": "afterreset", "date": "2017-03-02 07:01:00", "number": 1},                  # 5
        daily_record(d2),                                                                    # 6
        {"type": "vat", "date": "2017-03-02 21:30:00", "number": 2, "rates": ["0x%04X" % r for r in R1]},  # 7
        daily_record(D3_C),                                                                  # 8
        {"type": "ramreset", "date": "2017-03-04 07:00:00", "number": 2, "code": "0x0123", "second": 0,
         "badCheck": True},                                                                  # 9
        {"type": "ramreset", "date": "2017-03-04 07:10:00", "number": 3, "code": 0, "second": 0},  # 10
        daily_record(d4),                                                                    # 11
        {"type": "ramreset", "date": "2017-03-05 07:00:00", "number": 4, "code": "0xFFFF", "second": 1},  # 12
        {"type": "readonly", "date": "2017-03-05 12:00:00", "number": 1},                     # 13
    ]
    return base_image(recs, flags,
                      sha1=[{"report": 1, "digest": sha(1)}, {"report": 2, "digest": sha(2)},
                            {"report": 3, "digest": sha(3)}, {"report": 4, "digest": sha(4), "badCheck": True}],
                      dailyBytes={"2": 0, "3": 0},
                      media=[MEDIUM_C])


MEDIUM_C = {"slot": 0, "lastReport": 2, "second": 2, "date": "2017-03-03 06:00:00",
            "digest": "C0FFEE00112233445566778899AABBCCDDEEFF01", "status": 3}
CLOSURE_C = {"status": 3, "date": "2017-03-03 06:00:00", "from": 1, "fromDate": D1["date"],
             "last": 2, "toDate": D2["date"], "digest": MEDIUM_C["digest"]}

RESET1 = ("2017-03-02 07:00:00", 1, 0x0800, 0, True, "P")   # next of types 4/3/1 is the type-4 entry 5
RESET2 = ("2017-03-04 07:00:00", 2, 0, 0, False, "")       # check byte fails: code 0, second 0, no status
RESET3 = ("2017-03-04 07:10:00", 3, 0, 0, False, "Z")      # next is daily 4
RESET4 = ("2017-03-05 07:00:00", 4, 0xFFFF, 1, False, "W")  # nothing of types 4/3/1 after it


def std_vatram(name="std_vatram", flags=FLAGS, d2=D2, d4=D4_C):
    """By numbers 2..4, detailed: entries 6..11. Also the base of the flag
    scenarios that change only how these days are printed."""
    req = {"detailed": True, "from": D2["date"], "to": D4_C["date"], "fromNumber": 2, "toNumber": 4}
    L = Lines()
    header_b(L, req)  # no DATA FISKALIZACJI: from number 2, fiscalisation before 'from'
    L.marker("V")
    vat_table(L, R0)  # vatRecordIndex = 1 (entry 7 lies inside the section)
    L.close()
    h = History()
    h.track(R0)
    t = Totals("FLAG_FREE_IS_ZERO" in flags)
    t.set_rates(R0)
    t.add_daily(D1)
    p = Period()
    # entry 6: daily 2 collects reset 1 (entry 4, before the section)
    t.add_daily(d2)
    daily_group(L, d2, R0, t, "PLN", reset_lines_b([RESET1]), sha(2), flags=flags)
    p.add(d2, h, flags)
    p.resets += 1
    # entry 7: VAT rates R1
    t.set_rates(R1)
    vat_table(L, R1, "2017-03-02 21:30:00")
    L.close()
    h.track(R1)
    # entry 8: daily 3, prints the closure of medium 0 (second number 2 = 3 - 1)
    t.add_daily(D3_C)
    daily_group(L, D3_C, R1, t, "PLN", [], sha(3), closures=[CLOSURE_C], flags=flags)
    p.add(D3_C, h, flags)
    # entries 9, 10: resets followed by daily 4 within 'to': not printed here
    # entry 11: daily 4 collects resets 2 and 3; SHA-1 check fails -> empty line
    t.add_daily(d4)
    daily_group(L, d4, R1, t, "PLN", reset_lines_b([RESET2, RESET3]), "", flags=flags)
    p.add(d4, h, flags)
    p.resets += 2
    # media: first 2, last 4; record 0 (m 2, s 2, status 3) counts and is damaged;
    # record 1 fails -> open medium: daily 3 has byte 0 -> +1
    summary_b(L, req, h, p, "PLN", media=2, damaged=1, reset_limit=False, readonly="2017-03-05 12:00:00",
              flags=flags)
    footer_b(L, True)
    return (name, image_c(flags, d2, d4), request(0, True, 2, 4, flags=flags), L.dropped(), title(True))


def std_by_dates():
    """By dates 2017-03-03..2017-03-05, detailed: entries 8..12; numbers 3..4."""
    req = {"detailed": True, "from": D3_C["date"], "to": "2017-03-05 23:59:59", "fromNumber": 3, "toNumber": 4}
    L = Lines()
    header_b(L, req)
    L.marker("V")
    vat_table(L, R1)  # vatRecordIndex = 7, replayed before the section
    L.close()
    h = History()
    h.track(R1)
    t = Totals()
    t.set_rates(R0)
    t.add_daily(D1)
    t.add_daily(D2)
    t.set_rates(R1)
    p = Period()
    t.add_daily(D3_C)
    daily_group(L, D3_C, R1, t, "PLN", [], sha(3), closures=[CLOSURE_C])
    p.add(D3_C, h)
    t.add_daily(D4_C)
    daily_group(L, D4_C, R1, t, "PLN", reset_lines_b([RESET2, RESET3]), "")
    p.add(D4_C, h)
    p.resets += 2
    # entry 12: reset 4, no later daily or currency record -> printed on its own
    std.ram_reset_b(L, *RESET4)
    p.resets += 1
    # media: first 3, last 4; record 0 (m 2) below first: not counted, loop goes on;
    # record 1 fails -> open medium: daily 3 byte 0 -> 1
    summary_b(L, req, h, p, "PLN", media=1, damaged=0, reset_limit=False, readonly="2017-03-05 12:00:00")
    footer_b(L, True)
    return ("std_by_dates", image_c(), request(1, True, "2017-03-03", "2017-03-05"), L.dropped(), title(True))


def std_summary():
    """By numbers 1..4, summary: entries 3..11."""
    req = {"detailed": False, "from": D1["date"], "to": D4_C["date"], "fromNumber": 1, "toNumber": 4}
    L = Lines()
    header_b(L, req)
    L.marker("V")
    h = History()
    h.track(R0)
    p = Period()
    p.add(D1, h)
    p.resets += 1  # entry 4
    p.add(D2, h)
    h.track(R1)  # entry 7
    p.add(D3_C, h)
    p.resets += 2  # entries 9, 10
    p.add(D4_C, h)
    # media: first 1, last 4: record 0 counts (damaged), record 1 fails -> +1
    summary_b(L, req, h, p, "PLN", media=2, damaged=1, reset_limit=False, readonly="2017-03-05 12:00:00")
    footer_b(L, False)
    return ("std_summary", image_c(), request(0, False, 1, 4), L.dropped(), title(False))


SCENARIOS = [std_one_section, std_currency, std_vatram, std_by_dates, std_summary]


def std_no_data():
    """By numbers 5..5 on a memory of four daily reports: no section holds data."""
    return ("std_no_data", image_a(), request(0, True, 5, 5), [], "",
            "Brak danych w podanym okresie.")


SCENARIOS.append(std_no_data)


def std_by_dates_currency():
    """By dates 2017-03-02..2017-03-03 over image B: the date walk cuts at the
    currency record (entry 5) and starts again after it."""
    L = Lines()
    # Section 1: entry 4 (report 2) starts it; the currency record ends it:
    # to = its date, sectionLast = 5, toNumber = 2.
    req = {"detailed": True, "from": D2["date"], "to": "2017-03-03 07:30:00", "fromNumber": 2, "toNumber": 2}
    header_b(L, req)
    L.marker("V")
    vat_table(L, R0)
    L.close()
    h = History()
    h.track(R0)
    t = Totals()
    t.set_rates(R0)
    t.add_daily(D1)
    p = Period()
    t.add_daily(D2)
    daily_group(L, D2, R0, t, "PLN", [], sha(2))
    p.add(D2, h)
    summary_b(L, req, h, p, "PLN", media=0, damaged=0, reset_limit=False, readonly=None)
    footer_b(L, True)
    # Section 2: entries up to the currency record (startAfter = 5) are
    # replayed; entry 6 starts it; entry 7 lies after 'to'.
    req = {"detailed": True, "from": D3_B["date"], "to": "2017-03-03 23:59:59", "fromNumber": 3, "toNumber": 3}
    header_b(L, req)
    L.marker("V")
    vat_table(L, R0)
    L.close()
    h = History()
    h.track(R0)
    t = Totals()
    t.set_rates(R0)
    t.add_daily(D1)
    t.add_daily(D2)
    p = Period()
    t.add_daily(D3_B)
    daily_group(L, D3_B, R0, t, "EUR", [], sha(3), currency_starts=[("EUR", "2017-03-03 07:30:00")])
    p.add(D3_B, h)
    summary_b(L, req, h, p, "EUR", media=0, damaged=0, reset_limit=False, readonly=None)
    footer_b(L, True)
    return ("std_by_dates_currency", image_b(), request(1, True, "2017-03-02", "2017-03-03"), L.dropped(),
            title(True))


SCENARIOS.append(std_by_dates_currency)


# ---------------------------------------------------------------------------
def std_large_amounts():
    """By numbers 1..3, detailed, over daily reports 1, L2 and L3: report 2
    sells 5 000 000 000,00 and more at each letter (and as much again on an
    invoice), beyond six bytes."""
    recs = fiscal_vat_currency() + [daily_record(d) for d in (D1, L2, L3)]
    image = base_image(recs, sha1=[{"report": n, "digest": sha(n)} for n in (1, 2, 3)],
                       dailyBytes={"0": 0, "1": 0, "2": 0})
    req = {"detailed": True, "from": D1["date"], "to": L3["date"], "fromNumber": 1, "toNumber": 3}
    L = Lines()
    header_b(L, req)
    L.marker("V")
    vat_table(L, R0)
    L.close()
    h = History()
    h.track(R0)
    t = Totals()
    t.set_rates(R0)
    p = Period()
    for d in (D1, L2, L3):
        t.add_daily(d)
        daily_group(L, d, R0, t, "PLN", [], sha(d["number"]))
        p.add(d, h)
    # media: no medium record, daily byte 2 is 0 -> 1; no RAM reset
    summary_b(L, req, h, p, "PLN", media=1, damaged=0, reset_limit=False, readonly=None)
    footer_b(L, True)
    return ("std_large_amounts", image, request(0, True, 1, 3), L.dropped(), title(True))


SCENARIOS.append(std_large_amounts)
