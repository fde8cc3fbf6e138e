/*
 * Builds the document text in memory and, as a separate job, replaces a file with a given text.
 * The formatter lays out the outer two levels itself and hands each record to a recursive helper,
 * so only the table level decides where lines break. The writer knows nothing of JSON: it creates,
 * fills, syncs, closes and renames in that order, and turns a failed system call into a DataError.
 */
#include "ShippedDocument.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/DataErrors.h"
#include "data/JsonSerialization.h"

namespace bb {
namespace {

using nlohmann::ordered_json;

// A record on one line, with a blank after every comma and colon, as people write JSON by hand.
std::string Inline(const ordered_json& value) {
  // Nested values recurse, so {"a":[1,2]} comes out as {"a": [1, 2]} and an empty object as {}.
  if (value.is_object()) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, member] : value.items()) {
      out += (first ? "" : ", ") + ordered_json(key).dump() + ": " + Inline(member);
      first = false;
    }
    return out + "}";
  }
  if (value.is_array()) {
    std::string out = "[";
    for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + Inline(value[i]);
    return out + "]";
  }
  // With the replace handler, invalid UTF-8 in a string becomes the replacement character instead
  // of an exception.
  return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace

std::string FormatShippedDocument(const ProtoData& data) {
  ordered_json document = JsonSerialization::ToJson(data);
  std::string out = "{\n";
  std::size_t index = 0;
  for (const auto& [key, table] : document.items()) {
    out += "  " + ordered_json(key).dump() + ": ";
    // An empty array goes to the else branch and stays on the key's line as [].
    if (table.is_array() && !table.empty()) {
      out += "[\n";
      for (std::size_t i = 0; i < table.size(); ++i) out += "    " + Inline(table[i]) + (i + 1 < table.size() ? ",\n" : "\n");
      out += "  ]";
    } else {
      out += Inline(table);
    }
    out += ++index < document.size() ? ",\n" : "\n";
  }
  return out + "}\n";
}

void WriteFileAtomically(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  // A hidden name next to the target, so the rename stays on one file system.
  std::string hidden = ".";
  hidden.append(path.filename().string()).append(".XXXXXX");
  std::string pattern = (folder / hidden).string();
  // mkstemp overwrites the six X's in place, so from here on pattern holds the real name that
  // unlink and rename need.
  int fd = mkstemp(pattern.data());
  if (fd < 0) throw DataError("Cannot write into " + folder.string() + ": " + std::strerror(errno));
  auto fail = [&](const char* what) {
    // Saved first, because close and unlink may overwrite errno.
    int error = errno;
    close(fd);
    unlink(pattern.c_str());
    throw DataError(std::string(what) + " " + path.string() + ": " + std::strerror(error));
  };
  // write may take only part of the text, so each turn goes on from done. An interrupted call is
  // repeated; a result of 0 counts as failure, or the loop could spin forever.
  for (std::size_t done = 0; done < text.size();) {
    ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) fail("Cannot write");
    done += static_cast<std::size_t>(written);
  }
  // mkstemp makes the file private; the document is ordinary project data.
  if (fchmod(fd, 0644) != 0 || fsync(fd) != 0) fail("Cannot write");
  // fail would close the descriptor a second time, so this branch cleans up by itself.
  if (close(fd) != 0) {
    int error = errno;
    unlink(pattern.c_str());
    throw DataError("Cannot write " + path.string() + ": " + std::strerror(error));
  }
  if (rename(pattern.c_str(), path.c_str()) != 0) {
    int error = errno;
    unlink(pattern.c_str());
    throw DataError("Cannot replace " + path.string() + ": " + std::strerror(error));
  }
}

}  // namespace bb
