#pragma once
// The one way game code reports a usage event: Analytics::Send(event, payload). The payload must belong to
// the event (its class name begins with the event's name), else nothing is sent and nothing is logged. The
// event name and the payload's member names go on the wire in snake_case ("MatchStart" -> match_start,
// "trophiesPrematch" -> trophies_prematch), the members in declaration order, followed by the parameters
// common to every event. Frame thread only. Bytes that are not UTF-8 in a text member go out as U+FFFD; any
// other failure of the JSON writer or reader propagates to the caller.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "telemetry/AnalyticsEvent.h"
#include "telemetry/AnalyticsPayloads.h"
#include "telemetry/AnalyticsProvider.h"

namespace bb {

class Analytics {
 public:
  template <AnalyticsPayload P>
  static void Send(const AnalyticsEvent& eventName, const P& payload) {
    if (!Validate(eventName, payload)) return;
    std::string wireName = FormatEventName(eventName);
    nlohmann::ordered_json parameters = ProcessPayload(payload);
    AddEntries(parameters, ProcessPayload(GameConfig()));
    AnalyticsProvider::Instance().Send(wireName, &parameters);
  }

  static GameConfigPayload GameConfig() { return {}; }

  // The payload as one-line JSON: snake_case member names in declaration order, absent strings as null.
  template <AnalyticsPayload P>
  static std::string Serialize(const P& payload) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    payload.VisitMembers([&object](std::string_view name, const auto& value) { object[ToSnakeCase(name)] = ToJson(value); });
    // Texts from the platform or the player may hold bytes that are not UTF-8: written as U+FFFD, not fatal.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }

  static std::string FormatEventName(const AnalyticsEvent& eventName) { return ToSnakeCase(eventName.Name); }

  // The payload read back from its JSON text as wire name -> value, in member order; whole numbers come
  // back as integers, other numbers as doubles, null as null.
  template <AnalyticsPayload P>
  static nlohmann::ordered_json ProcessPayload(const P& payload) {
    return nlohmann::ordered_json::parse(Serialize(payload));
  }

  template <AnalyticsPayload P>
  static bool Validate(const AnalyticsEvent& eventName, const P&) {
    return std::string_view(P::ClassName).starts_with(eventName.Name);
  }

  // The snake_case form used for every name on the wire: "AIProfile" -> ai_profile, "DeviceId" -> device_id,
  // spaces start a new word, existing underscores are kept.
  static std::string ToSnakeCase(std::string_view name);

  // Appends every entry of `extra` to `parameters`; throws std::invalid_argument when a name is already there.
  static void AddEntries(nlohmann::ordered_json& parameters, const nlohmann::ordered_json& extra);

 private:
  static nlohmann::ordered_json ToJson(const std::optional<std::string>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
  }
  template <typename T>
  static nlohmann::ordered_json ToJson(const T& value) {
    return nlohmann::ordered_json(value);
  }
};

}  // namespace bb
