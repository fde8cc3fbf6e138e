/*
 * Hands work from worker threads to the frame thread and checks where, when and in what order it
 * runs. The test's own thread plays the frame thread and RunPending stands for one frame: posts
 * from workers wait in a queue until it is called, while calls made on the frame thread run at
 * once. The queue and the notion of the main thread are static and shared by all tests here, so
 * SetUp claims the thread and drains leftovers before each one.
 */
#include "engine/core/ExecuteInMainThread.h"

#include <atomic>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/Log.h"

namespace {

using engine::ExecuteInMainThread;

class ExecuteInMainThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ExecuteInMainThread::SetMainThread();
    // Actions left by an earlier test would otherwise add to the counts that the tests compare.
    ExecuteInMainThread::RunPending();
  }

  // Steps "frames" until `done` holds; a bounded number, so a lost action fails instead of hanging.
  template <class Done>
  bool StepUntil(Done done) {
    for (int frame = 0; frame < 5000 && !done(); ++frame) {
      ExecuteInMainThread::RunPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
};

TEST_F(ExecuteInMainThreadTest, PostOnTheFrameThreadRunsBeforeReturning) {
  bool ran = false;
  ExecuteInMainThread::Post([&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(ExecuteInMainThread::PendingCount(), 0);
  EXPECT_EQ(ExecuteInMainThread::Send([] { return 41 + 1; }), 42);
}

TEST_F(ExecuteInMainThreadTest, PostsFromWorkersRunOnTheFrameThreadInOrder) {
  std::vector<int> order;
  std::atomic<bool> allOnFrameThread{true};
  std::thread worker([&] {
    EXPECT_FALSE(ExecuteInMainThread::IsMainThread());
    for (int i = 0; i < 100; ++i) {
      // The index is captured by value because the action runs after the loop has moved on.
      ExecuteInMainThread::Post([&, i] {
        allOnFrameThread = allOnFrameThread && ExecuteInMainThread::IsMainThread();
        order.push_back(i);
      });
    }
  });
  worker.join();
  // The worker has been joined and the actions run on this thread, so the vector needs no lock.
  EXPECT_TRUE(order.empty()) << "a post from a worker ran before the frame loop did";
  EXPECT_EQ(ExecuteInMainThread::RunPending(), 100);
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
  EXPECT_TRUE(allOnFrameThread);
  EXPECT_EQ(ExecuteInMainThread::RunPending(), 0);
}

TEST_F(ExecuteInMainThreadTest, ActionQueuedDuringAPassWaitsForTheNextOne) {
  std::promise<void> firstRunning;
  std::promise<void> secondQueued;
  bool secondRan = false;
  std::thread worker([&] {
    ExecuteInMainThread::Post([&] {
      // The first action holds the pass open until the worker has queued the second. This also
      // demands that RunPending does not block Post while running an action, or both threads would
      // wait for each other.
      firstRunning.set_value();
      secondQueued.get_future().wait();
    });
    firstRunning.get_future().wait();
    ExecuteInMainThread::Post([&] { secondRan = true; });
    secondQueued.set_value();
  });
  while (ExecuteInMainThread::PendingCount() == 0) std::this_thread::yield();
  // A pass that ran until the queue was empty would return 2 here.
  EXPECT_EQ(ExecuteInMainThread::RunPending(), 1);
  worker.join();
  EXPECT_FALSE(secondRan);
  EXPECT_EQ(ExecuteInMainThread::RunPending(), 1);
  EXPECT_TRUE(secondRan);
}

TEST_F(ExecuteInMainThreadTest, SendFromAWorkerReturnsTheValueOrRethrows) {
  // The async policy forces a thread of its own. A deferred task would never report ready and
  // would run on the frame thread instead.
  std::future<std::string> value = std::async(std::launch::async, [] {
    return ExecuteInMainThread::Send(
        [] { return std::string(ExecuteInMainThread::IsMainThread() ? "frame" : "worker"); });
  });
  std::future<void> failure = std::async(std::launch::async, [] {
    ExecuteInMainThread::Send([]() -> int { throw std::runtime_error("no such hero"); });
  });
  int sideEffect = 0;
  std::future<void> nothing =
      std::async(std::launch::async, [&] { ExecuteInMainThread::Send([&] { sideEffect = 7; }); });

  auto ready = [](auto& future) { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
  // The frames must be stepped before any get: the workers block in Send until this thread runs
  // their actions, so waiting first would deadlock.
  ASSERT_TRUE(StepUntil([&] { return ready(value) && ready(failure) && ready(nothing); }));
  EXPECT_EQ(value.get(), "frame");
  EXPECT_THROW(
      {
        try {
          failure.get();
        } catch (const std::runtime_error& error) {
          EXPECT_STREQ(error.what(), "no such hero");
          // Rethrown so that the outer check sees the type after the message has been compared.
          throw;
        }
      },
      std::runtime_error);
  nothing.get();
  EXPECT_EQ(sideEffect, 7);
}

TEST_F(ExecuteInMainThreadTest, FailingActionIsLoggedAndTheRestStillRun) {
  bool laterRan = false;
  std::thread worker([&] {
    ExecuteInMainThread::Post([] { throw std::runtime_error("posted failure"); });
    ExecuteInMainThread::Post([&] { laterRan = true; });
  });
  worker.join();
  auto before = engine::Log::Snapshot();
  // The log is shared, so the search starts after the newest entry present before the pass.
  const std::uint64_t lastSeen = before.empty() ? 0 : before.back().sequence;
  // The failing action counts as run, hence 2.
  EXPECT_EQ(ExecuteInMainThread::RunPending(), 2);
  EXPECT_TRUE(laterRan);
  bool logged = false;
  for (const auto& entry : engine::Log::Since(lastSeen)) {
    logged |= entry.level == engine::LogLevel::Error && entry.text.find("posted failure") != std::string::npos;
  }
  EXPECT_TRUE(logged);
}

}  // namespace
