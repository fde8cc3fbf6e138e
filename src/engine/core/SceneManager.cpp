/*
 * Load requests only record a scene name; ProcessPendingLoad later carries out the switch in one
 * go. It clears the old objects, runs the builder, completes the waiting operations and then calls
 * the listeners. All of this shares one static state without a lock, so the calls belong on one
 * thread.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

struct SceneState {
  std::map<std::string, SceneManager::Builder> builders;
  std::string active;
  std::string pending;
  std::vector<std::shared_ptr<SceneLoadOperation>> operations;
  std::vector<std::pair<int, SceneManager::Listener>> listeners;
  int nextListenerId = 1;
};

SceneState& State() {
  static SceneState state;
  return state;
}

}  // namespace

void SceneManager::Register(const std::string& name, Builder build) { State().builders[name] = std::move(build); }

bool SceneManager::Has(const std::string& name) { return State().builders.count(name) != 0; }

std::vector<std::string> SceneManager::Names() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : State().builders) names.push_back(name);
  return names;
}

void SceneManager::LoadScene(const std::string& name) {
  if (!Has(name)) {
    Log::Error("Scenes", "no scene named '{}'", name);
    return;
  }
  // One slot holds the request, so asking for A and then B in the same frame loads only B.
  State().pending = name;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto operation = std::make_shared<SceneLoadOperation>();
  operation->sceneName = name;
  if (!Has(name)) {
    Log::Error("Scenes", "no scene named '{}'", name);
    // An unknown name returns an operation that is already done, so code waiting on isDone does
    // not hang; its progress stays 0.
    operation->isDone = true;
    return operation;
  }
  State().pending = name;
  State().operations.push_back(operation);
  return operation;
}

const std::string& SceneManager::ActiveSceneName() { return State().active; }

bool SceneManager::IsLoading() { return !State().pending.empty(); }

int SceneManager::AddSceneLoadedListener(Listener listener) {
  int id = State().nextListenerId++;
  State().listeners.emplace_back(id, std::move(listener));
  return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
  auto& listeners = State().listeners;
  std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

bool SceneManager::ProcessPendingLoad() {
  SceneState& state = State();
  if (state.pending.empty()) return false;
  // Copied because the builder may overwrite pending with another request while this name is still
  // needed.
  std::string name = state.pending;
  World& world = World::Current();
  world.DestroySceneObjects();
  world.activeSceneHandle++;
  // Set before the builder runs, so ActiveSceneName already gives the new scene inside it, while
  // IsLoading is still true.
  state.active = name;
  Log::Info("Scenes", "loading scene '{}'", name);
  state.builders[name]();
  // A builder may itself ask for another load; that one happens at the end of the next frame.
  if (state.pending == name) state.pending.clear();
  // An operation whose request lost to a later one is completed here too, so isDone does not prove
  // that its own sceneName was built.
  auto operations = std::move(state.operations);
  state.operations.clear();
  for (auto& operation : operations) {
    operation->progress = 1;
    operation->isDone = true;
  }
  // Iterates over a copy, since a listener may add or remove listeners. One added during the round
  // is first called after the next load, and one removed during it can still be called this time.
  auto listeners = state.listeners;
  for (auto& [id, listener] : listeners) listener(name);
  return true;
}

// Builders, listeners and the id counter are kept, so registrations outlive the reset and old
// listener ids remain valid for removal.
void SceneManager::ResetState() {
  State().active.clear();
  State().pending.clear();
  State().operations.clear();
}

}  // namespace engine
