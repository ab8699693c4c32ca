// The built-in package needs no file system: with an empty data directory
// the library opens its own items without opening, mapping or even probing a
// single file. This executable counts every open() the library makes by
// defining open() itself, which the library's calls bind to; it is kept out
// of the other suites so that nothing else is counted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdarg.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "foundation/lifecycle.h"
#include "zyl/converter_names.h"
#include "zyl/data.h"

namespace {
std::atomic<int> gOpens(0);
}

extern "C" int open(const char *path, int flags, ...) {
    ++gOpens;
    mode_t mode = 0;
    if (flags & O_CREAT) {
        va_list args;
        va_start(args, flags);
        mode = (mode_t)va_arg(args, int);
        va_end(args);
    }
    return (int)syscall(SYS_openat, AT_FDCWD, path, flags, mode);
}

namespace {

TEST(BuiltinData, OpensItemsWithoutTouchingFiles) {
    u_cleanup();
    unsetenv("ZYL_DATA");
    u_setDataDirectory("");
    gOpens = 0;

    UErrorCode status = U_ZERO_ERROR;
    UDataMemory *uprops = udata_open(nullptr, "zyl", "uprops", &status);
    ASSERT_EQ(U_ZERO_ERROR, status) << u_errorName(status);
    udata_close(uprops);
    EXPECT_STREQ("ISO-8859-1", ucnv_io_findCanonicalName("latin1", nullptr, &status));
    EXPECT_EQ(U_ZERO_ERROR, status) << u_errorName(status);
    EXPECT_EQ(0, gOpens.load());

    // The counter works: a request for a package file does open files.
    udata_close(udata_open("/nonexistent/mypkg", "txt", "a", &status));
    EXPECT_GT(gOpens.load(), 0);
    u_cleanup();
}

}  // namespace
