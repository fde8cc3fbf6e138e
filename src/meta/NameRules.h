#pragma once
// The rules of the player's name, for the naming view: drawing a funny name, and checking a typed one.
// No UI here; the view shows Validate's error text and stores the accepted name.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bb {

class ProfanityFilter;

class NameRules {
 public:
  // A drawn name is one adjective, a space and one noun, each drawn uniformly from its list (the repeated
  // adjectives are meant: they are drawn twice as often).
  static constexpr std::array<std::string_view, 70> Adjectives = {
      "Zany",    "Quirky",  "Wacky",   "Whimsical", "Bizarre", "Absurd",   "Lucid",    "Kooky",   "Fun",    "Outland",
      "Offbeat", "Amusing", "Comical", "Droll",     "Goofy",   "Silly",    "Bonkers",  "Loony",   "Light",  "Playful",
      "Cheeky",  "Frolic",  "Fancy",   "Farout",    "Oddball", "Laugh",    "Chuckle",  "Whacky",  "Zesty",  "Giddy",
      "Jovial",  "Jolly",   "Lively",  "Uproar",    "Gleeful", "Jocular",  "Snickery", "Crazed",  "Clown",  "Daft",
      "Dippy",   "Funny",   "Hoot",    "Joke",      "Whimsy",  "Nonsense", "Giggle",   "Quizz",   "Witty",  "Nutty",
      "Odd",     "Curious", "Playful", "Capric",    "Humor",   "Ironic",   "Zippy",    "Animate", "Bouncy", "Chipper",
      "Peppy",   "Perky",   "Sparkly", "Zestful",   "Absurd",  "Outrage",  "Marvel",   "Whimsy",  "Freaky", "Unreal"};
  static constexpr std::array<std::string_view, 7> Nouns = {"Hollin", "Mole",  "Ferret", "Otter",
                                                            "Weasel", "Civet", "Stoat"};

  // The longest name accepted, in characters (code points) after trimming; also the naming field's
  // character limit. Every drawn name fits ("Whimsical Hollin" is exactly this long).
  static constexpr std::size_t MaxLength = 16;

  static constexpr std::string_view EmptyError = "Name cannot be empty!";
  static constexpr std::string_view WhitespaceError = "Name cannot be only whitespace!";
  static constexpr std::string_view TooLongError = "Name cannot be longer than 16 characters!";
  static constexpr std::string_view ProfanityError = "Profanity detected! Bad words not allowed!";

  struct Verdict {
    std::string error;  // empty when the name is accepted, else the text the view shows
    std::string name;   // the name to store: the input without leading and trailing white space
    bool Accepted() const { return error.empty(); }
  };

  // Checks names against `filter`, which must outlive this object.
  explicit NameRules(const ProfanityFilter& filter);

  // Checks a typed name (UTF-8), in this order: empty, only white space, too long, refused by the filter.
  Verdict Validate(std::string_view input) const;

  // A drawn name (through engine::Random) that the filter accepts and that differs from `currentText`.
  // Nullopt only when no pair of the lists qualifies (a filter that refuses them all, or is not ready).
  std::optional<std::string> GenerateName(std::string_view currentText) const;

  // `text` without leading and trailing white space (the Unicode White_Space characters).
  static std::string Trim(std::string_view text);
  // Characters (code points) in a UTF-8 text.
  static std::size_t CharacterCount(std::string_view text);

 private:
  bool Qualifies(const std::string& name, std::string_view currentText) const;

  const ProfanityFilter& filter_;
};

}  // namespace bb
