/*
 * Runs the include checker on the project's own tree with its rules file, and on small trees that
 * a fixture writes to a temporary folder. The fixture tests first write files, then call Problems,
 * which parses the inline rules, scans the folder and returns the lines from Check. The last test
 * gives the parser text that it must refuse.
 */
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "IncludeGraph.h"
#include "SourceDir.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

TEST(IncludeRules, TheTreeKeepsTheOneWayRule) {
  const fs::path root = build::SourceDir;
  const auto rules = boundaries::ParseRules(ReadText(root / "tests/boundaries/IncludeRules.txt"));
  const auto includes = boundaries::ReadIncludes(root, {"src", "apps/roomserver"});
  // An empty scan would pass the check below without testing anything. Counting a key works
  // because ReadIncludes enters each file it scans, with or without includes.
  ASSERT_GT(includes.count("src/net/server/RoomServer.cpp"), 0u) << "the scan found no server sources";
  const auto problems = boundaries::Check(rules, includes);
  EXPECT_THAT(problems, IsEmpty()) << Joined(problems);
}

// A small tree with one of each kind of mistake, checked against rules shaped like the real ones.
class IncludeRulesFixture : public ::testing::Test {
 protected:
  // An output stream does not create folders, so they are made first. The temporary stream closes
  // at the end of its statement, so the text is on disk before Problems reads it.
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((dir_.Path() / path).parent_path());
    std::ofstream(dir_.Path() / path) << text;
  }
  // Parses and scans afresh on each call, so it must come after the writes and after extraRules_
  // is set. The inline rules end in a newline, so the extra ones start on a line of their own.
  std::vector<std::string> Problems() {
    const auto rules = boundaries::ParseRules(R"(
layer base src/engine/log src/engine/core/Vec
layer engine src/engine
layer contracts src/platform
layer implementations src/net src/shooter
layer game src/data src/meta
open base
open game
uses engine base
uses contracts engine base
uses implementations contracts engine base
uses game contracts engine base
server src/net/server
reach base src/net/server src/platform/RoomValue
ban SDL curl/ sqlite3
)" + extraRules_);
    return boundaries::Check(rules, boundaries::ReadIncludes(dir_.Path(), {"src"}));
  }

  // GoogleTest builds a new fixture object for each test, so files from one test are not seen by
  // the next.
  testing_support::TempDir dir_{"bb-includes"};
  std::string extraRules_;
};

TEST_F(IncludeRulesFixture, DownwardAndSubsystemIncludesPass) {
  Write("src/engine/log/Log.h", "#include <fmt/format.h>\n");
  Write("src/engine/core/Vec.h", "#include <cmath>\n");
  // SDL is banned only for what the server reaches. No server file here leads to Window.h, so this
  // include passes.
  Write("src/engine/core/Window.h", "#include <SDL.h>\n#include \"engine/log/Log.h\"\n");
  Write("src/platform/RoomValue.h", "#include \"engine/core/Vec.h\"\n");
  // "Server.h" is found beside the including file, and both files lie in the unit src/net, which
  // may include itself freely.
  Write("src/net/server/Server.cpp", "#include \"Server.h\"\n#include \"platform/RoomValue.h\"\n");
  Write("src/net/server/Server.h", "#include \"engine/log/Log.h\"\n");
  Write("src/data/Table.h", "#include \"engine/core/Window.h\"\n");
  // Spaces around the '#' must not hide the first include. The second must be ignored: if read, it
  // would break the rules, as game does not use implementations.
  Write("src/meta/Profile.h", "  #  include \"data/Table.h\"\n// #include \"net/server/Server.h\" is a comment\n");
  EXPECT_THAT(Problems(), IsEmpty());
}

TEST_F(IncludeRulesFixture, EachWrongIncludeIsNamedWithItsLine) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;
  };
  // Each case is built to cause exactly one problem, which the count at the end relies on.
  const Case cases[] = {
      {"src/engine/core/Upward.h", "\n#include \"data/Table.h\"\n",
       "src/engine/core/Upward.h:2 includes data/Table.h: the engine layer does not use the game layer"},
      {"src/engine/log/Log.h", "#include \"engine/core/Window.h\"\n",
       "src/engine/log/Log.h:1 includes engine/core/Window.h: the base layer does not use the engine layer"},
      {"src/net/client/Client.h", "#include \"shooter/Hero.h\"\n",
       "src/net/client/Client.h:1 includes shooter/Hero.h: src/net and src/shooter are apart"},
      {"src/data/Rooms.h", "#include \"net/client/Client.h\"\n",
       "src/data/Rooms.h:1 includes net/client/Client.h: the game layer does not use the implementations layer"},
      {"src/net/server/Server.cpp", "#include <curl/curl.h>\n",
       "src/net/server/Server.cpp:1 includes curl/curl.h: the room server's code uses no curl/ header"},
      // Through a header the server may reach, to one it may not, which includes SDL: both are named.
      {"src/net/server/Server.h", "#include \"engine/core/Vec.h\"\n#include \"engine/core/Window.h\"\n",
       "src/net/server/Server.h:2 includes engine/core/Window.h: outside what the room server's code may reach"},
      {"src/engine/core/Vec.h", "#include <SDL_rect.h>\n",
       "src/engine/core/Vec.h:1 includes SDL_rect.h, from src/net/server/Server.h: the room server's code uses "
       "no SDL header"},
  };
  // Window.h is reported as out of reach when Server.h includes it and is not followed further, so
  // its own SDL include adds no eighth line.
  Write("src/engine/core/Window.h", "#include <SDL.h>\n");
  // Even an empty file has to exist: an include that names no file in the tree stays unresolved,
  // and the layer pass skips it.
  Write("src/data/Table.h", "");
  Write("src/shooter/Hero.h", "");
  // All files are written before the check because cases lean on each other: Rooms.h includes the
  // Client.h of another case.
  for (const auto& c : cases) Write(c.file, c.text);
  const auto problems = Problems();
  for (const auto& c : cases) {
    EXPECT_THAT(Joined(problems), HasSubstr(c.expected)) << c.file;
  }
  // The loop shows that the expected lines are there; the count shows that there are no others.
  EXPECT_EQ(problems.size(), std::size(cases)) << Joined(problems);
}

TEST_F(IncludeRulesFixture, AnExceptionWithItsReasonLetsOneIncludeThrough) {
  Write("src/data/Table.h", "");
  Write("src/engine/core/Upward.h", "#include \"data/Table.h\"\n");
  Write("src/engine/core/Other.h", "#include \"data/Table.h\"\n");
  // The first two words after `except` are the file and the include, and the rest is the reason.
  // Other.h has the same include but is not named, so it must still be reported.
  extraRules_ = "except src/engine/core/Upward.h data/Table.h the table's layout is shared for now\n";
  EXPECT_THAT(Problems(), ElementsAre(HasSubstr("src/engine/core/Other.h:1")));
}

TEST(IncludeRules, RulesItCannotReadAreRefusedWithTheirLine) {
  // In turn: a layer without a path, an `open` for an undeclared layer, an unknown verb, a `uses`
  // naming an undeclared layer, and an exception with two words where three are needed.
  for (const char* text : {"layer base\n", "layer base src/a\nopen game\n", "layer a src/a\nallow a b\n",
                           "layer a src/a\nuses a b\n", "except src/a.h b.h\n"}) {
    EXPECT_THROW(boundaries::ParseRules(text), std::runtime_error) << text;
  }
  try {
    boundaries::ParseRules("# a comment\n\nlayer base src/a\nopen game\n");
    FAIL() << "an unknown layer was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("line 4"));
  }
}

}  // namespace
