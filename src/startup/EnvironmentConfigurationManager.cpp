/*
 * Loads the set of environment configurations on first use and picks the active one.
 * Configurations triggers the load, ApplyNameSettings decides which name counts as active, and
 * ActiveConfiguration looks that name up and caches a copy of the result. Calls that change the
 * name or the set drop that copy, so the next request chooses again.
 */
#include "startup/EnvironmentConfigurationManager.h"

#include <stdexcept>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace bb {

std::string EnvironmentConfigurationManager::BuildEnvironmentName() {
#ifdef BB_ACTIVE_ENVIRONMENT
  return BB_ACTIVE_ENVIRONMENT;
#else
  return {};
#endif
}

const EnvironmentConfigurations* EnvironmentConfigurationManager::Configurations() {
  // While nothing is loaded, each call tries again. The returned pointer aims into the stored set
  // and must not be kept past a Reset or SetConfigurations.
  if (!configurations) Load();
  if (!configurations) engine::Log::Error("Environment", "No environment configurations");
  return configurations ? &*configurations : nullptr;
}

void EnvironmentConfigurationManager::Load() {
  std::optional<std::string> text = engine::Resources::LoadText("EnvironmentConfigurations");
  if (!text) {
    configurations.reset();
    return;
  }
  // Text that cannot be read makes FromJson throw, and the exception passes through to the caller.
  configurations = EnvironmentConfigurations::FromJson(*text);
  ApplyNameSettings();
}

// The override wins over the name fixed at build time, which wins over the name in the file.
void EnvironmentConfigurationManager::ApplyNameSettings() {
  if (!configurations) return;
  if (!nameOverride.empty()) {
    configurations->ActiveConfigurationName = nameOverride;
  } else if (std::string build = BuildEnvironmentName(); !build.empty()) {
    configurations->ActiveConfigurationName = build;
  }
}

// Reads the set without checking that it exists, so callers load it first. The first entry wins if
// names repeat.
const EnvironmentConfiguration* EnvironmentConfigurationManager::FindByName(const std::string& name) const {
  for (const auto& c : configurations->Configurations) {
    if (c.Name == name) return &c;
  }
  return nullptr;
}

const EnvironmentConfiguration& EnvironmentConfigurationManager::ActiveConfiguration() {
  if (activeConfiguration) return *activeConfiguration;
  const EnvironmentConfigurations* set = Configurations();
  if (!set) throw std::runtime_error("No environment configurations");
  engine::Log::Info("Environment", "Active configuration name {}", set->ActiveConfigurationName);
  const EnvironmentConfiguration* found = FindByName(set->ActiveConfigurationName);
  if (!found) found = FindByName(defaultConfigurationName);
  if (!found) {
    throw std::runtime_error("No environment configuration named '" + set->ActiveConfigurationName +
                             "' and none named 'develop'");
  }
  // Stored as a copy, so the returned reference does not depend on the list's own storage.
  activeConfiguration = *found;
  return *activeConfiguration;
}

std::vector<std::string> EnvironmentConfigurationManager::ConfigurationNames() {
  std::vector<std::string> names;
  if (const EnvironmentConfigurations* set = Configurations()) {
    for (const auto& c : set->Configurations) names.push_back(c.Name);
  }
  return names;
}

const EnvironmentConfiguration* EnvironmentConfigurationManager::ResolveConfigurationForBranch(
    const std::string& branchName) {
  // This call also does the loading that FindByName relies on.
  if (!Configurations()) return nullptr;
  const EnvironmentConfiguration* found = FindByName(branchName);
  return found ? found : FindByName(defaultConfigurationName);
}

void EnvironmentConfigurationManager::SetActiveNameOverride(std::string name) {
  nameOverride = std::move(name);
  activeConfiguration.reset();
  // If the set is not loaded yet this does nothing; Load applies the remembered name later.
  ApplyNameSettings();
}

void EnvironmentConfigurationManager::SetConfigurations(EnvironmentConfigurations set) {
  configurations = std::move(set);
  // Without this, ActiveConfiguration would go on returning an entry of the replaced set.
  activeConfiguration.reset();
}

void EnvironmentConfigurationManager::Reset() {
  configurations.reset();
  activeConfiguration.reset();
  nameOverride.clear();
}

}  // namespace bb
