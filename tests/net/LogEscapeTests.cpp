// Text from peers made safe for the server's log: one line, nothing a terminal or a log reader acts on.
#include <gtest/gtest.h>

#include "net/protocol/Nickname.h"

namespace {

TEST(EscapeForLog, ControlsDirectionMarksAndBrokenBytesBecomeVisibleEscapes) {
  struct Case {
    std::string text;
    std::string logged;
  } cases[] = {
      {"room-12", "room-12"},
      {"Höhle 🦔", "Höhle 🦔"},
      {"den\n[RoomServer] forged", "den\\u{000a}[RoomServer] forged"},
      {"\x1b[2Jwiped", "\\u{001b}[2Jwiped"},
      {"abc\u202Edef", "abc\\u{202e}def"},
      {"bad\xff\xc3", "bad\\xff\\xc3"},
      {"a\\u{000a}b", "a\\\\u{000a}b"},  // a look-alike escape stays distinguishable from a real one
  };
  for (const auto& c : cases) EXPECT_EQ(net::EscapeForLog(c.text), c.logged) << c.text;
}

TEST(EscapeForLog, LongTextIsCutAfterTheGivenCharacters) {
  EXPECT_EQ(net::EscapeForLog(std::string(500, 'x'), 8), "xxxxxxxx...");
  EXPECT_EQ(net::EscapeForLog("ääää", 2), "ää...");
  EXPECT_EQ(net::EscapeForLog("exact", 5), "exact");
}

}  // namespace
