#pragma once
// The shipped game-data document as the import tool writes it: one JSON object, a key per table, one
// record per line so that a designer's change shows as a one-line difference.
#include <filesystem>
#include <string>

#include "data/ProtoData.h"

namespace bb {

std::string FormatShippedDocument(const ProtoData& data);

// Writes `text` to `path` through a temporary file in the same folder and a rename, so readers see the old
// document or the new one, never a part. Throws DataError; on failure no temporary file is left.
void WriteFileAtomically(const std::filesystem::path& path, const std::string& text);

}  // namespace bb
