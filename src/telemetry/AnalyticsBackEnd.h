#pragma once
// Where analytics events go: GA4 Measurement Protocol JSON posted to a collector, or, when no collector is
// set, the same JSON appended as one line per event to a file in the data folder. Every call here blocks and
// is made on the provider's worker thread, never on the frame thread. The API secret never reaches a log line.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
class WebClient;
}

namespace bb {

struct AnalyticsSettings {
  std::string collectorUrl;    // scheme and host of the collector; empty: write the file
  std::string measurementId;   // required with a collector
  std::string apiSecret;       // required with a collector; never logged
  std::filesystem::path file;  // the JSON-lines file; empty: DataFolder()/analytics.jsonl
  std::string clientId;        // the installation's id, sent with every event
  double connectTimeoutSeconds = 3;
  double totalTimeoutSeconds = 5;
};

// The result of checking that the back end can deliver.
enum class AnalyticsDependencyStatus {
  Available,
  MissingSettings,       // a collector without a measurement id or API secret
  FileNotWritable,       // the events file cannot be opened for appending
  NoDataFolder,          // no file is set and the data folder cannot be had (BURROW_DATA_DIR names a file...)
  CollectorUnreachable,  // no answer from the collector
  CollectorRejected,     // the collector answered with an error status
};

std::string_view ToString(AnalyticsDependencyStatus status);

class AnalyticsBackEnd {
 public:
  explicit AnalyticsBackEnd(AnalyticsSettings settings);
  ~AnalyticsBackEnd();
  AnalyticsBackEnd(const AnalyticsBackEnd&) = delete;
  AnalyticsBackEnd& operator=(const AnalyticsBackEnd&) = delete;

  // Whether the settings are complete and the sink is usable: the file opens for appending, or the
  // collector's validation endpoint answers.
  AnalyticsDependencyStatus CheckDependencies();
  // Delivers one request body ({"client_id", "user_id", "events": [...]}); false when it did not arrive.
  // A failure is logged as a warning once until the next success.
  bool Deliver(const nlohmann::ordered_json& body);

  const AnalyticsSettings& settings() const { return settings_; }
  // The events file; throws std::runtime_error (as engine::DataFolder does) when it lies in the data folder
  // and that cannot be had.
  std::filesystem::path FilePath() const;
  // The collector's address for a path, with the secret in it (for requests only, never for logs).
  std::string CollectorUrl(std::string_view path) const;

 private:
  bool Post(std::string_view path, const std::string& body, std::string& error);

  AnalyticsSettings settings_;
  std::unique_ptr<engine::WebClient> client_;
  bool warned_ = false;
};

}  // namespace bb
