// Punycode (RFC 3492) through the library's internal encoder and decoder:
// the sample strings of RFC 3492 7.1 both ways, with their case flags (an
// upper-case "U+" in the RFC), and the errors of malformed input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idna/punycode.h"
#include "support/utf16_text.h"

namespace {

// A test vector used in both directions: textOf turns the code points into the encoder's input and
// the decoder's expected output.
struct Sample {
    const char *name;
    // The sign can carry the flag because UChar32 is signed and code points are not negative.
    // U+0000 could not be flagged this way.
    std::vector<UChar32> codePoints;  // negative: the case flag is set (RFC "U+")
    const char *punycode;
};

// RFC 3492 7.1.
const Sample kSamples[] = {
    {"(A) Arabic (Egyptian)",
     {0x0644, 0x064A, 0x0647, 0x0645, 0x0627, 0x0628, 0x062A, 0x0643, 0x0644, 0x0645, 0x0648,
      0x0634, 0x0639, 0x0631, 0x0628, 0x064A, 0x061F},
     "egbpdaj6bu4bxfgehfvwxn"},
    {"(B) Chinese (simplified)",
     {0x4ED6, 0x4EEC, 0x4E3A, 0x4EC0, 0x4E48, 0x4E0D, 0x8BF4, 0x4E2D, 0x6587},
     "ihqwcrb4cv8a8dqg056pqjye"},
    {"(C) Chinese (traditional)",
     {0x4ED6, 0x5011, 0x7232, 0x4EC0, 0x9EBD, 0x4E0D, 0x8AAA, 0x4E2D, 0x6587},
     "ihqwctvzc91f659drss3x8bo0yb"},
    {"(D) Czech",
     {-0x0050, 0x0072, 0x006F, 0x010D, 0x0070, 0x0072, 0x006F, 0x0073, 0x0074, 0x011B, 0x006E,
      0x0065,  0x006D, 0x006C, 0x0075, 0x0076, 0x00ED, 0x010D, 0x0065, 0x0073, 0x006B, 0x0079},
     "Proprostnemluvesky-uyb24dma41a"},
    {"(E) Hebrew",
     {0x05DC, 0x05DE, 0x05D4, 0x05D4, 0x05DD, 0x05E4, 0x05E9, 0x05D5, 0x05D8, 0x05DC, 0x05D0,
      0x05DE, 0x05D3, 0x05D1, 0x05E8, 0x05D9, 0x05DD, 0x05E2, 0x05D1, 0x05E8, 0x05D9, 0x05EA},
     "4dbcagdahymbxekheh6e0a7fei0b"},
    {"(F) Hindi (Devanagari)",
     {0x092F, 0x0939, 0x0932, 0x094B, 0x0917, 0x0939, 0x093F, 0x0928, 0x094D, 0x0926,
      0x0940, 0x0915, 0x094D, 0x092F, 0x094B, 0x0902, 0x0928, 0x0939, 0x0940, 0x0902,
      0x092C, 0x094B, 0x0932, 0x0938, 0x0915, 0x0924, 0x0947, 0x0939, 0x0948, 0x0902},
     "i1baa7eci9glrd9b2ae1bj0hfcgg6iyaf8o0a1dig0cd"},
    {"(G) Japanese (kanji and hiragana)",
     {0x306A, 0x305C, 0x307F, 0x3093, 0x306A, 0x65E5, 0x672C, 0x8A9E, 0x3092, 0x8A71, 0x3057,
      0x3066, 0x304F, 0x308C, 0x306A, 0x3044, 0x306E, 0x304B},
     "n8jok5ay5dzabd5bym9f0cm5685rrjetr6pdxa"},
    {"(H) Korean (Hangul syllables)",
     {0xC138, 0xACC4, 0xC758, 0xBAA8, 0xB4E0, 0xC0AC, 0xB78C, 0xB4E4,
      0xC774, 0xD55C, 0xAD6D, 0xC5B4, 0xB97C, 0xC774, 0xD574, 0xD55C,
      0xB2E4, 0xBA74, 0xC5BC, 0xB9C8, 0xB098, 0xC88B, 0xC744, 0xAE4C},
     "989aomsvi5e83db1d2a355cv1e0vak1dwrv93d5xbh15a0dt30a5jpsd879ccm6fea98c"},
    {"(I) Russian (Cyrillic)",
     {-0x043F, 0x043E, 0x0447, 0x0435, 0x043C, 0x0443, 0x0436, 0x0435, 0x043E, 0x043D,
      0x0438,  0x043D, 0x0435, 0x0433, 0x043E, 0x0432, 0x043E, 0x0440, 0x044F, 0x0442,
      0x043F,  0x043E, 0x0440, 0x0443, 0x0441, 0x0441, 0x043A, 0x0438},
     "b1abfaaepdrnnbgefbaDotcwatmq2g4l"},
    {"(J) Spanish",
     {-0x0050, 0x006F, 0x0072, 0x0071,  0x0075, 0x00E9, 0x006E, 0x006F, 0x0070, 0x0075,
      0x0065,  0x0064, 0x0065, 0x006E,  0x0073, 0x0069, 0x006D, 0x0070, 0x006C, 0x0065,
      0x006D,  0x0065, 0x006E, 0x0074,  0x0065, 0x0068, 0x0061, 0x0062, 0x006C, 0x0061,
      0x0072,  0x0065, 0x006E, -0x0045, 0x0073, 0x0070, 0x0061, 0x00F1, 0x006F, 0x006C},
     "PorqunopuedensimplementehablarenEspaol-fmd56a"},
    {"(K) Vietnamese",
     {-0x0054, 0x1EA1, 0x0069, 0x0073, 0x0061, 0x006F,  0x0068, 0x1ECD, 0x006B, 0x0068, 0x00F4,
      0x006E,  0x0067, 0x0074, 0x0068, 0x1EC3, 0x0063,  0x0068, 0x1EC9, 0x006E, 0x00F3, 0x0069,
      0x0074,  0x0069, 0x1EBF, 0x006E, 0x0067, -0x0056, 0x0069, 0x1EC7, 0x0074},
     "TisaohkhngthchnitingVit-kjcr8268qyxafd2f1b9g"},
    {"(L) 3<nen>B<gumi><kinpachi><sensei>",
     {0x0033, 0x5E74, -0x0042, 0x7D44, 0x91D1, 0x516B, 0x5148, 0x751F},
     "3B-ww4c5e180e575a65lsy2b"},
    {"(M) <amuro><namie>-with-SUPER-MONKEYS",
     {0x5B89, 0x5BA4,  0x5948,  0x7F8E,  0x6075,  0x002D,  0x0077,  0x0069,
      0x0074, 0x0068,  0x002D,  -0x0053, -0x0055, -0x0050, -0x0045, -0x0052,
      0x002D, -0x004D, -0x004F, -0x004E, -0x004B, -0x0045, -0x0059, -0x0053},
     "-with-SUPER-MONKEYS-pc58ag80a8qai00g7n9n"},
    {"(N) Hello-Another-Way-<sorezore><no><basho>",
     {-0x0048, 0x0065, 0x006C, 0x006C, 0x006F, 0x002D,  -0x0041, 0x006E, 0x006F,
      0x0074,  0x0068, 0x0065, 0x0072, 0x002D, -0x0057, 0x0061,  0x0079, 0x002D,
      0x305D,  0x308C, 0x305E, 0x308C, 0x306E, 0x5834,  0x6240},
     "Hello-Another-Way--fc4qua05auwb3674vfr0b"},
    {"(O) <hitotsu><yane><no><shita>2",
     {0x3072, 0x3068, 0x3064, 0x5C4B, 0x6839, 0x306E, 0x4E0B, 0x0032},
     "2-u9tlzr9756bt3uc0v"},
    {"(P) Maji<de>Koi<suru>5<byou><mae>",
     {-0x004D, 0x0061, 0x006A, 0x0069, 0x3067, -0x004B, 0x006F, 0x0069, 0x3059, 0x308B, 0x0035,
      0x79D2, 0x524D},
     "MajiKoi5-783gue6qz075azm5e"},
    {"(Q) <pafii>de<runba>",
     {0x30D1, 0x30D5, 0x30A3, 0x30FC, 0x0064, 0x0065, 0x30EB, 0x30F3, 0x30D0},
     "de-jg4avhby1noc0d"},
    {"(R) <sono><supiido><de>",
     {0x305D, 0x306E, 0x30B9, 0x30D4, 0x30FC, 0x30C9, 0x3067},
     "d9juau41awczczp"},
    {"(S) -> $1.00 <-",
     {0x002D, 0x003E, 0x0020, 0x0024, 0x0031, 0x002E, 0x0030, 0x0030, 0x0020, 0x003C, 0x002D},
     "-> $1.00 <--"},
};

// Widens each char to one UTF-16 unit, which is right only for ASCII, and Punycode text is ASCII.
std::u16string ascii(const char *s) {
    return std::u16string(s, s + strlen(s));
}

// Units and flags are parallel: flags[k] belongs to units[k], which is how encoder and decoder
// index them.
struct Text {
    std::u16string units;
    // The encoder gets flags.data(), which std::vector<bool> does not have, so this needs UBool to
    // be a type other than bool.
    std::vector<UBool> flags;  // per unit
};

// Splits the signed numbers of a sample into the code point and its flag.
Text textOf(const Sample &sample) {
    Text t;
    for (UChar32 c : sample.codePoints) {
        std::u16string u = zyltest::fromCodePoint(c < 0 ? -c : c);
        t.units += u;
        t.flags.push_back(c < 0);
        // A supplementary code point takes two units. Without a flag for the second one, the flags
        // after it would be one place off.
        if (u.size() == 2) t.flags.push_back(false);
    }
    return t;
}

// For a letter outside ASCII the flag shows as the case of a digit. In sample (I) only the first
// U+043F is flagged, and that is the upper-case D in its Punycode.
TEST(Punycode, Rfc3492SamplesEncodeWithTheirCaseFlags) {
    for (const Sample &sample : kSamples) {
        Text t = textOf(sample);
        UChar dest[200];
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = zyl::idna::punycodeEncode(t.units.data(), (int32_t)t.units.size(), dest,
                                                   200, t.flags.data(), &status);
        // After a failure the length need not match what is in dest, so the test stops before
        // building a string from it.
        ASSERT_EQ(U_ZERO_ERROR, status) << sample.name;
        EXPECT_EQ(ascii(sample.punycode), std::u16string(dest, length)) << sample.name;
    }
}

TEST(Punycode, Rfc3492SamplesDecodeWithTheirCaseFlags) {
    for (const Sample &sample : kSamples) {
        Text t = textOf(sample);
        std::u16string src = ascii(sample.punycode);
        UChar dest[200];
        // As long as dest, since the decoder writes one flag for each unit.
        UBool flags[200];
        UErrorCode status = U_ZERO_ERROR;
        int32_t length =
            zyl::idna::punycodeDecode(src.data(), (int32_t)src.size(), dest, 200, flags, &status);
        ASSERT_EQ(U_ZERO_ERROR, status) << sample.name;
        // An ASSERT, because equal texts also mean equal lengths, and the loop below indexes
        // t.flags up to length.
        ASSERT_EQ(t.units, std::u16string(dest, length)) << sample.name;
        // Basic letters are restored in their case from the flags; the decoder
        // reports the flags of the code points it inserted.
        for (int32_t k = 0; k < length; ++k) {
            // A basic letter shows its case in the text compared above, so its flag is not
            // checked.
            if (dest[k] >= 0x80) {
                EXPECT_EQ(t.flags[k], flags[k]) << sample.name << " unit " << k;
            }
        }
    }
}

TEST(Punycode, WithoutCaseFlagsBasicLettersKeepTheirCaseAndDigitsAreLowerCase) {
    std::u16string src = u"B\u00FCcher";
    UChar dest[32];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length =
        zyl::idna::punycodeEncode(src.data(), (int32_t)src.size(), dest, 32, nullptr, &status);
    // The basic letters come first, then a delimiter and the delta for U+00FC. With five letters
    // out and position 1 wanted, the delta is (252 - 128) * 6 + 1 = 745. Its digits are 10, 21 and
    // 0, written k, v and a: 10 + 21 * 35 = 745.
    EXPECT_EQ(u"Bcher-kva", std::u16string(dest, length));
    // Decoding accepts either case of a digit.
    std::u16string upper = u"BCHER-KVA";
    length =
        zyl::idna::punycodeDecode(upper.data(), (int32_t)upper.size(), dest, 32, nullptr, &status);
    // The status was not reset after encoding, so this also catches a failure there.
    ASSERT_EQ(U_ZERO_ERROR, status);
    // "KVA" gives the same delta as "kva". Without a flags array the upper-case digits leave no
    // trace, and the inserted letter is lower case.
    EXPECT_EQ(u"B\u00FCCHER", std::u16string(dest, length));
}

TEST(Punycode, SupplementaryCodePointsAreInsertedAtTheirUTF16Position) {
    // Supplementary code points before, between and after BMP ones, so that
    // inserting one must walk over pairs already in place.
    std::u16string src = u"\U0001D11Ea\u00E9\U00010400\u4E2D\U0001F600z";
    // Code points are inserted in ascending order, not in text order, so U+1F600 comes last. Its
    // place is code point 5, but two pairs stand before it, which makes it unit 7. A decoder that
    // took the code point position for a unit index would break a pair.
    UChar encoded[64], decoded[64];
    UBool flags[64];
    UErrorCode status = U_ZERO_ERROR;
    int32_t n =
        zyl::idna::punycodeEncode(src.data(), (int32_t)src.size(), encoded, 64, nullptr, &status);
    // Decodes what was just encoded, so this is a round trip without a fixed Punycode text. The
    // ASSERT that follows covers both calls.
    int32_t m = zyl::idna::punycodeDecode(encoded, n, decoded, 64, flags, &status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ(src, std::u16string(decoded, m));
    // The array has no initial values, so the decoder has to write a flag for the trail unit as
    // well.
    EXPECT_FALSE(flags[1]);  // the trail unit of U+1D11E
}

TEST(Punycode, LengthsAreCountedBeyondTheCapacity) {
    // Chosen by position: a sample inserted before it changes which one is used.
    const Sample &sample = kSamples[7];  // Korean: the longest
    Text t = textOf(sample);
    std::u16string punycode = ascii(sample.punycode);
    // The last value is one unit short of the full text, the largest capacity that must still
    // overflow when encoding.
    for (int32_t capacity : {0, 1, 10, (int32_t)punycode.size() - 1}) {
        UChar dest[200];
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_EQ((int32_t)punycode.size(),
                  zyl::idna::punycodeEncode(t.units.data(), (int32_t)t.units.size(),
                                            capacity ? dest : nullptr, capacity, nullptr, &status));
        EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
        status = U_ZERO_ERROR;
        // The decoded text is much shorter than the Punycode, 24 units here, so the largest
        // capacity of the loop would hold it. It is cut to 23 below to keep the overflow; 0, 1 and
        // 10 are used as they are.
        int32_t units = (int32_t)t.units.size();
        EXPECT_EQ(units, zyl::idna::punycodeDecode(
                             punycode.data(), (int32_t)punycode.size(), capacity ? dest : nullptr,
                             capacity < units ? capacity : units - 1, nullptr, &status));
        EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
    }
    UChar dest[200];
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ((int32_t)punycode.size(),
              zyl::idna::punycodeEncode(t.units.data(), (int32_t)t.units.size(), dest,
                                        (int32_t)punycode.size(), nullptr, &status));
    // With exactly enough room for the text and none for the NUL, the result is complete, so this
    // is a warning and not an error.
    EXPECT_EQ(U_STRING_NOT_TERMINATED_WARNING, status);
}

struct Malformed {
    const char16_t *input;
    UErrorCode expected;
    const char *why;
};

// With no basic letters, the first code point is 128 + i. For "ib9b" the digits 8, 1, 35 and 1
// have the weights 1, 35, 1225 and 12250, which gives i = 55168 and the code point 55296, U+D800.
// Two codes are told apart: U_INVALID_CHAR_FOUND for a unit that may not stand there,
// U_ILLEGAL_CHAR_FOUND for digits that give no valid code point.
const Malformed kMalformedDecoding[] = {
    {u"a\u00E9-abc", U_INVALID_CHAR_FOUND, "a non-ASCII unit in the basic part"},
    {u"abc-d!", U_INVALID_CHAR_FOUND, "a unit that is not a digit"},
    {u"-abc", U_INVALID_CHAR_FOUND, "a leading delimiter is not consumed: '-' is no digit"},
    {u"z", U_ILLEGAL_CHAR_FOUND, "a digit sequence cut short (z is above every threshold)"},
    {u"99999999999", U_ILLEGAL_CHAR_FOUND, "an integer beyond 31 bits"},
    {u"bb00j", U_ILLEGAL_CHAR_FOUND, "U+162B5E: beyond U+10FFFF (i = 1452886)"},
    {u"ib9b", U_ILLEGAL_CHAR_FOUND, "U+D800: a surrogate (i = 55168)"},
};

TEST(Punycode, MalformedInputIsRejected) {
    for (const Malformed &m : kMalformedDecoding) {
        std::u16string src = m.input;
        UChar dest[64];
        UErrorCode status = U_ZERO_ERROR;
        zyl::idna::punycodeDecode(src.data(), (int32_t)src.size(), dest, 64, nullptr, &status);
        EXPECT_EQ(m.expected, status) << m.why;
    }
}

TEST(Punycode, EncodingRejectsUnpairedSurrogatesAndMoreThan200CodePoints) {
    UChar dest[1024];
    for (std::u16string bad : {std::u16string(u"a\xD800"), std::u16string(u"\xDC00z"),
                               std::u16string(u"\xD800\xD800\xDC00")}) {
        UErrorCode status = U_ZERO_ERROR;
        zyl::idna::punycodeEncode(bad.data(), (int32_t)bad.size(), dest, 1024, nullptr, &status);
        EXPECT_EQ(U_INVALID_CHAR_FOUND, status);
    }
    // Exactly at the limit. The buffer of 1024 units leaves room, so the capacity plays no part in
    // either result.
    std::u16string many(200, u'\u00E9');
    UErrorCode status = U_ZERO_ERROR;
    zyl::idna::punycodeEncode(many.data(), (int32_t)many.size(), dest, 1024, nullptr, &status);
    EXPECT_EQ(U_ZERO_ERROR, status) << "200 code points";
    // The additional code point is an ASCII letter: basic code points count towards the limit too.
    many += u'a';
    status = U_ZERO_ERROR;
    zyl::idna::punycodeEncode(many.data(), (int32_t)many.size(), dest, 1024, nullptr, &status);
    EXPECT_EQ(U_INDEX_OUTOFBOUNDS_ERROR, status) << "the 201st code point";
}

}  // namespace
