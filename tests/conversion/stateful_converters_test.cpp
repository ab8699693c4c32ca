// Properties every stateful converter (the ISO-2022 variants, HZ and the nine
// ISCII versions) must have, checked on real text and on random bytes:
// streaming in random chunks into random small targets equals one call in
// both directions; an error never takes the valid text after it; every
// character of the converter's Unicode set converts and comes back, and no
// other one converts; getNextUChar, clones and resets continue a stream as
// the converter itself would.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/conversion/stateful_test_support.h"
#include "zyl/converter.h"
#include "zyl/set.h"

namespace {

using namespace zyltest;

// A converter, real text in its repertoire, and the bytes that bring its
// decoder back to the initial state wherever it stands (and that decode to a
// line feed last).
struct Sample {
    const char *converter;
    UString text;
    const char *resync;
};

const char16_t kJapanese[] =
    u"今日は朝から雨が降っていたので、駅まで歩くのをやめてバスに乗りました。\n"
    u"会議は午後３時から（東京本社）。Agenda: 1) budget, 2) hiring.\r\n";
const char16_t kKorean[] = u"아침 일찍 시장에 가면 상인들이 물건을 정리합니다. 漢字 ABC\n";
const char16_t kChinese[] = u"清晨，公园里已经有很多人在锻炼身体。颱風過後乂。ABC\n";
const char16_t kIndic[] =
    u"नमस्ते दुनिया। বাংলা ভাষা। ਪੰਜਾਬ ਪੱਕਾ। ગુજરાત ଭାରତ தமிழ் తెలుగు ಕನ್ನಡ മലയാളം\rമലയാളം\n"
    u"\u0958िला 12, ॐ॥\n";  // KA with nukta precomposed: ISCII reads B3 E9 so

const std::vector<Sample> &samples() {
    static const std::vector<Sample> all = [] {
        const char *jpResync = "\x1b(B\n";
        std::vector<Sample> v = {
            {"ISO_2022,locale=ja,version=0", kJapanese, jpResync},
            {"ISO_2022,locale=ja,version=1", UString(kJapanese) + u"丂 Café", jpResync},
            {"ISO_2022,locale=ja,version=2", UString(kJapanese) + u"Καλημέρα έ é 안녕 你们",
             jpResync},
            {"ISO_2022,locale=ja,version=3", UString(kJapanese) + u"ｶﾀｶﾅ ¥", jpResync},
            {"ISO_2022,locale=ja,version=4", UString(kJapanese) + u"ｶﾀｶﾅ ¥", jpResync},
            {"ISO_2022,locale=ko,version=0", kKorean, "\x0f\n"},
            {"ISO_2022,locale=ko,version=1", kKorean, "\x0f\n"},
            {"ISO_2022,locale=zh,version=0", kChinese, "\n"},
            {"ISO_2022,locale=zh,version=1", UString(kChinese) + u"𠀀與", "\n"},
            {"HZ", UString(u"清晨，公园里 ~ ABC\n") + u"年轻人沿着湖边跑步。", "\n~}\n"},
        };
        for (int version = 0; version <= 8; ++version) {
            static const char *const names[] = {
                "ISCII,version=0", "ISCII,version=1", "ISCII,version=2",
                "ISCII,version=3", "ISCII,version=4", "ISCII,version=5",
                "ISCII,version=6", "ISCII,version=7", "ISCII,version=8"};
            v.push_back({names[version], kIndic, "\n"});
        }
        return v;
    }();
    return all;
}

// Real text both ways, in one call and in any pieces; and the operations of
// an instance on it: getNextUChar, clones in the middle, resets.
TEST(StatefulConverters, StreamingEqualsOneCallOnRealText) {
    for (const Sample &sample : samples()) {
        expectRoundTripInAnyPieces(sample.converter, sample.text);
        expectInstanceOperations(sample.converter, sample.text);
        // With unconvertible and ill-formed text in it.
        Converter cnv(sample.converter);
        UString bad = sample.text + u"\uFFFF" + UString(1, u'\xDC00') + u"\U0001F600" +
                      sample.text + UString(1, u'\xD800');
        Result<Bytes> withErrors = encodeInSplits(cnv, bad, sample.converter);
        EXPECT_NE("", withErrors.errors.text) << sample.converter;
    }
}

// Random bytes, drawn mostly from the bytes that matter to the encoding.
Bytes randomBytes(std::mt19937 &random, size_t length) {
    static const char kInteresting[] =
        "\x1b$()*+./%&@ABCDEFGHIJKLMNO\x0e\x0f\n\r~{}\xa1\xef\xf0\xd9"
        "\xe8\xe9\xea\xb3\xc0\xa4!0R;";
    Bytes b;
    while (b.size() < length) {
        uint32_t r = random();
        b += (r & 3) == 0 ? (char)(r >> 8) : kInteresting[(r >> 8) % (sizeof(kInteresting) - 1)];
    }
    return b;
}

// Whatever garbage comes first, the resync bytes bring the decoder back, and
// valid text after them decodes exactly as on its own: no error takes (or
// changes) the text that follows it.
TEST(StatefulConverters, RandomBytesInSplitsAndNoErrorTakesTheTextAfterIt) {
    std::mt19937 random(2022);
    for (const Sample &sample : samples()) {
        Converter cnv(sample.converter);
        Bytes valid = encode(cnv, sample.text).out;
        UString expectedTail = u"\n" + sample.text;
        for (int round = 0; round < 40; ++round) {
            Bytes garbage = randomBytes(random, 1 + random() % 24);
            std::string what = std::string(sample.converter) + " after " + hex(garbage) +
                               " (round " + std::to_string(round) + ")";
            Result<UString> r = decodeInSplits(cnv, garbage + sample.resync + valid, what, 2);
            ASSERT_GE(r.out.size(), expectedTail.size()) << what;
            EXPECT_EQ(hexU(expectedTail), hexU(r.out.substr(r.out.size() - expectedTail.size())))
                << what;
        }
    }
}

// The converter's own round-trip set, checked one code point at a time in
// both ways: members convert and come back, and nothing outside the set
// (with its fallbacks) converts at all.
TEST(StatefulConverters, TheUnicodeSetIsWhatConverts) {
    for (const Sample &sample : samples()) {
        Converter cnv(sample.converter);
        std::string what = sample.converter;
        USet *roundtrip = uset_openEmpty();
        USet *withFallbacks = uset_openEmpty();
        UErrorCode status = U_ZERO_ERROR;
        ucnv_getUnicodeSet(cnv, roundtrip, UCNV_ROUNDTRIP_SET, &status);
        ucnv_getUnicodeSet(cnv, withFallbacks, UCNV_ROUNDTRIP_AND_FALLBACK_SET, &status);
        ASSERT_EQ(U_ZERO_ERROR, status) << what;
        EXPECT_GT(uset_size(roundtrip), 128) << what;
        bool iso2022 = what.compare(0, 8, "ISO_2022") == 0;
        bool iscii = what.compare(0, 5, "ISCII") == 0;
        if (iso2022) {
            // The controls of the encoding and the C1 controls are no
            // characters of it.
            for (UChar32 c : {0x0e, 0x0f, 0x1b, 0x85}) {
                EXPECT_FALSE(uset_contains(withFallbacks, c)) << what << " " << c;
            }
        }
        int checked = 0;
        for (UChar32 c = 0; c <= 0x10ffff; c = c == 0xffff ? 0x20000 : c + 1) {
            if (c >= 0xd800 && c <= 0xdfff) {
                continue;
            }
            bool inSet = uset_contains(roundtrip, c);
            if (!inSet && c > 0xffff && (c & 0xff) != 0) {
                continue;  // outside the BMP, every 256th code point is enough
            }
            // ISCII: the tippi is written as the bindi, and the ZWNJ exists
            // only after a halant.
            if (iscii && (c == 0x0a70 || c == 0x200c)) {
                continue;
            }
            UString one = c <= 0xffff ? UString(1, (char16_t)c)
                                      : UString{(char16_t)(0xd7c0 + (c >> 10)),
                                                (char16_t)(0xdc00 | (c & 0x3ff))};
            Result<Bytes> encoded = encode(cnv, one);
            if (inSet) {
                ASSERT_EQ("", encoded.errors.text) << what << " U+" << std::hex << c;
                Result<UString> back = decode(cnv, encoded.out);
                ASSERT_EQ(hexU(one), hexU(back.out)) << what << " U+" << std::hex << c;
                ++checked;
            } else if (!uset_contains(withFallbacks, c)) {
                ASSERT_NE("", encoded.errors.text) << what << " U+" << std::hex << c;
            }
        }
        EXPECT_GT(checked, 128) << what;
        uset_close(roundtrip);
        uset_close(withFallbacks);
    }
}

// The same characters in one stream: after the first one of a set the rest
// go through the converters' runs, which must write what the one-by-one
// path writes (the decoder, checked against the table converters below,
// tells).
TEST(StatefulConverters, TheWholeSetRoundTripsInOneStream) {
    for (const Sample &sample : samples()) {
        std::string what = sample.converter;
        if (what.compare(0, 5, "ISCII") == 0) {
            continue;  // characters next to each other combine in ISCII
        }
        Converter cnv(sample.converter);
        USet *set = uset_openEmpty();
        UErrorCode status = U_ZERO_ERROR;
        ucnv_getUnicodeSet(cnv, set, UCNV_ROUNDTRIP_SET, &status);
        UString all;
        UChar32 start, end;
        for (int32_t i = 0; uset_getItem(set, i, &start, &end, nullptr, 0, &status) >= 0; ++i) {
            for (UChar32 c = start; c <= end; ++c) {
                if (c <= 0xffff) {
                    all += (char16_t)c;
                } else {
                    all += (char16_t)(0xd7c0 + (c >> 10));
                    all += (char16_t)(0xdc00 | (c & 0x3ff));
                }
            }
            status = U_ZERO_ERROR;
        }
        uset_close(set);
        Result<Bytes> encoded = encode(cnv, all);
        EXPECT_EQ("", encoded.errors.text) << what;
        Result<UString> decoded = decode(cnv, encoded.out);
        EXPECT_EQ("", decoded.errors.text) << what;
        EXPECT_TRUE(all == decoded.out) << what;
        Result<UString> split = decode(cnv, encoded.out, 99, 13);
        EXPECT_TRUE(all == split.out) << what << " in splits";
    }
}

// Every pair of a 94x94 set, decoded by the stateful converter (through its
// runs, in one stream, and one pair per stream) and by the table converter it
// reads the set from, each pair turned into that table's bytes.
TEST(StatefulConverters, PairsDecodeAsTheirTablesDo) {
    enum Mapping { kSevenBit, kRightHalf, kShiftJis };
    struct Case {
        const char *converter;
        const char *designation;  // the bytes before the pairs
        const char *table;
        Mapping mapping;
        uint8_t maxLead;
    };
    const Case cases[] = {
        {"ISO-2022-JP", "\x1b$B", "Shift-JIS", kShiftJis, 0x7e},
        {"ISO-2022-JP-1", "\x1b$(D", "jisx-212", kSevenBit, 0x7e},
        {"ISO-2022-JP-2", "\x1b$A", "orv-5478", kSevenBit, 0x7e},
        {"ISO-2022-JP-2", "\x1b$(C", "ksc_5601", kRightHalf, 0x7e},
        {"ISO-2022-KR", "\x1b$)C\x0e", "orv-949", kRightHalf, 0x7e},
        {"ISO-2022-CN", "\x1b$)A\x0e", "orv-5478", kSevenBit, 0x7e},
        {"ISO-2022-CN-EXT", "\x1b$)E\x0e", "iso-ir-165", kSevenBit, 0x7e},
        {"HZ", "~{", "GBK", kRightHalf, 0x7d},
    };
    for (const Case &c : cases) {
        Converter cnv(c.converter), table(c.table);
        std::string what = std::string(c.converter) + " with " + c.table;
        Bytes designation = c.designation;
        Bytes stream = designation;
        UString expected;
        for (int j1 = 0x21; j1 <= c.maxLead; ++j1) {
            for (int j2 = 0x21; j2 <= 0x7e; ++j2) {
                uint8_t b1 = (uint8_t)j1, b2 = (uint8_t)j2;
                if (c.mapping == kRightHalf) {
                    b1 += 0x80;
                    b2 += 0x80;
                } else if (c.mapping == kShiftJis) {
                    b2 = (uint8_t)(j2 + (j1 & 1 ? (j2 < 0x60 ? 0x1f : 0x20) : 0x7e));
                    int lead = (j1 & 1) ? j1 + 1 : j1;
                    b1 = (uint8_t)(lead < 0x60 ? lead / 2 + 0x70 : lead / 2 + 0xb0);
                }
                Result<UString> fromTable = decode(table, Bytes{char(b1), char(b2)});
                if (!fromTable.errors.text.empty()) {
                    continue;  // not in the set: the general path reports it (cases above)
                }
                Bytes pair{char(j1), char(j2)};
                Result<UString> alone = decode(cnv, designation + pair);
                ASSERT_EQ(hexU(fromTable.out), hexU(alone.out))
                    << what << " " << hex(pair) << " " << alone.errors.text;
                stream += pair;
                expected += fromTable.out;
            }
        }
        Result<UString> whole = decode(cnv, stream);
        EXPECT_EQ("", whole.errors.text) << what;
        EXPECT_TRUE(expected == whole.out) << what;
        EXPECT_GT(expected.size(), 6000u) << what;
    }
}

}  // namespace
