#pragma once
// The gallery view: the rooms as pages of a snapping view, the buttons to
// leave, to buy a room and to earn one with an advert, and the panel that
// appears on the last room once it is full. GalleriesManager opens and
// closes it, tells it what to show, and sets its two hooks.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/template.h"
#include "engine/texture.h"
#include "services/ads.h"

namespace engine {
class Animator;
class Button;
class Label;
}  // namespace engine
class GalleryRoom;
class ScrollRectSnap;

class Gallery : public engine::Component {
 public:
  // Asks GoToRoom for the last room, whatever their number.
  static constexpr int32_t LAST_ROOM = INT32_MAX;

  engine::Ref<ScrollRectSnap> scrollRectSnap;
  engine::Template<GalleryRoom> galleryRoomPrefab;
  // The panel shown on the last room once it is full; boolean "Visible".
  engine::Ref<engine::Animator> galleryIsFullAnimator;
  engine::Ref<engine::Button> purchaseNewGalleryButton;
  engine::Ref<engine::Button> seeAdsButton;
  engine::Ref<engine::Button> backButton;
  // Shown while an advert loads.
  Ads::LoadingScreen loadingScreenPrefab;
  std::vector<engine::Ref<GalleryRoom>> rooms;

  // Optional captions under the rooms, kept to the current room: its number
  // and how many of its frames hold a painting. They get the room's number
  // (from 1), its filled frames and its frames.
  engine::Ref<engine::Label> roomTitle;
  engine::Ref<engine::Label> roomCaption;
  std::function<std::string(int32_t room)> roomTitleText;
  std::function<std::string(int32_t filled, int32_t frames)> roomCaptionText;

  // Raised with the missing coins when the new-room button finds too few.
  engine::Event<int> onNotEnoughCoins;

  // The back button's way out.
  std::function<void()> closeGallery;
  // The new-room button's purchase; false exactly when the coins fall short.
  std::function<bool()> purchaseRoom;

  void SeeAds();
  // A new room page with `background` and no paintings, appended to `rooms`.
  // Without `showBackground` the page starts bare and the caller sets the
  // background later (decoding every room's picture would hold up the first frame).
  GalleryRoom* AddGalleryRoom(int32_t background, bool showBackground = true);
  void GoToRoom(int32_t i);
  engine::Routine GoToRoomRoutine(int32_t i);
  void OnScrollRectChangeValue(int32_t i);
  // The page the view shows (or is gliding to).
  int32_t CurrentRoom() const;
  // Captions and the full panel again, after a room changed.
  void RefreshRoomState();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Bind();
  void OnPurchaseNewGallery();
  bool bound_ = false;
  engine::Ref<ScrollRectSnap> subscribedTo_;
  engine::EventToken valueToken_ = 0;
};
