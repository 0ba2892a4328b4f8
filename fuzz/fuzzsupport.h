#pragma once

#include "objects/props/objectcodec.h"
#include "platform/messagebox.h"

#include <cstddef>
#include <cstdint>

namespace pw::fuzzing {

// Message boxes would stop the fuzzer; readers report into nothing.
inline void silenceMessages()
{
    static const bool done = [] {
        platform::SetMessageHandler(
            [](const platform::MessageRequest &) { return platform::MessageResult::Ok; });
        return true;
    }();
    (void)done;
}

} // namespace pw::fuzzing
