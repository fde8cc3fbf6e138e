/*
 * Runs a reload from a temporary object that outlives the scene changes it causes, and destroys
 * that object at the end.
 */
#include "startup/Reloader.h"

#include "engine/core/GameObject.h"
#include "engine/core/PersistentObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/tasks/Awaiters.h"

namespace bb {

void Reloader::Reload() {
  engine::GameObject& object = engine::GameObject::Create("Reloader");
  // The routine runs on this object, so it has to survive the load of "Empty".
  engine::GameObject::DontDestroyOnLoad(object);
  object.AddComponent<Reloader>().StartReload();
}

void Reloader::StartReload() { StartTask(ReloadRoutine()); }

engine::Task<void> Reloader::ReloadRoutine() {
  engine::Log::Info("Startup", "reloading");
  auto empty = engine::SceneManager::LoadSceneAsync("Empty");
  auto emptyLoaded = engine::Awaiters::Until([empty] { return empty->isDone; });
  co_await emptyLoaded;
  engine::PersistentObject::DestroyMarkedObjects();
  co_await engine::Awaiters::NextFrame();
  engine::SceneManager::LoadScene("ProtoLoader");
  // Scene loads do not remove a kept object, so without this each reload would leave one behind.
  engine::GameObject::Destroy(gameObject());
}

void DebugMenuItems::Reload() { Reloader::Reload(); }

}  // namespace bb
