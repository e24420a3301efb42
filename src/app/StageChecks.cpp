#include "app/StageChecks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/nrbf/Reader.hpp"
#include "platform/render/Png.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Button.hpp"
#include "saving/HistoryStates.hpp"
#include "saving/ItemKeys.hpp"
#include "saving/PortraitCamera.hpp"
#include "saving/SaveRecords.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTNAccessories.hpp"
#include "stage/BTNHair.hpp"
#include "stage/BTNItem.hpp"
#include "stage/BTNItemWHands.hpp"
#include "stage/BTN_ClearCategory.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "stage/BTN_InstantiateACC.hpp"
#include "stage/CopySparkle.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/NoSortScript.hpp"
#include "stage/StageObjects.hpp"

namespace app {

namespace fs = std::filesystem;
using platform::SceneObject;

namespace {

// Takes null as not shown, so optional masks, arms and list entries can be passed without a test.
bool shown(const SceneObject* o) { return o && o->activeInHierarchy(); }

// Which arms show on one side: the holders' shown children and the worn items that bring one.
struct SideArms {
    // One entry for each arm found, whatever brought it, so the size is the number of arms on that
    // side.
    std::vector<std::string> names;
    // The last shown child of the holders; stays null when the arm comes from a worn item alone.
    const SceneObject* shownArm = nullptr;
    // The last worn item found to bring an arm for this side, or null.
    SceneObject* holderItem = nullptr;
};

SideArms armsOn(game::ActiveItems& r, bool left) {
    SideArms side;
    for (SceneObject* holder :
         {(left ? r.ArmLeft : r.ArmRight)->parent(), left ? r.ArmLeftCategory : r.ArmRightCategory})
        for (SceneObject* c : holder->children())
            if (shown(c)) {
                side.names.push_back(c->name());
                side.shownArm = c;
            }
    // A worn item shows its arm unless that arm is hidden (another's holds the side).
    for (SceneObject* e : r.PlayerSelectedActiveItem) {
        game::BTN_Instantiate* b = shown(e) ? game::wardrobeButtonOf(e) : nullptr;
        if (!b || !game::bringsArm(*b, left)) continue;
        if (const SceneObject* arm = game::wornArmOf(e, left); arm && !shown(arm)) continue;
        side.names.push_back(e->name());
        side.holderItem = e;
    }
    return side;
}

// The arm one side shows against the one it should; `replaced` says whether hers was.
std::string checkSide(game::ActiveItems& r, bool left, bool& replaced) {
    const char* name = left ? "left" : "right";
    const SideArms side = armsOn(r, left);
    if (side.names.size() != 1) {
        std::string wrong =
            std::string(" ") + name + " side shows " + std::to_string(side.names.size()) + " arms:";
        for (const std::string& a : side.names) wrong += " " + a;
        return wrong;
    }
    const game::BTNItemWHands* pose = r.poseInForce();
    const SceneObject* poseArm = pose ? (left ? pose->NewArmLeft : pose->NewArmRight) : nullptr;
    replaced = side.holderItem || poseArm;
    if (side.holderItem) {
        // Of the worn items that bring this side's arm, the front one holds it, unless the pose
        // was pressed after it.
        for (SceneObject* e : r.PlayerSelectedActiveItem) {
            game::BTN_Instantiate* b = shown(e) ? game::wardrobeButtonOf(e) : nullptr;
            if (!b || !game::bringsArm(*b, left)) continue;
            if (e != side.holderItem && !poseArm)
                return " " + e->name() + " is in front, but " + side.holderItem->name() + " shows its arm";
            break;
        }
    } else if (poseArm && side.shownArm != poseArm) {
        return std::string(" ") + name + " side shows " + side.shownArm->name() + ", not the pose's arm";
    } else if (!poseArm && side.shownArm != (left ? r.ArmLeft : r.ArmRight)) {
        return std::string(" ") + name + " side shows " + side.shownArm->name() + ", not her own arm";
    }
    return "";
}

// A long sleeve must be cut by its forearm mask on just the sides where the arm was replaced. With
// only the left replaced, the left mask alone should show; if the right one shows too, the right
// sleeve is reported as cut under her own arm.
std::string checkSleeves(game::ActiveItems& r, const bool replaced[2]) {
    std::string wrong;
    for (SceneObject* e : r.PlayerSelectedActiveItem) {
        auto* drag = shown(e) ? e->get<game::DragandDrop>() : nullptr;
        if (!drag || !drag->Thishaslongsleeves) continue;
        // Index 0 is left and 1 is right, as in `replaced`.
        const bool cut[2] = {shown(drag->LeftForearmMask), shown(drag->RightForearmMask)};
        for (int side = 0; side < 2; ++side)
            if (cut[side] != replaced[side])
                wrong += " " + e->name() + (side == 0 ? "'s left" : "'s right") + " sleeve is " +
                         (cut[side] ? "cut under her own arm" : "whole over another arm");
        // The sprite must be set to draw outside masks exactly when at least one of its two masks
        // shows. Both ways are reported: a mask with no effect, and the setting left on without a
        // mask.
        const auto interaction = e->get<platform::SpriteRenderer>()->maskInteraction();
        if ((interaction == platform::MaskInteraction::VisibleOutsideMask) != (cut[0] || cut[1]))
            wrong += " " + e->name() + "'s masks do not cut it as they should";
    }
    return wrong;
}

// The holders whose children are the items she wears.
std::vector<SceneObject*> categories(game::ActiveItems& r) {
    // The arm categories are not here, as armsOn() counts their children. An entry may be null,
    // which the caller skips, and the order decides only which stray item is reported first.
    return {r.HairCategory1,
            r.HairCategory2,
            r.HairCategory3,
            r.HairCategory4,
            r.EyeCategory,
            r.EyeBrowCategory,
            r.MouthCategory,
            r.MakeUpCategory,
            r.UnderGarmentCategory,
            r.TopCategory,
            r.DressCategory,
            r.JacketCategory,
            r.PantsCategory,
            r.SocksCategory,
            r.ShoeCategory,
            r.AccessoryCategory,
            r.AccessoryClothesEtcCategory,
            r.PetCategory,
            r.PetACCCategory};
}

// Binary mode keeps line-end translation from altering the bytes. A file that cannot be opened
// gives an empty string.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool endsWith(const std::string& s, std::string_view tail) {
    // The length is tested first, so the subtraction cannot wrap below zero for a short name.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A record file reads back as the game reads it: straight from its bytes, or else through the
// general reader.
template <class Direct, class General>
bool readsBack(std::span<const std::uint8_t> bytes, std::string& why, Direct direct, General general) {
    // The direct reader gives no reason when it declines, so `why` is filled only by the general
    // path, and a file counts as bad only when both fail.
    if (direct(bytes, platform::nrbf::Limits{})) return true;
    platform::nrbf::Reader reader;
    const auto root = reader.read(bytes);
    if (!root) {
        why = reader.error();
        return false;
    }
    return general(*root, &why, reader.budget()).has_value();
}

// What is wrong with one file of the data folder, or "" when it reads back (or is not the game's).
std::string checkFile(const fs::path& file, const std::vector<std::string>& logLines) {
    const std::string name = file.filename().string();
    if (name.find(".unreadable") != std::string::npos) {
        const bool logged = std::any_of(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line.find(name) != std::string::npos;
        });
        return logged ? "" : file.string() + " was moved aside without a log line naming it";
    }
    // Only the kinds of file the game reads back are read (not the log, which grows all run long).
    const bool known = endsWith(name, "player.fun") || name == "playerdatatext.fun" ||
                       endsWith(name, "history.temp") || endsWith(name, "history.colours") ||
                       endsWith(name, ".png") || name == "prefs.json";
    if (!known) return "";
    const std::string bytes = readAll(file);
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    std::string why;
    bool ok = true;
    if (endsWith(name, "player.fun"))
        ok = readsBack(span, why, game::playerDataFromBytes, game::playerDataFrom);
    else if (name == "playerdatatext.fun")
        ok = readsBack(span, why, game::persistentDataFromBytes, game::persistentDataFrom);
    else if (endsWith(name, "history.temp"))
        ok = readsBack(span, why, game::historyDataFromBytes, game::historyDataFrom);
    else if (endsWith(name, ".png"))
        ok = platform::decodePng(span, &why).has_value();
    else if (name == "prefs.json" || endsWith(name, "history.colours"))
        ok = nlohmann::json::accept(bytes);
    return ok ? "" : file.string() + " does not read back: " + (why.empty() ? "bad JSON" : why);
}

// A vector brings its own comparison, so two places can be tested for exact equality in one step.
std::vector<float> at(const platform::Vec3& v) { return {v.x, v.y, v.z}; }

std::string where(const platform::Vec3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.4f, %.4f, %.4f)", double(v.x), double(v.y), double(v.z));
    return text;
}

// How many items of the look are drawn behind one of this order: what the player sees of orders,
// which a press on the front item renumbers without changing how she is drawn.
int rankIn(const Look& look, int order) {
    // Counts the strictly lower orders, so equal orders share a rank: 3, 7, 7, 12 rank 0, 1, 1, 3,
    // and so do 1, 2, 2, 9.
    return int(std::count_if(look.begin(), look.end(),
                             [&](const auto& entry) { return entry.second.order < order; }));
}

// The name the item would be recorded under, without renaming it as recording does.
std::string keyOf(const SceneObject& item) {
    // Works on a copy of the name. The ending goes only when the whole name is classed as stray;
    // then "Hat(Clone)" becomes "Hat", while a name of another class keeps it.
    std::string name = item.name();
    constexpr std::string_view clone = "(Clone)";
    if (game::classifyKey(name) == game::KeyKind::Stray && endsWith(name, clone))
        name.erase(name.size() - clone.size());
    return name;
}

}  // namespace

std::string checkArms(game::ActiveItems& r) {
    // Each side writes its own slot, so it does not matter which call runs first, but both must be
    // done before the sleeves are checked. A side with the wrong number of arms leaves its slot
    // false, so its sleeves are judged as over her own arm and may add a second message.
    bool replaced[2] = {false, false};
    std::string wrong = checkSide(r, true, replaced[0]) + checkSide(r, false, replaced[1]);
    return wrong + checkSleeves(r, replaced);
}

std::string checkStageList(game::ActiveItems& r) {
    const auto& list = r.PlayerSelectedActiveItem;
    // Finds doubles during the loop, and afterwards stands for the whole list when the categories
    // are searched.
    std::set<const SceneObject*> seen;
    // Hair and face pieces keep their own orders when the others are renumbered, and the layer
    // button deals the "Default" layer's items new orders among themselves while the list stays,
    // so the orders fall from the front among the other entries.
    auto ownOrders = [](SceneObject* e) {
        const auto* sprite = e->get<platform::SpriteRenderer>();
        return e->get<game::NoSortScript>() || (sprite && sprite->sortingLayer() == "Default");
    };
    // The last entry whose order has to fall; entries with orders of their own are passed over and
    // do not become the new mark.
    SceneObject* sorted = nullptr;
    for (std::size_t i = 0; i < list.size(); ++i) {
        SceneObject* e = list[i];
        // The null test comes first because the messages after it use the entry's name.
        if (!e) return "the stage list holds an empty entry at " + std::to_string(i);
        if (!seen.insert(e).second) return "the stage list holds " + e->name() + " twice";
        if (!shown(e)) return "the stage list holds " + e->name() + ", which does not show";
        if (ownOrders(e)) continue;
        // The fall must be strict: 9, 7, 4 passes even with a hair piece of order 50 between them,
        // but 7 followed by 7 is reported.
        if (sorted && game::sortingOrderOf(e) >= game::sortingOrderOf(sorted))
            return "the drawing orders do not fall from the front: " + sorted->name() + " " +
                   std::to_string(game::sortingOrderOf(sorted)) + ", then " + e->name() + " " +
                   std::to_string(game::sortingOrderOf(e));
        sorted = e;
    }
    // The other direction: whatever shows in a category must also be listed. Children without a
    // wardrobe button are not counted as items.
    for (SceneObject* category : categories(r)) {
        if (!category) continue;
        for (SceneObject* c : category->children())
            if (shown(c) && game::wardrobeButtonOf(c) && !seen.count(c))
                return c->name() + " shows in " + category->name() + " but is not in the stage list";
    }
    return "";
}

std::string checkHistoryButtons(game::ActiveItems& r, const fs::path& saveFolder) {
    auto* history = r.object()->get<game::HistoryStates>();
    if (!history) return "";
    // The states form a ring numbered 1 to M, with s the current one.
    const int s = game::HistoryStates::HistoryStateVersion, M = history->MaxHistoryStateVersion;
    // A missing object, or one without a button component, counts as not lit.
    auto lit = [](SceneObject* button) {
        const auto* b = button ? button->get<platform::Button>() : nullptr;
        return b && b->interactable;
    };
    auto stateFile = [&](int n) { return saveFolder / (std::to_string(n) + "history.temp"); };
    std::string wrong;
    // Behind state 1 lies state M, and ahead of M lies 1: with M at 20 and s at 1, undo needs
    // 20history.temp and redo needs 2history.temp. A lit button needs both a count above zero and
    // the file. An unlit button is not reported, even when a state is there.
    if (lit(r.ButtonUndo) &&
        (history->HistoryStatesBehind <= 0 || !fs::exists(stateFile(s == 1 ? M : s - 1))))
        wrong += " undo is lit with no state behind state " + std::to_string(s);
    if (lit(r.ButtonRedo) && (history->HistoryStatesAhead <= 0 || !fs::exists(stateFile(s == M ? 1 : s + 1))))
        wrong += " redo is lit with no state ahead of state " + std::to_string(s);
    return wrong;
}

std::string checkDataFiles(const fs::path& dataDir, const std::vector<std::string>& logLines,
                           DataFilesRead* read) {
    // The error code keeps a missing folder from throwing: the loop over it simply has no entries.
    std::error_code ec;
    // The folders are not searched deeper, which is why the two inside the data folder are named
    // here.
    for (const fs::path& folder : {dataDir, dataDir / "files", dataDir / "cache"}) {
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (!entry.is_regular_file(ec)) continue;
            std::error_code statEc;
            // Taken before the file is read, so a file rewritten during the check keeps an older
            // stamp and is read again next time.
            const DataFilesRead::Stamp stamp{entry.file_size(statEc), entry.last_write_time(statEc)};
            // Without a record the iterator is only a placeholder, so every use of it below must
            // test `read` first.
            const auto known = read ? read->good.find(entry.path()) : DataFilesRead::Map::iterator{};
            if (read && !statEc && known != read->good.end() && known->second == stamp) continue;
            // The first bad file ends the check and is not recorded, so it is read again on the
            // next call; only files that passed are stored.
            if (std::string wrong = checkFile(entry.path(), logLines); !wrong.empty()) return wrong;
            if (read && !statEc) read->good[entry.path()] = stamp;
        }
    }
    return "";
}

// Takes the local position, unlike checkShownState(), which asks recordedPlace(). Two items with
// the same key leave one entry, that of the later one.
Look lookOnStage(game::ActiveItems& r) {
    Look look;
    for (SceneObject* e : r.PlayerSelectedActiveItem) {
        if (!shown(e)) continue;
        const auto* drag = e->get<game::DragandDrop>();
        look[keyOf(*e)] = {e->localPosition(), game::sortingOrderOf(e), drag && drag->ThisisFlipped};
    }
    return look;
}

std::string checkShownState(game::ActiveItems& r, const fs::path& saveFolder) {
    const fs::path file =
        saveFolder / (std::to_string(game::HistoryStates::HistoryStateVersion) + "history.temp");
    std::error_code ec;
    // With no file for the current state there is nothing to compare, which is not a fault.
    if (!fs::exists(file, ec)) return "";
    const std::string bytes = readAll(file);
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    auto record = game::historyDataFromBytes(span);
    if (!record) return "";  // the data-file check says why
    Look recorded, onStage;
    // The positions decide which items the record holds; order and flip are looked up under the
    // same key. An item without a stored order, or with a place that is not three numbers, keeps
    // the defaults of LookItem.
    for (const auto& [key, place] : record->itemPos) {
        LookItem item;
        if (place.size() == 3) item.position = {place[0], place[1], place[2]};
        if (const int* order = record->storedValues.find(key)) item.order = *order;
        item.flipped = record->savedflip.contains(key);
        recorded[key] = item;
    }
    for (SceneObject* e : r.PlayerSelectedActiveItem) {
        // Only the item's own switch counts here, unlike in shown(): an item under a hidden parent
        // is still compared.
        if (!e || !e->activeSelf()) continue;
        const auto* drag = e->get<game::DragandDrop>();
        onStage[keyOf(*e)] = {game::recordedPlace(*e), game::sortingOrderOf(e), drag && drag->ThisisFlipped};
    }
    const std::string wrong = compareLooks(recorded, onStage);
    return wrong.empty() ? "" : " the look differs from undo state " + file.filename().string() + ":" + wrong;
}

// Gathers every difference rather than stopping at the first, each starting with a space and
// ending with a semicolon.
std::string compareLooks(const Look& expected, const Look& actual) {
    std::string wrong;
    for (const auto& [key, item] : expected) {
        const auto found = actual.find(key);
        if (found == actual.end()) {
            wrong += " " + key + " is missing;";
            // A missing item has nothing more to compare, so it gets this one message.
            continue;
        }
        const LookItem& got = found->second;
        // Unequal places are reported only when some axis is off by more than 0.0001: 1.00005
        // against 1 passes, 1.001 does not.
        if (at(got.position) != at(item.position)) {
            const auto d = got.position - item.position;
            if (std::abs(d.x) > 1e-4f || std::abs(d.y) > 1e-4f || std::abs(d.z) > 1e-4f)
                wrong +=
                    " " + key + " moved from " + where(item.position) + " to " + where(got.position) + ";";
        }
        // Each order is ranked within its own look, so 10, 20, 30 and 1, 2, 3 agree. An extra or
        // missing item shifts the ranks of those in front of it, so one such fault can bring
        // several of these messages.
        if (rankIn(actual, got.order) != rankIn(expected, item.order))
            wrong += " " + key + " is drawn " + std::to_string(rankIn(actual, got.order)) +
                     " from the back, not " + std::to_string(rankIn(expected, item.order)) + " (orders " +
                     std::to_string(got.order) + ", " + std::to_string(item.order) + ");";
        if (got.flipped != item.flipped)
            wrong += " " + key + (item.flipped ? " lost its flip;" : " is flipped;");
    }
    // The first loop goes by the expected items and cannot see extra ones, so these are looked for
    // here.
    for (const auto& [key, item] : actual)
        if (!expected.count(key)) wrong += " " + key + " is there too;";
    return wrong;
}

platform::Image stagePicture(game::ActiveItems& r) {
    auto* camera = r.SaveLoadCamera ? r.SaveLoadCamera->get<game::PortraitCamera>() : nullptr;
    platform::Scene* scene = r.object()->scene();
    if (!camera || !scene) return {};
    // A sparkle goes by itself: it is no part of the look. Its sprites alone stop drawing, so its
    // routine still hides it on time.
    std::vector<platform::SpriteRenderer*> sparkles;
    for (game::CopySparkle* sparkle : scene->findAll<game::CopySparkle>()) {
        std::vector<SceneObject*> parts;
        sparkle->object()->listDepthFirst(parts);
        for (SceneObject* o : parts)
            if (auto* sprite = o->get<platform::SpriteRenderer>(); sprite && sprite->enabled())
                sparkles.push_back(sprite);
    }
    for (auto* sprite : sparkles) sprite->setEnabled(false);
    // Her at rest, as a record places her items: the wardrobe's sliding raises and scales her,
    // and a load slides it away.
    SceneObject* girl = camera->Subject;
    while (girl && girl->parent()) girl = girl->parent();
    const platform::Vec3 at = girl ? girl->localPosition() : platform::Vec3{},
                         scale = girl ? girl->localScale() : platform::Vec3{1, 1, 1};
    if (girl) girl->setLocalPosition(platform::Vec3{}), girl->setLocalScale(platform::Vec3{1, 1, 1});
    const auto picture = camera->Render();
    if (girl) girl->setLocalPosition(at), girl->setLocalScale(scale);
    for (auto* sprite : sparkles) sprite->setEnabled(true);
    return picture ? *picture : platform::Image{};
}

std::string comparePictures(const platform::Image& expected, const platform::Image& actual) {
    if (expected.width() != actual.width() || expected.height() != actual.height())
        return " the pictures are " + std::to_string(expected.width()) + "x" +
               std::to_string(expected.height()) + " and " + std::to_string(actual.width()) + "x" +
               std::to_string(actual.height());
    int differ = 0, firstX = 0, firstY = 0;
    for (int y = 0; y < expected.height(); ++y) {
        const std::uint32_t *a = expected.row(y), *b = actual.row(y);
        for (int x = 0; x < expected.width(); ++x)
            if (a[x] != b[x] && differ++ == 0) firstX = x, firstY = y;
    }
    if (differ == 0) return "";
    return " " + std::to_string(differ) + " pixels differ, the first at (" + std::to_string(firstX) + ", " +
           std::to_string(firstY) + ")";
}

std::string checkCopyButtonsAfterReset(game::ActiveItems& r) {
    platform::Scene* scene = r.object()->scene();
    if (!scene) return "";
    for (game::BTN_Instantiate* b : scene->findAll<game::BTN_Instantiate>(true)) {
        if (b->InstantiateCount != 0)
            return b->object()->name() + " still counts " + std::to_string(b->InstantiateCount) +
                   " made before it";
        auto* button = b->object()->get<platform::Button>();
        if ((b->ThisisAnAccessory || b->MaxTimesToInstantiate > 0) && button && !button->interactable)
            return b->object()->name() + " takes no taps";
    }
    for (game::BTN_InstantiateACC* b : scene->findAll<game::BTN_InstantiateACC>(true))
        if (b->InstantiateCount != 0)
            return b->object()->name() + " still counts " + std::to_string(b->InstantiateCount) +
                   " made before it";
    return "";
}

WornBefore wornNow(game::ActiveItems& r) {
    WornBefore now;
    for (SceneObject* e : r.PlayerSelectedActiveItem)
        if (shown(e) && std::find(now.items.begin(), now.items.end(), e) == now.items.end())
            now.items.push_back(e);
    now.defaultShirt = shown(r.DefaultShirt);
    return now;
}

namespace {

// What a tap acts on: the categories its button puts on or clears (empty for a pose), or nothing
// when the tap is not one on a wardrobe, pose or clear button (undo, loads and resets may change
// anything).
struct TapOn {
    bool counts = false;
    std::vector<const SceneObject*> categories;
    const game::BTN_Instantiate* button = nullptr;
};

TapOn tapOn(const SceneObject* tapped) {
    TapOn tap;
    if (!tapped) return tap;
    auto parentOf = [](const SceneObject* o) -> const SceneObject* { return o ? o->parent() : nullptr; };
    tap.counts = true;
    if (auto* b = tapped->get<game::BTN_Instantiate>()) {
        tap.button = b;
        tap.categories.push_back(b->CategoryParent);
        if (auto* c =
                b->attachedButtonToTurnOn ? b->attachedButtonToTurnOn->get<game::BTN_Instantiate>() : nullptr)
            tap.categories.push_back(c->CategoryParent);
    } else if (auto* clear = tapped->get<game::BTN_ClearCategory>()) {
        tap.categories = {clear->Category, clear->Category2, clear->Category3};
    } else if (auto* hair = tapped->get<game::BTNHair>()) {
        tap.categories.push_back(hair->CategoryParent);
    } else if (auto* older = tapped->get<game::BTNItem>()) {
        tap.categories.push_back(parentOf(older->attachedClothingItem));
    } else if (auto* olderAcc = tapped->get<game::BTNAccessories>()) {
        tap.categories.push_back(parentOf(olderAcc->attachedClothingItem));
    } else if (auto* copies = tapped->get<game::BTN_InstantiateACC>()) {
        tap.categories.push_back(copies->parent);
        tap.categories.push_back(parentOf(copies->attachedClothingItem));
    } else if (!tapped->get<game::BTNItemWHands>()) {
        tap.counts = false;
    }
    return tap;
}

bool isIn(const std::vector<const SceneObject*>& list, const SceneObject* o) {
    return o && std::find(list.begin(), list.end(), o) != list.end();
}

// The worn items of `before` that the tap took off.
std::vector<const SceneObject*> takenOff(game::ActiveItems& r, const WornBefore& before) {
    const WornBefore now = wornNow(r);
    std::vector<const SceneObject*> off;
    for (const SceneObject* e : before.items)
        if (!isIn(now.items, e)) off.push_back(e);
    return off;
}

// A bottom that replaces her legs (a tail): shoes and socks take it off, and it takes them off.
bool replacesLegs(game::ActiveItems& r, const SceneObject* item) {
    const game::BTN_Instantiate* b = game::wardrobeButtonOf(const_cast<SceneObject*>(item));
    return b && b->HideBaseLegs && item->parent() == r.PantsCategory;
}

bool legsCategory(game::ActiveItems& r, const SceneObject* c) {
    return c && (c == r.PantsCategory || c == r.SocksCategory || c == r.ShoeCategory);
}

// Whether she wears a top (or something the rules put in its place) and a bottom.
struct Covered {
    bool top = false, bottom = false;
};

Covered coveredBy(game::ActiveItems& r, const std::vector<const SceneObject*>& items, bool defaultShirt) {
    Covered c;
    c.top = defaultShirt;
    for (const SceneObject* e : items) {
        const SceneObject* p = e->parent();
        if (p == r.TopCategory || p == r.UnderGarmentCategory || p == r.DressCategory) c.top = true;
        if (p == r.PantsCategory || p == r.DressCategory) c.bottom = true;
    }
    return c;
}

}  // namespace

std::string checkNeverBare(game::ActiveItems& r, const WornBefore& before, const SceneObject* tapped) {
    const TapOn tap = tapOn(tapped);
    if (!tap.counts) return "";
    const WornBefore now = wornNow(r);
    const Covered was = coveredBy(r, before.items, before.defaultShirt);
    const Covered is = coveredBy(r, now.items, now.defaultShirt);
    // What came off because the player took it off, or a tail under shoes or socks, may leave her so.
    std::vector<const SceneObject*> meant;
    for (const SceneObject* e : takenOff(r, before))
        if (isIn(tap.categories, e->parent()) ||
            (replacesLegs(r, e) && !tap.categories.empty() && legsCategory(r, tap.categories.front())))
            meant.push_back(e);
    const Covered left = coveredBy(r, meant, false);
    std::string wrong;
    if (was.top && !is.top && !left.top) wrong += " she has no top, dress or default shirt left;";
    if (was.bottom && !is.bottom && !left.bottom) wrong += " she has no bottom or dress left;";
    return wrong;
}

std::string checkNothingElseTakenOff(game::ActiveItems& r, const WornBefore& before,
                                     const SceneObject* tapped) {
    const TapOn tap = tapOn(tapped);
    if (!tap.counts) return "";
    const bool legsTap = !tap.categories.empty() && legsCategory(r, tap.categories.front());
    const bool tapReplacesLegs =
        tap.button && tap.button->HideBaseLegs && tap.button->CategoryParent == r.PantsCategory;
    const auto* pose = tapped->get<game::BTNItemWHands>();
    std::string wrong;
    for (const SceneObject* e : takenOff(r, before)) {
        const SceneObject* c = e->parent();
        if (isIn(tap.categories, c)) continue;
        // The legs: shoes, socks and bottoms take a tail off, and it takes them off.
        if ((legsTap && replacesLegs(r, e)) ||
            (tapReplacesLegs && (c == r.SocksCategory || c == r.ShoeCategory)))
            continue;
        // A pose's arm takes the place of a held pose item on its side.
        const game::BTN_Instantiate* b = game::wardrobeButtonOf(const_cast<SceneObject*>(e));
        if (pose && b && c == r.AccessoryClothesEtcCategory && game::isPoseItem(*b) &&
            ((pose->NewArmLeft && game::bringsArm(*b, true)) ||
             (pose->NewArmRight && game::bringsArm(*b, false))))
            continue;
        wrong += " " + e->name() + " came off;";
    }
    return wrong;
}

std::string checkEveryRule(game::ActiveItems& r, const fs::path& saveFolder, const fs::path& dataDir,
                           const std::vector<std::string>& logLines, DataFilesRead* read,
                           const LastTap* tap) {
    const std::pair<const char*, std::string> checks[] = {
        {"never bare", tap ? checkNeverBare(r, tap->before, tap->button) : ""},
        {"nothing of another category taken off",
         tap ? checkNothingElseTakenOff(r, tap->before, tap->button) : ""},
        {"arms", checkArms(r)},
        {"stage list", checkStageList(r)},
        {"undo and redo buttons", checkHistoryButtons(r, saveFolder)},
        {"undo state", checkShownState(r, saveFolder)},
        {"data files", checkDataFiles(dataDir, logLines, read)},
    };
    for (const auto& [rule, wrong] : checks)
        if (!wrong.empty()) return std::string(rule) + ":" + (wrong.front() == ' ' ? "" : " ") + wrong;
    return "";
}

}  // namespace app
