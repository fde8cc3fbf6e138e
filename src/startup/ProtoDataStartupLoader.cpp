/*
 * Chooses the source of the game data at start-up and, on the live path, turns a spreadsheet into
 * a ProtoData object. LoadAsync either has ProtoDataLoader read its local document or goes through
 * LoadLiveAsync to LoadLive, which fetches the metadata, then the cell values, and parses them.
 * Both paths end in ProtoDataLoader, and a failure travels up the awaiting tasks as an exception,
 * since no fall-back happens here.
 */
#include "startup/ProtoDataStartupLoader.h"

#include <stdexcept>

#include "data/ProtoDataLoader.h"
#include "data/SheetParser.h"
#include "data/Spreadsheet.h"
#include "engine/log/Log.h"
#include "engine/platform_info/PlatformInfo.h"
#include "startup/EnvironmentConfigurationManager.h"

namespace bb {

std::unique_ptr<ProtoDataStartupLoader>& ProtoDataStartupLoader::Current() {
  static std::unique_ptr<ProtoDataStartupLoader> current;
  return current;
}

ProtoDataStartupLoader& ProtoDataStartupLoader::Instance() {
  // If the constructor throws, the holder stays empty and the next call tries again.
  if (!Current()) Current().reset(new ProtoDataStartupLoader());
  return *Current();
}

void ProtoDataStartupLoader::ResetInstance() { Current().reset(); }

// The environment is copied, so a later change of the active one reaches the key, origin and
// timeouts only after ResetInstance.
ProtoDataStartupLoader::ProtoDataStartupLoader()
    : environment(EnvironmentConfigurationManager::Instance().ActiveConfiguration()) {
  apiKey = environment.SheetApiKey;
  engine::WebClientSettings settings;
  settings.connectTimeoutSeconds = environment.SheetConnectTimeoutSeconds;
  settings.totalTimeoutSeconds = environment.SheetTotalTimeoutSeconds;
  client = std::make_unique<engine::WebClient>(settings);
}

void ProtoDataStartupLoader::Build(std::string url) { Instance().sheetUrl = std::move(url); }

engine::Task<void> ProtoDataStartupLoader::LoadAsync() {
  const EnvironmentConfiguration& active = EnvironmentConfigurationManager::Instance().ActiveConfiguration();
  // Asks the manager afresh instead of using the copy taken at construction.
  if (engine::PlatformInfo::IsEditor() || !active.IsDevelopmentBuild()) {
    ProtoDataLoader::Instance().LoadLocalData();
    co_return;
  }
  auto live = LoadLiveAsync();
  co_await std::move(live);
}

engine::Task<void> ProtoDataStartupLoader::LoadLiveAsync() {
  auto live = LoadLive(sheetUrl, apiKey, environment.SheetServiceOrigin, client.get());
  co_await std::move(live);
}

// The strings are taken by value so the coroutine owns them across its suspensions; webClient is
// only borrowed, so its owner must outlive the load.
engine::Task<void> ProtoDataStartupLoader::LoadLive(std::string url, std::string key, std::string origin,
                                                    engine::WebClient* webClient) {
  // Without a link or a key no request can succeed; say so instead of asking the service.
  if (url.empty()) throw std::runtime_error("No spreadsheet link is configured (SheetUrl or BURROW_SHEET_URL)");
  if (key.empty()) throw std::runtime_error("No spreadsheet API key is configured (SheetApiKey or BURROW_SHEET_API_KEY)");
  Spreadsheet spreadsheet(url, key, origin, webClient);
  auto metadataTask = spreadsheet.LoadSpreadsheet();
  SpreadsheetData metadata = co_await std::move(metadataTask);
  SheetParser parser;
  parser.Configure<ProtoData>();
  auto valuesTask = spreadsheet.BatchLoadSheetValues(metadata, parser);
  SheetValues values = co_await std::move(valuesTask);
  for (const auto& [title, grid] : values) parser.ParseSheet(title, grid);
  for (const std::string& warning : parser.ValidationWarnings()) engine::Log::Warning("ProtoData", "{}", warning);
  std::shared_ptr<ProtoData> data = parser.DataObjectAs<ProtoData>();
  if (!data) throw std::runtime_error("The sheet parser made no game data");
  // Published last, so a throw from any step above leaves the data already held untouched.
  ProtoDataLoader::Instance().SetData(std::move(data));
  engine::Log::Info("ProtoData", "game data loaded live from the spreadsheet");
}

}  // namespace bb
