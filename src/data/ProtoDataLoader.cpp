/*
 * Reads the game data document into a ProtoData and publishes it through the single loader.
 * LoadLocalData takes the text from the project file or the packaged resource, ReadDocument parses
 * it, and the finished object then replaces the current one. Settings must be filled in before
 * that call, since they choose the source.
 */
#include "data/ProtoDataLoader.h"

#include <fstream>
#include <sstream>

#include "data/JsonSerialization.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "SourceDir.h"

namespace bb {

std::filesystem::path ProtoDataSettings::DefaultProjectDocument() {
  return std::filesystem::path(build::SourceDir) / "assets" / "data" / "ProtoData.json";
}

ProtoDataLoader& ProtoDataLoader::Instance() {
  static ProtoDataLoader instance;
  return instance;
}

std::shared_ptr<ProtoData> ProtoDataLoader::ReadDocument(std::string_view text) {
  auto loaded = std::make_shared<ProtoData>();
  *loaded = JsonSerialization::DeserializeObject<ProtoData>(text);
  return loaded;
}

void ProtoDataLoader::LoadLocalData() {
  std::string text;
  std::string origin;
  if (settings.runningInEditor) {
    origin = settings.projectDocument.string();
    // Binary mode hands the parser the file's bytes without line-ending translation.
    std::ifstream file(settings.projectDocument, std::ios::binary);
    if (!file) throw DataError("The game data document " + settings.projectDocument.string() + " cannot be read");
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
  } else {
    std::optional<std::string> resource = engine::Resources::LoadText("ProtoData");
    if (!resource) {
      throw DataError("The packaged resource ProtoData is missing (" + engine::Resources::PathOf("ProtoData").string() + ")");
    }
    text = std::move(*resource);
    origin = engine::Resources::PathOf("ProtoData").string();
  }
  // Only the last step touches the loader, so a failure above keeps the previous data.
  std::shared_ptr<ProtoData> loaded;
  try {
    // Parsing goes into a local pointer; the rethrow keeps the exception type and adds the origin,
    // which was recorded for this purpose in both branches.
    loaded = ReadDocument(text);
  } catch (const DataFormatError& error) {
    // Said with the document's place: the start-up shows this text to the player when it has no other data.
    throw DataFormatError("The game data " + origin + " cannot be read: " + error.what());
  }
  // Code still holding the earlier shared_ptr keeps the old object; only later Instance() calls
  // see the new one.
  data = std::move(loaded);
  engine::Log::Info("ProtoData", "Game data loaded from {}", settings.runningInEditor ? "the project document" : "resources");
}

}  // namespace bb
