/*
 * zyl: DateInterval, a span of time between two dates.
 *
 * It holds two dates, from and to, as milliseconds since 1970-01-01 00:00
 * UTC (UDate, a double). It is a plain value: it does not check or order
 * the dates. Two intervals are equal when both their dates compare equal as
 * doubles, so an interval with a NaN date is never equal to any interval,
 * not even to itself or its copy.
 */
#ifndef ZYL_DATE_INTERVAL_H
#define ZYL_DATE_INTERVAL_H

#include "zyl/object.h"

/* A date: milliseconds since 1970-01-01 00:00 UTC. */
typedef double UDate;

#ifdef __cplusplus

U_NAMESPACE_BEGIN

class U_COMMON_API DateInterval : public UObject {
public:
    DateInterval(UDate from, UDate to) : UObject(), fromDate(from), toDate(to) {}
    DateInterval(const DateInterval &copy)
        : UObject(copy), fromDate(copy.fromDate), toDate(copy.toDate) {}
    virtual ~DateInterval();

    DateInterval &operator=(const DateInterval &copy);
    UBool operator==(const DateInterval &that) const;
    UBool operator!=(const DateInterval &that) const { return !operator==(that); }
    /* A new copy, or null when memory runs out. */
    DateInterval *clone() const;

    inline UDate getFromDate() const { return fromDate; }
    inline UDate getToDate() const { return toDate; }

    ZYL_DECLARE_CLASS_ID;

private:
    UDate fromDate;
    UDate toDate;
};

U_NAMESPACE_END

#endif /* __cplusplus */

#endif /* ZYL_DATE_INTERVAL_H */
