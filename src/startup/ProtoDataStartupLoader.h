#pragma once
// The start-up's choice between live and shipped game data. Development builds (outside the editor) read
// the spreadsheet live; release builds and editor runs read the shipped document. The live requests are
// bounded by the environment's connect and total timeouts, so a dead network ends in an error (and the
// start-up's fall-back to the shipped data) instead of a start-up that never finishes.
// One instance for the process; frame thread only.
#include <memory>
#include <string>

#include "data/ProtoData.h"
#include "engine/tasks/Task.h"
#include "engine/web/WebClient.h"
#include "startup/EnvironmentConfiguration.h"

namespace bb {

class ProtoDataStartupLoader {
 public:
  // Made on first use, taking the active environment's spreadsheet key and service settings.
  static ProtoDataStartupLoader& Instance();
  // Forgets the instance; the next Instance() takes the key and settings of the environment active then
  // (tests; a run keeps its loader for the whole process).
  static void ResetInstance();
  // Stores the spreadsheet link for the next LoadAsync.
  static void Build(std::string url);

  // Shipped data in the editor or when the environment is not a development build; else the live load,
  // which replaces ProtoDataLoader's data only when it succeeds and otherwise fails with its error.
  engine::Task<void> LoadAsync();
  // The live load alone.
  engine::Task<void> LoadLiveAsync();

  std::string sheetUrl;
  std::string apiKey;

 private:
  ProtoDataStartupLoader();
  static std::unique_ptr<ProtoDataStartupLoader>& Current();
  static engine::Task<void> LoadLive(std::string url, std::string key, std::string origin, engine::WebClient* client);

  EnvironmentConfiguration environment;
  std::unique_ptr<engine::WebClient> client;
};

}  // namespace bb
