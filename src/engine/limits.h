#pragma once

#include "model/records.h"

#include <QString>

namespace pw {

// What one script may build, so that a runaway loop ends with a run-time
// error instead of exhausting the machine's memory. Every variable alive in
// the program counts, array elements included; one string holds at most
// kMaxStringLength characters and one array at most kMaxArrayLength elements.
constexpr qsizetype kMaxStringLength = qsizetype(1) << 26;
constexpr qint32 kMaxArrayLength = 1 << 20;
constexpr qint64 kMaxVariables = qint64(1) << 22;

// Whether that many more variables may be made.
inline bool MayMakeVariables(qint64 more)
{
    return TVariableLink::Count.load(std::memory_order_relaxed) + more <= kMaxVariables;
}

// The run-time error of a failed allocation and of the limits above.
inline QString OutOfMemoryMessage()
{
    return QStringLiteral("Out of memory.");
}

} // namespace pw
