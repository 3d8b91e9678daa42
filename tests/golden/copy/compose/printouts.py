"""Printed daily reports for the golden media, in two styles: a fiscal
printer's (title "RAPORT FISKALNY" / "DOBOWY", sales part, cumulative
totalizers, passages, unique number) and a cash register's (rate lines,
sums, item count, SHA-1 lines), and the cash register's printout of a day's
recorded sales. The lines are what the device printed; the report copies
some of them. Amounts are grosze."""

import hashlib

from textlib import ESC, SEP40, centre, label_value, money, rate_text, vat_of_gross

LETTERS = "ABCDEFG"


def fit(label, value):
    return label_value(label, value, 40)


def c40(text):
    return centre(text, 40)


SHOP = [c40("SKLEP SPOŻYWCZY \"POD LIPĄ\""), c40("ul. Prosta 1, 00-001 Warszawa"), c40("NIP 526-025-02-74")]


def rate_lines(rates):
    out = []
    for i, r in enumerate(rates):
        if r == 0xFFFF:
            continue
        out.append(fit("PTU " + LETTERS[i], "SP.ZW." if r == 0xEEEE else rate_text(r) + " %"))
    return out


def digest(*parts):
    return hashlib.sha1(repr(parts).encode()).hexdigest().upper()


def fiscal_daily(number, when, rates, bi, fv, counts, cumulative, currency="PLN", header=SHOP,
                 title=(c40("RAPORT FISKALNY"), c40("DOBOWY")), number_line=None, rates_separator=True,
                 rates_extra=(), sales_extra=(), count_extra=(), passages=(), tail=None, uniq_text=""):
    """A fiscal printer's daily report. bi/fv: {letter: gross}; counts: CO,
    CC, CA, FVCO; cumulative: {letter: gross since fiscalisation}."""
    counts = dict({"CC": 0, "CA": 0}, **counts)
    lines = list(header)
    lines.append(fit(when.strftime("%Y-%m-%d %H:%M"), "wydr. %04d" % (200 + number)))
    lines.extend(title)
    lines.append(number_line if number_line is not None else "RAPORT DOBOWY   %04d" % number)
    lines.append(SEP40)
    lines.extend(rate_lines(rates))
    lines.extend(rates_extra)
    if rates_separator:
        lines.append(SEP40)
    vat_total = 0
    gross_total = 0
    for i, letter in enumerate(LETTERS):
        g = bi.get(letter, 0)
        if not g:
            continue
        gross_total += g
        if rates[i] == 0xEEEE:
            lines.append(fit("SPRZEDAŻ ZWOLNIONA " + letter, money(g)))
        else:
            v = vat_of_gross(g, rates[i])
            vat_total += v
            lines.append(fit("SPRZEDAŻ OPODATKOWANA " + letter, money(g)))
            lines.append(fit("KWOTA PTU %s %s %%" % (letter, rate_text(rates[i])), money(v)))
    for i, letter in enumerate(LETTERS):
        g = fv.get(letter, 0)
        if not g:
            continue
        gross_total += g
        if rates[i] == 0xEEEE:
            lines.append(fit("SPRZEDAŻ ZWOLNIONA %s FV" % letter, money(g)))
        else:
            v = vat_of_gross(g, rates[i])
            vat_total += v
            lines.append(fit("SPRZEDAŻ OPODATKOWANA %s FV" % letter, money(g)))
            lines.append(fit("KWOTA PTU %s FV" % letter, money(v)))
    lines.append(fit("ŁĄCZNA KWOTA PTU", money(vat_total)))
    lines.append(fit("ŁĄCZNA NALEŻNOŚĆ " + currency, money(gross_total)))
    lines.extend(sales_extra)
    lines.append(SEP40)
    lines.append(fit("ILOŚĆ PARAGONÓW", "%d" % counts["CO"]))
    lines.append(fit("ILOŚĆ PARAGONÓW ANULOWANYCH", "%d" % counts["CC"]))
    lines.append(fit("KWOTA PARAGONÓW ANULOWANYCH", money(counts["CA"])))
    if counts.get("FVCO"):
        lines.append(fit("ILOŚĆ FAKTUR", "%d" % counts["FVCO"]))
    lines.extend(count_extra)
    lines.append(SEP40)
    lines.append(c40("TOTALIZERY NARASTAJĄCE"))
    for letter in LETTERS:
        if letter in cumulative:
            lines.append(fit("SUMA " + letter, money(cumulative[letter])))
    lines.append(SEP40)
    for passage in passages:
        lines.extend(passage)
        lines.append(SEP40)
    if tail is None:
        tail = standard_tail(number, when, uniq_text)
    lines.extend(tail)
    return lines


def standard_tail(number, when, uniq_text):
    """After the totalizers: a closing line, a separator, the print number,
    the unique number, the line after it, and a last line."""
    return [fit("Kasa nr 1", "Kasjer: Kierownik"),
            SEP40,
            fit("#%04d" % (200 + number), when.strftime("%H:%M")),
            c40("PL " + uniq_text),
            digest("daily", number)[:40],
            c40("ORYGINAŁ")]


def register_daily(number, when, rates, bi, fv, counts, items, uniqnum, currency="PLN",
                   header=(c40("KIOSK \"U ZOSI\""), c40("ul. Długa 7, 31-147 Kraków"), c40("NIP 677-001-23-45")),
                   title=c40("RAPORT FISKALNY DOBOWY"), sums_extra=(), wide_title=False):
    """A cash register's daily report."""
    lines = list(header)
    lines.append(fit(when.strftime("%Y-%m-%d"), when.strftime("%H:%M")))
    lines.append(ESC + "!" + "RAPORT DOBOWY" if wide_title else title)
    lines.append(fit("Raport dobowy nr", "%04d" % number))
    lines.extend(rate_lines(rates))
    lines.append(SEP40)
    vat_total = 0
    gross_total = 0
    for i, letter in enumerate(LETTERS):
        g = bi.get(letter, 0)
        if not g:
            continue
        gross_total += g
        if rates[i] == 0xEEEE:
            lines.append(fit("SPRZEDAŻ ZWOLN. " + letter, money(g)))
        else:
            v = vat_of_gross(g, rates[i])
            vat_total += v
            lines.append(fit("SPRZEDAŻ OPODATK. " + letter, money(g)))
            if rates[i] != 0:
                lines.append(fit("KWOTA PTU " + letter, money(v)))
    for i, letter in enumerate(LETTERS):
        g = fv.get(letter, 0)
        if not g:
            continue
        gross_total += g
        if rates[i] == 0xEEEE:
            lines.append(fit("SPRZEDAŻ ZWOLN. %s FV" % letter, money(g)))
        else:
            v = vat_of_gross(g, rates[i])
            vat_total += v
            lines.append(fit("SPRZEDAŻ OPODATK. %s FV" % letter, money(g)))
            if rates[i] != 0:
                lines.append(fit("KWOTA PTU %s FV" % letter, money(v)))
    lines.append(fit("ŁĄCZNA KWOTA PTU", money(vat_total)))
    lines.append(fit("ŁĄCZNA NALEŻNOŚĆ " + currency, money(gross_total)))
    lines.append(fit("ILOŚĆ PARAGONÓW", "%d" % counts["CO"]))
    if counts.get("CC"):
        lines.append(fit("ILOŚĆ PARAGONÓW ANULOWANYCH", "%d" % counts["CC"]))
        lines.append(fit("KWOTA PARAGONÓW ANULOWANYCH", money(counts["CA"])))
    lines.extend(sums_extra)
    lines.append(fit("ILOŚĆ POZYCJI", "%d" % items))
    lines.append(SEP40)
    lines.append(c40("TOTALIZERY NARASTAJĄCE"))
    lines.append(fit("SUMA " + currency, money(100000 * number + gross_total)))
    lines.append(SEP40)
    lines.append("SHA-1 DANYCH DOBOWYCH:")
    lines.append(digest("register", number))
    lines.append(fit("#%04d  KASA 01" % number, when.strftime("%H:%M")))
    lines.append(c40(uniqnum))
    return lines


def cash_register_report(header, report, digest_text, uniq_text):
    """What a cash register prints for its daily report from the day it
    recorded (media.PrintingMedium's report: number, time, print number,
    rates and currency in force, receipts' gross per rate, receipt and item
    counts, the day's RAM resets, totals since the medium began), under the
    header it prints on every document: date and time, the two title lines,
    the number line, every rate in force, a separator, per rate sold the
    gross ("SPRZEDAŻ OPODATK." or, exempt, "SPRZEDAŻ ZWOLN.") and the VAT in
    it (0,00 at 0 %), the day's VAT and gross, each RAM reset as its own line
    and a line with its number and time, the receipt count, the item count, the
    totalizers of every rate in force or with sales, the SHA-1 of the day's
    data (digest_text), the print number and time, the unique number."""
    when = report["when"]
    rates = report["rates"]
    lines = list(header)
    lines.append(fit(when.strftime("%Y-%m-%d"), when.strftime("%H:%M")))
    lines.append(c40("RAPORT FISKALNY"))
    lines.append(c40("RAPORT DOBOWY"))
    lines.append(fit("Raport dobowy nr", "%04d" % report["number"]))
    for i, r in enumerate(rates):
        if r != 0xFFFF:
            lines.append(fit("PTU " + LETTERS[i], "SP.ZW.PTU" if r == 0xEEEE else rate_text(r) + " %"))
    lines.append(SEP40)
    vat_total = 0
    for i, gross in enumerate(report["sales"]):
        if not gross:
            continue
        if rates[i] == 0xEEEE:
            lines.append(fit("SPRZEDAŻ ZWOLN. " + LETTERS[i], money(gross)))
            continue
        vat = vat_of_gross(gross, rates[i])
        vat_total += vat
        lines.append(fit("SPRZEDAŻ OPODATK. " + LETTERS[i], money(gross)))
        lines.append(fit("KWOTA PTU " + LETTERS[i], money(vat)))
    lines.append(fit("ŁĄCZNA KWOTA PTU", money(vat_total)))
    lines.append(fit("ŁĄCZNA NALEŻNOŚĆ " + report["currency"], money(sum(report["sales"]))))
    for number, at in report["resets"]:
        lines.append("ZEROWANIE RAM")
        lines.append("%04d %s" % (number, at))
    lines.append(fit("ILOŚĆ PARAGONÓW", "%d" % report["receipts"]))
    lines.append(fit("ILOŚĆ POZYCJI", "%d" % report["items"]))
    lines.append(SEP40)
    lines.append(c40("TOTALIZERY NARASTAJĄCE"))
    for i, total in enumerate(report["totalizers"]):
        if rates[i] != 0xFFFF or total:
            lines.append(fit("SUMA " + LETTERS[i], money(total)))
    lines.append(SEP40)
    lines.append("SHA-1 DANYCH DOBOWYCH:")
    lines.append(digest_text)
    lines.append(fit("#%04d  KASA 01" % report["print_number"], when.strftime("%H:%M")))
    lines.append(c40(uniq_text))
    return lines
