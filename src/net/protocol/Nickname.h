#pragma once
// Nicknames are typed by players and shown to everybody else in the room (player lists, "left the match"
// lines, room names), so client and server bound and clean them alike, at connection and on every change.
#include <string>
#include <string_view>

#include "platform/RoomService.h"

namespace net {

// The nickname as others will see it: broken UTF-8 and control characters (escapes, direction overrides,
// invisible characters) are dropped, runs of spaces, tabs and line breaks become one space, spaces at
// either end go, and what is left is cut to kMaxNicknameChars characters. May return an empty string.
std::string CleanNickname(std::string_view nickname);

// Text from a peer (a room name, a game version) made safe for one log line: control and direction
// characters are written as \u{XXXX} escapes, a broken UTF-8 byte as \xNN, and it is cut after `maxChars`
// characters with "..." so a long name cannot bury the log.
std::string EscapeForLog(std::string_view text, std::size_t maxChars = 64);

}  // namespace net
