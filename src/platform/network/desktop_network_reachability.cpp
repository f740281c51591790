// SPDX-License-Identifier: MIT
// The desktop's reachability, from the kernel's route table and the interface list.
//
// Depends on: Linux's /proc/net/route (IPv4 routes; a missing file counts as no route) and POSIX
// getifaddrs.
// Cannot: tell a carrier link from a local one (never answers VIA_CARRIER), see IPv6-only default routes
// other than through an interface's address, or know whether the internet answers beyond the link.
#include "platform/network/desktop_network_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace engine {

namespace {

// Flags from <linux/route.h>, spelled out so the parser stays plain C++.
constexpr unsigned kRouteUp = 0x0001;
constexpr unsigned kRouteReject = 0x0200;

std::vector<std::string_view> SplitWhitespace(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

bool ParseHex(std::string_view text, unsigned long& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return ec == std::errc() && end == text.data() + text.size();
}

bool IsUsableAddress(const sockaddr* address) {
    if (!address)
        return false;
    if (address->sa_family == AF_INET)
        return true;
    if (address->sa_family == AF_INET6) {
        // Every up interface gets an fe80:: address by itself; only a routable one says a network is there.
        const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        return !IN6_IS_ADDR_LINKLOCAL(&a) && !IN6_IS_ADDR_LOOPBACK(&a);
    }
    return false;
}

bool HasLiveInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        unsigned flags = i->ifa_flags;
        found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) &&
                IsUsableAddress(i->ifa_addr);
    }
    freeifaddrs(list);
    return found;
}

} // namespace

bool RouteTableHasDefaultRoute(std::string_view routeTable) {
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < routeTable.size();) {
        size_t end = routeTable.find('\n', start);
        if (end == std::string_view::npos)
            end = routeTable.size();
        lines.push_back(routeTable.substr(start, end - start));
        start = end + 1;
    }
    if (lines.empty())
        return false;

    // Find the columns by the header's names rather than trusting their order.
    std::vector<std::string_view> header = SplitWhitespace(lines[0]);
    size_t iface = header.size(), destination = header.size(), flags = header.size(), mask = header.size();
    for (size_t i = 0; i < header.size(); ++i) {
        if (header[i] == "Iface")
            iface = i;
        else if (header[i] == "Destination")
            destination = i;
        else if (header[i] == "Flags")
            flags = i;
        else if (header[i] == "Mask")
            mask = i;
    }
    if (iface == header.size() || destination == header.size() || flags == header.size() ||
        mask == header.size())
        return false;
    size_t needed = std::max({iface, destination, flags, mask}) + 1;

    for (size_t n = 1; n < lines.size(); ++n) {
        std::vector<std::string_view> fields = SplitWhitespace(lines[n]);
        if (fields.size() < needed)
            continue;
        if (fields[iface] == "lo" || fields[iface] == "*")
            continue;
        unsigned long dest = 0, routeFlags = 0, routeMask = 0;
        if (!ParseHex(fields[destination], dest) || !ParseHex(fields[flags], routeFlags) ||
            !ParseHex(fields[mask], routeMask))
            continue;
        if (dest == 0 && routeMask == 0 && (routeFlags & kRouteUp) && !(routeFlags & kRouteReject))
            return true;
    }
    return false;
}

Reachability DesktopNetworkReachability::Current() {
    std::ifstream file("/proc/net/route");
    std::stringstream text;
    if (file)
        text << file.rdbuf();
    if (RouteTableHasDefaultRoute(text.str()) || HasLiveInterface())
        return Reachability::VIA_LOCAL_AREA;
    return Reachability::NOT_REACHABLE;
}

} // namespace engine
