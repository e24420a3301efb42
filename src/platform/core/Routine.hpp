#pragma once
// Timed routines: straight-line C++20 coroutines that run over several frames.
//
//   Routine Door::Open() {
//       co_await waitSeconds(0.5f);
//       while (!opened()) co_await nextFrame();
//       co_await endOfFrame();
//   }
//   startRoutine(Open());          // from a Behaviour: runs at once up to its first wait
//
// A routine belongs to the behaviour that started it. The scheduler resumes waiting routines once
// per frame in the order they were started: after update() for next-frame, seconds and condition
// waits, after rendering for end-of-frame waits. When the owner's object goes inactive (or the owner
// is destroyed) its routines stop and their coroutine frames are destroyed, so a routine never runs
// for a behaviour that is gone. `co_await handle` waits until another started routine has ended.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class Behaviour;
struct RoutineState;

// A started routine. Copies share one state; an empty handle counts as ended.
class RoutineHandle {
   public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool done() const;
    explicit operator bool() const { return state_ != nullptr; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.state_ == b.state_; }

    bool await_ready() const { return done(); }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const {}

   private:
    std::shared_ptr<RoutineState> state_;
};

class Routine {
   public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }

   private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

class RoutineScheduler;

enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, Until, Other };

struct RoutineState {
    std::coroutine_handle<Routine::promise_type> handle;
    Behaviour* owner = nullptr;
    const RoutineScheduler* scheduler = nullptr;  // its clock, read when a wait begins
    WaitKind wait = WaitKind::None;
    std::uint64_t waitFrame = 0;  // frame in which the wait began
    double waitUntilTime = 0;
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> other;
    bool running = false;
    bool done = false;
    ~RoutineState();
};

// Awaitables. Each records its wait in the state of the routine that is running.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return kind == WaitKind::Until && condition && condition(); }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline WaitAwaiter waitSeconds(double s) { return {WaitKind::Seconds, s, {}}; }
inline WaitAwaiter waitUntil(std::function<bool()> c) { return {WaitKind::Until, 0, std::move(c)}; }

// Owned by the engine. Clock values are handed in, so the scheduler has no clock of its own.
class RoutineScheduler {
   public:
    ~RoutineScheduler();
    RoutineHandle start(Behaviour* owner, Routine routine);
    void stop(const RoutineHandle& h);
    void stopOwnedBy(const Behaviour* owner);
    void resumeWaiting(std::uint64_t frame, double time);  // next frame, seconds, conditions, others
    void resumeEndOfFrame();
    std::size_t runningCount() const;
    // Seconds from `time` until a waiting routine may resume: 0 when one waits for the next frame,
    // the end of the frame or a condition (a condition can only be checked by running frames).
    double nextWakeIn(double time) const;

    // The state of the routine a suspended coroutine handle belongs to (the awaiters need it).
    static RoutineState* stateOf(std::coroutine_handle<> h);
    std::uint64_t frame = 0;
    double time = 0;

   private:
    void resume(const std::shared_ptr<RoutineState>& s);
    bool ready(const RoutineState& s, std::uint64_t frame, double time) const;
    void finish(RoutineState& s);
    void prune();
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace platform
