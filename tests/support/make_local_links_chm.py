#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a small compiled help file whose one page names addresses outside
the file: each as a picture and as a style sheet, beside one picture that
is inside the file.

    make_local_links_chm.py OUT.chm ADDRESS...

The objects are stored uncompressed (section 0) and listed in one directory
chunk, which is all a reader needs; nothing here comes from another help
file.
"""
import html
import struct
import sys
import zlib

sys.dont_write_bytecode = True  # nothing written beside the sources
from make_looping_chm import encint  # noqa: E402 (the format's variable-length integer)

CHUNK_LENGTH = 0x1000
ITSF_LENGTH = 0x60
HEADER_SECTION_LENGTH = 0x18
ITSP_LENGTH = 0x54
PMGL_LENGTH = 0x14
LANGUAGE = 0x0804  # simplified Chinese


def png(width, height, rgb):
    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def system_data(title, topic):
    def entry(code, data):
        return struct.pack("<HH", code, len(data)) + data

    return (struct.pack("<I", 3) + entry(2, topic.encode() + b"\0") + entry(3, title.encode() + b"\0")
            + entry(4, struct.pack("<I", LANGUAGE) + bytes(24)))


def page(addresses):
    quoted = [html.escape(address, quote=True) for address in addresses]
    links = "".join(f'<link rel="stylesheet" type="text/css" href="{a}">' for a in quoted)
    pictures = "".join(f'<p><img src="{a}" width="40" height="40"></p>' for a in quoted)
    return (f'<html><head><meta http-equiv="Content-Type" content="text/html; charset=utf-8">'
            f"<title>Local links</title>{links}</head><body><h1>Local links</h1>"
            f'<p><img src="inside.png"></p>{pictures}</body></html>').encode()


def help_file(objects):
    data = b""
    entries = b""
    for name, content in objects:
        encoded = name.encode()
        entries += encint(len(encoded)) + encoded + encint(0) + encint(len(data)) + encint(len(content))
        data += content
    free = CHUNK_LENGTH - PMGL_LENGTH - len(entries) - 2
    if free < 0:
        raise ValueError("too many objects for one directory chunk")
    listing = (b"PMGL" + struct.pack("<IIii", free + 2, 0, -1, -1) + entries + bytes(free)
               + struct.pack("<H", len(objects)))
    directory_offset = ITSF_LENGTH + HEADER_SECTION_LENGTH
    directory_length = ITSP_LENGTH + CHUNK_LENGTH
    data_offset = directory_offset + directory_length
    itsf = (b"ITSF" + struct.pack("<iiiII", 3, ITSF_LENGTH, 1, 0, LANGUAGE) + bytes(32)
            + struct.pack("<QQQQQ", ITSF_LENGTH, HEADER_SECTION_LENGTH, directory_offset, directory_length,
                          data_offset))
    header_section = struct.pack("<IIQII", 0x1FE, 0, data_offset + len(data), 0, 0)
    itsp = (b"ITSP" + struct.pack("<iiiIiiiiiiII", 1, ITSP_LENGTH, 10, CHUNK_LENGTH, 2, 1, -1, 0, 0, -1, 1, LANGUAGE)
            + bytes(32))
    return itsf + header_section + itsp + listing + data


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: make_local_links_chm.py OUT.chm ADDRESS...")
    objects = [("/#SYSTEM", system_data("Local links", "index.html")), ("/index.html", page(sys.argv[2:])),
               ("/inside.png", png(40, 40, (0, 0, 255)))]
    with open(sys.argv[1], "wb") as out:
        out.write(help_file(objects))


if __name__ == "__main__":
    main()
