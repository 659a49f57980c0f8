#pragma once
// Authoring of the rating prompt: a popup over the dimmed menu with a framed
// picture, the question, five stars, "Rate now" and "Later". Hidden (alpha 0,
// inert) until the play count calls for it.
class CanvasTransitionAnimator;
class RatingScreen;
namespace engine {
class Node;
}

namespace rating_prompt {

// Built under `canvas`; wins count as plays, checked when `mainPanel` shows.
RatingScreen* Mount(engine::Node* canvas, CanvasTransitionAnimator* mainPanel);

}  // namespace rating_prompt
