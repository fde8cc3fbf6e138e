/*
 * Keeps the process-wide table from which the debug menu is built, and converts between argument
 * text and typed values. Registration wraps a plain function or a field pointer in callbacks that
 * work on text, and Add files the entry as a command or a switch. Entries hands out a copy for the
 * menu to build its tree from. Text that does not convert throws DebugConversionError, which the
 * menu logs when an argument or choice is refused.
 */
#include "debug/DebugMenuRegistry.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <map>

#include <fmt/format.h>

namespace bb {
namespace {

struct Table {
  std::vector<DebugMenuEntry> commands;
  std::vector<DebugMenuEntry> switches;
  std::map<std::pair<std::string, std::string>, DebugSelectionGenerator> generators;
};

// Built on first use, so registration works even from static initialisers elsewhere.
Table& State() {
  static Table table;
  return table;
}

std::string Lower(std::string text) {
  // tolower is undefined for negative values other than EOF, hence the unsigned char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string Trimmed(const std::string& text) {
  auto begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  auto end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

[[noreturn]] void Fail(const std::string& text, const std::string& parameter, const char* type) {
  throw DebugConversionError("'" + text + "' is not " + type + " (parameter " + parameter + ")");
}

}  // namespace

namespace debug_detail {

template <>
int Convert<int>(const std::string& text, const std::string& parameter) {
  std::string t = Trimmed(text);
  int value = 0;
  auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  // "12a" stops before the end and a number out of range sets error, so both fail. A leading "+"
  // fails too, as from_chars does not take it.
  if (t.empty() || error != std::errc() || end != t.data() + t.size()) Fail(text, parameter, "an integer");
  return value;
}

template <>
float Convert<float>(const std::string& text, const std::string& parameter) {
  std::string t = Trimmed(text);
  float value = 0;
  auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  // isfinite turns away "inf" and "nan", which from_chars parses.
  if (t.empty() || error != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) {
    Fail(text, parameter, "a number");
  }
  return value;
}

template <>
bool Convert<bool>(const std::string& text, const std::string& parameter) {
  std::string t = Lower(Trimmed(text));
  if (t == "true") return true;
  if (t == "false") return false;
  Fail(text, parameter, "True or False");
}

template <>
std::string Convert<std::string>(const std::string& text, const std::string&) {
  // Taken as it is: blanks are kept and an empty text is valid.
  return text;
}

template <>
DebugParameterType TypeOf<int>() { return DebugParameterType::Int; }
template <>
DebugParameterType TypeOf<float>() { return DebugParameterType::Float; }
template <>
DebugParameterType TypeOf<bool>() { return DebugParameterType::Bool; }
template <>
DebugParameterType TypeOf<std::string>() { return DebugParameterType::String; }

std::string ToText(bool value) { return value ? "True" : "False"; }
std::string ToText(int value) { return std::to_string(value); }
// Gives the short form, 0.1 where std::to_string would give 0.100000. Switch labels show this text
// and FieldOptions are compared with it.
std::string ToText(float value) { return fmt::format("{}", value); }
std::string ToText(const std::string& value) { return value; }

}  // namespace debug_detail

// The entry's kind follows from its command pointer: a null one puts it among the switches.
void DebugMenuRegistry::Add(DebugMenuEntry entry) {
  (entry.command ? State().commands : State().switches).push_back(std::move(entry));
}

void DebugMenuRegistry::AddCommand(std::string className, std::string name, DebugMenuAttribute attribute,
                                   std::function<void()> function) {
  auto command = std::make_shared<DebugCommand>();
  command->className = std::move(className);
  command->name = std::move(name);
  command->invoke = [function = std::move(function)](const std::vector<std::string>& args) {
    // A value picked from a generated list arrives as one argument, so pairing a generator with
    // this kind of command ends in this error.
    if (!args.empty()) throw DebugConversionError("expected no arguments");
    function();
    return std::string();
  };
  Add({std::move(attribute), std::move(command), nullptr});
}

void DebugMenuRegistry::AddTextCommand(std::string className, std::string name, DebugMenuAttribute attribute,
                                       std::function<std::string()> function) {
  auto command = std::make_shared<DebugCommand>();
  command->className = std::move(className);
  command->name = std::move(name);
  command->returnsText = true;
  command->invoke = [function = std::move(function)](const std::vector<std::string>&) { return function(); };
  Add({std::move(attribute), std::move(command), nullptr});
}

// The caller supplies the finished command, which must not be null, or Add would file the entry as
// a switch.
void DebugMenuRegistry::AddCommand(DebugMenuAttribute attribute, std::shared_ptr<DebugCommand> command) {
  Add({std::move(attribute), std::move(command), nullptr});
}

template <typename T>
void DebugMenuRegistry::AddFieldSwitch(std::string className, DebugMenuAttribute attribute, T* field) {
  auto sw = std::make_shared<DebugSwitch>();
  sw->className = std::move(className);
  sw->isBool = std::is_same_v<T, bool>;
  // The callbacks hold the raw pointer, so the field must outlive every use of the switch,
  // including by a menu tree that still shares it after Clear.
  sw->text = [field] { return debug_detail::ToText(*field); };
  // Convert throws before the assignment, so bad text leaves the field unchanged.
  sw->setFromText = [field](const std::string& text) { *field = debug_detail::Convert<T>(text, "value"); };
  // Only bool switches get flip; Press checks isBool before calling it.
  if constexpr (std::is_same_v<T, bool>) sw->flip = [field] { *field = !*field; };
  Add({std::move(attribute), nullptr, std::move(sw)});
}

void DebugMenuRegistry::AddSwitch(std::string className, DebugMenuAttribute attribute, bool* field) {
  AddFieldSwitch(std::move(className), std::move(attribute), field);
}
void DebugMenuRegistry::AddSwitch(std::string className, DebugMenuAttribute attribute, int* field) {
  AddFieldSwitch(std::move(className), std::move(attribute), field);
}
void DebugMenuRegistry::AddSwitch(std::string className, DebugMenuAttribute attribute, float* field) {
  AddFieldSwitch(std::move(className), std::move(attribute), field);
}
void DebugMenuRegistry::AddSwitch(std::string className, DebugMenuAttribute attribute, std::string* field) {
  AddFieldSwitch(std::move(className), std::move(attribute), field);
}

void DebugMenuRegistry::AddGenerator(const std::string& className, const std::string& methodName,
                                     DebugSelectionGenerator generator) {
  // A second generator under the same two names replaces the first.
  State().generators[{className, methodName}] = std::move(generator);
}

const DebugSelectionGenerator* DebugMenuRegistry::FindGenerator(const std::string& className,
                                                                const std::string& methodName) {
  auto found = State().generators.find({className, methodName});
  // The pointer stays valid while other generators are added, since map nodes do not move, but not
  // after Clear.
  return found == State().generators.end() ? nullptr : &found->second;
}

std::vector<DebugMenuEntry> DebugMenuRegistry::Entries() {
  // Commands come before switches whatever the order of registration. The copies share their
  // command and switch objects with the table.
  std::vector<DebugMenuEntry> all = State().commands;
  all.insert(all.end(), State().switches.begin(), State().switches.end());
  return all;
}

void DebugMenuRegistry::Clear() { State() = Table{}; }

}  // namespace bb
