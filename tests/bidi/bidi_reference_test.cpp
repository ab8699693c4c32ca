// Random strings of bidi classes resolved by UBiDi and by a plain model of
// UAX #9 written here rule by rule (P2-P3, X1-X10, W1-W7, N1-N2, I1-I2, L1,
// L2), without state tables. Explicit codes and BN are removed by X9 in the
// model, so their own levels are not compared; every other character's
// level and the visual order of lines without them are.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bidi_notation.h"

namespace {

enum Cls { L, R, EN, ES, ET, AN, CS, B, S, WS, ON, LRE, LRO, AL, RLE, RLO, PDF, NSM, BN };

bool removedByX9(int c) {
    return c == LRE || c == LRO || c == RLE || c == RLO || c == PDF || c == BN;
}
bool isNeutral(int c) {
    return c == B || c == S || c == WS || c == ON;
}

// The model: levels of one paragraph (ending at a B or the text end).
void resolveParagraph(const std::vector<int> &cls, int begin, int end, int paraLevel,
                      std::vector<int> &levels) {
    // X1-X9: the embedding of each character; removed ones marked -1.
    struct Entry {
        int level;
        int override;  // -1 none, else L or R
        bool valid;
    };
    std::vector<Entry> stack;
    int level = paraLevel, override = -1;
    std::vector<int> type(cls.begin() + begin, cls.begin() + end);
    const int n = end - begin;
    std::vector<int> lev(n, -1);
    for (int i = 0; i < n; ++i) {
        int c = type[i];
        if (c == RLE || c == LRE || c == RLO || c == LRO) {
            int next = (c == RLE || c == RLO) ? (level + 1) | 1 : (level + 2) & ~1;
            bool valid = next <= 61;
            stack.push_back({level, override, valid});
            if (valid) {
                level = next;
                override = c == RLO ? R : c == LRO ? L : -1;
            }
        } else if (c == PDF) {
            if (!stack.empty()) {
                Entry e = stack.back();
                stack.pop_back();
                if (e.valid) {
                    level = e.level;
                    override = e.override;
                }
            }
        } else if (c != BN) {
            lev[i] = level;
            if (c == B) lev[i] = paraLevel;
            if (override >= 0 && c != B) type[i] = override;
        }
    }
    // X10: level runs over the characters that remain.
    std::vector<int> idx;
    for (int i = 0; i < n; ++i) {
        if (!removedByX9(cls[begin + i])) idx.push_back(i);
    }
    const std::vector<int> embedding = lev;  // X10 looks at these, not the resolved levels
    size_t r = 0;
    while (r < idx.size()) {
        size_t e = r;
        while (e + 1 < idx.size() && embedding[idx[e + 1]] == embedding[idx[r]]) ++e;
        int runLevel = embedding[idx[r]];
        int before = r == 0 ? paraLevel : embedding[idx[r - 1]];
        int after = e + 1 == idx.size() ? paraLevel : embedding[idx[e + 1]];
        int sor = std::max(before, runLevel) & 1 ? R : L;
        int eor = std::max(after, runLevel) & 1 ? R : L;
        std::vector<int *> t;
        for (size_t k = r; k <= e; ++k) t.push_back(&type[idx[k]]);
        const int m = (int)t.size();
        // W1
        for (int k = 0; k < m; ++k) {
            if (*t[k] == NSM) *t[k] = k == 0 ? sor : *t[k - 1];
        }
        // W2
        for (int k = 0; k < m; ++k) {
            if (*t[k] != EN) continue;
            int strong = sor;
            for (int j = k - 1; j >= 0; --j) {
                if (*t[j] == L || *t[j] == R || *t[j] == AL) {
                    strong = *t[j];
                    break;
                }
            }
            if (strong == AL) *t[k] = AN;
        }
        // W3
        for (int k = 0; k < m; ++k) {
            if (*t[k] == AL) *t[k] = R;
        }
        // W4
        for (int k = 1; k + 1 < m; ++k) {
            if (*t[k] == ES && *t[k - 1] == EN && *t[k + 1] == EN) *t[k] = EN;
            if (*t[k] == CS && *t[k - 1] == EN && *t[k + 1] == EN) *t[k] = EN;
            if (*t[k] == CS && *t[k - 1] == AN && *t[k + 1] == AN) *t[k] = AN;
        }
        // W5
        for (int k = 0; k < m; ++k) {
            if (*t[k] != ET) continue;
            int j = k;
            while (j < m && *t[j] == ET) ++j;
            bool nextToEN = (k > 0 && *t[k - 1] == EN) || (j < m && *t[j] == EN);
            for (int q = k; q < j; ++q) *t[q] = nextToEN ? EN : ET;
            k = j - 1;
        }
        // W6
        for (int k = 0; k < m; ++k) {
            if (*t[k] == ES || *t[k] == ET || *t[k] == CS) *t[k] = ON;
        }
        // W7
        for (int k = 0; k < m; ++k) {
            if (*t[k] != EN) continue;
            int strong = sor;
            for (int j = k - 1; j >= 0; --j) {
                if (*t[j] == L || *t[j] == R) {
                    strong = *t[j];
                    break;
                }
            }
            if (strong == L) *t[k] = L;
        }
        // N1, N2
        auto strongOf = [](int c) { return c == L ? L : R; };  // EN and AN count as R
        for (int k = 0; k < m; ++k) {
            if (!isNeutral(*t[k])) continue;
            int j = k;
            while (j < m && isNeutral(*t[j])) ++j;
            int left = k == 0 ? sor : strongOf(*t[k - 1]);
            int right = j == m ? eor : strongOf(*t[j]);
            int dir = left == right ? left : (runLevel & 1 ? R : L);
            for (int q = k; q < j; ++q) *t[q] = dir;
            k = j - 1;
        }
        // I1, I2
        for (size_t k = r; k <= e; ++k) {
            int i = idx[k];
            int c = type[i];
            if ((runLevel & 1) == 0) {
                lev[i] = runLevel + (c == R ? 1 : (c == AN || c == EN) ? 2 : 0);
            } else {
                lev[i] = runLevel + ((c == L || c == EN || c == AN) ? 1 : 0);
            }
        }
        r = e + 1;
    }
    // L1 (the paragraph is one line): S and B, and whitespace before them or
    // at the end, get the paragraph level; removed characters are skipped.
    bool trailing = true;
    for (int i = n - 1; i >= 0; --i) {
        int c = cls[begin + i];
        if (removedByX9(c)) continue;
        if (c == S || c == B) {
            lev[i] = paraLevel;
            trailing = true;
        } else if (c == WS && trailing) {
            lev[i] = paraLevel;
        } else {
            trailing = false;
        }
    }
    for (int i = 0; i < n; ++i) levels[begin + i] = lev[i];
}

// paraLevel 0..1, or -1 / -2 for the default levels LTR / RTL.
std::vector<int> modelLevels(const std::vector<int> &cls, int paraLevel) {
    std::vector<int> levels(cls.size(), -1);
    int begin = 0;
    const int n = (int)cls.size();
    while (begin < n) {
        int end = begin;
        while (end < n && cls[end] != B) ++end;
        if (end < n) ++end;  // the separator belongs to its paragraph
        int level = paraLevel;
        if (paraLevel < 0) {  // P2, P3
            level = paraLevel == -2 ? 1 : 0;
            for (int i = begin; i < end; ++i) {
                if (cls[i] == L || cls[i] == R || cls[i] == AL) {
                    level = cls[i] == L ? 0 : 1;
                    break;
                }
            }
        }
        resolveParagraph(cls, begin, end, level, levels);
        begin = end;
    }
    return levels;
}

// L2: the visual order of one line.
std::vector<int> modelVisualOrder(const std::vector<int> &levels) {
    std::vector<int> order(levels.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = (int)i;
    if (levels.empty()) return order;
    int maxLevel = *std::max_element(levels.begin(), levels.end());
    int minOdd = *std::min_element(levels.begin(), levels.end()) | 1;
    const size_t n = levels.size();
    for (int level = maxLevel; level >= minOdd; --level) {
        size_t i = 0;
        while (i < n) {
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < n && levels[order[j]] >= level) ++j;
            std::reverse(order.begin() + i, order.begin() + j);
            i = j;
        }
    }
    return order;
}

// Text units that stand for classes: U+E000 + class.
UCharDirection U_CALLCONV privateClass(const void *, UChar32 c) {
    return c >= 0xe000 && c <= 0xe012 ? (UCharDirection)(c - 0xe000)
                                      : (UCharDirection)U_BIDI_CLASS_DEFAULT;
}

TEST(BiDiReference, RandomClassStrings) {
    std::mt19937 rng(20270101);
    zyltest::BiDiPtr b = zyltest::openBiDi();
    UErrorCode status = U_ZERO_ERROR;
    ubidi_setClassCallback(b.get(), privateClass, nullptr, nullptr, nullptr, &status);
    // Weighted towards the classes that interact the most.
    const int kAlphabet[] = {L,  L,  R,   R, AL, EN,  EN,  AN,  ES,  ET,  CS, WS,
                             WS, ON, NSM, S, B,  LRE, RLE, LRO, RLO, PDF, BN};
    int compared = 0;
    for (int iteration = 0; iteration < 50000; ++iteration) {
        const bool withExplicit = iteration % 2 == 1;
        const int length = 1 + (int)(rng() % 24);
        std::vector<int> cls;
        std::u16string text;
        for (int i = 0; i < length; ++i) {
            int c;
            do {
                c = kAlphabet[rng() % (sizeof(kAlphabet) / sizeof(kAlphabet[0]))];
            } while (!withExplicit && removedByX9(c));
            cls.push_back(c);
            text += (char16_t)(0xe000 + c);
        }
        const int modelLevel = (int)(rng() % 4) - 2;
        const UBiDiLevel level = modelLevel == -1   ? UBIDI_DEFAULT_LTR
                                 : modelLevel == -2 ? UBIDI_DEFAULT_RTL
                                                    : (UBiDiLevel)modelLevel;
        ubidi_setPara(b.get(), text.data(), length, level, nullptr, &status);
        ASSERT_EQ(U_ZERO_ERROR, status);
        const UBiDiLevel *levels = ubidi_getLevels(b.get(), &status);
        ASSERT_EQ(U_ZERO_ERROR, status);
        std::vector<int> expected = modelLevels(cls, modelLevel);
        const UBiDiDirection direction = ubidi_getDirection(b.get());
        std::string desc;
        for (int c : cls) desc += std::to_string(c) + " ";
        bool hasB = false, hasRemoved = false;
        for (int i = 0; i < length; ++i) {
            hasB |= cls[i] == B && i + 1 < length;
            hasRemoved |= removedByX9(cls[i]);
            if (removedByX9(cls[i])) continue;
            if (direction == UBIDI_MIXED) {
                ASSERT_EQ(expected[i], levels[i])
                    << "classes " << desc << "level " << modelLevel << " ours "
                    << zyltest::levelString(levels, length) << " model " <<
                    [&] {
                        std::string m;
                        for (int v : expected) m += (char)(v < 0 ? '-' : '0' + v);
                        return m;
                    }()
                    << " at " << i;
            } else {
                // Text of one direction is not resolved: all of it is at the
                // paragraph level, and the model must agree on the direction
                // of every character (so the visual order is the same).
                ASSERT_EQ(direction, expected[i] & 1) << "classes " << desc << " at " << i;
            }
        }
        // One line without removed characters: the visual order too.
        if (!hasB && !hasRemoved && direction == UBIDI_MIXED) {
            std::vector<int32_t> map = zyltest::visualMap(b.get());
            std::vector<int> order = modelVisualOrder(expected);
            ASSERT_EQ(std::vector<int32_t>(order.begin(), order.end()), map) << desc;
            ++compared;
        }
    }
    EXPECT_GT(compared, 10000);  // the visual order was checked, not only levels
}

}  // namespace
