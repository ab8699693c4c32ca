// zyl: the Normalizer class.
//
// The normalizer keeps a UCharIterator over an owned CharacterIterator and
// one normalized chunk at a time: unorm_next / unorm_previous read the text
// up to the next (previous) normalization boundary and normalize that stretch
// into the buffer, so the normalized text is never held whole.
#include "zyl/normalizer.h"

#include "foundation/memory.h"
#include "zyl/utf16.h"

// Hands out the normalized form of a text one code point at a time in either direction, and offers
// one-shot functions on whole strings. currentIndex and nextIndex bracket, in source units, the
// piece held in buffer, and bufferPos is the place inside it. current, next and previous serve
// from that buffer and call nextNormalize or previousNormalize only when it is used up in their
// direction. The text is a heap record whose context is the owned CharacterIterator; a null record
// stands for an empty text. The one-shot functions use none of this state: those that produce a
// string run through normalizeInto, while the checks and compare call the C functions directly.
U_NAMESPACE_BEGIN

ZYL_DEFINE_CLASS_ID(Normalizer)

// ---- construction and text --------------------------------------------------

Normalizer::Normalizer(const UnicodeString &str, UNormalizationMode mode)
    : UObject(), fUMode(mode), fOptions(0), text(nullptr), currentIndex(0), nextIndex(0), buffer(),
      bufferPos(0) {
    init(new StringCharacterIterator(str));
}

Normalizer::Normalizer(const UChar *str, int32_t length, UNormalizationMode mode)
    : UObject(), fUMode(mode), fOptions(0), text(nullptr), currentIndex(0), nextIndex(0), buffer(),
      bufferPos(0) {
    init(new UCharCharacterIterator(str, length));
}

Normalizer::Normalizer(const CharacterIterator &iter, UNormalizationMode mode)
    : UObject(), fUMode(mode), fOptions(0), text(nullptr), currentIndex(0), nextIndex(0), buffer(),
      bufferPos(0) {
    init(iter.clone());
}

// Copies the position and the pending buffer but clones the iterator, so both objects move
// independently. The new record's own position does not matter, because nextNormalize and
// previousNormalize move it to the stored index before each read. If no record can be made, text
// stays null beside the copied buffer; clone looks for that case.
Normalizer::Normalizer(const Normalizer &copy)
    : UObject(copy), fUMode(copy.fUMode), fOptions(copy.fOptions), text(nullptr),
      currentIndex(copy.currentIndex), nextIndex(copy.nextIndex), buffer(copy.buffer),
      bufferPos(copy.bufferPos) {
    if (copy.text != nullptr) {
        init(static_cast<const CharacterIterator *>(copy.text->context)->clone());
    }
}

// Takes ownership of iter. The constructors call it while text is still null, so it frees no older
// record; on an object that already has a text it would leak that one.
void Normalizer::init(CharacterIterator *iter) {
    if (iter == nullptr) {
        return;
    }
    text = static_cast<UCharIterator *>(uprv_malloc(sizeof(UCharIterator)));
    if (text == nullptr) {
        delete iter;  // no text record: the normalizer reads as empty
        return;
    }
    uiter_setCharacterIterator(text, iter);
}

// The iterator is reached through the record, so it must be deleted before the record is freed.
// Nulling the pointer makes a second call harmless.
void Normalizer::deleteText() {
    if (text != nullptr) {
        delete static_cast<CharacterIterator *>(const_cast<void *>(text->context));
        uprv_free(text);
        text = nullptr;
    }
}

Normalizer::~Normalizer() {
    deleteText();
}

Normalizer *Normalizer::clone() const {
    Normalizer *copy = new Normalizer(*this);
    // A constructor cannot report failure, so the lost text is detected by comparison: the source
    // has a record and the copy has none. A source that itself has no text still clones normally.
    if (copy != nullptr && text != nullptr && copy->text == nullptr) {
        delete copy;  // the copy could not get its own text
        return nullptr;
    }
    return copy;
}

// Owns iter from the call on, whether it succeeds or not. The new record is allocated before the
// old text is released, so a failure changes nothing but status. A null iter means that the
// caller's new or clone failed and is reported in the same way.
void Normalizer::replaceText(CharacterIterator *iter, UErrorCode &status) {
    UCharIterator *newText = iter != nullptr
                                 ? static_cast<UCharIterator *>(uprv_malloc(sizeof(UCharIterator)))
                                 : nullptr;
    if (newText == nullptr) {
        delete iter;
        status = U_MEMORY_ALLOCATION_ERROR;  // the old text stays
        return;
    }
    deleteText();
    uiter_setCharacterIterator(newText, iter);
    text = newText;
    // The buffer and both indexes still describe the deleted text, so they are reset, and only
    // after text points to the new record, whose start index reset asks for.
    reset();
}

void Normalizer::setText(const UnicodeString &newText, UErrorCode &status) {
    // With a failed status no iterator is created and the present text stays; the other two
    // overloads behave alike.
    if (U_SUCCESS(status)) {
        replaceText(new StringCharacterIterator(newText), status);
    }
}

void Normalizer::setText(const CharacterIterator &newText, UErrorCode &status) {
    if (U_SUCCESS(status)) {
        replaceText(newText.clone(), status);
    }
}

void Normalizer::setText(const UChar *newText, int32_t length, UErrorCode &status) {
    if (U_SUCCESS(status)) {
        replaceText(new UCharCharacterIterator(newText, length), status);
    }
}

// Returns the source text as it was set, not its normalized form.
void Normalizer::getText(UnicodeString &result) {
    if (text != nullptr) {
        static_cast<CharacterIterator *>(const_cast<void *>(text->context))->getText(result);
    } else {
        result.remove();
    }
}

// ---- mode and options -----------------------------------------------------

void Normalizer::setMode(UNormalizationMode newMode) {
    // A piece already in the buffer keeps its old form; the new mode applies from the next piece
    // that is read.
    fUMode = newMode;
}

UNormalizationMode Normalizer::getUMode() const {
    return fUMode;
}

// option may combine several bits, which are set or cleared together: clearing 0x20 from 0x21
// leaves 0x01.
void Normalizer::setOption(int32_t option, UBool value) {
    if (value) {
        fOptions |= option;
    } else {
        fOptions &= ~option;
    }
}

UBool Normalizer::getOption(int32_t option) const {
    // With several bits in option, one that is set is enough for true.
    return (UBool)((fOptions & option) != 0);
}

// ---- movement ---------------------------------------------------------------

void Normalizer::clearBuffer() {
    buffer.remove();
    // With an empty buffer and position 0, both "bufferPos < length" and "bufferPos > 0" are
    // false, so a read in either direction has to fetch a new piece.
    bufferPos = 0;
}

namespace {

// unorm_next or unorm_previous.
typedef int32_t PieceReader(UCharIterator *src, UChar *dest, int32_t destCapacity,
                            UNormalizationMode mode, int32_t options, UBool doNormalize,
                            UBool *pNeededToNormalize, UErrorCode *pErrorCode);

// Normalizes into buffer the piece of text from index to the next (read)
// boundary: first into the capacity the buffer has, and when that is too
// small, once more from index into a buffer of the full length. Returns
// false when that larger buffer cannot be had.
UBool readPiece(UCharIterator *text, int32_t index, PieceReader *read, UNormalizationMode mode,
                int32_t options, UnicodeString &buffer, UErrorCode *status) {
    // Opens the buffer for writing at its present capacity; each successful getBuffer has to be
    // closed by releaseBuffer before the string is used again. On null nothing is read and status
    // stays good, so the callers notice the failure by the empty buffer.
    UChar *dest = buffer.getBuffer(-1);
    int32_t length = dest == nullptr ? 0
                                     : read(text, dest, buffer.getCapacity(), mode, options, true,
                                            nullptr, status);
    if (dest != nullptr) {
        buffer.releaseBuffer(U_SUCCESS(*status) ? length : 0);
    }
    if (*status == U_BUFFER_OVERFLOW_ERROR) {
        *status = U_ZERO_ERROR;
        // The first try has already moved the iterator over the piece, so it goes back to index.
        // length is then the full size needed: a piece of 40 units that met a capacity of 30 is
        // read again into room for at least 40.
        text->move(text, index, UITER_ZERO);
        dest = buffer.getBuffer(length);
        if (dest == nullptr) {
            return false;
        }
        length = read(text, dest, buffer.getCapacity(), mode, options, true, nullptr, status);
        buffer.releaseBuffer(U_SUCCESS(*status) ? length : 0);
    }
    return true;
}

}  // namespace

// Steps one piece forward: the end of the old piece becomes the start of the new one. After a
// piece covering source units 3 to 5, currentIndex becomes 5 and reading sets nextIndex to the
// next boundary, say 7. At the end of the text both indexes are equal and the buffer is empty.
UBool Normalizer::nextNormalize() {
    clearBuffer();
    currentIndex = nextIndex;
    if (text == nullptr) {
        return false;
    }
    text->move(text, nextIndex, UITER_ZERO);
    if (!text->hasNext(text)) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    if (!readPiece(text, nextIndex, unorm_next, fUMode, fOptions, buffer, &status)) {
        return false;
    }
    // Indexes count source units, not buffer units: U+00E9 in a decomposing mode advances this by
    // 1 while the buffer receives 2 units.
    nextIndex = text->getIndex(text, UITER_CURRENT);
    return (UBool)(U_SUCCESS(status) && !buffer.isEmpty());
}

// The mirror of nextNormalize: the start of the old piece becomes the end of the new one, and
// currentIndex moves back to the boundary before it.
UBool Normalizer::previousNormalize() {
    clearBuffer();
    nextIndex = currentIndex;
    if (text == nullptr) {
        return false;
    }
    text->move(text, currentIndex, UITER_ZERO);
    if (!text->hasPrevious(text)) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    if (!readPiece(text, currentIndex, unorm_previous, fUMode, fOptions, buffer, &status)) {
        return false;
    }
    // The piece is consumed from its end, so previous() first returns its last code point, while
    // next() would go straight on to the following piece.
    bufferPos = buffer.length();
    currentIndex = text->getIndex(text, UITER_CURRENT);
    return (UBool)(U_SUCCESS(status) && !buffer.isEmpty());
}

// May load a piece but does not advance. getIndex stays the same across such a load, since the new
// currentIndex is the old nextIndex.
UChar32 Normalizer::current() {
    if (bufferPos < buffer.length() || nextNormalize()) {
        return buffer.char32At(bufferPos);
    }
    return END_OF_TEXT;
}

UChar32 Normalizer::next() {
    if (bufferPos < buffer.length() || nextNormalize()) {
        UChar32 c = buffer.char32At(bufferPos);
        // A supplementary code point takes two units, so the position steps by 2 and does not stop
        // inside a surrogate pair.
        bufferPos += U16_LENGTH(c);
        return c;
    }
    return END_OF_TEXT;
}

UChar32 Normalizer::previous() {
    if (bufferPos > 0 || previousNormalize()) {
        // The unit before the position may be a trail surrogate, for which char32At yields the
        // whole pair. With a pair in units 2 and 3 and bufferPos 4, index 3 is read and the
        // position becomes 2.
        UChar32 c = buffer.char32At(bufferPos - 1);
        bufferPos -= U16_LENGTH(c);
        return c;
    }
    return END_OF_TEXT;
}

void Normalizer::reset() {
    currentIndex = nextIndex = text != nullptr ? text->move(text, 0, UITER_START) : 0;
    clearBuffer();
}

// The position is taken as given and not shifted to a normalization boundary, so an index between
// a base letter and its combining mark makes the next piece start at the mark.
void Normalizer::setIndexOnly(int32_t index) {
    currentIndex = nextIndex = text != nullptr ? text->move(text, index, UITER_ZERO) : 0;
    clearBuffer();
}

UChar32 Normalizer::first() {
    reset();
    return next();
}

UChar32 Normalizer::last() {
    // Both indexes sit at the end and the buffer is emptied, which forces previous() to read the
    // last piece.
    currentIndex = nextIndex = text != nullptr ? text->move(text, 0, UITER_LIMIT) : 0;
    clearBuffer();
    return previous();
}

// Only as fine as a piece. If the source unit at 4 decomposes into two units, this gives 4 before
// and between them, and 5 once both have been returned.
int32_t Normalizer::getIndex() const {
    return bufferPos < buffer.length() ? currentIndex : nextIndex;
}

int32_t Normalizer::startIndex() const {
    return text != nullptr ? text->getIndex(text, UITER_START) : 0;
}

int32_t Normalizer::endIndex() const {
    return text != nullptr ? text->getIndex(text, UITER_LIMIT) : 0;
}

// ---- identity -----------------------------------------------------------------

UBool Normalizer::operator==(const Normalizer &that) const {
    if (this == &that) {
        return true;
    }
    if (fUMode != that.fUMode || fOptions != that.fOptions || bufferPos != that.bufferPos ||
        nextIndex != that.nextIndex || buffer != that.buffer) {
        return false;
    }
    if (text == nullptr || that.text == nullptr) {
        // Here at least one side has no text, so the pointers match only if both are null.
        return (UBool)(text == that.text);
    }
    return *static_cast<const CharacterIterator *>(text->context) ==
           *static_cast<const CharacterIterator *>(that.text->context);
}

int32_t Normalizer::hashCode() const {
    // The sum is unsigned so that overflow wraps, which signed addition would not define.
    uint32_t h = text != nullptr
                     ? (uint32_t) static_cast<const CharacterIterator *>(text->context)->hashCode()
                     : 0;
    h += (uint32_t)fUMode + (uint32_t)fOptions + (uint32_t)buffer.hashCode() + (uint32_t)bufferPos +
         (uint32_t)currentIndex + (uint32_t)nextIndex;
    return (int32_t)h;
}

// ---- static string functions ------------------------------------------------

namespace {

/* The string pattern: result = f(source...), working in a local string when
 * result is a source, retrying once on overflow; bogus on any failure. */
template <typename Call>
void normalizeInto(const UnicodeString *src1, const UnicodeString *src2, int32_t minCapacity,
                   UnicodeString &result, UErrorCode &status, Call call) {
    // A failure on entry also makes the result bogus, and a bogus source becomes an illegal
    // argument unless an earlier error is already in status.
    if (src1->isBogus() || (src2 != nullptr && src2->isBogus()) || U_FAILURE(status)) {
        result.setToBogus();
        if (U_SUCCESS(status)) {
            status = U_ILLEGAL_ARGUMENT_ERROR;
        }
        return;
    }
    UnicodeString localDest;
    // Writing into a string that is also being read would destroy the source during the call, so
    // such a result is built aside and assigned at the end.
    UnicodeString *dest = (&result == src1 || &result == src2) ? &localDest : &result;
    UChar *buffer = dest->getBuffer(minCapacity);
    if (buffer == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
    } else {
        int32_t length = call(buffer, dest->getCapacity(), &status);
        dest->releaseBuffer(U_SUCCESS(status) ? length : 0);
        // On overflow length is the size required, so the second try asks for exactly that. An
        // overflow there counts as an ordinary failure.
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            status = U_ZERO_ERROR;
            buffer = dest->getBuffer(length);
            if (buffer == nullptr) {
                status = U_MEMORY_ALLOCATION_ERROR;
            } else {
                length = call(buffer, dest->getCapacity(), &status);
                dest->releaseBuffer(U_SUCCESS(status) ? length : 0);
            }
        }
    }
    if (dest == &localDest && U_SUCCESS(status)) {
        result = localDest;
    }
    if (U_FAILURE(status)) {
        // When result is also a source, its old contents are lost here too.
        result.setToBogus();
    }
}

}  // namespace

void Normalizer::normalize(const UnicodeString &source, UNormalizationMode mode, int32_t options,
                           UnicodeString &result, UErrorCode &status) {
    // The source length is only a first guess at the capacity. Three units that decompose into six
    // overflow a buffer with room for fewer than six and are then done again with the known
    // length.
    normalizeInto(&source, nullptr, source.length(), result, status,
                  [&](UChar *dest, int32_t capacity, UErrorCode *pErrorCode) {
                      return unorm_internalNormalize(dest, capacity, source.getBuffer(),
                                                     source.length(), mode, options, pErrorCode);
                  });
}

void Normalizer::compose(const UnicodeString &source, UBool compat, int32_t options,
                         UnicodeString &result, UErrorCode &status) {
    normalizeInto(&source, nullptr, source.length(), result, status,
                  [&](UChar *dest, int32_t capacity, UErrorCode *pErrorCode) {
                      return unorm_compose(dest, capacity, source.getBuffer(), source.length(),
                                           compat, options, pErrorCode);
                  });
}

void Normalizer::decompose(const UnicodeString &source, UBool compat, int32_t options,
                           UnicodeString &result, UErrorCode &status) {
    normalizeInto(&source, nullptr, source.length(), result, status,
                  [&](UChar *dest, int32_t capacity, UErrorCode *pErrorCode) {
                      return unorm_decompose(dest, capacity, source.getBuffer(), source.length(),
                                             compat, options, pErrorCode);
                  });
}

UnicodeString &Normalizer::concatenate(const UnicodeString &left, const UnicodeString &right,
                                       UnicodeString &result, UNormalizationMode mode,
                                       int32_t options, UErrorCode &status) {
    // Either input may also be result, because both are passed on for the alias and bogus checks.
    normalizeInto(&left, &right, left.length() + right.length(), result, status,
                  [&](UChar *dest, int32_t capacity, UErrorCode *pErrorCode) {
                      return unorm_concatenate(left.getBuffer(), left.length(), right.getBuffer(),
                                               right.length(), dest, capacity, mode, options,
                                               pErrorCode);
                  });
    return result;
}

UNormalizationCheckResult Normalizer::quickCheck(const UnicodeString &source,
                                                 UNormalizationMode mode, UErrorCode &status) {
    if (U_FAILURE(status)) {
        // The answer says nothing about the text when status has failed, so the caller must test
        // status first.
        return UNORM_MAYBE;
    }
    return unorm_quickCheck(source.getBuffer(), source.length(), mode, &status);
}

UNormalizationCheckResult Normalizer::quickCheck(const UnicodeString &source,
                                                 UNormalizationMode mode, int32_t options,
                                                 UErrorCode &status) {
    if (U_FAILURE(status)) {
        return UNORM_MAYBE;
    }
    return unorm_quickCheckWithOptions(source.getBuffer(), source.length(), mode, options, &status);
}

UBool Normalizer::isNormalized(const UnicodeString &src, UNormalizationMode mode,
                               UErrorCode &status) {
    if (U_FAILURE(status)) {
        // Here too false may mean an earlier failure and not text that is unnormalized.
        return false;
    }
    return unorm_isNormalized(src.getBuffer(), src.length(), mode, &status);
}

UBool Normalizer::isNormalized(const UnicodeString &src, UNormalizationMode mode, int32_t options,
                               UErrorCode &status) {
    if (U_FAILURE(status)) {
        return false;
    }
    return unorm_isNormalizedWithOptions(src.getBuffer(), src.length(), mode, options, &status);
}

int32_t Normalizer::compare(const UnicodeString &s1, const UnicodeString &s2, uint32_t options,
                            UErrorCode &status) {
    return unorm_compare(s1.getBuffer(), s1.length(), s2.getBuffer(), s2.length(), options,
                         &status);
}

U_NAMESPACE_END
