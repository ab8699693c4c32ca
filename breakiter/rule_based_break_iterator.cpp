// RuleBasedBreakIterator: runs the state tables of compiled break rules over
// a UText, caches the boundaries of dictionary runs and answers the random
// access operations (following, preceding, isBoundary) by resynchronising
// through the reverse or safe tables.
#include <string.h>

#include "breakiter/break_data.h"
#include "breakiter/language_break_engine.h"
#include "breakiter/rule_builder.h"
#include "data/trie.h"
#include "foundation/memory.h"
#include "foundation/vector.h"
#include "strings/utext_utf8.h"
#include "zyl/break_iterator.h"

U_NAMESPACE_BEGIN

namespace {

// The size createBufferClone needs at an 8-byte-aligned address; callers
// size their buffers by U_BRK_SAFECLONE_BUFFERSIZE (this plus 8).
constexpr int32_t kBufferCloneSize = 224;
static_assert(U_BRK_SAFECLONE_BUFFERSIZE == kBufferCloneSize + 8, "buffer clone size");

const UChar kEmptyText[1] = {0};

enum RunMode { kRunStart, kRunText, kRunEnd };

// ---- The forward run's parts ----

// What a forward run found: the boundary (DONE when there was no code point
// to read), the tag index of the rule that made it, the dictionary
// characters met and, when there were some, where the run started; and the
// last code point it read (stopIndex -1: not known), with its category value
// and length packed as the iterator keeps them (fStopChar).
struct ForwardRun {
    int32_t boundary;
    int32_t tagIdx;
    int32_t dictionaryChars;
    int32_t start;
    int32_t stopIndex;
    uint32_t stopChar;
};

// The last code point a run read is, with most rules, the one at the
// boundary it found: the next run reads it first. Its value and length.
inline uint32_t packStopChar(uint32_t value, int32_t length) {
    return value | ((uint32_t)length << 16);
}
inline uint32_t stopCharValue(uint32_t stopChar) {
    return stopChar & 0xffff;
}
inline int32_t stopCharLength(uint32_t stopChar) {
    return (int32_t)(stopChar >> 16);
}

// The rules as the wrapper prepares them for the run (RBBIRunTable).
struct FastRules {
    const uint8_t *categories;
    const UTrie *trie;
    const char *rows;
    uint32_t startOffset;

    explicit FastRules(const RBBIRunTable &t)
        : categories(t.categories), trie(t.trie), rows(t.rows), startOffset(t.startRow) {}

    const RBBIStateTableRow *startRow() const { return rowAt((uint16_t)startOffset); }
    const RBBIStateTableRow *rowAt(uint16_t next) const {
        return reinterpret_cast<const RBBIStateTableRow *>(rows + 2 * (size_t)next);
    }
    static uint16_t kind(const RBBIStateTableRow *row) { return (uint16_t)row->fReserved; }
    // A value of the table (for any BMP code point, surrogates included) or
    // the trie's in the table's form.
    uint32_t bmp(UChar32 c) const { return categories[c]; }
    uint32_t any(UChar32 c) const {
        if (c <= 0xffff) {
            return categories[c];
        }
        uint16_t value = utrie_lookup16(trie, c);
        uint32_t category = value & ~RBBI_DICTIONARY_FLAG;
        return (value & RBBI_DICTIONARY_FLAG) != 0 ? category | RBBI_BMP_DICTIONARY_FLAG : category;
    }
    static uint32_t column(uint32_t value) { return value & ~RBBI_BMP_DICTIONARY_FLAG; }
    static int32_t dictionary(uint32_t value) { return (int32_t)(value >> 7); }
};

// The rules as the block holds them: state numbers and the trie.
struct PlainRules {
    const UTrie *trie;
    const char *rows;
    uint32_t rowLen;

    const RBBIStateTableRow *startRow() const { return rowAt(RBBI_START_STATE); }
    const RBBIStateTableRow *rowAt(uint16_t next) const {
        return reinterpret_cast<const RBBIStateTableRow *>(rows + (size_t)rowLen * next);
    }
    static uint16_t kind(const RBBIStateTableRow *row) { return rbbiRowKind(row); }
    uint32_t bmp(UChar32 c) const { return utrie_lookup16(trie, c); }
    uint32_t any(UChar32 c) const { return utrie_lookup16(trie, c); }
    static uint32_t column(uint32_t value) { return value & ~RBBI_DICTIONARY_FLAG; }
    static int32_t dictionary(uint32_t value) { return (value & RBBI_DICTIONARY_FLAG) != 0; }
};

// The positions a run keeps: where it started, the end of its first code
// point (the piece when no rule matches), the boundary so far and the
// position of a pending lookahead rule's "/".
template <class Position>
struct RunMarks {
    Position start, afterFirst, result, lookahead;
};

// Any UText through its chunks. Positions are offsets in the current chunk,
// turned into native indexes only when the run is about to leave the chunk
// or ends: with UTF-8 text that saves a native-index search for every
// accepting state and for the final repositioning.
class ChunkReader {
public:
    // An offset in the current chunk (>= 0), or a native index n as -1 - n.
    // One integer rather than a pair: the run copies positions at every
    // boundary, and a pair written as two halves and read back whole stalls
    // the store-to-load forwarding of x86 cores.
    typedef int32_t Position;

    explicit ChunkReader(UText *text)
        : text_(text), chunk_(text->chunkContents), offset_(text->chunkOffset),
          length_(text->chunkLength) {}

    Position here() const { return offset_; }

    // The first code point of a run: chunks neither take nor leave a stop
    // character (see handleNext).
    template <class Rules>
    bool first(const Rules &rules, uint32_t &value, RunMarks<Position> &marks, int32_t, uint32_t) {
        return next(rules, value, marks);
    }
    static void stop(ForwardRun &, uint32_t) {}

    // Reads the next code point's category value (false at the end).
    template <class Rules>
    bool next(const Rules &rules, uint32_t &value, RunMarks<Position> &marks) {
        if (offset_ < length_) {
            UChar u = chunk_[offset_];
            if (!U16_IS_SURROGATE(u)) {
                ++offset_;
                value = rules.bmp(u);
                return true;
            }
        }
        // A pair, or another chunk: the marks become native indexes first.
        resolve(marks.start);
        resolve(marks.afterFirst);
        resolve(marks.result);
        resolve(marks.lookahead);
        text_->chunkOffset = offset_;
        UChar32 c = utext_next32(text_);
        chunk_ = text_->chunkContents;
        offset_ = text_->chunkOffset;
        length_ = text_->chunkLength;
        if (c == U_SENTINEL) {
            return false;
        }
        value = rules.any(c);
        return true;
    }

    int32_t native(Position &p) {
        resolve(p);
        return -1 - p;
    }

    // Leaves the text at p and returns its native index.
    int32_t finish(Position p) {
        if (p >= 0) {
            // In the current chunk: repositioned without a search.
            text_->chunkOffset = p;
            return (int32_t)UTEXT_GETNATIVEINDEX(text_);
        }
        text_->chunkOffset = offset_;
        UTEXT_SETNATIVEINDEX(text_, -1 - p);
        return -1 - p;
    }

private:
    void resolve(Position &p) {
        if (p >= 0) {
            text_->chunkOffset = p;
            p = -1 - (int32_t)UTEXT_GETNATIVEINDEX(text_);
        }
    }

    UText *text_;
    const UChar *chunk_;
    int32_t offset_;
    int32_t length_;
};

// A UTF-8 UText through its bytes, decoded as its chunks would hold them;
// positions are native indexes. The text is left at the boundary without
// converting anything (utf8TextMoveTo).
class Utf8Reader {
public:
    typedef int32_t Position;

    Utf8Reader(UText *text, const uint8_t *bytes, int32_t length)
        : text_(text), bytes_(bytes), index_((int32_t)UTEXT_GETNATIVEINDEX(text)), length_(length) {
    }

    Position here() const { return index_; }

    // The first code point of a run: the one the last run stopped at when
    // the run starts there (stopIndex), without decoding it again.
    template <class Rules>
    bool first(const Rules &rules, uint32_t &value, RunMarks<Position> &marks, int32_t stopIndex,
               uint32_t stopChar) {
        if (index_ == stopIndex && index_ < length_) {
            last_ = index_;
            index_ += stopCharLength(stopChar);
            value = stopCharValue(stopChar);
            return true;
        }
        return next(rules, value, marks);
    }
    // The last code point read, whose value is value.
    void stop(ForwardRun &run, uint32_t value) const {
        run.stopIndex = last_;
        run.stopChar = packStopChar(value, index_ - last_);
    }

    template <class Rules>
    bool next(const Rules &rules, uint32_t &value, RunMarks<Position> &) {
        if (index_ >= length_) {
            return false;
        }
        last_ = index_;
        uint8_t b = bytes_[index_];
        if (b < 0x80) {
            ++index_;
            value = rules.bmp(b);
            return true;
        }
        value = rules.any(utf8TextNext(bytes_, index_, length_));
        return true;
    }

    static int32_t native(Position p) { return p; }

    int32_t finish(Position p) {
        utf8TextMoveTo(text_, p);
        return p;
    }

private:
    UText *text_;
    const uint8_t *bytes_;
    int32_t index_;
    int32_t length_;
    int32_t last_ = -1;  // the start of the last code point read
};

// The forward run over reader with rules (see handleNext).
template <class Reader, class Rules>
ForwardRun runForward(Reader &reader, const Rules &rules, uint32_t flags, int32_t stopIndex,
                      uint32_t stopChar) {
    typedef typename Reader::Position Position;
    const Position start = reader.here();
    RunMarks<Position> marks = {start, start, start, start};
    uint32_t value;
    if (!reader.first(rules, value, marks, stopIndex, stopChar)) {
        return {RuleBasedBreakIterator::DONE, 0, 0, 0, -1, 0};
    }
    marks.afterFirst = reader.here();
    marks.result = marks.afterFirst;  // stays so when nothing matches: one code point
    marks.lookahead = marks.afterFirst;
    const bool hardBreak = (flags & RBBI_LOOKAHEAD_HARD_BREAK) != 0;
    const RBBIStateTableRow *row = rules.startRow();
    int32_t tagIdx = 0;
    int32_t lookaheadStatus = 0;
    int32_t lookaheadTagIdx = 0;
    int32_t dictionaryChars = 0;

    // The general row: a boundary (unless in the start step), a lookahead
    // rule's "/" or its completion. True when a completed lookahead ends the
    // run at once (the hard-break flag).
    auto general = [&](bool startStep) {
        if (row->fAccepting == -1 && !startStep) {
            marks.result = reader.here();
            tagIdx = row->fTagIdx;
        }
        if (row->fLookAhead != 0) {
            if (lookaheadStatus != 0 && row->fAccepting == lookaheadStatus) {
                // The lookahead rule is complete: the boundary is at its "/".
                marks.result = marks.lookahead;
                tagIdx = lookaheadTagIdx;
                lookaheadStatus = 0;
                return hardBreak;
            }
            marks.lookahead = reader.here();
            lookaheadStatus = row->fLookAhead;
            lookaheadTagIdx = row->fTagIdx;
        } else if (row->fAccepting != 0) {
            lookaheadStatus = 0;
        }
        return false;
    };
    // One step on a column; false when the run is over.
    auto step = [&](uint32_t column) {
        uint16_t next = row->fNextState[column];  // the stop state is 0 in both forms
        row = rules.rowAt(next);
        uint16_t kind = Rules::kind(row);
        if (kind == RBBI_ROW_BOUNDARY) {
            marks.result = reader.here();
            tagIdx = row->fTagIdx;
            lookaheadStatus = 0;
        } else if (kind != RBBI_ROW_PASS && general(false)) {
            return false;
        }
        return next != RBBI_STOP_STATE;
    };

    bool going = true;
    if ((flags & RBBI_BOF_REQUIRED) != 0) {
        // The beginning-of-input step, before the first character: it makes
        // no boundary of its own.
        uint16_t next = row->fNextState[RBBI_BEGIN_OF_INPUT_CATEGORY];
        row = rules.rowAt(next);
        going = (Rules::kind(row) == RBBI_ROW_PASS || !general(true)) && next != RBBI_STOP_STATE;
    }
    if (going) {
        for (;;) {
            dictionaryChars += Rules::dictionary(value);
            if (!step(Rules::column(value))) {
                break;
            }
            if (!reader.next(rules, value, marks)) {
                // The end of the text: one step on the end-of-input category; a
                // lookahead rule still pending past the last boundary then
                // counts at its "/".
                if (step(RBBI_END_OF_INPUT_CATEGORY) && lookaheadStatus != 0 &&
                    reader.native(marks.lookahead) > reader.native(marks.result)) {
                    marks.result = marks.lookahead;
                    tagIdx = lookaheadTagIdx;
                }
                break;
            }
        }
    }

    ForwardRun run;
    // value is still that of the last code point read (a read at the end of
    // the text changes neither).
    reader.stop(run, value);
    run.tagIdx = tagIdx;
    run.dictionaryChars = dictionaryChars;
    run.start = dictionaryChars > 0 ? reader.native(marks.start) : 0;
    run.boundary = reader.finish(marks.result);
    return run;
}

// The forward run over a UTF-8 text's bytes (utf8 set) or over the chunks.
template <class Rules>
inline ForwardRun runText(UText *text, const uint8_t *utf8, int32_t utf8Length, const Rules &rules,
                          uint32_t flags, int32_t stopIndex, uint32_t stopChar) {
    if (utf8 != nullptr) {
        Utf8Reader reader(text, utf8, utf8Length);
        return runForward(reader, rules, flags, stopIndex, stopChar);
    }
    ChunkReader reader(text);
    return runForward(reader, rules, flags, stopIndex, stopChar);
}

}  // namespace

// The iterator keeps within the size callers reserve for buffer clones.
struct BreakIteratorAccess {
    static_assert(sizeof(RuleBasedBreakIterator) <= kBufferCloneSize, "iterator too large");
};

ZYL_DEFINE_CLASS_ID(RuleBasedBreakIterator)

void RuleBasedBreakIterator::init() {
    fText = nullptr;
    fCharIter = nullptr;
    fSCharIter = nullptr;
    fDCharIter = nullptr;
    fData = nullptr;
    fLastRuleStatusIndex = 0;
    fLastStatusIndexValid = true;
    fDictionaryCharCount = 0;
    fCachedBreakPositions = nullptr;
    fNumCachedBreakPositions = 0;
    fPositionInCache = 0;
    fLanguageBreakEngines = nullptr;
    fUnhandledBreakEngine = nullptr;
    // Iterators made from rules or data directly hand their dictionary runs
    // to the engines as words are; creation by kind sets the kind.
    fBreakType = UBRK_WORD;
    fRunStart = 0;
    fStopIndex = -1;
    fStopChar = 0;
    // Until a text is set the iterator walks an empty one.
    UErrorCode status = U_ZERO_ERROR;
    fText = utext_openUChars(nullptr, kEmptyText, 0, &status);
    fDCharIter = new UCharCharacterIterator(kEmptyText, 0);
    fCharIter = fDCharIter;
}

RuleBasedBreakIterator::RuleBasedBreakIterator() {
    init();
}

RuleBasedBreakIterator::RuleBasedBreakIterator(const RuleBasedBreakIterator &that)
    : BreakIterator(that) {
    init();
    *this = that;
}

RuleBasedBreakIterator::RuleBasedBreakIterator(UDataMemory *image, UErrorCode &status) {
    init();
    if (U_FAILURE(status)) {
        udata_close(image);
        return;
    }
    RBBIDataWrapper *data = new RBBIDataWrapper(image, status);
    if (data == nullptr) {
        udata_close(image);
        status = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    takeData(data, status);
}

RuleBasedBreakIterator::RuleBasedBreakIterator(RBBIDataHeader *block, UErrorCode &status) {
    init();
    if (U_FAILURE(status)) {
        uprv_free(block);
        return;
    }
    // A block built in memory by the rule compiler: its length field is ours.
    int32_t length = block != nullptr ? (int32_t)block->fLength : 0;
    RBBIDataWrapper *data = new RBBIDataWrapper(block, length, true, status);
    if (data == nullptr) {
        uprv_free(block);
        status = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    takeData(data, status);
}

RuleBasedBreakIterator::RuleBasedBreakIterator(const uint8_t *compiledRules, uint32_t ruleLength,
                                               UErrorCode &status) {
    init();
    if (U_FAILURE(status)) {
        return;
    }
    if (compiledRules == nullptr || ruleLength < RBBI_DATA_HEADER_SIZE ||
        ruleLength > (uint32_t)INT32_MAX) {
        status = compiledRules == nullptr ? U_ILLEGAL_ARGUMENT_ERROR : U_INVALID_FORMAT_ERROR;
        return;
    }
    // A private, aligned copy: the caller's bytes may go away or be unaligned.
    RBBIDataHeader *copy = static_cast<RBBIDataHeader *>(uprv_malloc(ruleLength));
    if (copy == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    memcpy(copy, compiledRules, ruleLength);
    RBBIDataWrapper *data = new RBBIDataWrapper(copy, (int32_t)ruleLength, true, status);
    if (data == nullptr) {
        uprv_free(copy);
        status = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    takeData(data, status);
}

RuleBasedBreakIterator::RuleBasedBreakIterator(const UnicodeString &rules, UParseError &parseError,
                                               UErrorCode &status) {
    init();
    if (U_FAILURE(status)) {
        return;
    }
    RuleBasedBreakIterator *compiled = RBBIRuleBuilder::compileRules(rules, &parseError, status);
    if (U_SUCCESS(status) && compiled != nullptr) {
        *this = *compiled;
    }
    delete compiled;
}

void RuleBasedBreakIterator::takeData(RBBIDataWrapper *data, UErrorCode &status) {
    if (U_FAILURE(status)) {
        data->removeReference();
        return;
    }
    if (fText == nullptr || fDCharIter == nullptr) {
        data->removeReference();
        status = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    fData = data;
}

RuleBasedBreakIterator::~RuleBasedBreakIterator() {
    if (fCharIter != fSCharIter && fCharIter != fDCharIter) {
        delete fCharIter;
    }
    delete fSCharIter;
    delete fDCharIter;
    utext_close(fText);
    if (fData != nullptr) {
        fData->removeReference();
    }
    uprv_free(fCachedBreakPositions);
    delete fLanguageBreakEngines;
    delete fUnhandledBreakEngine;
}

RuleBasedBreakIterator &RuleBasedBreakIterator::operator=(const RuleBasedBreakIterator &that) {
    if (this == &that) {
        return *this;
    }
    BreakIterator::operator=(that);
    reset();
    fBreakType = that.fBreakType;
    // Engines found by this iterator may not suit the other's rules.
    delete fLanguageBreakEngines;
    fLanguageBreakEngines = nullptr;
    UErrorCode status = U_ZERO_ERROR;
    fText = utext_clone(fText, that.fText, false, true, &status);
    if (fCharIter != fSCharIter && fCharIter != fDCharIter) {
        delete fCharIter;
    }
    fCharIter = that.fCharIter != nullptr ? that.fCharIter->clone() : nullptr;
    if (fCharIter == nullptr) {
        fCharIter = fDCharIter;
    }
    if (fData != nullptr) {
        fData->removeReference();
        fData = nullptr;
    }
    if (that.fData != nullptr) {
        fData = that.fData->addReference();
    }
    fLastRuleStatusIndex = that.fLastRuleStatusIndex;
    fLastStatusIndexValid = that.fLastStatusIndexValid;
    return *this;
}

UBool RuleBasedBreakIterator::operator==(const BreakIterator &that) const {
    if (that.getDynamicClassID() != getDynamicClassID()) {
        return false;
    }
    const RuleBasedBreakIterator &other = static_cast<const RuleBasedBreakIterator &>(that);
    if (!utext_equals(fText, other.fText)) {
        return false;
    }
    return fData == other.fData ||
           (fData != nullptr && other.fData != nullptr && *fData == *other.fData);
}

BreakIterator *RuleBasedBreakIterator::clone() const {
    return new RuleBasedBreakIterator(*this);
}

int32_t RuleBasedBreakIterator::hashCode() const {
    return fData != nullptr ? fData->hashCode() : 0;
}

const UnicodeString &RuleBasedBreakIterator::getRules() const {
    if (fData != nullptr) {
        return fData->getRuleSourceString();
    }
    // A shared empty string for iterators without data; it never changes.
    static const UnicodeString *const empty = new UnicodeString();
    return *empty;
}

const uint8_t *RuleBasedBreakIterator::getBinaryRules(uint32_t &length) {
    if (fData == nullptr) {
        length = 0;
        return nullptr;
    }
    length = fData->fHeader->fLength;
    return reinterpret_cast<const uint8_t *>(fData->fHeader);
}

// ---- Text ----

CharacterIterator &RuleBasedBreakIterator::getText() const {
    return *fCharIter;
}

UText *RuleBasedBreakIterator::getUText(UText *fillIn, UErrorCode &status) const {
    return utext_clone(fillIn, fText, false, true, &status);
}

void RuleBasedBreakIterator::setText(UText *ut, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return;
    }
    reset();
    fText = utext_clone(fText, ut, false, true, &status);
    if (fDCharIter == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    if (fCharIter != fSCharIter && fCharIter != fDCharIter) {
        delete fCharIter;
    }
    fCharIter = fDCharIter;
    first();
}

void RuleBasedBreakIterator::setText(const UnicodeString &newText) {
    UErrorCode status = U_ZERO_ERROR;
    reset();
    fText = utext_openConstUnicodeString(fText, &newText, &status);
    if (fSCharIter == nullptr) {
        fSCharIter = new StringCharacterIterator(newText);
    } else {
        fSCharIter->setText(newText);
    }
    if (fCharIter != fSCharIter && fCharIter != fDCharIter) {
        delete fCharIter;
    }
    fCharIter = fSCharIter != nullptr ? static_cast<CharacterIterator *>(fSCharIter) : fDCharIter;
    first();
}

void RuleBasedBreakIterator::adoptText(CharacterIterator *newText) {
    if (fCharIter != fSCharIter && fCharIter != fDCharIter) {
        delete fCharIter;
    }
    fCharIter = newText;
    reset();
    UErrorCode status = U_ZERO_ERROR;
    if (newText == nullptr || newText->startIndex() != 0) {
        // Native indexes of a UText start at 0: an iterator over a part of a
        // text cannot be walked; the text becomes empty.
        fText = utext_openUChars(fText, kEmptyText, 0, &status);
    } else {
        fText = utext_openCharacterIterator(fText, newText, &status);
    }
    if (fCharIter == nullptr) {
        fCharIter = fDCharIter;
    }
    first();
}

// ---- Movement ----

int32_t RuleBasedBreakIterator::current() const {
    return fText != nullptr ? (int32_t)UTEXT_GETNATIVEINDEX(fText) : 0;
}

int32_t RuleBasedBreakIterator::first() {
    reset();
    fLastRuleStatusIndex = 0;
    fLastStatusIndexValid = true;
    if (fText != nullptr) {
        utext_setNativeIndex(fText, 0);
    }
    return 0;
}

int32_t RuleBasedBreakIterator::last() {
    reset();
    if (fText == nullptr) {
        fLastRuleStatusIndex = 0;
        fLastStatusIndexValid = true;
        return DONE;
    }
    fLastStatusIndexValid = false;
    int32_t pos = (int32_t)utext_nativeLength(fText);
    utext_setNativeIndex(fText, pos);
    return pos;
}

int32_t RuleBasedBreakIterator::next(int32_t n) {
    int32_t result = current();
    while (n > 0) {
        result = next();
        --n;
    }
    while (n < 0) {
        result = previous();
        ++n;
    }
    return result;
}

int32_t RuleBasedBreakIterator::next() {
    if (fCachedBreakPositions != nullptr) {
        if (fPositionInCache < fNumCachedBreakPositions - 1) {
            // Inside a dictionary run: the status stays that of the run.
            int32_t pos = fCachedBreakPositions[++fPositionInCache];
            utext_setNativeIndex(fText, pos);
            return pos;
        }
        reset();
    }
    if (fData == nullptr) {
        return DONE;
    }
    fDictionaryCharCount = 0;
    int32_t result = handleNext(fData->fForwardTable);
    if (fDictionaryCharCount > 0) {
        result = checkDictionary(fRunStart, result, false);
    }
    return result;
}

int32_t RuleBasedBreakIterator::previous() {
    if (fCachedBreakPositions != nullptr) {
        if (fPositionInCache > 0) {
            --fPositionInCache;
            // The first entry is the run's start, whose status is not the run's.
            if (fPositionInCache <= 0) {
                fLastStatusIndexValid = false;
            }
            int32_t pos = fCachedBreakPositions[fPositionInCache];
            utext_setNativeIndex(fText, pos);
            return pos;
        }
        reset();
    }
    if (fText == nullptr || fData == nullptr || current() == 0) {
        fLastRuleStatusIndex = 0;
        fLastStatusIndexValid = true;
        return DONE;
    }
    if (fData->fForwardTable == nullptr) {
        // Without forward rules every code point is a piece of its own
        // (handleNext), whatever reverse rules the data has: one code point
        // back is the previous boundary.
        fLastRuleStatusIndex = 0;
        fLastStatusIndexValid = true;
        UTEXT_PREVIOUS32(fText);
        return current();
    }
    if (fData->fSafeRevTable != nullptr || fData->fSafeFwdTable != nullptr) {
        // Exact reverse rules: the backward run finds the boundary itself.
        int32_t startPos = current();
        fDictionaryCharCount = 0;
        int32_t result = handlePrevious(fData->fReverseTable);
        if (fDictionaryCharCount > 0) {
            result = checkDictionary(result, startPos, true);
        }
        return result;
    }
    return previousWithForwardWalk();
}

// Rules without safe tables: the reverse rules only find a position at or
// before the previous boundary from which the forward rules are in step; the
// forward rules then walk up to the start position.
int32_t RuleBasedBreakIterator::previousWithForwardWalk() {
    int32_t start = current();
    UTEXT_PREVIOUS32(fText);
    int32_t lastResult = handlePrevious(fData->fReverseTable);
    if (lastResult == DONE) {
        lastResult = 0;
        utext_setNativeIndex(fText, 0);
    }
    int32_t lastTag = 0;
    UBool breakTagValid = false;
    for (;;) {
        int32_t result = next();
        if (result == DONE || result >= start) {
            break;
        }
        lastResult = result;
        lastTag = fLastRuleStatusIndex;
        breakTagValid = true;
    }
    fLastRuleStatusIndex = lastTag;
    fLastStatusIndexValid = breakTagValid;
    // The walk may have cached a dictionary run that holds the result: point
    // the cache at it, or drop a cache the result lies outside of.
    if (fCachedBreakPositions != nullptr) {
        int32_t i = 0;
        while (i < fNumCachedBreakPositions && fCachedBreakPositions[i] < lastResult) {
            ++i;
        }
        if (i < fNumCachedBreakPositions && fCachedBreakPositions[i] == lastResult) {
            fPositionInCache = i;
        } else {
            reset();
        }
    }
    utext_setNativeIndex(fText, lastResult);
    return lastResult;
}

int32_t RuleBasedBreakIterator::following(int32_t offset) {
    if (fCachedBreakPositions != nullptr) {
        if (offset >= fCachedBreakPositions[0] &&
            offset < fCachedBreakPositions[fNumCachedBreakPositions - 1]) {
            fPositionInCache = 0;
            while (fPositionInCache < fNumCachedBreakPositions &&
                   offset >= fCachedBreakPositions[fPositionInCache]) {
                ++fPositionInCache;
            }
            int32_t pos = fCachedBreakPositions[fPositionInCache];
            utext_setNativeIndex(fText, pos);
            return pos;
        }
        reset();
    }
    fLastRuleStatusIndex = 0;
    fLastStatusIndexValid = true;
    if (fText == nullptr || offset >= utext_nativeLength(fText)) {
        last();
        return next();
    }
    if (offset < 0) {
        return first();
    }
    if (fData == nullptr) {
        return DONE;
    }
    int32_t result;
    if (fData->fSafeRevTable != nullptr) {
        // Back to a safe position, then forward past offset.
        utext_setNativeIndex(fText, offset);
        utext_next32(fText);
        handlePrevious(fData->fSafeRevTable);
        result = next();
        while (result != DONE && result <= offset) {
            result = next();
        }
        return result;
    }
    if (fData->fSafeFwdTable != nullptr) {
        utext_setNativeIndex(fText, offset);
        UTEXT_PREVIOUS32(fText);
        handleNext(fData->fSafeFwdTable);
        int32_t oldResult = previous();
        while (oldResult > offset) {
            result = previous();
            if (result <= offset) {
                return oldResult;
            }
            oldResult = result;
        }
        // Exact rules need one more step at most; rules whose reverse rules
        // go further back than the forward rules still get a boundary after
        // offset.
        result = next();
        while (result != DONE && result <= offset) {
            result = next();
        }
        return result;
    }
    // The text moves an offset inside a code point back to its start. One
    // inside the first code point (the trail unit of a pair, a trail byte of
    // a UTF-8 sequence up to three bytes in) reads back as 0, as 0 does:
    // there is no boundary before it, and the first boundary after it is the
    // text's first one.
    utext_setNativeIndex(fText, offset);
    if (utext_getNativeIndex(fText) == 0) {
        return next();
    }
    result = previous();
    while (result != DONE && result <= offset) {
        result = next();
    }
    return result;
}

int32_t RuleBasedBreakIterator::preceding(int32_t offset) {
    if (fCachedBreakPositions != nullptr) {
        if (offset > fCachedBreakPositions[0] &&
            offset <= fCachedBreakPositions[fNumCachedBreakPositions - 1]) {
            fPositionInCache = 0;
            while (fPositionInCache < fNumCachedBreakPositions &&
                   fCachedBreakPositions[fPositionInCache] < offset) {
                ++fPositionInCache;
            }
            --fPositionInCache;
            if (fPositionInCache <= 0) {
                fLastStatusIndexValid = false;
            }
            int32_t pos = fCachedBreakPositions[fPositionInCache];
            utext_setNativeIndex(fText, pos);
            return pos;
        }
        reset();
    }
    if (fText == nullptr || offset > utext_nativeLength(fText)) {
        return last();
    }
    if (offset < 0) {
        return first();
    }
    if (fData == nullptr) {
        return DONE;
    }
    // An offset inside a code point (a trail surrogate, a UTF-8 trail byte)
    // counts as its end: the code point's start may be the answer.
    utext_setNativeIndex(fText, offset);
    if (utext_getNativeIndex(fText) != offset) {
        utext_next32(fText);
        offset = (int32_t)utext_getNativeIndex(fText);
    }
    int32_t result;
    if (fData->fSafeFwdTable != nullptr) {
        UTEXT_PREVIOUS32(fText);
        handleNext(fData->fSafeFwdTable);
        result = current();
        while (result >= offset) {
            result = previous();
        }
        return result;
    }
    if (fData->fSafeRevTable != nullptr) {
        utext_next32(fText);
        handlePrevious(fData->fSafeRevTable);
        result = next();
        while (result < offset) {
            int32_t next = this->next();
            if (next >= offset) {
                return result;
            }
            result = next;
        }
        // As in following(): a boundary before offset whatever the rules.
        result = previous();
        while (result != DONE && result >= offset) {
            result = previous();
        }
        return result;
    }
    return previous();
}

UBool RuleBasedBreakIterator::isBoundary(int32_t offset) {
    if (offset == 0) {
        first();
        return true;
    }
    int32_t length = fText != nullptr ? (int32_t)utext_nativeLength(fText) : 0;
    if (offset == length) {
        last();
        return true;
    }
    if (offset < 0) {
        first();
        return false;
    }
    if (offset > length) {
        last();
        return false;
    }
    // following() of the code point before offset lands on offset exactly
    // when offset is a boundary.
    utext_previous32From(fText, offset);
    int32_t pos = (int32_t)utext_getNativeIndex(fText);
    return following(pos) == offset;
}

// ---- The state machine ----

// The forward run: from the current position, follow the table over the
// categories of the code points until the stop state; the boundary is the
// position after the last accepting state (or a completed lookahead rule's
// "/" position). A run always advances by at least one code point.
//
// The run is one loop (runForward) over two ways of reading the text and two
// ways of reading the rules. The text: the chunks of any UText (ChunkReader),
// or the bytes of a UTF-8 text decoded directly (Utf8Reader), which spares
// converting them to UTF-16 chunks first. The rules: the wrapper's run rows
// and BMP category table (FastRules), or the block's own rows and trie when
// the wrapper could not make those (PlainRules).
int32_t RuleBasedBreakIterator::handleNext(const void *tableData) {
    const RBBIStateTable *table = static_cast<const RBBIStateTable *>(tableData);
    fLastStatusIndexValid = true;
    fLastRuleStatusIndex = 0;
    if (fData == nullptr) {
        return DONE;
    }
    UText *text = fText;
    if (table == nullptr) {
        // No forward rules: every code point is a piece of its own.
        if (utext_next32(text) == U_SENTINEL) {
            return DONE;
        }
        return (int32_t)UTEXT_GETNATIVEINDEX(text);
    }
    ForwardRun run;
    int32_t utf8Length = 0;
    const uint8_t *utf8 = utf8TextBytes(text, utf8Length);
    // The stop character is kept from runs of the forward rules over UTF-8
    // bytes (the two forms of the rules keep different values, and the
    // safe forward table may have the other form); runs through chunks
    // leave it as it is, still true of the text.
    const bool carry = utf8 != nullptr && table == fData->fForwardTable;
    const int32_t stopIndex = carry ? fStopIndex : -1;
    if (const RBBIRunTable *prepared = fData->runTable(table)) {
        run = runText(text, utf8, utf8Length, FastRules(*prepared), prepared->flags, stopIndex,
                      fStopChar);
    } else {
        PlainRules rules{&fData->fTrie, table->fTableData, table->fRowLen};
        run = runText(text, utf8, utf8Length, rules, table->fFlags, stopIndex, fStopChar);
    }
    if (carry) {
        fStopIndex = run.stopIndex;
        fStopChar = run.stopChar;
    }
    if (run.boundary == DONE) {
        return DONE;
    }
    fLastRuleStatusIndex = run.tagIdx;
    if (run.dictionaryChars > 0) {
        fDictionaryCharCount += run.dictionaryChars;
        fRunStart = run.start;
    }
    return run.boundary;
}

// The backward run: as the forward run, reading backward from the current
// position; it never sets a rule status.
int32_t RuleBasedBreakIterator::handlePrevious(const void *tableData) {
    const RBBIStateTable *table = static_cast<const RBBIStateTable *>(tableData);
    UText *text = fText;
    if (text == nullptr || fData == nullptr || UTEXT_GETNATIVEINDEX(text) == 0) {
        return DONE;
    }
    fLastStatusIndexValid = false;
    fLastRuleStatusIndex = 0;
    int32_t initialPosition = (int32_t)UTEXT_GETNATIVEINDEX(text);
    int32_t result = initialPosition;
    UChar32 c = UTEXT_PREVIOUS32(text);
    if (table == nullptr) {
        // No reverse rules: back by one code point.
        return (int32_t)UTEXT_GETNATIVEINDEX(text);
    }

    const UTrie *trie = &fData->fTrie;
    const bool hardBreak = (table->fFlags & RBBI_LOOKAHEAD_HARD_BREAK) != 0;
    const bool olderFormat = fData->fOlderFormat;
    const RBBIStateTableRow *row = rbbiRow(table, RBBI_START_STATE);
    uint16_t category = 3;
    RunMode mode = kRunText;
    if ((table->fFlags & RBBI_BOF_REQUIRED) != 0) {
        category = RBBI_BEGIN_OF_INPUT_CATEGORY;
        mode = kRunStart;
    }
    int32_t lookaheadStatus = 0;
    int32_t lookaheadResult = 0;

    for (;;) {
        if (c == U_SENTINEL) {
            // The start of the text. The older format has no end-of-input step.
            if (mode == kRunEnd || olderFormat) {
                if (lookaheadStatus != 0 && lookaheadResult < result) {
                    result = lookaheadResult;
                } else if (result == initialPosition) {
                    utext_setNativeIndex(text, initialPosition);
                    utext_previous32(text);
                }
                break;
            }
            mode = kRunEnd;
            category = RBBI_END_OF_INPUT_CATEGORY;
        } else if (mode == kRunText) {
            category = utrie_lookup16(trie, c);
            if ((category & RBBI_DICTIONARY_FLAG) != 0) {
                ++fDictionaryCharCount;
                category &= ~RBBI_DICTIONARY_FLAG;
            }
        }
        uint16_t state = row->fNextState[category];
        row = rbbiRow(table, state);

        if (row->fAccepting == -1) {
            result = (int32_t)UTEXT_GETNATIVEINDEX(text);
        }
        if (row->fLookAhead != 0) {
            if (lookaheadStatus != 0 && row->fAccepting == lookaheadStatus) {
                result = lookaheadResult;
                lookaheadStatus = 0;
                if (hardBreak) {
                    utext_setNativeIndex(text, result);
                    return result;
                }
            } else {
                lookaheadResult = (int32_t)UTEXT_GETNATIVEINDEX(text);
                lookaheadStatus = row->fLookAhead;
            }
        } else if (row->fAccepting != 0) {
            lookaheadStatus = 0;
        }

        if (state == RBBI_STOP_STATE) {
            break;
        }
        if (mode == kRunText) {
            c = UTEXT_PREVIOUS32(text);
        } else if (mode == kRunStart) {
            mode = kRunText;
        }
    }

    if (result == initialPosition) {
        utext_setNativeIndex(text, initialPosition);
        utext_previous32(text);
        result = (int32_t)UTEXT_GETNATIVEINDEX(text);
    }
    utext_setNativeIndex(text, result);
    return result;
}

// ---- Rule status ----

void RuleBasedBreakIterator::makeRuleStatusValid() {
    if (fLastStatusIndexValid) {
        return;
    }
    if (fText == nullptr || fData == nullptr || current() == 0) {
        fLastRuleStatusIndex = 0;
        fLastStatusIndexValid = true;
        return;
    }
    // The status belongs to the forward run that ends at the current boundary.
    previous();
    if (fNumCachedBreakPositions > 0) {
        reset();
    }
    next();
}

int32_t RuleBasedBreakIterator::getRuleStatus() const {
    RuleBasedBreakIterator *self = const_cast<RuleBasedBreakIterator *>(this);
    self->makeRuleStatusValid();
    if (fData == nullptr) {
        return 0;
    }
    // The values of a group ascend: the last is the largest.
    int32_t idx = fLastRuleStatusIndex;
    return fData->fRuleStatusTable[idx + fData->fRuleStatusTable[idx]];
}

int32_t RuleBasedBreakIterator::getRuleStatusVec(int32_t *fillInVec, int32_t capacity,
                                                 UErrorCode &status) {
    if (U_FAILURE(status)) {
        return 0;
    }
    makeRuleStatusValid();
    if (fData == nullptr) {
        // No rules: one value, "none".
        if (capacity < 1) {
            status = U_BUFFER_OVERFLOW_ERROR;
        } else {
            fillInVec[0] = 0;
        }
        return 1;
    }
    const int32_t *group = fData->fRuleStatusTable + fLastRuleStatusIndex;
    int32_t numVals = group[0];
    int32_t numToCopy = numVals;
    if (numVals > capacity) {
        status = U_BUFFER_OVERFLOW_ERROR;
        numToCopy = capacity < 0 ? 0 : capacity;
    }
    for (int32_t i = 0; i < numToCopy; ++i) {
        fillInVec[i] = group[i + 1];
    }
    return numVals;
}

// ---- Dictionary runs ----

void RuleBasedBreakIterator::reset() {
    // Every change of text resets: the stop character belongs to the old one.
    fStopIndex = -1;
    uprv_free(fCachedBreakPositions);
    fCachedBreakPositions = nullptr;
    fNumCachedBreakPositions = 0;
    fDictionaryCharCount = 0;
    fPositionInCache = 0;
}

void RuleBasedBreakIterator::setBreakType(int32_t type) {
    fBreakType = type;
    reset();
}

const LanguageBreakEngine *RuleBasedBreakIterator::getLanguageBreakEngine(UChar32 c) {
    UErrorCode status = U_ZERO_ERROR;
    if (fLanguageBreakEngines == nullptr) {
        fLanguageBreakEngines = new UStack(status);
        if (fLanguageBreakEngines == nullptr || U_FAILURE(status)) {
            delete fLanguageBreakEngines;
            fLanguageBreakEngines = nullptr;
            return nullptr;
        }
    }
    for (int32_t i = fLanguageBreakEngines->size() - 1; i >= 0; --i) {
        const LanguageBreakEngine *engine =
            static_cast<const LanguageBreakEngine *>(fLanguageBreakEngines->elementAt(i));
        if (engine->claimsCharacter(c, fBreakType)) {
            return engine;
        }
    }
    const LanguageBreakEngine *engine = rbbiEngineFromFactories(c, fBreakType);
    if (engine != nullptr) {
        fLanguageBreakEngines->push(const_cast<LanguageBreakEngine *>(engine), status);
        return engine;
    }
    if (fUnhandledBreakEngine == nullptr) {
        fUnhandledBreakEngine = new UnhandledEngine(status);
        if (fUnhandledBreakEngine == nullptr || U_FAILURE(status)) {
            delete fUnhandledBreakEngine;
            fUnhandledBreakEngine = nullptr;
            return nullptr;
        }
        // At the bottom: engines found later take precedence over it.
        fLanguageBreakEngines->insertElementAt(fUnhandledBreakEngine, 0, status);
        if (U_FAILURE(status)) {
            delete fUnhandledBreakEngine;
            fUnhandledBreakEngine = nullptr;
            return nullptr;
        }
    }
    fUnhandledBreakEngine->absorbCharacter(c, fBreakType);
    return fUnhandledBreakEngine;
}

// The rules ran over [startPos, endPos) and met dictionary characters: hand
// each dictionary run in the range (widened to the whole run) to its engine
// and cache the boundaries found. Returns the first boundary after startPos
// (forward) or the last before endPos (reverse).
int32_t RuleBasedBreakIterator::checkDictionary(int32_t startPos, int32_t endPos, UBool reverse) {
    int32_t dictionaryCount = fDictionaryCharCount;
    reset();
    if (dictionaryCount <= 1 || endPos - startPos <= 1) {
        return reverse ? startPos : endPos;
    }
    const UTrie *trie = &fData->fTrie;
    auto isDictionary = [trie](UChar32 c) {
        return c != U_SENTINEL && (utrie_lookup16(trie, c) & RBBI_DICTIONARY_FLAG) != 0;
    };

    utext_setNativeIndex(fText, reverse ? endPos : startPos);
    if (reverse) {
        UTEXT_PREVIOUS32(fText);
    }
    int32_t rangeStart = startPos;
    int32_t rangeEnd = endPos;
    UChar32 c = utext_current32(fText);
    if (isDictionary(c)) {
        if (reverse) {
            do {
                utext_next32(fText);
                c = utext_current32(fText);
            } while (isDictionary(c));
            rangeEnd = (int32_t)utext_getNativeIndex(fText);
        } else {
            // Back to the start of the run.
            do {
                c = UTEXT_PREVIOUS32(fText);
            } while (isDictionary(c));
            if (c != U_SENTINEL) {
                utext_next32(fText);
            }
            rangeStart = (int32_t)utext_getNativeIndex(fText);
        }
    }
    utext_setNativeIndex(fText, rangeStart);
    c = utext_current32(fText);

    UErrorCode status = U_ZERO_ERROR;
    UStack breaks(status);
    while (U_SUCCESS(status)) {
        int32_t position;
        while ((position = (int32_t)utext_getNativeIndex(fText)) < rangeEnd && !isDictionary(c)) {
            utext_next32(fText);
            c = utext_current32(fText);
        }
        if (position >= rangeEnd) {
            break;
        }
        const LanguageBreakEngine *engine = getLanguageBreakEngine(c);
        if (engine != nullptr) {
            engine->findBoundaries(fText, rangeStart, rangeEnd, false, fBreakType, breaks);
        }
        if ((int32_t)utext_getNativeIndex(fText) <= position) {
            // An engine that did not move on would stall the walk.
            utext_setNativeIndex(fText, position);
            utext_next32(fText);
        }
        c = utext_current32(fText);
    }

    // Keep what an engine found inside the range, ascending, each once.
    int32_t found = 0;
    for (int32_t i = 0, last = rangeStart; i < breaks.size(); ++i) {
        int32_t b = breaks.elementAti(i);
        if (b > last && b < rangeEnd) {
            breaks.setElementAt(b, found++);
            last = b;
        }
    }
    if (found > 0) {
        int32_t total = found + (startPos < breaks.elementAti(0) ? 1 : 0) +
                        (endPos > breaks.elementAti(found - 1) ? 1 : 0);
        fCachedBreakPositions =
            static_cast<int32_t *>(uprv_malloc((size_t)total * sizeof(int32_t)));
        if (fCachedBreakPositions != nullptr) {
            int32_t out = 0;
            if (startPos < breaks.elementAti(0)) {
                fCachedBreakPositions[out++] = startPos;
            }
            for (int32_t i = 0; i < found; ++i) {
                fCachedBreakPositions[out++] = breaks.elementAti(i);
            }
            if (endPos > fCachedBreakPositions[out - 1]) {
                fCachedBreakPositions[out++] = endPos;
            }
            fNumCachedBreakPositions = out;
            fPositionInCache = 0;
            // Both are answered from the cache. (The last boundary before
            // endPos: one at endPos - 1 counts.)
            return reverse ? preceding(endPos) : following(startPos);
        }
    }
    // No breaks inside (or no memory for the cache): the rules' result stands.
    utext_setNativeIndex(fText, reverse ? startPos : endPos);
    return reverse ? startPos : endPos;
}

// ---- Clones ----

BreakIterator *RuleBasedBreakIterator::createBufferClone(void *stackBuffer, int32_t &bufferSize,
                                                         UErrorCode &status) {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    if (bufferSize == 0) {
        bufferSize = U_BRK_SAFECLONE_BUFFERSIZE;
        return nullptr;
    }
    char *buf = static_cast<char *>(stackBuffer);
    uintptr_t misalignment = (uintptr_t)buf & 7;
    int32_t skip = misalignment != 0 ? (int32_t)(8 - misalignment) : 0;
    if (buf == nullptr || bufferSize < skip + kBufferCloneSize) {
        BreakIterator *clone = this->clone();
        if (clone == nullptr) {
            status = U_MEMORY_ALLOCATION_ERROR;
        } else {
            status = U_SAFECLONE_ALLOCATED_WARNING;
        }
        return clone;
    }
    RuleBasedBreakIterator *clone = new (buf + skip) RuleBasedBreakIterator();
    *clone = *this;
    clone->fBufferClone = true;
    return clone;
}

U_NAMESPACE_END
