#pragma once
// The table of debug-menu entries, filled at start by the code that offers them: commands (functions with
// typed parameters, or returning a text to show) and switches (fields the menu flips or sets), each under the
// name of the class that declares it, plus the selection generators of those classes by name. The menu lists
// every command before every switch, each kind in registration order. Frame thread only.
#include <charconv>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "debug/DebugMenuAttribute.h"

namespace bb {

// A typed argument that did not convert; the menu stays on the command's page.
class DebugConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class DebugParameterType { Int, Float, Bool, String, Enum };

struct DebugParameter {
  std::string name;
  DebugParameterType type = DebugParameterType::String;
  std::vector<std::string> enumNames;  // for Enum: the member names, in order
};

struct DebugCommand {
  std::string className;
  std::string name;  // the function's name, shown on a page's run button
  std::vector<DebugParameter> parameters;
  bool returnsText = false;
  // Converts the argument texts and calls the function; the text of a text command. Throws
  // DebugConversionError for an argument that does not convert or a wrong number of them.
  std::function<std::string(const std::vector<std::string>&)> invoke;
};

struct DebugSwitch {
  std::string className;
  bool isBool = false;
  std::function<std::string()> text;                    // the current value as text ("True" / "False" for bools)
  std::function<void(const std::string&)> setFromText;  // throws DebugConversionError
  std::function<void()> flip;                           // bools only
};

// Returns the texts to choose from, or nothing. The argument is absent when the entry gives none.
using DebugSelectionGenerator = std::function<std::optional<std::vector<std::string>>(const std::optional<std::string>&)>;

struct DebugMenuEntry {
  DebugMenuAttribute attribute;
  std::shared_ptr<DebugCommand> command;
  std::shared_ptr<DebugSwitch> field;
};

namespace debug_detail {

template <typename T>
T Convert(const std::string& text, const std::string& parameter);

template <typename T>
DebugParameterType TypeOf();

template <>
int Convert<int>(const std::string& text, const std::string& parameter);
template <>
float Convert<float>(const std::string& text, const std::string& parameter);
template <>
bool Convert<bool>(const std::string& text, const std::string& parameter);
template <>
std::string Convert<std::string>(const std::string& text, const std::string& parameter);
template <>
DebugParameterType TypeOf<int>();
template <>
DebugParameterType TypeOf<float>();
template <>
DebugParameterType TypeOf<bool>();
template <>
DebugParameterType TypeOf<std::string>();

template <typename... Args, std::size_t... I>
void CallWith(const std::function<void(Args...)>& function, const std::vector<std::string>& args,
              const std::vector<DebugParameter>& parameters, std::index_sequence<I...>) {
  std::tuple<std::decay_t<Args>...> converted{Convert<std::decay_t<Args>>(args[I], parameters[I].name)...};
  std::apply(function, std::move(converted));
}

std::string ToText(bool value);
std::string ToText(int value);
std::string ToText(float value);
std::string ToText(const std::string& value);

}  // namespace debug_detail

class DebugMenuRegistry {
 public:
  // A command without parameters.
  static void AddCommand(std::string className, std::string name, DebugMenuAttribute attribute, std::function<void()> function);
  // A command with typed parameters (int, float, bool, std::string), named in `parameterNames`.
  template <typename... Args>
  static void AddCommand(std::string className, std::string name, DebugMenuAttribute attribute,
                         std::vector<std::string> parameterNames, std::function<void(Args...)> function) {
    auto command = std::make_shared<DebugCommand>();
    command->className = std::move(className);
    command->name = std::move(name);
    DebugParameterType types[] = {debug_detail::TypeOf<std::decay_t<Args>>()..., DebugParameterType::String};
    parameterNames.resize(sizeof...(Args));
    for (std::size_t i = 0; i < sizeof...(Args); ++i) command->parameters.push_back({parameterNames[i], types[i], {}});
    auto parameters = command->parameters;
    command->invoke = [function = std::move(function), parameters](const std::vector<std::string>& args) {
      if (args.size() != sizeof...(Args)) {
        throw DebugConversionError("expected " + std::to_string(sizeof...(Args)) + " arguments, got " +
                                   std::to_string(args.size()));
      }
      debug_detail::CallWith(function, args, parameters, std::index_sequence_for<Args...>{});
      return std::string();
    };
    Add({std::move(attribute), std::move(command), nullptr});
  }
  // A command whose page shows the text it returns.
  static void AddTextCommand(std::string className, std::string name, DebugMenuAttribute attribute,
                             std::function<std::string()> function);
  // A command described by hand (enumeration parameters, say).
  static void AddCommand(DebugMenuAttribute attribute, std::shared_ptr<DebugCommand> command);

  // Switches over fields that outlive the menu (statics).
  static void AddSwitch(std::string className, DebugMenuAttribute attribute, bool* field);
  static void AddSwitch(std::string className, DebugMenuAttribute attribute, int* field);
  static void AddSwitch(std::string className, DebugMenuAttribute attribute, float* field);
  static void AddSwitch(std::string className, DebugMenuAttribute attribute, std::string* field);

  static void AddGenerator(const std::string& className, const std::string& methodName, DebugSelectionGenerator generator);
  static const DebugSelectionGenerator* FindGenerator(const std::string& className, const std::string& methodName);

  // Every command in registration order, then every switch in registration order.
  static std::vector<DebugMenuEntry> Entries();
  static void Clear();

 private:
  static void Add(DebugMenuEntry entry);
  template <typename T>
  static void AddFieldSwitch(std::string className, DebugMenuAttribute attribute, T* field);
};

}  // namespace bb
