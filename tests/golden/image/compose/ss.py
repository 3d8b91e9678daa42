"""Expected reports of the start/stop layout (FLAG_DATA_STARTSTOP).

Device flags: FLAG_DATA_STARTSTOP and FLAG_ID_SET2 (stored types: VAT 4,
read-only 5, currency 7; no type-4 record; a currency record resets the
cumulative amounts).
"""

from lib import *
from data import *

FLAGS = ["FLAG_DATA_STARTSTOP", "FLAG_ID_SET2"]


def sale_text(value):
    if value == 0:
        return "---------- --:--"
    return dtext(value) + " " + ttext(value)


# WriteHeaderA ----------------------------------------------------------------------
def header_a(B, req, fiscal_text=FISCAL_TEXT, fiscal_date=FISCAL_DATE):
    for piece in header_pieces(HEADER_TEXT):
        B.line(format_header_line(piece))
    B.centred(fiscal_text)
    B.line(dtext(NOW) + " " + ttext(NOW))
    if req["detailed"]:
        B.centred("F I S K A L N Y")
        B.centred("RAPORT OKRESOWY")
    else:
        B.centred("N I E F I S K A L N Y")
        B.centred("\u0141\u0104CZNY RAPORT OKRESOWY")
    B.lv("Od: " + dtext(req["from"]), "Do: " + dtext(req["to"]))
    if req["fromNumber"] != -1 and req["toNumber"] != -1:
        B.lv("Od raportu %d" % req["fromNumber"], "Do raportu %d" % req["toNumber"])
    if req["fromNumber"] == 1 or secs(fiscal_date) >= secs(req["from"]):
        B.lv("DATA FISKALIZACJI:", dtext(fiscal_date))
    B.sep()


# WriteVatRatesA ---------------------------------------------------------------------
def vat_rates_a(buf, rates, entry_date=None):
    block = Buffer()
    if entry_date is not None:
        block.lv(dtext(entry_date), ttext(entry_date))
        block.sep()
    for i, c in enumerate(letters()):
        r = rates[i]
        if r == FFFF:
            if entry_date is not None:
                block.lv("PTU " + c, "NIEAKTYWNA")
        elif r == EEEE:
            block.lv(c, "SPRZED.ZW.PTU")
        else:
            block.lv("PTU " + c, rate_text(r))
    block.sep()
    buf.append(block, True)
    return block.count


# WriteRamResetsA ----------------------------------------------------------------------
def ram_reset_a(buf, date, number, code, second, star, status):
    buf.lv("ZEROWANIE RAM " + ("*" if star else " ") + status, dtext(date) + " " + ttext(date))
    buf.lv("kod: 0x%X" % (second * 65536 + code), str(number))
    buf.sep()


def resets_buffer(resets):
    """RAM-reset lines of a daily report, given in record order."""
    R = Buffer()
    for r in reversed(resets):  # the walk goes backwards and prepends
        X = Buffer()
        ram_reset_a(X, *r)
        R.prepend(X, True)
    return R


# WriteBodyA ----------------------------------------------------------------------------
class Section:
    def __init__(self, base=0):
        self.block_counter = 0
        self.base = base


def ticket_mode(work_mode):
    return work_mode in (3, 8)


def body_a(buf, sec, d, rates, totals, local_unset, currency, resets, n_resets, closures=(),
           currency_starts=(), flags=FLAGS, work_mode=0):
    """local_unset: the letters whose slot of the totals replayed from entry 0
    up to this daily report never got a rate. `d` as decoded for the flags;
    `flags` are the object's (after the work-mode adjustment)."""
    fv = "FLAG_NO_FV_PRN" not in flags
    buf.sep()
    buf.count = 0
    buf.lv("ROZPOCZ\u0118CIE SPRZEDA\u017bY:", sale_text(d["saleStart"]))
    buf.lv("ZAKO\u0143CZENIE SPRZEDA\u017bY:", sale_text(d["saleEnd"]))
    buf.lv("RAPORT DOBOWY " + dtext(d["date"]) + " " + ttext(d["date"]), str(d["number"]))
    buf.sep()
    V = Buffer()
    vat_rates_a(V, rates)
    V.sep()
    if sec.block_counter == 0:
        buf.append(V, True)
    else:
        buf.count += V.count
    sec.block_counter += 1
    for i, c in enumerate(letters()):
        if real(rates[i]):
            buf.lv("SPRZEDA\u017b OPODATKOWANA PTU " + c, money(net_of(d["gross"][i], rates[i])))
    if fv:
        for i, c in enumerate(letters()):
            if real(rates[i]):
                buf.lv("SPRZEDA\u017b OPODATKOWANA PTU %sFV" % c, money(net_of(d["inv"][i], rates[i])))
    for i, c in enumerate(letters()):
        if rates[i] == EEEE:
            buf.lv("SPRZEDA\u017b ZWOLNIONA " + c, money(d["gross"][i]))
    if fv:
        for i, c in enumerate(letters()):
            if rates[i] == EEEE:
                buf.lv("SPRZEDA\u017b ZWOLNIONA %sFV" % c, money(d["inv"][i]))
    vat_sum = 0
    gross_sum = 0
    for i, c in enumerate(letters()):
        if real(rates[i]):
            v = vat_of(d["gross"][i], rates[i])
            buf.lv("KWOTA PTU " + c, money(v))
            vat_sum += v
        gross_sum += d["gross"][i]
    if fv:
        for i, c in enumerate(letters()):
            if real(rates[i]):
                v = vat_of(d["inv"][i], rates[i])
                buf.lv("KWOTA PTU %sFV" % c, money(v))
                vat_sum += v
            gross_sum += d["inv"][i]
    buf.lv("\u0141\u0104CZNA KWOTA PTU", money(vat_sum))
    buf.lv("\u0141\u0104CZNA NALE\u017bNO\u015a\u0106", money(gross_sum))
    buf.sep()
    buf.lv("ILO\u015a\u0106 ZEROWA\u0143 RAM", str(n_resets))
    buf.sep()
    if resets.count != 0:
        buf.append(resets, True)
    buf.lv("WYKONANO ZMIANY W BAZIE TOWAROWEJ", str(d["goods"]))
    buf.sep()
    buf.lv("ILO\u015a\u0106 PARAGON\u00d3W ANULOWANYCH", str(d["cancelled"]))
    buf.lv("KWOTA PARAGON\u00d3W ANULOWANYCH", money(d["cancelledAmount"]))
    buf.sep()
    buf.lv("ILO\u015a\u0106 PARAGON\u00d3W", str(d["receipts"]))
    if "FLAG_KWITY_PARKING" in flags:
        buf.lv("ILO\u015a\u0106 ANULOWANYCH KWIT\u00d3W", str(d["parking"]))
    if fv:
        buf.lv("ILO\u015a\u0106 FAKTUR", str(d["invoices"]))
    if "FLAG_BILET_2015" in flags and ticket_mode(work_mode):
        buf.lv("ILO\u015a\u0106 BILET\u00d3W", str(d["tickets"]))
        buf.lv("ILO\u015a\u0106 BILET\u00d3W ZAGRANICZNYCH", str(d["foreignTickets"]))
    buf.sep()
    buf.lv("\u0141\u0104CZNA ILO\u015a\u0106 POZYCJI", str(buf.count + 1))
    buf.sep()
    buf.lv("WALUTA EWIDENCYJNA", currency)
    if "FLAG_NO_EJ" not in flags:
        buf.sep()
        buf.centred("TOTALIZERY NARASTAJ\u0104CE")
        for k, c in enumerate(letters()):
            buf.lv("KWOTA PTU %s " % c, "NIEAKTYWNA" if c in local_unset else money(totals.slots[k].amount))
        if fv:
            for k, c in enumerate(letters()):
                buf.lv("KWOTA PTU %sFV " % c,
                       "NIEAKTYWNA" if c in local_unset else money(totals.slots[7 + k].amount))
        buf.lv("\u0141\u0104CZNA NALE\u017bNO\u015a\u0106", money(totals.slots[21].amount - sec.base))
        if "FLAG_APTEKA_EXT" in flags:
            buf.sep()
            buf.lv("ILO\u015a\u0106 WYCEN", str(d["valuations"]))
            for i, c in enumerate(letters()):
                if real(rates[i]):
                    buf.lv("OP\u0141ATA OPODATKOWANA PTU " + c, money(net_of(d["fees"][i], rates[i])))
            for i, c in enumerate(letters()):
                if rates[i] == EEEE:
                    buf.lv("OP\u0141ATA ZWOLNIONA " + c, money(d["fees"][i]))
            fee_vat = 0
            fee_gross = 0
            for i, c in enumerate(letters()):
                if real(rates[i]):
                    v = vat_of(d["fees"][i], rates[i])
                    buf.lv("OP\u0141ATA KWOTA PTU " + c, money(v))
                    fee_vat += v
                fee_gross += d["fees"][i]
            buf.lv("OP\u0141ATA \u0141\u0104CZNA KWOTA PTU", money(fee_vat))
            buf.lv("OP\u0141ATA", money(fee_gross))
        for c in closures:
            buf.sep()
            buf.centred("ZAMKNI\u0118CIE NO\u015aNIKA KOPII ELEKTRONICZNEJ")
            ok = c["status"] in (12, 15)
            buf.lv("ZAMKNI\u0118TY", "POPRAWNIE" if ok else "AWARYJNIE")
            buf.lv("DATA ZAMKNI\u0118CIA", dtext(c["date"]))
            with_time = "FLAG_CLOSURE_SHORT_DATE" not in flags and (ok or "FLAG_HOMOL_2015" in flags)

            def report_text(date):
                return dtext(date) + (" " + ttext(date) if with_time else "")
            if c.get("fromDate"):
                buf.lv("OD RAPORTU DOBOWEGO NR %d" % c["from"], report_text(c["fromDate"]))
            if c.get("toDate"):
                buf.lv("DO RAPORTU DOBOWEGO NR %d" % c["last"], report_text(c["toDate"]))
            buf.line(c["digest"], True)
    for code, date in currency_starts:  # newest first
        buf.sep()
        buf.lv("ROZPOCZ\u0118TO PROWADZENIE EWIDENCJI", code)
        buf.lv(dtext(date), ttext(date))


def daily_group(buf, sec, d, rates, totals, local_unset, currency, resets, sha_text, closures=(),
                currency_starts=(), flags=FLAGS, work_mode=0):
    """Daily-report steps 3.1 to 3.4 of the section writer (detailed request)."""
    R = resets_buffer(resets)
    body_a(buf, sec, d, rates, totals, local_unset, currency, R, len(resets), closures, currency_starts,
           flags, work_mode)
    if "FLAG_NO_EJ" not in flags:
        buf.sep()
        buf.centred(sha_text)
    buf.sep()


# Section summary and closing -------------------------------------------------------
def summary_a(buf, req, h, p, currency, media, damaged, readonly, flags=FLAGS, work_mode=0):
    fv = "FLAG_NO_FV_PRN" not in flags
    if req["detailed"]:
        buf.centred("RAPORT OKRESOWY PODSUMOWANIE")
        buf.lv("Od " + dtext(req["from"]), "Do " + dtext(req["to"]))
        if req["fromNumber"] != -1 and req["toNumber"] != -1:
            buf.lv("Od raportu %d" % req["fromNumber"], "Do raportu %d" % req["toNumber"])
        buf.sep()
    gross_total = 0
    vat_total = 0
    for i, c in enumerate(letters()):
        if h.has(h.active, i):
            gross_total += p.s_gross[i]
            buf.lv("SPRZEDA\u017b OPODATKOWANA PTU " + c, money(p.s_gross[i] - p.s_vat[i]))
    if fv:
        for i, c in enumerate(letters()):
            if h.has(h.active, i):
                gross_total += p.f_gross[i]
                buf.lv("SPRZEDA\u017b OPODATKOWANA PTU %sFV" % c, money(p.f_gross[i] - p.f_vat[i]))
    ex = [c for i, c in enumerate(letters()) if h.has(h.exempt, i)]
    if ex:
        buf.lv("SPRZEDA\u017b ZWOLNIONA " + ",".join(ex), money(p.s_exempt))
        gross_total += p.s_exempt
        if fv:
            buf.lv("SPRZEDA\u017b ZWOLNIONA " + ",".join(c + "FV" for c in ex), money(p.f_exempt))
            gross_total += p.f_exempt
    row5 = [i for i in range(7) if real(h.current[i]) or h.has(h.nonzero, i)]
    for i in row5:
        c = letters()[i]
        buf.lv("KWOTA PTU %s%s" % (c, "+" if h.has(h.changed, i) else " "), money(p.s_vat[i]))
        vat_total += p.s_vat[i]
    if fv:
        for i in row5:
            c = letters()[i]
            buf.lv("KWOTA PTU %sFV%s" % (c, "+" if h.has(h.changed, i) else " "), money(p.f_vat[i]))
            vat_total += p.f_vat[i]
    buf.lv("\u0141\u0104CZNA KWOTA PTU", money(vat_total))
    buf.lv("\u0141\u0104CZNA NALE\u017bNO\u015a\u0106", money(gross_total))
    buf.lv("WALUTA EWIDENCYJNA", currency)
    buf.lv("WYKONANO ZMIANY W BAZIE TOWAROWEJ", str(p.goods))
    buf.lv("ILO\u015a\u0106 ZEROWA\u0143 RAM", str(p.resets))
    buf.lv("ILO\u015a\u0106 PARAGON\u00d3W", str(p.docs))
    if p.cancelled > 0:
        buf.lv("ILO\u015a\u0106 PARAGON\u00d3W ANULOWANYCH", str(p.cancelled))
        buf.lv("KWOTA PARAGON\u00d3W ANULOWANYCH", money(p.cancelled_amount))
    if "FLAG_KWITY_PARKING" in flags:
        buf.lv("ILO\u015a\u0106 ANULOWANYCH KWIT\u00d3W", str(p.parking))
    if fv and p.inv_docs > 0:
        buf.lv("ILO\u015a\u0106 FAKTUR", str(p.inv_docs))
    if "FLAG_BILET_2015" in flags and ticket_mode(work_mode):
        buf.lv("ILO\u015a\u0106 BILET\u00d3W", str(p.tickets))
        buf.lv("ILO\u015a\u0106 BILET\u00d3W ZAGRANICZNYCH", str(p.foreign_tickets))
    if "FLAG_APTEKA_EXT" in flags:
        if p.valuations > 0:
            buf.lv("ILO\u015a\u0106 WYCEN", str(p.valuations))
        fee_gross = 0
        fee_vat = 0
        for i, c in enumerate(letters()):
            if h.has(h.active, i):
                fee_gross += p.p_gross[i]
                buf.lv("OP\u0141ATA OPODATKOWANA PTU " + c, money(p.p_gross[i] - p.p_vat[i]))
        if ex:
            buf.lv("OP\u0141ATA ZWOLNIONA " + ",".join(ex), money(p.p_exempt))
            fee_gross += p.p_exempt
        for i in row5:
            c = letters()[i]
            buf.lv("OP\u0141ATA KWOTA PTU %s%s" % (c, "+" if h.has(h.changed, i) else " "), money(p.p_vat[i]))
            fee_vat += p.p_vat[i]
        buf.lv("OP\u0141ATA \u0141\u0104CZNA KWOTA PTU", money(fee_vat))
        buf.lv("OP\u0141ATA", money(fee_gross))
    if "FLAG_NO_EJ" not in flags:
        buf.lv("ILO\u015a\u0106 EL. NO\u015aNIK\u00d3W DANYCH" if "FLAG_RO_SHORT_ELEKTR" in flags
               else "ILO\u015a\u0106 ELEKTRONICZNYCH NO\u015aNIK\u00d3W DANYCH", str(media))
        buf.lv("ILO\u015a\u0106 USZKODZONYCH NO\u015aNIK\u00d3W DANYCH", str(damaged))
    buf.sep()
    if readonly:
        buf.line("Data i czas przej\u015bcia w stan", True)
        buf.lv("TYLKO DO ODCZYTU", dtext(readonly) + " " + ttext(readonly))
    buf.sep()


def footer_a(buf, detailed):
    buf.lv("", dtext(NOW) + " " + ttext(NOW))
    if detailed:
        buf.centred("PL " + UNIQUE)
    else:
        parts = UNIQUE.split(" ")
        if len(parts) > 1:
            buf.centred("     " + parts[1])
    for _ in range(5):
        buf.line(" ", True)


def title(detailed):
    return "FISKALNY RAPORT OKRESOWY" if detailed else "NIEFISKALNY \u0141\u0104CZNY RAPORT OKRESOWY"
