#pragma once
// The environment this run uses. The name comes, in order of strength, from --environment for one run
// (SetActiveNameOverride), from the build setting BB_ENVIRONMENT, and from the packaged file's
// ActiveConfigurationName; a name that matches nothing falls back to "develop". Lives for the whole process;
// the choice stays cached across reloads. Frame thread only.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "startup/EnvironmentConfiguration.h"

namespace bb {

class EnvironmentConfigurationManager : public engine::Singleton<EnvironmentConfigurationManager> {
 public:
  static constexpr const char* defaultConfigurationName = "develop";

  // The loaded set, loading it on first use; nullptr (with the error "No environment configurations"
  // logged) when the resource is missing. Throws std::runtime_error when the resource does not read.
  const EnvironmentConfigurations* Configurations();
  // The cached choice, else the configuration named as active, else the first named "develop". Throws
  // std::runtime_error when there is no set or neither exists (then nothing is cached).
  const EnvironmentConfiguration& ActiveConfiguration();
  // Reads the resource "EnvironmentConfigurations" (absent when missing) and applies the build setting.
  void Load();
  // The names in the loaded set, in file order, loading it on first use; empty when there is no set. Throws
  // as Configurations does. The game checks --environment against them before it opens a window.
  std::vector<std::string> ConfigurationNames();
  // The first configuration named branchName, else the first named "develop"; nullptr when neither exists.
  const EnvironmentConfiguration* ResolveConfigurationForBranch(const std::string& branchName);

  // The environment named on the command line; empty keeps the build's choice. Forgets a cached choice.
  void SetActiveNameOverride(std::string name);
  // Replaces the set (tests and tools) and forgets the cached choice.
  void SetConfigurations(EnvironmentConfigurations set);
  // Forgets the set, the cached choice and the override.
  void Reset();

  // The name the build selects (the BB_ENVIRONMENT setting), empty when none.
  static std::string BuildEnvironmentName();

 private:
  friend class engine::Singleton<EnvironmentConfigurationManager>;
  EnvironmentConfigurationManager() = default;
  const EnvironmentConfiguration* FindByName(const std::string& name) const;
  void ApplyNameSettings();

  std::optional<EnvironmentConfigurations> configurations;
  std::optional<EnvironmentConfiguration> activeConfiguration;
  std::string nameOverride;
};

}  // namespace bb
