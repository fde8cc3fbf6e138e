/*
 * Loads the list of bot names and draws random ones from it. GetRandomName goes through
 * randomNames, which loads and parses the resource on the first call and returns the same list
 * afterwards.
 */
#include "matchmaking/RandomNameGenerator.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/resources/Resources.h"

namespace bb {

std::vector<std::string> RandomNameGenerator::Parse(std::string_view text, std::string_view source) {
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // check turns into a NameDataError.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("randomNames") || !root["randomNames"].is_array()) {
    throw NameDataError(fmt::format("{}: needs an object with a \"randomNames\" array", source));
  }
  const auto& list = root["randomNames"];
  if (list.empty()) throw NameDataError(fmt::format("{}: \"randomNames\" is empty", source));
  std::vector<std::string> names;
  names.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The type is tested first because get_ref throws on a value that is not a string. The index
    // in the message counts from 0.
    if (!list[i].is_string() || list[i].get_ref<const std::string&>().empty()) {
      throw NameDataError(fmt::format("{}: name {} must be a non-empty string", source, i));
    }
    names.push_back(list[i].get<std::string>());
  }
  return names;
}

const std::vector<std::string>& RandomNameGenerator::randomNames() {
  static const std::vector<std::string> names = [] {
    auto text = engine::Resources::LoadText("BotNames");
    if (!text) throw NameDataError("BotNames: resource not found");
    return Parse(*text);
  }();
  return names;
}

std::string RandomNameGenerator::GetRandomName() {
  // Parse refuses an empty list, so there is at least one name to draw.
  const auto& names = randomNames();
  return names[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
}

}  // namespace bb
