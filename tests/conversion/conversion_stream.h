// Streaming a whole text through a converter in one call or in pieces, for
// the conversion tests and the fuzz targets (no test framework needed).
#ifndef ZYL_TESTS_CONVERSION_CONVERSION_STREAM_H
#define ZYL_TESTS_CONVERSION_CONVERSION_STREAM_H

#include <stddef.h>

#include <string>
#include <vector>

#include "zyl/converter.h"

namespace zyltest {

// The whole output of a conversion, the offsets of its units into the whole
// input (-1 where the converter cannot tell), and the first failure other
// than a full target (U_ZERO_ERROR when there was none). offsetsInCalls
// tells whether every offset a call wrote lay in that call's input (or at
// its end, where an error found at the end is).
template <typename Out>
struct Conversion {
    Out out;
    std::vector<int32_t> offsets;
    UErrorCode status = U_ZERO_ERROR;
    bool offsetsInCalls = true;
};

// Converts in with convert (ucnv_toUnicode or ucnv_fromUnicode): in one call
// into a large target when sizes is null, else in calls whose source and
// target sizes are sizes->next(maxChunk), between 1 and maxChunk units. The
// last call flushes; the first failure other than a full target ends the run.
template <typename Out, typename OutUnit, typename InUnit, typename In, typename Sizes>
Conversion<Out> convertStream(UConverter *cnv, const In &in, Sizes *sizes, size_t maxChunk,
                              void (*convert)(UConverter *, OutUnit **, const OutUnit *,
                                              const InUnit **, const InUnit *, int32_t *, UBool,
                                              UErrorCode *)) {
    Conversion<Out> run;
    const InUnit *base = reinterpret_cast<const InUnit *>(in.data());
    const InUnit *s = base;
    std::vector<OutUnit> target(sizes != nullptr ? maxChunk : in.size() * 8 + 16);
    std::vector<int32_t> offsets(target.size());
    for (bool flushed = false; !flushed;) {
        size_t left = in.size() - size_t(s - base);
        size_t n = sizes != nullptr ? sizes->next(maxChunk) : left;
        if (n > left) n = left;
        const InUnit *limit = s + n;
        flushed = n == left;
        for (;;) {
            size_t capacity = sizes != nullptr ? sizes->next(maxChunk) : target.size();
            OutUnit *t = target.data();
            const InUnit *callStart = s;
            UErrorCode status = U_ZERO_ERROR;
            convert(cnv, &t, target.data() + capacity, &s, limit, offsets.data(), flushed, &status);
            for (size_t i = 0; i < size_t(t - target.data()); ++i) {
                run.out += (typename Out::value_type)target[i];
                int32_t o = offsets[i];
                run.offsetsInCalls =
                    run.offsetsInCalls && o >= -1 && o <= int32_t(limit - callStart);
                run.offsets.push_back(o < 0 ? -1 : o + int32_t(callStart - base));
            }
            if (status == U_BUFFER_OVERFLOW_ERROR) {
                continue;  // the same input, a fresh target
            }
            if (U_FAILURE(status)) {
                run.status = status;
                return run;
            }
            break;
        }
    }
    return run;
}

// Feeds one piece of a stream to cnv (no reset), into a target large enough
// for all of its output.
inline std::u16string feedToUnicode(UConverter *cnv, const std::string &bytes, bool flush,
                                    UErrorCode *status) {
    std::vector<UChar> target(bytes.size() * 2 + 16);
    UChar *t = target.data();
    const char *s = bytes.data();
    ucnv_toUnicode(cnv, &t, target.data() + target.size(), &s, s + bytes.size(), nullptr, flush,
                   status);
    return std::u16string(reinterpret_cast<const char16_t *>(target.data()),
                          size_t(t - target.data()));
}

inline std::string feedFromUnicode(UConverter *cnv, const std::u16string &text, bool flush,
                                   UErrorCode *status) {
    std::vector<char> target(text.size() * 8 + 16);
    char *t = target.data();
    const UChar *s = reinterpret_cast<const UChar *>(text.data());
    ucnv_fromUnicode(cnv, &t, target.data() + target.size(), &s, s + text.size(), nullptr, flush,
                     status);
    return std::string(target.data(), size_t(t - target.data()));
}

}  // namespace zyltest

#endif  // ZYL_TESTS_CONVERSION_CONVERSION_STREAM_H
