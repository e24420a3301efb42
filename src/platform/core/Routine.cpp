/*
 * Runs coroutines in slices. An await stores its kind, frame, time or condition in the routine's
 * RoutineState, and the coroutine sleeps until a pass over routines_ finds that wait met. start()
 * runs the first slice itself; resumeWaiting() and resumeEndOfFrame() run the later ones. A
 * routine that returns, throws or is stopped goes through finish(), which frees its coroutine
 * frame, and prune() drops it from the list.
 */
#include "platform/core/Routine.hpp"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "platform/core/Log.hpp"

namespace platform {

RoutineState::~RoutineState() {
    // Still set when the scheduler went first, since its destructor only marks routines done; a
    // RoutineHandle that outlives it keeps the coroutine frame until then.
    if (handle) handle.destroy();
}

bool RoutineHandle::done() const { return !state_ || state_->done; }

void RoutineHandle::await_suspend(std::coroutine_handle<> h) const {
    if (RoutineState* s = RoutineScheduler::stateOf(h)) {
        s->wait = WaitKind::Other;
        s->other = state_;
    }
}

// Returning from here takes the coroutine to its final suspend point, so resume() finds it done
// and finishes it like a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::error("routine ended by an unknown exception");
    }
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) {
    RoutineState* s = RoutineScheduler::stateOf(h);
    if (!s) return;
    s->wait = kind;
    s->waitFrame = s->scheduler ? s->scheduler->frame : 0;
    s->waitUntilTime = (s->scheduler ? s->scheduler->time : 0) + seconds;
    s->condition = std::move(condition);
}

// Only routines are awaited in, so every suspended handle is a Routine's.
RoutineState* RoutineScheduler::stateOf(std::coroutine_handle<> h) {
    if (!h) return nullptr;
    return std::coroutine_handle<Routine::promise_type>::from_address(h.address()).promise().state;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : routines_) s->done = true;
    routines_.clear();
}

RoutineHandle RoutineScheduler::start(Behaviour* owner, Routine routine) {
    auto s = std::make_shared<RoutineState>();
    s->handle = routine.release();
    s->owner = owner;
    s->scheduler = this;
    if (!s->handle) {
        s->done = true;
        return RoutineHandle(s);
    }
    // Must precede the first resume, because the awaiters find the state through the promise.
    s->handle.promise().state = s.get();
    routines_.push_back(s);
    resume(s);
    return RoutineHandle(s);
}

void RoutineScheduler::resume(const std::shared_ptr<RoutineState>& s) {
    s->wait = WaitKind::None;
    // A routine may stop itself while it runs. finish() then only marks it done, because
    // destroying an executing coroutine is undefined; the call to finish() below frees it once
    // control is back.
    s->running = true;
    s->handle.resume();
    s->running = false;
    if (s->handle.done() || s->done) finish(*s);
}

void RoutineScheduler::finish(RoutineState& s) {
    s.done = true;
    s.condition = nullptr;
    s.other.reset();
    if (!s.running && s.handle) {
        s.handle.destroy();
        s.handle = {};
    }
}

void RoutineScheduler::stop(const RoutineHandle& h) {
    if (h.state() && !h.state()->done) finish(*h.state());
}

void RoutineScheduler::stopOwnedBy(const Behaviour* owner) {
    for (auto& s : routines_)
        if (s->owner == owner && !s->done) finish(*s);
}

bool RoutineScheduler::ready(const RoutineState& s, std::uint64_t f, double t) const {
    switch (s.wait) {
        case WaitKind::NextFrame:
            return f > s.waitFrame;
        // A small slack, so sums of fixed steps (6 x 1/60) reach the round number they stand for.
        case WaitKind::Seconds:
            // A wait of 0 seconds begun in frame 10 resumes in frame 11 at the earliest.
            return f > s.waitFrame && t + 1e-7 >= s.waitUntilTime;
        case WaitKind::Until:
            return !s.condition || s.condition();
        case WaitKind::Other:
            // A waiter listed after the routine it awaits resumes in the same pass that ends it;
            // one listed before it resumes a pass later.
            return !s.other || s.other->done;
        default:
            return false;
    }
}

void RoutineScheduler::resumeWaiting(std::uint64_t f, double t) {
    frame = f;
    time = t;
    // Routines started while this pass runs wait for the next pass: walk a snapshot.
    const auto snapshot = routines_;
    for (const auto& s : snapshot)
        if (!s->done && ready(*s, f, t)) resume(s);
    prune();
}

void RoutineScheduler::resumeEndOfFrame() {
    const auto snapshot = routines_;
    for (const auto& s : snapshot)
        if (!s->done && s->wait == WaitKind::EndOfFrame) resume(s);
    prune();
}

void RoutineScheduler::prune() {
    std::erase_if(routines_, [](const auto& s) { return s->done && !s->running; });
}

double RoutineScheduler::nextWakeIn(double t) const {
    double wake = std::numeric_limits<double>::infinity();
    for (const auto& s : routines_) {
        if (s->done) continue;
        // A wait until 5.0, asked about at 4.2, gives 0.8; an overdue one gives 0.
        if (s->wait == WaitKind::Seconds)
            wake = std::min(wake, std::max(0.0, s->waitUntilTime - t));
        else if (s->wait != WaitKind::Other || !s->other || s->other->done)
            return 0;  // a routine waiting for another one wakes when that one does
    }
    return wake;
}

std::size_t RoutineScheduler::runningCount() const {
    return std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->done; });
}

}  // namespace platform
