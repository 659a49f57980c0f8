/*
 * Builds the screen that follows a solved section, with two groups of texts and buttons over one
 * shared framed painting: one for a finished section, one for the finished painting. Build wires
 * the parts into a CompletePortraitUI and adds a handler to its onShow. Each time that event
 * fires, the handler sets the count, dots, rewards, marker and grid from the sections it is given,
 * so what Build puts there is only a starting state. The reward is read from LevelManager at that
 * moment, which must still describe the level just played.
 */
#include "scenes/portrait_completion_screen.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/level_manager.h"
#include "economy/coins_manager.h"
#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/particle_effect.h"
#include "engine/ui/texture_image.h"
#include "localization/text_translation.h"
#include "localization/translation_manager.h"
#include "progress/complete_portrait.h"
#include "progress/complete_portrait_ui.h"
#include "scenes/board_art.h"
#include "scenes/game_ui_kit.h"
#include "scenes/painting_frame.h"
#include "ui/canvas_transition_animator.h"

namespace portrait_completion_screen {

namespace {

using engine::Color;
using engine::Node;
using engine::TextAnchor;
using engine::Vector2;
namespace palette = game_ui::palette;

constexpr Color TEAL_TINT = Color::Hex(0xDCEDE9);

engine::Label* Text(Node* parent, const char* name, Vector2 position, Vector2 size, std::string_view id,
                    const std::string& english, float fontSize, bool bold, Color color) {
  Node* box = game_ui::Place(parent, name, {0.5f, 1}, position, size);
  engine::Label* label = game_ui::AddLabel(box, "Label", english, fontSize, bold, color);
  // An empty id means that code writes the text itself, as for the section's Progress line, so no
  // TextTranslation is attached to it.
  if (!id.empty()) label->node()->AddComponent<TextTranslation>(std::string(id));
  return label;
}

engine::Button* Pill(Node* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
                     game_ui::PillKind kind, std::string_view id, const std::string& english, std::string_view icon,
                     float fontSize) {
  engine::Button* button = game_ui::PillButton(parent, name, anchor, position, size, kind, english, icon);
  // The caption is found by its path inside the button that PillButton makes. If that path
  // changes, the button quietly loses both its font size and its translation.
  if (Node* caption = button->node()->FindChild("Content/Caption")) {
    if (auto* label = caption->GetComponent<engine::Label>()) label->fontSize = fontSize;
    caption->AddComponent<TextTranslation>(std::string(id));
  }
  return button;
}

// The win reward: a gold chip with a coin and "+400".
engine::Label* RewardChip(Node* parent, Vector2 position) {
  Node* chip = game_ui::Place(parent, "Reward", {0.5f, 1}, position, {264, 100});
  game_ui::AddImage(chip, game_ui::Sliced("chip-gold", 48, 48, 48, 48));
  Node* coin = game_ui::Place(chip, "Coin", {0, 0.5f}, {18, 0}, {68, 68}, {0, 0.5f});
  game_ui::AddImage(coin, game_ui::Sprite("coin"));
  Node* amount = game_ui::Place(chip, "Amount", {0, 0.5f}, {100, 0}, {150, 80}, {0, 0.5f});
  // The amount starts at 100 and is 150 wide, ending 14 short of the chip's right edge at 264. A
  // longer reward therefore shrinks from 52 down to 32 at the least.
  engine::Label* label = game_ui::AddLabel(amount, "Label", "+0", 52, true, palette::INK, TextAnchor::MiddleLeft);
  label->bestFit = true;
  label->bestFitMinSize = 32;
  // Callers reach the chip by climbing two parents from this label, through Amount to Reward, so a
  // node added in between would make them move or hide the wrong one.
  return label;
}

// The index is the dot's place in the row from the left, not a quadrant. The struct is copied into
// the onShow handler, hence Refs that are tested before each use.
struct SectionDots {
  std::array<engine::Ref<engine::Image>, 4> disc;
  std::array<engine::Ref<Node>, 4> check;
};

// The next quadrant to play: a teal outline and a "Next" chip.
Node* NextMarker(Node* painting) {
  Node* marker = Node::Create("NextMarker", painting);
  marker->rect.Stretch();
  constexpr float LINE = 6;
  auto edge = [&](const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 size) {
    Node* n = Node::Create(name, marker);
    n->rect.anchorMin = anchorMin;
    n->rect.anchorMax = anchorMax;
    n->rect.pivot = {0.5f, 0.5f};
    n->rect.anchoredPosition = {0, 0};
    n->rect.sizeDelta = size;
    game_ui::AddImage(n, nullptr, palette::TEAL);
  };
  // Each bar is centred on its side of the square and gets LINE added to its length too, so it
  // runs 3 units past both corners and the four bars meet without notches.
  edge("Left", {0, 0}, {0, 1}, {LINE, LINE});
  edge("Right", {1, 0}, {1, 1}, {LINE, LINE});
  edge("Bottom", {0, 0}, {1, 0}, {LINE, LINE});
  edge("Top", {0, 1}, {1, 1}, {LINE, LINE});
  // Room for "Siguiente" and "Berikutnya" as well as "Next".
  Node* chip = game_ui::Place(marker, "Chip", {0.5f, 0.5f}, {0, 0}, {200, 64});
  game_ui::AddImage(chip, game_ui::Sliced("shape-rounded-30", 30, 30, 30, 30), palette::TEAL);
  engine::Label* label = game_ui::AddLabel(chip, "Label", "Next", 36, true, Color::White());
  label->node()->AddComponent<TextTranslation>("next");
  return marker;
}

void PlaceOnQuadrant(Node* marker, PortraitSection section) {
  // The quadrant's lower-left corner as a fraction of the painting. The lower-left quadrant needs
  // no case, as it keeps 0, 0. UpperRight gives anchors from 0.5, 0.5 to 1, 1, and with a zero
  // sizeDelta the marker fills exactly that quarter.
  float x = 0, y = 0;
  switch (section) {
    case PortraitSection::UpperLeft: y = 0.5f; break;
    case PortraitSection::UpperRight: x = 0.5f; y = 0.5f; break;
    case PortraitSection::LowerRight: x = 0.5f; break;
    default: break;
  }
  marker->rect.anchorMin = {x, y};
  marker->rect.anchorMax = {x + 0.5f, y + 0.5f};
  marker->rect.anchoredPosition = {0, 0};
  marker->rect.sizeDelta = {0, 0};
}

engine::ParticleEffect* Confetti(Node* screen) {
  // At 700 below the top this is 114 above the painting's centre at 814, so the pieces start
  // hidden behind the frame and fly out from it.
  Node* n = game_ui::Place(screen, "Confetti", {0.5f, 1}, {0, -700}, {10, 10});
  auto* effect = n->AddComponent<engine::ParticleEffect>();
  effect->playOnAwake = false;
  effect->duration = 0.2f;
  // 60 pieces at once and 30 more after 0.12 seconds, both inside the duration of 0.2.
  effect->bursts = {{0, 60}, {0.12f, 30}};
  effect->startLifetime = {2.2f, 3.4f};
  effect->startSpeed = {650, 1350};
  effect->startSize = {18, 34};
  effect->startColorA = TEAL_TINT;
  effect->startColorB = palette::GOLD;
  effect->direction = 90;
  effect->spread = 150;
  effect->emitRadius = 60;
  effect->gravity = {0, -1100};
  effect->damping = 0.9f;
  effect->sizeOverLifetimeEnd = 0.7f;
  effect->sprite = game_ui::Sprite("particle-square");
  effect->randomSeed = 20240601;
  return effect;
}

int SolvedCount(PortraitSection sections) {
  // Each of the low four bits is one section, so 7 counts as 3. The mask keeps higher bits out: a
  // value with all bits set still gives 4.
  return std::popcount(static_cast<uint32_t>(static_cast<int32_t>(sections) & 15));
}

std::string RewardText() {
  const LevelInfo& info = LevelManager::currentLevelInfo;
  // An empty text means there is no reward, and the onShow handler hides the chips on it.
  if (LevelManager::currentGameMode != GameMode::Default || info.difficulty() == LevelDifficulty::None) return {};
  return "+" + std::to_string(CoinsManager::GetDifficultyReward(info.difficulty()));
}

}  // namespace

CompletePortraitUI* Build(Node* parent, CanvasTransitionAnimator* mainMenuCanvas) {
  Node* screen = Node::Create("PortraitCompletion", parent);
  screen->rect.Stretch();
  // Created hidden: Show brings it in.
  screen->SetActive(false);
  auto* animator = screen->AddComponent<CanvasTransitionAnimator>();
  animator->animationTime = 0.24f;

  Node* paper = Node::Create("Background", screen);
  paper->rect.Stretch();
  game_ui::AddImage(paper, board_art::PaperBackground(), Color::White(), true);

  // Behind the painting, so the confetti frames it rather than covering it.
  engine::ParticleEffect* confetti = Confetti(screen);
  painting_frame::PaintingFrame frame = painting_frame::Build(screen, "Painting", {0.5f, 1}, {0, -814}, {});
  // Created after the grid and both picture layers under the same parent, so the outline and chip
  // lie above them.
  Node* marker = NextMarker(frame.painting);

  // After a section.
  Node* section = Node::Create("SectionComplete", screen);
  section->rect.Stretch();
  Text(section, "Title", {0, -207}, {1000, 90}, "section-complete", "Section complete", 64, true, palette::INK);
  engine::Label* solved = Text(section, "Progress", {0, -281}, {1000, 64}, {}, "", 44, false, palette::INK_2);
  Node* row = game_ui::Place(section, "Sections", {0.5f, 1}, {0, -1316}, {644, 100});
  SectionDots dots;
  for (int i = 0; i < 4; ++i) {
    // The centres fall at 32, 114, 196 and 278, so the dots end at 310. The reward chip starts at
    // 644 - 264 = 380, and the rule at 346 stands about midway between them.
    Node* dot = game_ui::Place(row, "Section", {0, 0.5f}, {32.f + 82.f * static_cast<float>(i), 0}, {64, 64});
    dots.disc[static_cast<size_t>(i)] = game_ui::AddImage(dot, game_ui::Sprite("shape-circle"), palette::PAPER_2);
    dots.check[static_cast<size_t>(i)] = game_ui::AddIcon(dot, "Check", "icon-check", 44, Color::White())->node();
  }
  Node* rule = game_ui::Place(row, "Rule", {0, 0.5f}, {346, 0}, {3, 72});
  game_ui::AddImage(rule, nullptr, palette::LINE);
  engine::Label* sectionReward = RewardChip(row, {0, 0});
  // RewardChip places itself at the top centre of its parent, but in this row it belongs at the
  // right end, so the chip is placed anew.
  sectionReward->node()->parent()->parent()->rect.Place({1, 0.5f}, {0, 0}, {264, 100}, {1, 0.5f});
  engine::Button* playNext = Pill(section, "PlayNextButton", {0.5f, 1}, {0, -1554}, {888, 176},
                                  game_ui::PillKind::Primary, "play-next", "Play next", "icon-play", 52);
  engine::Button* menu = Pill(section, "MenuButton", {0.5f, 1}, {0, -1750}, {888, 160},
                              game_ui::PillKind::Secondary, "menu", "Menu", "icon-home", 48);

  // After the last section.
  Node* painting = Node::Create("PaintingComplete", screen);
  painting->rect.Stretch();
  Text(painting, "Title", {0, -207}, {1000, 90}, "picomplete", "Painting complete!", 64, true, palette::INK);
  Text(painting, "Progress", {0, -281}, {1000, 64}, "all-sections-solved", "All 4 sections solved", 44, false,
       palette::INK_2);
  engine::Label* paintingReward = RewardChip(painting, {0, -1316});
  engine::Button* addToGallery = Pill(painting, "AddToGalleryButton", {0.5f, 1}, {0, -1503}, {888, 176},
                                      game_ui::PillKind::Primary, "add-to-gallery", "Add to gallery", "icon-gallery", 52);
  // Two buttons of 430 centred at -229 and 229 span -444 to 444, the same 888 as the button above,
  // with a gap of 28.
  engine::Button* newGame = Pill(painting, "PlayNextButton", {0.5f, 1}, {-229, -1690}, {430, 160},
                                 game_ui::PillKind::Secondary, "play-next", "Play next", "icon-play", 44);
  engine::Button* menu2 = Pill(painting, "MenuButton", {0.5f, 1}, {229, -1690}, {430, 160},
                               game_ui::PillKind::Secondary, "menu", "Menu", "icon-home", 44);

  auto* ui = screen->AddComponent<CompletePortraitUI>();
  ui->canvasAnimator = animator;
  ui->mainMenuCanvas = mainMenuCanvas;
  ui->completePortraitRoot = painting;
  ui->sectionCompleteRoot = section;
  ui->playNextButton = playNext;
  // Both groups have a "Play next" and a "Menu" button, and each of the four goes to a field of
  // its own.
  ui->NewGameButton = newGame;
  ui->AddToGalleryButton = addToGallery;
  ui->backToMainMenuButton = menu;
  ui->backToMainMenuButton2 = menu2;
  ui->completePortrait = frame.portrait;
  ui->particles = confetti;

  // The texts and marks that follow the painting's progress.
  engine::Ref<engine::Label> solvedRef = solved, sectionRewardRef = sectionReward,
                             paintingRewardRef = paintingReward;
  engine::Ref<Node> markerRef = marker;
  engine::Ref<engine::TextureImage> gridRef = frame.grid;
  // The handler runs after Build has returned, so it captures by value. Every Ref is tested, and a
  // part that is gone skips only its own update.
  ui->onShow.Add([=](const AssetLoader::LevelImage& images, PortraitSection completed, PortraitSection added) {
    // Joined first, so the section just solved counts whether or not completed already holds it: 3
    // | 4 and 7 | 4 both give 7.
    const PortraitSection done = completed | added;
    const int count = SolvedCount(done);
    if (engine::Label* label = solvedRef.Get()) {
      std::string text = TranslationManager::GetText("sections-solved", "$", {count});
      // English stands in when the translation comes back empty.
      label->text = text.empty() ? std::to_string(count) + " of 4 sections solved" : text;
    }
    for (size_t i = 0; i < 4; ++i) {
      // Dots fill from the left by count alone, whichever quadrants were solved.
      const bool on = static_cast<int>(i) < count;
      if (engine::Image* disc = dots.disc[i].Get()) disc->color = on ? palette::TEAL : palette::PAPER_2;
      if (Node* check = dots.check[i].Get()) check->SetActive(on);
    }
    const std::string reward = RewardText();
    // Both groups' chips are set, so this handler need not know which group is on view.
    for (const auto& label : {sectionRewardRef, paintingRewardRef}) {
      if (engine::Label* l = label.Get()) {
        l->text = reward;
        // The chip goes with the reward: the tutorial has none.
        l->node()->parent()->parent()->SetActive(!reward.empty());
      }
    }
    if (Node* next = markerRef.Get()) {
      // With nothing solved or everything solved there is no next quadrant to point at.
      const bool more = done != PortraitSection::All && done != PortraitSection::None;
      next->SetActive(more);
      // Adding 1 gives the next section's bit only when the solved ones fill the low bits without
      // a gap: 1 becomes 2, 3 becomes 4, 7 becomes 8. This relies on sections being solved in the
      // order of their bits.
      if (more) PlaceOnQuadrant(next, static_cast<PortraitSection>(static_cast<int32_t>(done) + 1));
    }
    // One grid cell for each pixel of the low-resolution picture. Without that picture the former
    // grid stays.
    if (images.lowRes) painting_frame::ShowGrid(gridRef.Get(), images.lowRes->width(), images.lowRes->height());
  });
  return ui;
}

}  // namespace portrait_completion_screen
