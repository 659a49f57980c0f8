#pragma once
// The look of the house network's full-screen advert, built from the game's
// UI kit: a dim, a badge and a close button along the top, and the card with
// its disc, texts, countdown and progress bar.
namespace house_advert_layout {

// Gives the advert overlay this layout; every overlay made afterwards uses it.
void Install();

}  // namespace house_advert_layout
