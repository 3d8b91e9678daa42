"""Scenarios of the device flags that change what a daily block or the summary
prints: pharmacy fees, tickets, parking, the short medium-closure dates, the
counter section heading with active totals only, no invoice lines, exempt
sales kept out of the cumulative totals, the short media label.

Each function builds the image description, the request and the expected
lines; the walk decisions (section bounds, rates in force, which closures a
block prints, the medium counts) are written out by hand, as in
std_scenarios.py and ss_scenarios.py.
"""

from lib import *
from data import *
import std
import ss
import std_scenarios
import ss_scenarios

STD = std.FLAGS
SS = ss.FLAGS


def image(flags, records, work_modes=None, **extra):
    img = {"memory": "512K", "flags": flags, "uniqueSlots": UNIQUE_SLOTS, "records": records}
    if work_modes is not None:
        img["workModes"] = work_modes
    img.update(extra)
    return img


def request(flags, detailed, frm, to):
    return {"deviceClass": "DevMurvaQT", "catalogGroup": "tv", "flags": flags, "kind": 0,
            "detailed": 1 if detailed else 0, "now": NOW, "nowZone": "Europe/Warsaw",
            "fromNumber": frm, "toNumber": to}


def head_records():
    """Entries 0 to 2: fiscalisation, the rates R0, the currency."""
    return [
        {"type": "fiscal", "date": FISCAL_DATE, "number": 1, "text": FISCAL_TEXT},
        {"type": "vat", "date": "2017-03-01 08:05:00", "number": 1, "rates": ["0x%04X" % r for r in R0]},
        {"type": "currency", "date": "2017-03-01 08:10:00", "number": 1, "code": "PLN"},
    ]


def with_fields(d, **fields):
    d = dict(d)
    d.update(fields)
    return d


R1_DATE = "2017-03-02 21:30:00"


def r1_record():
    return {"type": "vat", "date": R1_DATE, "number": 2, "rates": ["0x%04X" % r for r in R1]}


# ---------------------------------------------------------------------------
# Pharmacy: three days, the rates R0 and then R1 (entry 5) inside the section.
# Report 2 has no valuation and no fee.
P1 = with_fields(day(1, "2017-03-01 21:00:00", 5, [12300, 5400, 1000, 2000, 0, 0, 0], Z7, 0, 20700),
                 valuations=4, fees=[1230, 540, 200, 150, 0, 0, 0], feeAmount=2120)
P2 = with_fields(day(2, "2017-03-02 21:00:00", 8, [1000, 999, 500, 550, 0, 0, 0], Z7, 0, 23749,
                     cancelled=1, cancelled_amount=1599, goods=3),
                 valuations=0, fees=Z7, feeAmount=0)
P3 = with_fields(day(3, "2017-03-03 21:00:00", 3, [33, 1070, 0, 300, 2100, 0, 0], Z7, 0, 27252),
                 valuations=2, fees=[99, 107, 0, 45, 315, 0, 0], feeAmount=566)


def pharmacy_image(flags):
    recs = head_records() + [daily_record(P1), daily_record(P2), r1_record(), daily_record(P3)]
    return image(flags, recs, sha1=[{"report": n, "digest": sha(n)} for n in (1, 2, 3)],
                 dailyBytes={"2": 0})


def std_pharmacy(name, flags):
    """By numbers 1..3, detailed: entries 3..6 (vatRecordIndex 1; the rate
    record of entry 5 lies inside the section)."""
    req = {"detailed": True, "from": P1["date"], "to": P3["date"], "fromNumber": 1, "toNumber": 3}
    L = Lines()
    std.header_b(L, req)
    L.marker("V")
    std.vat_table(L, R0)
    L.close()
    h = History()
    h.track(R0)
    t = Totals()
    t.set_rates(R0)
    p = Period()
    for d in (P1, P2):
        dd = decoded(d, flags)
        t.add_daily(dd)
        std.daily_group(L, dd, R0, t, "PLN", [], sha(d["number"]), flags=flags)
        p.add(dd, h, flags)
    t.set_rates(R1)
    std.vat_table(L, R1, R1_DATE)
    L.close()
    h.track(R1)
    dd = decoded(P3, flags)
    t.add_daily(dd)
    std.daily_group(L, dd, R1, t, "PLN", [], sha(3), flags=flags)
    p.add(dd, h, flags)
    # media: no record (j = 0 fails); last = 3, daily byte 2 is 0 -> 1
    std.summary_b(L, req, h, p, "PLN", media=1, damaged=0, reset_limit=False, readonly=None, flags=flags)
    std.footer_b(L, True)
    return (name, pharmacy_image(flags), request(flags, True, 1, 3), L.dropped(), std.title(True))


def std_apteka():
    return std_pharmacy("std_apteka", STD + ["FLAG_APTEKA"])


def std_apteka_ext():
    return std_pharmacy("std_apteka_ext", STD + ["FLAG_APTEKA", "FLAG_APTEKA_EXT"])


def ss_apteka_ext():
    """Start/stop layout, by numbers 1..3, detailed: entries 3..6. The pharmacy
    payload holds no start and end of sales."""
    flags = SS + ["FLAG_APTEKA", "FLAG_APTEKA_EXT"]
    req = {"detailed": True, "from": P1["date"], "to": P3["date"], "fromNumber": 1, "toNumber": 3}
    B = ss.Buffer()
    ss.header_a(B, req)
    h = History()
    h.track(R0)
    sec = ss.Section(base=0)
    t = Totals()
    t.set_rates(R0)
    t.reset_amounts()  # the currency record of entry 2, FLAG_ID_SET2
    p = Period()
    for d in (P1, P2):
        dd = decoded(d, flags)
        t.add_daily(dd)
        ss.daily_group(B, sec, dd, R0, t, "EFG", "PLN", [], sha(d["number"]), flags=flags)
        p.add(dd, h, flags)
    t.set_rates(R1)
    ss.vat_rates_a(B, R1, R1_DATE)
    B.sep()
    h.track(R1)
    dd = decoded(P3, flags)
    t.add_daily(dd)
    ss.daily_group(B, sec, dd, R1, t, "FG", "PLN", [], sha(3), flags=flags)
    p.add(dd, h, flags)
    # media: no record, j = 0: report 3 (first 1 .. last 3) has daily byte 0 -> 1
    ss.summary_a(B, req, h, p, "PLN", media=1, damaged=0, readonly=None, flags=flags)
    ss.footer_a(B, True)
    return ("ss_apteka_ext", pharmacy_image(flags), request(flags, True, 1, 3), B.lines, ss.title(True))


def ss_apteka_multimode():
    """A multi-mode device in work mode 1, the pharmacy mode: the pharmacy flags
    stay and, as for every mode other than 0, 5, 3 and 8, FLAG_NO_FV_PRN is
    added. The multi-mode payload holds invoices, valuations, fees per letter
    and the start and end of sales. By numbers 1..3, detailed: entries 3..6."""
    mode = 1
    stored = SS + ["FLAG_MULTIMODE", "FLAG_APTEKA", "FLAG_APTEKA_EXT"]
    flags = effective_flags(stored, mode)
    days = [with_fields(with_sales(d), inv=inv, invoices=n, counter=d["counter"] + sum(inv))
            for d, inv, n in ((P1, [2460, 0, 0, 0, 0, 0, 0], 1), (P2, Z7, 0), (P3, [0, 535, 0, 0, 0, 0, 0], 1))]
    days[1]["counter"] += days[0]["counter"] - P1["counter"]
    days[2]["counter"] += days[1]["counter"] - P2["counter"]
    req = {"detailed": True, "from": P1["date"], "to": P3["date"], "fromNumber": 1, "toNumber": 3}
    B = ss.Buffer()
    ss.header_a(B, req)
    h = History()
    h.track(R0)
    sec = ss.Section(base=0)
    t = Totals()
    t.set_rates(R0)
    t.reset_amounts()
    p = Period()
    for d in days[:2]:
        dd = decoded(d, flags)
        t.add_daily(dd)
        ss.daily_group(B, sec, dd, R0, t, "EFG", "PLN", [], sha(d["number"]), flags=flags, work_mode=mode)
        p.add(dd, h, flags)
    t.set_rates(R1)
    ss.vat_rates_a(B, R1, R1_DATE)
    B.sep()
    h.track(R1)
    dd = decoded(days[2], flags)
    t.add_daily(dd)
    ss.daily_group(B, sec, dd, R1, t, "FG", "PLN", [], sha(3), flags=flags, work_mode=mode)
    p.add(dd, h, flags)
    ss.summary_a(B, req, h, p, "PLN", media=1, damaged=0, readonly=None, flags=flags, work_mode=mode)
    ss.footer_a(B, True)
    recs = head_records() + [daily_record(days[0]), daily_record(days[1]), r1_record(), daily_record(days[2])]
    img = image(stored, recs, [1], sha1=[{"report": n, "digest": sha(n)} for n in (1, 2, 3)],
                dailyBytes={"2": 0})
    return ("ss_apteka_multimode", img, request(stored, True, 1, 3), B.lines, ss.title(True))


# ---------------------------------------------------------------------------
# Parking: three days under R0; cancelled parking tickets 2, 0 and 5.
K1 = with_fields(day(1, "2017-03-01 21:00:00", 5, [12300, 5400, 1000, 2000, 0, 0, 0], Z7, 0, 20700), parking=2)
K2 = with_fields(day(2, "2017-03-02 21:00:00", 8, [1000, 999, 500, 550, 0, 0, 0], Z7, 0, 23749,
                     cancelled=1, cancelled_amount=1599, goods=3), parking=0)
K3 = with_fields(day(3, "2017-03-03 21:00:00", 3, [33, 0, 0, 0, 0, 0, 0], Z7, 0, 23782), parking=5)


def parking_image(flags):
    recs = head_records() + [daily_record(K1), daily_record(K2), daily_record(K3)]
    return image(flags, recs, sha1=[{"report": n, "digest": sha(n)} for n in (1, 2, 3)],
                 dailyBytes={"2": 0})


def std_parking():
    """By numbers 1..3, detailed: entries 3..5."""
    flags = STD + ["FLAG_KWITY_PARKING"]
    req = {"detailed": True, "from": K1["date"], "to": K3["date"], "fromNumber": 1, "toNumber": 3}
    L = Lines()
    std.header_b(L, req)
    L.marker("V")
    std.vat_table(L, R0)
    L.close()
    h = History()
    h.track(R0)
    t = Totals()
    t.set_rates(R0)
    p = Period()
    for d in (K1, K2, K3):
        dd = decoded(d, flags)
        t.add_daily(dd)
        std.daily_group(L, dd, R0, t, "PLN", [], sha(d["number"]), flags=flags)
        p.add(dd, h, flags)
    std.summary_b(L, req, h, p, "PLN", media=1, damaged=0, reset_limit=False, readonly=None, flags=flags)
    std.footer_b(L, True)
    return ("std_parking", parking_image(flags), request(flags, True, 1, 3), L.dropped(), std.title(True))


def ss_parking():
    """Start/stop layout, by numbers 1..3, detailed: entries 3..5. Without
    FLAG_HOMOL_2015 the parking payload holds no start and end of sales."""
    flags = SS + ["FLAG_KWITY_PARKING"]
    req = {"detailed": True, "from": K1["date"], "to": K3["date"], "fromNumber": 1, "toNumber": 3}
    B = ss.Buffer()
    ss.header_a(B, req)
    h = History()
    h.track(R0)
    sec = ss.Section(base=0)
    t = Totals()
    t.set_rates(R0)
    t.reset_amounts()
    p = Period()
    for d in (K1, K2, K3):
        dd = decoded(d, flags)
        t.add_daily(dd)
        ss.daily_group(B, sec, dd, R0, t, "EFG", "PLN", [], sha(d["number"]), flags=flags)
        p.add(dd, h, flags)
    ss.summary_a(B, req, h, p, "PLN", media=1, damaged=0, readonly=None, flags=flags)
    ss.footer_a(B, True)
    return ("ss_parking", parking_image(flags), request(flags, True, 1, 3), B.lines, ss.title(True))


# ---------------------------------------------------------------------------
# Tickets: a multi-mode ticket device (start/stop layout); three days under R0
# with invoices, start and end of sales and ticket counts.
T1 = with_fields(with_sales(D1), tickets=40, foreignTickets=3)
T2 = with_fields(with_sales(D2), tickets=0, foreignTickets=0)
T3 = with_fields(with_sales(D3_B), tickets=12, foreignTickets=1)
TICKET_FLAGS = SS + ["FLAG_MULTIMODE", "FLAG_BILET_2015"]


def ticket_image(work_modes):
    recs = head_records() + [daily_record(T1), daily_record(T2), daily_record(T3)]
    return image(TICKET_FLAGS, recs, work_modes, sha1=[{"report": n, "digest": sha(n)} for n in (1, 2, 3)],
                 dailyBytes={"2": 0})


def ss_bilet():
    """Work modes (5, 8): the mode is 8, a ticket mode: no flag changes. By
    numbers 1..3, detailed: entries 3..5."""
    mode = 8
    flags = effective_flags(TICKET_FLAGS, mode)
    req = {"detailed": True, "from": T1["date"], "to": T3["date"], "fromNumber": 1, "toNumber": 3}
    B = ss.Buffer()
    ss.header_a(B, req)
    h = History()
    h.track(R0)
    sec = ss.Section(base=0)
    t = Totals()
    t.set_rates(R0)
    t.reset_amounts()
    p = Period()
    for d in (T1, T2, T3):
        dd = decoded(d, flags)
        t.add_daily(dd)
        ss.daily_group(B, sec, dd, R0, t, "EFG", "PLN", [], sha(d["number"]), flags=flags, work_mode=mode)
        p.add(dd, h, flags)
    ss.summary_a(B, req, h, p, "PLN", media=1, damaged=0, readonly=None, flags=flags, work_mode=mode)
    ss.footer_a(B, True)
    return ("ss_bilet", ticket_image([5, 8]), request(TICKET_FLAGS, True, 1, 3), B.lines, ss.title(True))


def ss_bilet_standard_mode():
    """The same device in work mode 5 (pairs (8, 5)): no ticket lines. By
    numbers 3..3, detailed: entry 5 alone."""
    mode = 5
    flags = effective_flags(TICKET_FLAGS, mode)
    req = {"detailed": True, "from": T3["date"], "to": T3["date"], "fromNumber": 3, "toNumber": 3}
    B = ss.Buffer()
    ss.header_a(B, req)  # from report 3, fiscalisation before 'from': no DATA FISKALIZACJI
    h = History()
    h.track(R0)
    sec = ss.Section(base=0)
    t = Totals()
    t.set_rates(R0)
    t.reset_amounts()
    t.add_daily(decoded(T1, flags))
    t.add_daily(decoded(T2, flags))
    p = Period()
    dd = decoded(T3, flags)
    t.add_daily(dd)
    ss.daily_group(B, sec, dd, R0, t, "EFG", "PLN", [], sha(3), flags=flags, work_mode=mode)
    p.add(dd, h, flags)
    ss.summary_a(B, req, h, p, "PLN", media=1, damaged=0, readonly=None, flags=flags, work_mode=mode)
    ss.footer_a(B, True)
    return ("ss_bilet_standard_mode", ticket_image([8, 5]), request(TICKET_FLAGS, True, 3, 3), B.lines,
            ss.title(True))


# ---------------------------------------------------------------------------
# Medium closures: four days under R0; medium 0 holds reports 1-2 (closed
# normally, status 12, second number 2: printed by report 3), medium 1 holds
# report 3 (emergency, status 5, second number 3: printed by report 4).
MEDIA_M = [
    {"slot": 0, "lastReport": 2, "second": 2, "date": "2017-03-03 06:00:00",
     "digest": "A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4", "status": 12},
    {"slot": 1, "lastReport": 3, "second": 3, "date": "2017-03-04 06:00:00",
     "digest": "C1C2C3C4C5C6C7C8C9CACBCCCDCECFD0D1D2D3D4", "status": 5},
]
CLOSURE_M0 = {"status": 12, "date": "2017-03-03 06:00:00", "from": 1, "fromDate": D1["date"],
              "last": 2, "toDate": D2["date"], "digest": MEDIA_M[0]["digest"]}
CLOSURE_M1 = {"status": 5, "date": "2017-03-04 06:00:00", "from": 3, "fromDate": D3_B["date"],
              "last": 3, "toDate": D3_B["date"], "digest": MEDIA_M[1]["digest"]}


def closure_image(flags, days):
    recs = head_records() + [daily_record(d) for d in days]
    return image(flags, recs, sha1=[{"report": n, "digest": sha(n)} for n in (1, 2, 3, 4)],
                 dailyBytes={"3": 0}, media=MEDIA_M)


def std_closure_short_date():
    """By numbers 2..4, detailed: entries 4..6."""
    flags = STD + ["FLAG_CLOSURE_SHORT_DATE"]
    req = {"detailed": True, "from": D2["date"], "to": D4_B["date"], "fromNumber": 2, "toNumber": 4}
    L = Lines()
    std.header_b(L, req)
    L.marker("V")
    std.vat_table(L, R0)
    L.close()
    h = History()
    h.track(R0)
    t = Totals()
    t.set_rates(R0)
    t.add_daily(D1)
    p = Period()
    for d, closures in ((D2, []), (D3_B, [CLOSURE_M0]), (D4_B, [CLOSURE_M1])):
        d = decoded(d, flags)
        t.add_daily(d)
        std.daily_group(L, d, R0, t, "PLN", [], sha(d["number"]), closures=closures, flags=flags)
        p.add(d, h, flags)
    # media: first 2, last 4. Record 0 (m 2, s 2) and record 1 (m 3, s 3, status 5)
    # both count, record 1 damaged; record 2 fails -> open medium: report 4 (> 3)
    # has daily byte 0 -> 3.
    std.summary_b(L, req, h, p, "PLN", media=3, damaged=1, reset_limit=False, readonly=None, flags=flags)
    std.footer_b(L, True)
    return ("std_closure_short_date", closure_image(flags, (D1, D2, D3_B, D4_B)), request(flags, True, 2, 4),
            L.dropped(), std.title(True))


def ss_closure_short_date():
    """Start/stop layout, by numbers 2..4, detailed: entries 4..6."""
    flags = SS + ["FLAG_CLOSURE_SHORT_DATE"]
    days = [with_sales(d) for d in (D1, D2, D3_B, D4_B)]
    req = {"detailed": True, "from": D2["date"], "to": D4_B["date"], "fromNumber": 2, "toNumber": 4}
    B = ss.Buffer()
    ss.header_a(B, req)
    h = History()
    h.track(R0)
    sec = ss.Section(base=0)
    t = Totals()
    t.set_rates(R0)
    t.reset_amounts()
    t.add_daily(D1)
    p = Period()
    for d, closures in ((days[1], []), (days[2], [CLOSURE_M0]), (days[3], [CLOSURE_M1])):
        d = decoded(d, flags)
        t.add_daily(d)
        ss.daily_group(B, sec, d, R0, t, "EFG", "PLN", [], sha(d["number"]), closures=closures, flags=flags)
        p.add(d, h, flags)
    ss.summary_a(B, req, h, p, "PLN", media=3, damaged=1, readonly=None, flags=flags)
    ss.footer_a(B, True)
    return ("ss_closure_short_date", closure_image(flags, days), request(flags, True, 2, 4), B.lines,
            ss.title(True))


# ---------------------------------------------------------------------------
# Flags that change only how the days of the rate-change image are printed.
def std_head_sekcja():
    return std_scenarios.std_vatram("std_head_sekcja", STD + ["FLAG_HEAD_SEKCJA", "FLAG_ONLY_ACTIVE_TOTALS"])


def std_no_fv_prn():
    return std_scenarios.std_vatram("std_no_fv_prn", STD + ["FLAG_NO_FV_PRN"])


# Report 2 with exempt invoice sales too (D 7,00; the device counter and the
# next one grow by as much), so that both exempt slots, D and DFV, show that
# they stay at zero.
D2_FREE = with_fields(D2, inv=[0, 1080, 0, 700, 0, 0, 0], counter=D2["counter"] + 700)
D4_FREE = with_fields(D4_C, counter=D4_C["counter"] + 700)


def std_free_is_zero():
    return std_scenarios.std_vatram("std_free_is_zero", STD + ["FLAG_FREE_IS_ZERO"], D2_FREE, D4_FREE)


def ss_no_fv_prn():
    return ss_scenarios.ss_vatram("ss_no_fv_prn", SS + ["FLAG_NO_FV_PRN"])


def ss_free_is_zero():
    return ss_scenarios.ss_vatram("ss_free_is_zero", SS + ["FLAG_FREE_IS_ZERO"], with_sales(D2_FREE),
                                  with_sales(D4_FREE))


def ss_ro_short_elektr():
    return ss_scenarios.ss_summary("ss_ro_short_elektr", SS + ["FLAG_RO_SHORT_ELEKTR"])


SCENARIOS = [std_apteka, std_apteka_ext, ss_apteka_ext, ss_apteka_multimode, std_parking, ss_parking, ss_bilet,
             ss_bilet_standard_mode, std_closure_short_date, ss_closure_short_date, std_head_sekcja,
             std_no_fv_prn, std_free_is_zero, ss_no_fv_prn, ss_free_is_zero, ss_ro_short_elektr]
