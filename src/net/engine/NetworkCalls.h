#pragma once
// Remote calls on the engine side, registered per component class by method name with typed arguments:
//
//   NetworkCalls::Register<PlayerController>("Hurt", &PlayerController::Hurt);  // void Hurt(int, int, int)
//
// A call arriving for an object runs the method on every component of that object whose class registered
// the name. A method may take `const net::CallInfo&` as its last parameter to learn the sender and the
// send time. A call whose arguments do not decode to the registered types is logged and dropped.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "net/engine/ValueConvert.h"
#include "platform/RoomService.h"

namespace net {

class NetworkCalls {
 public:
  enum class Outcome { NotThisClass, Called, BadArguments };
  using Invoker = std::function<Outcome(engine::Component&, const std::vector<Value>&, const CallInfo&)>;

  template <typename C, typename... Args>
  static void Register(const std::string& method, void (C::*function)(Args...)) {
    constexpr bool withInfo = TakesInfo<Args...>();
    constexpr std::size_t decoded = withInfo ? sizeof...(Args) - 1 : sizeof...(Args);
    Add(method, typeid(C), [function](engine::Component& component, const std::vector<Value>& args,
                                      const CallInfo& info) {
      auto* target = dynamic_cast<C*>(&component);
      if (target == nullptr) return Outcome::NotThisClass;
      return CallWith<C, Args...>(*target, function, args, info, std::make_index_sequence<decoded>{});
    });
  }

  // Runs `method` on the matching components of `object`; returns how many ran. Logs what could not run.
  static int Invoke(engine::GameObject& object, std::string_view method, const std::vector<Value>& args,
                    const CallInfo& info);
  static bool IsRegistered(std::string_view method);

 private:
  template <typename... Args>
  static constexpr bool TakesInfo() {
    if constexpr (sizeof...(Args) == 0) {
      return false;
    } else {
      using Last = std::tuple_element_t<sizeof...(Args) - 1, std::tuple<Args...>>;
      return std::is_same_v<std::decay_t<Last>, CallInfo>;
    }
  }

  template <typename C, typename... Args, std::size_t... I>
  static Outcome CallWith(C& target, void (C::*function)(Args...), const std::vector<Value>& args,
                          const CallInfo& info, std::index_sequence<I...>) {
    using Types = std::tuple<std::decay_t<Args>...>;
    if (args.size() != sizeof...(I)) return Outcome::BadArguments;
    std::tuple<std::optional<std::tuple_element_t<I, Types>>...> values{
        FromValue<std::tuple_element_t<I, Types>>(args[I])...};
    if (!(std::get<I>(values).has_value() && ...)) return Outcome::BadArguments;
    if constexpr (sizeof...(I) < sizeof...(Args))
      (target.*function)(std::move(*std::get<I>(values))..., info);
    else
      (target.*function)(std::move(*std::get<I>(values))...);
    return Outcome::Called;
  }

  static void Add(const std::string& method, std::type_index type, Invoker invoker);
};

}  // namespace net
