"""Pictures of EAN-13 barcodes as PNG files, for the still-picture camera (murvo --camera-images).

Pure Python: the bars are drawn module by module, black on white with the quiet zones the
standard asks for, and written as an 8-bit grey PNG.
"""
import struct
import zlib

_L = ["0001101", "0011001", "0010011", "0111101", "0100011", "0110001", "0101111", "0111011", "0110111", "0001011"]
_R = ["".join("1" if b == "0" else "0" for b in code) for code in _L]
_G = [code[::-1] for code in _R]
# Which of the left six digits use the G set, by the first digit.
_PARITY = ["LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG", "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"]


def ean13_check_digit(first12):
    total = sum(int(d) * (3 if i % 2 else 1) for i, d in enumerate(first12))
    return str((10 - total % 10) % 10)


def ean13_modules(digits):
    """The bar pattern ("1" = black module) of 12 digits plus check digit, or of 13 checked ones."""
    if len(digits) == 12:
        digits += ean13_check_digit(digits)
    if len(digits) != 13 or not digits.isdigit() or ean13_check_digit(digits[:12]) != digits[12]:
        raise ValueError("not an EAN-13 number: %r" % digits)
    parity = _PARITY[int(digits[0])]
    left = "".join((_L if parity[i] == "L" else _G)[int(d)] for i, d in enumerate(digits[1:7]))
    right = "".join(_R[int(d)] for d in digits[7:])
    return "101" + left + "01010" + right + "101"


def _png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)  # 8-bit grey
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def write_ean13(path, digits, module=4, height=200, margin=40, readable=True):
    """Writes the barcode of `digits` to `path` on a white card with a grey surround. An
    unreadable one has its centre guard wiped out: it looks the same to a person, but no
    reader will take it (a scanner shown on it stays open)."""
    bars = ean13_modules(digits)
    if not readable:
        bars = bars[:45] + "00000" + bars[50:]
    modules = "0" * 11 + bars + "0" * 11
    line = bytes(0 if m == "1" else 255 for m in modules for _ in range(module))
    surround = 190
    width = len(line) + 2 * margin
    rows = [bytes([surround]) * width for _ in range(margin)]
    rows += [bytes([surround]) * margin + line + bytes([surround]) * margin for _ in range(height)]
    rows += [bytes([surround]) * width for _ in range(margin)]
    with open(path, "wb") as f:
        f.write(_png(width, len(rows), rows))
