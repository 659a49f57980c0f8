/*
 * Runs the gallery's pages, buttons, captions and full-room panel, leaving closing and buying to
 * the hooks its owner sets. Bind ties button clicks and page changes to the methods here. New
 * rooms are appended to the page view and to the room list, so a room's index there is its page
 * number. Each page change, or a call to RefreshRoomState, works out the panel and captions again
 * from that list.
 */
#include "galleries/gallery.h"

#include <algorithm>

#include "economy/game_settings.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "galleries/asset_loader.h"
#include "galleries/gallery_room.h"
#include "services/rewarded_offers.h"
#include "ui/scroll_rect_snap.h"

void Gallery::Awake() { Bind(); }

// Authoring may set the fields after the component was added.
void Gallery::Start() { Bind(); }

void Gallery::Bind() {
  // The handlers hold this reference instead of a bare pointer, so a click arriving after the
  // gallery is gone finds null and does nothing.
  engine::Ref<Gallery> self(this);
  if (ScrollRectSnap* view = scrollRectSnap.Get(); view && subscribedTo_.Get() != view) {
    subscribedTo_ = view;
    valueToken_ = view->onValueChange.Add([self](int32_t i) {
      if (Gallery* me = self.Get()) me->OnScrollRectChangeValue(i);
    });
  }
  // Runs from both Awake and Start, so the flag keeps clicks from being handled twice. Binding
  // waits until at least one button is set, then covers those present at that moment.
  if (bound_ || !(purchaseNewGalleryButton || backButton || seeAdsButton)) return;
  bound_ = true;
  if (engine::Button* b = purchaseNewGalleryButton.Get()) b->onClick.Add([self] {
    if (Gallery* me = self.Get()) me->OnPurchaseNewGallery();
  });
  if (engine::Button* b = backButton.Get()) b->onClick.Add([self] {
    if (Gallery* me = self.Get(); me && me->closeGallery) me->closeGallery();
  });
  if (engine::Button* b = seeAdsButton.Get()) b->onClick.Add([self] {
    if (Gallery* me = self.Get()) me->SeeAds();
  });
}

void Gallery::OnDestroy() {
  if (ScrollRectSnap* view = subscribedTo_.Get()) view->onValueChange.Remove(valueToken_);
}

void Gallery::OnPurchaseNewGallery() {
  if (!purchaseRoom || purchaseRoom()) return;
  // A negative balance counts as zero: at a price of 500, 120 coins raise 380, and -20 coins raise
  // 500, not 520.
  onNotEnoughCoins.Raise(GameSettings::GalleryPrice() - std::max(0, GameSettings::Coins()));
}

void Gallery::SeeAds() {
  // A fully watched advert adds the room through RewardedOffers::unlockGalleryRoom,
  // which the manager set; nothing more to do here either way.
  RewardedOffers::Show(RewardedOffer::UnlockGalleryRoom, loadingScreenPrefab, nullptr);
}

GalleryRoom* Gallery::AddGalleryRoom(int32_t background, bool showBackground) {
  engine::Node* content = scrollRectSnap ? scrollRectSnap->content.Get() : nullptr;
  if (!content) {
    engine::Log::Error("Gallery without a page view to add rooms to", this);
    return nullptr;
  }
  GalleryRoom* room = galleryRoomPrefab.Instantiate(content);
  if (!room) {
    engine::Log::Error("The gallery room template built nothing", this);
    return nullptr;
  }
  room->Set(showBackground ? AssetLoader::GetGalleryBackground(background) : nullptr, {});
  rooms.push_back(room);
  return room;
}

void Gallery::GoToRoom(int32_t i) { StartRoutine(GoToRoomRoutine(i)); }

engine::Routine Gallery::GoToRoomRoutine(int32_t i) {
  // Rooms made this frame are placed by then.
  co_await engine::EndOfFrame{};
  if (ScrollRectSnap* view = scrollRectSnap.Get()) view->GoToElement(i);
}

int32_t Gallery::CurrentRoom() const { return scrollRectSnap ? scrollRectSnap->currentElement() : 0; }

void Gallery::OnScrollRectChangeValue(int32_t i) {
  // Destroyed rooms go first, because the code below dereferences entries without checking them.
  std::erase_if(rooms, [](const engine::Ref<GalleryRoom>& r) { return !r; });
  // With three rooms, only page index 2 can show the panel, and only while that room is full.
  bool visible = !rooms.empty() && i == static_cast<int32_t>(rooms.size()) - 1 && rooms.back()->isFull();
  if (engine::Animator* animator = galleryIsFullAnimator.Get()) animator->SetBool("Visible", visible);
  // An index without a room has already hidden the panel above; the captions keep their last text.
  if (i < 0 || i >= static_cast<int32_t>(rooms.size())) return;
  const GalleryRoom* room = rooms[i].Get();
  if (engine::Label* title = roomTitle.Get(); title && roomTitleText) title->text = roomTitleText(i + 1);
  if (engine::Label* caption = roomCaption.Get(); caption && roomCaptionText)
    caption->text = roomCaptionText(room->paintingSlotsFilled, static_cast<int32_t>(room->paintingFrames.size()));
}

void Gallery::RefreshRoomState() { OnScrollRectChangeValue(CurrentRoom()); }
