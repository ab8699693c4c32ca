/*
 * zyl: the base classes of the class interface.
 *
 * UMemory routes every form of operator new and delete through the library
 * allocator, so objects of the library live in memory from the allocator
 * hooks. UObject adds a virtual destructor and the class identity: each
 * concrete class has a static getStaticClassID() returning the address of a
 * static byte of its own, and getDynamicClassID() returns it.
 */
#ifndef ZYL_OBJECT_H
#define ZYL_OBJECT_H

#include "zyl/memory.h"

#ifdef __cplusplus

U_NAMESPACE_BEGIN

/* An opaque class identity: the address of a per-class static byte. */
typedef void *UClassID;

class U_COMMON_API UMemory {
public:
    static void *U_EXPORT2 operator new(size_t size) noexcept;
    static void *U_EXPORT2 operator new[](size_t size) noexcept;
    static void U_EXPORT2 operator delete(void *p) noexcept;
    static void U_EXPORT2 operator delete[](void *p) noexcept;

    /* Placement forms: allocate nothing. */
    static inline void *U_EXPORT2 operator new(size_t, void *place) noexcept { return place; }
    static inline void U_EXPORT2 operator delete(void *, void *) noexcept {}

    /* Debug forms: file and line are ignored. */
    static void *U_EXPORT2 operator new(size_t size, const char *file, int line) noexcept;
    static void U_EXPORT2 operator delete(void *p, const char *file, int line) noexcept;
};

class U_COMMON_API UObject : public UMemory {
public:
    virtual ~UObject();
    virtual UClassID getDynamicClassID() const = 0;

protected:
    UObject() {}
    UObject(const UObject &) : UMemory() {}
    UObject &operator=(const UObject &) { return *this; }
};

U_NAMESPACE_END

/* Declares getStaticClassID and getDynamicClassID in a concrete class. */
#define ZYL_DECLARE_CLASS_ID                      \
    static UClassID U_EXPORT2 getStaticClassID(); \
    virtual UClassID getDynamicClassID() const override

/* Defines them for ClassName in a source file. */
#define ZYL_DEFINE_CLASS_ID(ClassName)                 \
    UClassID U_EXPORT2 ClassName::getStaticClassID() { \
        static char classID = 0;                       \
        return (UClassID)&classID;                     \
    }                                                  \
    UClassID ClassName::getDynamicClassID() const {    \
        return ClassName::getStaticClassID();          \
    }

#endif /* __cplusplus */

#endif /* ZYL_OBJECT_H */
