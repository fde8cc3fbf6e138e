/*
 * Sends and receives chat lines as player properties, with a UTF-8 cleaner at both ends. Send
 * cleans a line and writes it beside the next counter value. The property callback picks such a
 * change up, cleans it again and passes it to the handler given to Attach. The service is held by
 * plain pointer and is still called on detaching, so it must outlive the attachment.
 */
#include "matchmaking/lobby/LobbyChat.h"

#include <utility>

namespace bb {
namespace {

// The length of the UTF-8 sequence that starts at `text[i]`, or 0 when it is broken (bad lead byte,
// missing or bad continuation, an overlong form, a surrogate, or past U+10FFFF).
std::size_t SequenceLength(std::string_view text, std::size_t i, char32_t& codePoint) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  // C0 and C1 are left out because they could only begin an overlong form, and leads from F5 up
  // would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
  }
  // Indexed by length: E0 80 80 decodes to 0, below the 0x800 a three-byte form must reach, so it
  // is refused.
  static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < Smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
// C0 and C1 controls and DEL, plus the line and paragraph separators, which would break a chat line.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

}  // namespace

LobbyChat::~LobbyChat() { Attach(nullptr, {}); }

// The handler is replaced even when the service stays the same; the registration moves only when
// the service changes.
void LobbyChat::Attach(net::RoomService* service, LineHandler onLine) {
  if (service_ != service) {
    if (service_) service_->RemoveCallbacks(this);
    service_ = service;
    if (service_) service_->AddCallbacks(this);
  }
  onLine_ = std::move(onLine);
}

std::optional<std::string> LobbyChat::Clean(std::string_view text) {
  std::string out;
  std::size_t chars = 0;
  bool pendingSpace = false;
  for (std::size_t i = 0; i < text.size() && chars < MaxChars;) {
    char32_t c = 0;
    const std::size_t length = SequenceLength(text, i, c);
    if (length == 0) {
      // Skipping a single byte keeps a good character that follows a broken lead.
      ++i;
      continue;
    }
    const std::string_view piece = text.substr(i, length);
    i += length;
    // Must come before IsControl, which also matches tab and newline and would drop them, gluing
    // two words together.
    if (IsSpace(c)) {
      pendingSpace = !out.empty();
      continue;
    }
    if (IsControl(c)) continue;
    if (pendingSpace) {
      // A space and the character after it need two places, so at 119 characters the line ends
      // here instead of on a space.
      if (chars + 1 >= MaxChars) break;
      out += ' ';
      ++chars;
      pendingSpace = false;
    }
    out += piece;
    ++chars;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

bool LobbyChat::Send(std::string_view text) {
  if (!service_ || !service_->InRoom()) return false;
  const net::Player* self = service_->LocalPlayer();
  std::optional<std::string> line = Clean(text);
  if (!self || !line) return false;
  net::Properties changes;
  changes[LineKey] = net::Value(std::move(*line));
  changes[SequenceKey] = net::Value(++sequence_);
  return service_->SetPlayerProperties(self->actorNumber, changes);
}

void LobbyChat::OnPlayerPropertiesChanged(const net::Player& player, const net::Properties& changed) {
  if (!onLine_) return;
  const std::string* text = net::Find<std::string>(changed, LineKey);
  if (!text) return;
  if (std::optional<std::string> line = Clean(*text)) onLine_(player.nickname, *line);
}

}  // namespace bb
