// SPDX-License-Identifier: MIT
#include "content/shop_catalog.h"

namespace content {

namespace {

// Reads the shop's characters, balls and prices from a content document and refuses it at the
// first fault, with a ContentError naming the file and field. ReadItems checks and copies one list
// of items; Read calls it for both lists, then checks the prices against them. The order matters:
// the price count needs the characters, and the coin limit needs the finished price list.
std::vector<ShopCatalog::Item> ReadItems(const ContentDoc& doc, const std::string& key, size_t count,
                                         bool shaded) {
    const nlohmann::json& list = doc.At(key);
    const std::string where = "content/" + doc.name() + ".json: '" + key + "'";
    if (!list.is_array() || list.size() != count)
        throw ContentError(where + " must list exactly " + std::to_string(count) + " entries");
    std::vector<ShopCatalog::Item> items;
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& e = list[i];
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("sprite") ||
            !e["sprite"].is_string() || e["sprite"].get<std::string>().empty())
            throw ContentError(where + " entry " + std::to_string(i) + " needs a name and a sprite");
        if (shaded &&
            (!e.contains("shade") || !e["shade"].is_string() || e["shade"].get<std::string>().empty()))
            throw ContentError(where + " entry " + std::to_string(i) + " needs a shade");
        // The shade is optional for unshaded lists and comes out empty when absent.
        items.push_back(
            {e["name"].get<std::string>(), e["sprite"].get<std::string>(), e.value("shade", std::string())});
    }
    return items;
}

} // namespace

ShopCatalog ShopCatalog::Read(const ContentDoc& doc) {
    const std::string file = "content/" + doc.name() + ".json: ";
    ShopCatalog c;
    c.characters = ReadItems(doc, "characters", 20, true);
    c.balls = ReadItems(doc, "balls", 10, false);

    const nlohmann::json& prices = doc.At("characterPrices");
    if (!prices.is_array() || prices.empty())
        throw ContentError(file + "'characterPrices' must be a list of prices");
    for (size_t i = 0; i < prices.size(); ++i) {
        const std::string at = file + "'characterPrices' entry " + std::to_string(i);
        if (!prices[i].is_number_integer())
            throw ContentError(at + " must be a whole number");
        // Read as long long so that a huge number is refused by the range check; anything that
        // passes fits the int it is stored in.
        const long long p = prices[i].get<long long>();
        if (p < 1 || p > 1000000000)
            throw ContentError(at + " must be from 1 to 1000000000");
        // Prices must rise strictly: 100, 250, 250 fails at entry 2, counting from 0. This also
        // makes the last price the dearest.
        if (!c.prices.empty() && p <= c.prices.back())
            throw ContentError(at + " (" + std::to_string(p) + ") must be above the one before it (" +
                               std::to_string(c.prices.back()) + ")");
        c.prices.push_back(static_cast<int>(p));
    }
    // After the last character is bought the coin text still shows a price: one per character.
    if (c.prices.size() < c.characters.size())
        throw ContentError(file + "'characterPrices' holds " + std::to_string(c.prices.size()) +
                           " prices; it needs one for each of the " + std::to_string(c.characters.size()) +
                           " characters");

    c.ballPrice = doc.Int("ballPrice");
    if (c.ballPrice < 1)
        throw ContentError(file + "'ballPrice' must be at least 1");
    c.maxCoins = doc.Int("maxCoins");
    // back() is the highest price because the list rises. With a last price of 5000 and a ball at
    // 300, a limit of 4999 is refused and 5000 passes.
    if (c.maxCoins < c.prices.back() || c.maxCoins < c.ballPrice)
        throw ContentError(file + "'maxCoins' must cover the dearest price");
    return c;
}

} // namespace content
