// Sets the process's default locale for the lifetime of the object (one
// test) and restores the one before.
#ifndef ZYL_TESTS_SUPPORT_DEFAULT_LOCALE_H
#define ZYL_TESTS_SUPPORT_DEFAULT_LOCALE_H

#include <gtest/gtest.h>

#include <string>

#include "zyl/locale_id.h"

namespace zyltest {

struct DefaultLocale {
    explicit DefaultLocale(const char *id) : saved(uloc_getDefault()) { set(id); }
    ~DefaultLocale() { set(saved.c_str()); }
    void set(const char *id) {
        UErrorCode status = U_ZERO_ERROR;
        uloc_setDefault(id, &status);
        EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    }
    std::string saved;
};

}  // namespace zyltest

#endif
