#pragma once
// Usage event names. An AnalyticsEvent is made implicitly from its name, so constants read as plain names.
#include <string>

namespace bb {

struct AnalyticsEvent {
  std::string Name;
  AnalyticsEvent(std::string name) : Name(std::move(name)) {}  // NOLINT: implicit by design
  AnalyticsEvent(const char* name) : Name(name) {}             // NOLINT
};

struct ProtoAnalyticsEvents {
  static inline const AnalyticsEvent AppStart{"AppStart"};
};

struct AnalyticsEvents {
  static inline const AnalyticsEvent TutorialComplete{"TutorialComplete"};
  static inline const AnalyticsEvent MatchStart{"MatchStart"};
  static inline const AnalyticsEvent MatchResult{"MatchResult"};
};

}  // namespace bb
