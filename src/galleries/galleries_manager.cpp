#include "galleries/galleries_manager.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "economy/coins_manager.h"
#include "economy/game_settings.h"
#include "economy/prefs.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/ui/texture_image.h"
#include "galleries/asset_loader.h"
#include "galleries/gallery.h"
#include "galleries/gallery_keys.h"
#include "galleries/gallery_painting_frame.h"
#include "galleries/gallery_room.h"
#include "helpers/singleton.h"
#include "services/rewarded_offers.h"
#include "ui/scroll_rect_snap.h"
#include "ui/sfx.h"

using engine::Log;

namespace {
engine::TexturePtr PaintingPicture(const LevelInfo& level) {
  auto pictures = AssetLoader::GetLevel(level);
  if (!pictures || !pictures->highRes) return nullptr;
  // Decoded now, one painting a frame, not all on the frame that shows them.
  pictures->highRes->MakePixelsNow();
  return pictures->highRes;
}
}  // namespace

std::optional<LevelInfo> GalleriesManager::levelToBeAdded() const {
  if (levelsToBeAdded.empty()) return std::nullopt;
  return levelsToBeAdded.front();
}

void GalleriesManager::Awake() {
  if (!ClaimSceneInstance(instance, this)) {
    Log::Error("Multiple galleriesManager instances", this);
    engine::Node::Destroy(node());
    return;
  }
  RewardedOffers::unlockGalleryRoom = [] {
    if (GalleriesManager* manager = Instance()) manager->AddGallery();
  };
  Load();
}

void GalleriesManager::OnDestroy() {
  if (instance.Get() != this) return;
  instance.Reset();
  RewardedOffers::unlockGalleryRoom = nullptr;
}

void GalleriesManager::Load() {
  acquiredGalleries = Prefs::LoadIList<std::vector<int32_t>>(GalleriesManagerKeys::EARNED_GALLERIES,
                                                             [] { return std::vector<int32_t>{}; });
  savedGalleriesPaintings = Prefs::LoadIListNested<std::vector<LevelInfo>>(
      GalleriesManagerKeys::SAVED_GALLERIES_PAINTINGS, [] { return std::vector<std::vector<LevelInfo>>{}; });
  levelsToBeAdded = Prefs::LoadIList<std::vector<LevelInfo>>(GalleriesManagerKeys::LEVELS_TO_BE_ADDED,
                                                             [] { return std::vector<LevelInfo>{}; });

  // The two lists go together, one entry per room. If storage lost part of
  // one, keep every painting: rooms without a background get the next one in
  // the cycle, rooms without paintings an empty wall.
  if (acquiredGalleries.size() != savedGalleriesPaintings.size()) {
    Log::Warning("Gallery rooms and their paintings do not match (" + std::to_string(acquiredGalleries.size()) +
                     " rooms, " + std::to_string(savedGalleriesPaintings.size()) + " walls); filling in the gaps",
                 this);
    const int32_t backgrounds = AssetLoader::GalleryBackgroundCount();
    while (acquiredGalleries.size() < savedGalleriesPaintings.size()) {
      int32_t next = acquiredGalleries.empty() || backgrounds <= 0 ? 0 : (acquiredGalleries.back() + 1) % backgrounds;
      acquiredGalleries.push_back(std::max(0, next));
    }
    savedGalleriesPaintings.resize(acquiredGalleries.size());
  }
  if (acquiredGalleries.empty()) AddGallery();  // the first room is free
}

void GalleriesManager::Save() {
  Prefs::SaveIList(GalleriesManagerKeys::EARNED_GALLERIES, acquiredGalleries);
  Prefs::SaveIListNested(GalleriesManagerKeys::SAVED_GALLERIES_PAINTINGS, savedGalleriesPaintings);
}

void GalleriesManager::SaveWaiting() {
  if (levelsToBeAdded.empty()) {
    engine::KeyValueStore::Current().DeleteKey(GalleriesManagerKeys::LEVELS_TO_BE_ADDED);
  } else {
    Prefs::SaveIList(GalleriesManagerKeys::LEVELS_TO_BE_ADDED, levelsToBeAdded);
  }
}

void GalleriesManager::AddGallery() {
  int32_t background = 0;
  if (!acquiredGalleries.empty()) {
    const int32_t backgrounds = AssetLoader::GalleryBackgroundCount();
    // With no background pictures at all the room is still a room: background 0, logged by the loader.
    if (backgrounds > 0) background = ((acquiredGalleries.back() + 1) % backgrounds + backgrounds) % backgrounds;
  }
  acquiredGalleries.push_back(background);
  savedGalleriesPaintings.emplace_back();
  Save();

  if (Gallery* view = galleryInstance.Get()) {
    view->AddGalleryRoom(background);
    view->GoToRoom(static_cast<int32_t>(acquiredGalleries.size()) - 1);
  }
  HangWaitingPaintings();
}

bool GalleriesManager::PurchaseGallery() {
  // The price and the room are stored together: a crash never keeps one without the other.
  engine::KeyValueStore::Transaction transaction;
  if (!CoinsManager::TrySpend(GameSettings::GalleryPrice())) return false;
  AddGallery();
  transaction.Commit();
  SFX::Play("unlock-gallery");
  return true;
}

int32_t GalleriesManager::GetFirstRoomWithEmptySlot() const {
  for (size_t i = 0; i < savedGalleriesPaintings.size() && i < acquiredGalleries.size(); ++i)
    if (savedGalleriesPaintings[i].size() < static_cast<size_t>(MAX_PAINTINGS_PER_ROOM)) return static_cast<int32_t>(i);
  return -1;
}

bool GalleriesManager::SavePainting(std::optional<LevelInfo> level) {
  if (!level || acquiredGalleries.empty()) return false;
  const int32_t index = GetFirstRoomWithEmptySlot();
  if (index == -1) return false;
  savedGalleriesPaintings[index].push_back(*level);
  Save();

  if (Gallery* view = galleryInstance.Get()) {
    if (index < static_cast<int32_t>(view->rooms.size())) {
      if (GalleryRoom* room = view->rooms[index].Get()) room->AddPaintings({{PaintingPicture(*level), true}});
    }
    view->GoToRoom(index);
  }
  return true;
}

bool GalleriesManager::HangWaitingPaintings() {
  bool hung = false;
  while (!levelsToBeAdded.empty() && GetFirstRoomWithEmptySlot() != -1) {
    LevelInfo level = levelsToBeAdded.front();
    levelsToBeAdded.erase(levelsToBeAdded.begin());
    // Off the waiting list in the store before it hangs, so it can never hang twice.
    SaveWaiting();
    SavePainting(level);
    hung = true;
  }
  return hung;
}

void GalleriesManager::BuildView(int32_t firstRoom) {
  Gallery* view = galleryPrefab.Instantiate(galleryParent.Get());
  if (!view) {
    Log::Error("The gallery template built nothing", this);
    return;
  }
  galleryInstance = view;
  // Through the manager of the moment: the view may outlive this one.
  view->closeGallery = [] {
    if (GalleriesManager* manager = Instance()) manager->CloseGallery();
  };
  view->purchaseRoom = [] {
    GalleriesManager* manager = Instance();
    return !manager || manager->PurchaseGallery();
  };
  pending_.clear();
  pendingBackgrounds_.clear();
  for (size_t i = 0; i < acquiredGalleries.size(); ++i) {
    // Only the room in sight decodes its background now; the others follow
    // as they come near, like their paintings.
    const bool inSight = static_cast<int32_t>(i) == firstRoom;
    GalleryRoom* room = view->AddGalleryRoom(acquiredGalleries[i], inSight);
    if (!room) continue;
    if (!inSight) pendingBackgrounds_.emplace_back(static_cast<int32_t>(i), acquiredGalleries[i]);
    const auto& wall = savedGalleriesPaintings[i];
    size_t frames = room->paintingFrames.size();
    if (wall.size() > frames)
      Log::Warning("Room " + std::to_string(i) + " lists " + std::to_string(wall.size()) + " paintings for " +
                       std::to_string(frames) + " frames; showing the first ones",
                   this);
    const size_t shown = std::min(wall.size(), frames);
    if (static_cast<int32_t>(i) == firstRoom) {
      std::vector<std::pair<engine::TexturePtr, bool>> paintings;
      for (size_t j = 0; j < shown; ++j) paintings.emplace_back(PaintingPicture(wall[j]), false);
      room->AddPaintings(paintings);
    } else {
      // Decoding forty pictures would hold up the first frame: the others follow as they come near.
      room->ReservePaintings(static_cast<int32_t>(shown));
      for (size_t j = 0; j < shown; ++j)
        pending_.push_back({static_cast<int32_t>(i), static_cast<int32_t>(j), wall[j]});
    }
  }
  loader_.Stop();
  loader_ = StartRoutine(KeepPicturesNearby());
}

bool GalleriesManager::LoadPending(int32_t room, bool wholeRoom) {
  Gallery* view = galleryInstance.Get();
  bool any = false;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->room != room) {
      ++it;
      continue;
    }
    GalleryPaintingFrame* frame = nullptr;
    if (view && room < static_cast<int32_t>(view->rooms.size()) && view->rooms[room]) {
      auto& frames = view->rooms[room]->paintingFrames;
      if (it->slot < static_cast<int32_t>(frames.size())) frame = frames[it->slot].Get();
    }
    if (frame && frame->IsPending()) frame->Set(PaintingPicture(it->level));
    it = pending_.erase(it);
    any = true;
    if (!wholeRoom) break;
  }
  return any;
}

bool GalleriesManager::LoadPendingBackground(int32_t room, int32_t current) {
  auto chosen = pendingBackgrounds_.end();
  for (auto it = pendingBackgrounds_.begin(); it != pendingBackgrounds_.end(); ++it) {
    if (room >= 0 ? it->first != room : std::abs(it->first - current) > LOADED_NEIGHBOURS) continue;
    if (chosen == pendingBackgrounds_.end() || std::abs(it->first - current) < std::abs(chosen->first - current))
      chosen = it;
  }
  if (chosen == pendingBackgrounds_.end()) return false;
  Gallery* view = galleryInstance.Get();
  if (view && chosen->first < static_cast<int32_t>(view->rooms.size()) && view->rooms[chosen->first])
    view->rooms[chosen->first]->SetBackground(AssetLoader::GetGalleryBackground(chosen->second));
  pendingBackgrounds_.erase(chosen);
  return true;
}

engine::Routine GalleriesManager::KeepPicturesNearby() {
  // Routines run before the frame is drawn: the first frame of the view
  // shows what it has before any further picture is decoded.
  co_await engine::NextFrame{};
  while (true) {
    co_await engine::NextFrame{};
    Gallery* view = galleryInstance.Get();
    if (!view) co_return;
    // The room in sight (the nearest one while a finger drags the pages).
    int32_t current = view->CurrentRoom();
    if (ScrollRectSnap* snap = view->scrollRectSnap.Get(); snap && snap->IsDragging()) {
      int32_t nearest = current;
      engine::Vector2 offset;
      if (snap->GetCloserElement(snap->ElementCount(), nearest, offset)) current = nearest;
    }
    ReleaseFarRooms(current);
    // The room in sight comes in whole: its background and every painting.
    const bool background = LoadPendingBackground(current, current);
    if (LoadPending(current, /*wholeRoom=*/true) || background) continue;
    if (LoadPendingBackground(-1, current)) continue;
    // Otherwise one picture of the nearest neighbour still waiting.
    auto nearest = pending_.end();
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      if (std::abs(it->room - current) > LOADED_NEIGHBOURS) continue;
      if (nearest == pending_.end() || std::abs(it->room - current) < std::abs(nearest->room - current)) nearest = it;
    }
    if (nearest != pending_.end()) LoadPending(nearest->room, /*wholeRoom=*/false);
  }
}

void GalleriesManager::ReleaseFarRooms(int32_t current) {
  Gallery* view = galleryInstance.Get();
  if (!view) return;
  std::vector<LevelInfo> released;
  std::vector<std::weak_ptr<engine::Texture>> pictures;
  const int32_t rooms = static_cast<int32_t>(std::min(view->rooms.size(), savedGalleriesPaintings.size()));
  for (int32_t r = 0; r < rooms; ++r) {
    // One room of slack, so that paging back and forth does not load and drop the same pictures.
    if (std::abs(r - current) <= LOADED_NEIGHBOURS + 1 || !view->rooms[r]) continue;
    auto& frames = view->rooms[r]->paintingFrames;
    const auto& wall = savedGalleriesPaintings[r];
    for (int32_t slot = 0; slot < static_cast<int32_t>(frames.size()) && slot < static_cast<int32_t>(wall.size()); ++slot) {
      GalleryPaintingFrame* frame = frames[slot].Get();
      if (!frame || frame->IsEmpty() || frame->IsPending() || frame->IsAnimating()) continue;
      if (frame->image && frame->image->texture) pictures.push_back(frame->image->texture);
      frame->SetPending();
      pending_.push_back({r, slot, wall[slot]});
      released.push_back(wall[slot]);
    }
  }
  if (released.empty()) return;
  // Unloaded unless a frame still in sight shows the same painting.
  for (const LevelInfo& level : released) {
    bool shown = false;
    for (int32_t r = 0; r < rooms && !shown; ++r) {
      if (!view->rooms[r]) continue;
      const auto& frames = view->rooms[r]->paintingFrames;
      const auto& wall = savedGalleriesPaintings[r];
      for (size_t slot = 0; slot < frames.size() && slot < wall.size(); ++slot) {
        const GalleryPaintingFrame* frame = frames[slot].Get();
        if (frame && !frame->IsEmpty() && !frame->IsPending() && wall[slot].difficulty() == level.difficulty() &&
            wall[slot].index() == level.index()) {
          shown = true;
          break;
        }
      }
    }
    if (!shown) AssetLoader::UnloadLevel(level);
  }
  StartRoutine(ReleasePictures(std::move(pictures)));
}

void GalleriesManager::ShowGallery(std::optional<LevelInfo> levelToAdd) {
  if (!galleryInstance) {
    // The room the view will show first: where a new painting goes, the last
    // room when one is waiting for a frame, else the first.
    int32_t first = 0;
    if (levelToAdd || !levelsToBeAdded.empty()) {
      first = GetFirstRoomWithEmptySlot();
      if (first < 0) first = static_cast<int32_t>(acquiredGalleries.size()) - 1;
    }
    BuildView(first);
  }
  // Paintings left waiting earlier come first, wherever a frame is free now.
  HangWaitingPaintings();
  if (levelToAdd && !SavePainting(levelToAdd)) {
    levelsToBeAdded.push_back(*levelToAdd);
    SaveWaiting();
  }
  // Something is waiting for a room: show the last one, where the full panel offers a new one.
  if (Gallery* view = galleryInstance.Get(); view && !levelsToBeAdded.empty()) view->GoToRoom(Gallery::LAST_ROOM);
}

void GalleriesManager::CloseGallery() {
  Gallery* view = galleryInstance.Get();
  if (!view) return;
  // The view goes at the end of the frame; let go of its pictures now so the
  // unloading below can free them.
  std::vector<std::weak_ptr<engine::Texture>> pictures;
  for (auto& room : view->rooms) {
    if (!room) continue;
    for (auto& frame : room->paintingFrames) {
      if (!frame || !frame->image) continue;
      if (frame->image->texture) pictures.push_back(frame->image->texture);
      frame->image->texture.reset();
    }
  }
  view->node()->SetActive(false);
  engine::Node::Destroy(view->node());
  galleryInstance.Reset();
  pending_.clear();
  pendingBackgrounds_.clear();

  // Each painting once, even when the same picture hangs twice.
  std::set<std::pair<LevelDifficulty, int>> unloaded;
  for (const auto& wall : savedGalleriesPaintings)
    for (const LevelInfo& level : wall)
      if (unloaded.insert({level.difficulty(), level.index()}).second) AssetLoader::UnloadLevel(level);
  // The room backgrounds too: kept, ten rooms' would stay at 45 MB, and the
  // room in sight decodes again well within a cold open's time.
  AssetLoader::UnloadGalleryBackgrounds(pictures);
  StartRoutine(ReleasePictures(std::move(pictures)));
}

engine::Routine GalleriesManager::ReleasePictures(std::vector<std::weak_ptr<engine::Texture>> pictures) {
  // The frames drawn last still hold what they showed, so the unloading above
  // could not free those pictures yet; a few frames on it can.
  constexpr int MAX_FRAMES = 10;
  auto anyAlive = [&pictures] {
    return std::any_of(pictures.begin(), pictures.end(), [](const auto& p) { return !p.expired(); });
  };
  for (int frame = 0; frame < MAX_FRAMES && anyAlive(); ++frame) {
    co_await engine::NextFrame{};
    engine::Resources::UnloadUnusedAssets();
  }
}
