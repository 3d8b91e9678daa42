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


# The walk of a section of these images, written out once per layout: entries
# 0 to 2 (the rates R0 and the currency) are replayed before the section, the
# starting rates are R0, every day is split at the rates in force, and a rate
# record inside the section (R1) is printed where it stands.
class StdSection:
    def __init__(self, req, flags):
        self.req, self.flags = req, flags
        self.L = Lines()
        std.header_b(self.L, req)
        self.L.marker("V")
        std.vat_table(self.L, R0)  # vatRecordIndex 1
        self.L.close()
        self.h = History()
        self.h.track(R0)
        self.t = Totals()
        self.t.set_rates(R0)
        self.p = Period()
        self.rates = R0

    def replay(self, *days):
        """Daily reports before the section: into the totals only."""
        for d in days:
            self.t.add_daily(decoded(d, self.flags))

    def days(self, *days, closures=None):
        """Daily reports of the section; closures: report number -> the medium
        closures its block prints."""
        for d in days:
            dd = decoded(d, self.flags)
            self.t.add_daily(dd)
            std.daily_group(self.L, dd, self.rates, self.t, "PLN", [], sha(d["number"]),
                            closures=(closures or {}).get(d["number"], []), flags=self.flags)
            self.p.add(dd, self.h, self.flags)

    def rate_change(self):
        self.t.set_rates(R1)
        std.vat_table(self.L, R1, R1_DATE)
        self.L.close()
        self.h.track(R1)
        self.rates = R1

    def finish(self, media, damaged):
        std.summary_b(self.L, self.req, self.h, self.p, "PLN", media=media, damaged=damaged, reset_limit=False,
                      readonly=None, flags=self.flags)
        std.footer_b(self.L, True)
        return self.L.dropped()


class SsSection:
    def __init__(self, req, flags, work_mode=0):
        self.req, self.flags, self.mode = req, flags, work_mode
        self.B = ss.Buffer()
        ss.header_a(self.B, req)
        self.h = History()
        self.h.track(R0)
        self.sec = ss.Section(base=0)  # the only currency record precedes every daily report
        self.t = Totals()
        self.t.set_rates(R0)
        self.t.reset_amounts()  # the currency record of entry 2, FLAG_ID_SET2
        self.p = Period()
        self.rates = R0
        self.unset = "EFG"  # letters without a rate in the replay up to the day

    def replay(self, *days):
        for d in days:
            self.t.add_daily(decoded(d, self.flags))

    def days(self, *days, closures=None):
        for d in days:
            dd = decoded(d, self.flags)
            self.t.add_daily(dd)
            ss.daily_group(self.B, self.sec, dd, self.rates, self.t, self.unset, "PLN", [], sha(d["number"]),
                           closures=(closures or {}).get(d["number"], []), flags=self.flags,
                           work_mode=self.mode)
            self.p.add(dd, self.h, self.flags)

    def rate_change(self):
        self.t.set_rates(R1)
        ss.vat_rates_a(self.B, R1, R1_DATE)
        self.B.sep()
        self.h.track(R1)
        self.rates = R1
        self.unset = "FG"

    def finish(self, media, damaged):
        ss.summary_a(self.B, self.req, self.h, self.p, "PLN", media=media, damaged=damaged, readonly=None,
                     flags=self.flags, work_mode=self.mode)
        ss.footer_a(self.B, True)
        return self.B.lines


def req_of(first, last):
    return {"detailed": True, "from": first["date"], "to": last["date"], "fromNumber": first["number"],
            "toNumber": last["number"]}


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


def pharmacy_image(flags, days=(P1, P2, P3), work_modes=None):
    recs = head_records() + [daily_record(days[0]), daily_record(days[1]), r1_record(), daily_record(days[2])]
    return image(flags, recs, work_modes, sha1=[{"report": n, "digest": sha(n)} for n in (1, 2, 3)],
                 dailyBytes={"2": 0})


def pharmacy_section(s, days=(P1, P2, P3)):
    """By numbers 1..3: entries 3..6; the rate record of entry 5 lies inside
    the section. Media: no record, j = 0: report 3 has daily byte 0 -> 1."""
    s.days(days[0], days[1])
    s.rate_change()
    s.days(days[2])
    return s.finish(media=1, damaged=0)


def std_pharmacy(name, flags):
    s = StdSection(req_of(P1, P3), flags)
    return (name, pharmacy_image(flags), request(flags, True, 1, 3), pharmacy_section(s), std.title(True))


def std_apteka():
    return std_pharmacy("std_apteka", STD + ["FLAG_APTEKA"])


def std_apteka_ext():
    return std_pharmacy("std_apteka_ext", STD + ["FLAG_APTEKA", "FLAG_APTEKA_EXT"])


def ss_apteka_ext():
    """The pharmacy payload holds no start and end of sales."""
    flags = SS + ["FLAG_APTEKA", "FLAG_APTEKA_EXT"]
    s = SsSection(req_of(P1, P3), flags)
    return ("ss_apteka_ext", pharmacy_image(flags), request(flags, True, 1, 3), pharmacy_section(s),
            ss.title(True))


def ss_apteka_multimode():
    """A multi-mode device in work mode 1, the pharmacy mode: the pharmacy flags
    stay and, as for every mode other than 0, 5, 3 and 8, FLAG_NO_FV_PRN is
    added. The multi-mode payload holds invoices, valuations, fees per letter
    and the start and end of sales."""
    mode = 1
    stored = SS + ["FLAG_MULTIMODE", "FLAG_APTEKA", "FLAG_APTEKA_EXT"]
    days = [with_fields(with_sales(d), inv=inv, invoices=n, counter=d["counter"] + sum(inv))
            for d, inv, n in ((P1, [2460, 0, 0, 0, 0, 0, 0], 1), (P2, Z7, 0), (P3, [0, 535, 0, 0, 0, 0, 0], 1))]
    days[1]["counter"] += days[0]["counter"] - P1["counter"]
    days[2]["counter"] += days[1]["counter"] - P2["counter"]
    s = SsSection(req_of(P1, P3), effective_flags(stored, mode), mode)
    return ("ss_apteka_multimode", pharmacy_image(stored, days, [1]), request(stored, True, 1, 3),
            pharmacy_section(s, days), ss.title(True))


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
    s = StdSection(req_of(K1, K3), flags)
    s.days(K1, K2, K3)
    return ("std_parking", parking_image(flags), request(flags, True, 1, 3), s.finish(1, 0), std.title(True))


def ss_parking():
    """Without FLAG_HOMOL_2015 the parking payload holds no start and end of
    sales."""
    flags = SS + ["FLAG_KWITY_PARKING"]
    s = SsSection(req_of(K1, K3), flags)
    s.days(K1, K2, K3)
    return ("ss_parking", parking_image(flags), request(flags, True, 1, 3), s.finish(1, 0), ss.title(True))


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
    s = SsSection(req_of(T1, T3), effective_flags(TICKET_FLAGS, 8), 8)
    s.days(T1, T2, T3)
    return ("ss_bilet", ticket_image([5, 8]), request(TICKET_FLAGS, True, 1, 3), s.finish(1, 0), ss.title(True))


def ss_bilet_standard_mode():
    """The same device in work mode 5 (pairs (8, 5)): no ticket lines. By
    numbers 3..3, detailed: entry 5 alone; no DATA FISKALIZACJI (report 3,
    fiscalisation before 'from')."""
    s = SsSection(req_of(T3, T3), effective_flags(TICKET_FLAGS, 5), 5)
    s.replay(T1, T2)
    s.days(T3)
    return ("ss_bilet_standard_mode", ticket_image([8, 5]), request(TICKET_FLAGS, True, 3, 3), s.finish(1, 0),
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
CLOSURES_M = {
    3: [{"status": 12, "date": "2017-03-03 06:00:00", "from": 1, "fromDate": D1["date"],
         "last": 2, "toDate": D2["date"], "digest": MEDIA_M[0]["digest"]}],
    4: [{"status": 5, "date": "2017-03-04 06:00:00", "from": 3, "fromDate": D3_B["date"],
         "last": 3, "toDate": D3_B["date"], "digest": MEDIA_M[1]["digest"]}],
}


def closure_image(flags, days):
    recs = head_records() + [daily_record(d) for d in days]
    return image(flags, recs, sha1=[{"report": n, "digest": sha(n)} for n in (1, 2, 3, 4)],
                 dailyBytes={"3": 0}, media=MEDIA_M)


def closure_section(s, days):
    """By numbers 2..4: entries 4..6, report 1 replayed. Media: first 2, last
    4. Record 0 (m 2, s 2) and record 1 (m 3, s 3, status 5) both count,
    record 1 damaged; record 2 fails -> open medium: report 4 (> 3) has
    daily byte 0 -> 3."""
    s.replay(days[0])
    s.days(*days[1:], closures=CLOSURES_M)
    return s.finish(media=3, damaged=1)


def std_closure_short_date():
    flags = STD + ["FLAG_CLOSURE_SHORT_DATE"]
    days = (D1, D2, D3_B, D4_B)
    s = StdSection(req_of(D2, D4_B), flags)
    return ("std_closure_short_date", closure_image(flags, days), request(flags, True, 2, 4),
            closure_section(s, days), std.title(True))


def ss_closure_short_date():
    flags = SS + ["FLAG_CLOSURE_SHORT_DATE"]
    days = [with_sales(d) for d in (D1, D2, D3_B, D4_B)]
    s = SsSection(req_of(D2, D4_B), flags)
    return ("ss_closure_short_date", closure_image(flags, days), request(flags, True, 2, 4),
            closure_section(s, days), ss.title(True))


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
