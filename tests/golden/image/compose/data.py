"""Images shared by the scenarios: records, daily totals and fixed texts."""

from lib import FFFF, EEEE, secs

HDR = "&c&wSKLEP TESTOWY\n&cUL. \u0141\u0104KOWA 5, 00-001 WARSZAWA\nNIP 525-000-00-00\r\n"
# What LoadImageFile hands on: every line of the .hdr followed by "\n".
HEADER_TEXT = "&c&wSKLEP TESTOWY\n&cUL. \u0141\u0104KOWA 5, 00-001 WARSZAWA\nNIP 525-000-00-00\n"
NOW = "2017-03-10 14:25:36"
FISCAL_TEXT = "NIP 5250000000"
FISCAL_DATE = "2017-03-01 08:00:00"
UNIQUE_SLOTS = ["ZZOLD 1111111111", "PLABC 0123456789"]
UNIQUE = "ABC 0123456789"

R0 = [0x2300, 0x0800, 0x0000, EEEE, FFFF, FFFF, FFFF]
R1 = [0x2300, 0x0700, FFFF, EEEE, 0x0500, FFFF, FFFF]


def sha(n):
    return ("%02X" % (0x10 + n)) * 20


def day(number, date, receipts, gross, inv, invoices, counter, cancelled=0, cancelled_amount=0,
        goods=0, sale=None):
    d = {"number": number, "date": date, "receipts": receipts, "gross": gross, "inv": inv,
         "invoices": invoices, "counter": counter, "cancelled": cancelled,
         "cancelledAmount": cancelled_amount, "goods": goods}
    if sale is not None:
        d["saleStart"], d["saleEnd"] = sale
    return d


Z7 = [0] * 7
D1 = day(1, "2017-03-01 21:00:00", 5, [12300, 5400, 1000, 2000, 0, 0, 0], [2460, 0, 0, 0, 0, 0, 0], 1, 23160)
D2 = day(2, "2017-03-02 21:00:00", 8, [1000, 999, 500, 550, 0, 0, 0], [0, 1080, 0, 0, 0, 0, 0], 1, 27289,
         cancelled=1, cancelled_amount=1599, goods=3)
# Images A and B: the rates R0 stay in force.
D3_A = day(3, "2017-03-03 21:00:00", 3, [33, 0, 0, 0, 0, 0, 0], Z7, 0, 0)
D4_A = day(4, "2017-03-04 21:00:00", 4, [24600, 0, 0, 0, 0, 0, 0], Z7, 0, 51922)
D3_B = day(3, "2017-03-03 21:00:00", 3, [33, 0, 0, 0, 0, 0, 0], Z7, 0, 27322)
D4_B = day(4, "2017-03-04 21:00:00", 4, [24600, 0, 0, 0, 0, 0, 0], Z7, 0, 51922)
# Image C: R1 from 2017-03-02 21:30 (B 7 %, C unset, E 5 %).
D3_C = day(3, "2017-03-03 21:00:00", 3, [33, 1070, 0, 0, 2100, 0, 0], [0, 0, 0, 0, 525, 0, 0], 1, 0)
D4_C = day(4, "2017-03-04 21:00:00", 4, [24600, 0, 0, 300, 0, 0, 0], Z7, 0, 55917,
           cancelled=2, cancelled_amount=250, goods=1)

SALES = {
    1: ("2017-03-01 08:30:00", "2017-03-01 20:55:00"),
    2: (0, 0),
    3: ("2017-03-03 09:00:00", "2017-03-03 20:45:00"),
    4: ("2017-03-04 08:00:00", "2017-03-04 20:30:00"),
}


def with_sales(d):
    d = dict(d)
    d["saleStart"], d["saleEnd"] = SALES[d["number"]]
    return d

# Amounts beyond six bytes (5 000 000 000,00 and more at one letter, up to
# the eight bytes a daily report stores) between two ordinary days; the gross
# counter rises by each day's gross and invoice sales.
L2_GROSS = [500000000000, 1234567890123456, 600000000001, 700000000000, 0, 0, 0]
L2_INV = [999999999999, 0, 0, 0, 0, 0, 0]
L2 = day(2, "2017-03-02 21:00:00", 7, L2_GROSS, L2_INV, 2, 23160 + sum(L2_GROSS) + sum(L2_INV))
L3 = day(3, "2017-03-03 21:00:00", 3, [33, 0, 0, 0, 0, 0, 0], Z7, 0, L2["counter"] + 33)
