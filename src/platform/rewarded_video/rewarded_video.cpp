// SPDX-License-Identifier: MIT
#include "platform/rewarded_video/rewarded_video.h"

namespace engine {

const char* VideoResultName(VideoResult result) {
    switch (result) {
    case VideoResult::FINISHED:
        return "finished";
    case VideoResult::SKIPPED:
        return "skipped";
    case VideoResult::FAILED:
        return "failed";
    }
    // A value outside the enumerators, such as one cast from an integer, lands here and reads as a
    // failure.
    return "failed";
}

} // namespace engine
