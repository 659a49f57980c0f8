/*
 * Fits a gallery room to one screen and hands paintings to its frames. paintingSlotsFilled is both
 * the number of frames taken and the index of the next free one. Set starts that count afresh,
 * while AddPaintings and ReservePaintings carry on from it. Those two check the whole batch before
 * touching a frame, so a refused batch leaves the room as it was.
 */
#include "galleries/gallery_room.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "galleries/gallery_painting_frame.h"

int32_t GalleryRoom::paintingSlotsEmpty() const {
  if (paintingFrames.empty()) return 0;
  return static_cast<int32_t>(paintingFrames.size()) - paintingSlotsFilled;
}

void GalleryRoom::OnEnable() {
  // The screen's width in this room's own units, so that a page is exactly one screen wide.
  float scale = engine::Canvas::ScaleFactorOf(node());
  // 1080 pixels at a scale of 2 make 540 units; a scale of zero or less counts as 1, which keeps
  // the division valid.
  float width = engine::Canvas::ScreenSize().x / (scale > 0 ? scale : 1);
  engine::LayoutRect& r = node()->rect;
  float parentWidth = node()->parent() ? node()->parent()->LocalSize().x : 0;
  // sizeDelta is what gets added to the span between the anchors. With a width of 1000, a parent
  // of 800 and anchors at 0 and 1 it becomes 200; with both anchors at the same x it is the full
  // 1000.
  r.sizeDelta.x = width - parentWidth * (r.anchorMax.x - r.anchorMin.x);
}

void GalleryRoom::SetBackground(engine::TexturePtr backgroundPicture) {
  if (engine::Image* bg = background.Get()) bg->SetTexture(std::move(backgroundPicture));
}

bool GalleryRoom::Set(engine::TexturePtr backgroundPicture, const std::vector<engine::TexturePtr>& paintings) {
  // Comes before the count check, so the new background stays even when the paintings are refused.
  SetBackground(std::move(backgroundPicture));
  if (paintings.size() > paintingFrames.size()) {
    engine::Log::Error("The amount of paintings you're trying to set is higher than the painting slots in this gallery room",
                       this);
    return false;
  }
  for (size_t i = 0; i < paintingFrames.size(); ++i) {
    GalleryPaintingFrame* frame = paintingFrames[i].Get();
    if (!frame) continue;
    if (i < paintings.size()) {
      frame->SetPainting(paintings[i], true);
    } else {
      frame->SetPainting(nullptr, false);
    }
  }
  paintingSlotsFilled = static_cast<int32_t>(paintings.size());
  return true;
}

bool GalleryRoom::ReservePaintings(int32_t count) {
  if (count > paintingSlotsEmpty()) {
    engine::Log::Error(
        "The amount of paintings you're trying to set is higher than the empty paintings slots left in this gallery room",
        this);
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    // With four frames and one filled, a count of 2 takes indices 1 and 2. A null frame is skipped
    // but still uses up its slot, so the count stays in step with the list.
    if (GalleryPaintingFrame* frame = paintingFrames[paintingSlotsFilled].Get()) frame->SetPending();
    ++paintingSlotsFilled;
  }
  return true;
}

bool GalleryRoom::AddPaintings(const std::vector<std::pair<engine::TexturePtr, bool>>& paintings) {
  if (static_cast<int32_t>(paintings.size()) > paintingSlotsEmpty()) {
    engine::Log::Error(
        "The amount of paintings you're trying to set is higher than the empty paintings slots left in this gallery room",
        this);
    return false;
  }
  for (const auto& [picture, isNew] : paintings) {
    if (GalleryPaintingFrame* frame = paintingFrames[paintingSlotsFilled].Get()) frame->SetPainting(picture, isNew);
    ++paintingSlotsFilled;
  }
  return true;
}
