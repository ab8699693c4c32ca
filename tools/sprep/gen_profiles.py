#!/usr/bin/env python3
"""Writes the StringPrep profile sources of datapkg/sprep/ from the tables of RFC 3454.

    tools/sprep/gen_profiles.py [OUTPUT_DIR]      (default: datapkg/sprep)

RFC 3454 is not on disk; Python's `stringprep` module holds its tables (A.1,
B.1, B.2, C.1.1 .. C.9) as functions over `unicodedata.ucd_3_2_0`. This script
reads them for every code point, checks them against entries copied from the
RFC (the small tables in full, spot checks of A.1 and B.2), and writes one
source per profile in the text format of tools/sprep/README.md. The build
never runs it: its outputs are committed, and zylsprep compiles them.

One repair: `stringprep.map_table_b3` takes `str.lower()` of the running
Python for everything but its exception list, and lowercase mappings added
to Unicode after 3.2 (Georgian U+10A0 -> U+2D00, Cherokee U+13A0 -> U+AB70,
U+04C0 -> U+04CF, U+2132 -> U+214E, U+2183 -> U+2184) lead to characters
unassigned in 3.2, which RFC 3454's B.2 and B.3 do not have. A lowercase
mapping with such a character is dropped here.
"""

import os
import stringprep
import sys
import unicodedata

ucd = unicodedata.ucd_3_2_0
assert ucd.unidata_version == "3.2.0"

MAX = 0x110000
SPACE = [0x0020]


def chars():
    for c in range(MAX):
        yield c, chr(c)


def b3(ch):
    """RFC 3454 B.3 (case folding without normalization) as a string."""
    r = stringprep.b3_exceptions.get(ord(ch))
    if r is not None:
        return r
    lower = ch.lower()
    if any(ucd.category(x) == "Cn" for x in lower):
        return ch  # a lowercase mapping newer than Unicode 3.2 (see the docstring)
    return lower


def b2(ch):
    """RFC 3454 B.2 (case folding for use with NFKC), as stringprep.map_table_b2 builds it."""
    al = b3(ch)
    b = ucd.normalize("NFKC", al)
    bl = "".join(b3(x) for x in b)
    c = ucd.normalize("NFKC", bl)
    return c if b != c else al


def read_tables():
    t = {}
    t["A.1"] = {c for c, ch in chars() if stringprep.in_table_a1(ch)}
    t["B.1"] = {c for c, ch in chars() if stringprep.in_table_b1(ch)}
    b2map = {}
    for c, ch in chars():
        if c in t["A.1"] or 0xD800 <= c <= 0xDFFF:
            continue
        m = b2(ch)
        if m != ch:
            b2map[c] = [ord(x) for x in m]
    t["B.2"] = b2map
    for name, fn in [("C.1.1", stringprep.in_table_c11), ("C.1.2", stringprep.in_table_c12),
                     ("C.2.1", stringprep.in_table_c21), ("C.2.2", stringprep.in_table_c22),
                     ("C.3", stringprep.in_table_c3), ("C.4", stringprep.in_table_c4),
                     ("C.5", stringprep.in_table_c5), ("C.6", stringprep.in_table_c6),
                     ("C.7", stringprep.in_table_c7), ("C.8", stringprep.in_table_c8),
                     ("C.9", stringprep.in_table_c9)]:
        t[name] = {c for c, ch in chars() if fn(ch)}
    return t


def ranges(*spans):
    s = set()
    for span in spans:
        lo, hi = span if isinstance(span, tuple) else (span, span)
        s.update(range(lo, hi + 1))
    return s


# Tables copied from RFC 3454 (sections 5 and appendix B), compared in full.
RFC_TABLES = {
    "B.1": ranges(0x00AD, 0x034F, 0x1806, (0x180B, 0x180D), (0x200B, 0x200D), 0x2060,
                  (0xFE00, 0xFE0F), 0xFEFF),
    "C.1.1": ranges(0x0020),
    "C.1.2": ranges(0x00A0, 0x1680, (0x2000, 0x200B), 0x202F, 0x205F, 0x3000),
    "C.2.1": ranges((0x0000, 0x001F), 0x007F),
    "C.2.2": ranges((0x0080, 0x009F), 0x06DD, 0x070F, 0x180E, 0x200C, 0x200D, 0x2028, 0x2029,
                    (0x2060, 0x2063), (0x206A, 0x206F), 0xFEFF, (0xFFF9, 0xFFFC),
                    (0x1D173, 0x1D17A)),
    "C.3": ranges((0xE000, 0xF8FF), (0xF0000, 0xFFFFD), (0x100000, 0x10FFFD)),
    "C.4": ranges((0xFDD0, 0xFDEF), *[(p + 0xFFFE, p + 0xFFFF) for p in range(0, MAX, 0x10000)]),
    "C.5": ranges((0xD800, 0xDFFF)),
    "C.6": ranges((0xFFF9, 0xFFFD)),
    "C.7": ranges((0x2FF0, 0x2FFB)),
    "C.8": ranges(0x0340, 0x0341, 0x200E, 0x200F, (0x202A, 0x202E), (0x206A, 0x206F)),
    "C.9": ranges(0xE0001, (0xE0020, 0xE007F)),
}

# Entries of RFC 3454 A.1 and B.2 (B.2 as code point -> mapping; None: not in B.2).
RFC_A1_IN = [0x0221, (0x0234), 0x024F, 0x0378, 0x1E9E, 0x2C00, 0x30000, 0xE0000, 0xE0080]
RFC_A1_OUT = [0x0000, 0x0220, 0x0041, 0xFDD0, 0xFFFE, 0xD800, 0xE000, 0xE0001, 0x2FA1D]
RFC_B2 = {
    0x0041: [0x0061], 0x00DF: [0x0073, 0x0073], 0x0130: [0x0069, 0x0307],
    0x0149: [0x02BC, 0x006E], 0x0220: [0x019E], 0x037A: [0x0020, 0x03B9],
    0x03F4: [0x03B8], 0x1FB3: [0x03B1, 0x03B9], 0x20A8: [0x0072, 0x0073],
    0x2121: [0x0074, 0x0065, 0x006C], 0x2163: [0x2173], 0x3371: [0x0068, 0x0070, 0x0061],
    0x33C6: [0x0063, 0x2215, 0x006B, 0x0067], 0xFB00: [0x0066, 0x0066], 0xFF21: [0xFF41],
    0x10400: [0x10428], 0x1D400: [0x0061],
    0x0061: None, 0x04C0: None, 0x10A0: None, 0x13A0: None, 0x2132: None, 0x2183: None,
}


def check(t):
    for name, expected in RFC_TABLES.items():
        if t[name] != expected:
            sys.exit("table %s differs from RFC 3454: extra %s, missing %s" % (
                name, sorted(hex(c) for c in t[name] - expected)[:8],
                sorted(hex(c) for c in expected - t[name])[:8]))
    for c in RFC_A1_IN:
        assert c in t["A.1"], "A.1 lacks U+%04X" % c
    for c in RFC_A1_OUT:
        assert c not in t["A.1"], "A.1 has U+%04X" % c
    for c, m in RFC_B2.items():
        assert t["B.2"].get(c) == m, "B.2 of U+%04X is %s" % (c, t["B.2"].get(c))
    for c, m in t["B.2"].items():
        assert all(ucd.category(chr(x)) != "Cn" for x in m), "B.2 of U+%04X is unassigned" % c


TITLES = {
    "A.1": "Unassigned code points in Unicode 3.2",
    "B.1": "Commonly mapped to nothing",
    "B.2": "Mapping for case-folding used with NFKC",
    "C.1.1": "ASCII space characters",
    "C.1.2": "Non-ASCII space characters",
    "C.2.1": "ASCII control characters",
    "C.2.2": "Non-ASCII control characters",
    "C.3": "Private use",
    "C.4": "Non-character code points",
    "C.5": "Surrogate codes",
    "C.6": "Inappropriate for plain text",
    "C.7": "Inappropriate for canonical representation",
    "C.8": "Change display properties or are deprecated",
    "C.9": "Tagging characters",
}

ALL_C = ["C.3", "C.4", "C.5", "C.6", "C.7", "C.8", "C.9"]


class Profile:
    """maps: (title, {code point: replacement list ([] deletes)}) in order of precedence: a code
    point mapped by an earlier entry keeps that mapping. prohibited: table names or (title, set)."""

    def __init__(self, name, title, about, maps, prohibited, nfkc, bidi):
        self.name, self.title, self.about = name, title, about
        self.maps, self.prohibited, self.nfkc, self.bidi = maps, prohibited, nfkc, bidi


def profiles(t):
    b1 = ("B.1 " + TITLES["B.1"], {c: [] for c in t["B.1"]})
    b2 = ("B.2 " + TITLES["B.2"], t["B.2"])
    nameprep_c = ["C.1.2", "C.2.2"] + ALL_C
    ldap_nothing = ranges(0x00AD, 0x1806, 0x034F, (0x180B, 0x180D), (0xFE00, 0xFE0F), 0xFFFC,
                          (0x0000, 0x0008), (0x000E, 0x001F), (0x007F, 0x0084), (0x0086, 0x009F),
                          0x06DD, 0x070F, 0x180E, (0x200C, 0x200F), (0x202A, 0x202E),
                          (0x2060, 0x2063), (0x206A, 0x206F), 0xFEFF, (0xFFF9, 0xFFFB),
                          (0x1D173, 0x1D17A), 0xE0001, (0xE0020, 0xE007F), 0x200B)
    ldap_space = ranges((0x0009, 0x000D), 0x0085, 0x00A0, 0x1680, (0x2000, 0x200A),
                        (0x2028, 0x2029), 0x202F, 0x205F, 0x3000)
    ldap_maps = [("RFC 4518 2.2: mapped to nothing", {c: [] for c in ldap_nothing}),
                 ("RFC 4518 2.2: mapped to SPACE", {c: SPACE for c in ldap_space})]
    ldap_prohibited = ["C.3", "C.4", "C.5", "C.8", ("RFC 4518 2.4: REPLACEMENT CHARACTER",
                                                    ranges(0xFFFD))]
    ldap_about = [
        "RFC 4518 2.4 prohibits unassigned code points outright; here they are unassigned,",
        "so that callers following it leave the allow-unassigned option off. The",
        "insignificant space and digit handling of RFC 4518 2.6 is the application's.",
        "RFC 4518 ignores bidirectional text: no bidi check."]
    return [
        Profile("uidna", "RFC 3491 nameprep, the profile of IDNA (RFC 3490)", [],
                [b1, b2], nameprep_c, True, True),
        Profile("nodeprep", "RFC 3920 Nodeprep, for XMPP node identifiers", [],
                [b1, b2],
                ["C.1.1", "C.1.2", "C.2.1", "C.2.2"] + ALL_C +
                [("RFC 3920 A.5: the characters \" & ' / : < > @",
                  ranges(0x22, 0x26, 0x27, 0x2F, 0x3A, 0x3C, 0x3E, 0x40))],
                True, True),
        Profile("resourceprep", "RFC 3920 Resourceprep, for XMPP resource identifiers", [],
                [b1], ["C.1.2", "C.2.1", "C.2.2"] + ALL_C, True, True),
        Profile("saslprep", "RFC 4013 SASLprep, for user names and passwords",
                ["U+200B is in B.1 and C.1.2: it is mapped to nothing (B.1 comes first)."],
                [b1, ("C.1.2 " + TITLES["C.1.2"] + ": mapped to SPACE",
                      {c: SPACE for c in t["C.1.2"]})],
                ["C.1.2", "C.2.1", "C.2.2"] + ALL_C, True, True),
        Profile("trace", "RFC 4505 trace, for anonymous SASL trace information", [],
                [], ["C.2.1", "C.2.2", "C.3", "C.4", "C.5", "C.6", "C.8", "C.9"], False, True),
        Profile("ldap", "RFC 4518 LDAP string preparation (exact matching)", ldap_about,
                ldap_maps, ldap_prohibited, True, False),
        Profile("ldapci", "RFC 4518 LDAP string preparation with case folding (case ignore)",
                ldap_about, ldap_maps + [b2], ldap_prohibited, True, False),
        Profile("iscsi", "RFC 3722 iSCSI names", [],
                [b1, b2],
                ["C.1.1", "C.1.2", "C.2.1", "C.2.2"] + ALL_C +
                [("RFC 3722 6.1: IDEOGRAPHIC FULL STOP", ranges(0x3002)),
                 ("RFC 3722 6.2: ASCII other than - . : digits and letters",
                  ranges((0x00, 0x2C), 0x2F, (0x3B, 0x40), (0x5B, 0x60), (0x7B, 0x7F)))],
                True, True),
        Profile("nfs4cs", "RFC 3530 nfs4_cs_prep, for case-sensitive NFS version 4 strings",
                ["RFC 3530 12.2 names no normalization form and no bidi check."],
                [b1], ALL_C, False, False),
        Profile("nfs4cis", "RFC 3530 nfs4_cis_prep, for case-insensitive NFS version 4 strings",
                [], [b1, b2], nameprep_c, True, True),
        Profile("nfs4mixed",
                "RFC 3530 nfs4_mixed_prep, the prefix (before \"@\") of NFS version 4 mixed "
                "strings", ["The suffix (after \"@\") is prepared with uidna (nameprep)."],
                [b1], nameprep_c, True, True),
    ]


def runs(codes, key=lambda c: None):
    """Maximal runs [start, end] of consecutive code points with equal key."""
    out = []
    for c in sorted(codes):
        if out and out[-1][1] == c - 1 and key(out[-1][0]) == key(c):
            out[-1][1] = c
        else:
            out.append([c, c])
    return out


def hexcp(c):
    return "%04X" % c


def span(run):
    return hexcp(run[0]) if run[0] == run[1] else "%s..%s" % (hexcp(run[0]), hexcp(run[1]))


def write_profile(p, t, out_dir):
    lines = [
        "# Generated by tools/sprep/gen_profiles.py from RFC 3454's tables (Python's stringprep "
        "over unicodedata.ucd_3_2_0); do not edit.",
        "#",
        "# %s: %s." % (p.name, p.title),
        "# Unassigned: A.1. Mapped: %s." % (", ".join(title for title, _ in p.maps) or "nothing"),
        "# Prohibited: %s." % ", ".join(x if isinstance(x, str) else x[0] for x in p.prohibited),
        "# Normalization: %s. Bidi check (RFC 3454 6): %s." % (
            "NFKC (Unicode 3.2)" if p.nfkc else "none", "yes" if p.bidi else "no"),
    ]
    lines += ["# " + a for a in p.about]
    lines += ["", "unicode-version 3.2.0", "normalize " + ("nfkc" if p.nfkc else "none"),
              "check-bidi " + ("yes" if p.bidi else "no"), "",
              "# A.1 " + TITLES["A.1"]]
    lines += ["unassigned " + span(r) for r in runs(t["A.1"])]
    mapped = {}
    for title, table in p.maps:
        lines += ["", "# " + title]
        mine = {c: m for c, m in table.items() if c not in mapped}
        taken = sorted(c for c in table if c in mapped)
        if taken:
            lines += ["# (mapped above already: %s)" % ", ".join(span(r) for r in runs(taken))]
        for r in runs(mine, key=lambda c: tuple(mine[c])):
            m = mine[r[0]]
            if m:
                lines.append("map %s > %s" % (span(r), " ".join(hexcp(x) for x in m)))
            else:
                lines.append("delete " + span(r))
        mapped.update(mine)
    for x in p.prohibited:
        title, codes = (x + " " + TITLES[x], t[x]) if isinstance(x, str) else x
        lines += ["", "# " + title]
        lines += ["prohibited " + span(r) for r in runs(codes)]
    with open(os.path.join(out_dir, p.name + ".txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "datapkg",
                                                                  "sprep")
    t = read_tables()
    check(t)
    for p in profiles(t):
        write_profile(p, t, out_dir)


if __name__ == "__main__":
    main()
