#pragma once
// The galleries' data and the door to their view. The player owns rooms of
// four frames; each completed painting hangs in the first free frame. The
// manager keeps which rooms exist (their backgrounds) and which paintings
// hang where, stores both after every change, and opens and closes the
// gallery view. One per scene.
//
// A painting that finds every frame taken waits for the next room. It stays
// waiting when the view is closed, and is kept in the store, so a painting
// the player paid for is never lost: the next room added, bought or earned,
// at any later time, receives it first.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/template.h"
#include "engine/texture.h"
#include "progress/level_info.h"

class Gallery;

class GalleriesManager : public engine::Component {
 public:
  static constexpr int32_t MAX_PAINTINGS_PER_ROOM = 4;
  // Rooms on each side of the one in sight whose pictures are kept loaded;
  // one room further on they are let go again, so memory stays bounded
  // however many rooms there are.
  static constexpr int32_t LOADED_NEIGHBOURS = 1;

  static GalleriesManager* Instance() { return instance.Get(); }

  // The gallery view template; `galleryParent` is where copies go (the top
  // level of the scene when empty).
  engine::Template<Gallery> galleryPrefab;
  engine::Ref<engine::Node> galleryParent;
  engine::Ref<Gallery> galleryInstance;

  // Stored: per owned room, in room order, its background index and its paintings.
  std::vector<int32_t> acquiredGalleries;
  std::vector<std::vector<LevelInfo>> savedGalleriesPaintings;
  // Stored: completed paintings waiting for a free frame, oldest first.
  std::vector<LevelInfo> levelsToBeAdded;

  // The painting waiting first, if any.
  std::optional<LevelInfo> levelToBeAdded() const;

  void Save();
  void AddGallery();
  // GalleryPrice coins for a new room; false, changing nothing, when the player has too few.
  bool PurchaseGallery();
  // Hangs `level` in the first free frame; false when there is none (or no level, or no room).
  bool SavePainting(std::optional<LevelInfo> level);
  int32_t GetFirstRoomWithEmptySlot() const;
  void ShowGallery() { ShowGallery(std::nullopt); }
  void ShowGallery(std::optional<LevelInfo> levelToAdd);
  void CloseGallery();
  bool IsGalleryOpen() const { return static_cast<bool>(galleryInstance); }

  // Reads the stored lists again (start-up; tests).
  void Load();
  // Paintings of the open view whose pictures are still to be loaded.
  size_t PendingPictureCount() const { return pending_.size(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Hangs waiting paintings while there are free frames; true when any was hung.
  bool HangWaitingPaintings();
  void SaveWaiting();
  // The view with every room; the pictures of `firstRoom` at once, those of
  // its neighbours in the frames after.
  void BuildView(int32_t firstRoom);
  // While the view is open: the room in sight and its neighbours get their
  // pictures (the room in sight whole, the others one per frame); rooms
  // further away give theirs back.
  engine::Routine KeepPicturesNearby();
  // Loads one pending picture (the whole room when `wholeRoom`); false when none is left there.
  bool LoadPending(int32_t room, bool wholeRoom);
  void ReleaseFarRooms(int32_t current);
  engine::Routine ReleasePictures(std::vector<std::weak_ptr<engine::Texture>> pictures);

  struct PendingPicture {
    int32_t room = 0;
    int32_t slot = 0;
    LevelInfo level;
  };
  std::vector<PendingPicture> pending_;
  // Rooms built without their background yet: (room, background index).
  std::vector<std::pair<int32_t, int32_t>> pendingBackgrounds_;
  // Sets one waiting background: the room's own when `room` waits, else (with
  // `room` < 0) the nearest within reach of `current`. False when none was set.
  bool LoadPendingBackground(int32_t room, int32_t current);
  engine::RoutineHandle loader_;

  inline static engine::Ref<GalleriesManager> instance;
};
