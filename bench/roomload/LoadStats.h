#pragma once
// Figures one load worker gathers, in a form that travels through a pipe and adds up across workers.
#include <algorithm>
#include <array>
#include <cstdint>

namespace roomload {

// Latencies in 10 µs steps up to one second; beyond goes into the last bucket.
struct Histogram {
  static constexpr int kBuckets = 100000;
  static constexpr double kStep = 10e-6;
  std::array<std::uint32_t, kBuckets> counts{};
  std::uint64_t total = 0;

  void Add(double seconds) {
    const auto bucket = static_cast<int>(std::max(0.0, seconds) / kStep);
    ++counts[static_cast<std::size_t>(std::min(bucket, kBuckets - 1))];
    ++total;
  }
  void Merge(const Histogram& other) {
    for (int i = 0; i < kBuckets; ++i) counts[i] += other.counts[i];
    total += other.total;
  }
  double Percentile(double fraction) const {
    if (total == 0) return 0;
    const auto wanted = static_cast<std::uint64_t>(fraction * static_cast<double>(total - 1)) + 1;
    std::uint64_t seen = 0;
    for (int i = 0; i < kBuckets; ++i) {
      seen += counts[i];
      if (seen >= wanted) return (i + 0.5) * kStep;
    }
    return kBuckets * kStep;
  }
};

// The most servers one run spreads its clients over (roomload --servers, --fleet).
inline constexpr int kMaxServers = 8;

struct WorkerStats {
  std::uint64_t clients = 0;
  std::uint64_t clientsInRoom = 0;
  std::uint64_t messagesOut = 0;   // stream packets and calls the clients sent
  std::uint64_t messagesIn = 0;    // stream entries and calls they received
  std::uint64_t bytesOut = 0;      // UDP payload, as ENet counts it
  std::uint64_t bytesIn = 0;
  std::uint64_t disconnects = 0;
  double seconds = 0;              // length of the measured window
  double cpuSeconds = 0;           // this worker's CPU time in that window
  Histogram callLatency;
  Histogram streamLatency;
  // By the server each room lives on (its creator's), in the order the servers were given.
  std::array<std::uint64_t, kMaxServers> roomsOnServer{};
  std::array<std::uint64_t, kMaxServers> clientsOnServer{};  // players in those rooms
  std::array<Histogram, kMaxServers> streamLatencyOnServer{};
  std::uint64_t hopsWanted = 0;  // joiners that started on another server than their room's
  std::uint64_t hopsJoined = 0;  // of those, the ones that reached their room
};

}  // namespace roomload
