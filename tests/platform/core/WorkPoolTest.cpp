#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/WorkPool.hpp"

using namespace platform;

namespace {

// Holds every pool thread until opened, so the jobs queued meanwhile are known not to have begun.
struct Gate {
    std::promise<void> open;
    std::shared_future<void> opened{open.get_future().share()};
    std::atomic<std::size_t> waiting{0};

    void hold(WorkPool::Group& group, std::size_t threads) {
        for (std::size_t i = 0; i < threads; ++i)
            group.submit([this] {
                ++waiting;
                opened.wait();
            });
        while (waiting < threads) std::this_thread::yield();
    }
};

TEST(WorkPool, SizedFromTheCoresButTheFrameThreadsAndStartedByTheFirstJob) {
    const struct {
        std::size_t cores, threads;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 3}, {8, 7}, {15, 7}, {64, 7}};
    for (const auto& c : cases) EXPECT_EQ(WorkPool::threadsFor(c.cores), c.threads) << c.cores << " cores";

    Engine engine;
    EXPECT_EQ(engine.workPool().size(), WorkPool::threadsFor(WorkPool::usableCores()));
    EXPECT_EQ(engine.workPool().started(), 0u)
        << "an engine that works on its frame thread alone has no threads";
    WorkPool::Group group(engine.workPool());
    std::atomic<int> ran{0};
    group.submit([&] { ++ran; });
    group.wait();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(engine.workPool().started(), engine.workPool().size());
}

TEST(WorkPool, ABurstRunsEveryIndexOnceWhateverThePoolAndHelpers) {
    const struct {
        std::size_t threads, helpers, count;
    } cases[] = {{1, 3, 0}, {1, 3, 1}, {1, 3, 2}, {3, 0, 50}, {3, 1, 50}, {3, 3, 200}, {7, 100, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.threads) + " threads, " + std::to_string(c.helpers) + " helpers, " +
                     std::to_string(c.count) + " jobs");
        WorkPool pool(c.threads);
        std::vector<std::atomic<int>> runs(c.count);
        pool.run(
            c.count, [&](std::size_t i) { ++runs[i]; }, c.helpers);
        for (std::size_t i = 0; i < c.count; ++i) ASSERT_EQ(runs[i], 1) << "index " << i;
    }
}

// Two users on one pool: each group's wait() covers its own jobs, all of them, and no one else's.
TEST(WorkPool, TwoUsersJobsInterleaveAndEachWaitsForItsOwn) {
    WorkPool pool(2);
    WorkPool::Group slow(pool), quick(pool);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> slowDone{false};
    slow.submit([&] {
        released.wait();
        slowDone = true;
    });
    std::atomic<int> quickRuns{0};
    std::thread other([&] {
        for (int i = 0; i < 200; ++i) quick.submit([&] { ++quickRuns; });
    });
    for (int i = 0; i < 200; ++i) quick.submit([&] { ++quickRuns; });
    other.join();
    quick.wait();
    EXPECT_EQ(quickRuns, 400) << "every job of the group ran before its wait() returned";
    EXPECT_FALSE(slowDone) << "the other user's job is still held";
    EXPECT_TRUE(slow.busy());
    release.set_value();
    slow.wait();
    EXPECT_TRUE(slowDone);
    EXPECT_FALSE(slow.busy());
}

TEST(WorkPool, CancellingDropsOnlyTheGroupsOwnJobsNotBegun) {
    WorkPool pool(1);
    WorkPool::Group holder(pool), dropped(pool), kept(pool);
    Gate gate;
    gate.hold(holder, 1);
    std::atomic<int> droppedRuns{0}, keptRuns{0};
    auto held = std::make_shared<int>(0);  // what the dropped jobs hold is freed with them
    for (int i = 0; i < 5; ++i) {
        dropped.submit([&droppedRuns, held] { ++droppedRuns; });
        kept.submit([&] { ++keptRuns; });
    }
    EXPECT_EQ(dropped.cancel(), 5u);
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_FALSE(dropped.busy());
    dropped.wait();  // nothing left: returns at once
    gate.open.set_value();
    kept.wait();
    holder.wait();
    EXPECT_EQ(droppedRuns, 0);
    EXPECT_EQ(keptRuns, 5);
}

// A group that goes with work queued drops what has not begun and waits for what has: nothing of
// it runs after its end.
TEST(WorkPool, AGroupEndingWithQueuedWorkDropsItAndWaitsForTheJobUnderWay) {
    WorkPool pool(1);
    std::atomic<bool> firstDone{false};
    std::atomic<int> laterRuns{0};
    std::promise<void> began;
    std::promise<void> release;
    std::thread opener;
    {
        WorkPool::Group group(pool);
        group.submit([&, released = release.get_future().share()] {
            began.set_value();
            released.wait();
            firstDone = true;
        });
        for (int i = 0; i < 10; ++i) group.submit([&] { ++laterRuns; });
        began.get_future().wait();
        opener = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the group is ending by then
            release.set_value();
        });
    }
    EXPECT_TRUE(firstDone) << "the end waited for the job under way";
    opener.join();
    WorkPool::Group after(pool);
    after.submit([] {});
    after.wait();  // anything of the old group still queued would have run before this
    EXPECT_EQ(laterRuns, 0);
}

TEST(WorkPool, WhatAJobThrowsComesOutOfWaitOnceAndThePoolGoesOn) {
    const struct {
        const char* what;
        std::size_t threads;
    } cases[] = {{"one thread", 1}, {"three threads", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkPool pool(c.threads);
        WorkPool::Group group(pool);
        std::atomic<int> runs{0};
        for (int i = 0; i < 20; ++i)
            group.submit([&, i] {
                ++runs;
                if (i == 7) throw std::runtime_error("job 7");
            });
        try {
            group.wait();
            ADD_FAILURE() << "wait() returned";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "job 7");
        }
        EXPECT_EQ(runs, 20) << "the other jobs ran";
        EXPECT_NO_THROW(group.wait()) << "handed over once";
        group.submit([&] { ++runs; });
        group.wait();
        EXPECT_EQ(runs, 21) << "the thread that ran the throwing job still works";
    }
}

// run() throws only once no job of the burst is under way: its jobs use the caller's stack.
TEST(WorkPool, WhatABurstsJobThrowsComesOutOfRunOnceNoneIsUnderWay) {
    const struct {
        const char* what;
        std::size_t throwing;
    } cases[] = {{"the first index, the caller's", 0}, {"an index in the middle", 60}, {"the last", 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto pool = std::make_unique<WorkPool>(3);
        std::vector<std::atomic<int>> runs(100);
        std::atomic<bool> returned{false};
        std::atomic<int> late{0};
        try {
            pool->run(runs.size(), [&](std::size_t i) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                if (returned) ++late;
                ++runs[i];
                if (i == c.throwing) throw std::runtime_error("index " + std::to_string(i));
            });
            ADD_FAILURE() << "run() returned";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), "index " + std::to_string(c.throwing));
        }
        returned = true;
        pool.reset();  // joins: a job still under way would be counted late by now
        EXPECT_EQ(late, 0);
        for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_LE(runs[i], 1) << "index " << i;
        EXPECT_EQ(runs[c.throwing], 1);
    }
}

TEST(WorkPool, JobsMaySubmitMoreAndTheGroupWaitsForThemToo) {
    WorkPool pool(2);
    WorkPool::Group group(pool);
    std::atomic<int> runs{0};
    // Each job below the third level queues three more: 1 + 3 + 9 + 27 jobs in all.
    std::function<void(int)> job = [&](int level) {
        ++runs;
        if (level < 3)
            for (int i = 0; i < 3; ++i) group.submit([&job, level] { job(level + 1); });
    };
    group.submit([&] { job(0); });
    group.wait();
    EXPECT_EQ(runs, 40);
}

// A burst from inside a job, with the only thread busy running that job: the caller must not wait
// for a helper that cannot begin.
TEST(WorkPool, ABurstFromInsideAJobNeedsNoFreeThread) {
    WorkPool pool(1);
    WorkPool::Group group(pool);
    std::atomic<int> runs{0};
    group.submit([&] { pool.run(50, [&](std::size_t) { ++runs; }); });
    group.wait();
    EXPECT_EQ(runs, 50);
}

}  // namespace
