#pragma once
// The localization managers of the Game scene and the fonts of the twenty
// languages: the system's Noto face for Arabic, Devanagari, Thai and each of
// the CJK languages, Noto Sans for the rest.
namespace engine {
class Node;
}

namespace language_fonts {
// Adds LocalizationManager and FontManager to `managers`, registers the
// faces found (one log line per face that is missing: its language is then
// drawn in the bundled Noto Sans) and hands each table language its font.
void AddManagers(engine::Node* managers);
// Right to left, the top bars and the control row change sides: the home,
// settings and back buttons go right, the coins and the difficulty chip
// left, the hint button right of the board and full screen left of it. The
// board, its clues, and the play and video icons stay as they are.
void MirrorForRightToLeft(engine::Node* canvas);
}  // namespace language_fonts
