/*
 * Sends requests through WebClient to small servers on the loopback address and checks how each
 * outcome is classified, where callbacks run and what reaches the log. There are two paths: Send
 * delivers its answer through the frame thread's queue, so the test has to step frames, while
 * SendBlocking returns the answer to its caller without any stepping. The helper servers supply
 * the normal, failing, undecodable and silent answers. The last tests cover the masking of query
 * values in URLs, first directly and then in the log lines of failed requests.
 */
#include "engine/web/WebClient.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/core/ExecuteInMainThread.h"
#include "engine/log/Log.h"
#include "engine/web/RedactUrl.h"

namespace {

using engine::WebClient;
using engine::WebRequest;
using engine::WebResponse;
using engine::WebResult;

// A local HTTP server on 127.0.0.1 with the few answers the tests need.
class LocalServer {
 public:
  LocalServer() {
    // The custom header lets a test see that response headers arrive, also after the redirect from
    // /moved.
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
      response.set_header("X-Burrow", "deep");
      response.set_content("Hello, digger", "text/plain");
    });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/hello");
    });
    // Sends back the body, its content type and one request header, so a test can see from the
    // response what went over the wire.
    server_.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
      response.set_header("X-Seen-Token", request.get_header_value("X-Token"));
      response.set_content(request.body, request.get_header_value("Content-Type").c_str());
    });
    server_.Get("/garbled", [](const httplib::Request&, httplib::Response& response) {
      response.set_header("Content-Encoding", "gzip");
      response.set_content("this was never gzip", "application/octet-stream");
    });
    server_.Get("/empty", [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      // The error answer has a body on purpose: tests check that it is kept along with the error.
      response.set_content(R"({"error":{"code":404}})", "application/json");
    });
    // The port is bound before the thread starts, so Url is valid at once; the loop below holds
    // the constructor until the server accepts requests.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalServer() {
    // Must precede the join, since the thread returns only after the server has been stopped.
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// A socket that takes connections (the kernel's backlog accepts them) and never answers.
class SilentServer {
 public:
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Nothing ever calls accept. The kernel still completes connections up to the backlog, so a
    // client connects, sends its request and then waits, which exercises the total timeout and not
    // the connect timeout.
    listen(fd_, 16);
    socklen_t size = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { close(fd_); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/never"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port. Closing the socket below leaves that port without a
  // listener, so connecting to it is refused.
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

class WebClientTest : public ::testing::Test {
 protected:
  // Makes the test's thread the one that runs callbacks; SendAndStep checks for it.
  void SetUp() override { engine::ExecuteInMainThread::SetMainThread(); }

  // Sends through the frame-thread path and steps frames until the callback has run.
  WebResponse SendAndStep(WebClient& client, WebRequest request) {
    std::optional<WebResponse> answer;
    bool onFrameThread = false;
    client.Send(std::move(request), [&](const WebResponse& response) {
      onFrameThread = engine::ExecuteInMainThread::IsMainThread();
      answer = response;
    });
    // The callback cannot run until RunPending is called, so a plain wait here would never end.
    // The bound of 10000 frames makes a lost callback fail instead of hang.
    for (int frame = 0; frame < 10000 && !answer; ++frame) {
      engine::ExecuteInMainThread::RunPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(answer.has_value()) << "the callback never ran";
    EXPECT_TRUE(onFrameThread);
    // Falls back to a default response so that the caller's checks fail normally instead of
    // reading an empty optional.
    return answer.value_or(WebResponse{});
  }

  // Declared before the client and so destroyed after it: the client's kept-alive connections are
  // closed before the server stops and joins its thread.
  LocalServer server;
  WebClient client;
};

TEST_F(WebClientTest, GetDeliversBodyStatusAndHeadersOnTheFrameThread) {
  // Both paths must give the same answer, which shows that the redirect is followed and that the
  // final response is the one reported.
  for (const char* path : {"/hello", "/moved"}) {
    WebResponse response = SendAndStep(client, WebRequest::Get(server.Url(path)));
    EXPECT_EQ(response.result, WebResult::Success) << path << ": " << response.error;
    EXPECT_EQ(response.statusCode, 200) << path;
    EXPECT_EQ(response.body, "Hello, digger") << path;
    // The server sends X-Burrow, so this lookup works only if header names are compared without
    // regard to case.
    EXPECT_EQ(response.Header("x-burrow"), "deep") << path;
    EXPECT_EQ(response.Header("Content-Type"), "text/plain") << path;
    EXPECT_TRUE(response.error.empty()) << path;
  }
}

TEST_F(WebClientTest, PostSendsBodyAndHeaders) {
  WebRequest request = WebRequest::Post(server.Url("/echo"), R"({"events":[{"name":"match_start"}]})",
                                        "application/json");
  request.headers.emplace_back("X-Token", "t-1");
  // Called on the frame thread with nobody running the queue, so SendBlocking must not depend on
  // RunPending.
  WebResponse response = client.SendBlocking(request);
  EXPECT_EQ(response.result, WebResult::Success) << response.error;
  EXPECT_EQ(response.body, request.body);
  EXPECT_EQ(response.Header("Content-Type"), "application/json");
  EXPECT_EQ(response.Header("X-Seen-Token"), "t-1");

  // A body large enough that curl would otherwise wait for "100 Continue" first.
  std::string large(300000, 'x');
  WebResponse big = client.SendBlocking(WebRequest::Post(server.Url("/echo"), large, "text/plain"));
  EXPECT_EQ(big.result, WebResult::Success) << big.error;
  EXPECT_EQ(big.body.size(), large.size());
}

TEST_F(WebClientTest, ErrorStatusIsAProtocolErrorWithItsStatusLine) {
  WebResponse response = SendAndStep(client, WebRequest::Get(server.Url("/missing")));
  EXPECT_EQ(response.result, WebResult::ProtocolError);
  EXPECT_EQ(response.statusCode, 404);
  EXPECT_EQ(response.error, "HTTP/1.1 404 Not Found");
  // A protocol error still carries the body, which callers may need to read the server's
  // explanation.
  EXPECT_EQ(response.body, R"({"error":{"code":404}})");
}

TEST_F(WebClientTest, AnswerThatCannotBeDecodedIsADataProcessingError) {
  WebResponse response = client.SendBlocking(WebRequest::Get(server.Url("/garbled")));
  EXPECT_EQ(response.result, WebResult::DataProcessingError);
  // The status alone does not tell success from failure: the server answered 200 and the decoding
  // failed afterwards.
  EXPECT_EQ(response.statusCode, 200);
  EXPECT_FALSE(response.error.empty());
}

TEST_F(WebClientTest, EmptyBodyIsStillASuccess) {
  WebResponse response = client.SendBlocking(WebRequest::Get(server.Url("/empty")));
  // The client itself accepts an empty body; demanding content is left to the layers that use it.
  EXPECT_EQ(response.result, WebResult::Success) << response.error;
  EXPECT_EQ(response.statusCode, 200);
  EXPECT_TRUE(response.body.empty());
}

TEST_F(WebClientTest, ServerThatNeverAnswersTimesOut) {
  SilentServer silent;
  WebRequest request = WebRequest::Get(silent.Url());
  // Short enough to keep the test quick; the server never answers, so no value could make the
  // request succeed.
  request.totalTimeoutSeconds = 0.3;
  WebResponse own = SendAndStep(client, request);
  EXPECT_EQ(own.result, WebResult::ConnectionError);
  EXPECT_NE(own.error.find("timed out"), std::string::npos) << own.error;

  // Without a timeout of its own, the request takes the client's setting.
  WebClient impatient(engine::WebClientSettings{.connectTimeoutSeconds = 1.0, .totalTimeoutSeconds = 0.3});
  WebResponse fromSettings = impatient.SendBlocking(WebRequest::Get(silent.Url()));
  EXPECT_EQ(fromSettings.result, WebResult::ConnectionError);
  EXPECT_NE(fromSettings.error.find("timed out"), std::string::npos) << fromSettings.error;
  // No status line ever arrived, so the status stays 0.
  EXPECT_EQ(fromSettings.statusCode, 0);
}

TEST_F(WebClientTest, RefusedOrUnsupportedTargetsAreConnectionErrors) {
  // A closed port, and a scheme the web facility must never open (it would read local files).
  const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
  for (const std::string& url : {closed, std::string("file:///etc/hostname")}) {
    WebResponse response = SendAndStep(client, WebRequest::Get(url));
    EXPECT_EQ(response.result, WebResult::ConnectionError) << url;
    EXPECT_EQ(response.statusCode, 0) << url;
    // For the file address an empty body also shows that nothing was read from disk.
    EXPECT_TRUE(response.body.empty()) << url;
    EXPECT_FALSE(response.error.empty()) << url;
  }
}

TEST_F(WebClientTest, ManyRequestsAtOnceAllComplete) {
  constexpr int Count = 32;
  std::atomic<int> done{0};
  std::atomic<int> succeeded{0};
  for (int i = 0; i < Count; ++i) {
    // Odd numbers ask for /hello and even ones for /missing, so 16 of the 32 succeed and 16 end as
    // protocol errors. Both kinds must still call back.
    client.Send(WebRequest::Get(server.Url(i % 2 ? "/hello" : "/missing")), [&](const WebResponse& response) {
      succeeded += response.result == WebResult::Success;
      ++done;
    });
  }
  // The callbacks run inside RunPending, so the count moves only while frames are stepped.
  for (int frame = 0; frame < 10000 && done < Count; ++frame) {
    engine::ExecuteInMainThread::RunPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(done, Count);
  EXPECT_EQ(succeeded, Count / 2);
}

TEST_F(WebClientTest, HeaderWithALineBreakIsRefused) {
  // The first value would put a second header line into the request if it were sent as it is. The
  // others have a space in the name, no name at all, and a line break in the name.
  for (const auto& header : engine::WebHeaders{{"X-Token", "a\r\nX-Admin: 1"}, {"Bad Name", "v"}, {"", "v"},
                                               {"X-Token\n", "v"}}) {
    WebRequest request = WebRequest::Get(server.Url("/hello"));
    request.headers.push_back(header);
    // The exception comes from the call itself, not through the callback, and both ways of sending
    // must refuse alike.
    EXPECT_THROW(client.Send(request, [](const WebResponse&) {}), std::invalid_argument) << header.first;
    EXPECT_THROW(client.SendBlocking(request), std::invalid_argument) << header.first;
  }
}

TEST_F(WebClientTest, ShutdownEndsTransfersStillRunning) {
  SilentServer silent;
  auto owned = std::make_unique<WebClient>();
  WebRequest request = WebRequest::Get(silent.Url());
  // Far longer than the 30 seconds waited below, so a request that ends in time was ended by the
  // shutdown and not by its own timeout.
  request.totalTimeoutSeconds = 120.0;
  std::future<WebResponse> waiting =
      std::async(std::launch::async, [&client = *owned, request] { return client.SendBlocking(request); });
  // Give the transfer time to connect before the client goes away.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  owned.reset();
  // The wait is bounded so that a shutdown that leaves the transfer running is reported as a
  // failure.
  ASSERT_EQ(waiting.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  WebResponse response = waiting.get();
  EXPECT_EQ(response.result, WebResult::ConnectionError);
  EXPECT_EQ(response.error, "Request aborted");
}

// The table pins down the matching rule. Names are compared whole and without regard to case, so
// KEY matches but monkey and keys do not. Percent escapes are decoded for the comparison, so k%65y
// counts as key, yet the name is printed as it was written. A name without an equals sign has no
// value to hide, while an empty value is still replaced. Text in the path or after # is not part
// of the query and stays.
TEST(RedactUrl, HidesSecretQueryValuesOnly) {
  struct Case {
    const char* url;
    const char* redacted;
  };
  for (const Case& c : {
           Case{"https://sheets.example/v4/spreadsheets/1AbC?key=AIzaSECRET",
                "https://sheets.example/v4/spreadsheets/1AbC?key=***"},
           Case{"https://c.example/mp/collect?measurement_id=G-12&api_secret=s3cr3t",
                "https://c.example/mp/collect?measurement_id=G-12&api_secret=***"},
           Case{"http://h/x?ranges=A1&KEY=abc&token=t&ranges=B2#top",
                "http://h/x?ranges=A1&KEY=***&token=***&ranges=B2#top"},
           Case{"http://h/x?k%65y=abc", "http://h/x?k%65y=***"},
           Case{"http://h/x?monkey=1&keys=2&key", "http://h/x?monkey=1&keys=2&key"},
           Case{"http://h/key=abc", "http://h/key=abc"},
           Case{"http://h/x#frag?key=abc", "http://h/x#frag?key=abc"},
           Case{"http://h/x?", "http://h/x?"},
           Case{"http://h/x?key=", "http://h/x?key=***"},
       }) {
    EXPECT_EQ(engine::RedactUrl(c.url), c.redacted);
  }
}

TEST_F(WebClientTest, FailureLogLinesNeverShowTheKey) {
  auto before = engine::Log::Snapshot();
  // Marks the end of the log so far, so lines from earlier tests are not counted.
  const std::uint64_t lastSeen = before.empty() ? 0 : before.back().sequence;
  // Both requests fail, one with a status and one without a connection, because the two take
  // different routes to their log line. Both hidden values contain the word searched for below.
  client.SendBlocking(WebRequest::Get(server.Url("/missing?key=AIzaSECRET&ranges=A1")));
  client.SendBlocking(
      WebRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/v4?api_secret=SECRET2"));
  int webLines = 0;
  for (const auto& entry : engine::Log::Since(lastSeen)) {
    // Other modules may log in the meantime; their lines must not disturb the count.
    if (entry.module != "Web") continue;
    ++webLines;
    EXPECT_EQ(entry.text.find("SECRET"), std::string::npos) << entry.text;
  }
  // One line per failed request. Without this check the test would also pass if nothing were
  // logged.
  EXPECT_EQ(webLines, 2);
}

}  // namespace
