#pragma once
// The ENet host under one or more room clients. A game has one client on its own transport; the load
// generator puts hundreds of clients on each transport so a thousand-client run stays within the
// open-file limit. Frame thread only, like the clients on it; whoever shares one services and flushes it.
#include <cstddef>

#include "net/protocol/Wire.h"
#include "net/transport/EnetTransport.h"

namespace net {

class ClientTransport final : public EnetTransport {
 public:
  // Packets larger than the decoder takes are dropped by ENet before it reassembles them.
  explicit ClientTransport(std::size_t maxPeers = 1) : EnetTransport(maxPeers, Limits()) {}

 private:
  static EnetLimits Limits() {
    EnetLimits limits;
    limits.maxPacketBytes = DecodeLimits{}.maxPacketBytes;
    return limits;
  }
};

}  // namespace net
