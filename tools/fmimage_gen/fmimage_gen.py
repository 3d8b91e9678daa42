#!/usr/bin/env python3
"""Fiscal-memory image generator.

Writes a raw fiscal-memory image (the byte-for-byte copy of a device's fiscal
memory that the memory-image devices read) from a small JSON description, and
a damaged image on request. Written from the image format alone; see README.md
for the description format and the damage options.

Image format, as written here (offsets from the start of the image, every
multi-byte integer big-endian, erased bytes 0xFF):
  0            256  signature 255, 254, ..., 0
  256          5x32 unique-number slots (8-bit text, zero-ended)
  512          4    record base (+0x100000 with FLAG_FM_START_1MEG)
  758          10   five work-mode pairs (value, ~value)
  768          10/e record index: date(4) number(2) pointer(2) type(1) spare(1)
  base+ptr*u   ...  payloads (u = 8 with FLAG_FM_1MEG or FLAG_FM_512K_2015,
                    else 4); daily-report and VAT payloads bitwise inverted
  S, T, M, B        daily SHA-1 area, daily byte table, medium records,
                    marker tables (positions depend on the flags)
  size-256     256  signature 0, 1, ..., 255
"""

import argparse
import datetime
import json
import subprocess
import sys

FLAGS = {
    "FLAG_RTSCTS_ONLY": 0x1,
    "FLAG_NO_EJ": 0x2,
    "FLAG_NO_FV_PRN": 0x4,
    "FLAG_NO_FV_MF": 0x8,
    "FLAG_KWITY_PARKING": 0x10,
    "FLAG_APTEKA": 0x20,
    "FLAG_APTEKA_EXT": 0x40,
    "FLAG_HEAD_SEKCJA": 0x80,
    "FLAG_ONLY_ACTIVE_TOTALS": 0x100,
    "FLAG_KOD_ZEROWANIA": 0x200,
    "FLAG_ALWAYS_8_BIT": 0x400,
    "FLAG_DATA_STARTSTOP": 0x800,
    "FLAG_ID_SET2": 0x1000,
    "FLAG_FM_1MEG": 0x2000,
    "FLAG_MULTIMODE": 0x4000,
    "FLAG_FREE_IS_ZERO": 0x8000,
    "FLAG_HOMOL_2015": 0x10000,
    "FLAG_ENABLE_STOP_BITS": 0x20000,
    "FLAG_BILET_2015": 0x40000,
    "FLAG_FM_512K_2015": 0x80000,
    "FLAG_FM_256K": 0x100000,
    "FLAG_FM_START_1MEG": 0x200000,
    "FLAG_CLOSURE_SHORT_DATE": 0x400000,
    "FLAG_RO_SHORT_ELEKTR": 0x800000,
}

SIZES = {"256K": 0x40000, "512K": 0x80000, "1M": 0x100000, "2M": 0x200000, "4M": 0x400000}

INDEX_OFFSET = 768
INDEX_LIMIT = 43519  # an entry at this offset or beyond is never read
DEFAULT_BASE = 0xAA10  # first byte after the index area (entry 4275 ends at 43528), rounded up

# Stored type bytes of the record kinds: (plain, with FLAG_ID_SET2); None = no
# such record with that flag set.
RECORD_TYPES = {
    "daily": (1, 1),
    "fiscal": (2, 2),
    "ramreset": (3, 3),
    "afterreset": (4, None),
    "vat": (5, 4),
    "readonly": (6, 5),
    "currency": (8, 7),
}

EPOCH = datetime.datetime(2000, 1, 1)


class DescriptionError(Exception):
    pass


def parse_flags(value):
    if isinstance(value, int):
        return value
    flags = 0
    for name in value:
        if name not in FLAGS:
            raise DescriptionError("unknown flag %r" % name)
        flags |= FLAGS[name]
    return flags


def parse_int(value):
    """An integer given as a number or as a text ("0x2300", "42")."""
    if isinstance(value, int):
        return value
    if isinstance(value, str):
        return int(value, 0)
    raise DescriptionError("not an integer: %r" % (value,))


def parse_date(value):
    """Seconds since 2000-01-01 00:00:00: a number, or "YYYY-MM-DD HH:MM:SS"."""
    if isinstance(value, int):
        return value
    when = datetime.datetime.strptime(value, "%Y-%m-%d %H:%M:%S")
    return int((when - EPOCH).total_seconds())


def bcd(value, width):
    """Signed packed BCD of `width` bytes, ten's complement for negatives."""
    digits = 2 * width
    if value < 0:
        value += 10**digits
    if not 0 <= value < 10**digits:
        raise DescriptionError("amount %d does not fit %d bytes" % (value, width))
    text = "%0*d" % (digits, value)
    return bytes(int(text[i]) << 4 | int(text[i + 1]) for i in range(0, digits, 2))


def be(value, width):
    return (value & ((1 << (8 * width)) - 1)).to_bytes(width, "big")


def cp1250(text):
    return text.encode("cp1250")


def check_byte(data):
    return (sum(data) - 19) % 256


class Image:
    def __init__(self, desc):
        self.desc = desc
        self.flags = parse_flags(desc.get("flags", 0))
        memory = desc.get("memory", "256K")
        self.size = SIZES[memory] if isinstance(memory, str) else parse_int(memory)
        self.data = bytearray(b"\xff" * self.size)
        self.unit = 8 if self.flags & (FLAGS["FLAG_FM_1MEG"] | FLAGS["FLAG_FM_512K_2015"]) else 4
        self.base = parse_int(desc.get("recordBase", DEFAULT_BASE))
        self.manifest = {"memorySize": self.size, "flags": self.flags, "recordBase": self.base,
                         "unit": self.unit, "entries": []}

    def has(self, name):
        return bool(self.flags & FLAGS[name])

    def put(self, offset, payload):
        if offset < 0 or offset + len(payload) > self.size:
            raise DescriptionError("bytes at 0x%X (%d) lie outside the %d-byte memory" %
                                   (offset, len(payload), self.size))
        self.data[offset:offset + len(payload)] = payload

    # Fixed areas -----------------------------------------------------------
    def area(self, name):
        mega = self.has("FLAG_FM_1MEG")
        if name == "sha1":
            return 0xE0000 if mega else 0x60000
        if name == "dailybytes":
            return 0xEC000 if mega else 0x6C000
        if name == "media":
            return 0xED000 if mega else 0x6D000
        if name == "markers":
            if mega:
                return 0xFC000
            if self.has("FLAG_FM_512K_2015"):
                return 0x7C000
            if self.has("FLAG_FM_256K"):
                return 0x3C001
            return 0x5F000
        raise KeyError(name)

    def write_fixed(self):
        self.put(0, bytes(range(255, -1, -1)))
        self.put(self.size - 256, bytes(range(256)))
        for i, slot in enumerate(self.desc.get("uniqueSlots", [])):
            if i >= 5:
                raise DescriptionError("at most five unique-number slots")
            raw = bytes.fromhex(slot["hex"]) if isinstance(slot, dict) else cp1250(slot) + b"\0"
            if len(raw) > 32:
                raise DescriptionError("unique-number slot longer than 32 bytes")
            self.put(256 + 32 * i, raw)
        stored_base = self.base + (0x100000 if self.has("FLAG_FM_START_1MEG") else 0)
        self.put(512, be(parse_int(self.desc.get("recordBaseWord", stored_base)), 4))
        pairs = self.desc.get("workModePairs")
        if pairs is None:
            pairs = [[m, (~m) & 0xFF] for m in self.desc.get("workModes", [])]
        if len(pairs) > 5:
            raise DescriptionError("at most five work-mode pairs")
        for i, (value, complement) in enumerate(pairs):
            self.put(758 + 2 * i, bytes([parse_int(value) & 0xFF, parse_int(complement) & 0xFF]))

        for entry in self.desc.get("sha1", []):
            n = parse_int(entry["report"])
            if not 1 <= n <= 1831:
                raise DescriptionError("SHA-1 entry for report %d" % n)
            digest = bytes.fromhex(entry["digest"])
            body = be(parse_int(entry.get("head", 0)), 4) + digest + bytes([parse_int(entry.get("tail", 0))])
            check = check_byte(body) ^ (0x55 if entry.get("badCheck") else 0)
            self.put(self.area("sha1") + 26 * (n - 1), body + bytes([check]))
        for key, value in self.desc.get("dailyBytes", {}).items():
            i = int(key)
            if not 0 <= i <= 1830:
                raise DescriptionError("daily byte %d" % i)
            self.put(self.area("dailybytes") + i, bytes([parse_int(value)]))
        for medium in self.desc.get("media", []):
            i = parse_int(medium["slot"])
            if not 0 <= i <= 1830:
                raise DescriptionError("medium slot %d" % i)
            body = (be(parse_int(medium.get("lastReport", 0)), 2) + be(parse_int(medium.get("second", 0)), 2) +
                    be(parse_date(medium.get("date", 0)), 4) + bytes.fromhex(medium.get("digest", "00" * 20)) +
                    bytes([parse_int(medium.get("status", 12))]))
            if len(body) != 29:
                raise DescriptionError("medium digest must be 20 bytes")
            check = check_byte(body) ^ (0x55 if medium.get("badCheck") else 0)
            self.put(self.area("media") + 30 * i, body + bytes([check]))
        markers = self.desc.get("markers", {})
        for n in markers.get("ramResets", []):
            if not 1 <= n <= 200:
                raise DescriptionError("RAM reset marker %d" % n)
            self.put(self.area("markers") + n - 1, b"\0")
        for n in markers.get("dailyReports", []):
            if not 1 <= n <= 1830:
                raise DescriptionError("daily-report marker %d" % n)
            self.put(self.area("markers") + 200 + n - 1, b"\0")

    # Payloads --------------------------------------------------------------
    def daily_payload(self, rec):
        """Returns (payload bytes, the fields stored with their values)."""
        stored = {}
        out = bytearray()

        def amounts(name, width):
            values = [parse_int(v) for v in rec.get(name, [0] * 7)]
            if len(values) != 7:
                raise DescriptionError("%s needs seven amounts" % name)
            stored[name] = values
            for v in values:
                out.extend(bcd(v, width))

        def amount(name, width):
            v = parse_int(rec.get(name, 0))
            stored[name] = v
            out.extend(bcd(v, width))

        def word(name, width):
            v = parse_int(rec.get(name, 0))
            stored[name] = v
            out.extend(be(v, width))

        def date_word(name):
            v = parse_date(rec.get(name, 0))
            stored[name] = v
            out.extend(be(v, 4))

        word("receiptCount", 2)
        word("cancelledCount", 2)
        amounts("grossByRate", 8)
        amount("cancelledAmount", 6)
        word("goodsChanges", 4)
        no_fv = self.has("FLAG_NO_FV_MF")
        if self.has("FLAG_MULTIMODE") and not self.has("FLAG_BILET_2015"):
            variant = "multimode"
            if not no_fv:
                amounts("invoiceGrossByRate", 8)
            word("invoiceCount", 2)
            word("valuationCount", 2)
            amounts("feeByRate", 6)
            amount("grossCounter", 8)
            word("spareWord", 4)
            date_word("saleStart")
            date_word("saleEnd")
        elif self.has("FLAG_MULTIMODE"):
            variant = "multimode-ticket"
            if not no_fv:
                amounts("invoiceGrossByRate", 8)
            word("invoiceCount", 2)
            amount("grossCounter", 8)
            word("spareWord", 4)
            date_word("saleStart")
            date_word("saleEnd")
            word("foreignTicketCount", 2)
            word("ticketCount", 2)
        elif self.has("FLAG_APTEKA"):
            variant = "pharmacy"
            word("valuationCount", 2)
            if self.has("FLAG_APTEKA_EXT"):
                amounts("feeByRate", 6)
            else:
                amount("feeAmount", 6)
            amount("grossCounter", 8)
        elif self.has("FLAG_KWITY_PARKING"):
            variant = "parking"
            amount("grossCounter", 8)
            if self.has("FLAG_HOMOL_2015"):
                word("spareWord", 4)
                date_word("saleStart")
                date_word("saleEnd")
            word("cancelledParkingCount", 2)
        else:
            variant = "standard"
            if not no_fv:
                amounts("invoiceGrossByRate", 8)
                word("invoiceCount", 2)
            if not self.has("FLAG_FM_512K_2015"):
                amount("grossCounter", 8)
            if self.has("FLAG_DATA_STARTSTOP"):
                word("spareWord", 4)
                date_word("saleStart")
                date_word("saleEnd")
            if self.has("FLAG_FM_512K_2015"):
                amount("grossCounter", 8)
        payload = bytes(b ^ 0xFF for b in out)
        link = parse_int(rec.get("linkIndex", 0))
        stored["linkIndex"] = link
        return payload + be(link, 2), stored, variant

    def payload(self, rec):
        kind = rec["type"]
        if "payloadHex" in rec:
            return bytes.fromhex(rec["payloadHex"]), {}, None
        if kind == "daily":
            return self.daily_payload(rec)
        if kind == "vat":
            rates = [parse_int(r) for r in rec["rates"]]
            if len(rates) != 7:
                raise DescriptionError("VAT record needs seven rates")
            return bytes(b ^ 0xFF for r in rates for b in be(r, 2)), {"rates": rates}, None
        if kind == "ramreset":
            body = be(parse_int(rec.get("code", 0)), 2) + be(parse_int(rec.get("second", 0)), 2)
            body += bytes([parse_int(rec.get("extra", 0))])
            check = check_byte(body) ^ (0x55 if rec.get("badCheck") else 0)
            return body + bytes([check]), {}, None
        if kind == "currency":
            raw = cp1250(rec.get("code", ""))
            if len(raw) > 3:
                raise DescriptionError("currency code longer than three characters")
            return raw + b"\0" * (3 - len(raw)), {}, None
        if kind == "fiscal":
            raw = cp1250(rec.get("text", ""))
            if len(raw) > 31:
                raise DescriptionError("fiscalisation text longer than 31 bytes")
            return raw + b"\0", {}, None
        return None, {}, None

    def write_records(self):
        records = self.desc.get("records", [])
        if INDEX_OFFSET + 10 * len(records) > INDEX_LIMIT + 10:
            raise DescriptionError("at most 4276 index entries")
        set2 = self.has("FLAG_ID_SET2")
        cursor = self.base
        for i, rec in enumerate(records):
            kind = rec["type"]
            if "storedType" in rec:
                stored_type = parse_int(rec["storedType"])
            else:
                if kind not in RECORD_TYPES:
                    raise DescriptionError("unknown record type %r" % kind)
                stored_type = RECORD_TYPES[kind][1 if set2 else 0]
                if stored_type is None:
                    raise DescriptionError("record type %r does not exist with FLAG_ID_SET2" % kind)
            payload, stored, variant = (None, {}, None) if rec.get("noPayload") else self.payload(rec)
            if "pointer" in rec:
                pointer = parse_int(rec["pointer"])
                offset = None if pointer == 0xFFFF else self.base + pointer * self.unit
                if payload is not None and offset is not None:
                    self.put(offset, payload)
            elif payload is None:
                pointer, offset = 0xFFFF, None
            else:
                pointer = (cursor - self.base) // self.unit
                if pointer >= 0xFFFF:
                    raise DescriptionError("payload area full")
                offset = cursor
                self.put(offset, payload)
                cursor += (len(payload) + self.unit - 1) // self.unit * self.unit
            date = parse_date(rec.get("date", 0))
            number = parse_int(rec.get("number", 0))
            self.put(INDEX_OFFSET + 10 * i, be(date, 4) + be(number, 2) + be(pointer, 2) +
                     bytes([stored_type, 0]))
            entry = {"index": i, "type": kind, "storedType": stored_type, "date": date,
                     "number": number, "dataOffset": -1 if offset is None else offset}
            if variant:
                entry["variant"] = variant
            if stored:
                entry["stored"] = stored
            self.manifest["entries"].append(entry)

    def build(self):
        self.write_fixed()
        self.write_records()
        return self.data


def apply_damage(image, data, damage):
    """Damages the finished image; returns the new bytes."""
    name, _, arg = damage.partition(":")
    if name == "truncate":
        return data[:parse_int(arg)]
    if name == "start-signature":
        data[0] ^= 0x01
    elif name == "end-signature":
        data[len(data) - 1] ^= 0x01
    elif name == "record-base":
        data[512:516] = be(parse_int(arg), 4)
    elif name == "pointers":
        value = parse_int(arg)
        for e in image.manifest["entries"]:
            data[INDEX_OFFSET + 10 * e["index"] + 6:INDEX_OFFSET + 10 * e["index"] + 8] = be(value, 2)
    elif name == "links":
        value = parse_int(arg)
        for e in image.manifest["entries"]:
            if e.get("variant") and e["dataOffset"] >= 0:
                end = e["dataOffset"] + payload_length(image, e)
                data[end - 2:end] = be(value, 2)
    elif name == "poke":
        offset, _, hexbytes = arg.partition(":")
        raw = bytes.fromhex(hexbytes)
        start = parse_int(offset)
        data[start:start + len(raw)] = raw
    elif name == "fill":
        # fill:OFFSET:LENGTH:BYTE
        offset, length, value = (parse_int(x) for x in arg.split(":"))
        data[offset:offset + length] = bytes([value]) * length
    else:
        raise DescriptionError("unknown damage %r" % damage)
    return data


def payload_length(image, entry):
    rec = image.desc["records"][entry["index"]]
    return len(image.daily_payload(rec)[0])


DEFAULT_DUMP_KEY = "5f1c9e07a3b2d84e6c0f71a9b53e28d4"


def encrypted_dump(data, class_name, key):
    """The dump file of an image: a 128-byte head (the AES initialisation
    vector, the catalogue class name of at most 15 characters ended by a zero
    byte, filler), then the image in AES-128-CBC without padding under the
    key, by the openssl tool."""
    name = class_name.encode("cp1250")[:15]
    if len(data) % 16 != 0:
        raise DescriptionError("a dump holds a whole number of 16-byte blocks, not %d bytes" % len(data))
    if len(key) != 32 or any(c not in "0123456789abcdefABCDEF" for c in key):
        raise DescriptionError("the dump key is 32 hex digits")
    iv = bytes((7 * i + 1) & 0xFF for i in range(16))
    head = iv + name + b"\0"
    head += bytes((i * 13 + 5) & 0xFF for i in range(128 - len(head)))
    try:
        cipher = subprocess.run(["openssl", "enc", "-aes-128-cbc", "-nopad", "-K", key, "-iv", iv.hex()],
                                input=data, check=True, stdout=subprocess.PIPE).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        raise DescriptionError("openssl could not encrypt the dump: %s" % e)
    return head + cipher


def main(argv=None):
    parser = argparse.ArgumentParser(description="Writes a fiscal-memory image from a JSON description.")
    parser.add_argument("description", help="JSON description file, or - for standard input")
    parser.add_argument("output", help="image file to write")
    parser.add_argument("--manifest", help="also write what was placed where, as JSON")
    parser.add_argument("--damage", action="append", default=[],
                        help="damage the image (repeatable): truncate:N, start-signature, end-signature, "
                             "record-base:WORD, pointers:VALUE, links:VALUE, poke:OFFSET:HEX, "
                             "fill:OFFSET:LENGTH:BYTE")
    parser.add_argument("--prefix-flags", action="store_true",
                        help="write the flags as a 4-byte big-endian word before the image (fuzz seeds)")
    parser.add_argument("--dump", metavar="CLASSNAME",
                        help="write the encrypted dump file that a device of this catalogue class saves "
                             "instead of the plain image (needs the openssl tool)")
    parser.add_argument("--dump-key", default=DEFAULT_DUMP_KEY,
                        help="the dump key, 32 hex digits (default: the devices' documented key)")
    args = parser.parse_args(argv)
    try:
        if args.description == "-":
            desc = json.load(sys.stdin)
        else:
            with open(args.description, encoding="utf-8") as f:
                desc = json.load(f)
        image = Image(desc)
        data = image.build()
        for damage in args.damage:
            data = apply_damage(image, data, damage)
        if args.dump is not None:
            data = encrypted_dump(data, args.dump, args.dump_key)
    except (DescriptionError, KeyError, ValueError) as e:
        print("fmimage_gen: %s" % e, file=sys.stderr)
        return 2
    with open(args.output, "wb") as f:
        if args.prefix_flags:
            f.write(be(image.flags, 4))
        f.write(data)
    if args.manifest:
        with open(args.manifest, "w", encoding="utf-8") as f:
            json.dump(image.manifest, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
