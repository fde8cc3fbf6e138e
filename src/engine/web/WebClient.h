#pragma once
// Web requests over libcurl's multi interface, all transfers on one worker thread of the client.
// Send hands the response to the frame thread (through ExecuteInMainThread::Post; the frame loop must run
// RunPending); SendBlocking waits for it on the calling thread. Log lines never show a secret query value.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/web/WebRequest.h"

namespace engine {

struct WebClientSettings {
  double connectTimeoutSeconds = 10.0;  // for requests that set none; 0: no limit
  double totalTimeoutSeconds = 30.0;    // for requests that set none; 0: no limit
  int maxRedirects = 10;
  // Further requests to the same host wait for a free connection and reuse it.
  int maxConnectionsPerHost = 6;
  std::string userAgent = "BurrowBrawl/0.1";
};

class WebClient {
 public:
  explicit WebClient(WebClientSettings settings = {});
  // Stops the worker: transfers still running end as ConnectionError "Request aborted"; blocked
  // SendBlocking callers get that answer, Send callbacks are dropped (no frame is left to run them).
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // The game's client, made on first use and shut down at exit.
  static WebClient& Shared();

  using Callback = std::function<void(const WebResponse&)>;

  // Starts the transfer and returns at once; `callback` runs on the frame thread with the response.
  // Throws std::invalid_argument for a header with a line break or an empty or malformed name.
  void Send(WebRequest request, Callback callback);

  // Starts the transfer and blocks until it ends. For tools and worker threads; it waits on the transfer
  // itself, never on the frame thread, so it also works where no frame loop runs.
  WebResponse SendBlocking(WebRequest request);

  const WebClientSettings& settings() const { return settings_; }

 private:
  struct Transfer;
  void Submit(std::unique_ptr<Transfer> transfer);
  void Run();

  WebClientSettings settings_;
  void* multi_ = nullptr;  // CURLM*
  std::mutex mutex_;
  std::deque<std::unique_ptr<Transfer>> incoming_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace engine
