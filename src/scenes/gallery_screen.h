#pragma once
// Authoring of the gallery: the view (top bar with the balance, the rooms as
// snapping pages, the room's number and filled frames, page dots, the
// new-room button and the panel that appears when the last room is full),
// the room template with its background card and four frames, the frame's
// hanging burst, and the manager that opens it all.
//
// The Game scene mounts the manager with AddGalleriesManager; the view is
// made on demand (ShowGallery) from GalleryTemplate, or built directly under
// any parent with BuildGalleryView.
#include <functional>

#include "engine/template.h"
#include "services/ads.h"

namespace engine {
class Node;
}
class Gallery;
class GalleriesManager;
class GalleryRoom;
class ParticleImage;
class ParticleToTexture;

namespace gallery_screen {

// Above the game's screens, below the popups.
constexpr int GALLERY_SORT_ORDER = 50;

// Text ids the gallery shows beside the table's own ones.
constexpr const char* ROOM_TITLE_ID = "gallery-room";             // "Room $"
constexpr const char* ROOM_CAPTION_ID = "gallery-frames-filled";  // "$ of $ frames filled"
constexpr const char* EMPTY_FRAME_ID = "gallery-empty-frame";     // "Empty frame"
constexpr const char* NEW_ROOM_ID = "new-room";                   // "New room"

struct Options {
  // Shown while the advert for a free room loads.
  Ads::LoadingScreen loadingScreen;
  // Called with the missing coins when the new-room button finds too few
  // (the not-enough-coins popup); nothing visible happens when unset.
  std::function<void(int neededCoins)> onNotEnoughCoins;
};

// The economy's loading screen and not-enough-coins popup.
Options DefaultOptions();

// The whole view under `parent`; with no parent, at the top level of the
// scene with its own canvas drawn above the game.
Gallery* BuildGalleryView(engine::Node* parent, const Options& options = DefaultOptions());
engine::Template<Gallery> GalleryTemplate(Options options = DefaultOptions());

engine::Template<GalleryRoom> RoomTemplate();
// Gold and white sparkles bursting from a frame as its painting lands.
engine::Template<ParticleImage> PaintingBurstTemplate();
engine::Template<ParticleToTexture> PaintingSparklesEffect();

// The manager on a new node under `parent` (the scene root when null), with
// the view template; views open under `viewParent` (the scene's top level
// when null).
GalleriesManager* AddGalleriesManager(engine::Node* parent = nullptr, engine::Node* viewParent = nullptr,
                                      Options options = DefaultOptions());

}  // namespace gallery_screen
