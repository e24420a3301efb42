#pragma once
// WorkPool: a few threads kept for short bursts of independent jobs, the caller working beside them.
//
//   platform::WorkPool pool(3);                            // three threads besides the caller's
//   pool.run(jobs.size(), [&](std::size_t i) { jobs[i].make(); });   // returns once all are done
//
// Jobs are taken in index order, so a caller that sorts them largest first has the longest ones
// started first. run() is called from one thread at a time; a job must not call run() itself. The
// threads sleep between bursts and are joined when the pool goes.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace platform {

class WorkPool {
   public:
    explicit WorkPool(std::size_t threads);
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;
    ~WorkPool();

    std::size_t threads() const { return threads_.size(); }

    template <class F>
    void run(std::size_t count, F&& job) {
        using Job = std::remove_reference_t<F>;
        runJobs(
            count, [](void* j, std::size_t i) { (*static_cast<Job*>(j))(i); }, &job);
    }

    // The cores this process may run on, at least one.
    static std::size_t usableCores();

   private:
    using Call = void (*)(void*, std::size_t);
    void runJobs(std::size_t count, Call call, void* job);
    void work(Call call, void* job);
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::uint64_t burst_ = 0;
    std::size_t idle_ = 0;  // threads done with the current burst
    bool stopping_ = false;
    Call call_ = nullptr;
    void* job_ = nullptr;
    std::size_t count_ = 0;
    std::atomic<std::size_t> next_{0};
    std::vector<std::thread> threads_;
};

}  // namespace platform
