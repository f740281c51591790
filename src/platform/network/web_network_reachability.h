// SPDX-License-Identifier: MIT
// The browser's reachability: whether it says it is online.
#pragma once

#include "platform/network/network_reachability.h"

namespace engine {

/// VIA_LOCAL_AREA while the browser reports a network (navigator.onLine), NOT_REACHABLE otherwise. Never
/// VIA_CARRIER: a page cannot tell a phone's carrier from its Wi-Fi.
class WebNetworkReachability : public NetworkReachability {
public:
    Reachability Current() override;
};

} // namespace engine
