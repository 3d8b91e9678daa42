"""Builds medium descriptions for tools/medium_gen: days holding daily
reports with given printouts and totals, VAT-rate changes, currency changes
and RAM resets. It follows the rates and the currency in force the way the
device does, so that each printout shows the rates its summary carries."""

import datetime as dt

LETTERS = "ABCDEFG"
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


class DescribedMedium:
    """A medium description written out whole, its printouts made by the
    generator (no printed_lines): the manifest alone says what they hold,
    so there is nothing of the case's meaning to check it against."""

    def __init__(self, desc):
        self.desc = desc
        self.expected = None
