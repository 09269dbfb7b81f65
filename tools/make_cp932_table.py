#!/usr/bin/env python3
"""Writes src/userfile/Cp932Table.inc, the code page 932 table of the engine.

    tools/make_cp932_table.py            rewrite the table
    tools/make_cp932_table.py --check    exit 1 when the committed table differs

The table is derived from Python's "cp932" codec, which decodes every byte and
lead/trail pair as Windows does, including the user-defined area (F040 to F9FC
as U+E000 to U+E757) and the five single bytes 0x80, 0xA0, 0xFD, 0xFE and 0xFF.
The encoding direction is the inverse of the decoding one, with Windows' choice
where several codes decode to the same character (see preferred_code), plus the
few characters that encode to a code that decodes to another character.
"""

import argparse
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUTPUT = ROOT / "src" / "userfile" / "Cp932Table.inc"

REPLACEMENT = 0xFFFD

LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAILS = list(range(0x40, 0x7F)) + list(range(0x80, 0xFD))

# The single bytes that Windows maps beyond JIS X 0201; other converters of
# this code page often refuse them or rotate the controls 0x1A, 0x1C, 0x7F.
WINDOWS_SINGLES = {0x80: 0x0080, 0xA0: 0xF8F0, 0xFD: 0xF8F1, 0xFE: 0xF8F2, 0xFF: 0xF8F3}

# The JIS forms that Windows writes as the code of their full-width twin; the
# code decodes to the twin, so these never come back from a decode.
JIS_FORMS = {
    0x301C: 0x8160,  # WAVE DASH, as FULLWIDTH TILDE
    0x2016: 0x8161,  # DOUBLE VERTICAL LINE, as PARALLEL TO
    0x2212: 0x817C,  # MINUS SIGN, as FULLWIDTH HYPHEN-MINUS
    0x00A2: 0x8191,  # CENT SIGN, as FULLWIDTH CENT SIGN
    0x00A3: 0x8192,  # POUND SIGN, as FULLWIDTH POUND SIGN
    0x00AC: 0x81CA,  # NOT SIGN, as FULLWIDTH NOT SIGN
}

# U+F86F, a private-use form of NUMERO SIGN, has always been written as the
# code of that sign; kept so that no name encodes differently than before.
KEPT_ONE_WAY = {0xF86F: 0x8782}


def is_lead(b):
    return 0x81 <= b <= 0x9F or 0xE0 <= b <= 0xFC


def decode_one(data):
    """The one BMP character of data, or None when the codec refuses it."""
    try:
        text = data.decode("cp932")
    except UnicodeDecodeError:
        return None
    if len(text) != 1 or ord(text) > 0xFFFF:
        sys.exit(f"{data.hex()} decodes to {text!r}, not to one character")
    return ord(text)


def preferred_code(codes):
    """Windows' code for a character that several codes decode to.

    The duplicates are the NEC row 13 symbols that JIS X 0208 also holds, and
    the IBM extensions (FA40 to FC4B) that also appear in the NEC selection of
    them (ED40 to EEFC) and partly in NEC row 13. Windows writes the JIS X 0208
    code before NEC row 13, NEC row 13 before the IBM extensions, and the NEC
    selection only for what it alone holds: the lowest code outside ED and EE.
    """
    outside = [c for c in codes if not 0xED00 <= c <= 0xEEFF]
    return min(outside or codes)


def build():
    single = [REPLACEMENT] * 256
    for b in range(256):
        if is_lead(b):
            continue
        c = decode_one(bytes([b]))
        if c is None:
            sys.exit(f"single byte {b:02X} has no character")
        if b < 0x80 and c != b:
            sys.exit(f"byte {b:02X} decodes to U+{c:04X}, not to itself")
        if b in WINDOWS_SINGLES and c != WINDOWS_SINGLES[b]:
            sys.exit(f"byte {b:02X} decodes to U+{c:04X}, not as Windows does")
        single[b] = c

    # A pair without a character reads as one U+FFFD for both bytes.
    pair = []
    for lead in LEADS:
        for trail in TRAILS:
            c = decode_one(bytes([lead, trail]))
            pair.append(REPLACEMENT if c is None else c)

    codes = {}
    for b in range(0x80, 0x100):
        if not is_lead(b):
            codes.setdefault(single[b], []).append(b)
    for i, c in enumerate(pair):
        if c != REPLACEMENT:
            lead, trail = LEADS[i // len(TRAILS)], TRAILS[i % len(TRAILS)]
            codes.setdefault(c, []).append(lead << 8 | trail)
    encode = {c: preferred_code(found) for c, found in codes.items()}

    # The codec's encoder knows exactly the JIS forms beyond the decoded
    # characters; its choice among the duplicates is not Windows' one.
    extra = {}
    for u in range(0x80, 0x10000):
        if 0xD800 <= u <= 0xDFFF or u in encode:
            continue
        try:
            data = chr(u).encode("cp932")
        except UnicodeEncodeError:
            continue
        extra[u] = int.from_bytes(data, "big")
    if extra != JIS_FORMS:
        sys.exit("the codec encodes other characters beyond its decoding: "
                 + ", ".join(f"U+{u:04X}" for u in sorted(extra)))
    for u, code in list(JIS_FORMS.items()) + list(KEPT_ONE_WAY.items()):
        assert u not in encode
        encode[u] = code

    # Anchors of Windows' choice among the duplicates.
    for u, code in {0x2252: 0x81E0, 0x2235: 0x81E6, 0xFFE2: 0x81CA, 0x2160: 0x8754,
                    0x2170: 0xFA40, 0x7E8A: 0xFA5C, 0x3231: 0x878A}.items():
        if encode[u] != code:
            sys.exit(f"U+{u:04X} encodes as {encode[u]:04X}, Windows writes {code:04X}")
    return single, pair, encode


def rows(values, per_line, indent="    "):
    out = []
    for i in range(0, len(values), per_line):
        out.append(indent + ", ".join(values[i:i + per_line]) + ",")
    return out


def hex4(v):
    return f"0x{v:04X}"


def render(single, pair, encode):
    pages = {}
    for u, code in encode.items():
        pages.setdefault(u >> 8, [0] * 256)[u & 0xFF] = code
    page_numbers = sorted(pages)
    page_index = [0] * 256
    for i, page in enumerate(page_numbers):
        page_index[page] = i + 1

    out = [
        "// Code page 932 as Windows converts it, both ways.",
        "// Generated by tools/make_cp932_table.py; run the tool instead of editing.",
        "",
        "namespace Cp932Table {",
        "",
        "// The character of each byte that is not a lead byte (lead bytes: U+FFFD,",
        "// never looked up).",
        "constexpr char16_t kSingleChar[256] = {",
    ]
    out += rows([hex4(c) for c in single], 16)
    out += [
        "};",
        "",
        f"constexpr int kTrailCount = {len(TRAILS)}; // 0x40 to 0x7E and 0x80 to 0xFC",
        "",
        "// The character of each lead/trail pair, by lead index (0x81 to 0x9F as 0 to",
        "// 30, 0xE0 to 0xFC as 31 to 59) times kTrailCount plus trail index; U+FFFD",
        "// for a pair without one.",
        f"constexpr char16_t kPairChar[{len(LEADS)} * kTrailCount] = {{",
    ]
    for li, lead in enumerate(LEADS):
        out.append(f"    // {lead:02X}")
        out += rows([hex4(c) for c in pair[li * len(TRAILS):(li + 1) * len(TRAILS)]], 16)
    out += [
        "};",
        "",
        "// The code of each character from U+0080 up: a single byte, lead << 8 | trail,",
        "// or 0 for a character without one. kEncodePage[u >> 8] is the page of u in",
        "// kEncodeCode; page 0 holds no code. Below U+0080 each character is its own",
        "// byte.",
        "constexpr unsigned char kEncodePage[256] = {",
    ]
    out += rows([str(i) for i in page_index], 16)
    out += [
        "};",
        "",
        f"constexpr unsigned short kEncodeCode[{len(page_numbers) + 1}][256] = {{",
        "    {},",
    ]
    for page in page_numbers:
        out.append(f"    // U+{page:02X}00")
        out.append("    {")
        out += rows([hex4(c) if c else "0" for c in pages[page]], 16, "        ")
        out.append("    },")
    out += [
        "};",
        "",
        "} // namespace Cp932Table",
        "",
    ]
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the committed table instead of writing it")
    parser.add_argument("--output", type=pathlib.Path, default=OUTPUT)
    args = parser.parse_args()

    text = render(*build())
    if args.check:
        current = args.output.read_text(encoding="utf-8") if args.output.exists() else ""
        if current != text:
            print(f"{args.output} is not what tools/make_cp932_table.py writes; run it",
                  file=sys.stderr)
            return 1
        return 0
    with open(args.output, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
