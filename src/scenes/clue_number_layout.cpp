#include "scenes/clue_number_layout.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "core/game_board.h"
#include "core/row_hint.h"
#include "engine/node.h"
#include "engine/text/text_renderer.h"
#include "engine/ui/label.h"

namespace {

// Digits are this share of the size tall in Noto Sans.
constexpr float FIGURE_HEIGHT = 0.72f;

// Width of a number in bold at `size`, layout units. Bold whether or not the
// run is finished, so that greying a number never moves its neighbours.
float FigureWidth(const std::string& text, float size, float spacing) {
  static std::map<std::tuple<std::string, float, float>, float> widths;
  auto [it, added] = widths.try_emplace({text, size, spacing}, 0.f);
  if (added) {
    engine::TextStyle style;
    style.size = size;
    style.bold = true;
    style.wrap = false;
    style.richText = false;
    style.characterSpacing = spacing;
    it->second = engine::TextRenderer::Shared().Measure(style, text).x;
  }
  return it->second;
}

}  // namespace

void ClueNumberLayout::LateUpdate() {
  RowHint* hint = GetComponent<RowHint>();
  if (!hint) return;
  // Numbers change only when a level is built; between, this is a compare.
  const size_t lines = column ? LongestColumn(*hint) : hint->hints().size();
  bool same = arranged_.size() == hint->hints().size() + 1 && arranged_.back().second == std::to_string(lines);
  for (size_t i = 0; same && i < hint->hints().size(); ++i) {
    const engine::Label* label = hint->hints()[i].Get();
    same = label == arranged_[i].first && label && label->text == arranged_[i].second;
  }
  if (same) return;
  arranged_.clear();
  for (const auto& ref : hint->hints()) {
    const engine::Label* label = ref.Get();
    arranged_.emplace_back(label, label ? label->text : std::string());
  }
  arranged_.emplace_back(nullptr, std::to_string(lines));
  Arrange(*hint, lines);
}

size_t ClueNumberLayout::LongestColumn(const RowHint& hint) {
  // One pitch for the whole board keeps the columns' lines level with each
  // other; the longest clue sets it.
  size_t most = hint.hints().size();
  const GameBoard* board = GameBoard::Instance();
  if (!board) return most;
  const auto& columns = board->ColumnHints();
  const bool mine = std::any_of(columns.begin(), columns.end(), [&](const auto& ref) { return ref.Get() == &hint; });
  if (!mine) return most;
  for (const auto& ref : columns)
    if (const RowHint* other = ref.Get()) most = std::max(most, other->hints().size());
  return most;
}

void ClueNumberLayout::Arrange(RowHint& hint, size_t lines) {
  std::vector<engine::Label*> labels;
  for (const auto& ref : hint.hints())
    if (engine::Label* label = ref.Get()) labels.push_back(label);
  if (labels.empty()) return;
  const float boxHeight = labels[0]->node()->rect.sizeDelta.y;
  const bool ten = boxHeight == hint.textSize10x10.y;
  const float size = ten ? numberSize10x10 : numberSize15x15;
  const float spacing = tightening * size;
  const engine::Vector2 widget = node()->LocalSize();
  const auto n = static_cast<float>(labels.size());

  for (engine::Label* label : labels) {
    label->fontSize = size;
    label->bestFit = false;
    label->characterSpacing = spacing;
  }

  if (column) {
    // Top run first, so the last number sits at the bottom.
    const float half = FIGURE_HEIGHT * size / 2;
    const float bottom = margin + half;
    float step = pitch * size;
    if (lines > 1) step = std::min(step, (columnRoom - margin - half - bottom) / static_cast<float>(lines - 1));
    for (size_t i = 0; i < labels.size(); ++i) {
      engine::LayoutRect& r = labels[i]->node()->rect;
      r.anchorMin = r.anchorMax = {0.5f, 0};
      r.pivot = {0.5f, 0.5f};
      r.anchoredPosition = {0, bottom + step * static_cast<float>(labels.size() - 1 - i)};
    }
    return;
  }

  std::vector<float> widths;
  float total = 0;
  for (engine::Label* label : labels) {
    widths.push_back(FigureWidth(label->text, size, spacing));
    total += widths.back();
  }
  float space = gap * size;
  if (labels.size() > 1) {
    const float room = widget.x - 2 * margin - total;
    space = std::clamp(room / (n - 1), minGap * size, space);
  }
  // Right-aligned against the grid, last run nearest to it. The boxes keep
  // RowHint's size; the figures are centred in them, so the centres place them.
  float right = margin;
  for (size_t k = labels.size(); k-- > 0;) {
    engine::LayoutRect& r = labels[k]->node()->rect;
    r.anchorMin = r.anchorMax = {1, 0.5f};
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = {-(right + widths[k] / 2), 0};
    right += widths[k] + space;
  }
}
