/*
 * Gives worn hair a second colour by laying masked dye copies of the hair pieces over it.
 * makeDyeCopies() builds a hidden copy of each piece that has a picture and an AttachToHair, and
 * links the two; makeSecondColourButtons() turns the hair swatches into dye swatches. A press runs
 * ChangeColour(), which finds the worn pieces' copies by that link, shows them, places the masks
 * and recolours the whole list, so both creation steps have to come first. The registry holds the
 * lists and masks they share.
 */
#include "colour/ChangeSecondHairColour.hpp"

#include "colour/ChangeGradientMap.hpp"
#include "colour/Recolour.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/DrawGroup.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Button.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/AttachToHair.hpp"
#include "stage/StageObjects.hpp"

namespace game {

namespace {

// Null for no hair, or for hair without AttachToHair. ChangeColour() has skipped null dyes by the
// time it compares, so such a result matches no copy.
platform::SceneObject* dyeCopyOf(const platform::SceneObject* hair) {
    const auto* a = hair ? hair->get<AttachToHair>() : nullptr;
    return a ? a->HairCloneforDye : nullptr;
}

void placeMask(platform::SceneObject* mask, float x, float y) {
    if (mask) mask->setLocalPosition(platform::Vec3{x, y, 0});
}

// Dye copies draw on a layer of their own just above their hair's, so the dye shows over it
// whatever order the stage gives the hair.
std::string dyeLayerOf(const std::string& hairLayer) {
    // "HairBACK" gives "HairBACKDye"; any other layer name gives "HairDye".
    return hairLayer == "HairBACK" ? "HairBACKDye" : "HairDye";
}

}  // namespace

void ChangeSecondHairColour::ChangeColour() {
    ActiveItems* registry = registryOf(ScriptHolder);
    if (!registry) return;
    ActiveItems& r = *registry;
    setActive(r.SecondHairMask, true);
    for (platform::SceneObject* dye : r.secondhairToColour) {
        if (!dye) continue;
        if (dye == dyeCopyOf(r.CurrentActiveHair)) {
            dye->setActive(true);
            // ChangeMaskPosition() takes no argument and works on hairMask, so the member must be
            // set before the call.
            hairMask = r.SecondHairMask;
            ChangeMaskPosition();
        }
        if (r.CurrentActiveHair2 && dye == dyeCopyOf(r.CurrentActiveHair2)) dye->setActive(true);
        if (r.CurrentActiveHair3 && dye == dyeCopyOf(r.CurrentActiveHair3)) dye->setActive(true);
        if (r.CurrentActiveHairBack && dye == dyeCopyOf(r.CurrentActiveHairBack)) {
            dye->setActive(true);
            setActive(r.SecondHairBackMask, true);
            hairMask = r.SecondHairBackMask;
            ChangeMaskPosition();
        }
        if (auto* s = spriteOf(dye)) {
            s->setMaskInteraction(platform::MaskInteraction::VisibleInsideMask);
            // The material goes first because setGradientMap() writes into the material the sprite
            // refers to at that moment; the other way round, the map would land in the material
            // being replaced.
            giveMaterial(dye, materialtobeassigned);
            setGradientMap(dye, m_MainTexture);
        }
        // Set inside the loop, so when the list has no dye copies the recorded number stays as it
        // was.
        r.SecondSelectedColour = ColourNumber;
    }
    // On the hair she wears and no other: a piece once worn in a layer may be off now.
    r.ShowDyeOnWornHair();
}

void ChangeSecondHairColour::ChangeMaskPosition() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r || !hairMask) return;
    if (const auto front = dyeMaskHeights(r->CurrentActiveHair))
        placeMask(hairMask, kFrontDyeMaskX, front->front);
    // The step above may just have put the back mask at the front hair's height; this one
    // overrides it with the back hair's own position, when that hair has one.
    if (hairMask == r->SecondHairBackMask)
        if (const auto back = dyeMaskHeights(r->CurrentActiveHairBack))
            placeMask(hairMask, kBackDyeMaskX, back->back);
}

void ChangeSecondHairColour::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("hairMask", hairMask);
    v.value("ColourNumber", ColourNumber);
}

platform::InvokeResult ChangeSecondHairColour::invoke(std::string_view operation, std::string_view) {
    if (operation == "ChangeColour")
        ChangeColour();
    else if (operation == "ChangeMaskPosition")
        ChangeMaskPosition();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

void makeSecondColourButtons(ActiveItems& r) {
    if (!r.Palette_HairColourBtns || !r.HairColourDyeContent) return;
    platform::Scene* scene = r.object()->scene();
    const std::vector<platform::SceneObject*> swatches = r.Palette_HairColourBtns->children();
    for (platform::SceneObject* p : swatches) {
        auto* hair = p->get<ChangeGradientMap>();
        if (!hair) continue;
        platform::SceneObject* copy = scene->instantiate(p, r.HairColourDyeContent);
        copy->setName(p->name() + "Dye");
        auto* second = copy->add<ChangeSecondHairColour>();
        second->ScriptHolder = r.ScriptHolder ? r.ScriptHolder : r.object();
        second->ColourNumber = hair->ColourNumber;
        second->m_MainTexture = hair->m_MainTexture;
        second->materialtobeassigned = r.DyeMaterialToBeAssigned;
        if (auto* button = copy->get<platform::Button>()) {
            // Drops the listeners that came over with the copy, so a press on it does not also do
            // what the hair swatch does.
            button->onClick.removeAllListeners();
            button->onClick.addListener(copy, [](platform::SceneObject* self) {
                if (auto* c = self->get<ChangeSecondHairColour>()) c->ChangeColour();
            });
        }
    }
    r.SecondHairColourBTNList = r.HairColourDyeContent->children();
}

void makeDyeCopies(ActiveItems& r) {
    platform::Scene* scene = r.object()->scene();
    for (platform::SceneObject* h : r.hairsToColour) {
        // The list holds the wardrobe's hair buttons too: only pieces with a picture get a copy.
        auto* hairSprite = spriteOf(h);
        if (!hairSprite || !h->get<AttachToHair>()) continue;
        const auto* group = h->get<platform::DrawGroup>();
        // Either sign marks back hair: a place under HairCategory4, or a draw group on "HairBACK".
        // The sprite's own layer is not asked, which is why "HairBACK" is passed to dyeLayerOf()
        // for these pieces.
        const bool back = h->parent() == r.HairCategory4 || (group && group->sortingLayer() == "HairBACK");
        platform::SceneObject* holder = back ? r.HairCategoryDyeBack : r.HairCategoryDye;
        platform::SceneObject* copy = scene->create(h->name() + "Dye", holder);
        copy->setPosition(h->position());
        copy->setLocalScale(h->localScale());
        auto* s = copy->add<platform::SpriteRenderer>();
        s->setSprite(hairSprite->sprite());
        s->setSortingLayer(dyeLayerOf(back ? "HairBACK" : hairSprite->sortingLayer()));
        s->setMaterial(r.DyeMaterialToBeAssigned);
        s->setMaskInteraction(platform::MaskInteraction::VisibleInsideMask);
        copy->setActive(false);
        // dyeCopyOf() reads this link; without it ChangeColour() could not tell which copy belongs
        // to the hair worn.
        h->get<AttachToHair>()->HairCloneforDye = copy;
        r.secondhairToColour.push_back(copy);
    }
}

}  // namespace game
