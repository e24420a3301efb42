/*
 * Spreads the indexes 0 to count - 1 over sleeping threads and the caller through one shared
 * atomic counter. runJobs() publishes a burst under the mutex, raises burst_ to wake the threads
 * in loop(), takes indexes itself, then waits until each thread has reported in idle_. That full
 * count is what lets the next burst overwrite the shared fields.
 */
#include "platform/render/WorkPool.hpp"

#include <sched.h>

#include <algorithm>

namespace platform {

std::size_t WorkPool::usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::size_t n = 0;
    if (sched_getaffinity(0, sizeof set, &set) == 0) n = std::size_t(CPU_COUNT(&set));
    if (n == 0) n = std::thread::hardware_concurrency();
    return std::max<std::size_t>(n, 1);
}

WorkPool::WorkPool(std::size_t threads) {
    threads_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { loop(); });
}

WorkPool::~WorkPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void WorkPool::runJobs(std::size_t count, Call call, void* job) {
    if (count == 0) return;
    if (threads_.empty() || count == 1) {
        for (std::size_t i = 0; i < count; ++i) call(job, i);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // The threads wait for a new burst while these change; taking the mutex in loop() is what
        // lets work() read count_ unlocked.
        call_ = call, job_ = job, count_ = count;
        next_.store(0, std::memory_order_relaxed);
        idle_ = 0;
        ++burst_;
    }
    wake_.notify_all();
    work(call, job);
    // Every thread reports, even one that found nothing left, so none still holds `job` after this.
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return idle_ == threads_.size(); });
    call_ = nullptr, job_ = nullptr;
}

void WorkPool::work(Call call, void* job) {
    // Each participant overshoots once before it stops: 5 jobs and 4 participants leave next_ at
    // 9.
    for (std::size_t i = next_.fetch_add(1); i < count_; i = next_.fetch_add(1)) call(job, i);
}

void WorkPool::loop() {
    std::uint64_t seen = 0;
    for (;;) {
        Call call = nullptr;
        void* job = nullptr;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || burst_ != seen; });
            if (stopping_) return;
            seen = burst_;
            call = call_, job = job_;
        }
        work(call, job);
        {
            std::lock_guard lock(mutex_);
            ++idle_;
        }
        finished_.notify_one();
    }
}

}  // namespace platform
