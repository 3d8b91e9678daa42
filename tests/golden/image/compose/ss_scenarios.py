"""Start/stop-layout scenarios; the walk decisions are written out by hand."""

from lib import *
from data import *
from ss import FLAGS, header_a, vat_rates_a, ram_reset_a, daily_group, summary_a, footer_a, title, Section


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


S1, S2, S3A, S4A = with_sales(D1), with_sales(D2), with_sales(D3_A), with_sales(D4_A)
S3B, S4B = with_sales(D3_B), with_sales(D4_B)
S3C, S4C = with_sales(D3_C), with_sales(D4_C)


# ---------------------------------------------------------------------------
def image_a():
    recs = fiscal_vat_currency() + [daily_record(d) for d in (S1, S2, S3A, S4A)]
    return base_image(recs, sha1=[{"report": n, "digest": sha(n)} for n in (1, 2, 3, 4)],
                      dailyBytes={"0": 0, "1": 0, "2": 0, "3": 0})


def ss_one_section():
    """By numbers 1..3, detailed: entries 3..5."""
    req = {"detailed": True, "from": D1["date"], "to": D3_A["date"], "fromNumber": 1, "toNumber": 3}
    B = Buffer()
    header_a(B, req)
    h = History()
    h.track(R0)
    sec = Section(base=0)  # the only currency record (entry 2) precedes every daily report
    t = Totals()
    t.set_rates(R0)
    t.reset_amounts()  # replay of the currency record, FLAG_ID_SET2
    p = Period()
    for d in (S1, S2, S3A):
        t.add_daily(d)
        daily_group(B, sec, d, R0, t, "EFG", "PLN", [], sha(d["number"]))
        p.add(d, h)
    # media: no record; j = 0 and daily bytes 0..2 are 0 -> 1
    summary_a(B, req, h, p, "PLN", media=1, damaged=0, readonly=None)
    footer_a(B, True)
    return ("ss_one_section", image_a(), request(0, True, 1, 3), B.lines, title(True))


# ---------------------------------------------------------------------------
def image_b():
    recs = fiscal_vat_currency("pln") + [daily_record(S1), daily_record(S2),
                                         {"type": "currency", "date": "2017-03-03 07:30:00", "number": 2,
                                          "code": "eur"},
                                         daily_record(S3B), daily_record(S4B)]
    return base_image(recs, sha1=[{"report": n, "digest": sha(n)} for n in (1, 2, 3, 4)])


def ss_currency():
    """By numbers 1..3, detailed: section 1 = entries 3..4 (the last daily
    report before the currency record, FLAG_ID_SET2), section 2 = entry 6."""
    lines = []
    req = {"detailed": True, "from": D1["date"], "to": "2017-03-03 07:30:00", "fromNumber": 1, "toNumber": 2}
    B = Buffer()
    header_a(B, req)
    h = History()
    h.track(R0)
    sec = Section(base=0)
    t = Totals()
    t.set_rates(R0)
    t.reset_amounts()
    p = Period()
    for d in (S1, S2):
        t.add_daily(d)
        daily_group(B, sec, d, R0, t, "EFG", "PLN", [], sha(d["number"]))
        p.add(d, h)
    summary_a(B, req, h, p, "PLN", media=0, damaged=0, readonly=None)  # daily bytes 0xFF
    footer_a(B, True)
    lines += B.lines
    # Section 2
    req = {"detailed": True, "from": D3_B["date"], "to": D3_B["date"], "fromNumber": 3, "toNumber": 3}
    B = Buffer()
    header_a(B, req)
    h = History()
    h.track(R0)
    sec = Section(base=D2["counter"])  # last non-zero counter before the currency record of entry 5
    t = Totals()
    t.set_rates(R0)
    t.reset_amounts()
    t.add_daily(D1)
    t.add_daily(D2)
    t.reset_amounts()  # entry 5
    p = Period()
    t.add_daily(S3B)
    daily_group(B, sec, S3B, R0, t, "EFG", "EUR", [], sha(3), currency_starts=[("EUR", "2017-03-03 07:30:00")])
    p.add(S3B, h)
    summary_a(B, req, h, p, "EUR", media=0, damaged=0, readonly=None)
    footer_a(B, True)
    lines += B.lines
    return ("ss_currency", image_b(), request(0, True, 1, 3), lines, title(True))


# ---------------------------------------------------------------------------
MEDIUM_C = {"slot": 0, "lastReport": 2, "second": 2, "date": "2017-03-03 06:00:00",
            "digest": "C0FFEE00112233445566778899AABBCCDDEEFF01", "status": 15}
CLOSURE_C = {"status": 15, "date": "2017-03-03 06:00:00", "from": 1, "fromDate": D1["date"],
             "last": 2, "toDate": D2["date"], "digest": MEDIUM_C["digest"]}

RESET1 = ("2017-03-02 07:00:00", 1, 0x0800, 0, True, "P")   # record before it: daily 1, marked
RESET2 = ("2017-03-04 07:00:00", 2, 0, 0, False, "")       # check byte fails; before it daily 3, unmarked
RESET3 = ("2017-03-04 07:10:00", 3, 0, 0, True, "Z")       # before it RAM reset 2, marked
RESET4 = ("2017-03-05 07:00:00", 4, 0xFFFF, 1, False, "W")  # before it daily 4, unmarked


def image_c(flags=FLAGS, s2=S2, s4=S4C):
    recs = fiscal_vat_currency() + [
        daily_record(S1),                                                                    # 3
        {"type": "ramreset", "date": RESET1[0], "number": 1, "code": "0x0800", "second": 0},  # 4
        daily_record(s2),                                                                    # 5
        {"type": "vat", "date": "2017-03-02 21:30:00", "number": 2, "rates": ["0x%04X" % r for r in R1]},  # 6
        daily_record(S3C),                                                                   # 7
        {"type": "ramreset", "date": RESET2[0], "number": 2, "code": "0x0123", "second": 0,
         "badCheck": True},                                                                  # 8
        {"type": "ramreset", "date": RESET3[0], "number": 3, "code": 0, "second": 0},          # 9
        daily_record(s4),                                                                    # 10
        {"type": "ramreset", "date": RESET4[0], "number": 4, "code": "0xFFFF", "second": 1},   # 11
        {"type": "readonly", "date": "2017-03-05 12:00:00", "number": 1},                     # 12
    ]
    return base_image(recs, flags,
                      sha1=[{"report": 1, "digest": sha(1)}, {"report": 2, "digest": sha(2)},
                            {"report": 3, "digest": sha(3)}, {"report": 4, "digest": sha(4), "badCheck": True}],
                      dailyBytes={"2": 0, "3": 0},
                      media=[MEDIUM_C],
                      markers={"dailyReports": [1], "ramResets": [2]})


def ss_vatram(name="ss_vatram", flags=FLAGS, s2=S2, s4=S4C):
    """By numbers 2..4, detailed: entries 5..10. Also the base of the flag
    scenarios that change only how these days are printed."""
    req = {"detailed": True, "from": D2["date"], "to": D4_C["date"], "fromNumber": 2, "toNumber": 4}
    B = Buffer()
    header_a(B, req)
    h = History()
    h.track(R0)
    sec = Section(base=0)
    t = Totals("FLAG_FREE_IS_ZERO" in flags)
    t.set_rates(R0)
    t.reset_amounts()
    t.add_daily(D1)
    p = Period()
    # entry 5: daily 2 collects reset 1 (entry 4)
    t.add_daily(s2)
    daily_group(B, sec, s2, R0, t, "EFG", "PLN", [RESET1], sha(2), flags=flags)
    p.add(s2, h, flags)
    p.resets += 1
    # entry 6: VAT rates R1
    t.set_rates(R1)
    vat_rates_a(B, R1, "2017-03-02 21:30:00")
    B.sep()
    h.track(R1)
    # entry 7: daily 3 with the closure of medium 0
    t.add_daily(S3C)
    daily_group(B, sec, S3C, R1, t, "FG", "PLN", [], sha(3), closures=[CLOSURE_C], flags=flags)
    p.add(S3C, h, flags)
    # entries 8, 9: followed by daily 4 within 'to' -> not printed here
    t.add_daily(s4)
    daily_group(B, sec, s4, R1, t, "FG", "PLN", [RESET2, RESET3], "", flags=flags)
    p.add(s4, h, flags)
    p.resets += 2
    # media: first 2, last 4: record 0 counts (status 15); record 1 fails -> daily 3 byte 0 -> 2
    summary_a(B, req, h, p, "PLN", media=2, damaged=0, readonly="2017-03-05 12:00:00", flags=flags)
    footer_a(B, True)
    return (name, image_c(flags, s2, s4), request(0, True, 2, 4, flags=flags), B.lines, title(True))


def ss_by_dates():
    """By dates 2017-03-03..2017-03-05, detailed: entries 7..11; numbers 3..4."""
    req = {"detailed": True, "from": D3_C["date"], "to": "2017-03-05 23:59:59", "fromNumber": 3, "toNumber": 4}
    B = Buffer()
    header_a(B, req)
    h = History()
    h.track(R1)
    sec = Section(base=0)
    t = Totals()
    t.set_rates(R0)
    t.reset_amounts()
    t.add_daily(D1)
    t.add_daily(D2)
    t.set_rates(R1)
    p = Period()
    t.add_daily(S3C)
    daily_group(B, sec, S3C, R1, t, "FG", "PLN", [], sha(3), closures=[CLOSURE_C])
    p.add(S3C, h)
    t.add_daily(S4C)
    daily_group(B, sec, S4C, R1, t, "FG", "PLN", [RESET2, RESET3], "")
    p.add(S4C, h)
    p.resets += 2
    # entry 11: reset 4, nothing of type 1 or 8 after it -> printed on its own
    ram_reset_a(B, *RESET4)
    p.resets += 1
    # media: first 3, last 4: record 0 (m 2) not counted; record 1 fails -> daily 3 byte 0 -> 1
    summary_a(B, req, h, p, "PLN", media=1, damaged=0, readonly="2017-03-05 12:00:00")
    footer_a(B, True)
    return ("ss_by_dates", image_c(), request(1, True, "2017-03-03", "2017-03-05"), B.lines, title(True))


def ss_summary(name="ss_summary", flags=FLAGS):
    """By numbers 1..4, summary: entries 3..10."""
    req = {"detailed": False, "from": D1["date"], "to": D4_C["date"], "fromNumber": 1, "toNumber": 4}
    B = Buffer()
    header_a(B, req)
    h = History()
    h.track(R0)
    p = Period()
    p.add(S1, h, flags)
    p.resets += 1  # entry 4
    p.add(S2, h, flags)
    h.track(R1)  # entry 6
    p.add(S3C, h, flags)
    p.resets += 2  # entries 8, 9
    p.add(S4C, h, flags)
    summary_a(B, req, h, p, "PLN", media=2, damaged=0, readonly="2017-03-05 12:00:00", flags=flags)
    footer_a(B, False)
    return (name, image_c(flags), request(0, False, 1, 4, flags=flags), B.lines, title(False))


SCENARIOS = [ss_one_section, ss_currency, ss_vatram, ss_by_dates, ss_summary]


def ss_by_dates_currency():
    """By dates 2017-03-02..2017-03-03 over image B (FLAG_ID_SET2): section 1
    = entries 4..5 (by dates the currency record itself is sectionLast),
    section 2 = entry 6."""
    lines = []
    req = {"detailed": True, "from": D2["date"], "to": "2017-03-03 07:30:00", "fromNumber": 2, "toNumber": 2}
    B = Buffer()
    header_a(B, req)
    h = History()
    h.track(R0)
    sec = Section(base=0)
    t = Totals()
    t.set_rates(R0)
    t.reset_amounts()
    t.add_daily(D1)
    p = Period()
    t.add_daily(S2)
    daily_group(B, sec, S2, R0, t, "EFG", "PLN", [], sha(2))
    p.add(S2, h)
    summary_a(B, req, h, p, "PLN", media=0, damaged=0, readonly=None)
    footer_a(B, True)
    lines += B.lines
    req = {"detailed": True, "from": D3_B["date"], "to": "2017-03-03 23:59:59", "fromNumber": 3, "toNumber": 3}
    B = Buffer()
    header_a(B, req)
    h = History()
    h.track(R0)
    sec = Section(base=D2["counter"])
    t = Totals()
    t.set_rates(R0)
    t.reset_amounts()
    t.add_daily(D1)
    t.add_daily(D2)
    t.reset_amounts()
    p = Period()
    t.add_daily(S3B)
    daily_group(B, sec, S3B, R0, t, "EFG", "EUR", [], sha(3), currency_starts=[("EUR", "2017-03-03 07:30:00")])
    p.add(S3B, h)
    summary_a(B, req, h, p, "EUR", media=0, damaged=0, readonly=None)
    footer_a(B, True)
    lines += B.lines
    return ("ss_by_dates_currency", image_b(), request(1, True, "2017-03-02", "2017-03-03"), lines, title(True))


SCENARIOS.append(ss_by_dates_currency)


# ---------------------------------------------------------------------------
def ss_large_amounts():
    """By numbers 1..3, detailed: the amounts of std_large_amounts in the
    start/stop layout."""
    days = [with_sales(D1), dict(L2, saleStart=0, saleEnd=0), with_sales(L3)]
    recs = fiscal_vat_currency() + [daily_record(d) for d in days]
    image = base_image(recs, sha1=[{"report": n, "digest": sha(n)} for n in (1, 2, 3)],
                       dailyBytes={"0": 0, "1": 0, "2": 0})
    req = {"detailed": True, "from": D1["date"], "to": L3["date"], "fromNumber": 1, "toNumber": 3}
    B = Buffer()
    header_a(B, req)
    h = History()
    h.track(R0)
    sec = Section(base=0)
    t = Totals()
    t.set_rates(R0)
    t.reset_amounts()  # replay of the currency record, FLAG_ID_SET2
    p = Period()
    for d in days:
        t.add_daily(d)
        daily_group(B, sec, d, R0, t, "EFG", "PLN", [], sha(d["number"]))
        p.add(d, h)
    summary_a(B, req, h, p, "PLN", media=1, damaged=0, readonly=None)
    footer_a(B, True)
    return ("ss_large_amounts", image, request(0, True, 1, 3), B.lines, title(True))


SCENARIOS.append(ss_large_amounts)
