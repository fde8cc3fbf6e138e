/*
 * Runs coroutine tasks on the engine's frame loop and checks in which frame each kind of wait lets
 * go. Host owns the task functions: StartTask runs one up to its first real suspension, and Frames
 * then resumes it at the matching phase. The tasks leave their findings in Host's fields, which
 * the tests compare with expected frame numbers. Further tests cover values and errors passed
 * between tasks, stopping by handle or by destruction, the handler for unawaited errors,
 * completion sources, and components that hold back their updates until loading is done.
 */
#include <stdexcept>

#include "EngineFixture.h"
#include "engine/core/Time.h"
#include "engine/tasks/AsyncComponent.h"
#include "engine/tasks/AsyncRoutineRunner.h"
#include "engine/tasks/Awaiters.h"

using engine::Awaiters;
using engine::GameObject;
using engine::Task;

namespace {

// Holds the tasks under test; each records the frame in which it got past its wait.
class Host : public engine::Component {
 public:
  std::vector<std::string> marks;
  // Stays at -1 until a wait has ended. Frame numbers start at 0, so the two cannot be confused.
  long resumedAt = -1;
  int fixedSteps = 0;
  // Must point at a live counter before Forever gets past its first wait.
  int* sharedCounter = nullptr;

  void FixedUpdate() override { ++fixedSteps; }

  Task<void> WaitNextFrame() {
    co_await Awaiters::NextFrame();
    resumedAt = engine::Time::frameCount();
  }
  Task<void> WaitSeconds(float seconds, bool realtime) {
    if (realtime) {
      co_await Awaiters::SecondsRealtime(seconds);
    } else {
      co_await Awaiters::Seconds(seconds);
    }
    resumedAt = engine::Time::frameCount();
  }
  Task<void> WaitPhysics() {
    co_await Awaiters::NextPhysicsStep();
    // The step count shows on which side of FixedUpdate the task resumes: "1 steps" means the
    // component's own FixedUpdate for that step had already run.
    marks.push_back("physics after " + std::to_string(fixedSteps) + " steps");
  }
  Task<void> WaitEndOfFrame() {
    co_await Awaiters::EndOfFrame();
    marks.push_back("end of frame " + std::to_string(engine::Time::frameCount()));
  }
  Task<void> WaitFrames(int frames) {
    // Read before the wait, during StartTask, so the difference is the number of frames actually
    // waited.
    long start = engine::Time::frameCount();
    co_await Awaiters::WaitForFrames(frames);
    marks.push_back("waited " + std::to_string(engine::Time::frameCount() - start));
  }
  // The pointer is kept in the suspended coroutine and read again on later checks, so the flag
  // must outlive the task.
  Task<void> WaitUntil(const bool* flag) {
    co_await Awaiters::Until([flag] { return *flag; });
    resumedAt = engine::Time::frameCount();
  }
  Task<void> WaitWhile(const bool* flag) {
    co_await Awaiters::While([flag] { return *flag; });
    resumedAt = engine::Time::frameCount();
  }
  Task<int> Child(int value) {
    // The wait comes before the throw, so the error arises in a later frame and has to travel
    // through the task to its awaiter.
    co_await Awaiters::NextFrame();
    if (value < 0) throw std::runtime_error("negative");
    co_return value * 2;
  }
  // Shows both outcomes of awaiting a child: 21 comes back as 42, and the error for -1 is rethrown
  // at the co_await, where an ordinary catch takes it.
  Task<void> Parent() {
    int doubled = co_await Child(21);
    marks.push_back("child gave " + std::to_string(doubled));
    try {
      co_await Child(-1);
    } catch (const std::runtime_error& e) {
      marks.push_back(std::string("caught ") + e.what());
    }
  }
  Task<void> Forever() {
    for (;;) {
      co_await Awaiters::NextFrame();
      ++*sharedCounter;
    }
  }
  Task<void> Fails() {
    co_await Awaiters::NextFrame();
    throw std::runtime_error("boom");
  }
  // The source is taken by value, so the coroutine holds its own copy while suspended. The
  // caller's copy still completes it, as both refer to the same task.
  Task<void> AwaitSource(engine::TaskCompletionSource<std::string> source) {
    std::string value = co_await source.task();
    marks.push_back("got " + value);
  }
};

Host& MakeHost() { return GameObject::Create("host").AddComponent<Host>(); }

}  // namespace

TEST_F(EngineTest, NextFrameResumesInTheFollowingFrame) {
  Frames(1);
  Host& host = MakeHost();
  host.StartTask(host.WaitNextFrame());
  EXPECT_EQ(host.resumedAt, -1);
  Frames(1);
  // Started after frame 1, so the following frame is number 2.
  EXPECT_EQ(host.resumedAt, 2);
}

TEST_F(EngineTest, DelaysCountGameTimeOrRealTime) {
  Frames(1);
  Host& game = MakeHost();
  Host& real = MakeHost();
  // At half speed 0.5 s of game time takes 1 s of real time, or 60 frames against 30 for the
  // realtime wait.
  engine::Time::SetTimeScale(0.5f);
  game.StartTask(game.WaitSeconds(0.5f, false));
  real.StartTask(real.WaitSeconds(0.5f, true));
  // Brings the count to frame 30, one short of the realtime wait's end.
  Frames(29);
  EXPECT_EQ(real.resumedAt, -1);
  Frames(2);
  EXPECT_EQ(real.resumedAt, 31);  // 30 frames of 1/60 s after frame 1
  EXPECT_EQ(game.resumedAt, -1);  // half speed: needs 60 frames
  // Brings the count to frame 60, still one short of the game-time wait's end.
  Frames(28);
  EXPECT_EQ(game.resumedAt, -1);
  Frames(2);  // summed frame times may land a hair under 0.5 s on frame 61
  EXPECT_GE(game.resumedAt, 61);
  EXPECT_LE(game.resumedAt, 62);
}

TEST_F(EngineTest, PhysicsEndOfFrameAndFrameCountWaits) {
  Frames(1);
  Host& host = MakeHost();
  host.StartTask(host.WaitPhysics());
  host.StartTask(host.WaitEndOfFrame());
  host.StartTask(host.WaitFrames(3));
  host.StartTask(host.WaitFrames(0));
  // A wait of zero frames does not suspend, so its mark is there before any frame runs. The other
  // three tasks are still waiting.
  EXPECT_EQ(host.marks, (std::vector<std::string>{"waited 0"}));
  Frames(1);  // frame 2: 1/60 s elapsed, no whole fixed step yet
  ASSERT_EQ(host.marks.size(), 2u);
  EXPECT_EQ(host.marks[1], "end of frame 2");
  Frames(1);  // frame 3: 2/60 s, the first fixed step
  ASSERT_EQ(host.marks.size(), 3u);
  EXPECT_EQ(host.marks[2], "physics after 1 steps");
  Frames(1);
  // Started after frame 1 and resumed in frame 4.
  EXPECT_EQ(host.marks.back(), "waited 3");
}

TEST_F(EngineTest, UntilAndWhileCompleteAtOnceWhenAlreadySatisfied) {
  bool flag = true;
  Host& until = MakeHost();
  until.StartTask(until.WaitUntil(&flag));
  EXPECT_EQ(until.resumedAt, 0);  // ran through without suspending

  Frames(1);
  Host& whileHost = MakeHost();
  whileHost.StartTask(whileHost.WaitWhile(&flag));
  Frames(3);
  EXPECT_EQ(whileHost.resumedAt, -1);
  flag = false;
  Frames(1);
  // Frame 1 came before the start and frames 2 to 4 passed with the flag set, so the first check
  // to see it cleared is in frame 5.
  EXPECT_EQ(whileHost.resumedAt, 5);
}

TEST_F(EngineTest, AwaitedTasksReturnValuesAndRethrowErrors) {
  Host& host = MakeHost();
  host.StartTask(host.Parent());
  // The two children wait one after the other, a frame each, so the parent is finished within
  // three frames.
  Frames(3);
  EXPECT_EQ(host.marks, (std::vector<std::string>{"child gave 42", "caught negative"}));
}

TEST_F(EngineTest, TasksStopWithTheirHandleAndDieWithTheirObject) {
  int counter = 0;
  Host& stopped = MakeHost();
  stopped.sharedCounter = &counter;
  engine::TaskHandle handle = stopped.StartTask(stopped.Forever());
  Frames(3);
  // One increment per frame: the task resumes in each of frames 1 to 3.
  EXPECT_EQ(counter, 3);
  EXPECT_TRUE(handle.IsRunning());
  handle.Stop();
  Frames(3);
  EXPECT_EQ(counter, 3);
  EXPECT_FALSE(handle.IsRunning());

  // The coroutine frame belongs to a component that goes away: it must never be resumed (ASan checks).
  Host& doomed = MakeHost();
  doomed.sharedCounter = &counter;
  engine::TaskHandle doomedHandle = doomed.StartTask(doomed.Forever());
  Frames(2);
  GameObject::Destroy(doomed.gameObject());
  Frames(1);  // the frame's task phase still resumes it once before the object goes at the end of the frame
  int atDestruction = counter;
  Frames(5);
  EXPECT_EQ(counter, atDestruction);
  EXPECT_FALSE(doomedHandle.IsRunning());
  // Neither the stopped task nor the one whose object died may leave an entry behind in the
  // scheduler.
  EXPECT_EQ(app->scheduler().WaitingCount(), 0u);
}

TEST_F(EngineTest, AnUnawaitedFailureIsReportedAsAnUnhandledError) {
  std::vector<std::string> errors;
  engine::SetUnhandledTaskErrorHandler([&errors](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      errors.push_back(e.what());
    }
  });
  Host& host = MakeHost();
  // No task awaits this one, so its error has no catch to go to and ends up in the handler set
  // above.
  engine::Tasks::WrapErrors(host.Fails());
  Frames(2);
  // The handler refers to the local errors vector, so it is taken out before that vector goes
  // away.
  engine::SetUnhandledTaskErrorHandler(nullptr);
  EXPECT_EQ(errors, (std::vector<std::string>{"boom"}));
  EXPECT_TRUE(engine::AsyncRoutineRunner::HasInstance());
  // The object carrying the runner is marked persistent, the state that keeps objects through
  // scene loads.
  EXPECT_TRUE(engine::AsyncRoutineRunner::Instance().gameObject().persistent());
  engine::AsyncRoutineRunner::SetInstance(nullptr);
  EXPECT_FALSE(engine::AsyncRoutineRunner::HasInstance());
}

TEST_F(EngineTest, CompletionSourceResumesItsAwaiterWhenSet) {
  Host& host = MakeHost();
  engine::TaskCompletionSource<std::string> source;
  host.StartTask(host.AwaitSource(source));
  Frames(2);
  EXPECT_TRUE(host.marks.empty());
  source.SetResult("late value");
  // The awaiter runs inside SetResult itself; no frame is needed in between.
  EXPECT_EQ(host.marks, (std::vector<std::string>{"got late value"}));
  source.SetResult("ignored");  // a second result changes nothing
  EXPECT_EQ(host.marks.size(), 1u);
}

namespace {

class SlowLoader : public engine::AsyncComponent {
 public:
  // Set after AddComponent but before the first frame, because the wait condition reads through
  // it.
  bool* release = nullptr;
  int readyUpdates = 0;

 protected:
  Task<void> StartAsync() override { co_await Awaiters::Until([this] { return *release; }); }
  void UpdateWhenReady() override { ++readyUpdates; }
};

// Has no StartAsync of its own, so whatever delays its updates must come from another component.
class QuickLoader : public engine::AsyncComponent {
 public:
  int readyUpdates = 0;

 protected:
  void UpdateWhenReady() override { ++readyUpdates; }
};

}  // namespace

TEST_F(EngineTest, AsyncComponentsWaitForEveryOneToFinishStarting) {
  // With no async component loading, the answer is already true.
  EXPECT_TRUE(engine::AsyncComponent::AllLoaded());
  bool release = false;
  auto& slow = GameObject::Create("slow").AddComponent<SlowLoader>();
  slow.release = &release;
  auto& quick = GameObject::Create("quick").AddComponent<QuickLoader>();
  // A component counts as loading from the moment it is added, before any frame has run.
  EXPECT_TRUE(engine::AsyncComponent::ContainsLoading(&slow));
  Frames(3);
  EXPECT_FALSE(engine::AsyncComponent::AllLoaded());
  // The quick one has nothing to load, yet it is held back while the slow one is still starting.
  EXPECT_EQ(quick.readyUpdates, 0);
  release = true;
  Frames(3);
  EXPECT_TRUE(engine::AsyncComponent::AllLoaded());
  EXPECT_GT(quick.readyUpdates, 0);
  EXPECT_GT(slow.readyUpdates, 0);
}
