// SPDX-License-Identifier: MIT
// Names of the reachability states.
#include "platform/network/network_reachability.h"

namespace engine {

const char* ReachabilityName(Reachability reachability) {
    switch (reachability) {
    case Reachability::NOT_REACHABLE:
        return "not-reachable";
    case Reachability::VIA_CARRIER:
        return "via-carrier";
    case Reachability::VIA_LOCAL_AREA:
        return "via-local-area";
    }
    return "not-reachable";
}

} // namespace engine
