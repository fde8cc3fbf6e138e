#pragma once
// A network that never leaves the process: endpoints (Transports) that pass packets to each other through
// queues, delivered when the given clock says they are due. No socket and no thread: whoever services an
// endpoint gets its events, so in fast runs (virtual clock) every packet arrives at the same frame on every
// run. It can hold packets back by a set latency and jitter and lose unreliable ones; the random part comes
// from one seeded generator, so a run with the same seed and the same traffic sees the same delays and
// losses. The reliable channel stays ordered and lossless: a "lost" reliable packet arrives one
// retransmission later, behind nothing sent after it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "net/transport/Transport.h"

namespace net {

// What the in-process link does to each packet, in each direction.
struct LinkConditions {
  double latencySeconds = 0;  // one way: a round trip takes twice this
  double jitterSeconds = 0;   // each packet's delay varies by up to this much either way (never below 0)
  double lossFraction = 0;    // of the unreliable packets, 0..1
  bool Any() const { return latencySeconds > 0 || jitterSeconds > 0 || lossFraction > 0; }
};

// "LATENCY_MS[:JITTER_MS[:LOSS_PERCENT]]", e.g. "80", "80:20", "80:20:5"; nullopt with `error` set when the
// text is not of that form or a value is out of range (times 0..10000 ms, loss 0..100 %).
std::optional<LinkConditions> ParseLinkConditions(std::string_view text, std::string& error);
std::string Describe(const LinkConditions& conditions);

class MemoryNetwork {
 public:
  // The host name under which endpoints listen.
  static constexpr std::string_view kHost = "in-process";

  // `clock` must outlive the network and every endpoint made from it.
  explicit MemoryNetwork(engine::Clock& clock, LinkConditions conditions = {}, std::uint64_t seed = 1);
  ~MemoryNetwork();
  MemoryNetwork(const MemoryNetwork&) = delete;
  MemoryNetwork& operator=(const MemoryNetwork&) = delete;

  // A new endpoint. With a nonzero port, other endpoints reach it with Connect(kHost, port); nullptr when
  // that port is taken. Endpoints may outlive the network object (they share its state).
  std::unique_ptr<Transport> CreateEndpoint(std::uint16_t listenPort = 0);
  const LinkConditions& Conditions() const;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace net
