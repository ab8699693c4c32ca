// DateInterval: two dates, from and to.
#include "zyl/date_interval.h"

U_NAMESPACE_BEGIN

ZYL_DEFINE_CLASS_ID(DateInterval)

DateInterval::~DateInterval() {}

DateInterval &DateInterval::operator=(const DateInterval &copy) {
    fromDate = copy.fromDate;
    toDate = copy.toDate;
    return *this;
}

UBool DateInterval::operator==(const DateInterval &that) const {
    // As doubles: a NaN date makes the intervals unequal.
    return (UBool)(fromDate == that.fromDate && toDate == that.toDate);
}

DateInterval *DateInterval::clone() const {
    return new DateInterval(*this);
}

U_NAMESPACE_END
