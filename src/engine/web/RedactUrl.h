#pragma once
#include <string>
#include <string_view>

namespace engine {

// The URL with the values of its secret query parameters (key, api_secret, token; names compared without
// case) replaced by "***", for log lines. Everything else is kept as it was.
std::string RedactUrl(std::string_view url);

}  // namespace engine
