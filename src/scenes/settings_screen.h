#pragma once
// Authoring of the settings screen's list, below its title: the GAME card
// with the player's switches (sound, vibration, notifications, game
// services), the achievements and "How to play" (the tutorial again); the
// ABOUT card with the privacy policy and the terms of service; the game's
// name and version at the end. The list scrolls when it outgrows the screen.
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace settings_screen {

// The room left for the language row between the GAME card and the next:
// its top is this far down the slot, and the row is LANGUAGE_ROW tall.
inline constexpr float LANGUAGE_SLOT_GAP = 36;
inline constexpr float LANGUAGE_ROW = 150;

struct SettingsList {
  // Cards hold their rows in a vertical layout: a new row is a child
  // appended with Row().
  engine::Node* gameCard = nullptr;
  engine::Node* aboutCard = nullptr;
  // An empty place in the list for the language row (language_settings::AddRow).
  engine::Node* languageSlot = nullptr;
  engine::Button* achievementsButton = nullptr;
  engine::Button* tutorialButton = nullptr;
  engine::Button* privacyButton = nullptr;
  engine::Button* termsButton = nullptr;
};

// Builds the list into `content` (stretched where the list may go).
SettingsList Build(engine::Node* content);

// A plain row of a card: icon in a disc, a label, a chevron or an external
// mark at the end; the whole row is the button. `external` for links that
// leave the game.
engine::Button* Row(engine::Node* card, const char* name, std::string_view icon, std::string_view textId,
                    const std::string& english, bool external);

// Where the two links go: the addresses of this install's settings, read
// when pressed. Empty until set: the link then opens nothing.
void SetLinkAddresses(std::function<std::string()> privacy, std::function<std::string()> terms);

}  // namespace settings_screen
