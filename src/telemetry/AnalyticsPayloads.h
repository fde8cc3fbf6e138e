#pragma once
// The payload records of the usage events. Each names its class (ClassName: an event is only sent with the
// payload whose class name begins with the event's name), lists its members in declaration order
// (VisitMembers), compares member by member and has a text form such as
// "MatchStartPayload { matchOrdinal = 3, trophiesPrematch = 120, heroAndLevel = Rifler:2 }".
// A string member may be absent (std::nullopt): it is sent as an empty text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bb {

template <typename P>
concept AnalyticsPayload = requires(const P& payload) {
  { P::ClassName } -> std::convertible_to<std::string_view>;
  payload.VisitMembers([](std::string_view, const auto&) {});
};

// "Name { a = 1, b = x }", or "Name { }" for a record without members.
template <AnalyticsPayload P>
std::string ToString(const P& payload);

struct AppStartPayload {
  static constexpr std::string_view ClassName = "AppStartPayload";
  std::optional<std::string> InstallSource;
  std::optional<std::string> InstallMode;
  std::optional<std::string> DeviceId;

  template <typename F>
  void VisitMembers(F&& visit) const {
    visit("InstallSource", InstallSource);
    visit("InstallMode", InstallMode);
    visit("DeviceId", DeviceId);
  }
  bool operator==(const AppStartPayload&) const = default;
};

struct MatchStartPayload {
  static constexpr std::string_view ClassName = "MatchStartPayload";
  std::int32_t matchOrdinal = 0;
  std::int32_t trophiesPrematch = 0;
  std::optional<std::string> heroAndLevel;

  template <typename F>
  void VisitMembers(F&& visit) const {
    visit("matchOrdinal", matchOrdinal);
    visit("trophiesPrematch", trophiesPrematch);
    visit("heroAndLevel", heroAndLevel);
  }
  bool operator==(const MatchStartPayload&) const = default;
};

struct MatchResultPayload {
  static constexpr std::string_view ClassName = "MatchResultPayload";
  std::int32_t matchOrdinal = 0;
  std::int32_t trophiesPostmatch = 0;
  std::optional<std::string> heroAndLevel;
  std::int32_t rank = 0;

  template <typename F>
  void VisitMembers(F&& visit) const {
    visit("matchOrdinal", matchOrdinal);
    visit("trophiesPostmatch", trophiesPostmatch);
    visit("heroAndLevel", heroAndLevel);
    visit("rank", rank);
  }
  bool operator==(const MatchResultPayload&) const = default;
};

struct TutorialCompletePayload {
  static constexpr std::string_view ClassName = "TutorialCompletePayload";
  template <typename F>
  void VisitMembers(F&&) const {}
  bool operator==(const TutorialCompletePayload&) const = default;
};

// The parameters common to every event; it has none.
struct GameConfigPayload {
  static constexpr std::string_view ClassName = "GameConfigPayload";
  template <typename F>
  void VisitMembers(F&&) const {}
  bool operator==(const GameConfigPayload&) const = default;
};

namespace detail {
inline std::string MemberText(const std::optional<std::string>& value) { return value.value_or(""); }
inline std::string MemberText(const std::string& value) { return value; }
inline std::string MemberText(bool value) { return value ? "True" : "False"; }
template <typename T>
std::string MemberText(const T& value) {
  return std::to_string(value);
}
}  // namespace detail

template <AnalyticsPayload P>
std::string ToString(const P& payload) {
  std::string text(P::ClassName);
  text += " { ";
  bool first = true;
  payload.VisitMembers([&](std::string_view name, const auto& value) {
    if (!first) text += ", ";
    first = false;
    text += name;
    text += " = ";
    text += detail::MemberText(value);
  });
  text += first ? "}" : " }";
  return text;
}

}  // namespace bb
