#include "content/Catalogue.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/Log.hpp"
#include "platform/system/Storage.hpp"

namespace content {

namespace {

using nlohmann::json;

WardrobeItem readItem(const json& j) {
    WardrobeItem item;
    item.name = j.at("name").get<std::string>();
    item.art = j.at("art").get<std::string>();
    item.colour = j.value("colour", std::string());
    if (j.contains("tint")) {
        const auto c = j.at("tint").get<std::vector<int>>();
        if (c.size() == 3) item.tint = platform::Color::bytes(c[0], c[1], c[2]);
    }
    item.longSleeves = j.value("longSleeves", false);
    item.replacesLegs = j.value("replacesLegs", false);
    item.flippable = j.value("flippable", false);
    item.noSnap = j.value("noSnap", false);
    item.isDefault = j.value("default", false);
    item.accessoryLimit = j.value("accessoryLimit", 0);
    item.companion = j.value("companion", std::string());
    item.back = j.value("back", std::string());
    item.length = j.value("length", std::string());
    item.coverEyes = j.value("coverEyes", false);
    item.layer = j.value("layer", std::string());
    item.icon = j.value("icon", std::string());
    for (const json& part : j.value("parts", json::array()))
        item.parts.push_back({part.at("art").get<std::string>(), part.value("layer", std::string()),
                              part.value("skin", false), part.value("top", false)});
    item.handsLeft = j.value("handsLeft", false);
    item.handsRight = j.value("handsRight", false);
    item.noHandsLeft = j.value("noHandsLeft", false);
    item.noHandsRight = j.value("noHandsRight", false);
    item.pose = j.value("pose", -1);
    item.left = j.value("left", std::string());
    item.right = j.value("right", std::string());
    if (j.contains("arm")) {
        const json& a = j.at("arm");
        item.arm = GarmentArm{a.at("side").get<std::string>(), a.at("art").get<std::string>(),
                              a.value("part", std::string())};
    }
    return item;
}

}  // namespace

std::optional<std::vector<WardrobeCategory>> loadCatalogue(const std::filesystem::path& file) {
    std::string error;
    const auto bytes = platform::readFileBytes(file, 4 << 20, &error);
    if (!bytes) {
        platform::Log::error("wardrobe: cannot read " + file.string() + ": " + error);
        return std::nullopt;
    }
    try {
        const json doc = json::parse(bytes->begin(), bytes->end());
        std::vector<WardrobeCategory> out;
        for (const json& c : doc.at("categories")) {
            WardrobeCategory category{c.value("holder", std::string()),
                                      c.at("tab").get<std::string>(),
                                      c.at("layer").get<std::string>(),
                                      c.value("kind", std::string("item")),
                                      c.value("page", std::string()),
                                      c.value("material", std::string()),
                                      {}};
            for (const json& i : c.at("items")) category.items.push_back(readItem(i));
            out.push_back(std::move(category));
        }
        return out;
    } catch (const json::exception& e) {
        platform::Log::error("wardrobe: " + file.string() + " is not a wardrobe catalogue: " + e.what());
        return std::nullopt;
    }
}

}  // namespace content
