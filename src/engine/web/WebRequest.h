#pragma once
// A web request and its response, as WebClient sends and returns them.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class WebMethod { Get, Post };

std::string_view ToString(WebMethod method);

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

struct WebRequest {
  WebMethod method = WebMethod::Get;
  std::string url;
  // Sent in this order. Names and values may not hold line breaks (Send throws std::invalid_argument).
  WebHeaders headers;
  std::string body;  // sent with Post
  // Unset: the client's setting. 0: no limit.
  std::optional<double> connectTimeoutSeconds;
  std::optional<double> totalTimeoutSeconds;

  static WebRequest Get(std::string url);
  static WebRequest Post(std::string url, std::string body, std::string contentType);
};

enum class WebResult {
  Success,
  ConnectionError,      // no answer: refused, unresolved, timed out, aborted, TLS failure
  ProtocolError,        // an answer with HTTP status 400 or above
  DataProcessingError,  // an answer that could not be read (bad content encoding)
};

std::string_view ToString(WebResult result);

struct WebResponse {
  WebResult result = WebResult::ConnectionError;
  long statusCode = 0;  // 0 when no answer came
  std::string body;
  // Empty on success; else curl's message, or the status line ("HTTP/1.1 404 Not Found") for a protocol error.
  std::string error;
  // The headers of the final answer (after redirects), in the order they came.
  WebHeaders headers;

  // The first header of that name, compared without case.
  std::optional<std::string> Header(std::string_view name) const;
};

}  // namespace engine
