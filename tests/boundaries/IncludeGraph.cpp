/*
 * Turns source files into a map from each file to its includes, turns the rules text into layers
 * and lists, and compares the two. Check makes two passes over the map: one judges each include by
 * the layers at its two ends, the other walks outwards from the server's files and judges what
 * they reach. Files, units and exceptions are matched as plain strings, so paths must be relative
 * to the root, normalised and written with forward slashes. ParseRules and ReadIncludes do not
 * depend on each other, but Check needs the results of both.
 */
#include "IncludeGraph.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace boundaries {
namespace fs = std::filesystem;

namespace {

// Works on the text of the path alone. Normalising turns "src/net/../data/T.h" into
// "src/data/T.h"; without it, a file included through ".." would not match its own key in the map.
std::string Relative(const fs::path& path, const fs::path& root) {
  return path.lexically_normal().lexically_relative(root.lexically_normal()).generic_string();
}

// A unit names a folder ("src/net") or a file stem ("src/engine/core/Clock").
bool InUnit(const std::string& path, const std::string& unit) {
  if (path.size() < unit.size() || path.compare(0, unit.size(), unit) != 0) return false;
  if (path.size() == unit.size()) return true;
  const char next = path[unit.size()];
  // A shared prefix is not enough: the unit "src/engine/core/Vec" takes in "src/engine/core/Vec.h"
  // but not "src/engine/core/Vector.h", where the next character is 't'. The search for a later
  // slash keeps the unit "src/a" from claiming "src/a.b/c.h".
  return next == '/' || (next == '.' && path.find('/', unit.size()) == std::string::npos);
}

// Where a file belongs: an index into the rules' layers, or -1 when no unit covers it, and the
// unit that matched.
struct Placement {
  int layer = -1;
  std::string unit;
};

Placement Place(const Rules& rules, const std::string& path) {
  Placement best;
  for (int i = 0; i < static_cast<int>(rules.layers.size()); ++i) {
    for (const auto& unit : rules.layers[i].units) {
      // The longest unit wins, whatever the order of the layers. "src/engine/core/Vec.h" fits both
      // "src/engine" and "src/engine/core/Vec", and goes to the layer that lists the latter.
      if (InUnit(path, unit) && unit.size() > best.unit.size()) best = {i, unit};
    }
  }
  return best;
}

// The file must match exactly, not by unit, while the include may be given as written or by its
// path in the tree.
bool Excepted(const Rules& rules, const std::string& file, const Include& include) {
  return std::any_of(rules.exceptions.begin(), rules.exceptions.end(), [&](const Rules::Exception& e) {
    return e.file == file && (e.include == include.name || e.include == include.resolved);
  });
}

std::string Where(const std::string& file, const Include& include) {
  return file + ":" + std::to_string(include.line) + " includes " + include.name;
}

}  // namespace

std::map<std::string, std::vector<Include>> ReadIncludes(const fs::path& root,
                                                         const std::vector<std::string>& folders) {
  // Group 1 is the opening mark and group 2 the name. Anchoring at the line start passes over
  // includes behind "//". Nothing is preprocessed, so an include inside an #if is listed whatever
  // its condition.
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::map<std::string, std::vector<Include>> result;
  for (const auto& folder : folders) {
    // A misspelt folder has to stop the run, since a scan that finds nothing would leave Check
    // nothing to report.
    if (!fs::is_directory(root / folder)) throw std::runtime_error("no folder " + (root / folder).string());
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const auto extension = entry.path().extension();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      // Indexing creates the entry even for a file without includes, so the map's keys are the
      // full list of files scanned.
      auto& includes = result[Relative(entry.path(), root)];
      std::ifstream in(entry.path());
      std::string text;
      for (int line = 1; std::getline(in, text); ++line) {
        std::smatch match;
        if (!std::regex_search(text, match, kInclude)) continue;
        Include include{match[2].str(), {}, line};
        std::vector<fs::path> candidates;
        if (match[1].str() == "\"") candidates.push_back(entry.path().parent_path() / include.name);
        candidates.push_back(root / "src" / include.name);
        // The first candidate that exists wins. If none does, `resolved` stays empty, which is how
        // Check recognises an outside header.
        for (const auto& candidate : candidates) {
          if (fs::is_regular_file(candidate)) {
            include.resolved = Relative(candidate, root);
            break;
          }
        }
        includes.push_back(std::move(include));
      }
    }
  }
  return result;
}

Rules ParseRules(const std::string& text) {
  Rules rules;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // Without a '#', find returns npos and substr keeps the whole line. A '#' cuts the line
    // anywhere, even within an exception's reason.
    std::istringstream words(line.substr(0, line.find('#')));
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    // Throws every time, so the code after a failed check can rely on the arguments being there.
    auto fail = [&](const std::string& why) {
      throw std::runtime_error("include rules, line " + std::to_string(number) + ": " + why);
    };
    const std::string& verb = w[0];
    const std::vector<std::string> args(w.begin() + 1, w.end());
    if (verb == "layer") {
      if (args.size() < 2) fail("a layer needs a name and at least one path");
      rules.layers.push_back({args[0], {args.begin() + 1, args.end()}, {}, false});
    } else if (verb == "open" || verb == "uses") {
      if (args.empty() || (verb == "open" && args.size() != 1)) fail(verb + ": which layer?");
      auto known = [&](const std::string& name) {
        return std::find_if(rules.layers.begin(), rules.layers.end(),
                            [&](const Rules::Layer& l) { return l.name == name; });
      };
      for (const auto& name : args) {
        // Each name is looked up, the first included, so the lookup of args[0] below cannot come
        // back empty-handed. It also means a layer must be declared before a rule refers to it.
        if (known(name) == rules.layers.end()) fail("no layer " + name + " above this line");
      }
      auto layer = known(args[0]);
      if (verb == "open") layer->open = true;
      else layer->uses.insert(layer->uses.end(), args.begin() + 1, args.end());
    } else if (verb == "server" || verb == "reach" || verb == "ban") {
      if (args.empty()) fail(verb + " needs at least one entry");
      // Entries are stored unchecked. Whether a `reach` entry is a layer's name or a path is
      // settled in Check, so it may stand above the layer it names.
      auto& list = verb == "server" ? rules.serverRoots : verb == "reach" ? rules.serverReach : rules.banned;
      list.insert(list.end(), args.begin(), args.end());
    } else if (verb == "except") {
      if (args.size() < 3) fail("an exception needs a file, an include and a reason");
      std::string reason;
      for (std::size_t i = 2; i < args.size(); ++i) reason += (i > 2 ? " " : "") + args[i];
      rules.exceptions.push_back({args[0], args[1], reason});
    } else {
      fail("unknown rule '" + verb + "'");
    }
  }
  return rules;
}

std::vector<std::string> Check(const Rules& rules, const std::map<std::string, std::vector<Include>>& includes) {
  std::vector<std::string> problems;

  for (const auto& [file, list] : includes) {
    const Placement from = Place(rules, file);
    // A file outside the layers is skipped in this pass only; the server walk below can still
    // judge it.
    if (from.layer < 0) continue;
    for (const auto& include : list) {
      if (include.resolved.empty() || Excepted(rules, file, include)) continue;
      const Placement to = Place(rules, include.resolved);
      if (to.layer < 0 || to.unit == from.unit) continue;
      const auto& fromLayer = rules.layers[from.layer];
      // Permission is not passed on: if contracts uses engine and engine uses base, contracts may
      // include base only when its own list says so.
      const auto& toName = rules.layers[to.layer].name;
      if (to.layer == from.layer) {
        if (!fromLayer.open)
          problems.push_back(Where(file, include) + ": " + from.unit + " and " + to.unit + " are apart in the " +
                             fromLayer.name + " layer");
      } else if (std::find(fromLayer.uses.begin(), fromLayer.uses.end(), toName) == fromLayer.uses.end()) {
        problems.push_back(Where(file, include) + ": the " + fromLayer.name + " layer does not use the " + toName +
                           " layer");
      }
    }
  }

  std::vector<std::string> reach;
  for (const auto& entry : rules.serverReach) {
    auto layer =
        std::find_if(rules.layers.begin(), rules.layers.end(), [&](const Rules::Layer& l) { return l.name == entry; });
    if (layer != rules.layers.end()) reach.insert(reach.end(), layer->units.begin(), layer->units.end());
    else reach.push_back(entry);
  }
  // Plain unit matching, without the longest-unit rule of Place: reaching "src/engine" would also
  // admit files below it that belong to another layer.
  auto reachable = [&](const std::string& path) {
    return std::any_of(reach.begin(), reach.end(), [&](const std::string& unit) { return InUnit(path, unit); });
  };
  std::map<std::string, std::string> from;  // a reached file and the file that brought it in
  std::deque<std::string> pending;
  for (const auto& [file, list] : includes) {
    for (const auto& root : rules.serverRoots) {
      // An empty origin marks a starting file and ends the chain built below. The emplace succeeds
      // once per file, so none is queued twice and include cycles come to an end.
      if (InUnit(file, root) && from.emplace(file, "").second) pending.push_back(file);
    }
  }
  while (!pending.empty()) {
    const std::string file = pending.front();
    pending.pop_front();
    auto found = includes.find(file);
    // A resolved file may have no entry, for instance when its extension is neither .h nor .cpp.
    // There is then nothing to follow.
    if (found == includes.end()) continue;
    std::string chain;
    for (std::string at = from[file]; !at.empty(); at = from[at]) chain += ", from " + at;
    for (const auto& include : found->second) {
      // An excepted include is not followed either, so what lies behind it is checked only if
      // another path leads there.
      if (Excepted(rules, file, include)) continue;
      if (include.resolved.empty()) {
        for (const auto& prefix : rules.banned) {
          // Prefixes match the name as written: "SDL" catches "SDL_rect.h" and "curl/" catches
          // "curl/curl.h".
          if (include.name.compare(0, prefix.size(), prefix) == 0)
            problems.push_back(Where(file, include) + chain + ": the room server's code uses no " + prefix + " header");
        }
      } else if (!reachable(include.resolved)) {
        // Reported but not queued, so one wrong include does not add a line for everything behind
        // it.
        problems.push_back(Where(file, include) + chain + ": outside what the room server's code may reach");
      } else if (from.emplace(include.resolved, file).second) {
        pending.push_back(include.resolved);
      }
    }
  }
  return problems;
}

}  // namespace boundaries
