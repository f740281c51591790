// SPDX-License-Identifier: MIT
// Percent-encoding of text that goes into an address.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Every byte except the unreserved ones (A-Z a-z 0-9 - . _ ~) and those in `keep` becomes %XX
/// (upper-case hex), so any text, spaces, '&', '#', controls and UTF-8 included, is one safe component.
std::string PercentEncode(std::string_view text, std::string_view keep = {});
/// Undoes PercentEncode; empty when a '%' is not followed by two hex digits.
std::optional<std::string> PercentDecode(std::string_view text);

} // namespace engine
