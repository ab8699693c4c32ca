// Script runs: splitting UTF-16 text into runs of one script, where Common and
// Inherited characters join the surrounding run and paired punctuation takes
// the script of the run in which its opening character stood.
#include "foundation/memory.h"
#include "zyl/char_properties.h"

namespace {

const int32_t kParenStackDepth = 32;  // only the most recent openings are kept

struct ParenStackEntry {
    int32_t pairIndex;
    UScriptCode scriptCode;
};

// Opening (even index) and closing (odd index) characters, sorted.
const UChar32 kPairedChars[] = {
    0x0028, 0x0029, 0x003c, 0x003e, 0x005b, 0x005d, 0x007b, 0x007d, 0x00ab, 0x00bb, 0x2018, 0x2019,
    0x201c, 0x201d, 0x2039, 0x203a, 0x3008, 0x3009, 0x300a, 0x300b, 0x300c, 0x300d, 0x300e, 0x300f,
    0x3010, 0x3011, 0x3014, 0x3015, 0x3016, 0x3017, 0x3018, 0x3019, 0x301a, 0x301b};
// The probes in pairIndex rely on this count lying in 32..63, because its starting power of 32 is
// fixed. Changing the table beyond that range means changing the power too.
const int32_t kPairedCount = (int32_t)(sizeof kPairedChars / sizeof kPairedChars[0]);  // 34

// Binary search without comparisons for equality until the end: power is the
// highest power of 2 not above the count, and the first probe covers the rest.
int32_t pairIndex(UChar32 c) {
    int32_t power = 32;
    // For example, U+005B starts at index 2, fails the probes at 18, 10 and 6, succeeds at 4,
    // fails at 5 and so returns 4.
    int32_t index = c >= kPairedChars[kPairedCount - power] ? kPairedCount - power : 0;
    while (power > 1) {
        power >>= 1;
        if (c >= kPairedChars[index + power]) {
            index += power;
        }
    }
    return kPairedChars[index] == c ? index : -1;
}

// Codes up to USCRIPT_INHERITED are neutral and match everything, so only two different real
// scripts end a run.
inline bool sameScript(UScriptCode a, UScriptCode b) {
    return a <= USCRIPT_INHERITED || b <= USCRIPT_INHERITED || a == b;
}

}  // namespace

struct UScriptRunState {
    int32_t textLength;
    // Borrowed from the caller: closing a run frees only the structure, so the text must stay
    // valid while runs are read.
    const UChar *textArray;
    int32_t scriptStart;
    int32_t scriptLimit;
    UScriptCode scriptCode;
    // A ring that parenSP indexes, with -1 for empty. Entries outlive a single run, so a closing
    // character can find an opening from an earlier one.
    ParenStackEntry parenStack[kParenStackDepth];
    int32_t parenSP;
    int32_t pushCount;
    // Number of top entries pushed during the current run; it does not exceed pushCount.
    int32_t fixupCount;
};

namespace {

void push(UScriptRunState *run, int32_t pair, UScriptCode script) {
    // Both counts stop at the depth while parenSP wraps, so a 33rd nested opening overwrites the
    // oldest.
    if (run->pushCount < kParenStackDepth) {
        ++run->pushCount;
    }
    if (run->fixupCount < kParenStackDepth) {
        ++run->fixupCount;
    }
    run->parenSP = (run->parenSP + 1) % kParenStackDepth;
    run->parenStack[run->parenSP].pairIndex = pair;
    run->parenStack[run->parenSP].scriptCode = script;
}

void pop(UScriptRunState *run) {
    if (run->pushCount <= 0) {
        return;
    }
    if (run->fixupCount > 0) {
        --run->fixupCount;
    }
    --run->pushCount;
    run->parenSP = (run->parenSP + kParenStackDepth - 1) % kParenStackDepth;
    if (run->pushCount == 0) {
        run->parenSP = -1;
    }
}

// Gives the openings pushed since the run's script was still neutral the script.
void fixup(UScriptRunState *run, UScriptCode script) {
    // Starts one slot below the oldest entry to change: with parenSP 1 and fixupCount 2 it gives
    // 31, and the loop then fills slots 0 and 1.
    int32_t index = (run->parenSP + kParenStackDepth - run->fixupCount) % kParenStackDepth;
    while (run->fixupCount > 0) {
        --run->fixupCount;
        index = (index + 1) % kParenStackDepth;
        run->parenStack[index].scriptCode = script;
    }
}

}  // namespace

U_CAPI UScriptRun *U_EXPORT2 uscript_openRun(const UChar *src, int32_t length,
                                             UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return nullptr;
    }
    UScriptRun *run = static_cast<UScriptRun *>(uprv_malloc(sizeof(UScriptRun)));
    if (run == nullptr) {
        *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    // This also initializes the fields of the fresh allocation that later calls read.
    uscript_setRunText(run, src, length, pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        uprv_free(run);
        return nullptr;
    }
    return run;
}

U_CAPI void U_EXPORT2 uscript_closeRun(UScriptRun *scriptRun) {
    uprv_free(scriptRun);
}

// Rewinds to the start of the same text. Old stack entries need no clearing, since a pushCount of
// 0 makes them unreachable.
U_CAPI void U_EXPORT2 uscript_resetRun(UScriptRun *run) {
    if (run != nullptr) {
        run->scriptStart = 0;
        run->scriptLimit = 0;
        run->scriptCode = USCRIPT_INVALID_CODE;
        run->parenSP = -1;
        run->pushCount = 0;
        run->fixupCount = 0;
    }
}

U_CAPI void U_EXPORT2 uscript_setRunText(UScriptRun *run, const UChar *src, int32_t length,
                                         UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return;
    }
    // Null text is accepted only with length 0, and length 0 only with null text. A rejected call
    // leaves the run as it was.
    if (run == nullptr || length < 0 || ((src == nullptr) != (length == 0))) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    run->textArray = src;
    run->textLength = length;
    uscript_resetRun(run);
}

// Each call continues at the previous limit and returns false once the text is used up, at once
// for empty text. A run's first character cannot break it, because the script starts as Common, so
// each successful call advances.
U_CAPI UBool U_EXPORT2 uscript_nextRun(UScriptRun *run, int32_t *pRunStart, int32_t *pRunLimit,
                                       UScriptCode *pRunScript) {
    if (run == nullptr || run->scriptLimit >= run->textLength) {
        return false;
    }
    // Openings from earlier runs keep the script they already have.
    run->fixupCount = 0;
    run->scriptCode = USCRIPT_COMMON;
    for (run->scriptStart = run->scriptLimit; run->scriptLimit < run->textLength;
         run->scriptLimit += 1) {
        UChar high = run->textArray[run->scriptLimit];
        UChar32 ch = high;
        if ((high & 0xfc00) == 0xd800 && run->scriptLimit < run->textLength - 1) {
            UChar low = run->textArray[run->scriptLimit + 1];
            if ((low & 0xfc00) == 0xdc00) {
                ch = ((UChar32)high << 10) + low - ((0xd800 << 10) + 0xdc00 - 0x10000);
                // Now on the trail unit; the loop's own increment steps past it. An unpaired
                // surrogate is looked up as itself.
                run->scriptLimit += 1;
            }
        }
        UErrorCode status = U_ZERO_ERROR;
        UScriptCode sc = uscript_getScript(ch, &status);
        int32_t pair = pairIndex(ch);
        if (pair >= 0) {
            if ((pair & 1) == 0) {
                push(run, pair, run->scriptCode);
            } else {
                int32_t openingIndex = pair & ~1;
                // Drops unclosed openings above the match. Without a match the stack ends up empty
                // and the character keeps its own script.
                while (run->pushCount > 0 &&
                       run->parenStack[run->parenSP].pairIndex != openingIndex) {
                    pop(run);
                }
                if (run->pushCount > 0) {
                    sc = run->parenStack[run->parenSP].scriptCode;
                }
            }
        }
        if (sameScript(run->scriptCode, sc)) {
            if (run->scriptCode <= USCRIPT_INHERITED && sc > USCRIPT_INHERITED) {
                run->scriptCode = sc;
                // In "(a" the opening was pushed as Common; the letter makes it Latin, so a later
                // ")" resolves to Latin.
                fixup(run, sc);
            }
            if (pair >= 0 && (pair & 1) != 0) {
                // Popping waits until the character has joined the run. In Latin "a(", Greek "β",
                // then ")", the closing character resolves to Latin and ends the Greek run, and
                // the next call must still find the opening. The runs are 0..2, 2..3 and 3..4.
                pop(run);  // the closing character ends its pair
            }
        } else {
            if (ch >= 0x10000) {
                run->scriptLimit -= 1;  // back to the lead unit of the pair
            }
            break;
        }
    }
    if (pRunStart != nullptr) {
        *pRunStart = run->scriptStart;
    }
    if (pRunLimit != nullptr) {
        *pRunLimit = run->scriptLimit;
    }
    // Text of only Common and Inherited characters comes back as one run marked USCRIPT_COMMON.
    if (pRunScript != nullptr) {
        *pRunScript = run->scriptCode;
    }
    return true;
}
