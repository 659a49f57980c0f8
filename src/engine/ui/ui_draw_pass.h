#pragma once
// The UI's frame: lay out, walk every canvas in draw order, turn each
// graphic into draw commands, and compare them with the last frame's. An
// identical list draws nothing (unless forced), so an unchanged screen is
// never redrawn and an idle game can sleep.
#include <cstdint>

#include "engine/math.h"
#include "engine/ui/draw_list.h"

namespace engine {

class Renderer;

class UiDrawPass {
 public:
  // Makes this the frame loop's draw pass. Canvases call it when enabled.
  static void Install();
  // The draw pass itself: false when nothing changed and force is false.
  static bool Run(Renderer& renderer, bool force);

  static void SetClearColor(Color color);
  static Color ClearColor();

  // Layout and the command list of the current state, without drawing.
  static const DrawList& BuildFrame();
  // The list last drawn.
  static const DrawList& LastDrawn();

  // On (the default): a frame where little changed redraws only the area
  // that changed, on backends that keep the last frame. Off: every change
  // redraws the whole screen.
  static void SetPartialRedraw(bool on);
  // Checking (costly, for whole-process checks): every partial frame is
  // drawn again whole and the two are compared; a difference is logged as
  // "Partial frame differs" with the box of the differing pixels. A frame
  // drawn from near copies of moving pictures (approximate until the exact
  // whole frame after it) is compared outside the areas it redrew.
  static void SetCheckPartialFrames(bool on);

  struct Stats {
    int64_t passes = 0;
    int64_t drawn = 0;
    int64_t skipped = 0;
    int64_t partial = 0;        // of the drawn passes, those that redrew only an area
    int64_t checked = 0;        // partial frames compared with a whole one (checking on)
    int64_t mismatched = 0;     // of those, the ones that differed
    int64_t approximate = 0;    // of those, drawn from near copies: compared outside their areas only
    double lastAreaShare = 0;   // share of the screen redrawn by the last drawn pass (1: all)
    size_t commands = 0;  // of the last built list
    size_t items = 0;     // graphics walked in the last pass
  };
  static const Stats& stats();
  // Forgets the last drawn list and the counters (tests).
  static void Reset();
};

}  // namespace engine
