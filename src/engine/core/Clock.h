#pragma once
// Clocks are injected: the game never reads the system clock itself. A run uses the system clock, or in
// fast mode one virtual clock that the frame loop advances and that game time, "real" time and the embedded
// room server all read, so every timer agrees.
#include <atomic>
#include <chrono>
#include <memory>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary start, never decreasing. Safe to call from any thread.
  virtual double Now() const = 0;
  // Blocks the calling thread until Now() >= seconds (a virtual clock returns at once).
  virtual void SleepUntil(double seconds) = 0;
};

class SystemClock final : public Clock {
 public:
  double Now() const override;
  void SleepUntil(double seconds) override;
  // The process-wide monotonic clock; for profiling timers and anything that measures real work.
  static SystemClock& Shared();

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(double start = 0.0) : now_(start) {}
  double Now() const override { return now_.load(std::memory_order_acquire); }
  void SleepUntil(double) override {}
  void Advance(double seconds) { now_.store(Now() + seconds, std::memory_order_release); }
  void Set(double seconds) { now_.store(seconds, std::memory_order_release); }

 private:
  std::atomic<double> now_;
};

}  // namespace engine
