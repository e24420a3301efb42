#include "platform/core/SceneManager.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"

namespace platform {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", &engine)) {
    persistent_->activate();
}

SceneManager::~SceneManager() { unloadAll(); }

void SceneManager::unloadAll() {
    pending_.clear();
    keep_.clear();
    if (active_) active_->unload();
    active_.reset();
    if (persistent_) persistent_->unload();
}

void SceneManager::Step::finish() {
    while (share_() < 1)
        if (wait_)
            wait_();
        else
            std::this_thread::yield();
}

namespace {

// The state a background step's copies share. The work is one job of its own group in the engine's
// pool; the last copy's end asks the work to stop and waits for it (or drops it, not begun).
struct BackgroundJob {
    explicit BackgroundJob(WorkPool& pool) : pool(pool) {}
    ~BackgroundJob() {
        stop.request_stop();
        group.reset();
    }

    WorkPool& pool;
    SceneManager::BackgroundWork work;
    std::atomic<float> progress{0};
    std::stop_source stop;
    std::optional<WorkPool::Group> group;  // made at the first call
    std::exception_ptr error;              // what the work threw, for the step's last call

    float share() {
        if (!group) {
            group.emplace(pool);
            group->submit([this] { work(stop.get_token(), progress); });
        }
        if (group->busy())
            // Short of the end until the work has returned, whatever it reports.
            return std::clamp(progress.load(std::memory_order_relaxed), 0.0f, 0.999f);
        settle();
        if (error) std::rethrow_exception(std::exchange(error, nullptr));
        return 1;
    }
    // Waits for the work (running it here if no pool thread has begun it).
    void settle() {
        if (!group) return;
        try {
            group->wait();
        } catch (...) {
            if (!error) error = std::current_exception();
        }
    }
};

}  // namespace

SceneManager::Step SceneManager::inBackground(BackgroundWork work) {
    auto job = std::make_shared<BackgroundJob>(engine_.workPool());
    job->work = std::move(work);
    Step step([job] { return job->share(); });
    step.wait_ = [job] { job->settle(); };
    return step;
}

void SceneManager::addToBuild(std::string name, Builder builder) {
    // A plain builder is a stepped one with a single step.
    addSteppedToBuild(std::move(name), [builder = std::move(builder)](Scene& scene) {
        return std::vector<Step>{[builder, &scene] { builder(scene); }};
    });
}

void SceneManager::addSteppedToBuild(std::string name, SteppedBuilder builder) {
    build_.emplace_back(std::move(name), std::move(builder));
}

int SceneManager::buildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < build_.size(); ++i)
        if (build_[i].first == name) return static_cast<int>(i);
    return -1;
}

const std::string& SceneManager::nameAt(int index) const {
    static const std::string none;
    return index >= 0 && index < sceneCountInBuild() ? build_[index].first : none;
}

std::vector<std::string> SceneManager::namesInBuild() const {
    std::vector<std::string> names;
    for (const auto& entry : build_) names.push_back(entry.first);
    return names;
}

bool SceneManager::loadScene(int index) { return loadSceneAsync(index) != nullptr; }

bool SceneManager::loadScene(std::string_view name) { return loadSceneAsync(name) != nullptr; }

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build");
        return nullptr;
    }
    return loadSceneAsync(index);
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(int index) {
    if (index < 0 || index >= sceneCountInBuild()) {
        Log::error("Scene with build index " + std::to_string(index) + " couldn't be loaded: the build has " +
                   std::to_string(sceneCountInBuild()) + " scenes");
        return nullptr;
    }
    Pending p;
    p.index = index;
    p.load = std::make_shared<SceneLoad>();
    p.requestFrame = engine_.frameCount();
    pending_.push_back(std::move(p));
    return pending_.back().load;
}

Scene* SceneManager::loadNow(int index) {
    if (index < 0 || index >= sceneCountInBuild()) return nullptr;
    moveKeptObjects();  // the old scene goes now, so what it keeps must leave it first
    auto scene = std::make_unique<Scene>(build_[index].first, &engine_);
    for (Step& step : build_[index].second(*scene)) step.finish();
    switchTo(index, std::move(scene));
    moveKeptObjects();
    return active_.get();
}

void SceneManager::dontDestroyOnLoad(SceneObject* object) {
    if (object && std::find(keep_.begin(), keep_.end(), object) == keep_.end()) keep_.push_back(object);
}

void SceneManager::moveKeptObjects() {
    std::vector<SceneObject*> waiting;
    for (SceneObject* o : keep_) {
        if (o->destroyed()) continue;
        while (o->parent()) o = o->parent();
        Scene* from = o->scene();
        if (!from || from == persistent_.get()) continue;
        if (!from->live()) {
            waiting.push_back(o);
            continue;
        }
        from->moveTo(o, *persistent_);
    }
    keep_.swap(waiting);
}

void SceneManager::switchTo(int index, std::unique_ptr<Scene> built) {
    if (active_) {
        active_->unload();
        active_.reset();
    }
    active_ = std::move(built);
    activeIndex_ = index;
    active_->activate();
}

// Any later frame has rendered since the request (its render pass comes before its end), so what
// the request showed is drawn before the work starts.
bool SceneManager::due(const Pending& p) const { return engine_.frameCount() > p.requestFrame; }

// Runs the next share of the front request's step under way. A step may request another load,
// which grows pending_, so the request is looked up again after it; a copy of the step runs, as
// the vector it lies in may move meanwhile.
void SceneManager::buildStep() {
    if (!pending_.front().scene) {
        Pending& p = pending_.front();
        p.scene = std::make_unique<Scene>(build_[p.index].first, &engine_);
        p.steps = build_[p.index].second(*p.scene);
    }
    float share = 1;
    if (pending_.front().stepsDone < pending_.front().steps.size()) {
        Step step = pending_.front().steps[pending_.front().stepsDone];
        share = step();
        if (share < 1 && framesWait_ && step.wait_) {
            step.wait_();
            share = step();
        }
        share = std::clamp(share, 0.0f, 1.0f);
    }
    Pending& p = pending_.front();
    if (share >= 1) {
        // What a finished step holds goes now, as it would have with the step run at once.
        if (p.stepsDone < p.steps.size()) p.steps[p.stepsDone] = Step([] {});
        ++p.stepsDone;
        p.stepShare = 0;
    } else {
        p.stepShare = std::max(p.stepShare, share);
    }
    const std::size_t total = std::max<std::size_t>(p.steps.size(), 1);
    const float built =
        static_cast<float>(std::min(p.stepsDone, total)) + (p.stepsDone < total ? p.stepShare : 0.0f);
    p.load->progress = std::max(p.load->progress, kBuiltProgress * built / static_cast<float>(total));
}

bool SceneManager::built(const Pending& p) const { return p.scene && p.stepsDone >= p.steps.size(); }

void SceneManager::endOfFrame() {
    moveKeptObjects();
    if (pending_.empty() || !due(pending_.front())) return;
    if (!built(pending_.front())) buildStep();
    Pending& p = pending_.front();
    if (!built(p) || !p.load->allowSceneActivation) return;
    auto load = p.load;
    const int index = p.index;
    std::unique_ptr<Scene> scene = std::move(p.scene);
    pending_.erase(pending_.begin());
    switchTo(index, std::move(scene));
    moveKeptObjects();
    load->progress = 1;
    load->isDone = true;
}

}  // namespace platform
