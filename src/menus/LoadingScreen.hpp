#pragma once
// LoadingScreen: covers a change of scene with a progress bar and a percentage. One serves the whole
// run: the first one created keeps itself across scene changes, and any later one destroys itself.
// The object that carries it stays active (its frames drive the load); `Screen`, the picture under
// it, is what shows and hides. A load is held back until the screen has stood MIN_TIME_TO_SHOW
// seconds, so a quick build never flashes it.
#include <limits>
#include <memory>

#include "platform/core/Behaviour.hpp"
#include "platform/core/SceneManager.hpp"

namespace game {

class LoadingScreen : public platform::BehaviourOf<LoadingScreen> {
   public:
    static constexpr float MIN_TIME_TO_SHOW = 1.0f;

    // The run's loading screen (one per engine); null before one is made and after it is destroyed.
    static LoadingScreen* Instance(const platform::Engine* engine);

    std::shared_ptr<platform::SceneLoad> currentLoadingOperation;
    bool isLoading = false;
    platform::SceneObject* Screen = nullptr;
    platform::SceneObject* barFill = nullptr;
    platform::Vec3 barFillLocalScale{1, 1, 1};
    platform::SceneObject* percentLoadedText = nullptr;
    float timeElapsed = 0;

    void awake() override;
    void update() override;
    double updateDueIn() const override { return isLoading ? 0 : std::numeric_limits<double>::infinity(); }
    void onDestroy() override;

    void Show(std::shared_ptr<platform::SceneLoad> operation);
    void Hide();
    void SetProgress(float progress);

    void references(platform::RefVisitor& v) override;

   private:
    bool claimed_ = false;  // this one is the run's instance
};

// The whole percentage a progress shows, rounded up: 0.901 shows 91, a held 0.9 shows 90.
int percentShown(float progress);

}  // namespace game
