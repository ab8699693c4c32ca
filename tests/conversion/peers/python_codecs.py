# Writes what Python's codecs do with every single byte, every byte pair after
# a byte that is no character alone, and every code point of the BMP (and the
# given extra ranges), for charsets_python_test.cpp, which compares our
# converters with it. Strict decoding and encoding; a failure writes no line.
#
#   python3 python_codecs.py OUT CODEC[:LO-HI...] ...
#
# OUT gets, per codec, "= CODEC" and then lines "D BYTES CP..." (decoded) and
# "E CP BYTES" (encoded), hex.
import sys


def dump(codec, ranges, w):
    w('= %s\n' % codec)
    leads = []
    for b in range(256):
        try:
            text = bytes([b]).decode(codec)
        except UnicodeDecodeError:
            if b >= 0x80:
                leads.append(b)
            continue
        w('D %02x %s\n' % (b, ' '.join('%04X' % ord(c) for c in text)))
    for b in leads:
        for c in range(256):
            try:
                text = bytes([b, c]).decode(codec)
            except UnicodeDecodeError:
                continue
            w('D %02x%02x %s\n' % (b, c, ' '.join('%04X' % ord(ch) for ch in text)))
    for lo, hi in [(0, 0xFFFF)] + ranges:
        for cp in range(lo, hi + 1):
            if 0xD800 <= cp <= 0xDFFF:
                continue
            try:
                w('E %04X %s\n' % (cp, chr(cp).encode(codec).hex()))
            except UnicodeEncodeError:
                pass


def main():
    with open(sys.argv[1], 'w') as out:
        for arg in sys.argv[2:]:
            parts = arg.split(':')
            ranges = [tuple(int(x, 16) for x in r.split('-')) for r in parts[1:]]
            dump(parts[0], ranges, out.write)


main()
