#pragma once
// Scenes registered by name with a builder that creates their objects. A load replaces the scene at the end
// of the frame in which it was asked for: every object not kept across loads is destroyed (with its hooks),
// then the builder runs, then the scene-loaded listeners are told.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The progress of an asynchronous load; isDone once the new scene has been built.
struct SceneLoadOperation {
  std::string sceneName;
  bool isDone = false;
  float progress = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;
  using Listener = std::function<void(const std::string& sceneName)>;

  static void Register(const std::string& name, Builder build);
  static bool Has(const std::string& name);
  static std::vector<std::string> Names();

  // Asks for a load at the end of this frame; a later request in the same frame wins. An unknown name logs
  // an error and changes nothing.
  static void LoadScene(const std::string& name);
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  static const std::string& ActiveSceneName();
  // From the request until the new scene is built.
  static bool IsLoading();

  // Told after each scene has been built. Returns an id for RemoveSceneLoadedListener.
  static int AddSceneLoadedListener(Listener listener);
  static void RemoveSceneLoadedListener(int id);

  // The frame loop's call at the end of the frame; true when a scene was loaded.
  static bool ProcessPendingLoad();
  // Forgets the active scene and any pending load (a new Application starts clean).
  static void ResetState();
};

}  // namespace engine
