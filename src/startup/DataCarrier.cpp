/*
 * Notes the wanted scene's name before handing the load to SceneManager.
 */
#include "startup/DataCarrier.h"

#include "engine/core/SceneManager.h"

namespace bb {

void DataCarrier::LoadScene(const std::string& sceneName) {
  sceneToLoad = sceneName;
  engine::SceneManager::LoadScene(sceneName);
}

}  // namespace bb
