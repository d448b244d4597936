#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds help/help.chm, the trainer's help file, from the pages under help/.
#
#   tools/make_help.sh
#
# Draws the pages' two pictures (help/images/*.png), compiles help/help.hhp
# with chmcmd (Free Pascal's CHM compiler, Debian fp-utils: run
# "tools/packages.sh install helpfile") and writes help/help.chm, which is
# committed beside its sources. The project file and the pages are GBK: the
# compiler copies the title's bytes into the help file unchanged, and the
# viewer reads them back through the language code 0x804.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
help="$here/help"

fail() { echo "make_help.sh: $*" >&2; exit 1; }
command -v chmcmd >/dev/null || fail "chmcmd not found; install it with: tools/packages.sh install helpfile"
command -v python3 >/dev/null || fail "python3 not found; install it with: tools/packages.sh install tools"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The pictures: a keyboard with one key pressed and the little red flower,
# drawn pixel by pixel so that every byte of them comes from here.
python3 - "$help/images" <<'PY'
import struct, zlib, sys, os

def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))

CLEAR = (0, 0, 0, 0)

def keyboard(x, y):
    # A small keyboard: three rows of grey keys, a space bar, one red key pressed.
    W, H, KEY, GAP, TOP = 220, 86, 16, 3, 6
    if x < 1 or y < 1 or x >= W - 1 or y >= H - 1:
        return (90, 90, 90, 255)
    case = (200, 200, 196, 255)
    for row in range(3):
        ky = TOP + row * (KEY + GAP)
        offset = 8 + row * 8
        if ky <= y < ky + KEY:
            kx = x - offset
            if kx >= 0 and kx % (KEY + GAP) < KEY and kx // (KEY + GAP) < 10:
                index = kx // (KEY + GAP)
                edge = kx % (KEY + GAP) in (0, KEY - 1) or y in (ky, ky + KEY - 1)
                if row == 1 and index == 5:
                    return (120, 20, 20, 255) if edge else (220, 50, 50, 255)
                return (70, 70, 70, 255) if edge else (245, 245, 240, 255)
    sy = TOP + 3 * (KEY + GAP)
    if sy <= y < sy + KEY and 56 <= x < 164:
        edge = x in (56, 163) or y in (sy, sy + KEY - 1)
        return (70, 70, 70, 255) if edge else (245, 245, 240, 255)
    return case

def flower(x, y):
    # The little red flower: five petals round a yellow heart, a green stem.
    cx, cy = 12, 9
    dx, dy = x - cx, y - cy
    if dx * dx + dy * dy <= 6:
        return (250, 210, 40, 255)
    for px, py in ((0, -5), (5, -2), (3, 4), (-3, 4), (-5, -2)):
        ex, ey = dx - px, dy - py
        if ex * ex + ey * ey <= 12:
            return (225, 30, 60, 255)
    if 11 <= x <= 12 and 14 <= y <= 23:
        return (40, 140, 40, 255)
    if 13 <= x <= 17 and y == 19 + (x - 13) // 2 - 2:
        return (40, 140, 40, 255)
    return CLEAR

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
png(os.path.join(out, "keyboard.png"), 220, 86, keyboard)
png(os.path.join(out, "flower.png"), 24, 24, flower)
PY

# chmcmd writes its output beside the project file, so it compiles a copy.
cp -R "$help"/. "$work/"
rm -f "$work/help.chm"
if ! (cd "$work" && chmcmd help.hhp) >"$work/chmcmd.log" 2>&1; then
  cat "$work/chmcmd.log" >&2
  fail "chmcmd failed"
fi
# Some errors (a missing contents file) and every broken link only show in
# the output, with exit code 0.
if grep -Eiq '^(error|warning)|exception' "$work/chmcmd.log"; then
  cat "$work/chmcmd.log" >&2
  fail "chmcmd reported problems"
fi
[ -s "$work/help.chm" ] || fail "chmcmd wrote no help.chm"

# chmcmd stamps the file with the time of compiling in two places: the
# file header and entry 10 of the #SYSTEM data. Both are cleared so that the
# same sources always give the same bytes.
python3 - "$work/help.chm" <<'PY'
import struct, sys

path = sys.argv[1]
data = bytearray(open(path, "rb").read())

def encint(at):
    value = 0
    while True:
        byte = data[at]
        at += 1
        value = (value << 7) | (byte & 0x7F)
        if byte < 0x80:
            return value, at

if data[:4] != b"ITSF" or struct.unpack_from("<I", data, 4)[0] != 3:
    sys.exit("make_help.sh: unexpected help file header")
data[0x10:0x14] = bytes(4)
directory = struct.unpack_from("<Q", data, 0x48)[0]
content = struct.unpack_from("<Q", data, 0x58)[0]
if data[directory:directory + 4] != b"ITSP":
    sys.exit("make_help.sh: unexpected directory header")
header_length, = struct.unpack_from("<I", data, directory + 8)
chunk_size, = struct.unpack_from("<I", data, directory + 0x10)

system = None
chunk = directory + header_length
while data[chunk:chunk + 4] == b"PMGL" and system is None:
    free, = struct.unpack_from("<I", data, chunk + 4)
    at, end = chunk + 0x14, chunk + chunk_size - free
    while at < end:
        length, at = encint(at)
        name = bytes(data[at:at + length])
        at += length
        section, at = encint(at)
        offset, at = encint(at)
        size, at = encint(at)
        if name == b"/#SYSTEM" and section == 0:
            system = (content + offset, size)
            break
    chunk += chunk_size
if system is None:
    sys.exit("make_help.sh: no #SYSTEM data in the help file")

start, size = system
at = start + 4
while at + 4 <= start + size:
    code, length = struct.unpack_from("<HH", data, at)
    if code == 10 and length == 4:
        data[at + 4:at + 8] = bytes(4)
    at += 4 + length
open(path, "wb").write(data)
PY

cp "$work/help.chm" "$help/help.chm"
echo "make_help.sh: wrote help/help.chm"
