// Hash-table support for UnicodeString keys: the hash, comparator and
// deleters for UnicodeString tokens, and Hashtable, the table class keyed by
// strings (it owns heap copies of its keys).

#include "foundation/hash.h"
#include "zyl/string_case.h"
#include "zyl/unicode_string.h"

// Lets UnicodeString objects serve as hash-table keys, compared either exactly or without regard
// to case, and wraps the C-style uhash table in a class. A constructor picks a hash function and a
// comparator as a pair and passes them to init, which sets the member hash to the embedded hashObj
// only once uhash_init has succeeded. The other methods test that pointer first: when it is null,
// lookups and counts answer as for an empty table, and put and puti report an error. Insertions
// store a heap copy of the key, while lookups and removals just pass the address of the caller's
// string.
U_CAPI int32_t U_EXPORT2 uhash_hashUnicodeString(const UHashTok key) {
    const U_NAMESPACE_QUALIFIER UnicodeString *s =
        (const U_NAMESPACE_QUALIFIER UnicodeString *)key.pointer;
    return s == nullptr ? 0 : s->hashCode();
}

U_CAPI UBool U_EXPORT2 uhash_compareUnicodeString(const UHashTok key1, const UHashTok key2) {
    const U_NAMESPACE_QUALIFIER UnicodeString *s1 =
        (const U_NAMESPACE_QUALIFIER UnicodeString *)key1.pointer;
    const U_NAMESPACE_QUALIFIER UnicodeString *s2 =
        (const U_NAMESPACE_QUALIFIER UnicodeString *)key2.pointer;
    if (s1 == s2) {
        return true;
    }
    if (s1 == nullptr || s2 == nullptr) {
        return false;
    }
    return *s1 == *s2;
}

// Folds a private copy, so the key itself keeps its case. The folding option has to stay the same
// as in uhash_compareCaselessUnicodeString: "ABC" and "abc" both fold to "abc" and so get the same
// code, which is what lets the table bring them together for comparison.
U_CAPI int32_t U_EXPORT2 uhash_hashCaselessUnicodeString(const UHashTok key) {
    const U_NAMESPACE_QUALIFIER UnicodeString *s =
        (const U_NAMESPACE_QUALIFIER UnicodeString *)key.pointer;
    if (s == nullptr) {
        return 0;
    }
    // Equal keys must hash alike: hash the case folding, which is what the
    // comparator compares.
    U_NAMESPACE_QUALIFIER UnicodeString folded(*s);
    return folded.foldCase(U_FOLD_CASE_DEFAULT).hashCode();
}

U_CAPI UBool U_EXPORT2 uhash_compareCaselessUnicodeString(const UHashTok key1,
                                                          const UHashTok key2) {
    const U_NAMESPACE_QUALIFIER UnicodeString *s1 =
        (const U_NAMESPACE_QUALIFIER UnicodeString *)key1.pointer;
    const U_NAMESPACE_QUALIFIER UnicodeString *s2 =
        (const U_NAMESPACE_QUALIFIER UnicodeString *)key2.pointer;
    if (s1 == s2) {
        return true;
    }
    if (s1 == nullptr || s2 == nullptr) {
        return false;
    }
    return s1->caseCompare(*s2, U_FOLD_CASE_DEFAULT) == 0;
}

U_CAPI void U_EXPORT2 uhash_deleteUnicodeString(void *obj) {
    uhash_deleteUVector(obj);
}

U_CAPI void U_EXPORT2 uhash_deleteHashtable(void *obj) {
    delete (U_NAMESPACE_QUALIFIER Hashtable *)obj;
}

U_NAMESPACE_BEGIN

void Hashtable::init(UHashFunction *keyHash, UKeyComparator *keyComp, UValueComparator *valueComp,
                     UErrorCode &status) {
    hash = nullptr;
    if (U_FAILURE(status)) {
        return;
    }
    uhash_init(&hashObj, keyHash, keyComp, valueComp, &status);
    if (U_SUCCESS(status)) {
        hash = &hashObj;
        uhash_setKeyDeleter(hash, uhash_deleteUnicodeString);
    }
}

Hashtable::Hashtable(UErrorCode &status) : hash(nullptr) {
    init(uhash_hashUnicodeString, uhash_compareUnicodeString, nullptr, status);
}

Hashtable::Hashtable(UBool ignoreKeyCase, UErrorCode &status) : hash(nullptr) {
    init(ignoreKeyCase ? uhash_hashCaselessUnicodeString : uhash_hashUnicodeString,
         ignoreKeyCase ? uhash_compareCaselessUnicodeString : uhash_compareUnicodeString, nullptr,
         status);
}

// The hash function is fixed to the exact one here, so keyComp may only treat strings as equal
// when their hash codes are equal too. A looser comparator would miss entries.
Hashtable::Hashtable(UKeyComparator *keyComp, UValueComparator *valueComp, UErrorCode &status)
    : hash(nullptr) {
    init(uhash_hashUnicodeString, keyComp, valueComp, status);
}

// There is no way to hand the status back, so a failed init goes unnoticed until put or puti
// reports U_MEMORY_ALLOCATION_ERROR.
Hashtable::Hashtable() : hash(nullptr) {
    UErrorCode status = U_ZERO_ERROR;
    init(uhash_hashUnicodeString, uhash_compareUnicodeString, nullptr, status);
}

Hashtable::~Hashtable() {
    if (hash != nullptr) {
        uhash_close(hash);
    }
}

// On a table whose init failed the function is not stored and null is returned.
UObjectDeleter *Hashtable::setValueDeleter(UObjectDeleter *fn) {
    return hash == nullptr ? nullptr : uhash_setValueDeleter(hash, fn);
}

UKeyComparator *Hashtable::setKeyCompartor(UKeyComparator *keyComp) {
    return hash == nullptr ? nullptr : uhash_setKeyComparator(hash, keyComp);
}

UValueComparator *Hashtable::setValueCompartor(UValueComparator *valueComp) {
    return hash == nullptr ? nullptr : uhash_setValueComparator(hash, valueComp);
}

int32_t Hashtable::count() const {
    return hash == nullptr ? 0 : uhash_count(hash);
}

namespace {

// A heap copy of key for the table to own, or null (status set).
UnicodeString *copyKey(const UnicodeString &key, UErrorCode &status) {
    UnicodeString *copy = new UnicodeString(key);
    // A copy can exist and still have failed: it turns bogus when its units could not be
    // allocated. A bogus copy of a key that was itself bogus is a faithful copy and is kept.
    if (copy == nullptr || (copy->isBogus() && !key.isBogus())) {
        delete copy;
        status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    return copy;
}

}  // namespace

// With a status that is already a failure, or with a null hash, value is left untouched. Once the
// key copy has been attempted, value belongs to the table, even if that copy fails.
void *Hashtable::put(const UnicodeString &key, void *value, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    if (hash == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    UnicodeString *copy = copyKey(key, status);
    if (copy == nullptr) {
        // The table owns value from here on, as uhash_put's failure paths do.
        if (hash->valueDeleter != nullptr && value != nullptr) {
            hash->valueDeleter(value);
        }
        return nullptr;
    }
    return uhash_put(hash, copy, value, &status);
}

int32_t Hashtable::puti(const UnicodeString &key, int32_t value, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return 0;
    }
    if (hash == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return 0;
    }
    UnicodeString *copy = copyKey(key, status);
    // The value is a plain integer, so unlike in put there is nothing to delete when the key copy
    // fails.
    return copy == nullptr ? 0 : uhash_puti(hash, copy, value, &status);
}

void *Hashtable::get(const UnicodeString &key) const {
    return hash == nullptr ? nullptr : uhash_get(hash, &key);
}

int32_t Hashtable::geti(const UnicodeString &key) const {
    return hash == nullptr ? 0 : uhash_geti(hash, &key);
}

void *Hashtable::remove(const UnicodeString &key) {
    return hash == nullptr ? nullptr : uhash_remove(hash, &key);
}

int32_t Hashtable::removei(const UnicodeString &key) {
    return hash == nullptr ? 0 : uhash_removei(hash, &key);
}

void Hashtable::removeAll() {
    if (hash != nullptr) {
        uhash_removeAll(hash);
    }
}

const UHashElement *Hashtable::find(const UnicodeString &key) const {
    return hash == nullptr ? nullptr : uhash_find(hash, &key);
}

const UHashElement *Hashtable::nextElement(int32_t &pos) const {
    return hash == nullptr ? nullptr : uhash_nextElement(hash, &pos);
}

// Tables that failed to initialise have no contents to compare, so such a table equals only
// itself.
UBool Hashtable::equals(const Hashtable &that) const {
    if (hash == nullptr || that.hash == nullptr) {
        return (UBool)(hash == that.hash && this == &that);
    }
    return uhash_equals(hash, that.hash);
}

U_NAMESPACE_END
