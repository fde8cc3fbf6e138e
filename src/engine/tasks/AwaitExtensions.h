#pragma once
// Awaitable forms of work that finishes outside the frame loop: a web request that must succeed, and the
// exit of an external process. Each resumes the awaiting task on the frame thread.
#include <sys/types.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebRequest.h"

namespace engine {

// A web request that did not give a usable answer. what() is the request's own error text ("HTTP/1.1 404
// Not Found", curl's message) or "Empty response"; response() is what came back.
class HttpRequestError : public std::runtime_error {
 public:
  HttpRequestError(const std::string& message, WebResponse response)
      : std::runtime_error(message), response_(std::move(response)) {}
  const WebResponse& response() const { return response_; }

 private:
  WebResponse response_;
};

// Sends the request (through `client`, the shared one when null) and completes with the response. Fails with
// HttpRequestError carrying the request's error text when it got no answer, an error status or an answer
// that could not be read; then with "Empty response" when the body is empty.
Task<WebResponse> SendWebRequestAndEnsureSuccess(WebRequest request, WebClient* client = nullptr);

// Starts `argv[0]` (looked up on PATH) with the arguments; returns its process id. Throws std::system_error
// when it cannot be started, std::invalid_argument for an empty argv.
pid_t RunProcess(const std::vector<std::string>& argv);

// Completes with the exit code of the child process `pid` (128 + the signal number when a signal ended it):
// at once when it has already exited, else once a waiting thread has seen it end. Fails with
// std::system_error when `pid` is no child of this process (or was already waited for).
Task<int> AwaitProcessExit(pid_t pid);

}  // namespace engine
