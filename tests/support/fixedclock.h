#pragma once

#include "program/clock.h"

// A clock that always says it is the day a test chose.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDate day = QDate(2027, 5, 8))
        : day(day)
    {
    }
    QDate today() const override { return day; }
    QDate day;
};
