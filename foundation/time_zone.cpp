// The UTC clock, the runtime library's time-zone state and the Olson ID of
// the current time zone.
//
// The ID is looked for where the C runtime itself finds the zone:
//   1. TZ, when set. ":Europe/Berlin" and "Europe/Berlin" name zone files;
//      so does a path into a zoneinfo folder. A POSIX rule such as
//      "CET-1CEST" names no zone, and neither does an empty TZ (UTC): then
//      there is no ID, and the files below are not asked either, because
//      the runtime does not read them while TZ is set.
//   2. /etc/localtime, when it is a symbolic link into a zoneinfo folder.
//   3. The first line of /etc/timezone.
// Only IDs of the characters [A-Za-z0-9/_+-], without "..", of at most 100
// bytes are taken. The search runs once per process under the global mutex
// and keeps its result in a static buffer, so nothing is allocated and
// nothing needs a cleanup.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <stdlib.h>
#include <string.h>

#include "foundation/mutex.h"
#include "foundation/platform_utils.h"

namespace {

constexpr size_t kMaxZoneIdLength = 100;
constexpr size_t kMaxPathLength = 512;

char gZoneId[kMaxZoneIdLength + 1];
bool gZoneIdFound = false;
bool gZoneIdChecked = false;  // read without the lock: atomic accesses only

bool isZoneIdChar(char c) {
    return ('A' <= c && c <= 'Z') || ('a' <= c && c <= 'z') || ('0' <= c && c <= '9') || c == '/' ||
           c == '_' || c == '+' || c == '-';
}

// Whether id[0..length) is an acceptable zone ID.
bool isZoneId(const char *id, size_t length) {
    if (length == 0 || length > kMaxZoneIdLength || id[0] == '/') {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        if (!isZoneIdChar(id[i])) {  // no '.', so no ".." either
            return false;
        }
    }
    return true;
}

bool takeZoneId(const char *id, size_t length) {
    if (!isZoneId(id, length)) {
        return false;
    }
    memcpy(gZoneId, id, length);
    gZoneId[length] = 0;
    return true;
}

// The zone ID of a path into a zoneinfo folder
// ("/usr/share/zoneinfo/Europe/Berlin", "../usr/share/zoneinfo/posix/UTC").
bool takeZoneIdFromPath(const char *path) {
    static const char kZoneInfo[] = "zoneinfo/";
    const char *found = nullptr;
    for (const char *p = strstr(path, kZoneInfo); p != nullptr; p = strstr(p + 1, kZoneInfo)) {
        if (p == path || p[-1] == '/') {
            found = p;
            break;
        }
    }
    if (found == nullptr) {
        return false;
    }
    const char *id = found + sizeof(kZoneInfo) - 1;
    // The posix/ and right/ trees hold the same zones under the same IDs.
    if (strncmp(id, "posix/", 6) == 0) {
        id += 6;
    } else if (strncmp(id, "right/", 6) == 0) {
        id += 6;
    }
    return takeZoneId(id, strlen(id));
}

bool isZoneFile(const char *id) {
    const char *dir = getenv("TZDIR");
    if (dir == nullptr || *dir == 0) {
        dir = "/usr/share/zoneinfo";
    }
    char path[kMaxPathLength];
    size_t dirLength = strlen(dir);
    size_t idLength = strlen(id);
    if (dirLength + 1 + idLength + 1 > sizeof(path)) {
        return false;
    }
    memcpy(path, dir, dirLength);
    path[dirLength] = '/';
    memcpy(path + dirLength + 1, id, idLength + 1);
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool takeZoneIdFromTZ(const char *tz) {
    bool isFileName = false;
    if (*tz == ':') {  // POSIX: an implementation-defined zone name follows
        ++tz;
        isFileName = true;
    }
    if (*tz == '/') {
        return takeZoneIdFromPath(tz);
    }
    size_t length = strlen(tz);
    if (!isZoneId(tz, length)) {
        return false;
    }
    if (!isFileName) {
        // Without the colon the runtime reads TZ as a zone file name when
        // such a file exists, else as a POSIX rule ("CET-1CEST", "EST5EDT").
        // An area/location ID or a bare name without digits or signs cannot
        // be a rule, which needs an offset.
        bool hasSlash = strchr(tz, '/') != nullptr;
        bool lettersOnly =
            strspn(tz, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_") == length;
        if (!hasSlash && !lettersOnly && !isZoneFile(tz)) {
            return false;
        }
    }
    return takeZoneId(tz, length);
}

bool takeZoneIdFromLocaltimeLink() {
    char target[kMaxPathLength];
    ssize_t length = readlink("/etc/localtime", target, sizeof(target) - 1);
    if (length <= 0) {
        return false;
    }
    target[length] = 0;
    return takeZoneIdFromPath(target);
}

bool takeZoneIdFromTimezoneFile() {
    int fd = open("/etc/timezone", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char line[kMaxZoneIdLength + 2];
    ssize_t length = read(fd, line, sizeof(line) - 1);
    close(fd);
    if (length <= 0) {
        return false;
    }
    line[length] = 0;
    // The first line, without trailing white space.
    size_t end = strcspn(line, "\r\n");
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) {
        --end;
    }
    return takeZoneId(line, end);
}

bool detectZoneId() {
    const char *tz = getenv("TZ");
    if (tz != nullptr) {
        return *tz != 0 && takeZoneIdFromTZ(tz);
    }
    return takeZoneIdFromLocaltimeLink() || takeZoneIdFromTimezoneFile();
}

}  // namespace

U_CAPI double U_EXPORT2 uprv_getUTCtime(void) {
    // The real-time clock, truncated to whole milliseconds.
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    int64_t millis = (int64_t)now.tv_sec * 1000 + (int64_t)(now.tv_nsec / 1000000);
    return (double)millis;
}

U_CAPI void U_EXPORT2 uprv_tzset(void) {
    tzset();
}

U_CAPI int32_t U_EXPORT2 uprv_timezone(void) {
    return (int32_t)timezone;
}

U_CAPI const char *U_EXPORT2 uprv_tzname(int n) {
    if (!__atomic_load_n(&gZoneIdChecked, __ATOMIC_ACQUIRE)) {
        umtx_lock(nullptr);
        if (!gZoneIdChecked) {
            gZoneIdFound = detectZoneId();
            __atomic_store_n(&gZoneIdChecked, true, __ATOMIC_RELEASE);
        }
        umtx_unlock(nullptr);
    }
    if (gZoneIdFound) {
        return gZoneId;
    }
    // The runtime has two names; any n other than 1 asks for standard time.
    return tzname[n == 1 ? 1 : 0];
}
