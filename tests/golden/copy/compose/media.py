"""Builds medium descriptions for tools/medium_gen: days holding daily
reports with given printouts and totals, VAT-rate changes, currency changes
and RAM resets. It follows the rates and the currency in force the way the
device does, so that each printout shows the rates its summary carries.
A medium of sales whose daily reports the register prints itself keeps what
each printout must show instead."""

import datetime as dt
import decimal

LETTERS = "ABCDEFG"
# Device codes whose registers print a fiscal printer's daily report.
FISCAL_PRINTER_CODES = set(range(12, 27)) | set(range(28, 35)) | {38}
DEFAULT_RATES = [0x2300, 0x0800, 0x0500, 0x0000, 0xEEEE, 0xFFFF, 0xFFFF]


def amount_text(grosze):
    return "%d.%02d" % (grosze // 100, grosze % 100)


def rates_desc(codes):
    out = {}
    for i, c in enumerate(codes):
        if c == 0xFFFF:
            continue
        if c == 0xEEEE:
            out[LETTERS[i]] = "zw"
        else:
            digits = "%04X" % c
            out[LETTERS[i]] = "%d.%s" % (int(digits[:2]), digits[2:])
    return out


def rate_code_of_text(text):
    """A rate as a description writes it ("23", "8.5", "zw", None for an
    unused letter) -> its two BCD bytes (0x2300, 0x0850, 0xEEEE, 0xFFFF)."""
    if text is None:
        return 0xFFFF
    if text.lower() == "zw":
        return 0xEEEE
    return int("%04d" % int(decimal.Decimal(text) * 100), 16)


def block(per_letter, co=0, cc=0, ca=0):
    return {"TO": [amount_text(per_letter.get(x, 0)) for x in LETTERS], "CO": co, "CC": cc, "CA": amount_text(ca)}


class MediumBuilder:
    def __init__(self, uniqnum, code, rates=None, currency="PLN", **extra):
        self.rates = list(rates or DEFAULT_RATES)
        self.currency = currency
        self.desc = {"unique_number": uniqnum, "device_code": code, "rates": rates_desc(self.rates),
                     "currency": currency, "header_lines": [], "days": []}
        self.desc.update(extra)
        self.expected = {}  # report number -> (rates, currency) the summary must carry
        self.docs = None

    def day(self, number, date):
        self.docs = []
        self.desc["days"].append({"number": number, "date": date, "documents": self.docs})

    def vat_change(self, time, codes):
        self.rates = list(codes)
        self.docs.append({"kind": "vat_change", "time": time, "rates": rates_desc(codes)})

    def currency_change(self, time, currency):
        self.currency = currency
        self.docs.append({"kind": "currency_change", "time": time, "currency": currency})

    def ram_reset(self, time):
        self.docs.append({"kind": "ram_reset", "time": time})

    def daily(self, number, time, printout, bi, fv=None, counts=None, px=None, **extra):
        """printout: f(number, when, rates, currency) -> lines."""
        fv = fv or {}
        counts = dict({"CO": 0, "CC": 0, "CA": 0, "FVCO": 0}, **(counts or {}))
        when = dt.datetime.fromisoformat(time)
        lines = printout(number, when, list(self.rates), self.currency)
        doc = {"kind": "daily_report", "report_number": number, "time": time, "printed_lines": lines,
               "totals": {"BI": block(bi, counts["CO"], counts["CC"], counts["CA"]),
                          "FV": block(fv, counts["FVCO"])}}
        if px is not None:
            doc["totals"]["PX"] = block(px)
        doc.update(extra)
        self.docs.append(doc)
        self.expected[number] = (list(self.rates), self.currency)


class PrintingMedium:
    """A medium of receipts, RAM resets and daily reports whose printouts the
    register makes itself (no printed_lines): a cash register's, for a device
    code outside the fiscal-printer family. The builder writes the
    description and keeps what the register did up to each daily report
    (sales per rate, receipts and items sold, RAM resets with their numbers
    and times, print numbers, totals since the medium began), from which
    the expected printout of each report is worked out
    (printouts.cash_register_report)."""

    def __init__(self, uniqnum, code, rates, header, start_date, volume):
        """rates: {letter: percent text or "zw"} as the description gives
        them; header: the lines the register prints at the top of every
        document."""
        assert code not in FISCAL_PRINTER_CODES, "only the cash registers' printout is worked out"
        self.desc = {"unique_number": uniqnum, "device_code": code, "start_date": start_date,
                     "first_document_number": 1, "first_receipt_number": 1, "rates": dict(rates),
                     "header_lines": list(header), "current_volume": dict(volume), "days": []}
        self.rates = [rate_code_of_text(rates.get(x)) for x in LETTERS]
        self.currency = "PLN"
        self.prints = 0  # every document printed takes the next print number
        self.resets = 0  # RAM resets so far
        self.totalizers = [0] * 7  # gross per rate of the daily reports so far
        self.reports = {}  # report number -> what its printout and summary show
        self.docs = None
        self.day_number = None
        self.open_day()

    def open_day(self):
        self.sales = [0] * 7
        self.receipts = 0
        self.items = 0
        self.day_resets = []  # (number, "YYYY-MM-DD HH:MM")

    def day(self, number, date):
        self.docs = []
        self.desc["days"].append({"number": number, "date": date, "documents": self.docs})
        self.day_number = number

    def ram_reset(self, time):
        self.prints += 1
        self.resets += 1
        self.day_resets.append((self.resets, time))
        self.docs.append({"kind": "ram_reset", "time": time})

    def receipt(self, time, items):
        """items: (name, rate letter, price in grosze), one piece each."""
        self.prints += 1
        self.receipts += 1
        for name, letter, price in items:
            self.sales[LETTERS.index(letter)] += price
            self.items += 1
        self.docs.append({"kind": "receipt", "time": time,
                          "items": [{"name": n, "vat": x, "price": amount_text(p)} for n, x, p in items]})

    def daily(self, time):
        """The day's daily report, numbered as the day."""
        self.prints += 1
        for i in range(7):
            self.totalizers[i] += self.sales[i]
        self.reports[self.day_number] = {
            "number": self.day_number, "when": dt.datetime.fromisoformat(time), "print_number": self.prints,
            "rates": list(self.rates), "currency": self.currency, "sales": list(self.sales),
            "receipts": self.receipts, "items": self.items, "resets": list(self.day_resets),
            "totalizers": list(self.totalizers)}
        self.docs.append({"kind": "daily_report", "time": time})
        self.open_day()
