#pragma once
// State streams as a networked component sees them: a component that streams implements NetworkStreamHook;
// the network system calls the write hook on the owner at every serialization tick and the read hook on
// every other client when the tick arrives, with the values in the order written. Game components implement
// it without knowing the room client behind it.
#include <cstddef>
#include <vector>

#include "platform/ValueConvert.h"

namespace net {

class StreamWriter {
 public:
  template <typename T>
  void Send(const T& value) {
    values_.push_back(ToValue(value));
  }
  std::vector<Value>& values() { return values_; }

 private:
  std::vector<Value> values_;
};

class StreamReader {
 public:
  StreamReader(const std::vector<Value>& values, double sentServerTime, int sender)
      : values_(values), sentServerTime_(sentServerTime), sender_(sender) {}

  // The next value as T; `fallback` (and failed() from then on) when it is missing or of another kind.
  template <typename T>
  T Receive(T fallback = T{}) {
    if (next_ >= values_.size()) {
      failed_ = true;
      return fallback;
    }
    auto value = FromValue<T>(values_[next_++]);
    if (!value) {
      failed_ = true;
      return fallback;
    }
    return *value;
  }
  bool failed() const { return failed_; }
  // When the server relayed this tick, on the shared clock.
  double sentServerTime() const { return sentServerTime_; }
  int sender() const { return sender_; }

 private:
  const std::vector<Value>& values_;
  std::size_t next_ = 0;
  double sentServerTime_;
  int sender_;
  bool failed_ = false;
};

class NetworkStreamHook {
 public:
  virtual ~NetworkStreamHook() = default;
  virtual void OnStreamWrite(StreamWriter& stream) = 0;
  virtual void OnStreamRead(StreamReader& stream) = 0;
};

}  // namespace net
