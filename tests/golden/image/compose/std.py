"""Expected reports of the standard layout (no FLAG_DATA_STARTSTOP).

Device flags: FLAG_KOD_ZEROWANIA only (so no FLAG_ID_SET2: stored types are
the logical ones; record type 4 exists).
"""

from lib import *
from data import *

FLAGS = ["FLAG_KOD_ZEROWANIA"]


# Title block: WriteHeaderB ---------------------------------------------------
def header_b(L, req, fiscal_text=FISCAL_TEXT, fiscal_date=FISCAL_DATE):
    for piece in header_pieces(HEADER_TEXT):
        L.append(format_header_line(piece))
    L.append(centre(fiscal_text))
    L.append(dtext(NOW))
    if req["detailed"]:
        L.append(centre("F I S K A L N Y"))
        L.append(centre("RAPORT OKRESOWY"))
    else:
        L.append(centre("N I E F I S K A L N Y"))
        L.append(centre("\u0141\u0104CZNY RAPORT OKRESOWY"))
    L.lv("Od:", dtext(req["from"]))
    L.lv("Do:", dtext(req["to"]))
    if req["fromNumber"] != -1 and req["toNumber"] != -1:
        L.lv("Od raportu:", str(req["fromNumber"]))
        L.lv("Do raportu:", str(req["toNumber"]))
    if req["fromNumber"] == 1 or secs(fiscal_date) >= secs(req["from"]):
        L.lv("DATA FISKALIZACJI", dtext(fiscal_date))
    L.close()


# WriteVatRateTable ---------------------------------------------------------------
def vat_table(L, rates, entry_date=None):
    if entry_date is not None:
        L.append(dtext(entry_date))
        L.close()
    for i, c in enumerate(letters()):
        r = rates[i]
        if r == FFFF:
            continue
        if r == EEEE:
            L.lv(c, "SP.ZW.")
        else:
            L.lv("PTU " + c, rate_text(r))


# WriteRamResetsB -------------------------------------------------------------------
def ram_reset_b(L, date, number, code, second, star, status):
    L.lv("ZEROWANIE RAM " + ("*" if star else " ") + status, dtext(date))
    L.lv(str(number), ttext(date))
    L.lv("KOD ZEROWANIA", "0x%X" % (second * 65536 + code))  # FLAG_KOD_ZEROWANIA
    L.close()


# WriteBodyB -----------------------------------------------------------------------------
def body_b(L, d, rates, totals, currency, reset_lines, closures=(), currency_starts=(), flags=FLAGS):
    """`d` as decoded for the flags; `flags` are the object's (after the work-mode
    adjustment)."""
    fv = "FLAG_NO_FV_PRN" not in flags
    sekcja = "FLAG_HEAD_SEKCJA" in flags
    L.lv(dtext(d["date"]), str(d["number"]))
    L.close()
    for i, c in enumerate(letters()):
        if real(rates[i]):
            L.lv("SPRZEDA\u017b OPODATK. PTU " + c, money(net_of(d["gross"][i], rates[i])))
    if fv:
        for i, c in enumerate(letters()):
            if real(rates[i]):
                L.lv("SPRZEDA\u017b OPODATK. PTU %sFV" % c, money(net_of(d["inv"][i], rates[i])))
    for i, c in enumerate(letters()):
        if rates[i] == EEEE:
            L.lv("SPRZEDA\u017b ZWOLN. " + c, money(d["gross"][i]))
    if fv:
        for i, c in enumerate(letters()):
            if rates[i] == EEEE:
                L.lv("SPRZEDA\u017b ZWOLN. %sFV" % c, money(d["inv"][i]))
    day_vat = 0
    day_gross = 0
    for i, c in enumerate(letters()):
        if real(rates[i]) and rates[i] != 0:
            v = vat_of(d["gross"][i], rates[i])
            L.lv("KWOTA PTU " + c, money(v))
            day_vat += v
        day_gross += d["gross"][i]
    if fv:
        for i, c in enumerate(letters()):
            if real(rates[i]) and rates[i] != 0:
                v = vat_of(d["inv"][i], rates[i])
                L.lv("KWOTA PTU %sFV" % c, money(v))
                day_vat += v
            day_gross += d["inv"][i]
    L.lv("\u0141\u0104CZNA KWOTA PTU", money(day_vat))
    L.lv("\u0141\u0104CZNA NALE\u017bNO\u015a\u0106", money(day_gross))
    L.lv("EWIDENCJA", currency)
    if "FLAG_NO_EJ" not in flags:  # cumulative totals
        L.close()
        L.append(centre("SEKCJA LICZNIK\u00d3W NARASTAJ\u0104CYCH" if sekcja
                        else "TOTALIZERY STAWEK VAT (NARASTAJ\u0104CO)"))
        groups = [(0, "")] + ([(7, "FV")] if fv else [])
        for first, suffix in groups:
            for k, c in enumerate(letters()):
                slot = totals.slots[first + k]
                if "FLAG_ONLY_ACTIVE_TOTALS" in flags and slot.unset:
                    continue
                if sekcja:
                    label = "LICZNIK %s%s " % (c, suffix)
                elif slot.exempt:
                    label = "SPRZEDA\u017b ZWOLN. %s%s " % (c, suffix)
                else:
                    label = "KWOTA PTU %s%s " % (c, suffix)
                L.lv(label, money(slot.amount))
        L.lv_lines("LICZNIKI NARASTAJ\u0104CE BRUTTO" if sekcja else "\u0141\u0104CZNA NALE\u017bNO\u015a\u0106",
                   money(totals.slots[21].amount))
    if "FLAG_APTEKA_EXT" in flags:  # fees per letter
        L.close()
        L.append(centre("OP\u0141ATY WED\u0141UG STAWEK VAT"))
        for i, c in enumerate(letters()):
            if real(rates[i]):
                L.lv("OP\u0141ATA OPODATK. PTU " + c, money(net_of(d["fees"][i], rates[i])))
        for i, c in enumerate(letters()):
            if rates[i] == EEEE:
                L.lv("OP\u0141ATA ZWOLN. " + c, money(d["fees"][i]))
        fee_vat = 0
        fee_gross = 0
        for i, c in enumerate(letters()):
            if real(rates[i]) and rates[i] != 0:
                v = vat_of(d["fees"][i], rates[i])
                L.lv("OP\u0141ATA KWOTA PTU " + c, money(v))
                fee_vat += v
            fee_gross += d["fees"][i]
        L.lv("OP\u0141ATA \u0141\u0104CZNA KWOTA PTU", money(fee_vat))
        L.lv("OP\u0141ATA \u0141\u0104CZNIE", money(fee_gross))
    if d["goods"]:
        L.close()
        L.lv("ZMIANY W BAZIE TOWAROWEJ", str(d["goods"]))
    if "FLAG_KWITY_PARKING" in flags and d.get("parking", 0) != 0:
        L.close()
        L.lv("ILO\u015a\u0106 ANULOWANYCH KWIT\u00d3W", str(d["parking"]))
    if d["cancelled"] > 0:
        L.close()
        L.lv("ILO\u015a\u0106 PARAGON\u00d3W ANULOWANYCH", str(d["cancelled"]))
        L.lv_lines("KWOTA PARAGON\u00d3W ANULOWANYCH", money(d["cancelledAmount"]))
    if "FLAG_APTEKA" in flags and "FLAG_APTEKA_EXT" in flags and d.get("valuations", 0) != 0:
        L.close()
        L.lv("ILO\u015a\u0106 WYCEN", str(d["valuations"]))
    if "FLAG_APTEKA" in flags and "FLAG_APTEKA_EXT" not in flags:
        L.close()
        if d.get("valuations", 0) != 0:
            L.lv("ILO\u015a\u0106 WYCEN", str(d["valuations"]))
        L.lv("OP\u0141ATA", money(d.get("feeAmount", 0)))
    L.close()
    L.lv("ILO\u015a\u0106 PARAGON\u00d3W", str(d["receipts"]))
    if fv:
        L.close()
        L.lv("ILO\u015a\u0106 FAKTUR", str(d["invoices"]))
    L.close()
    L.extend(reset_lines)
    if "FLAG_NO_EJ" not in flags:
        for c in closures:  # medium records whose second number is this report's number - 1
            L.append(centre("ZAMKNI\u0118CIE NO\u015aNIKA KOPII ELEKTRONICZNEJ"))
            L.lv("ZAMKNI\u0118TY", "POPRAWNIE" if c["status"] in (12, 15) else "AWARYJNIE")
            L.lv("DATA ZAMKNI\u0118CIA", dtext(c["date"]))
            for key, word, number in (("fromDate", "OD", c["from"]), ("toDate", "DO", c["last"])):
                if not c.get(key):
                    continue
                if "FLAG_CLOSURE_SHORT_DATE" in flags:
                    L.lv("%s RAPORTU DOBOWEGO %d" % (word, number), dtext(c[key]))
                else:
                    L.lv("%s RAPORTU DOBOWEGO" % word, str(number))
                    L.lv(dtext(c[key]), ttext(c[key]))
            L.append(c["digest"])
            L.close()
    for code, date in currency_starts:  # newest first
        L.lv("ROZPOCZ\u0118TO PROWADZENIE EWIDENCJI", code)
        L.lv(dtext(date), ttext(date))
        L.close()


def daily_group(L, d, rates, totals, currency, reset_lines, sha_text, closures=(), currency_starts=(),
                flags=FLAGS):
    """Daily-report steps 3.2 to 3.6 of the section writer (detailed request)."""
    body_b(L, d, rates, totals, currency, reset_lines, closures, currency_starts, flags)
    L.lv("ILO\u015a\u0106 POZYCJI", str(L.count_since_marker()))
    L.close()
    if "FLAG_NO_EJ" not in flags:
        L.append(centre("SHA-1 DANYCH DOBOWYCH"))
        L.append(sha_text)
        L.close()
    L.marker("R")


def reset_lines_b(resets):
    B = Lines()
    for r in resets:
        ram_reset_b(B, *r)
    return list(B)


# Section summary ---------------------------------------------------------------
def summary_b(L, req, h, p, currency, media, damaged, reset_limit, readonly, flags=FLAGS):
    fv = "FLAG_NO_FV_PRN" not in flags
    if req["detailed"]:
        L.append(centre("\u0141\u0104CZNY RAPORT OKRESOWY"))
        L.lv("Od:", dtext(req["from"]))
        L.lv("Do:", dtext(req["to"]))
        if req["fromNumber"] != -1 and req["toNumber"] != -1:
            L.lv("Od raportu:", str(req["fromNumber"]))
            L.lv("Do raportu:", str(req["toNumber"]))
        L.close()
    gross_total = 0
    vat_total = 0
    for i, c in enumerate(letters()):
        if h.has(h.active, i):
            gross_total += p.s_gross[i]
            L.lv("SPRZED. OPODATK. PTU " + c, money(p.s_gross[i] - p.s_vat[i]))
    if fv:
        for i, c in enumerate(letters()):
            if h.has(h.active, i):
                gross_total += p.f_gross[i]
                L.lv("SPRZED. OPODATK. PTU %sFV" % c, money(p.f_gross[i] - p.f_vat[i]))
    ex = [c for i, c in enumerate(letters()) if h.has(h.exempt, i)]
    if ex:
        L.lv("SPRZED. ZWOLN. " + ",".join(ex), money(p.s_exempt))
        gross_total += p.s_exempt
        if fv:
            L.lv("SPRZED. ZWOLN. " + ",".join(c + "FV" for c in ex), money(p.f_exempt))
            gross_total += p.f_exempt
    for i, c in enumerate(letters()):
        if h.has(h.nonzero, i):
            L.lv("KWOTA PTU %s%s" % (c, "+" if h.has(h.changed, i) else " "), money(p.s_vat[i]))
            vat_total += p.s_vat[i]
    if fv:
        for i, c in enumerate(letters()):
            if h.has(h.nonzero, i):
                L.lv("KWOTA PTU %sFV%s" % (c, "+" if h.has(h.changed, i) else " "), money(p.f_vat[i]))
                vat_total += p.f_vat[i]
    L.lv("\u0141\u0104CZNA KWOTA PTU", money(vat_total))
    L.lv("\u0141\u0104CZNA NALE\u017bNO\u015a\u0106", money(gross_total))
    L.lv("EWIDENCJA", currency)
    if p.resets > 0:
        L.lv("ZEROWANIE RAM", str(p.resets))
    if p.goods > 0:
        L.lv("ZMIANY W BAZIE TOWAROWEJ", str(p.goods))
    L.lv("ILO\u015a\u0106 PARAGON\u00d3W", str(p.docs))
    if p.cancelled > 0:
        L.lv("ILO\u015a\u0106 PARAGON\u00d3W ANULOWANYCH", str(p.cancelled))
        L.lv_lines("KWOTA PARAGON\u00d3W ANULOWANYCH", money(p.cancelled_amount))
    if "FLAG_KWITY_PARKING" in flags and p.parking > 0:
        L.lv("ILO\u015a\u0106 ANULOWANYCH KWIT\u00d3W", str(p.parking))
    if fv and p.inv_docs > 0:
        L.lv("ILO\u015a\u0106 FAKTUR", str(p.inv_docs))
    apteka = "FLAG_APTEKA" in flags
    ext = apteka and "FLAG_APTEKA_EXT" in flags
    if apteka and p.valuations > 0:
        L.lv("ILO\u015a\u0106 WYCEN", str(p.valuations))
    if apteka and not ext:
        L.lv("OP\u0141ATA", money(p.fee_amount))
    if ext:
        fee_gross = 0
        fee_vat = 0
        for i, c in enumerate(letters()):
            if h.has(h.active, i):
                fee_gross += p.p_gross[i]
                L.lv("OP\u0141ATA OPODATK. PTU " + c, money(p.p_gross[i] - p.p_vat[i]))
        if ex:
            L.lv("OP\u0141ATA ZWOLN. " + ",".join(ex), money(p.p_exempt))
            fee_gross += p.p_exempt
        for i, c in enumerate(letters()):
            if h.has(h.nonzero, i):
                L.lv("OP\u0141ATA KWOTA PTU %s%s" % (c, "+" if h.has(h.changed, i) else " "), money(p.p_vat[i]))
                fee_vat += p.p_vat[i]
        L.lv("OP\u0141ATA \u0141\u0104CZNA KWOTA PTU", money(fee_vat))
        L.lv("OP\u0141ATA \u0141\u0104CZNE", money(fee_gross))
    if "FLAG_NO_EJ" not in flags:
        L.lv("ILO\u015a\u0106 El. NO\u015aNIK\u00d3W DANYCH", str(media))
        L.lv("ILO\u015a\u0106 USZKODZONYCH NO\u015aNIK\u00d3W DANYCH", str(damaged))
    if reset_limit:
        L.close()
        L.lv("PRZEKROCZONO LIMIT ZEROWA\u0143 RAM", "")
    L.close()
    if readonly:
        L.append("Data i czas przej\u015bcia w stan")
        L.lv("TYLKO DO ODCZYTU", dtext(readonly) + "," + ttext(readonly))
        L.close()


def footer_b(L, detailed):
    L.lv("", ttext(NOW))
    if detailed:
        L.append(centre("PL " + UNIQUE))
    else:
        parts = UNIQUE.split(" ")
        if len(parts) > 1:
            L.append(centre("     " + parts[1]))
    for _ in range(5):
        L.append(" ")


def title(detailed):
    return "FISKALNY RAPORT OKRESOWY" if detailed else "NIEFISKALNY \u0141\u0104CZNY RAPORT OKRESOWY"
