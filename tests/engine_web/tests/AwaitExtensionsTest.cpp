/*
 * Runs coroutines on a component inside a real Application and checks what awaiting a web request
 * or a child process yields. A test creates a host object, starts one of its tasks and steps
 * frames until the task sets its finished flag, then reads the result or the failure text the task
 * left on the component. The requests go to an HTTP server running on a thread of its own, so the
 * frame loop stays free to resume the waiting tasks.
 */
#include "engine/tasks/AwaitExtensions.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace {

using engine::HttpRequestError;
using engine::WebRequest;
using engine::WebResponse;

class Awaiting : public engine::Component {
 public:
  std::optional<WebResponse> response;
  std::optional<int> exitCode;
  std::string failure;
  bool finished = false;

  // The request is taken by value because the coroutine goes on after the caller's expression has
  // ended. The client is a plain pointer, so a client passed here must outlive the task.
  engine::Task<void> Fetch(WebRequest request, engine::WebClient* client) {
    try {
      response = co_await engine::SendWebRequestAndEnsureSuccess(std::move(request), client);
    } catch (const HttpRequestError& error) {
      failure = error.what();
      // Keeps the response of a failed request as well, so tests can compare its result and error
      // with the exception's text.
      response = error.response();
    }
    // Reached on success and on HttpRequestError. Another exception type would skip it, and
    // StepUntil would then run out of frames and fail the test.
    finished = true;
  }
  engine::Task<void> WaitFor(pid_t pid) {
    try {
      // exitCode stays empty if the wait throws, which sets a failed wait apart from an exit code
      // of 0.
      exitCode = co_await engine::AwaitProcessExit(pid);
    } catch (const std::system_error& error) {
      failure = error.what();
    }
    finished = true;
  }
};

class AwaitExtensionsTest : public ::testing::Test {
 protected:
  AwaitExtensionsTest() {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
    server_.Get("/empty", [](const httplib::Request&, httplib::Response& r) { r.status = 200; });
    server_.Get("/garbled", [](const httplib::Request&, httplib::Response& r) {
      r.set_header("Content-Encoding", "gzip");
      r.set_content("this was never gzip", "application/octet-stream");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
    // Binding before the thread starts makes the port known to Url right away. The loop below then
    // waits for the listener, so no test starts against a server that is not running yet.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine::ApplicationConfig config;
    config.fast = true;
    config.createWindow = false;
    app_ = std::make_unique<engine::Application>(config);
  }
  ~AwaitExtensionsTest() override {
    // The application goes first because its tasks may still hold the raw client pointer.
    app_.reset();
    // Its idle keep-alive connections would hold the server's threads until they time out.
    client_.reset();
    // listen_after_bind returns only once the server is stopped, so joining first would block
    // forever.
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  Awaiting& NewHost() { return engine::GameObject::Create("awaiting").AddComponent<Awaiting>(); }
  // Frames run without pause in fast mode; the outside work needs real time, so frames are spaced a little.
  bool StepUntil(const bool& done) {
    for (int frame = 0; frame < 10000 && !done; ++frame) {
      app_->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done;
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::unique_ptr<engine::Application> app_;
  std::unique_ptr<engine::WebClient> client_ = std::make_unique<engine::WebClient>();
};

TEST_F(AwaitExtensionsTest, WebRequestMustAnswerWithABody) {
  struct Case {
    std::string url;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {Url("/hello"), ""},
      {Url("/missing"), "HTTP/1.1 404 Not Found"},
      {Url("/empty"), "Empty response"},
  };
  // A body that could not be decoded is a failure too, with curl's message.
  {
    // Each request gets a fresh host, so no response or flag of an earlier one can satisfy the
    // checks.
    Awaiting& host = NewHost();
    host.StartTask(host.Fetch(WebRequest::Get(Url("/garbled")), client_.get()));
    ASSERT_TRUE(StepUntil(host.finished));
    ASSERT_TRUE(host.response.has_value());
    EXPECT_EQ(host.response->result, engine::WebResult::DataProcessingError);
    EXPECT_FALSE(host.failure.empty());
    EXPECT_EQ(host.failure, host.response->error);
  }
  for (const Case& c : cases) {
    Awaiting& host = NewHost();
    host.StartTask(host.Fetch(WebRequest::Get(c.url), client_.get()));
    ASSERT_TRUE(StepUntil(host.finished)) << c.url;
    // An empty expected text means success. An empty body counts as a failure here even though its
    // status is 200.
    EXPECT_EQ(host.failure, c.failure) << c.url;
    ASSERT_TRUE(host.response.has_value());
    if (c.failure.empty()) {
      EXPECT_EQ(host.response->body, "ok");
    }
  }
}

TEST_F(AwaitExtensionsTest, ConnectionFailureCarriesTheRequestsOwnErrorText) {
  // A port that was just free: nothing listens there.
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, which asks the kernel for a free one; getsockname then reads back which one
  // it chose.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), size), 0);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
  close(probe);
  const int closedPort = ntohs(address.sin_port);
  Awaiting& host = NewHost();
  // Passes no client, so this also covers the call without one.
  host.StartTask(host.Fetch(WebRequest::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/"), nullptr));
  ASSERT_TRUE(StepUntil(host.finished));
  ASSERT_TRUE(host.response.has_value());
  EXPECT_EQ(host.response->result, engine::WebResult::ConnectionError);
  EXPECT_FALSE(host.failure.empty());
  EXPECT_EQ(host.failure, host.response->error);
}

TEST_F(AwaitExtensionsTest, ProcessExitCodes) {
  struct Case {
    const char* script;
    int code;
  };
  // The second script is still running when the wait begins. The third kills its own shell, which
  // then has no exit code; the expected value is 128 plus the signal number, 137, as shells report
  // it.
  for (const Case& c : {Case{"exit 0", 0}, Case{"sleep 0.2; exit 3", 3}, Case{"kill -9 $$", 128 + 9}}) {
    Awaiting& host = NewHost();
    host.StartTask(host.WaitFor(engine::RunProcess({"sh", "-c", c.script})));
    ASSERT_TRUE(StepUntil(host.finished)) << c.script;
    EXPECT_EQ(host.exitCode, c.code) << c.script << ": " << host.failure;
  }
}

TEST_F(AwaitExtensionsTest, ProcessThatAlreadyExitedCompletesAtOnce) {
  pid_t pid = engine::RunProcess({"true"});
  // Wait until it has ended, leaving it to be reaped by the code under test.
  siginfo_t info{};
  // WNOWAIT leaves the child waitable. Without it this call would reap the process and the wait
  // under test would find nothing.
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0);

  Awaiting& host = NewHost();
  host.StartTask(host.WaitFor(pid));
  // No frame is stepped in between, so the task must have run to its end inside StartTask.
  EXPECT_TRUE(host.finished) << "waited a frame for a process that had already exited";
  EXPECT_EQ(host.exitCode, 0);

  // It has been waited for now: a second wait cannot succeed.
  Awaiting& again = NewHost();
  again.StartTask(again.WaitFor(pid));
  EXPECT_TRUE(again.finished);
  EXPECT_FALSE(again.exitCode.has_value());
  EXPECT_FALSE(again.failure.empty());
}

TEST(RunProcess, UnknownProgramThrows) {
  // The failure has to come out of RunProcess itself, not later as an exit code. The two exception
  // types are unrelated, so one cannot pass for the other.
  EXPECT_THROW(engine::RunProcess({"burrow-no-such-program"}), std::system_error);
  EXPECT_THROW(engine::RunProcess({}), std::invalid_argument);
}

}  // namespace
