"""Text and money helpers of the paper calculation: 40/56-column printer
lines, label-and-value lines, separators, amounts in grosze, VAT of a gross
amount, and the case-insensitive line recognition the report uses."""

import datetime as dt
import re

ESC = "\x1b"
EPOCH2000 = dt.datetime(2000, 1, 1)


def separator(width):
    """"- " repeated width / 2 times: 40 columns end in a blank."""
    return "- " * (width // 2)


SEP40 = separator(40)


def centre(text, width):
    if len(text) < width:
        return " " * ((width - len(text)) // 2) + text
    return text


def label_value(label, value, width):
    if len(label) + len(value) < width:
        return label + " " * (width - len(label) - len(value)) + value
    return label + " " + value


def money(grosze):
    """Two decimals, decimal comma, no grouping, '-' for negatives."""
    sign = "-" if grosze < 0 else ""
    grosze = abs(grosze)
    return "%s%d,%02d" % (sign, grosze // 100, grosze % 100)


def rate_text(code):
    """0x2300 -> '23,00' (the two bytes are four BCD digits, two decimals)."""
    digits = "%04X" % code
    return "%d,%s" % (int(digits[:2]), digits[2:])


def is_tax_rate(code):
    return code not in (0xEEEE, 0xFFFF)


def vat_of_gross(gross, code):
    """VAT inside a VAT-inclusive gross amount, rounded half up to the grosz;
    rate 0 and exempt give 0."""
    if code in (0, 0xEEEE):
        return 0
    rate = int("%04X" % code)  # hundredths of a per cent
    if gross < 0:
        return -vat_of_gross(-gross, code)
    q, r = divmod(gross * rate, 10000 + rate)
    if (10000 + rate) - r <= r:
        q += 1
    return q


def strip_esc(text):
    """Every ESC with the character after it removed (line ends kept)."""
    out = []
    i = 0
    while i < len(text):
        if text[i] == ESC:
            i += 2
            continue
        out.append(text[i])
        i += 1
    return "".join(out)


def matches(pattern, line):
    """Case-insensitive search anywhere, anchors as written. Every pattern used
    here is plain ASCII or matched against upper-case Polish letters only, so
    Python's matching gives what the program's matcher gives."""
    return re.search(pattern, line, re.IGNORECASE) is not None


def split_lines(text):
    """Split at LF, empty pieces dropped."""
    return [piece for piece in text.split("\n") if piece]


def leading_number(line):
    """The decimal number at the start of the first blank-separated word,
    0 when the word does not begin with a digit."""
    words = line.split(" ")
    word = next((w for w in words if w), "")
    m = re.match(r"[0-9]+", word)
    return int(m.group(0)) if m else 0


def medium_time(seconds):
    """Seconds since 2000-01-01 00:00 -> calendar date-time (the local
    reading of a medium stamp on a Polish machine)."""
    return EPOCH2000 + dt.timedelta(seconds=seconds)


def iso_date(when):
    return when.strftime("%Y-%m-%d")


def hhmm(when):
    return when.strftime("%H:%M")


def parse_base32(text):
    value = 0
    for ch in text.upper():
        code = ord(ch)
        digit = code - 55 if code > 64 else code - 48
        value = (value * 32 + digit) & 0xFFFFFFFFFFFFFFFF
    return value


def uniqnum_display(uniqnum, code):
    tokens = uniqnum.split(".")
    result = tokens[0] if tokens else ""
    if code > 11 and code != 256:
        digits = "%d" % parse_base32(result) if parse_base32(result) else ""
        result = digits.rjust(10, "0")
    if len(tokens) > 1:
        result = tokens[1] + " " + result
    return result


def report_flags(code):
    """Feature bits of a device code: bit 0 extended lines, bit 1 the word
    ZAGRANICZNYCH, bit 2 the short media wording."""
    if 12 <= code <= 25 or code in (28, 29, 30, 32):
        return 1
    if code in (26, 31, 33):
        return 3
    if code in (34, 38):
        return 5
    return 0


class TextBuffer:
    """The archiver's report buffer: lines and a width of 40 or 56."""

    def __init__(self, width=40):
        self.lines = []
        self.width = width

    def centred(self, text):
        self.lines.append(centre(text, self.width))

    def label_value(self, label, value):
        line = label_value(label, value, self.width)
        if len(line) <= self.width:
            self.lines.append(line)
        else:
            self.lines.append(label_value(label, "", self.width))
            self.lines.append(label_value("", value, self.width))

    def line(self, text):
        self.lines.append(text)

    def separator(self, force=False):
        sep = separator(self.width)
        if force or not self.lines or self.lines[-1] != sep:
            self.lines.append(sep)

    def prepend(self, head):
        copy = list(head.lines)
        sep = separator(self.width)
        if copy and self.lines and copy[-1] == sep and self.lines[0] == sep:
            copy.pop()
        self.lines = copy + self.lines
