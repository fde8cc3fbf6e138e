#pragma once
// The settings of one environment (development, release) and the packaged set of them, read from the
// resource "EnvironmentConfigurations" (assets/data/EnvironmentConfigurations.json).
//
// Secrets are settings, never code: the spreadsheet key and the analytics API secret are empty in the
// packaged file and filled by the build's copy of that file or, for a run, by the environment variables
// BURROW_SHEET_URL, BURROW_SHEET_API_KEY and BURROW_ANALYTICS_API_SECRET (they win over the file when set
// and not empty).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bb {

struct EnvironmentConfiguration {
  std::string Name;
  std::string SheetUrl;
  std::string SheetApiKey;
  std::string FirstScene;
  std::string BundleIdentifier;
  std::string DisplayName;
  bool HideDebugLog = false;
  bool HideDebugMenu = false;
  bool HideStartupTitle = false;
  bool EnableAttribution = false;
  bool EnableEditorFileAnalytics = false;  // not read at run time
  bool DebugBuild = false;                 // not read at run time
  bool ConnectProfiler = false;            // not read at run time
  bool BuildAddressables = false;          // not read at run time

  // Where the spreadsheet service lives (scheme and host); tests point it at a local fake.
  std::string SheetServiceOrigin = "https://sheets.googleapis.com";
  // Bounds of each live spreadsheet request, in seconds: a start-up on a dead network gives up and plays
  // with the shipped data instead of waiting for ever.
  double SheetConnectTimeoutSeconds = 5;
  double SheetTotalTimeoutSeconds = 20;

  // The analytics collector (GA4 Measurement Protocol origin, e.g. "https://www.google-analytics.com");
  // empty: events are appended as JSON lines to a file in the data folder.
  std::string AnalyticsCollectorUrl;
  std::string AnalyticsMeasurementId;
  std::string AnalyticsApiSecret;  // never logged

  // True when BundleIdentifier ends with "dev".
  bool IsDevelopmentBuild() const;
  bool IsReleaseBuild() const { return !IsDevelopmentBuild(); }
};

struct EnvironmentConfigurations {
  std::vector<EnvironmentConfiguration> Configurations;
  std::string ActiveConfigurationName;
  std::int32_t BuildCode = 0;

  // Reads the packaged JSON text. Members missing from the text keep their defaults; unknown ones are
  // ignored. Throws std::runtime_error naming the member when the text is not JSON or a member has the
  // wrong type. The secret settings are then taken from the environment where it sets them.
  static EnvironmentConfigurations FromJson(std::string_view text);
};

}  // namespace bb
