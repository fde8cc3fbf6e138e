/*
 * Turns the packaged JSON text into typed settings. FromJson parses the document, reads the
 * top-level members, then builds each entry of the list through ReadConfiguration and lays the
 * environment variables over it. Every member goes through Read, which keeps defaults for absent
 * values and turns type errors into messages that carry the member's full path.
 */
#include "startup/EnvironmentConfiguration.h"

#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace bb {
namespace {

using nlohmann::json;

// An absent or null member leaves the target as it was, so the struct's initial values act as the
// defaults. The path makes errors easy to find, as in "Configurations[0].HideDebugLog has the
// wrong type".
template <typename T>
void Read(const json& object, const char* key, T& target, const std::string& where) {
  auto found = object.find(key);
  if (found == object.end() || found->is_null()) return;
  try {
    target = found->get<T>();
  } catch (const json::exception&) {
    throw std::runtime_error("EnvironmentConfigurations: " + where + key + " has the wrong type");
  }
}

EnvironmentConfiguration ReadConfiguration(const json& object, const std::string& where) {
  if (!object.is_object()) throw std::runtime_error("EnvironmentConfigurations: " + where + " is not an object");
  EnvironmentConfiguration c;
  std::string at = where + ".";
  Read(object, "Name", c.Name, at);
  Read(object, "SheetUrl", c.SheetUrl, at);
  Read(object, "SheetApiKey", c.SheetApiKey, at);
  Read(object, "FirstScene", c.FirstScene, at);
  Read(object, "BundleIdentifier", c.BundleIdentifier, at);
  Read(object, "DisplayName", c.DisplayName, at);
  Read(object, "HideDebugLog", c.HideDebugLog, at);
  Read(object, "HideDebugMenu", c.HideDebugMenu, at);
  Read(object, "HideStartupTitle", c.HideStartupTitle, at);
  Read(object, "EnableAttribution", c.EnableAttribution, at);
  Read(object, "EnableEditorFileAnalytics", c.EnableEditorFileAnalytics, at);
  Read(object, "DebugBuild", c.DebugBuild, at);
  Read(object, "ConnectProfiler", c.ConnectProfiler, at);
  Read(object, "BuildAddressables", c.BuildAddressables, at);
  Read(object, "SheetServiceOrigin", c.SheetServiceOrigin, at);
  Read(object, "SheetConnectTimeoutSeconds", c.SheetConnectTimeoutSeconds, at);
  Read(object, "SheetTotalTimeoutSeconds", c.SheetTotalTimeoutSeconds, at);
  Read(object, "AnalyticsCollectorUrl", c.AnalyticsCollectorUrl, at);
  Read(object, "AnalyticsMeasurementId", c.AnalyticsMeasurementId, at);
  Read(object, "AnalyticsApiSecret", c.AnalyticsApiSecret, at);
  return c;
}

// A variable that is set but empty counts as not set, so it cannot wipe out a value from the file.
void OverrideFromEnvironment(const char* variable, std::string& target) {
  const char* value = std::getenv(variable);
  if (value && *value) target = value;
}

}  // namespace

bool EnvironmentConfiguration::IsDevelopmentBuild() const {
  constexpr std::string_view suffix = "dev";
  // The length is checked first because the subtraction would wrap around for an identifier
  // shorter than the suffix. "com.example.dev" passes; "de" stops at the length check.
  return BundleIdentifier.size() >= suffix.size() &&
         std::string_view(BundleIdentifier).substr(BundleIdentifier.size() - suffix.size()) == suffix;
}

EnvironmentConfigurations EnvironmentConfigurations::FromJson(std::string_view text) {
  // The last argument turns off parse exceptions; broken text comes back as a discarded value and
  // is reported below together with text that is not an object.
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    throw std::runtime_error("EnvironmentConfigurations: the text is not a JSON object");
  }
  EnvironmentConfigurations result;
  Read(document, "ActiveConfigurationName", result.ActiveConfigurationName, "");
  Read(document, "BuildCode", result.BuildCode, "");
  if (auto list = document.find("Configurations"); list != document.end() && !list->is_null()) {
    if (!list->is_array()) throw std::runtime_error("EnvironmentConfigurations: Configurations is not a list");
    for (std::size_t i = 0; i < list->size(); ++i) {
      EnvironmentConfiguration c = ReadConfiguration((*list)[i], "Configurations[" + std::to_string(i) + "]");
      // The variables apply to every entry, not just the active one, so the choice of
      // configuration can change later without reading them again.
      OverrideFromEnvironment("BURROW_SHEET_URL", c.SheetUrl);
      OverrideFromEnvironment("BURROW_SHEET_API_KEY", c.SheetApiKey);
      OverrideFromEnvironment("BURROW_ANALYTICS_API_SECRET", c.AnalyticsApiSecret);
      result.Configurations.push_back(std::move(c));
    }
  }
  return result;
}

}  // namespace bb
