#pragma once
// An event of the connector: listeners are registered under a key (usually the listening component), one
// registration per key. Listening again under a key that is already registered replaces the earlier
// handler, so a screen that registers every time it is shown is still told once. A listener registered
// with a component's life stops being told once that component is destroyed (the connector outlives the
// scenes whose screens listen to it). Frame thread only.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace bb {

template <typename... Args>
class ConnectorEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Registers `handler` under `key`, replacing an earlier registration under the same key. With a `life`
  // token, the registration lapses when the token's object is destroyed.
  void Listen(const void* key, Handler handler, const engine::LifeToken& life = {}) {
    Remove(key);
    Entry entry{key, std::make_shared<Handler>(std::move(handler)), {}, static_cast<bool>(life)};
    if (life) entry.life = life;
    listeners_.push_back(std::move(entry));
  }
  // Registers under the component itself, for as long as it lives.
  void Listen(const engine::Component& owner, Handler handler) {
    Listen(&owner, std::move(handler), owner.lifeToken());
  }
  void Remove(const void* key) {
    std::erase_if(listeners_, [key](const Entry& entry) { return entry.key == key; });
  }
  void Remove(const engine::Component& owner) { Remove(static_cast<const void*>(&owner)); }
  void RemoveAll() { listeners_.clear(); }

  // True when some registration is live.
  bool HasListeners() const {
    for (const Entry& entry : listeners_)
      if (entry.Live()) return true;
    return false;
  }

  // Tells every live listener, in the order they were registered. A handler may register or remove
  // listeners (itself included) while being told: one removed before its turn is not told.
  void Raise(Args... args) {
    std::erase_if(listeners_, [](const Entry& entry) { return !entry.Live(); });
    const std::vector<Entry> current = listeners_;
    for (const Entry& entry : current) {
      if (!StillRegistered(entry)) continue;
      std::shared_ptr<Handler> handler = entry.handler;  // kept alive even if the handler replaces itself
      (*handler)(args...);
    }
  }

 private:
  struct Entry {
    const void* key = nullptr;
    std::shared_ptr<Handler> handler;
    std::weak_ptr<const bool> life;
    bool bound = false;  // registered with a life token
    bool Live() const { return handler && *handler && (!bound || !life.expired()); }
  };

  bool StillRegistered(const Entry& entry) const {
    for (const Entry& live : listeners_)
      if (live.key == entry.key && live.handler == entry.handler) return live.Live();
    return false;
  }

  std::vector<Entry> listeners_;
};

}  // namespace bb
