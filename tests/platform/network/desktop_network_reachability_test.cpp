// SPDX-License-Identifier: MIT
// Reading the kernel's route table: which texts hold a usable default route.
#include "platform/network/desktop_network_reachability.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Feeds route tables in the layout of Linux's /proc/net/route to the parser and checks its
// yes-or-no answer, then queries the real desktop reachability object once. Table() puts this
// header above the rows of a case; cases about a missing or reordered header spell out their whole
// text, because columns are found by name.
const char* const kHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// Each row has to bring its own newline. Empty `rows` gives a table with a header and no routes.
std::string Table(const std::string& rows) {
    return kHeader + rows;
}

TEST(RouteTableHasDefaultRoute, FindsOnlyUsableDefaultRoutes) {
    struct Case {
        const char* name;
        std::string text;
        bool expected;
    };
    // Flags are hexadecimal bits: 0001 is up, 0002 is gateway, 0200 is reject. So 0003 is usable,
    // 0002 is down, and 0201 is up but rejects traffic. In the non-hex case each row spoils a
    // different field, so none may count.
    const Case cases[] = {
        {"default route on ethernet",
         Table("eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
               "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"),
         true},
        {"default route after local ones, no trailing newline",
         Table("docker0\t000011AC\t00000000\t0001\t0\t0\t0\t0000FFFF\t0\t0\t0\n"
               "wlan0\t00000000\t0100000A\t0003\t0\t0\t600\t00000000\t0\t0\t0"),
         true},
        {"columns in another order", "Mask\tFlags\tIface\tDestination\n00000000\t0003\twlan0\t00000000\n",
         true},
        {"only local routes",
         Table("eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
               "docker0\t000011AC\t00000000\t0001\t0\t0\t0\t0000FFFF\t0\t0\t0\n"),
         false},
        {"default route through loopback",
         Table("lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n"), false},
        {"default route that is down",
         Table("eth0\t00000000\t0101A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n"), false},
        {"blackhole default route", Table("*\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n"),
         false},
        {"reject default route on an interface",
         Table("eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n"), false},
        {"zero destination with a non-zero mask",
         Table("eth0\t00000000\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n"), false},
        {"header only", Table(""), false},
        {"empty", "", false},
        {"garbled", "hello\nworld 42\n\x01\x02\x03", false},
        {"rows without a header", "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", false},
        {"truncated row", Table("eth0\t00000000\t0101A8C0\n"), false},
        {"fields that are not hex",
         Table("eth0\tzero\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
               "eth0\t00000000\t0101A8C0\t00x3\t0\t0\t100\t00000000\t0\t0\t0\n"
               "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t-0\t0\t0\t0\n"),
         false},
    };
    // EXPECT does not stop the loop, so one run reports every failing case by name.
    for (const Case& c : cases)
        EXPECT_EQ(RouteTableHasDefaultRoute(c.text), c.expected) << c.name;
}

TEST(DesktopNetworkReachability, NeverClaimsACarrierLink) {
    DesktopNetworkReachability reachability;
    // The link of the machine running the test is unknown, so only the value that must not appear
    // is checked.
    EXPECT_NE(reachability.Current(), Reachability::VIA_CARRIER);
}

} // namespace
