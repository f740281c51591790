// SPDX-License-Identifier: MIT
// The desktop's reachability: a default route or a live network interface means a local-area link.
#pragma once

#include <string_view>

#include "platform/network/network_reachability.h"

namespace engine {

/// Whether the text of /proc/net/route holds a usable default route (destination and mask 0, up, not a
/// reject route) on an interface other than loopback. Damaged or empty text has none; never throws.
bool RouteTableHasDefaultRoute(std::string_view routeTable);

/// VIA_LOCAL_AREA when the kernel has a non-loopback default route or a non-loopback interface is up and
/// running with an IPv4 or a non-link-local IPv6 address; NOT_REACHABLE otherwise. Never VIA_CARRIER: a
/// desktop cannot tell a phone tether from any other link.
class DesktopNetworkReachability : public NetworkReachability {
public:
    Reachability Current() override;
};

} // namespace engine
