#pragma once
// Holds the game data the rest of the game reads (ProtoData::Instance) and fills it from the shipped
// document. One instance for the whole run; main thread only.
#include <filesystem>
#include <memory>
#include <string_view>

#include "data/ProtoData.h"

namespace bb {

struct ProtoDataSettings {
  // --editor: a designer iterating on the project's own document reads it straight from the source tree,
  // not the packaged copy.
  bool runningInEditor = false;
  // The document read when running in the editor.
  std::filesystem::path projectDocument = DefaultProjectDocument();

  static std::filesystem::path DefaultProjectDocument();
};

class ProtoDataLoader {
 public:
  static ProtoDataLoader& Instance();

  // The current data; nullptr until the first load finishes.
  std::shared_ptr<ProtoData> Data() const { return data; }
  void SetData(std::shared_ptr<ProtoData> newData) { data = std::move(newData); }

  // Filled by the start-up before the first load.
  ProtoDataSettings settings;

  // Replaces Data() with a new object read from the shipped document: the project file in the editor,
  // the packaged resource "ProtoData" otherwise. Throws DataError (missing document; a damaged text as
  // DataFormatError naming the file) and then leaves the previous data in place.
  void LoadLocalData();

  // A new ProtoData read from the text of a shipped document. Throws DataFormatError.
  static std::shared_ptr<ProtoData> ReadDocument(std::string_view text);

 private:
  std::shared_ptr<ProtoData> data;
};

}  // namespace bb
