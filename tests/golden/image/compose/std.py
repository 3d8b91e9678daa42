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
def body_b(L, d, rates, totals, currency, reset_lines, closures=(), currency_starts=()):
    L.lv(dtext(d["date"]), str(d["number"]))
    L.close()
    for i, c in enumerate(letters()):
        if real(rates[i]):
            L.lv("SPRZEDA\u017b OPODATK. PTU " + c, money(net_of(d["gross"][i], rates[i])))
    for i, c in enumerate(letters()):
        if real(rates[i]):
            L.lv("SPRZEDA\u017b OPODATK. PTU %sFV" % c, money(net_of(d["inv"][i], rates[i])))
    for i, c in enumerate(letters()):
        if rates[i] == EEEE:
            L.lv("SPRZEDA\u017b ZWOLN. " + c, money(d["gross"][i]))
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
    for i, c in enumerate(letters()):
        if real(rates[i]) and rates[i] != 0:
            v = vat_of(d["inv"][i], rates[i])
            L.lv("KWOTA PTU %sFV" % c, money(v))
            day_vat += v
        day_gross += d["inv"][i]
    L.lv("\u0141\u0104CZNA KWOTA PTU", money(day_vat))
    L.lv("\u0141\u0104CZNA NALE\u017bNO\u015a\u0106", money(day_gross))
    L.lv("EWIDENCJA", currency)
    # cumulative totals (no FLAG_NO_EJ, no FLAG_HEAD_SEKCJA, no FLAG_ONLY_ACTIVE_TOTALS)
    L.close()
    L.append(centre("TOTALIZERY STAWEK VAT (NARASTAJ\u0104CO)"))
    for k, c in enumerate(letters()):
        slot = totals.slots[k]
        label = ("SPRZEDA\u017b ZWOLN. %s " if slot.exempt else "KWOTA PTU %s ") % c
        L.lv(label, money(slot.amount))
    for k, c in enumerate(letters()):
        slot = totals.slots[7 + k]
        label = ("SPRZEDA\u017b ZWOLN. %sFV " if slot.exempt else "KWOTA PTU %sFV ") % c
        L.lv(label, money(slot.amount))
    L.lv_lines("\u0141\u0104CZNA NALE\u017bNO\u015a\u0106", money(totals.slots[21].amount))
    if d["goods"]:
        L.close()
        L.lv("ZMIANY W BAZIE TOWAROWEJ", str(d["goods"]))
    if d["cancelled"] > 0:
        L.close()
        L.lv("ILO\u015a\u0106 PARAGON\u00d3W ANULOWANYCH", str(d["cancelled"]))
        L.lv_lines("KWOTA PARAGON\u00d3W ANULOWANYCH", money(d["cancelledAmount"]))
    L.close()
    L.lv("ILO\u015a\u0106 PARAGON\u00d3W", str(d["receipts"]))
    L.close()
    L.lv("ILO\u015a\u0106 FAKTUR", str(d["invoices"]))
    L.close()
    L.extend(reset_lines)
    for c in closures:  # medium records whose second number is this report's number - 1
        L.append(centre("ZAMKNI\u0118CIE NO\u015aNIKA KOPII ELEKTRONICZNEJ"))
        L.lv("ZAMKNI\u0118TY", "POPRAWNIE" if c["status"] in (12, 15) else "AWARYJNIE")
        L.lv("DATA ZAMKNI\u0118CIA", dtext(c["date"]))
        if c.get("fromDate"):
            L.lv("OD RAPORTU DOBOWEGO", str(c["from"]))
            L.lv(dtext(c["fromDate"]), ttext(c["fromDate"]))
        if c.get("toDate"):
            L.lv("DO RAPORTU DOBOWEGO", str(c["last"]))
            L.lv(dtext(c["toDate"]), ttext(c["toDate"]))
        L.append(c["digest"])
        L.close()
    for code, date in currency_starts:  # newest first
        L.lv("ROZPOCZ\u0118TO PROWADZENIE EWIDENCJI", code)
        L.lv(dtext(date), ttext(date))
        L.close()


def daily_group(L, d, rates, totals, currency, reset_lines, sha_text, closures=(), currency_starts=()):
    """Daily-report steps 3.2 to 3.6 of the section writer (detailed request)."""
    body_b(L, d, rates, totals, currency, reset_lines, closures, currency_starts)
    L.lv("ILO\u015a\u0106 POZYCJI", str(L.count_since_marker()))
    L.close()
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
def summary_b(L, req, h, p, currency, media, damaged, reset_limit, readonly):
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
    for i, c in enumerate(letters()):
        if h.has(h.active, i):
            gross_total += p.f_gross[i]
            L.lv("SPRZED. OPODATK. PTU %sFV" % c, money(p.f_gross[i] - p.f_vat[i]))
    ex = [c for i, c in enumerate(letters()) if h.has(h.exempt, i)]
    if ex:
        L.lv("SPRZED. ZWOLN. " + ",".join(ex), money(p.s_exempt))
        gross_total += p.s_exempt
        L.lv("SPRZED. ZWOLN. " + ",".join(c + "FV" for c in ex), money(p.f_exempt))
        gross_total += p.f_exempt
    for i, c in enumerate(letters()):
        if h.has(h.nonzero, i):
            L.lv("KWOTA PTU %s%s" % (c, "+" if h.has(h.changed, i) else " "), money(p.s_vat[i]))
            vat_total += p.s_vat[i]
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
    if p.inv_docs > 0:
        L.lv("ILO\u015a\u0106 FAKTUR", str(p.inv_docs))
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
