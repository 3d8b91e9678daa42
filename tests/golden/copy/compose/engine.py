"""Paper calculation of the periodic report from the electronic copy.

A step-by-step transcription of the written rules, one function per
described operation and the steps in the described order: the command (rows,
checks, printed texts, volumes, sections, layout choice), the first layout
(body, header, footer), the second layout (header, body, footer) and the two
walks that copy printed daily-report lines. Where a rule leaves a choice the
choice is marked READING and explained in the folders' NOTES.md.

A reports row is a dict:
  doctype (0 or 3), subtype, docnumber, data (local 'YYYY-MM-DD HH:MM:SS'),
  summary (daily report: dict of the parsed summary; None when the stored
  text does not parse), rates (a VAT-rate change: seven codes), rectxt.
A volume is a dict: volumeid, numfrom, numto, isclosed, datefrom (date text),
flags.
"""

import datetime as dt

from textlib import (ESC, SEP40, TextBuffer, centre, hhmm, is_tax_rate, iso_date, label_value, leading_number,
                     matches, medium_time, money, rate_text, report_flags, separator, split_lines, strip_esc,
                     uniqnum_display, vat_of_gross)

LETTERS = "ABCDEFG"
FIRST_LAYOUT_CODES = set(range(12, 27)) | set(range(28, 35)) | {38}
SUMMARY_TITLE_CODES = {24, 25, 26, 28, 29, 30, 31, 32, 33, 34, 38}

QUESTION = "Nie wybrano zakresu raportów. Czy wykorzystać wszystkie widoczne pozycje?"
NO_DAILY = "We wskazanym zestawie danych brak raportów dobowych."
LAST_ROW = ("Ostatnim dokumentem w wybranym zakresie nie jest raport dobowy. Raport okresowy będzie wykonany do "
            "ostatniego raportu dobowego poprzedzającego wybrany rekord końcowy.")
GAP = ("We wskazanym zestawie danych nie ma wszystkich kolejnych raportów dobowych. Raport okresowy będzie "
       "niekompletny.")
DECODE = "Błąd dekodowania danych raportu dobowego nr %d."


# ---------------------------------------------------------------- totals


class History:
    """VAT-rate history of one section: four masks and two rate sets."""

    def __init__(self):
        self.changed = self.exempt = self.nonzero = self.taxed = 0
        self.current = [0xFFFF] * 7
        self.first = [0xFFFF] * 7

    def track(self, rates):
        for i, r in enumerate(rates):
            bit = 1 << i
            if r == 0xEEEE:
                self.exempt |= bit
            elif r == 0xFFFF:
                pass
            else:
                self.taxed |= bit
                if self.first[i] == 0xFFFF:
                    self.first[i] = r
                elif self.first[i] != r:
                    self.changed |= bit
                if r != 0:
                    self.nonzero |= bit
        self.current = list(rates)


class Block:
    def __init__(self):
        self.gross = [0] * 7
        self.vat = [0] * 7
        self.exempt_gross = 0
        self.document_count = 0
        self.cancelled_count = 0
        self.cancelled_amount = 0


class Totals:
    def __init__(self):
        self.receipts, self.invoices, self.fees = Block(), Block(), Block()
        self.ram_resets = 0
        self.goods_changes = 0
        self.fee_amount = 0
        self.valuations = self.cancelled_vouchers = self.tickets = self.foreign_tickets = 0


def accumulate(t, s, history, code, with_tickets=True):
    """One daily report's summary into the running totals, at the history's
    current rates."""
    for key, block in (("BI", t.receipts), ("FV", t.invoices), ("PX", t.fees)):
        for i, amount in enumerate(s[key]["TO"]):
            if amount == 0:
                continue
            if history.current[i] == 0xEEEE:
                block.exempt_gross += amount
            else:
                block.gross[i] += amount
                block.vat[i] += vat_of_gross(amount, history.current[i])
    t.receipts.document_count += s["BI"]["CO"]
    t.receipts.cancelled_count += s["BI"]["CC"]
    t.receipts.cancelled_amount += s["BI"]["CA"]
    t.invoices.document_count += s["FV"]["CO"]
    t.fee_amount += s["PA"]
    t.valuations += s["QU"]
    t.cancelled_vouchers += s["RC"] & 0xFFFF
    if with_tickets:
        t.tickets += s["TT"]
        t.foreign_tickets += s["TW"]
    if report_flags(code) & 1:
        t.goods_changes += s["CH"]
    elif s["CH"] != 0:
        t.goods_changes += 1


def exempt_letters(mask, invoice=False):
    return ",".join(LETTERS[i] + ("FV" if invoice else "") for i in range(7) if mask & (1 << i))


def media_counts(volumes, first, last):
    counted = damaged = 0
    for v in volumes:
        if (v["numfrom"] <= first <= v["numto"] or v["numfrom"] <= last <= v["numto"]
                or (first < v["numfrom"] and last > v["numto"])):
            counted += 1
            if v["isclosed"] == 2:
                damaged += 1
    return counted, damaged


# ---------------------------------------------------------------- line copying


def append_vat_rates_block(body, rates, when):
    body.separator()
    body.label_value(iso_date(when), hhmm(when))
    body.separator()
    for i, r in enumerate(rates):
        if r == 0xFFFF:
            body.label_value("PTU %s" % LETTERS[i], "NIEAKTYWNA")
        elif r == 0xEEEE:
            body.label_value(LETTERS[i], "SPRZED.ZW.PTU")
        else:
            body.label_value("PTU %s" % LETTERS[i], rate_text(r) + " %")


class Counters:
    def __init__(self):
        self.ram_reset_count = 0
        self.highest_ram_reset = 0
        self.invoice = 0


def ram_step(line, state, c):
    """RAM resets: the number after a reset line, then the reset line itself."""
    if state["ram_flag"]:
        c.highest_ram_reset = max(c.highest_ram_reset, leading_number(line))
        state["ram_flag"] = False
    if matches(r"^ZEROWANIE RAM.*", line):
        state["ram_flag"] = True
        c.ram_reset_count += 1


def copy_daily_report_lines(body, text, include_rates, c, uniqnum_text, report_time):
    """The first layout's walk over one printed daily report."""
    lines = split_lines(text)
    c.invoice = 0
    state, part, counter = 0, 0, 0
    ram = {"ram_flag": False}
    for idx, stored in enumerate(lines[:-1]):
        if ESC + "!" in stored:
            body.width = 56
        line = strip_esc(stored)
        before = state
        if state == 0:
            if matches(r".*RAPORT FISKALNY.*", line):
                state = 1
        elif state == 1:
            if matches(r".*DOBOWY.*", line):
                body.separator()
                part = 0
                state = 2
        elif state == 2:
            if matches(r"^RAPORT DOBOWY.*", line):
                stamp = medium_time(report_time).strftime("%Y-%m-%d %H:%M")
                # READING: a line shorter than 14 characters does not occur here.
                assert len(line) >= 14, line
                line = line[:14] + stamp + line[30:]
            is_sep = matches(r"^- - -.*", line)
            step = 4
            if part == 0 and is_sep:
                if include_rates:
                    part = 2
                else:
                    part = 1
                    step = 3
            elif part == 1 and is_sep:
                part = 2
            elif part == 1:
                step = 3
            if step == 3:
                if matches(r".*KWOTA.*", line) or matches(r".*SPRZEDAŻ.*", line):
                    body.separator()
                    part = 2
                    step = 4
                else:
                    line = ""
            if step == 4:
                if matches(r".*KWOTA PTU.*FV.*", line) or matches(r".*SPRZEDAŻ ZWOLNIONA.*FV.*", line):
                    c.invoice = 1
                if matches(r".*TOTALIZERY NARASTAJĄCE.*", line):
                    state = 3
        elif state == 3:
            if line.startswith(SEP40):
                state = 4
        elif state == 4:
            if line.startswith("ILOŚĆ WYCEN") or "ZAMKNIĘCIE NOŚNIKA" in line or \
                    line.startswith("ROZPOCZĘTO PROWADZENIE"):
                state = 3
            else:
                line = ""
                state = 5
                for ahead in lines[idx + 1:]:
                    if ahead.startswith(SEP40):
                        state = 5
                        break
                    if uniqnum_text in ahead:
                        state = 6
                        break
        elif state == 5:
            if line.startswith(SEP40):
                line = ""
                state = 6
        elif state == 6:
            if uniqnum_text in line:
                state = 7
                counter = 0
        elif state == 7:
            counter += 1
        # READING: a line that the state handling emptied takes no part in the
        # RAM-reset step (it neither sets nor consumes the "previous line was
        # a reset" flag). No golden medium depends on the flag side of this.
        if line != "":
            ram_step(line, ram, c)
        if before in (2, 3, 4):
            if line != "":
                body.line(line)
        elif before == 7:
            if counter == 1:
                body.line(line)


def copy_daily_report_summary_lines(text, include_rates, c):
    """The second layout's walk over one printed daily report."""
    out = []
    width = 40
    state, counter = 0, 0
    ram = {"ram_flag": False}
    c.invoice = 0
    for stored in split_lines(text):
        if ESC + "!" in stored:
            width = 56
        line = strip_esc(stored)
        if state == 0:
            if matches(r"^PTU.*", line) or matches(r".*SP.ZW.$", line):
                if include_rates:
                    out.append(separator(width))
                state = 1
        elif state == 1:
            if matches(r"^- - -.*", line):
                state = 2
        elif state == 2:
            if matches(r".*KWOTA PTU.*FV.*", line) or matches(r".*SPRZEDAŻ ZWOLN.*FV.*", line):
                c.invoice = 1
            if matches(r".*ILOŚĆ POZYCJI.*", line):
                count = sum(1 for x in out if not matches(r"^- - - - - -.*", x))
                out.append(label_value("ILOŚĆ POZYCJI", "%d" % count, width))
                out.append(separator(width))
                state = 3
        elif state == 3:
            if matches(r".*SHA-1.*", line):
                counter = 0
                state = 4
        elif state == 4:
            if counter > 0:
                state = 5
            counter += 1
        ram_step(line, ram, c)
        if state in (2, 4) or (state == 1 and include_rates):
            out.append(line)
    return out


# ---------------------------------------------------------------- first layout


def build_periodic_totals(body, rows, first_daily, section_end, first_date, last_date, first_number, last_number,
                          currency, uniqnum, code, volumes, notes):
    bits = report_flags(code)
    rng = rows[first_daily:section_end]
    for r in rng:
        if r["doctype"] == 3 and ESC + "!" in r["rectxt"]:
            body.width = 56
            break
    totals = Totals()
    history = History()
    previous = [0] * 7
    sets = 0
    fee = fee_per_rate = tickets = 0
    # Issue decision: the invoice flag of a section is set once any of its
    # daily reports showed invoice lines, and never cleared.
    invoice = 0
    uniqnum_text = uniqnum_display(uniqnum, code)
    for k, r in enumerate(rng):
        if r["doctype"] == 0 and r.get("rates") is not None and sets > 0:
            follows = any(x["doctype"] == 3 for x in rng[k + 1:])
            if code >= 25 and not follows:
                notes.append("vat change %s after the last daily report: no block" % r["data"])
            else:
                append_vat_rates_block(body, r["rates"], dt.datetime.fromisoformat(r["data"]))
                notes.append("vat change %s: block" % r["data"])
        elif r["doctype"] == 3:
            s = r["summary"]
            if s["FA"]:
                fee = 1
            if s["FX"]:
                fee_per_rate = 1
            if s["TX"]:
                tickets = 1
            carries_first = False
            if s["rates"] is not None and list(s["rates"]) != previous:
                previous = list(s["rates"])
                carries_first = sets == 0
                sets += 1
                history.track(s["rates"])
            c = Counters()
            copy_daily_report_lines(body, r["rectxt"], carries_first, c, uniqnum_text, s["time"])
            totals.ram_resets += c.ram_reset_count
            notes.append("daily %d: include %s, ram %d, invoice %d" % (r["docnumber"], carries_first,
                                                                       c.ram_reset_count, c.invoice))
            invoice |= c.invoice
            accumulate(totals, s, history, code)

    body.separator()
    body.centred("RAPORT OKRESOWY PODSUMOWANIE" if code in SUMMARY_TITLE_CODES else "ŁĄCZNY RAPORT OKRESOWY")
    body.label_value("Od " + iso_date(first_date), "Do " + iso_date(last_date))
    body.label_value("Od raportu %d" % first_number, "Do raportu %d" % last_number)
    body.separator()
    sales = vat_total = fee_total = fee_vat_total = 0
    for i in range(7):
        if history.taxed & (1 << i):
            sales += totals.receipts.gross[i]
            net = totals.receipts.gross[i] - totals.receipts.vat[i]
            body.label_value("SPRZEDAŻ OPODATKOWANA PTU %s" % LETTERS[i], money(net))
    if invoice:
        for i in range(7):
            if history.taxed & (1 << i):
                sales += totals.invoices.gross[i]
                net = totals.invoices.gross[i] - totals.invoices.vat[i]
                body.label_value("SPRZEDAŻ OPODATKOWANA PTU %sFV" % LETTERS[i], money(net))
    if history.exempt:
        body.label_value("SPRZEDAŻ ZWOLNIONA " + exempt_letters(history.exempt), money(totals.receipts.exempt_gross))
        sales += totals.receipts.exempt_gross
        if invoice:
            body.label_value("SPRZEDAŻ ZWOLNIONA " + exempt_letters(history.exempt, True),
                             money(totals.invoices.exempt_gross))
            sales += totals.invoices.exempt_gross

    def shown(i):
        return (is_tax_rate(history.current[i]) or history.nonzero & (1 << i)
                or (history.taxed & (1 << i) and bits & 1))

    def mark(i):
        return "+" if history.changed & (1 << i) else " "

    for i in range(7):
        if shown(i):
            body.label_value("KWOTA PTU %s%s" % (LETTERS[i], mark(i)), money(totals.receipts.vat[i]))
            vat_total += totals.receipts.vat[i]
    if invoice:
        for i in range(7):
            if shown(i):
                body.label_value("KWOTA PTU %sFV%s" % (LETTERS[i], mark(i)), money(totals.invoices.vat[i]))
                vat_total += totals.invoices.vat[i]
    body.label_value("ŁĄCZNA KWOTA PTU", money(vat_total))
    body.label_value("ŁĄCZNA NALEŻNOŚĆ", money(sales))
    body.label_value("WALUTA EWIDENCYJNA", currency)
    body.label_value("WYKONANO ZMIANY W BAZIE TOWAROWEJ", "%d" % totals.goods_changes)
    body.label_value("ILOŚĆ ZEROWAŃ RAM", "%d" % totals.ram_resets)
    body.label_value("ILOŚĆ PARAGONÓW", "%d" % totals.receipts.document_count)
    if totals.receipts.cancelled_count > 0 or bits & 1:
        body.label_value("ILOŚĆ PARAGONÓW ANULOWANYCH", "%d" % totals.receipts.cancelled_count)
        body.label_value("KWOTA PARAGONÓW ANULOWANYCH", money(totals.receipts.cancelled_amount))
    if (totals.invoices.document_count > 0 or bits & 1) and invoice:
        body.label_value("ILOŚĆ FAKTUR", "%d" % totals.invoices.document_count)
    if bits & 1 and tickets:
        body.label_value("ILOŚĆ BILETÓW", "%d" % totals.tickets)
        body.label_value("ILOŚĆ BILETÓW ZAGRANICZNYCH" if bits & 2 else "ILOŚĆ BILETÓW MIĘDZYNARODOWYCH",
                         "%d" % totals.foreign_tickets)
    if fee:
        if totals.valuations > 0 or bits & 1:
            body.label_value("ILOŚĆ WYCEN", "%d" % totals.valuations)
        if not fee_per_rate:
            body.label_value("OPŁATA", money(totals.fee_amount))
        else:
            for i in range(7):
                if history.taxed & (1 << i):
                    fee_total += totals.fees.gross[i]
                    net = totals.fees.gross[i] - totals.fees.vat[i]
                    body.label_value("OPŁATA OPODATKOWANA PTU %s" % LETTERS[i], money(net))
            if history.exempt:
                body.label_value("OPŁATA ZWOLNIONA " + exempt_letters(history.exempt),
                                 money(totals.fees.exempt_gross))
                fee_total += totals.fees.exempt_gross
            for i in range(7):
                if is_tax_rate(history.current[i]) or history.nonzero & (1 << i):
                    body.label_value("OPŁATA KWOTA PTU %s%s" % (LETTERS[i], mark(i)), money(totals.fees.vat[i]))
                    fee_vat_total += totals.fees.vat[i]
            body.label_value("OPŁATA ŁĄCZNA KWOTA PTU", money(fee_vat_total))
            body.label_value("OPŁATA", money(fee_total))
    counted, damaged = media_counts(volumes, first_number, last_number)
    body.label_value("ILOŚĆ EL. NOŚNIKÓW DANYCH" if bits & 4 else "ILOŚĆ ELEKTRONICZNYCH NOŚNIKÓW DANYCH",
                     "%d" % counted)
    body.label_value("ILOŚĆ USZKODZONYCH NOŚNIKÓW DANYCH", "%d" % damaged)
    body.separator()


def add_periodic_header(head, nip, first_date, last_date, first_number, last_number, now):
    head.centred(nip)
    head.line(iso_date(now))
    head.centred("RAPORT OKRESOWY Z KOPII ELEKTRONICZNEJ")
    head.label_value("Od: " + iso_date(first_date), "Do: " + iso_date(last_date))
    head.label_value("Od raportu %d" % first_number, "Do raportu %d" % last_number)


def incomplete_lines():
    return ["*" * 40, "We wskazanym zestawie danych nie ma", "wszystkich kolejnych raportów dobowych", "*" * 40]


def add_periodic_footer(body, uniqnum, complete, code, now):
    if not complete:
        for text in incomplete_lines():
            body.centred(text)
    body.label_value("", iso_date(now) + " " + hhmm(now))
    body.centred("PL " + uniqnum_display(uniqnum, code))
    for _ in range(5):
        body.line(" ")


# ---------------------------------------------------------------- second layout


def add_periodic_header_short(lines, nip, fiscalisation_date, first_date, last_date, first_number, last_number,
                              now):
    lines.append(centre(nip, 40))
    lines.append(iso_date(now))
    lines.append(centre("RAPORT OKRESOWY Z KOPII ELEKTRONICZNEJ", 40))
    lines.append(label_value("Od:", iso_date(first_date), 40))
    lines.append(label_value("Do:", iso_date(last_date), 40))
    lines.append(label_value("Od raportu:", "%d" % first_number, 40))
    lines.append(label_value("Do raportu:", "%d" % last_number, 40))
    lines.append(label_value("DATA FISKALIZACJI", fiscalisation_date, 40))


def build_periodic_totals_short(lines, rows, first_daily, section_end, first_date, last_date, first_number,
                                last_number, last_ram_reset, currency, volumes, notes):
    totals = Totals()
    history = History()
    previous = [0] * 7
    fee = fee_per_rate = vouchers = 0
    invoice = 0  # presence flag, as in the first layout
    for r in rows[first_daily:section_end]:
        if r["doctype"] != 3:
            continue
        s = r["summary"]
        if s["FA"]:
            fee = 1
        if s["FX"]:
            fee_per_rate = 1
        if s["MO"]:
            vouchers = 1
        include = False
        if s["rates"] is not None and list(s["rates"]) != previous:
            previous = list(s["rates"])
            history.track(s["rates"])
            include = True
        c = Counters()
        lines.extend(copy_daily_report_summary_lines(r["rectxt"], include, c))
        totals.ram_resets += c.ram_reset_count
        notes.append("daily %d: include %s, ram %d, invoice %d" % (r["docnumber"], include, c.ram_reset_count,
                                                                   c.invoice))
        invoice |= c.invoice
        accumulate(totals, s, history, 0, with_tickets=False)

    def sep():
        lines.append(separator(40))

    def lv(label, value):
        lines.append(label_value(label, value, 40))

    sep()
    lines.append(centre("ŁĄCZNY RAPORT OKRESOWY", 40))
    lv("Od:", iso_date(first_date))
    lv("Do:", iso_date(last_date))
    lv("Od raportu:", "%d" % first_number)
    lv("Do raportu:", "%d" % last_number)
    sep()
    sales = vat_total = fee_total = fee_vat_total = 0
    for i in range(7):
        if history.taxed & (1 << i):
            sales += totals.receipts.gross[i]
            lv("SPRZED. OPODATK. PTU %s" % LETTERS[i], money(totals.receipts.gross[i] - totals.receipts.vat[i]))
    if invoice:
        for i in range(7):
            if history.taxed & (1 << i):
                sales += totals.invoices.gross[i]
                lv("SPRZED. OPODATK. PTU %sFV" % LETTERS[i],
                   money(totals.invoices.gross[i] - totals.invoices.vat[i]))
    if history.exempt:
        lv("SPRZED. ZWOLN. " + exempt_letters(history.exempt), money(totals.receipts.exempt_gross))
        sales += totals.receipts.exempt_gross
        if invoice:
            lv("SPRZED. ZWOLN. " + exempt_letters(history.exempt, True), money(totals.invoices.exempt_gross))
            sales += totals.invoices.exempt_gross

    def mark(i):
        return "+" if history.changed & (1 << i) else " "

    for i in range(7):
        if history.nonzero & (1 << i):
            lv("KWOTA PTU %s%s" % (LETTERS[i], mark(i)), money(totals.receipts.vat[i]))
            vat_total += totals.receipts.vat[i]
    if invoice:
        for i in range(7):
            if history.nonzero & (1 << i):
                lv("KWOTA PTU %sFV%s" % (LETTERS[i], mark(i)), money(totals.invoices.vat[i]))
                vat_total += totals.invoices.vat[i]
    lv("ŁĄCZNA KWOTA PTU", money(vat_total))
    lv("ŁĄCZNA NALEŻNOŚĆ", money(sales))
    lv("EWIDENCJA", currency)
    if totals.ram_resets > 0:
        lv("ZEROWANIE RAM", "%d" % totals.ram_resets)
    if totals.goods_changes > 0:
        lv("ZMIANY W BAZIE TOWAROWEJ", "%d" % totals.goods_changes)
    lv("ILOŚĆ PARAGONÓW", "%d" % totals.receipts.document_count)
    if totals.receipts.cancelled_count > 0:
        lv("ILOŚĆ PARAGONÓW ANULOWANYCH", "%d" % totals.receipts.cancelled_count)
        lv("KWOTA PARAGONÓW ANULOWANYCH", money(totals.receipts.cancelled_amount))
    if fee:
        if totals.valuations > 0:
            lv("ILOŚĆ WYCEN", "%d" % totals.valuations)
        if not fee_per_rate:
            lv("OPŁATA", money(totals.fee_amount))
        else:
            for i in range(7):
                if history.taxed & (1 << i):
                    fee_total += totals.fees.gross[i]
                    lv("OPŁATA OPODATK. PTU %s" % LETTERS[i], money(totals.fees.gross[i] - totals.fees.vat[i]))
            if history.exempt:
                lv("OPŁATA ZWOLN. " + exempt_letters(history.exempt), money(totals.fees.exempt_gross))
                fee_total += totals.fees.exempt_gross
            for i in range(7):
                if history.nonzero & (1 << i):
                    lv("OPŁATA KWOTA PTU %s%s" % (LETTERS[i], mark(i)), money(totals.fees.vat[i]))
                    fee_vat_total += totals.fees.vat[i]
            lv("OPŁATA ŁĄCZNA KWOTA PTU", money(fee_vat_total))
            lv("OPŁATA ŁĄCZNE", money(fee_total))
    if vouchers and totals.cancelled_vouchers > 0:
        lv("ILOŚĆ ANULOWANYCH KWITÓW", "%d" % totals.cancelled_vouchers)
    if totals.invoices.document_count > 0 and invoice:
        lv("ILOŚĆ FAKTUR", "%d" % totals.invoices.document_count)
    counted, damaged = media_counts(volumes, first_number, last_number)
    lv("ILOŚĆ El. NOŚNIKÓW DANYCH", "%d" % counted)
    lv("ILOŚĆ USZKODZONYCH NOŚNIKÓW DANYCH", "%d" % damaged)
    if last_ram_reset > 10:
        sep()
        lv("PRZEKROCZONO LIMIT ZEROWAŃ RAM", "%d" % last_ram_reset)
    sep()


def add_periodic_footer_short(lines, uniqnum, complete, code, now):
    if not complete:
        for text in incomplete_lines():
            lines.append(centre(text, 40))
    lines.append(label_value("", hhmm(now), 40))
    lines.append(centre("PL " + uniqnum_display(uniqnum, code), 40))
    for _ in range(5):
        lines.append(" ")


# ---------------------------------------------------------------- the command


def periodic_report(listed, select, volumes, uniqnum, now, notes):
    """-> (lines, messages); messages are (caption, text) in the order shown."""
    messages = []
    if select == "all":
        # Nothing selected: the question, answered Yes.
        messages.append(("Pytanie", QUESTION))
        chosen = list(listed)
    else:
        chosen = [listed[i] for i in sorted(select)]
    if not any(r["doctype"] == 3 for r in chosen):
        messages.append(("Informacja", NO_DAILY))
        return [], messages
    if chosen[-1]["doctype"] != 3:
        messages.append(("Informacja", LAST_ROW))
    complete = 1
    previous = None
    for r in chosen:
        if r["doctype"] != 3:
            continue
        if previous is not None and r["docnumber"] != previous + 1:
            messages.append(("Informacja", GAP))
            complete = 0
            break
        previous = r["docnumber"]
    last_ram_reset = 0
    nip = ""
    for r in listed:
        if r["doctype"] != 3:
            continue
        after_reset = False
        for line in split_lines(r["rectxt"]):
            if after_reset:
                last_ram_reset = max(last_ram_reset, leading_number(line))
            after_reset = matches(r"^ZEROWANIE RAM.*", line)
            if nip == "" and matches(r"^[ ]*NIP.*", line):
                nip = line.strip(" ")
    notes.append("nip %r, lastRamReset %d" % (nip, last_ram_reset))
    vols = sorted(volumes, key=lambda v: v["volumeid"])
    if not vols:
        messages.append(("Błąd", "Brak danych o dacie fiskalizacji [1]."))
        return [], messages
    fiscalisation = vols[0]["datefrom"]
    code = vols[0]["flags"]

    out = []
    open_section = False
    currency = ""
    first_date = None
    first_daily = 0
    dailies = [k for k, r in enumerate(chosen) if r["doctype"] == 3]
    for k in dailies:
        r = chosen[k]
        if not open_section:
            first_daily = k
            open_section = True
        s = r["summary"]
        if s is None:
            messages.append(("Błąd", DECODE % r["docnumber"]))
            return [], messages
        if first_date is None:
            first_date = medium_time(s["time"])
            first_number = s["number"]
        last_date = medium_time(s["time"])
        last_number = s["number"]
        if currency == "":
            currency = s["currency"]
        following = [j for j in dailies if j > k]
        ends = True
        if following:
            nxt = chosen[following[0]]
            if nxt["summary"] is None:
                messages.append(("Błąd", DECODE % nxt["docnumber"]))
                return [], messages
            ends = nxt["summary"]["currency"] != currency
        if ends:
            section_end = following[0] if following else len(chosen)
            notes.append("section rows %d..%d, reports %d..%d, %s" % (first_daily, section_end - 1, first_number,
                                                                     last_number, currency))
            if code in FIRST_LAYOUT_CODES:
                body = TextBuffer()
                build_periodic_totals(body, chosen, first_daily, section_end, first_date, last_date, first_number,
                                      last_number, currency, uniqnum, code, vols, notes)
                head = TextBuffer(body.width)
                add_periodic_header(head, nip, first_date, last_date, first_number, last_number, now)
                body.prepend(head)
                add_periodic_footer(body, uniqnum, complete, code, now)
                out.extend(body.lines)
            else:
                add_periodic_header_short(out, nip, fiscalisation, first_date, last_date, first_number, last_number,
                                          now)
                build_periodic_totals_short(out, chosen, first_daily, section_end, first_date, last_date,
                                            first_number, last_number, last_ram_reset, currency, vols, notes)
                add_periodic_footer_short(out, uniqnum, complete, code, now)
            open_section = False
            currency = ""
            first_date = None
    return out, messages
