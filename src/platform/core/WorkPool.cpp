#include "platform/core/WorkPool.hpp"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <utility>

namespace platform {

std::size_t WorkPool::usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::size_t n = 0;
    if (sched_getaffinity(0, sizeof set, &set) == 0) n = std::size_t(CPU_COUNT(&set));
    if (n == 0) n = std::thread::hardware_concurrency();
    return std::max<std::size_t>(n, 1);
}

std::size_t WorkPool::threadsFor(std::size_t cores) { return std::clamp<std::size_t>(cores, 2, 8) - 1; }

WorkPool::WorkPool(std::size_t threads) : size_(std::max<std::size_t>(threads, 1)) {}

// The threads run what is queued before they see the stop, so no group waits for a job in vain.
WorkPool::~WorkPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_) t.join();
}

std::size_t WorkPool::started() const {
    std::lock_guard lock(mutex_);
    return threads_.size();
}

void WorkPool::enqueue(Group& group, std::function<void()> job, bool first) {
    {
        std::lock_guard lock(mutex_);
        ++group.pending_;
        if (first)
            queue_.push_front({&group, std::move(job)});
        else
            queue_.push_back({&group, std::move(job)});
        if (threads_.empty()) {
            threads_.reserve(size_);
            for (std::size_t i = 0; i < size_; ++i) threads_.emplace_back([this] { loop(); });
        }
    }
    work_.notify_one();
}

// Runs one task with the lock released. The job and what it holds go before its group hears of
// the end, since the group's owner may free what they point at as soon as it does.
void WorkPool::execute(std::unique_lock<std::mutex>& lock, Task task) {
    lock.unlock();
    std::exception_ptr error;
    try {
        task.job();
    } catch (...) {
        error = std::current_exception();
    }
    task.job = nullptr;
    lock.lock();
    if (error && !task.group->error_) task.group->error_ = error;
    if (--task.group->pending_ == 0) done_.notify_all();
}

void WorkPool::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left
        Task task = std::move(queue_.front());
        queue_.pop_front();
        execute(lock, std::move(task));
    }
}

WorkPool::Group::~Group() {
    cancel();
    try {
        wait();
    } catch (...) {
    }  // nobody is left to hear it
}

void WorkPool::Group::wait() {
    std::unique_lock lock(pool_.mutex_);
    for (;;) {
        auto own = std::find_if(pool_.queue_.begin(), pool_.queue_.end(),
                                [this](const Task& t) { return t.group == this; });
        if (own != pool_.queue_.end()) {
            Task task = std::move(*own);
            pool_.queue_.erase(own);
            pool_.execute(lock, std::move(task));
            continue;
        }
        if (pending_ == 0) break;
        pool_.done_.wait(lock);
    }
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

std::size_t WorkPool::Group::cancel() {
    std::vector<std::function<void()>> dropped;  // freed outside the lock: captures may be large
    {
        std::lock_guard lock(pool_.mutex_);
        for (auto it = pool_.queue_.begin(); it != pool_.queue_.end();)
            if (it->group == this) {
                dropped.push_back(std::move(it->job));
                it = pool_.queue_.erase(it);
            } else {
                ++it;
            }
        pending_ -= dropped.size();
        if (!dropped.empty() && pending_ == 0) pool_.done_.notify_all();
    }
    return dropped.size();
}

bool WorkPool::Group::busy() const {
    std::lock_guard lock(pool_.mutex_);
    return pending_ != 0;
}

void WorkPool::runJobs(std::size_t count, Call call, void* job, std::size_t helpers) {
    if (count == 0) return;
    helpers = std::min({helpers, size_, count - 1});
    if (helpers == 0) {
        for (std::size_t i = 0; i < count; ++i) call(job, i);
        return;
    }
    std::atomic<std::size_t> next{0};
    auto take = [&] {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) call(job, i);
    };
    Group burst(*this);
    for (std::size_t h = 0; h < helpers; ++h) enqueue(burst, take, true);
    std::exception_ptr error;
    try {
        take();
    } catch (...) {
        error = std::current_exception();
    }
    // Every index is taken by now (unless the caller's job threw): a helper not begun would find
    // nothing, and one under way finishes the job in its hands.
    burst.cancel();
    burst.wait();
    if (error) std::rethrow_exception(error);
}

}  // namespace platform
