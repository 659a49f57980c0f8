#pragma once
// Authoring of the completion screen: the title and progress of the
// painting, the painting in its frame (solved quadrants, the new one ringing
// in, the next one marked), the win reward, confetti, and the buttons: Play
// next and Menu after a section; Add to gallery, Play next and Menu once the
// painting is complete.
//
// Build it under the game scene's canvas, above the in-game screen; it is
// made hidden and shows itself through CompletePortraitUI::Show.
class CanvasTransitionAnimator;
class CompletePortraitUI;

namespace engine {
class Node;
}

namespace portrait_completion_screen {

// `mainMenuCanvas`: the main menu's panel, which the Menu buttons show.
CompletePortraitUI* Build(engine::Node* parent, CanvasTransitionAnimator* mainMenuCanvas);

}  // namespace portrait_completion_screen
