#pragma once
// The chat of a custom-game room. A line travels as the sender's own player properties: "chatLine" (the
// text) with "chatSeq" (a counter, so the same text said twice is still two lines). Each client may write
// only its own player properties, so the server vouches for who said a line: the name shown is the room's
// record of that player, never something the sender typed. The room echoes a change to everybody, the
// sender included, so every client shows the lines in the order the server took them. A player who joins
// later sees only what is said after; leaving the room forgets the chat.
//
// Text is cleaned on both ends (Clean): broken UTF-8 and control characters go, runs of white space become
// one space, the ends are trimmed and the line is cut to MaxChars characters; a line left empty is not sent
// and not shown. Frame thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/RoomService.h"

namespace bb {

class LobbyChat final : private net::RoomCallbacks {
 public:
  static constexpr const char* LineKey = "chatLine";
  static constexpr const char* SequenceKey = "chatSeq";
  static constexpr std::size_t MaxChars = 120;

  // Told of every line said in the room: the sender's nickname and the cleaned text.
  using LineHandler = std::function<void(const std::string& sender, const std::string& text)>;

  LobbyChat() = default;
  ~LobbyChat() override;
  LobbyChat(const LobbyChat&) = delete;
  LobbyChat& operator=(const LobbyChat&) = delete;

  // Listens to `service` (nullptr: stops listening) and tells `onLine` of each line said there.
  void Attach(net::RoomService* service, LineHandler onLine);
  net::RoomService* service() const { return service_; }
  // Says `text` in the current room. False (nothing sent) when not in a room or nothing is left of it.
  bool Send(std::string_view text);

  // The text as a line may carry it, or nullopt when nothing printable is left.
  static std::optional<std::string> Clean(std::string_view text);

 private:
  void OnPlayerPropertiesChanged(const net::Player& player, const net::Properties& changed) override;

  net::RoomService* service_ = nullptr;
  LineHandler onLine_;
  std::int32_t sequence_ = 0;
};

}  // namespace bb
