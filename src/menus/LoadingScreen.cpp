/*
 * Shows the progress of a scene load and holds back the new scene's activation until
 * MIN_TIME_TO_SHOW has passed. awake() claims the engine's single slot, which Instance() reads.
 * Show() takes a load and resets the display, update() drives it each frame, and Hide() drops the
 * load.
 */
#include "menus/LoadingScreen.hpp"

#include <cmath>
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Label.hpp"

namespace game {

namespace {

struct LoadingScreenSlot {
    LoadingScreen* instance = nullptr;
};

}  // namespace

LoadingScreen* LoadingScreen::Instance(const platform::Engine* engine) {
    return engine ? engine->part<LoadingScreenSlot>().instance : nullptr;
}

int percentShown(float progress) {
    // A float progress carries noise in its last bits (0.9f is 0.8999999762): rounded to a
    // thousandth of a percent first, so the noise never tips the number up.
    const double thousandths = std::round(double(progress) * 100000.0);
    // Rounds up to a whole percent: 0.123 gives 12300 and shows 13, while 0.07f, a hair above
    // 0.07, gives 7000 and shows 7.
    return int(std::ceil(thousandths / 1000.0));
}

void LoadingScreen::awake() {
    platform::Engine* e = engine();
    if (!e) return;
    auto& slot = e->part<LoadingScreenSlot>();
    if (slot.instance && slot.instance != this) {
        // A second screen removes itself; its claimed_ stays false, so its onDestroy() leaves the
        // slot alone.
        object()->scene()->destroy(object());
        return;
    }
    slot.instance = this;
    claimed_ = true;
    // The topmost parent is what must be kept, since this object would go with it.
    platform::SceneObject* root = object();
    while (root->parent()) root = root->parent();
    e->scenes().dontDestroyOnLoad(root);
    // Must be read before SetProgress() first runs, which replaces x and restores y and z from
    // here.
    if (barFill) barFillLocalScale = barFill->localScale();
    Hide();
}

void LoadingScreen::onDestroy() {
    if (!claimed_) return;
    if (platform::Engine* e = engine()) {
        auto& slot = e->part<LoadingScreenSlot>();
        if (slot.instance == this) slot.instance = nullptr;
    }
    claimed_ = false;
}

void LoadingScreen::Hide() {
    if (Screen) Screen->setActive(false);
    currentLoadingOperation.reset();
    isLoading = false;
}

void LoadingScreen::Show(std::shared_ptr<platform::SceneLoad> operation) {
    if (Screen) Screen->setActive(true);
    currentLoadingOperation = std::move(operation);
    // Held back from the start, so that a quick load does not switch scenes before update() allows
    // it.
    if (currentLoadingOperation) currentLoadingOperation->allowSceneActivation = false;
    SetProgress(0);
    timeElapsed = 0;
    isLoading = true;
}

void LoadingScreen::update() {
    if (!isLoading) return;
    // Show() with a null load ends here, at the next update.
    if (!currentLoadingOperation) return Hide();
    SetProgress(currentLoadingOperation->progress);
    if (currentLoadingOperation->isDone) return Hide();
    timeElapsed += engine() ? engine()->deltaTime() : 0.f;
    // Only permits the switch; the screen stays up until an update finds isDone set.
    if (timeElapsed >= MIN_TIME_TO_SHOW) currentLoadingOperation->allowSceneActivation = true;
}

void LoadingScreen::SetProgress(float progress) {
    if (barFill) barFill->setLocalScale({progress, barFillLocalScale.y, barFillLocalScale.z});
    if (auto* label = percentLoadedText ? percentLoadedText->get<platform::Label>() : nullptr)
        label->setText(std::to_string(percentShown(progress)) + "%");
}

void LoadingScreen::references(platform::RefVisitor& v) {
    v.ref("Screen", Screen);
    v.ref("barFill", barFill);
    v.ref("percentLoadedText", percentLoadedText);
    v.value("isLoading", isLoading);
    v.value("timeElapsed", timeElapsed);
}

}  // namespace game
