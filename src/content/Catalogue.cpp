/*
 * Reads the wardrobe's JSON into categories of items and refuses the whole catalogue with a
 * CatalogueError at the first problem it meets. loadCatalogue() fetches the bytes and
 * parseCatalogue() walks down them: categories, their items, then each item's parts and arm, with
 * one Fields reader per object that checks types and notes which fields were asked for. Rules that
 * span several items, such as unique names and companions, are checked once everything is read,
 * and the clear tiles come last because they refer to finished categories.
 */
#include "content/Catalogue.hpp"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/system/Storage.hpp"

namespace content {

namespace {

using nlohmann::json;

// The words a field may hold. oneOf() refuses anything else, so a new kind, length or side must be
// added here before a catalogue can use it.
const std::vector<std::string> kKinds = {"item", "piece", "pose"};
const std::vector<std::string> kMaterials = {"hair", "eyes"};
const std::vector<std::string> kColourKinds = {"shirt", "jacket", "dress", "bottom"};
const std::vector<std::string> kLengths = {"boycut", "short", "medium", "long", "superlong"};
const std::vector<std::string> kSides = {"left", "right"};
const std::vector<std::string> kOlderButtons = {"item", "accessory", "copies"};

// Dumping through JSON adds the quotes and escapes quotes inside the name, so a message shows
// clearly where the name ends.
std::string inQuotes(const std::string& s) { return json(s).dump(); }

std::string show(const json& value) {
    return value.is_string() ? inQuotes(value.get<std::string>()) : value.dump();
}

// Two names give "hair or eyes", five give "boycut, short, medium, long or superlong", and a
// single name stands alone.
std::string listOf(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return out;
}

bool known(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// One JSON object read field by field. Every error names where the object sits, the field and its
// value; done() refuses the fields nobody read, so a misspelt flag is reported, not ignored.
class Fields {
   public:
    // Only a reference to the JSON is kept, so the object must outlive this reader. The message
    // uses where_ because the parameter has already been moved from.
    Fields(const json& j, std::string where) : j_(j), where_(std::move(where)) {
        if (!j_.is_object()) throw CatalogueError(where_ + " must be a JSON object, not " + j_.dump());
    }
    const std::string& where() const { return where_; }

    [[noreturn]] void fail(const std::string& field, const std::string& problem) const {
        throw CatalogueError(where_ + ": " + field + " " + problem);
    }
    [[noreturn]] void failValue(const std::string& field, const json& value,
                                const std::string& problem) const {
        fail(field, show(value) + " " + problem);
    }

    // The name is noted even when the field is absent or the result is ignored. A bare find() is
    // therefore the way to let done() accept a field whose value is not used at that point.
    const json* find(const std::string& field) {
        read_.insert(field);
        const auto it = j_.find(field);
        return it == j_.end() ? nullptr : &*it;
    }
    const json& required(const std::string& field) {
        const json* v = find(field);
        if (!v) fail(field, "is missing");
        return *v;
    }
    // An optional text that is absent comes back empty, the same as one written as "". With
    // `needed`, both cases are errors.
    std::string text(const std::string& field, bool needed = false) {
        const json* v = needed ? &required(field) : find(field);
        if (!v) return {};
        if (!v->is_string() || (needed && v->get<std::string>().empty()))
            failValue(field, *v, needed ? "must be a non-empty text" : "must be a text");
        return v->get<std::string>();
    }
    // A text that must be one of `names` when given; `what` says what the names are.
    std::string oneOf(const std::string& field, const std::vector<std::string>& names,
                      const std::string& what, std::string fallback = {}) {
        // The fallback serves only an absent field; a value that is present must be in the list,
        // and the fallback itself is not checked against it.
        const json* v = find(field);
        if (!v) return fallback;
        if (!v->is_string() || !known(names, v->get<std::string>()))
            failValue(field, *v, "is not " + what + " (" + listOf(names) + ")");
        return v->get<std::string>();
    }
    bool flag(const std::string& field) {
        const json* v = find(field);
        if (v && !v->is_boolean()) failValue(field, *v, "must be true or false");
        return v && v->get<bool>();
    }
    int number(const std::string& field, int fallback) {
        const json* v = find(field);
        if (!v) return fallback;
        // The value is compared as a long long before it is narrowed, so the upper bound of
        // 1000000 ensures that get<int>() below cannot overflow. The fallback is not held to this
        // range and may be negative.
        if (!v->is_number_integer() || v->get<long long>() < 0 || v->get<long long>() > 1000000)
            failValue(field, *v, "must be a whole number from 0");
        return v->get<int>();
    }
    const json& list(const std::string& field, bool needed) {
        // Static, because the function returns a reference: a local empty list would be gone by
        // the time the caller loops over it.
        static const json empty = json::array();
        const json* v = needed ? &required(field) : find(field);
        if (!v) return empty;
        if (!v->is_array()) failValue(field, *v, "must be a list");
        return *v;
    }
    // Call this after the last read of the object; a field read later would still count as unknown
    // here.
    void done() const {
        for (const auto& [key, value] : j_.items())
            if (!read_.count(key)) fail(inQuotes(key), "is not a field the wardrobe knows");
    }

   private:
    const json& j_;
    std::string where_;
    std::set<std::string> read_;
};

std::string layerOf(Fields& f, const std::string& field) {
    return f.oneOf(field, kDrawingLayers, "a drawing layer");
}

std::optional<platform::Color> readTint(Fields& f) {
    const json* v = f.find("tint");
    if (!v) return std::nullopt;
    // The array and its size are tested before the elements. [255, 0, 128] passes, while [255, 0]
    // and [1.0, 0, 0] do not, since 1.0 is not an integer in JSON terms.
    const bool bytes =
        v->is_array() && v->size() == 3 && std::all_of(v->begin(), v->end(), [](const json& c) {
            return c.is_number_integer() && c.get<int>() >= 0 && c.get<int>() <= 255;
        });
    if (!bytes) f.failValue("tint", *v, "must be three numbers from 0 to 255 (red, green, blue)");
    return platform::Color::bytes((*v)[0].get<int>(), (*v)[1].get<int>(), (*v)[2].get<int>());
}

ItemPart readPart(const json& j, const std::string& where) {
    Fields f(j, where);
    // Braces evaluate their entries from left to right, so the fields are read, and their errors
    // reported, in this order.
    ItemPart part{f.text("art", true), layerOf(f, "layer"), f.flag("skin"), f.flag("top")};
    f.done();
    return part;
}

GarmentArm readArm(const json& j, const std::string& where) {
    Fields f(j, where);
    GarmentArm arm;
    arm.side = f.oneOf("side", kSides, "a side");
    // oneOf() has no required form; since no side in the list is an empty text, an empty result
    // means the field was absent.
    if (arm.side.empty()) f.fail("side", "is missing");
    arm.art = f.text("art", true);
    arm.part = f.text("part");
    f.done();
    return arm;
}

void readFlags(Fields& f, WardrobeItem& item) {
    item.longSleeves = f.flag("longSleeves");
    item.replacesLegs = f.flag("replacesLegs");
    item.coversLegs = f.flag("coversLegs");
    item.flippable = f.flag("flippable");
    item.noSnap = f.flag("noSnap");
    item.isDefault = f.flag("default");
    item.coverEyes = f.flag("coverEyes");
    item.handsLeft = f.flag("handsLeft");
    item.handsRight = f.flag("handsRight");
    item.noHandsLeft = f.flag("noHandsLeft");
    item.noHandsRight = f.flag("noHandsRight");
}

WardrobeItem readItem(const json& j, const std::string& where) {
    WardrobeItem item;
    {
        // This first reader never calls done(), because it has asked for the name alone and would
        // reject all the other fields.
        Fields named(j, where);  // the name first, so every later message can use it
        item.name = named.text("name", true);
    }
    // The first item of a tab "Tops", if named "Red", is reported as: item "Red" (tab "Tops", item
    // 1).
    Fields f(j, "item " + inQuotes(item.name) + " (" + where + ")");
    // Each reader keeps its own record of fields read, so the name has to be marked again for this
    // one.
    f.find("name");
    item.art = f.text("art", true);
    item.colour = f.oneOf("colour", kColourKinds, "a colour kind");
    item.tint = readTint(f);
    readFlags(f, item);
    item.accessoryLimit = f.number("accessoryLimit", 0);
    item.companion = f.text("companion");
    item.back = f.text("back");
    item.length = f.oneOf("length", kLengths, "a length class");
    item.layer = layerOf(f, "layer");
    item.icon = f.text("icon");
    const json& parts = f.list("parts", false);
    // Parts are numbered from 0 in messages, as in parts[0], whereas items, categories and clear
    // tiles count from 1.
    for (std::size_t i = 0; i < parts.size(); ++i)
        item.parts.push_back(readPart(parts[i], f.where() + ", parts[" + std::to_string(i) + "]"));
    // Without the field, item.pose keeps its initial value; checkPoses() later takes a negative
    // one as missing, but only on pose pages.
    if (f.find("pose")) item.pose = f.number("pose", -1);
    item.left = f.text("left");
    item.right = f.text("right");
    if (const json* arm = f.find("arm")) item.arm = readArm(*arm, f.where() + ", arm");
    item.older = f.oneOf("older", kOlderButtons, "an older button");
    item.holder = f.text("holder");
    // An absent limit and a written 0 both read as 0, so both are refused for copies.
    if (item.older == "copies" && item.accessoryLimit == 0)
        f.fail("accessoryLimit", "is missing: copies need a limit");
    f.done();
    return item;
}

// The tab is read first by a reader of its own, as the item's name is, so that later errors name
// the tab; until then the category is known by its position, counted from 1.
WardrobeCategory readCategory(const json& j, std::size_t index) {
    std::string tab;
    {
        Fields named(j, "category " + std::to_string(index + 1));
        tab = named.text("tab", true);
    }
    Fields f(j, "tab " + inQuotes(tab));
    f.find("tab");
    WardrobeCategory category;
    category.tab = tab;
    category.holder = f.text("holder");
    category.layer = layerOf(f, "layer");
    if (category.layer.empty()) f.fail("layer", "is missing");
    // An absent kind becomes "item", so later comparisons need no case for an empty kind.
    category.kind = f.oneOf("kind", kKinds, "a kind of category", "item");
    category.page = f.text("page");
    category.material = f.oneOf("material", kMaterials, "a shared material");
    // The list has to be present but may be empty, which gives a category without items.
    const json& items = f.list("items", true);
    for (std::size_t i = 0; i < items.size(); ++i)
        category.items.push_back(readItem(items[i], f.where() + ", item " + std::to_string(i + 1)));
    f.done();
    return category;
}

std::string whereIs(const WardrobeItem& item, const WardrobeCategory& category) {
    return "item " + inQuotes(item.name) + " (tab " + inQuotes(category.tab) + ")";
}

// Pose pages find a pose by its number: each item needs one, and no two the same.
void checkPoses(const WardrobeCategory& category) {
    // The set is made anew for each category, so poses on different pages may share a number.
    std::set<int> seen;
    for (const WardrobeItem& item : category.items) {
        if (item.pose < 0) throw CatalogueError(whereIs(item, category) + ": pose is missing");
        if (!seen.insert(item.pose).second)
            throw CatalogueError(whereIs(item, category) + ": pose " + std::to_string(item.pose) +
                                 " is used by another pose of the page");
    }
}

// Items are found by name (their buttons too), so a name is used once; a companion is put on by
// its garment's button, so it names another garment of the catalogue.
void checkReferences(const std::vector<WardrobeCategory>& catalogue) {
    // The map points into the catalogue, which must not grow or move while it is in use. emplace()
    // leaves an existing entry alone, so on a duplicate the message can still name the tab that
    // had the name first.
    std::map<std::string, const WardrobeCategory*> owner;
    for (const WardrobeCategory& category : catalogue) {
        for (const WardrobeItem& item : category.items)
            if (!owner.emplace(item.name, &category).second)
                throw CatalogueError(whereIs(item, category) + ": name " + inQuotes(item.name) +
                                     " is used by another item (tab " + inQuotes(owner[item.name]->tab) +
                                     ")");
        if (category.kind == "pose") checkPoses(category);
    }
    // A second pass, so that a companion may be an item that stands later in the catalogue than
    // its garment.
    for (const WardrobeCategory& category : catalogue)
        for (const WardrobeItem& item : category.items) {
            if (item.companion.empty()) continue;
            const std::string where = whereIs(item, category) + ": companion " + inQuotes(item.companion);
            const auto it = owner.find(item.companion);
            if (it == owner.end()) throw CatalogueError(where + " is not an item of the wardrobe");
            if (category.kind != "item") throw CatalogueError(where + ": only garments bring a companion");
            // Both ends must be of kind "item", and a garment cannot be its own companion.
            if (it->second->kind != "item" || item.companion == item.name)
                throw CatalogueError(where + " is not another garment");
        }
}

// The clear tiles name their tab and the holders they clear; each must be one the catalogue has.
void readClearTiles(const json& tiles, std::vector<WardrobeCategory>& catalogue) {
    // Gathered from all categories, so a tile may clear a holder that belongs to another tab than
    // its own.
    std::set<std::string> holders;
    for (const WardrobeCategory& category : catalogue)
        if (!category.holder.empty()) holders.insert(category.holder);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        Fields f(tiles[i], "clear tile " + std::to_string(i + 1));
        const std::string tab = f.text("tab", true);
        const auto category = std::find_if(catalogue.begin(), catalogue.end(),
                                           [&](const WardrobeCategory& c) { return c.tab == tab; });
        if (category == catalogue.end()) f.failValue("tab", tab, "is not a tab of the wardrobe");
        if (category->clear) f.failValue("tab", tab, "has a clear tile already");
        if (category->kind == "pose") f.failValue("tab", tab, "is a pose page, which has nothing to clear");
        ClearTile tile;
        const json& clears = f.list("clears", true);
        if (clears.empty() || clears.size() > 2)
            f.failValue("clears", clears, "must name one or two holders");
        for (const json& h : clears) {
            // is_string() must come first: get() on a number would throw a JSON exception, and
            // parseCatalogue() would then report the file as invalid JSON.
            if (!h.is_string() || !holders.count(h.get<std::string>()))
                f.failValue("clears", h, "is not a category holder of the wardrobe");
            tile.holders.push_back(h.get<std::string>());
        }
        tile.light = f.text("light");
        // The light is optional, but when given it must be one of the same holders; defaultButton
        // is taken as written.
        if (!tile.light.empty() && !holders.count(tile.light))
            f.failValue("light", tile.light, "is not a category holder of the wardrobe");
        tile.defaultButton = f.text("defaultButton");
        f.done();
        // Stored only after done(), and the filled `clear` is what makes a second tile for the
        // same tab fail above.
        category->clear = std::move(tile);
    }
}

}  // namespace

std::vector<WardrobeCategory> parseCatalogue(std::string_view text, const std::string& source) {
    const std::string prefix = "wardrobe " + source + ": ";
    try {
        const json doc = json::parse(text.begin(), text.end());
        Fields f(doc, "the catalogue");
        // "about" is allowed at the top level, and its value is not used.
        f.find("about");
        const json& categories = f.list("categories", true);
        const json& clearTiles = f.list("clearTiles", false);
        // Called before the categories are read, so a misspelt top-level field is reported ahead
        // of errors inside them. The two lists stay valid because they refer into `doc`.
        f.done();
        std::vector<WardrobeCategory> out;
        for (std::size_t c = 0; c < categories.size(); ++c) out.push_back(readCategory(categories[c], c));
        checkReferences(out);
        readClearTiles(clearTiles, out);
        return out;
    } catch (const json::exception& e) {
        throw CatalogueError(prefix + "is not valid JSON: " + e.what());
    } catch (const CatalogueError& e) {
        // The source is put in front here, so the readers below need not know it. An exception
        // thrown in one handler is not caught by its neighbour, so the prefix is added once, as
        // in: wardrobe a.json: tab "Tops": layer is missing.
        throw CatalogueError(prefix + e.what());
    }
}

// A failed read and bad content both reach the caller as CatalogueError. The view handed to the
// parser points into `bytes`, which lives until parsing is over; the result holds its own strings.
std::vector<WardrobeCategory> loadCatalogue(const std::filesystem::path& file) {
    std::string error;
    const auto bytes = platform::readFileBytes(file, 4 << 20, &error);
    if (!bytes) throw CatalogueError("wardrobe: cannot read " + file.string() + ": " + error);
    return parseCatalogue(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                          file.string());
}

}  // namespace content
