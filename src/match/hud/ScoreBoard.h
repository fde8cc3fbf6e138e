#pragma once
// The score board: one row per participant, best score first (kills + bonus score), with rank, name, kills,
// deaths and score; the local player's row in gold. It shows in full while the player holds the score-board
// key or button, and on timed maps, where the score decides the match, a short form stays in the corner all
// through the fight: the leaders and, when the local player is not among them, the local player's own row.
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "match/PlayerInstance.h"

namespace bb {

struct ScoreBoardRow {
  int rank = 1;  // records with equal scores share a rank ("1, 1, 3")
  std::string name;
  int kills = 0;
  int deaths = 0;
  int score = 0;
  bool isLocal = false;
  bool operator==(const ScoreBoardRow&) const = default;
};

// Every record's row, best score first; equal scores keep the match's order (humans, then bots).
std::vector<ScoreBoardRow> ScoreBoardRows(std::span<const PlayerInstance> records);
// The short form: the first `leaders` rows, and the local player's row after them when it is further down.
std::vector<ScoreBoardRow> ShortScoreBoard(std::span<const ScoreBoardRow> rows, int leaders);

class ScoreBoard : public engine::Cloneable<ScoreBoard> {
 public:
  static constexpr int MaxRows = 8;
  static constexpr int ShortLeaders = 3;

  struct RowView {
    engine::Ref<engine::GameObject> row;
    engine::Ref<engine::Text> rank;
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> kills;
    engine::Ref<engine::Text> deaths;
    engine::Ref<engine::Text> score;
  };
  std::vector<RowView> rowViews;
  engine::Color rowColor = engine::Color::White();
  engine::Color localColor = engine::Color::FromBytes(255, 204, 51);

  // Shows these rows (at most MaxRows) and hides the rest; a text is only written when it changes.
  void Show(std::span<const ScoreBoardRow> rows);
  const std::vector<ScoreBoardRow>& Shown() const { return shown_; }

  static ScoreBoard& Build(engine::GameObject& parent);

 private:
  std::vector<ScoreBoardRow> shown_;
};

}  // namespace bb
