/*
 * Delivery is simulated with one time-ordered inbox per endpoint: sending computes when a packet
 * is due and puts it straight into the receiver's inbox, and servicing the receiver hands out
 * whatever the clock has reached. A shared core holds the clock, the random generator and the
 * registries through which endpoints find each other by id or port. Connecting creates a link
 * record on both sides at once, but each side counts as connected only when its own event comes
 * due. Disconnects travel through the same inboxes, so they keep their place behind reliable data.
 * The parsing at the end turns a short text into the link conditions used here.
 */
#include "net/transport/MemoryNetwork.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Random.h"

namespace net {

namespace {

// Declared ahead because Core stores pointers to endpoints, while the class body calls into Core
// and needs its full definition first.
class MemoryEndpoint;

}  // namespace

// One generator serves every link, so the order of Delay and Lost calls across all endpoints
// decides each outcome. Adding, skipping or reordering a draw changes every later delay and loss
// of a seeded run.
struct MemoryNetwork::Core {
  Core(engine::Clock& c, LinkConditions l, std::uint64_t seed) : clock(c), conditions(l), random(seed) {}
  engine::Clock& clock;
  LinkConditions conditions;
  engine::DeterministicRandom random;
  std::uint32_t nextEndpoint = 1;
  // Not owned. An endpoint enters itself on construction and leaves in its destructor, so a lookup
  // gives a live endpoint or nullptr.
  std::unordered_map<std::uint32_t, MemoryEndpoint*> endpoints;
  std::unordered_map<std::uint16_t, std::uint32_t> listening;  // port to endpoint

  MemoryEndpoint* Endpoint(std::uint32_t id) {
    auto found = endpoints.find(id);
    return found == endpoints.end() ? nullptr : found->second;
  }

  // One packet's trip through the link: latency with jitter, never negative.
  double Delay() {
    double delay = conditions.latencySeconds;
    // Maps 0..1 onto -1..1: with latency 0.08 and jitter 0.02, a draw of 0 gives 0.06 and 0.5
    // gives 0.08. Without jitter no number is drawn.
    if (conditions.jitterSeconds > 0) delay += conditions.jitterSeconds * (2.0 * random.NextFloat01() - 1.0);
    return std::max(0.0, delay);
  }
  bool Lost() { return conditions.lossFraction > 0 && random.NextFloat01() < conditions.lossFraction; }
  // A reliable packet that the link loses is sent again once the sender has waited about a round trip.
  double RetransmitDelay() const {
    // Latency 0.08 and jitter 0.02 give 0.2 s; the 0.03 floor keeps a loss noticeable on a link
    // with no latency.
    return std::max(0.03, 2.0 * (conditions.latencySeconds + conditions.jitterSeconds));
  }
};

namespace {

enum class EventKind { Connected, Disconnected, Received };

struct InFlight {
  PeerId peer = 0;  // as the receiving endpoint names it
  EventKind kind = EventKind::Received;
  Channel channel = Channel::Reliable;
  std::uint64_t sequence = 0;  // unreliable packets of one connection, in send order
  std::shared_ptr<const std::string> bytes;
};

class MemoryEndpoint final : public Transport {
 public:
  // The port must be free, which CreateEndpoint checks: emplace would leave an existing entry
  // alone, yet the destructor erases by port number and would unlist the other endpoint.
  MemoryEndpoint(std::shared_ptr<MemoryNetwork::Core> core, std::uint16_t port)
      : core_(std::move(core)), id_(core_->nextEndpoint++), port_(port) {
    core_->endpoints.emplace(id_, this);
    if (port_ != 0) core_->listening.emplace(port_, id_);
  }

  ~MemoryEndpoint() override {
    for (auto& [peer, link] : links_) TellRemoteGone(link);
    core_->endpoints.erase(id_);
    if (port_ != 0) core_->listening.erase(port_);
  }

  PeerId Connect(const std::string& host, std::uint16_t port, TransportHandler& handler) override {
    if (host != MemoryNetwork::kHost) return 0;
    auto listener = core_->listening.find(port);
    if (listener == core_->listening.end()) return 0;
    MemoryEndpoint* remote = core_->Endpoint(listener->second);
    if (remote == nullptr) return 0;
    const PeerId local = nextPeer_++;
    const PeerId far = remote->nextPeer_++;
    // The remote side hears of the connection after one trip, this side after the answer's trip back.
    const double now = core_->clock.Now();
    const double heard = now + core_->Delay();
    const double answered = heard + core_->Delay();
    Link& mine = links_[local];
    mine.remoteEndpoint = remote->id_;
    mine.remotePeer = far;
    mine.handler = &handler;
    // Reliable data may be sent before the handshake is over. This floor keeps it behind the
    // Connected event at the remote side, where it would otherwise be dropped as arriving on an
    // unconnected link; the other link's floor does the same for the way back.
    mine.reliableFloor = heard;
    Link& theirs = remote->links_[far];
    theirs.remoteEndpoint = id_;
    theirs.remotePeer = local;
    theirs.incoming = true;
    theirs.reliableFloor = answered;
    remote->Enqueue(heard, {far, EventKind::Connected, Channel::Reliable, 0, nullptr});
    Enqueue(answered, {local, EventKind::Connected, Channel::Reliable, 0, nullptr});
    return local;
  }

  void SetListener(TransportHandler* handler) override { listener_ = handler; }

  // Clearing `incoming` makes the choice stick even before the Connected event is handed out, and
  // a nullptr chosen here is not replaced by the listener either. Unknown peers are ignored.
  void SetHandler(PeerId peer, TransportHandler* handler) override {
    if (Link* link = Find(peer)) {
      link->handler = handler;
      link->incoming = false;  // chosen now, not taken from the listener later
    }
  }

  bool Send(PeerId peer, Channel channel, std::string_view bytes) override {
    return SendShared(peer, channel, std::make_shared<const std::string>(bytes));
  }

  // All packets share one copy of the bytes, but each peer gets its own delay and loss draw. An
  // unreliable packet that the link loses still counts as taken.
  std::size_t SendToMany(const PeerId* peers, std::size_t count, Channel channel, std::string_view bytes) override {
    auto shared = std::make_shared<const std::string>(bytes);
    std::size_t sent = 0;
    for (std::size_t i = 0; i < count; ++i)
      if (SendShared(peers[i], channel, shared)) ++sent;
    return sent;
  }

  void Disconnect(PeerId peer, DisconnectMode mode) override {
    Link* link = Find(peer);
    if (link == nullptr || link->closing) return;
    if (mode == DisconnectMode::Immediately) {
      TellRemoteGone(*link);
      // Events still in the inbox for this peer find no link later and are skipped by Service.
      links_.erase(peer);
      return;
    }
    // The notice travels behind everything reliable sent before it; the answer comes back one trip later.
    link->closing = true;
    // AfterQueued keeps handing out packets that arrive until the answer is due; Graceful discards
    // them from now on.
    link->receiving = mode == DisconnectMode::AfterQueued;
    const double told = TellRemoteGone(*link);
    Enqueue(told + core_->Delay(), {peer, EventKind::Disconnected, Channel::Reliable, 0, nullptr});
  }

  void SetPeerTimeout(PeerId, double) override {}

  // The event leaves the inbox before its handler runs, because the handler may send, connect or
  // disconnect and so change the inbox and links; `link` must not be used after a handler call.
  // Events for vanished peers are not counted, while stale or discarded packets are.
  int Service(double, int maxEvents) override {
    int handled = 0;
    const double now = core_->clock.Now();
    while (handled < maxEvents && !inbox_.empty() && inbox_.begin()->first.first <= now) {
      InFlight event = std::move(inbox_.begin()->second);
      inbox_.erase(inbox_.begin());
      Link* link = Find(event.peer);
      if (link == nullptr) continue;
      ++handled;
      switch (event.kind) {
        case EventKind::Connected:
          if (link->connected) break;
          link->connected = true;
          // The listener is looked up at delivery, so one set after the remote side called Connect
          // still gets the peer.
          if (link->incoming) link->handler = listener_;
          if (link->handler != nullptr) link->handler->OnPeerConnected(event.peer);
          break;
        case EventKind::Disconnected: {
          // Also for a connection that never completed, as a socket reports a failed attempt.
          TransportHandler* handler = link->handler;
          // Erasing destroys the link, hence the handler copied first. Inside the callback the
          // peer is already unknown, so a Send to it returns false.
          links_.erase(event.peer);
          if (handler != nullptr) handler->OnPeerDisconnected(event.peer);
          break;
        }
        case EventKind::Received:
          if (!link->connected || !link->receiving) break;
          if (event.channel == Channel::Unreliable) {
            // Sequenced: one that was overtaken by a newer packet is stale.
            if (event.sequence <= link->lastUnreliable) break;
            link->lastUnreliable = event.sequence;
          }
          received_ += event.bytes->size();
          if (link->handler != nullptr) link->handler->OnPeerReceived(event.peer, event.channel, *event.bytes);
          break;
      }
    }
    return handled;
  }

  void Flush() override {}
  std::uint64_t BytesSent() const override { return sent_; }
  std::uint64_t BytesReceived() const override { return received_; }

 private:
  // One side's half of a connection. The other half is named by endpoint id and peer id rather
  // than by pointer, so either side can vanish without leaving a dangling reference.
  struct Link {
    std::uint32_t remoteEndpoint = 0;
    PeerId remotePeer = 0;
    TransportHandler* handler = nullptr;
    bool incoming = false;    // takes the listener when it connects
    bool connected = false;
    bool closing = false;     // a disconnect was asked for: nothing more goes out
    bool receiving = true;
    double reliableFloor = 0; // nothing reliable sent from here may arrive before this
    std::uint64_t unreliableSent = 0;
    std::uint64_t lastUnreliable = 0;
  };

  Link* Find(PeerId peer) {
    auto found = links_.find(peer);
    return found == links_.end() ? nullptr : &found->second;
  }

  void Enqueue(double at, InFlight event) { inbox_.emplace(std::make_pair(at, order_++), std::move(event)); }

  // Sends the other side its Disconnected event, after what is already on the reliable channel; returns
  // when it arrives.
  double TellRemoteGone(Link& link) {
    // Raising the floor also orders the notice after earlier reliable packets. The time is
    // returned even if the remote endpoint is gone, so Disconnect can still schedule the local
    // event.
    const double at = std::max(core_->clock.Now() + core_->Delay(), link.reliableFloor);
    link.reliableFloor = at;
    if (MemoryEndpoint* remote = core_->Endpoint(link.remoteEndpoint))
      remote->Enqueue(at, {link.remotePeer, EventKind::Disconnected, Channel::Reliable, 0, nullptr});
    return at;
  }

  bool SendShared(PeerId peer, Channel channel, const std::shared_ptr<const std::string>& bytes) {
    Link* link = Find(peer);
    if (link == nullptr || link->closing) return false;
    MemoryEndpoint* remote = core_->Endpoint(link->remoteEndpoint);
    if (remote == nullptr) return false;
    sent_ += bytes->size();
    const double now = core_->clock.Now();
    if (channel == Channel::Unreliable) {
      const std::uint64_t sequence = ++link->unreliableSent;
      // The sequence number is already used up and the bytes counted, so a loss leaves a gap and
      // BytesSent can exceed the receiver's BytesReceived.
      if (core_->Lost()) return true;
      remote->Enqueue(now + core_->Delay(), {link->remotePeer, EventKind::Received, channel, sequence, bytes});
      return true;
    }
    double at = now + core_->Delay();
    if (core_->Lost()) at += core_->RetransmitDelay();
    // A packet due at 0.29 after a retransmission holds back a later one that would arrive at
    // 0.08: both become due at 0.29, and the inbox order keeps the first in front.
    at = std::max(at, link->reliableFloor);
    link->reliableFloor = at;
    remote->Enqueue(at, {link->remotePeer, EventKind::Received, channel, 0, bytes});
    return true;
  }

  std::shared_ptr<MemoryNetwork::Core> core_;
  std::uint32_t id_;
  std::uint16_t port_;
  TransportHandler* listener_ = nullptr;
  PeerId nextPeer_ = 1;
  std::map<PeerId, Link> links_;
  // Due time, then send order: equal times keep the order they were sent in.
  std::map<std::pair<double, std::uint64_t>, InFlight> inbox_;
  std::uint64_t order_ = 0;
  std::uint64_t sent_ = 0;
  std::uint64_t received_ = 0;
};

bool ParseMilliseconds(std::string_view text, double max, double& out) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole piece must be a number, so "80ms" and an empty piece fail. The finiteness test is
  // needed because from_chars accepts "nan", which passes both range comparisons. `out` is
  // untouched on failure.
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value < 0 || value > max)
    return false;
  out = value;
  return true;
}

}  // namespace

std::optional<LinkConditions> ParseLinkConditions(std::string_view text, std::string& error) {
  const std::string_view names[] = {"latency", "jitter", "loss"};
  const double maxima[] = {10000, 10000, 100};
  double values[3] = {0, 0, 0};
  std::size_t part = 0;
  std::string_view rest = text;
  while (true) {
    // Checked before the three-element arrays are indexed. "80:20:5" ends with part at 3 and no
    // colon left, while "80:20:5:1" comes back here and is refused; "80:" fails on its empty
    // second piece.
    if (part == 3) {
      error = fmt::format("'{}' has more than three parts (LATENCY_MS[:JITTER_MS[:LOSS_PERCENT]])", text);
      return std::nullopt;
    }
    const auto colon = rest.find(':');
    const std::string_view piece = rest.substr(0, colon);
    if (!ParseMilliseconds(piece, maxima[part], values[part])) {
      error = fmt::format("the {} in '{}' must be a number from 0 to {}{}, not '{}'", names[part], text,
                          maxima[part], part == 2 ? " (percent)" : " (milliseconds)", piece);
      return std::nullopt;
    }
    ++part;
    if (colon == std::string_view::npos) break;
    rest = rest.substr(colon + 1);
  }
  // "80:20:5" becomes 0.08 s, 0.02 s and a fraction of 0.05.
  return LinkConditions{values[0] / 1000.0, values[1] / 1000.0, values[2] / 100.0};
}

std::string Describe(const LinkConditions& conditions) {
  return fmt::format("latency {:g} ms, jitter {:g} ms, loss {:g} %", conditions.latencySeconds * 1000.0,
                     conditions.jitterSeconds * 1000.0, conditions.lossFraction * 100.0);
}

MemoryNetwork::MemoryNetwork(engine::Clock& clock, LinkConditions conditions, std::uint64_t seed)
    : core_(std::make_shared<Core>(clock, conditions, seed)) {}

MemoryNetwork::~MemoryNetwork() = default;

std::unique_ptr<Transport> MemoryNetwork::CreateEndpoint(std::uint16_t listenPort) {
  // Port 0 means not listening, so many endpoints may use it. A taken port becomes free again when
  // its endpoint is destroyed.
  if (listenPort != 0 && core_->listening.count(listenPort) != 0) return nullptr;
  return std::make_unique<MemoryEndpoint>(core_, listenPort);
}

const LinkConditions& MemoryNetwork::Conditions() const { return core_->conditions; }

}  // namespace net
