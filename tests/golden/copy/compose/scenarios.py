"""The golden cases: media (as medium_gen descriptions), the list request and
the selection. Each function returns (name, [medium builders], request).
Amounts are grosze; letters A to G."""

from media import MediumBuilder, PrintingMedium
from printouts import ESC, SEP40, c40, digest, fiscal_daily, fit, register_daily
from textlib import uniqnum_display

NOW = "2024-10-01 09:15:30"
ALL = {"subtype": -1, "volume": -1, "numbers": None, "dates": None}

STANDARD = [0x2300, 0x0800, 0x0500, 0x0000, 0xEEEE, 0xFFFF, 0xFFFF]


def request(select="all", lst=None):
    return {"list": dict(lst or ALL), "select": select, "now": NOW}


def cumulative(base, *days):
    """Totalizers after the given days: base plus every day's gross."""
    out = dict(base)
    for d in days:
        for k, v in d.items():
            out[k] = out.get(k, 0) + v
    return out


# ---------------------------------------------------------------- first layout


def first_one_section():
    uniq, code = "ABC1234567", 20
    text = uniqnum_display(uniq, code)
    m = MediumBuilder(uniq, code)
    base = {"A": 9876543, "B": 2345600, "C": 1200000, "D": 45000, "E": 88000}
    bi41 = {"A": 123000, "B": 54000, "C": 10500, "D": 2000, "E": 10000}
    fv41 = {"A": 24600}
    bi42 = {"A": 86100, "B": 21600, "C": 4200, "E": 3550}
    fv42 = {"B": 10800, "E": 2000}
    bi43 = {"A": 61500, "B": 32400, "C": 21037, "D": 500}
    start = ["ROZPOCZĘTO PROWADZENIE KOPII", "ELEKTRONICZNEJ NA NOŚNIKU NR 1", fit("2024-03-04", "08:00")]
    m.day(41, "2024-03-04")
    m.daily(41, "2024-03-04 21:00",
            lambda n, w, r, c: fiscal_daily(n, w, r, bi41, fv41, {"CO": 57, "CC": 1, "CA": 1250, "FVCO": 1},
                                            cumulative(base, bi41, fv41), c, passages=[start],
                                            sales_extra=["ZEROWANIE RAM", "0003 2024-03-04 10:15"],
                                            uniq_text=text),
            bi41, fv41, {"CO": 57, "CC": 1, "CA": 1250, "FVCO": 1}, CH=2)
    m.day(42, "2024-03-05")
    tail42 = ["ZEROWANIE RAM", "0004 2024-03-05 09:40", fit("#0242", "21:00"), c40("PL " + text),
              digest("daily", 42)[:40], c40("ORYGINAŁ")]
    m.daily(42, "2024-03-05 21:00",
            lambda n, w, r, c: fiscal_daily(n, w, r, bi42, fv42, {"CO": 40, "FVCO": 2},
                                            cumulative(base, bi41, fv41, bi42, fv42), c, rates_separator=False,
                                            passages=[[fit("ILOŚĆ WYCEN", "0")]], tail=tail42, uniq_text=text),
            bi42, fv42, {"CO": 40, "FVCO": 2})
    m.day(43, "2024-03-06")
    tail43 = [fit("Kasa nr 1", "Kasjer: Kierownik"), "ZEROWANIE RAM", "0006 2024-03-06 20:58", SEP40,
              fit("#0243", "21:00"), c40("PL " + text), digest("daily", 43)[:40]]
    m.daily(43, "2024-03-06 21:00",
            lambda n, w, r, c: fiscal_daily(n, w, r, bi43, {}, {"CO": 35, "CC": 2, "CA": 798},
                                            cumulative(base, bi41, fv41, bi42, fv42, bi43), c,
                                            title=(c40("raport fiskalny"), c40("dobowy")),
                                            number_line=fit("Raport dobowy nr", "0043"),
                                            rates_extra=["ZEROWANIE RAM", "0005 2024-03-06 07:55"], tail=tail43,
                                            uniq_text=text),
            bi43, {}, {"CO": 35, "CC": 2, "CA": 798}, CH=1)
    return "first_one_section", [m], request()


def first_currency():
    uniq, code = "BFK1203456", 13
    text = uniqnum_display(uniq, code)
    m = MediumBuilder(uniq, code)
    base = {"A": 500000, "B": 200000, "C": 100000, "D": 0, "E": 30000}
    bi11 = {"A": 36900, "B": 10800, "C": 5250}
    bi12 = {"A": 24600, "C": 2100, "E": 1500}
    bi13 = {"A": 12300, "B": 2140, "F": 1040}
    bi14 = {"A": 6150, "F": 520, "E": 300}

    def daily(n, bi, counts, cum):
        return lambda num, w, r, c: fiscal_daily(num, w, r, bi, {}, counts, cum, c, uniq_text=text)

    m.day(11, "2024-04-08")
    m.daily(11, "2024-04-08 21:00", daily(11, bi11, {"CO": 20}, cumulative(base, bi11)), bi11, {}, {"CO": 20})
    m.day(12, "2024-04-09")
    m.daily(12, "2024-04-09 21:00", daily(12, bi12, {"CO": 14, "CC": 1, "CA": 350},
                                          cumulative(base, bi11, bi12)), bi12, {}, {"CO": 14, "CC": 1, "CA": 350},
            CH=3)
    m.day(13, "2024-04-10")
    m.vat_change("2024-04-10 08:05", [0x2300, 0x0700, 0x0500, 0x0000, 0xEEEE, 0x0400, 0xFFFF])
    m.currency_change("2024-04-10 08:20", "EUR")
    base_eur = {}
    m.daily(13, "2024-04-10 21:00", daily(13, bi13, {"CO": 9}, cumulative(base_eur, bi13)), bi13, {}, {"CO": 9})
    m.day(14, "2024-04-11")
    # This report's title names no "RAPORT FISKALNY": none of its lines is copied, its reset line still counts.
    m.daily(14, "2024-04-11 21:00",
            lambda num, w, r, c: fiscal_daily(num, w, r, bi14, {}, {"CO": 5}, cumulative(base_eur, bi13, bi14), c,
                                              title=(c40("RAPORT DOBOWY FISKALNY"),),
                                              sales_extra=["ZEROWANIE RAM", "0001 2024-04-11 12:30"],
                                              uniq_text=text),
            bi14, {}, {"CO": 5}, CH=1)
    return "first_currency", [m], request()


def first_vat_change_last_row():
    uniq, code = "EJK0012345", 22
    text = uniqnum_display(uniq, code)
    m = MediumBuilder(uniq, code)
    base = {"A": 300000, "B": 100000, "C": 50000, "D": 1000, "E": 7000}
    bi5 = {"A": 100000, "B": 32400, "C": 21000, "D": 3000, "E": 5000}
    bi6 = {"A": 50000, "B": 21400, "C": 4000, "D": 1000, "E": 10500}
    bi7 = {"A": 24600, "B": 10700, "C": 2000, "E": 5250}
    fv7 = {"A": 12300}

    m.day(5, "2024-06-03")
    m.daily(5, "2024-06-03 21:00",
            lambda n, w, r, c: fiscal_daily(n, w, r, bi5, {}, {"CO": 31}, cumulative(base, bi5), c,
                                            tail=[fit("Kasa nr 1", "Kasjer: Kierownik"), SEP40,
                                                  fit("#%04d" % (200 + n), "21:00"), c40("PL " + text)]),
            bi5, {}, {"CO": 31}, TT=12, TW=1)
    m.day(6, "2024-06-04")
    m.vat_change("2024-06-04 08:10", [0x2300, 0x0700, 0xEEEE, 0x0000, 0x0500, 0xFFFF, 0xFFFF])
    m.daily(6, "2024-06-04 21:00",
            lambda n, w, r, c: fiscal_daily(n, w, r, bi6, {}, {"CO": 22}, cumulative(base, bi5, bi6), c,
                                            uniq_text=text),
            bi6, {}, {"CO": 22}, TT=8, TW=0)
    m.day(7, "2024-06-05")
    m.daily(7, "2024-06-05 21:00",
            lambda n, w, r, c: fiscal_daily(n, w, r, bi7, fv7, {"CO": 18, "FVCO": 1},
                                            cumulative(base, bi5, bi6, bi7, fv7), c, uniq_text=text),
            bi7, fv7, {"CO": 18, "FVCO": 1}, TT=15, TW=2)
    m.vat_change("2024-06-05 21:30", [0x2300, 0x0700, 0xEEEE, 0x0000, 0x0500, 0x0400, 0xFFFF])
    return "first_vat_change_last_row", [m], request()


def first_gap_wide_two_media():
    uniq, code = "AB12345678", 34
    text = uniqnum_display(uniq, code)
    base = {"A": 1000000, "B": 400000, "C": 150000, "D": 5000, "E": 20000}
    bi1 = {"A": 73800, "B": 16200, "C": 3150}
    bi2 = {"A": 49200, "B": 8640, "E": 1200}
    bi4 = {"A": 61500, "B": 10800, "C": 2100, "D": 700}
    bi5 = {"A": 36900, "C": 1050}
    wide_title = (ESC + "!" + "  RAPORT FISKALNY", ESC + "!" + "       DOBOWY")

    m1 = MediumBuilder(uniq, code, current_volume={"number": 1, "state": 2})
    m1.day(1, "2024-07-01")
    m1.daily(1, "2024-07-01 21:00",
             lambda n, w, r, c: fiscal_daily(n, w, r, bi1, {}, {"CO": 40}, cumulative(base, bi1), c,
                                             passages=[["ROZPOCZĘTO PROWADZENIE KOPII",
                                                        "ELEKTRONICZNEJ NA NOŚNIKU NR 1"]], uniq_text=text),
             bi1, {}, {"CO": 40})
    m1.day(2, "2024-07-02")
    m1.daily(2, "2024-07-02 21:00",
             lambda n, w, r, c: fiscal_daily(n, w, r, bi2, {}, {"CO": 33, "CC": 1, "CA": 615},
                                             cumulative(base, bi1, bi2), c, uniq_text=text),
             bi2, {}, {"CO": 33, "CC": 1, "CA": 615})

    m2 = MediumBuilder(uniq, code, current_volume={"number": 2, "state": 0},
                       history=[{"number": 1, "state": 2, "numfrom": 1, "datefrom": "2024-07-01 21:00",
                                 "numto": 2, "dateto": "2024-07-02 21:00:10"}])
    m2.day(4, "2024-07-04")
    m2.ram_reset("2024-07-04 08:15")
    closing = ["ZAMKNIĘCIE NOŚNIKA NR 1", "AWARYJNE, RAPORTY 1 - 2"]
    opening = ["ROZPOCZĘTO PROWADZENIE KOPII", "ELEKTRONICZNEJ NA NOŚNIKU NR 2"]
    m2.daily(4, "2024-07-04 21:00",
             lambda n, w, r, c: fiscal_daily(n, w, r, bi4, {}, {"CO": 38}, cumulative(base, bi1, bi2, bi4), c,
                                             title=wide_title,
                                             count_extra=[ESC + "W" + fit("ILOŚĆ WYDRUKÓW NIEFISKALNYCH", "3")],
                                             passages=[closing, opening], uniq_text=text),
             bi4, {}, {"CO": 38}, CH=4)
    m2.day(5, "2024-07-05")
    m2.daily(5, "2024-07-05 21:00",
             lambda n, w, r, c: fiscal_daily(n, w, r, bi5, {}, {"CO": 12}, cumulative(base, bi1, bi2, bi4, bi5), c,
                                             uniq_text=text),
             bi5, {}, {"CO": 12})
    m2.vat_change("2024-07-05 21:40", [0x2300, 0x0800, 0x0500, 0x0000, 0xEEEE, 0x0400, 0xFFFF])
    return "first_gap_wide_two_media", [m1, m2], request()


def first_fees_selection():
    uniq, code = "FEE0000015", 15
    text = uniqnum_display(uniq, code)
    m = MediumBuilder(uniq, code)
    base = {"A": 200000, "B": 80000, "C": 40000, "D": 500, "E": 2000}
    old_header = [c40("APTEKA \"POD ORŁEM\" S.C."), c40("ul. Kwiatowa 3, 60-101 Poznań"),
                  c40("NIP 526-025-02-74")]
    new_header = [c40("APTEKA \"POD ORŁEM\" SP. Z O.O."), c40("ul. Kwiatowa 3, 60-101 Poznań"),
                  c40("NIP: 779-000-12-21")]
    days = {21: ({"A": 12300, "B": 5400}, {}, None, 0),
            22: ({"A": 24600, "C": 1050}, {}, None, 1),
            23: ({"A": 36900, "B": 10800, "D": 400}, {"A": 1000, "E": 200}, ["ZEROWANIE RAM", "0002 2024-08-07 08:30"],
                 4),
            24: ({"A": 12300, "B": 2160, "C": 2100}, {"A": 1230, "B": 540}, None, 0),
            25: ({"A": 6150}, {}, None, 0)}
    done = []
    for n, date in ((21, "2024-08-05"), (22, "2024-08-06"), (23, "2024-08-07"), (24, "2024-08-08"),
                    (25, "2024-08-09")):
        bi, px, extra, qu = days[n]
        m.day(n, date)
        if n == 23:
            m.ram_reset("2024-08-07 08:30")
        done.append(bi)
        cum = cumulative(base, *done)
        m.daily(n, date + " 21:00",
                lambda num, w, r, c, bi=bi, cum=cum, extra=extra: fiscal_daily(
                    num, w, r, bi, {}, {"CO": 10 + num}, cum, c, header=old_header if num == 21 else new_header,
                    sales_extra=extra or (), uniq_text=text),
                bi, {}, {"CO": 10 + n}, px=px, QU=qu)
    return "first_fees_selection", [m], request(select=[2, 3, 4])


def first_tickets_dates():
    uniq, code = "TKT0000026", 26
    text = uniqnum_display(uniq, code)
    m = MediumBuilder(uniq, code)
    base = {"A": 150000, "B": 60000, "C": 20000, "D": 3000}
    days = {31: ({"A": 4920, "B": 1080}, 40, 2, 0), 32: ({"A": 7380, "D": 1500}, 55, 3, 5),
            33: ({"A": 2460, "B": 2160, "D": 1040}, 21, 0, 0), 34: ({"A": 9840, "C": 525}, 64, 7, 1),
            35: ({"A": 1230}, 9, 1, 0)}
    done = []
    for n, date in ((31, "2024-05-06"), (32, "2024-05-07"), (33, "2024-05-08"), (34, "2024-05-09"),
                    (35, "2024-05-10")):
        bi, tt, tw, ch = days[n]
        m.day(n, date)
        if n == 33:
            m.vat_change("2024-05-08 08:45", [0x2300, 0x0800, 0x0500, 0x0400, 0xEEEE, 0xFFFF, 0xFFFF])
        done.append(bi)
        cum = cumulative(base, *done)
        m.daily(n, date + " 21:00",
                lambda num, w, r, c, bi=bi, cum=cum: fiscal_daily(num, w, r, bi, {}, {"CO": 30 + num}, cum, c,
                                                                  uniq_text=text),
                bi, {}, {"CO": 30 + n}, TT=tt, TW=tw, CH=ch)
    lst = dict(ALL, dates=["2024-05-07", "2024-05-09"])
    return "first_tickets_dates", [m], request(lst=lst)


def no_daily_selected():
    name, media, _ = first_vat_change_last_row()
    return "no_daily_selected", media, request(select=[1, 4])


# ---------------------------------------------------------------- second layout


def reg_daily(bi, fv, counts, items, uniq, **kw):
    return lambda n, w, r, c: register_daily(n, w, r, bi, fv, counts, items, uniq, currency=c, **kw)


def second_one_section():
    uniq, code = "KAS0000123", 0
    m = MediumBuilder(uniq, code, current_volume={"number": 2, "state": 0},
                      history=[{"number": 1, "state": 1, "numfrom": 1, "datefrom": "2023-01-02 08:00",
                                "numto": 100, "dateto": "2024-03-01 21:00"}])
    days = [
        (101, "2024-03-04", {"A": 24600, "B": 10800, "C": 5250, "D": 900, "E": 1500}, {"A": 12300},
         {"CO": 48, "FVCO": 1}, 61, (), 3),
        (102, "2024-03-05", {"A": 18450, "B": 5400, "E": 700}, {"B": 2160, "E": 500},
         {"CO": 39, "CC": 1, "CA": 499, "FVCO": 2}, 52, ("ZEROWANIE RAM", "0011 2024-03-05 10:15"), 0),
        (103, "2024-03-06", {"A": 30750, "C": 2100}, {}, {"CO": 60}, 75,
         ("ZEROWANIE RAM", "ZEROWANIE RAM", "0012 2024-03-06 11:00"), 1),
        (104, "2024-03-07", {"A": 9963, "B": 3240, "D": 100}, {}, {"CO": 21}, 30, (), 0),
    ]
    for n, date, bi, fv, counts, items, extra, ch in days:
        m.day(n, date)
        m.daily(n, date + " 21:00", reg_daily(bi, fv, counts, items, uniq, sums_extra=extra), bi, fv, counts, CH=ch)
    return "second_one_section", [m], request()


def second_currency_vat():
    uniq, code = "KAS0000777", 1
    m = MediumBuilder(uniq, code)
    m.day(201, "2024-09-02")
    bi = {"A": 12300, "B": 3240, "E": 800}
    m.daily(201, "2024-09-02 21:00", reg_daily(bi, {}, {"CO": 15}, 22, uniq), bi, {}, {"CO": 15}, PA="2.50", QU=2)
    m.day(202, "2024-09-03")
    m.currency_change("2024-09-03 08:05", "EUR")
    bi = {"A": 2460, "B": 1080}
    m.daily(202, "2024-09-03 21:00", reg_daily(bi, {}, {"CO": 4}, 6, uniq), bi, {}, {"CO": 4}, PA="1.00")
    m.day(203, "2024-09-04")
    m.vat_change("2024-09-04 08:10", [0x2300, 0x0700, 0x0500, 0x0000, 0xEEEE, 0xFFFF, 0xFFFF])
    bi = {"A": 1230, "B": 1070, "C": 210}
    m.daily(203, "2024-09-04 21:00", reg_daily(bi, {}, {"CO": 3, "CC": 1, "CA": 535}, 5, uniq), bi, {},
            {"CO": 3, "CC": 1, "CA": 535}, QU=1, CH=2)
    m.day(204, "2024-09-05")
    m.currency_change("2024-09-05 08:05", "PLN")
    bi = {"A": 36900, "B": 21400}
    m.daily(204, "2024-09-05 21:00", reg_daily(bi, {}, {"CO": 33}, 47, uniq), bi, {}, {"CO": 33}, PA="3.00")
    return "second_currency_vat", [m], request()


def second_gap_last_row_wide():
    uniq, code = "KAS0000333", 3
    m = MediumBuilder(uniq, code)
    m.day(301, "2024-03-11")
    bi = {"A": 4920, "B": 2160}
    m.daily(301, "2024-03-11 21:00",
            reg_daily(bi, {}, {"CO": 12}, 14, uniq, sums_extra=("ZEROWANIE RAM", "0010 2024-03-11 09:00")),
            bi, {}, {"CO": 12}, RC=2)
    m.day(302, "2024-03-12")
    bi = {"A": 7380, "C": 1050, "E": 250}
    m.daily(302, "2024-03-12 21:00", reg_daily(bi, {}, {"CO": 19, "CC": 2, "CA": 1230}, 23, uniq, wide_title=True,
                                                sums_extra=(ESC + "W" + fit("ILOŚĆ WYDRUKÓW NIEFISKALNYCH", "1"),)),
            bi, {}, {"CO": 19, "CC": 2, "CA": 1230}, CH=1)
    m.day(303, "2024-03-13")
    bi = {"A": 2460, "B": 1080}
    m.daily(303, "2024-03-13 21:00", reg_daily(bi, {}, {"CO": 8}, 9, uniq), bi, {}, {"CO": 8})
    m.day(304, "2024-03-14")
    bi = {"A": 3690}
    m.daily(304, "2024-03-14 21:00", reg_daily(bi, {}, {"CO": 6}, 7, uniq), bi, {}, {"CO": 6}, RC=1)
    m.ram_reset("2024-03-14 21:30")
    # Report 303 is left out of the selection.
    return "second_gap_last_row_wide", [m], request(select=[0, 1, 3, 4])


def second_fees_selection():
    uniq, code = "KAS0000444", 4
    m = MediumBuilder(uniq, code)
    days = [
        (401, "2024-06-10", {"A": 12300}, {"A": 500}, 0, ("ZEROWANIE RAM", "0014 2024-06-10 08:30")),
        (402, "2024-06-11", {"A": 24600, "B": 5400, "E": 1000}, {"A": 500, "E": 150}, 3, ()),
        (403, "2024-06-12", {"A": 18450, "D": 300}, {"B": 216}, 0, ()),
        (404, "2024-06-13", {"A": 6150}, {}, 1, ()),
    ]
    for n, date, bi, px, qu, extra in days:
        m.day(n, date)
        m.daily(n, date + " 21:00", reg_daily(bi, {}, {"CO": n - 390}, n - 380, uniq, sums_extra=extra), bi, {},
                {"CO": n - 390}, px=px, QU=qu)
    return "second_fees_selection", [m], request(select=[1, 2])


def second_undecodable():
    uniq, code = "KAS0000027", 27
    m = MediumBuilder(uniq, code)
    for n, date in ((61, "2024-02-05"), (62, "2024-02-06")):
        bi = {"A": 1230 * (n - 60)}
        m.day(n, date)
        m.daily(n, date + " 21:00", reg_daily(bi, {}, {"CO": 3}, 4, uniq), bi, {}, {"CO": 3}, document_number=n)
    return "second_undecodable", [m], request()


# ---------------------------------------------- printouts of the register


def driver_smoke():
    """Daily reports that the generator prints as the cash register does
    (no printed_lines): a RAM reset and a receipt on the first day, a
    receipt on the second. make.py works out each printout from the sales
    (printouts.cash_register_report) and checks the manifest against it."""
    m = PrintingMedium("SMK0000001", 0, {"A": "23", "B": "8", "C": "5", "D": "0", "E": "zw"},
                       ["   SKLEP PROBNY", "   NIP 777-000-11-22"], "2024-05-06",
                       {"number": 1, "state": 0, "datefrom": "2024-05-06 08:00"})
    m.day(1, "2024-05-06")
    m.ram_reset("2024-05-06 08:30")
    m.receipt("2024-05-06 09:00", [("Chleb", "C", 420), ("Piwo", "A", 492)])
    m.daily("2024-05-06 21:00")
    m.day(2, "2024-05-07")
    m.receipt("2024-05-07 10:00", [("Gazeta", "B", 324)])
    m.daily("2024-05-07 21:00")
    return "driver_smoke", [m], {"list": dict(ALL), "select": "all", "now": "2024-06-10 12:34:56"}


SCENARIOS = [first_one_section, first_currency, first_vat_change_last_row, first_gap_wide_two_media,
             first_fees_selection, first_tickets_dates, no_daily_selected, second_one_section, second_currency_vat,
             second_gap_last_row_wide, second_fees_selection, second_undecodable, driver_smoke]
