// SPDX-License-Identifier: MIT
#include "content/platform_table.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace content {

namespace {

// Reads a platform document into a PlatformTable and refuses it when a platform lies out of reach.
// Read takes the steps in a fixed order: templates first, because the rows index them and may take
// their height from them; then the rows; then the check of neighbours; last the two draw lists,
// whose entries are held to the row count before CheckDrawList uses them as indexes. A failed
// check throws ContentError, so the caller gets a whole table or none. The helpers take a text
// naming the place, so that the message can point at the entry.
game::MOVESTATES ParseMove(const std::string& text, const std::string& where) {
    for (game::MOVESTATES m :
         {game::MOVESTATES::STATIC, game::MOVESTATES::MOVELEFTRIGHT, game::MOVESTATES::MOVEUPDOWN})
        if (text == game::Name(m))
            return m;
    throw ContentError(where + ": 'isMoving' must be STATIC, MOVELEFTRIGHT or MOVEUPDOWN, not '" + text +
                       "'");
}

// Returns the number under `key` and throws when it is absent, of another type or not finite. A
// text such as "2" is refused, not converted.
float Number(const nlohmann::json& e, const char* key, const std::string& where) {
    if (!e.contains(key) || !e[key].is_number() || !std::isfinite(e[key].get<double>()))
        throw ContentError(where + " needs a number '" + key + "'");
    return e[key].get<float>();
}

// Reads a list of platform numbers from 0 to count - 1: with 12 platforms, 11 passes and 12
// throws. Order and duplicates are kept as written. `count` must be at least 1, since the message
// prints count - 1; ReadPlatforms ensures that by demanding two rows.
std::vector<int> Indexes(const ContentDoc& doc, const std::string& key, size_t count) {
    const nlohmann::json& list = doc.At(key);
    const std::string where = "content/" + doc.name() + ".json: '" + key + "'";
    if (!list.is_array() || list.empty())
        throw ContentError(where + " must be a list of platform numbers");
    std::vector<int> out;
    for (size_t i = 0; i < list.size(); ++i) {
        // The range is tested as long long, so a number too big for int is refused here, before
        // the narrowing below.
        if (!list[i].is_number_integer() || list[i].get<long long>() < 0 ||
            list[i].get<long long>() >= long(count))
            throw ContentError(where + " entry " + std::to_string(i) +
                               " must be a platform number from 0 to " + std::to_string(count - 1));
        out.push_back(list[i].get<int>());
    }
    return out;
}

/// The platforms' looks: a name, a width, how it moves and the height it may be locked at.
std::vector<PlatformTable::Template> ReadTemplates(const ContentDoc& doc, const std::string& file) {
    const nlohmann::json& templates = doc.At("templates");
    if (!templates.is_array() || templates.empty())
        throw ContentError(file + "'templates' must list the platforms' looks");
    std::vector<PlatformTable::Template> out;
    for (size_t i = 0; i < templates.size(); ++i) {
        const nlohmann::json& e = templates[i];
        const std::string where = file + "'templates' entry " + std::to_string(i);
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
            e["name"].get<std::string>().empty())
            throw ContentError(where + " needs a name");
        PlatformTable::Template t;
        t.name = e["name"].get<std::string>();
        t.width = Number(e, "width", where);
        // The limit itself is refused: 0.2 throws, 0.21 passes.
        if (t.width <= 0.2f)
            throw ContentError(where + ": 'width' must be above 0.2");
        // A template without 'isMoving' stands still; a text that ParseMove does not know throws.
        t.move = ParseMove(e.value("isMoving", std::string("STATIC")), where);
        t.heightLock = e.value("isHeightLock", false);
        // Demanded only with the lock, because HeightOf reads it only then. Without the lock it
        // stays 0.
        if (t.heightLock)
            t.defaultHeight = Number(e, "defaultHeight", where);
        out.push_back(t);
    }
    return out;
}

/// One entry per platform in number order: its gap to the next, its height and its template.
std::vector<engine::Vec3> ReadPlatforms(const ContentDoc& doc, const std::string& file,
                                        size_t templateCount) {
    const nlohmann::json& rows = doc.At("platforms");
    // Two rows are the least that give CheckNeighbours a pair to compare.
    if (!rows.is_array() || rows.size() < 2)
        throw ContentError(file + "'platforms' needs at least two platforms");
    std::vector<engine::Vec3> out;
    for (size_t i = 0; i < rows.size(); ++i) {
        const nlohmann::json& e = rows[i];
        const std::string where = file + "'platforms' entry " + std::to_string(i);
        if (!e.is_object())
            throw ContentError(where + " must be an object");
        // The number must equal the row's place, so that an index into `stats` is also the
        // platform's number. A row left out, repeated or moved throws at the first place that no
        // longer fits.
        if (!e.contains("number") || !e["number"].is_number_integer() ||
            e["number"].get<long long>() != long(i))
            throw ContentError(where + ": 'number' must be " + std::to_string(i) +
                               " (numbers run 0, 1, 2 ... in order)");
        const float width = Number(e, "width", where), height = Number(e, "height", where);
        if (!e.contains("template") || !e["template"].is_number_integer() ||
            e["template"].get<long long>() < 0 || e["template"].get<long long>() >= long(templateCount))
            throw ContentError(where + ": 'template' must be from 0 to " + std::to_string(templateCount - 1));
        // The template index travels as a float in z and HeightOf casts it back. A float holds
        // whole numbers exactly up to 2^24, far more than a list of templates needs.
        out.push_back({width, height, float(e["template"].get<int>())});
    }
    return out;
}

/// The reach of a throw: the gap and the rise or drop a throw can clear.
struct Reach {
    float minWidth, maxWidth, maxRise, maxDrop;
};

/// Every platform must be within a throw of the one before it.
void CheckNeighbours(const PlatformTable& table, const Reach& reach, const std::string& file) {
    for (size_t i = 1; i < table.stats.size(); ++i) {
        // The gap is stored with the earlier platform, hence i - 1. The rise uses the heights
        // after any lock: going from 1 to 2.5 it is 1.5, and going back it is -1.5, which counts
        // as a drop of 1.5.
        const float gap = table.stats[i - 1].x, rise = table.HeightOf(i) - table.HeightOf(i - 1);
        const std::string where = file + "'platforms' entry " + std::to_string(i);
        if (gap < reach.minWidth || gap > reach.maxWidth)
            throw ContentError(where + " cannot be reached: it lies " + std::to_string(gap) +
                               " m from the one before, outside the throw's reach of " +
                               std::to_string(reach.minWidth) + " to " + std::to_string(reach.maxWidth) +
                               " m");
        if (rise > reach.maxRise || -rise > reach.maxDrop)
            throw ContentError(where + " cannot be reached: it stands " + std::to_string(rise) +
                               " m above the one before (the throw reaches " + std::to_string(reach.maxRise) +
                               " up, " + std::to_string(reach.maxDrop) + " down)");
    }
}

/// Later levels pair the entries of a draw list in any order, after the table's last platform: all of
/// them must stand within a throw of each other.
void CheckDrawList(const PlatformTable& table, const Reach& reach, const std::string& file, const char* key,
                   std::vector<int> list) {
    // `list` is a copy, so adding the last platform here leaves the stored list as it was read.
    // With 12 platforms it adds number 11.
    list.push_back(int(table.stats.size()) - 1);
    // Both start far beyond ordinary heights, so the first entry replaces them. The list is not
    // empty here, as the line above has just added to it.
    float low = 1e9f, high = -1e9f;
    for (int i : list) {
        low = std::min(low, table.HeightOf(size_t(i)));
        high = std::max(high, table.HeightOf(size_t(i)));
        if (table.stats[size_t(i)].x < reach.minWidth || table.stats[size_t(i)].x > reach.maxWidth)
            throw ContentError(file + "'" + key + "' names platform " + std::to_string(i) +
                               ", whose width is outside the throw's reach");
    }
    // The lowest and the highest entry may follow each other either way round, so their spread
    // must fit the smaller limit. Heights from 1 to 3 spread 2; with a rise of 2.5 and a drop of
    // 1.5 the limit is 1.5 and the list throws.
    if (high - low > std::min(reach.maxRise, reach.maxDrop))
        throw ContentError(file + "'" + key + "' mixes heights from " + std::to_string(low) + " to " +
                           std::to_string(high) + " m: later levels could pair two of them out of reach");
}

} // namespace

// The template index in z was checked when the row was read, but `index` is not checked here and
// must be below the size of `stats`. Under a locked template with defaultHeight 1.5 the result is
// 1.5, whatever height the row gives.
float PlatformTable::HeightOf(size_t index) const {
    const Template& t = templates[size_t(stats[index].z)];
    return t.heightLock ? t.defaultHeight : stats[index].y;
}

PlatformTable PlatformTable::Read(const ContentDoc& doc) {
    const std::string file = "content/" + doc.name() + ".json: ";
    PlatformTable table;
    table.templates = ReadTemplates(doc, file);
    // The values fill the fields of Reach by position, and all four are floats, so a swapped pair
    // would still compile. Keep the order: least width, greatest width, rise, drop.
    const Reach reach{doc.Float("reach.minWidth"), doc.Float("reach.maxWidth"), doc.Float("reach.maxRise"),
                      doc.Float("reach.maxDrop")};
    table.stats = ReadPlatforms(doc, file, table.templates.size());
    CheckNeighbours(table, reach, file);
    table.controlledRandom = Indexes(doc, "controlledRandom", table.stats.size());
    table.controlledRandomRelax = Indexes(doc, "controlledRandomRelax", table.stats.size());
    CheckDrawList(table, reach, file, "controlledRandom", table.controlledRandom);
    CheckDrawList(table, reach, file, "controlledRandomRelax", table.controlledRandomRelax);
    return table;
}

} // namespace content
