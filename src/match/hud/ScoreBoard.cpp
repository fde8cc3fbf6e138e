/*
 * Turns match records into ranked rows and shows them on a fixed set of row views. ScoreBoardRows
 * orders and ranks the records, ShortScoreBoard can cut that list down, and ScoreBoard::Show
 * writes either list into the views. Build creates the views once, hidden, and Show reuses them,
 * keeping a copy of the rows it displayed in shown_.
 */
#include "match/hud/ScoreBoard.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiFactory.h"
#include "match/MatchRanking.h"
#include "match/hud/HudStyle.h"

namespace bb {

std::vector<ScoreBoardRow> ScoreBoardRows(std::span<const PlayerInstance> records) {
  const MatchRanking ranking = RankByScore(records);
  std::vector<ScoreBoardRow> rows;
  rows.reserve(records.size());
  for (int id : ranking.rankings) {
    const auto record = std::find_if(records.begin(), records.end(), [id](const PlayerInstance& p) {
      return p.playerID == id;
    });
    // An id without a record is left out, and since ranks count the rows kept so far, it leaves no
    // gap in them.
    if (record == records.end()) continue;
    ScoreBoardRow row{static_cast<int>(rows.size()) + 1, record->playerName, record->kills, record->deaths,
                      record->kills + record->otherScore, record->isMine};
    // Scores 5, 5, 3 start with ranks 1, 2, 3; the second row then takes the first one's rank,
    // giving 1, 1, 3. Only the row before is compared, so this relies on RankByScore placing equal
    // scores next to each other.
    if (!rows.empty() && rows.back().score == row.score) row.rank = rows.back().rank;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<ScoreBoardRow> ShortScoreBoard(std::span<const ScoreBoardRow> rows, int leaders) {
  // A negative count becomes 0 and one past the end becomes the whole list, so the iterators below
  // stay in range.
  const auto count = static_cast<std::size_t>(std::clamp(leaders, 0, static_cast<int>(rows.size())));
  std::vector<ScoreBoardRow> shown(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(count));
  // The search starts after the leaders, so a local player among them is not listed twice. With 3
  // leaders and the local player fifth, the result has four rows and the last one keeps its own
  // rank.
  const auto local = std::find_if(rows.begin() + static_cast<std::ptrdiff_t>(count), rows.end(),
                                  [](const ScoreBoardRow& row) { return row.isLocal; });
  if (local != rows.end()) shown.push_back(*local);
  return shown;
}

namespace {

// An empty reference is ignored. The colour is set even when the text is unchanged, because a view
// may pass from the local player to another one with the same numbers.
void Write(engine::Text* text, const std::string& value, const engine::Color& color) {
  if (text == nullptr) return;
  if (text->text != value) text->text = value;
  text->color = color;
}

// Column centres and widths across a row of RowWidth, from its centre.
constexpr float RowWidth = 580;
constexpr float RowHeight = 42;
constexpr float NameWidth = 270;
struct Column {
  float x;
  float width;
};
constexpr Column RankColumn{-245, 50};
// The centre is -210 + 135 = -75, which puts the column's left edge at -210, where the
// left-aligned names begin, whatever NameWidth is.
constexpr Column NameColumn{-210 + NameWidth / 2, NameWidth};
constexpr Column KillsColumn{112, 70};
constexpr Column DeathsColumn{182, 70};
constexpr Column ScoreColumn{250, 96};

// The header and the rows share the same Column constants through this function, which keeps the
// titles above their values.
engine::Text& Cell(engine::GameObject& row, const char* name, Column column, const std::string& text, float size,
                   const engine::Color& color, engine::TextAlign align = engine::TextAlign::Center) {
  engine::GameObject& cell = HudLabel(name, row, {column.x, 0}, {column.width, RowHeight}, text, size, color, align);
  return *cell.GetComponent<engine::Text>();
}

}  // namespace

void ScoreBoard::Show(std::span<const ScoreBoardRow> rows) {
  // Rows beyond the available views are neither shown nor kept in shown_.
  const std::size_t count = std::min(rows.size(), rowViews.size());
  shown_.assign(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(count));
  for (std::size_t i = 0; i < rowViews.size(); ++i) {
    RowView& view = rowViews[i];
    engine::GameObject* row = view.row.get();
    if (row == nullptr) continue;
    if (i >= count) {
      if (row->activeSelf()) row->SetActive(false);
      continue;
    }
    const ScoreBoardRow& data = rows[i];
    const engine::Color& color = data.isLocal ? localColor : rowColor;
    Write(view.rank.get(), std::to_string(data.rank), color);
    // The new name goes in before FitLabel, which has to measure it. The Write below then finds
    // the text equal and sets only the colour.
    if (engine::Text* name = view.name.get(); name && name->text != data.name) {
      name->text = data.name;
      FitLabel(*name, NameWidth, 30);
    }
    Write(view.name.get(), data.name, color);
    Write(view.kills.get(), std::to_string(data.kills), color);
    Write(view.deaths.get(), std::to_string(data.deaths), color);
    Write(view.score.get(), std::to_string(data.score), color);
    if (!row->activeSelf()) row->SetActive(true);
  }
}

ScoreBoard& ScoreBoard::Build(engine::GameObject& parent) {
  engine::GameObject& plate = HudPicture("ScoreBoard", parent, {}, {RowWidth + 40, 400}, "HudPlate");
  auto& column = plate.AddComponent<engine::VerticalLayoutGroup>();
  column.padding = {20, 20, 14, 18};
  column.spacing = 2;
  column.childAlignment = engine::ChildAlignment::UpperCenter;
  auto& fitter = plate.AddComponent<engine::ContentSizeFitter>();
  // The height follows the layout's preferred size, so the 400 given above is only a starting
  // value.
  fitter.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;

  const engine::Color headColor = engine::Color::FromBytes(190, 200, 235);
  engine::GameObject& head = engine::UiFactory::Node("Header", plate, {}, {RowWidth, 34});
  Cell(head, "Rank", RankColumn, "#", 22, headColor);
  Cell(head, "Name", NameColumn, "PLAYER", 22, headColor, engine::TextAlign::Left);
  Cell(head, "Kills", KillsColumn, "K", 22, headColor);
  Cell(head, "Deaths", DeathsColumn, "D", 22, headColor);
  Cell(head, "Score", ScoreColumn, "SCORE", 22, headColor);

  auto& board = plate.AddComponent<ScoreBoard>();
  for (int i = 0; i < MaxRows; ++i) {
    engine::GameObject& row = engine::UiFactory::Node("Row", plate, {}, {RowWidth, RowHeight});
    RowView view;
    view.row = row;
    view.rank = Cell(row, "Rank", RankColumn, "", 30, board.rowColor);
    view.name = Cell(row, "Name", NameColumn, "", 30, board.rowColor, engine::TextAlign::Left);
    view.kills = Cell(row, "Kills", KillsColumn, "", 30, board.rowColor);
    view.deaths = Cell(row, "Deaths", DeathsColumn, "", 30, board.rowColor);
    view.score = Cell(row, "Score", ScoreColumn, "", 30, board.rowColor);
    row.SetActive(false);
    board.rowViews.push_back(view);
  }
  return board;
}

}  // namespace bb
