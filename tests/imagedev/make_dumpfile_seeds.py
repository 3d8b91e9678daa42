#!/usr/bin/env python3
"""Seeds for the dump-file fuzz target, written from the file format: a
fiscal-memory image from tools/fmimage_gen saved plain and as an encrypted
dump (128-byte head: initialisation vector, class name, zero byte, filler;
then the image in AES-128-CBC without padding under the documented default
key, by the openssl tool), each with a header file in another encoding and
line-end style, packed as one input: two bytes (big-endian) with the header
file's length, 0xFFFF when there is none, the header file, then the file.

Usage: make_dumpfile_seeds.py GENERATOR DESCRIPTION OPENSSL OUT_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

DEFAULT_KEY = "5f1c9e07a3b2d84e6c0f71a9b53e28d4"


def pack(body, header):
    if header is None:
        return b"\xff\xff" + body
    return len(header).to_bytes(2, "big") + header + body


def encrypted_dump(openssl, image, work):
    iv = bytes(range(16))
    plain = os.path.join(work, "image.bin")
    with open(plain, "wb") as f:
        f.write(image)
    cipher = subprocess.run([openssl, "enc", "-aes-128-cbc", "-nopad", "-K", DEFAULT_KEY, "-iv", iv.hex(),
                             "-in", plain], check=True, stdout=subprocess.PIPE).stdout
    head = iv + b"MURVA_QT\0"
    head += bytes((i * 7) & 0xFF for i in range(128 - len(head)))
    return head + cipher


def main():
    generator, description, openssl, out_dir = sys.argv[1:5]
    if os.path.isdir(out_dir):
        shutil.rmtree(out_dir)
    os.makedirs(out_dir)
    with tempfile.TemporaryDirectory() as work:
        image_path = os.path.join(work, "standard.fm")
        subprocess.run([sys.executable, generator, description, image_path], check=True)
        with open(image_path, "rb") as f:
            image = f.read()
        seeds = {
            "encrypted-utf8": pack(encrypted_dump(openssl, image, work),
                                   "&cSKLEP \"POD LIPĄ\"\n&cŁÓDŹ\r\n".encode("utf-8")),
            "plain-utf16": pack(image, "\ufeffKasa 1\r\nNIP 111-222-33-44\r\n".encode("utf-16-le")),
            "plain-short-cp1250": pack(image[:1024], "ŻÓŁW\rdwa\n\rtrzy".encode("cp1250")),
            "dump-without-image": pack(image[:128], None),
            "plain-bom-utf8": pack(image[:64], b"\xef\xbb\xbfjeden"),
        }
        for name, data in seeds.items():
            with open(os.path.join(out_dir, name + ".bin"), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
