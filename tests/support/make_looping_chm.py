#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a copy of a compiled help file whose directory index sends every
name lookup round for ever, while opening and listing the file still work.

    make_looping_chm.py SOURCE.chm LOOPING.chm

One index chunk (PMGI) is appended and made the root of the directory index.
It sends every name beginning with "/" back to itself and names beginning
with "::" to the first listing chunk, so a reader that opens the file
(which looks up only "::" names) and walks the listing chunks finds nothing
wrong, but a lookup of any page by name never ends.
"""
import struct
import sys

HEADER_DIRECTORY_OFFSET = 0x48  # 64-bit: where the directory (ITSP) starts
ITSP_HEADER_LENGTH = 0x08  # 32-bit: where its first chunk starts
ITSP_CHUNK_LENGTH = 0x10  # 32-bit
ITSP_INDEX_DEPTH = 0x18  # 32-bit: 1 for listing chunks only, 2 with an index level
ITSP_INDEX_ROOT = 0x1C  # 32-bit: the chunk a lookup starts from
ITSP_CHUNK_COUNT = 0x2C  # 32-bit


def encint(value):
    """The format's variable-length integer: 7 bits a byte, high bit on all
    but the last byte."""
    groups = [value & 0x7F]
    value >>= 7
    while value:
        groups.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(groups))


def index_entry(name, chunk):
    encoded = name.encode()
    return encint(len(encoded)) + encoded + encint(chunk)


def make_looping(data):
    data = bytearray(data)
    if data[:4] != b"ITSF":
        raise ValueError("not a compiled help file")
    (directory,) = struct.unpack_from("<Q", data, HEADER_DIRECTORY_OFFSET)
    if data[directory:directory + 4] != b"ITSP":
        raise ValueError("no directory where the header says")
    (header_length,) = struct.unpack_from("<I", data, directory + ITSP_HEADER_LENGTH)
    (chunk_length,) = struct.unpack_from("<I", data, directory + ITSP_CHUNK_LENGTH)
    first_chunk = directory + header_length

    # The new chunk goes after the end of the file, on a chunk boundary.
    chunk = -(-(len(data) - first_chunk) // chunk_length)
    data.extend(b"\0" * (first_chunk + chunk * chunk_length - len(data)))

    # Names sort bytewise: "" comes before every "/" name, and "::" after
    # them, so "/..." lands on this very chunk and "::..." on chunk 0.
    entries = index_entry("", chunk) + index_entry("::", 0)
    body = b"PMGI" + struct.pack("<I", chunk_length - 8 - len(entries)) + entries
    data.extend(body + b"\0" * (chunk_length - len(body)))

    struct.pack_into("<I", data, directory + ITSP_INDEX_DEPTH, 2)
    struct.pack_into("<I", data, directory + ITSP_INDEX_ROOT, chunk)
    struct.pack_into("<I", data, directory + ITSP_CHUNK_COUNT, chunk + 1)
    return bytes(data)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_looping_chm.py SOURCE.chm LOOPING.chm")
    with open(sys.argv[1], "rb") as source:
        looping = make_looping(source.read())
    with open(sys.argv[2], "wb") as out:
        out.write(looping)


if __name__ == "__main__":
    main()
