// zyl: growable vectors and stacks.
//
// UVector holds UHashTok elements (pointers or 32-bit integers). With a
// deleter it owns its pointer elements: every element that leaves it by
// removal, replacement or destruction goes to the deleter (null elements do
// not). With a comparer every search uses it; otherwise tokens are compared
// directly. UStack is a UVector used as a stack. UVector32 holds 32-bit
// integers, may be capped with a maximum capacity and doubles as a stack of
// frames.
//
// The operations that take a status do not test it on entry: only a failed
// allocation (or, for UVector32, an exceeded cap) sets it. Out-of-range
// indexes are ignored (set, insert, remove) or answered with null / 0 (get).
#ifndef ZYL_FOUNDATION_VECTOR_H
#define ZYL_FOUNDATION_VECTOR_H

#include "foundation/hash.h"
#include "zyl/object.h"

#ifdef __cplusplus

/* Token equality used by searches. */
typedef UBool U_EXPORT2 UElementsAreEqual(const UHashTok e1, const UHashTok e2);
/* Three-way order of two tokens for sortedInsert: < 0, 0 or > 0. */
typedef int8_t U_EXPORT2 UElementComparator(UHashTok e1, UHashTok e2);
/* Copies *src into *dst (used by UVector::assign). */
typedef void U_EXPORT2 UTokenAssigner(UHashTok *dst, UHashTok *src);

U_NAMESPACE_BEGIN

class U_COMMON_API UVector : public UObject {
public:
    explicit UVector(UErrorCode &status);
    UVector(int32_t initialCapacity, UErrorCode &status);
    UVector(UObjectDeleter *d, UElementsAreEqual *c, UErrorCode &status);
    UVector(UObjectDeleter *d, UElementsAreEqual *c, int32_t initialCapacity, UErrorCode &status);
    virtual ~UVector();

    UVector(const UVector &) = delete;
    UVector &operator=(const UVector &) = delete;

    /* Same count and, index by index, the comparer (other's element, this
     * element) is true, or the tokens are identical without a comparer. */
    UBool equals(const UVector &other) const;
    /* Same count and pairwise equal elements (comparer, or token identity). */
    UBool operator==(const UVector &other) const;
    UBool operator!=(const UVector &other) const { return !operator==(other); }

    void addElement(void *obj, UErrorCode &status);
    void addElement(int32_t elem, UErrorCode &status);
    void setElementAt(void *obj, int32_t index);
    void setElementAt(int32_t elem, int32_t index);
    void insertElementAt(void *obj, int32_t index, UErrorCode &status);
    void insertElementAt(int32_t elem, int32_t index, UErrorCode &status);

    void *elementAt(int32_t index) const;
    int32_t elementAti(int32_t index) const;
    void *operator[](int32_t index) const { return elementAt(index); }
    void *firstElement() const { return elementAt(0); }
    void *lastElement() const { return elementAt(count - 1); }
    int32_t lastElementi() const { return elementAti(count - 1); }

    int32_t indexOf(void *obj, int32_t startIndex = 0) const;
    int32_t indexOf(int32_t obj, int32_t startIndex = 0) const;
    UBool contains(void *obj) const { return indexOf(obj) >= 0; }
    UBool contains(int32_t obj) const { return indexOf(obj) >= 0; }
    UBool containsAll(const UVector &other) const;
    UBool containsNone(const UVector &other) const;
    UBool removeAll(const UVector &other);
    UBool retainAll(const UVector &other);

    void removeElementAt(int32_t index);
    UBool removeElement(void *obj);
    void removeAllElements();
    /* Removes and returns the element without passing it to the deleter. */
    void *orphanElementAt(int32_t index);

    int32_t size() const { return count; }
    UBool isEmpty() const { return count == 0; }

    UBool ensureCapacity(int32_t minimumCapacity, UErrorCode &status);
    void setSize(int32_t newSize, UErrorCode &status);
    void assign(const UVector &other, UTokenAssigner *assign, UErrorCode &status);
    /* Copies the element pointers into result (size() entries). */
    void **toArray(void **result) const;

    UObjectDeleter *setDeleter(UObjectDeleter *d);
    UElementsAreEqual *setComparer(UElementsAreEqual *c);

    /* Inserts after the last element that compare does not rank above it. */
    void sortedInsert(void *obj, UElementComparator *compare, UErrorCode &status);
    void sortedInsert(int32_t obj, UElementComparator *compare, UErrorCode &status);

    ZYL_DECLARE_CLASS_ID;

private:
    void init(int32_t initialCapacity, UErrorCode &status);
    int32_t indexOfToken(UHashTok key, int32_t startIndex, bool integerForm) const;
    void insertToken(UHashTok tok, int32_t index, UErrorCode &status);
    void setToken(UHashTok tok, int32_t index);
    void sortedInsertToken(UHashTok tok, UElementComparator *compare, UErrorCode &status);

    int32_t count;
    int32_t capacity;
    UHashTok *elements;
    UObjectDeleter *deleter;
    UElementsAreEqual *comparer;
};

class U_COMMON_API UStack : public UVector {
public:
    explicit UStack(UErrorCode &status);
    UStack(int32_t initialCapacity, UErrorCode &status);
    UStack(UObjectDeleter *d, UElementsAreEqual *c, UErrorCode &status);
    UStack(UObjectDeleter *d, UElementsAreEqual *c, int32_t initialCapacity, UErrorCode &status);
    virtual ~UStack();

    UBool empty() const { return isEmpty(); }
    void *peek() const { return lastElement(); }
    int32_t peeki() const { return lastElementi(); }
    /* Removes the top without deleting it: the caller takes it over. */
    void *pop();
    int32_t popi();
    void *push(void *obj, UErrorCode &status) {
        addElement(obj, status);
        return obj;
    }
    int32_t push(int32_t i, UErrorCode &status) {
        addElement(i, status);
        return i;
    }
    /* 1 for the top, 2 below it, ...; -1 when absent. */
    int32_t search(void *obj) const;

    ZYL_DECLARE_CLASS_ID;
};

class U_COMMON_API UVector32 : public UObject {
public:
    explicit UVector32(UErrorCode &status);
    UVector32(int32_t initialCapacity, UErrorCode &status);
    virtual ~UVector32();

    UVector32(const UVector32 &) = delete;
    UVector32 &operator=(const UVector32 &) = delete;

    void assign(const UVector32 &other, UErrorCode &status);
    UBool operator==(const UVector32 &other) const;
    UBool operator!=(const UVector32 &other) const { return !operator==(other); }
    UBool equals(const UVector32 &other) const { return operator==(other); }

    void addElement(int32_t elem, UErrorCode &status);
    void setElementAt(int32_t elem, int32_t index);
    void insertElementAt(int32_t elem, int32_t index, UErrorCode &status);
    int32_t elementAti(int32_t index) const;
    int32_t lastElementi() const { return elementAti(count - 1); }
    int32_t indexOf(int32_t elem, int32_t startIndex = 0) const;
    UBool contains(int32_t elem) const { return indexOf(elem) >= 0; }
    UBool containsAll(const UVector32 &other) const;
    UBool containsNone(const UVector32 &other) const;
    UBool removeAll(const UVector32 &other);
    UBool retainAll(const UVector32 &other);
    void removeElementAt(int32_t index);
    void removeAllElements() { count = 0; }
    int32_t size() const { return count; }
    UBool isEmpty() const { return count == 0; }

    UBool ensureCapacity(int32_t minimumCapacity, UErrorCode &status);
    UBool expandCapacity(int32_t minimumCapacity, UErrorCode &status);
    /* Caps the capacity (0 or a negative limit: no cap), cutting the array
     * and the count down to the cap when they exceed it. */
    void setMaxCapacity(int32_t limit);
    void setSize(int32_t newSize);
    int32_t *getBuffer() const { return elements; }

    /* Stack use. */
    UBool empty() const { return isEmpty(); }
    int32_t peeki() const { return lastElementi(); }
    int32_t popi();
    int32_t push(int32_t i, UErrorCode &status) {
        addElement(i, status);
        return i;
    }
    /* Appends size elements and returns the first of them; null when the
     * capacity cannot be had. */
    int32_t *reserveBlock(int32_t size, UErrorCode &status);
    /* Drops the top frame of size elements and returns the start of the
     * frame of that size below it (never before the first element). */
    int32_t *popFrame(int32_t size);

    /* Inserts after the last element <= elem, keeping ascending order. */
    void sortedInsert(int32_t elem, UErrorCode &status);

    ZYL_DECLARE_CLASS_ID;

private:
    int32_t count;
    int32_t capacity;
    int32_t maxCapacity;
    int32_t *elements;
};

U_NAMESPACE_END

#endif /* __cplusplus */

#endif /* ZYL_FOUNDATION_VECTOR_H */
