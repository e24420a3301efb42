#pragma once
// WorkPool: the engine's threads for work off the frame thread, shared by every part that has some
// (the art cache's loads and writes, the derived images' bursts, scene builds' background steps).
//
//   platform::WorkPool& pool = engine.workPool();
//   platform::WorkPool::Group loads(pool);                 // one user's jobs, waited for together
//   loads.submit([&] { readPiece(); });                    // queued behind earlier jobs
//   loads.wait();                                          // this group's jobs only
//   pool.run(jobs.size(), [&](std::size_t i) { jobs[i].make(); });  // a burst, the caller working too
//
// The pool's size is fixed when it is made; its threads start with the first job, so an engine that
// never works off its frame thread has none, and they are joined when the pool goes, after they
// have run what is still queued. Jobs run in the order they were queued, whoever queued them, except
// that a burst's helpers go to the front: a burst is a frame waiting.
//
// A Group is one user's jobs. Its wait() returns once every job it queued has run (one queued
// meanwhile by one of its own jobs included), running those not begun on the waiting thread rather
// than waiting for a pool thread to get to them; cancel() drops the jobs not begun. What a job
// throws is kept by its group and rethrown by wait() (the first, once); the thread goes on. A group
// must go before its pool, and its destructor cancels and waits, so no job outlives what it uses.
//
// run() is a burst of `count` jobs taken in index order by the caller and up to `helpers` pool
// threads; it returns once all are done, and rethrows the first that threw. Any thread may call
// it, a job of the pool too: the caller never waits for a helper that has not begun.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace platform {

class WorkPool {
   public:
    class Group {
       public:
        explicit Group(WorkPool& pool) : pool_(pool) {}
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;
        ~Group();

        void submit(std::function<void()> job) { pool_.enqueue(*this, std::move(job), false); }
        void wait();
        // Drops the jobs not begun; returns how many.
        std::size_t cancel();
        // Jobs queued or running.
        bool busy() const;
        WorkPool& pool() const { return pool_; }

       private:
        friend class WorkPool;
        WorkPool& pool_;
        std::size_t pending_ = 0;  // under the pool's lock
        std::exception_ptr error_;
    };

    explicit WorkPool(std::size_t threads);
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;
    ~WorkPool();

    std::size_t size() const { return size_; }
    // Threads started so far: none until the first job, then size().
    std::size_t started() const;

    template <class F>
    void run(std::size_t count, F&& job, std::size_t helpers = std::numeric_limits<std::size_t>::max()) {
        using Job = std::remove_reference_t<F>;
        runJobs(
            count, [](void* j, std::size_t i) { (*static_cast<Job*>(j))(i); }, &job, helpers);
    }

    // The cores this process may run on (its affinity, as taskset sets it), at least one.
    static std::size_t usableCores();
    // An engine's pool: a thread for each core but the frame thread's, at least one and at most seven,
    // since more would only hold more pictures in memory at once.
    static std::size_t threadsFor(std::size_t cores);

   private:
    struct Task {
        Group* group;
        std::function<void()> job;
    };
    using Call = void (*)(void*, std::size_t);
    void enqueue(Group& group, std::function<void()> job, bool first);
    void runJobs(std::size_t count, Call call, void* job, std::size_t helpers);
    void execute(std::unique_lock<std::mutex>& lock, Task task);
    void loop();

    const std::size_t size_;
    mutable std::mutex mutex_;
    std::condition_variable work_;  // threads: a job queued, or stopping
    std::condition_variable done_;  // groups: a job finished
    std::deque<Task> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace platform
