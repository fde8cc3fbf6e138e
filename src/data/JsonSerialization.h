#pragma once
// JSON reading and writing with one set of rules, shared by the shipped game data and the player profile.
// Described classes (Reflect<T>) are read and written through their description:
//  - members are named by their JSON key; on reading an exact key wins, else the key is matched without
//    regard to letter case; keys the class does not know are ignored; a missing key leaves the member as
//    it is;
//  - enumerations are written as numbers (names are accepted on reading);
//  - absent strings, lists, dictionaries and records are written as null, and null reads as absent;
//  - a string member also takes a JSON number, as its text.
// Other types go through nlohmann::json's to_json/from_json (without the letter-case rule). Failures throw DataFormatError naming the
// place in the document ("HeroStatDatas[1].X1: expected an integer"); so does a text that is not JSON,
// including one whose number overflows a double (1e999): no nlohmann exception leaves these calls.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/DataErrors.h"
#include "data/TypeDescription.h"
#include "engine/resources/Resources.h"

namespace bb {

enum class Formatting { None, Indented };

class JsonSerialization {
 public:
  template <typename T>
  static std::string SerializeObject(const T& obj, Formatting formatting = Formatting::None) {
    return Dump(ToJson(obj), formatting);
  }

  template <typename T>
  static T DeserializeObject(std::string_view text) {
    nlohmann::json document = Parse(text);
    T result{};
    if constexpr (Described<T>) {
      ReadObject(document, Reflect<T>::Type(), &result, "");
    } else {
      try {
        result = document.get<T>();
      } catch (const nlohmann::json::exception& error) {
        throw DataFormatError(std::string("The JSON document does not fit: ") + error.what());
      }
    }
    return result;
  }

  // The packaged text resource at `path` (engine::Resources naming, "ProtoData"), read as a T; absent when
  // there is no such resource. A resource that does not read throws DataFormatError.
  template <typename T>
  static std::optional<T> DeserializeObjectFromResources(std::string_view path) {
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) return std::nullopt;
    return DeserializeObject<T>(*text);
  }

  template <typename T>
  static nlohmann::ordered_json ToJson(const T& obj) {
    if constexpr (Described<T>) {
      return WriteObject(Reflect<T>::Type(), &obj);
    } else if constexpr (std::is_constructible_v<nlohmann::ordered_json, const T&>) {
      return nlohmann::ordered_json(obj);
    } else {
      // to_json written for nlohmann::json only (the NLOHMANN_DEFINE_TYPE macros): its member order.
      return nlohmann::ordered_json::parse(nlohmann::json(obj).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
  }

  // The described object at `object` as JSON, members in declaration order.
  static nlohmann::ordered_json WriteObject(const TypeDescription& type, const void* object);
  // Fills the described object at `object` from a JSON object; `where` prefixes error texts.
  static void ReadObject(const nlohmann::json& json, const TypeDescription& type, void* object, const std::string& where);

  // Member `key` of a JSON object: the exact key, else the first key equal to it without regard to letter
  // case; nullptr when there is none or `object` is not an object.
  static const nlohmann::json* FindMember(const nlohmann::json& object, std::string_view key);

  static nlohmann::json Parse(std::string_view text);
  static std::string Dump(const nlohmann::ordered_json& json, Formatting formatting);
};

}  // namespace bb
