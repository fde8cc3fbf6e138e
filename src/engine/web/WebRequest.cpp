/*
 * Names the request methods and results, builds Get and Post requests, and looks up response
 * headers. The response's header list keeps duplicates and order, so the lookup walks it from the
 * front and copies out the first match.
 */
#include "engine/web/WebRequest.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::string_view ToString(WebMethod method) {
  switch (method) {
    case WebMethod::Get: return "GET";
    case WebMethod::Post: return "POST";
  }
  // Reached only by a value outside the enum, such as one made by a cast.
  return "GET";
}

std::string_view ToString(WebResult result) {
  switch (result) {
    case WebResult::Success: return "Success";
    case WebResult::ConnectionError: return "ConnectionError";
    case WebResult::ProtocolError: return "ProtocolError";
    case WebResult::DataProcessingError: return "DataProcessingError";
  }
  return "ConnectionError";
}

WebRequest WebRequest::Get(std::string url) {
  WebRequest request;
  request.url = std::move(url);
  return request;
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
  WebRequest request;
  request.method = WebMethod::Post;
  request.url = std::move(url);
  request.body = std::move(body);
  request.headers.emplace_back("Content-Type", std::move(contentType));
  return request;
}

std::optional<std::string> WebResponse::Header(std::string_view name) const {
  auto sameName = [name](const std::pair<std::string, std::string>& header) {
    // The four-iterator form of std::equal also compares lengths, so "Content" does not match
    // "Content-Type".
    return std::equal(header.first.begin(), header.first.end(), name.begin(), name.end(), [](char a, char b) {
      // tolower is undefined for negative values, and a plain char above 127 can be negative,
      // hence the casts.
      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
  };
  auto found = std::find_if(headers.begin(), headers.end(), sameName);
  if (found == headers.end()) return std::nullopt;
  return found->second;
}

}  // namespace engine
