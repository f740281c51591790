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
#include <fcntl.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <string>

namespace engine {

namespace {

// Flags from <linux/route.h>, spelled out so the parser stays plain C++.
constexpr unsigned kRouteUp = 0x0001;
constexpr unsigned kRouteReject = 0x0200;

// The fields of a line of the table, split at blanks; at most kMaxFields are kept (a route line has 11).
constexpr size_t kMaxFields = 32;
struct Fields {
    std::string_view at[kMaxFields];
    size_t count = 0;
};

// Fills `out` without allocating: the reachability is asked for at every offer of a video.
void SplitWhitespace(std::string_view line, Fields& out) {
    out.count = 0;
    size_t i = 0;
    while (i < line.size() && out.count < kMaxFields) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            out.at[out.count++] = line.substr(start, i - start);
    }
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
    if (routeTable.empty())
        return false;
    // Line by line, without copying any.
    auto nextLine = [&routeTable](size_t& start) {
        size_t end = routeTable.find('\n', start);
        if (end == std::string_view::npos)
            end = routeTable.size();
        const std::string_view line = routeTable.substr(start, end - start);
        start = end + 1;
        return line;
    };
    size_t start = 0;

    // Find the columns by the header's names rather than trusting their order.
    Fields header;
    SplitWhitespace(nextLine(start), header);
    size_t iface = header.count, destination = header.count, flags = header.count, mask = header.count;
    for (size_t i = 0; i < header.count; ++i) {
        if (header.at[i] == "Iface")
            iface = i;
        else if (header.at[i] == "Destination")
            destination = i;
        else if (header.at[i] == "Flags")
            flags = i;
        else if (header.at[i] == "Mask")
            mask = i;
    }
    if (iface == header.count || destination == header.count || flags == header.count || mask == header.count)
        return false;
    size_t needed = std::max({iface, destination, flags, mask}) + 1;

    Fields fields;
    while (start < routeTable.size()) {
        SplitWhitespace(nextLine(start), fields);
        if (fields.count < needed)
            continue;
        if (fields.at[iface] == "lo" || fields.at[iface] == "*")
            continue;
        unsigned long dest = 0, routeFlags = 0, routeMask = 0;
        if (!ParseHex(fields.at[destination], dest) || !ParseHex(fields.at[flags], routeFlags) ||
            !ParseHex(fields.at[mask], routeMask))
            continue;
        if (dest == 0 && routeMask == 0 && (routeFlags & kRouteUp) && !(routeFlags & kRouteReject))
            return true;
    }
    return false;
}

Reachability DesktopNetworkReachability::Current() {
    // Read into a buffer kept from call to call (one per thread), with plain reads: no stream, no
    // allocation once the buffer has grown to the table's size.
    static thread_local std::string text;
    text.clear();
    const int fd = ::open("/proc/net/route", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0 || text.size() > (1u << 20))
                break;
            text.append(chunk, size_t(n));
        }
        ::close(fd);
    }
    if (RouteTableHasDefaultRoute(text) || HasLiveInterface())
        return Reachability::VIA_LOCAL_AREA;
    return Reachability::NOT_REACHABLE;
}

} // namespace engine
