// SPDX-License-Identifier: MIT
// What the shop sells, read from content/shop.json and checked before any of it is used: the price list
// of the characters, the ball price, the balance's ceiling and the looks of every character and ball.
#pragma once

#include <string>
#include <vector>

#include "content/content_doc.h"

namespace content {

struct ShopCatalog {
    struct Item {
        std::string name;
        std::string sprite; // recipe in assets/art
        std::string shade;  // its dark shape, shown while not owned (characters only)
    };
    std::vector<int> prices; // price of the n-th character bought, rising
    int ballPrice = 0;
    int maxCoins = 0;
    std::vector<Item> characters, balls;

    /// Reads and checks the document. Throws ContentError naming the document and the key when the
    /// price list is empty, does not rise from entry to entry, holds a price below 1 or fewer prices
    /// than characters, or when the ball price, the ceiling or an item is missing or out of range.
    static ShopCatalog Read(const ContentDoc& doc);
};

} // namespace content
