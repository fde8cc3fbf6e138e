/*
 * Delivers analytics bodies either to a local file, one JSON text per line, or to an HTTP
 * collector. An empty collector URL selects the file, and that same test decides whether a web
 * client exists, how CheckDependencies probes and where Deliver writes. Calls block until the
 * write or the request has finished.
 */
#include "telemetry/AnalyticsBackEnd.h"

#include <curl/curl.h>

#include <fstream>

#include "engine/log/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/web/RedactUrl.h"
#include "engine/web/WebClient.h"

namespace bb {
namespace {

// Percent-encodes a query value, so "a&b" becomes "a%26b" and cannot split the query. The buffer
// belongs to curl and must go back through curl_free; a null result gives an empty text.
std::string Escape(const std::string& text) {
  char* escaped = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
  std::string result = escaped ? escaped : "";
  curl_free(escaped);
  return result;
}

// One line of JSON; a user or client id that is not UTF-8 is written with U+FFFD, since a strict writer
// would throw on the worker thread.
std::string Text(const nlohmann::ordered_json& json) {
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string_view ToString(AnalyticsDependencyStatus status) {
  // Without a default case, compilers can warn when a new status is not handled here. A value
  // outside the enum falls through to "Unknown".
  switch (status) {
    case AnalyticsDependencyStatus::Available: return "Available";
    case AnalyticsDependencyStatus::MissingSettings: return "MissingSettings";
    case AnalyticsDependencyStatus::FileNotWritable: return "FileNotWritable";
    case AnalyticsDependencyStatus::NoDataFolder: return "NoDataFolder";
    case AnalyticsDependencyStatus::CollectorUnreachable: return "CollectorUnreachable";
    case AnalyticsDependencyStatus::CollectorRejected: return "CollectorRejected";
  }
  return "Unknown";
}

AnalyticsBackEnd::AnalyticsBackEnd(AnalyticsSettings settings) : settings_(std::move(settings)) {
  // File mode leaves client_ null, so Post and the collector probe may run only when a URL is set.
  if (!settings_.collectorUrl.empty()) {
    engine::WebClientSettings web;
    web.connectTimeoutSeconds = settings_.connectTimeoutSeconds;
    web.totalTimeoutSeconds = settings_.totalTimeoutSeconds;
    client_ = std::make_unique<engine::WebClient>(web);
  }
}

AnalyticsBackEnd::~AnalyticsBackEnd() = default;

std::filesystem::path AnalyticsBackEnd::FilePath() const {
  // A configured file wins; otherwise the path depends on DataFolder, whose exception
  // CheckDependencies reports as NoDataFolder.
  return settings_.file.empty() ? engine::DataFolder() / "analytics.jsonl" : settings_.file;
}

std::string AnalyticsBackEnd::CollectorUrl(std::string_view path) const {
  std::string base = settings_.collectorUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // The secret is part of the URL, so this text must not reach a log unredacted.
  return base + std::string(path) + "?measurement_id=" + Escape(settings_.measurementId) +
         "&api_secret=" + Escape(settings_.apiSecret);
}

// Writes error only on failure; on success the caller's text is left as it was.
bool AnalyticsBackEnd::Post(std::string_view path, const std::string& body, std::string& error) {
  engine::WebRequest request = engine::WebRequest::Post(CollectorUrl(path), body, "application/json");
  engine::WebResponse response = client_->SendBlocking(std::move(request));
  if (response.result == engine::WebResult::Success) return true;
  // The web client's error texts name the host, never the query; redact anyway in case one quotes the URL.
  error = engine::RedactUrl(response.error);
  // The check for an empty secret is needed because find matches an empty text at every position,
  // and the loop would not end.
  if (!settings_.apiSecret.empty()) {
    for (std::size_t at = error.find(settings_.apiSecret); at != std::string::npos; at = error.find(settings_.apiSecret)) {
      error.replace(at, settings_.apiSecret.size(), "***");
    }
  }
  return false;
}

AnalyticsDependencyStatus AnalyticsBackEnd::CheckDependencies() {
  if (settings_.collectorUrl.empty()) {
    std::filesystem::path path;
    try {
      path = FilePath();
    } catch (const std::exception&) {
      return AnalyticsDependencyStatus::NoDataFolder;
    }
    // A failure to create the folder is ignored here because opening the file next shows it.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    // Append mode creates a missing file and keeps the events of earlier runs.
    std::ofstream file(path, std::ios::app);
    return file ? AnalyticsDependencyStatus::Available : AnalyticsDependencyStatus::FileNotWritable;
  }
  if (settings_.measurementId.empty() || settings_.apiSecret.empty()) return AnalyticsDependencyStatus::MissingSettings;
  // The events array is empty, so the probe tests the connection without reporting an event.
  nlohmann::ordered_json probe = {{"client_id", settings_.clientId}, {"events", nlohmann::ordered_json::array()}};
  engine::WebRequest request = engine::WebRequest::Post(CollectorUrl("/debug/mp/collect"), Text(probe), "application/json");
  // Sent directly rather than through Post, which returns only true or false, while the status
  // needs the kind of failure to tell a rejection from an unreachable collector.
  engine::WebResponse response = client_->SendBlocking(std::move(request));
  switch (response.result) {
    case engine::WebResult::Success: return AnalyticsDependencyStatus::Available;
    case engine::WebResult::ProtocolError: return AnalyticsDependencyStatus::CollectorRejected;
    default: return AnalyticsDependencyStatus::CollectorUnreachable;
  }
}

bool AnalyticsBackEnd::Deliver(const nlohmann::ordered_json& body) {
  std::string error;
  bool delivered = false;
  if (settings_.collectorUrl.empty()) {
    std::ofstream file(FilePath(), std::ios::app);
    file << Text(body) << '\n';
    // Flushed before the stream is tested, since a failed write may not show while the text is
    // still buffered.
    file.flush();
    delivered = static_cast<bool>(file);
    if (!delivered) error = "cannot append to " + FilePath().string();
  } else {
    delivered = Post("/mp/collect", Text(body), error);
  }
  // Warns once per outage: for failure, failure, success, failure, the first and the fourth
  // delivery log a warning, because the success resets the flag.
  if (delivered) {
    warned_ = false;
  } else if (!warned_) {
    warned_ = true;
    engine::Log::Warning("Analytics", "events are not arriving ({}); the game goes on without them", error);
  }
  return delivered;
}

}  // namespace bb
