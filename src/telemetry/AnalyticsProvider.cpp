#include "telemetry/AnalyticsProvider.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/ExecuteInMainThread.h"
#include "engine/log/Log.h"
#include "engine/tasks/Awaiters.h"

namespace bb {
namespace {

engine::Clock& CurrentClock() {
  return engine::Application::HasCurrent() ? engine::Application::Current().clock()
                                           : static_cast<engine::Clock&>(engine::SystemClock::Shared());
}

nlohmann::ordered_json ParameterJson(const AnalyticsParameter& parameter) {
  return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, parameter.value);
}

// Nothing thrown by a job may leave the worker thread, where it would end the process: analytics never
// stops the game. The job is lost and the worker goes on with the next one.
void RunJob(const std::function<void()>& job) {
  try {
    job();
  } catch (const std::exception& error) {
    engine::Log::Error("Analytics", "an event could not be handled and is dropped: {}", error.what());
  } catch (...) {
    engine::Log::Error("Analytics", "an event could not be handled and is dropped");
  }
}

}  // namespace

AnalyticsProvider::AnalyticsProvider() { eventParameters.reserve(maxParameters + 4); }

AnalyticsProvider::~AnalyticsProvider() { Shutdown(); }

void AnalyticsProvider::Configure(AnalyticsSettings settings) { settings_ = std::move(settings); }

void AnalyticsProvider::StartWorker() {
  std::lock_guard lock(mutex_);
  if (worker_.joinable()) return;
  stopping_ = false;
  worker_ = std::thread([this] { RunWorker(); });
}

void AnalyticsProvider::Post(std::function<void()> job) {
  StartWorker();
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void AnalyticsProvider::RunWorker() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping with nothing left
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    RunJob(job);
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

void AnalyticsProvider::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void AnalyticsProvider::Shutdown(double drainSeconds) {
  {
    // An unreachable collector must not hold up the end of the run for every queued event.
    std::unique_lock lock(mutex_);
    idle_.wait_for(lock, std::chrono::duration<double>(drainSeconds), [this] { return jobs_.empty() && !busy_; });
    jobs_.clear();
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  jobs_.clear();
  backEnd_.reset();
  available_ = false;
  initialized_ = false;
  initializationTaskSource.reset();
  initializationDone.reset();
  userId_.clear();
}

void AnalyticsProvider::Initialize() {
  initialized_ = true;
  initializationTaskSource = std::make_shared<engine::TaskCompletionSource<bool>>();
  initializationDone = std::make_shared<std::atomic<bool>>(false);
  auto backEnd = std::make_shared<AnalyticsBackEnd>(settings_);
  backEnd_ = backEnd;
  auto source = initializationTaskSource;
  auto done = initializationDone;
  // The check's continuation runs on the worker thread: it writes only the atomic flags there and hands
  // the completion source to the frame thread.
  Post([this, backEnd, source, done] {
    try {
      AnalyticsDependencyStatus status = backEnd->CheckDependencies();
      if (status == AnalyticsDependencyStatus::Available) {
        available_ = true;
      } else if (available_) {
        // An earlier run's success stands.
      } else if (status == AnalyticsDependencyStatus::NoDataFolder) {
        // The store has already reported the unusable folder as the run's one error.
        engine::Log::Warning("Analytics", "Could not resolve all Firebase dependencies: {}", ToString(status));
      } else {
        engine::Log::Error("Analytics", "Could not resolve all Firebase dependencies: {}", ToString(status));
      }
    } catch (const std::exception& error) {
      engine::Log::Error("Analytics", "Could not resolve all Firebase dependencies: {}", error.what());
    }
    // Completed whatever happened above, so the start-up's wait never runs to its timeout for nothing.
    bool result = available_;
    done->store(true);
    engine::ExecuteInMainThread::Post([source, result] { source->SetResult(result); });
  });
}

engine::Task<void> AnalyticsProvider::WaitForAnalyticsAsync(std::int32_t timeoutMilliseconds) {
  if (!initialized_ || !initializationDone) co_return;
  std::shared_ptr<std::atomic<bool>> done = initializationDone;
  if (engine::Application::HasCurrent() && engine::Application::Current().virtualClock() != nullptr) {
    // Frames on a virtual clock take no set real time, so the number of frames the worker's check spans
    // would differ from run to run, and with it every later frame of a seeded run. Wait for it on the real
    // clock instead (within the same timeout), so the start-up goes on at the same frame every time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (!done->load() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  engine::Clock* clock = &CurrentClock();
  double deadline = clock->Now() + timeoutMilliseconds / 1000.0;
  auto ready = [done, clock, deadline] { return done->load() || clock->Now() >= deadline; };
  auto waiting = engine::Awaiters::Until(ready);
  co_await waiting;
}

void AnalyticsProvider::SetUserId(const std::string& userId) {
  if (!available_) return;
  userId_ = userId;
}

void AnalyticsProvider::SetSentListener(
    std::function<void(const std::string&, const std::vector<AnalyticsParameter>&)> listener) {
  sentListener_ = std::move(listener);
}

AnalyticsParameter AnalyticsProvider::CreateParameter(const std::string& key, const nlohmann::ordered_json& value) {
  switch (value.type()) {
    case nlohmann::ordered_json::value_t::null: return {key, std::string()};
    case nlohmann::ordered_json::value_t::number_integer: return {key, value.get<std::int64_t>()};
    case nlohmann::ordered_json::value_t::number_unsigned: return {key, static_cast<std::int64_t>(value.get<std::uint64_t>())};
    case nlohmann::ordered_json::value_t::number_float: return {key, value.get<double>()};
    case nlohmann::ordered_json::value_t::string: return {key, value.get<std::string>()};
    case nlohmann::ordered_json::value_t::boolean: return {key, std::string(value.get<bool>() ? "True" : "False")};
    default: return {key, value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)};
  }
}

void AnalyticsProvider::Send(const std::string& eventName, const nlohmann::ordered_json* parameters) {
  if (!available_ || !backEnd_) return;
  parameterArray.clear();
  if (parameters) {
    eventParameters.clear();
    auto contains = [this](const std::string& name) {
      for (const auto& entry : eventParameters)
        if (entry.first == name) return true;
      return false;
    };
    for (const auto& [name, value] : parameters->items()) {
      eventParameters.emplace_back(name, value);
      if (name == "value" && !contains(StandardValueName)) eventParameters.emplace_back(StandardValueName, value);
      if (name == "currency" && !contains(StandardCurrencyName)) eventParameters.emplace_back(StandardCurrencyName, value);
      if (name == "currency_amount" && !contains(StandardPriceName)) eventParameters.emplace_back(StandardPriceName, value);
    }
    if (eventParameters.size() > static_cast<std::size_t>(maxParameters)) {
      engine::Log::Error("Analytics", "Send Analytics Firebase. Too many parameters. count = {}, max = {}",
                         eventParameters.size(), maxParameters);
    }
    for (const auto& [name, value] : eventParameters) parameterArray.push_back(CreateParameter(name, value));
  }

  nlohmann::ordered_json event = {{"name", eventName}};
  if (parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& parameter : parameterArray) params[parameter.name] = ParameterJson(parameter);
    event["params"] = std::move(params);
  }
  nlohmann::ordered_json body = {{"client_id", settings_.clientId}};
  if (!userId_.empty()) body["user_id"] = userId_;
  body["events"] = nlohmann::ordered_json::array({std::move(event)});

  if (sentListener_) sentListener_(eventName, parameterArray);
  std::shared_ptr<AnalyticsBackEnd> backEnd = backEnd_;
  Post([backEnd, body = std::move(body)] { backEnd->Deliver(body); });
}

}  // namespace bb
