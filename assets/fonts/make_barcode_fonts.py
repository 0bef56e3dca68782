#!/usr/bin/python3
"""Builds the two barcode fonts of the printouts from the bar patterns of the symbologies.

"Code 128" draws Code 128 symbol values: value v is the character v + 32 below 95, else
v + 100 (so start C is 205, code B 200, stop 206). "Code EAN13" draws EAN-13: the leading digit
character is the left quiet zone and start guard, 'A'-'J' left digits of set A, 'K'-'T' of
set B, '*' the centre guard, 'a'-'j' right digits and '+' the end guard.

Usage: make_barcode_fonts.py OUTPUT_FOLDER   (needs Debian's python3-fontforge)
"""
import os
import sys

import fontforge

MODULE = 40    # font units per narrow bar: 36 pt draws a 13-digit Code 128 within 70 mm
HEIGHT = 800   # bar height in font units

# Code 128 widths (bar, space, bar, space, bar, space[, bar]) of the values 0 to 106.
CODE128 = (
    "212222 222122 222221 121223 121322 131222 122213 122312 132212 221213 "
    "221312 231212 112232 122132 122231 113222 123122 123221 223211 221132 "
    "221231 213212 223112 312131 311222 321122 321221 312212 322112 322211 "
    "212123 212321 232121 111323 131123 131321 112313 132113 132311 211313 "
    "231113 231311 112133 112331 132131 113123 113321 133121 313121 211331 "
    "231131 213113 213311 213131 311123 311321 331121 312113 312311 332111 "
    "314111 221411 431111 111224 111422 121124 121421 141122 141221 112214 "
    "112412 122114 122411 142112 142211 241211 221114 413111 241112 134111 "
    "111242 121142 121241 114212 124112 124211 411212 421112 421211 212141 "
    "214121 412121 111143 111341 131141 114113 114311 411113 411311 113141 "
    "114131 311141 411131 211412 211214 211232 2331112"
).split()

# EAN-13 digit patterns (1 = bar) of sets A (L), B (G) and the right-hand set (R).
EAN_L = "0001101 0011001 0010011 0111101 0100011 0110001 0101111 0111011 0110111 0001011".split()
EAN_G = "0100111 0110011 0011011 0100001 0011101 0111001 0000101 0010001 0001001 0010111".split()
EAN_R = "1110010 1100110 1101100 1000010 1011100 1001110 1010000 1000100 1001000 1110100".split()


def new_font(family, file_stem):
    font = fontforge.font()
    font.encoding = "UnicodeFull"
    font.familyname = family
    font.fontname = file_stem
    font.fullname = family
    font.em = 1000
    font.ascent = HEIGHT
    font.descent = 1000 - HEIGHT
    font.copyright = "Orvanta barcode font, drawn from the public bar patterns of the symbology."
    return font


def bar(glyph, x, width):
    pen = glyph.glyphPen(replace=False)
    pen.moveTo((x, 0))
    pen.lineTo((x, HEIGHT))
    pen.lineTo((x + width, HEIGHT))
    pen.lineTo((x + width, 0))
    pen.closePath()
    pen = None


def glyph_from_widths(font, code, widths):
    glyph = font.createChar(code)
    x = 0
    for i, w in enumerate(widths):
        if i % 2 == 0:
            bar(glyph, x, w * MODULE)
        x += w * MODULE
    glyph.width = x


def glyph_from_bits(font, code, bits, lead=0):
    glyph = font.createChar(code)
    x = lead * MODULE
    for bit in bits:
        if bit == "1":
            bar(glyph, x, MODULE)
        x += MODULE
    glyph.width = x


def code128(folder):
    font = new_font("Code 128", "Code128")
    for value, pattern in enumerate(CODE128):
        code = value + 32 if value < 95 else value + 100
        glyph_from_widths(font, code, [int(c) for c in pattern])
    font.generate(os.path.join(folder, "Code128.ttf"))


def ean13(folder):
    font = new_font("Code EAN13", "CodeEAN13")
    for digit in range(10):
        # Leading digit: a quiet zone of nine modules, then the start guard.
        glyph_from_bits(font, ord("0") + digit, "101", lead=9)
        glyph_from_bits(font, ord("A") + digit, EAN_L[digit])
        glyph_from_bits(font, ord("K") + digit, EAN_G[digit])
        glyph_from_bits(font, ord("a") + digit, EAN_R[digit])
    glyph_from_bits(font, ord("*"), "01010")
    glyph_from_bits(font, ord("+"), "101")
    font.generate(os.path.join(folder, "CodeEAN13.ttf"))


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    code128(out)
    ean13(out)
