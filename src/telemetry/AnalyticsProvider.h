#pragma once
// The analytics provider: checks that its back end can deliver (on its worker thread), then hands every
// event to that back end without ever blocking a frame. Until the check has succeeded, user ids and events
// are dropped silently; a failed check is logged once and analytics stays off for the run.
//
// Configure, Initialize, WaitForAnalyticsAsync, SetUserId and Send run on the frame thread; the check's
// result is written from the worker thread into `available`, an atomic flag.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Singleton.h"
#include "engine/tasks/Task.h"
#include "telemetry/AnalyticsBackEnd.h"

namespace bb {

// One typed event parameter as the back end carries it.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, std::int64_t, double> value;
  bool operator==(const AnalyticsParameter&) const = default;
};

class AnalyticsProvider : public engine::Singleton<AnalyticsProvider> {
 public:
  static constexpr std::int32_t maxParameters = 25;
  // The back end's standard names for a value, a currency and a price (GA4's).
  static constexpr const char* StandardValueName = "value";
  static constexpr const char* StandardCurrencyName = "currency";
  static constexpr const char* StandardPriceName = "price";

  ~AnalyticsProvider();

  // The back end to use from the next Initialize on.
  void Configure(AnalyticsSettings settings);
  // Starts the dependency check on the worker thread and returns at once.
  void Initialize();
  // Completes when the check has finished or after timeoutMilliseconds of the application's clock, whichever
  // comes first; at once when Initialize was never called. Never fails on timeout.
  engine::Task<void> WaitForAnalyticsAsync(std::int32_t timeoutMilliseconds);
  // Sent with every later event as the user id; dropped while not available.
  void SetUserId(const std::string& userId);
  // Queues the event for delivery; dropped while not available. `parameters` (a JSON object, absent for an
  // event without parameters) are sent in their order, with copies under the standard names for "value",
  // "currency" and "currency_amount"; more than 25 are logged as an error and still sent.
  void Send(const std::string& eventName, const nlohmann::ordered_json* parameters);

  // A parameter of the back end's type: absent as empty text, integers as integers, other numbers as
  // doubles, everything else as its text ("True" and "False" for booleans).
  static AnalyticsParameter CreateParameter(const std::string& key, const nlohmann::ordered_json& value);

  bool available() const { return available_.load(); }
  bool initialized() const { return initialized_; }
  const std::string& userId() const { return userId_; }
  // Called with every event accepted for delivery, on the frame thread (tests and the debug tools).
  void SetSentListener(std::function<void(const std::string&, const std::vector<AnalyticsParameter>&)> listener);
  // Blocks until every queued event has been handed to the back end.
  void Flush();
  // Gives queued events up to drainSeconds to go out, drops the rest, stops the worker and forgets the back
  // end, the user id and the availability (the end of the run, tests; a new Configure and Initialize start
  // over). A delivery already under way still ends first, within the back end's timeouts.
  void Shutdown(double drainSeconds = 2.0);

 private:
  friend class engine::Singleton<AnalyticsProvider>;
  AnalyticsProvider();
  void Post(std::function<void()> job);
  void RunWorker();
  void StartWorker();

  std::vector<std::pair<std::string, nlohmann::ordered_json>> eventParameters;
  std::vector<AnalyticsParameter> parameterArray;
  std::atomic<bool> available_{false};
  bool initialized_ = false;
  std::shared_ptr<engine::TaskCompletionSource<bool>> initializationTaskSource;
  std::shared_ptr<std::atomic<bool>> initializationDone;
  std::string userId_;
  AnalyticsSettings settings_;
  std::shared_ptr<AnalyticsBackEnd> backEnd_;
  std::function<void(const std::string&, const std::vector<AnalyticsParameter>&)> sentListener_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace bb
