// SPDX-License-Identifier: MIT
// The game's seam to the operating system's idea of whether a network is there at all.
#pragma once

namespace engine {

/// How the device could reach the internet, if at all. Only says a link exists; whether the internet
/// answers through it takes a real request.
enum class Reachability { NOT_REACHABLE, VIA_CARRIER, VIA_LOCAL_AREA };

/// Name for logs: "not-reachable", "via-carrier" or "via-local-area".
const char* ReachabilityName(Reachability reachability);

class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;

    /// The link as of now; cheap enough to ask once per decision, not meant for every frame.
    virtual Reachability Current() = 0;
};

} // namespace engine
