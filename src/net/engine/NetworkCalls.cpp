/*
 * Keeps one process-wide table from method name to the invokers registered under it, and runs an
 * arriving call by offering each component of the target object to every invoker of that name. The
 * invoker itself decides whether the component is of its class and whether the arguments fit.
 */
#include "net/engine/NetworkCalls.h"

#include <map>

#include "engine/log/Log.h"

namespace net {
namespace {

struct Registered {
  std::type_index type;
  NetworkCalls::Invoker invoker;
};

// Built on first use, so registrations made during static initialisation find it ready;
// std::less<> allows lookup by string_view.
std::map<std::string, std::vector<Registered>, std::less<>>& Table() {
  static std::map<std::string, std::vector<Registered>, std::less<>> table;
  return table;
}

}  // namespace

void NetworkCalls::Add(const std::string& method, std::type_index type, Invoker invoker) {
  auto& entries = Table()[method];
  // Registering the same class and name again replaces the invoker, so the method does not run
  // twice per call.
  for (auto& entry : entries) {
    if (entry.type == type) {
      entry.invoker = std::move(invoker);
      return;
    }
  }
  entries.push_back({type, std::move(invoker)});
}

bool NetworkCalls::IsRegistered(std::string_view method) { return Table().count(method) != 0; }

int NetworkCalls::Invoke(engine::GameObject& object, std::string_view method, const std::vector<Value>& args,
                         const CallInfo& info) {
  auto found = Table().find(method);
  if (found == Table().end()) {
    engine::Log::Warning("Network", "no component registers the remote call \"{}\"; dropped", method);
    return 0;
  }
  // The list may change while a call runs (a component added in it), so walk a copy.
  const auto components = object.GetComponents<engine::Component>();
  int ran = 0;
  for (auto* component : components) {
    for (const auto& entry : found->second) {
      // Invokers match by dynamic_cast, so a component whose class and base class both registered
      // the name runs both and counts 2.
      switch (entry.invoker(*component, args, info)) {
        case Outcome::Called: ++ran; break;
        case Outcome::BadArguments:
          engine::Log::Warning("Network", "remote call \"{}\" on \"{}\" from actor {} has arguments that do not fit; dropped",
                               method, object.name, info.sender);
          break;
        case Outcome::NotThisClass: break;
      }
    }
  }
  return ran;
}

}  // namespace net
