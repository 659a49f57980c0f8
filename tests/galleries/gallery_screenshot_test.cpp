// The gallery as the player sees it, with the shipped art: a room with hung
// paintings and an empty frame, the panel on a full last room, and a
// painting landing in a new room with its sparkles. The pictures land in
// <build>/screenshots/ to be looked at; the checks catch lost paintings,
// frames or texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/game_manager.h"
#include "economy/game_settings.h"
#include "economy/prefs.h"
#include "engine/frame_loop.h"
#include "engine/headless/headless_platform.h"
#include "engine/input/pointer_input.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_image.h"
#include "engine/ui/ui_draw_pass.h"
#include "galleries/asset_loader.h"
#include "galleries/galleries_manager.h"
#include "galleries/gallery.h"
#include "galleries/gallery_keys.h"
#include "galleries/gallery_painting_frame.h"
#include "galleries/gallery_room.h"
#include "localization/translation_manager.h"
#include "localization/translation_scriptable_file.h"
#include "progress/level_history.h"
#include "scenes/gallery_screen.h"
#include "ui/particle_to_texture.h"
#include "ui/scroll_rect_snap.h"
#include "ui/sfx.h"
#include "ui/sfx_list.h"
#include "support/headless.h"

using namespace engine;

namespace {

using test_support::ShotPath;

LevelInfo Painting(LevelDifficulty difficulty, int index) { return LevelInfo(GameMode::Default, difficulty, index); }

class GalleryScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    FrameLoop::InitForTests();
    PointerInput::Reset();
    UiDrawPass::Reset();
    KeyValueStore::SetCurrent(KeyValueStore::CreateInMemory());
    GameSettings::ResetInstance();
    GameSettings::SetMasterVolumeHook([](float) {});
    LevelHistory::Unload();
    TranslationScriptableFile::SetInstance(nullptr);
    TranslationManager::Reset();
    SFXList::SetInstance(std::make_shared<SFXList>());
    Resources::SetRoot("");
    AssetLoader::ResetForTests();
    ParticleToTexture::index = 0;
    GameSettings::SetCoins(1250);
    ASSERT_TRUE(platform.Valid());
    FrameLoop::Init(&platform);
    Node::Create("SFX")->AddComponent<SFX>();
    Node::Create("Game")->AddComponent<Canvas>();
  }
  void TearDown() override {
    FrameLoop::InitForTests();
    SFXList::SetInstance(nullptr);
    TranslationManager::Reset();
    AssetLoader::ResetForTests();
  }

  static void StoreRooms(const std::vector<std::vector<LevelInfo>>& walls) {
    std::vector<int32_t> rooms;
    for (size_t i = 0; i < walls.size(); ++i) rooms.push_back(static_cast<int32_t>(i % 8));
    Prefs::SaveIList(GalleriesManagerKeys::EARNED_GALLERIES, rooms);
    Prefs::SaveIListNested(GalleriesManagerKeys::SAVED_GALLERIES_PAINTINGS, walls);
  }

  std::shared_ptr<Texture> Shoot(const std::string& file) {
    FrameLoop::RequestRedraw();
    FrameLoop::RunFrame();
    auto shot = platform.GetRenderer().ReadPixels();
    EXPECT_TRUE(shot);
    EXPECT_TRUE(platform.GetRenderer().SaveScreenshot(ShotPath(file)));
    for (Label* label : SceneManager::SceneRoot()->GetComponentsInChildren<Label>()) {
      if (FadeGroup::CombinedAlpha(label->node()) == 0) continue;  // a hidden panel, drawn small
      EXPECT_TRUE(label->Fits()) << file << ": " << label->node()->Path() << " \"" << label->text << "\"";
      if (label->node()->GetComponentInParent<Gallery>()) {
        EXPECT_NE(label->text, "") << label->node()->Path();
      }
    }
    return shot;
  }
  // Screen pixel (top-left origin, as in the picture files) at the centre of a frame of the current room.
  static Vector2 FrameCentre(GalleryPaintingFrame* frame) {
    Vector2 p = frame->image->node()->WorldPosition();
    return {p.x, 1920 - p.y};
  }
  static float Distance(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }

  HeadlessPlatform platform{1080, 1920};
};

TEST_F(GalleryScreenshot, ARoomWithThreePaintingsAndAnEmptyFrame) {
  StoreRooms({{Painting(LevelDifficulty::Easy, 4), Painting(LevelDifficulty::Medium, 9), Painting(LevelDifficulty::Hard, 2)},
              {Painting(LevelDifficulty::Easy, 11)},
              {}});
  GalleriesManager* manager = gallery_screen::AddGalleriesManager();
  manager->ShowGallery();
  FrameLoop::RunSeconds(0.5f);
  auto shot = Shoot("gallery-room.png");
  ASSERT_TRUE(shot);
  Gallery* view = manager->galleryInstance.Get();
  ASSERT_EQ(view->rooms.size(), 3u);
  EXPECT_EQ(view->roomTitle->text, "Room 1");
  EXPECT_EQ(view->roomCaption->text, "3 of 4 frames filled");
  // The flat top-left corner of a painting is its paper; its middle is the picture.
  GalleryRoom* room = view->rooms[0].Get();
  for (int slot = 0; slot < 3; ++slot) {
    Vector2 c = FrameCentre(room->paintingFrames[slot].Get());
    auto picture = AssetLoader::GetLevel(manager->savedGalleriesPaintings[0][slot])->highRes;
    Color expected = picture->Sample(0.5f, 0.5f);
    Color seen = shot->GetPixel(static_cast<int>(c.x), shot->height() - 1 - static_cast<int>(c.y));
    EXPECT_LT(Distance(seen, expected), 0.15f) << "painting " << slot << " shows in its frame";
  }
  EXPECT_TRUE(room->paintingFrames[3]->IsEmpty());
  EXPECT_FALSE(view->galleryIsFullAnimator->GetBool("Visible"));

  // A finger flicks the rooms to the left: the next room, and its title.
  auto inject = [](InputEvent::Type type, Vector2 at) {
    InputEvent e;
    e.type = type;
    e.position = at;
    PointerInput::InjectForTests(e);
  };
  inject(InputEvent::Type::PointerDown, {800, 1000});
  FrameLoop::RunFrame();
  for (int i = 1; i <= 5; ++i) {
    inject(InputEvent::Type::PointerMove, {800.f - 40.f * static_cast<float>(i), 1000});
    FrameLoop::RunFrame();
  }
  inject(InputEvent::Type::PointerUp, {600, 1000});
  FrameLoop::RunSeconds(0.5f);
  EXPECT_EQ(view->scrollRectSnap->currentElement(), 1) << "a short flick turns one page";
  EXPECT_EQ(view->roomTitle->text, "Room 2");
  EXPECT_EQ(view->roomCaption->text, "1 of 4 frames filled");
  Shoot("gallery-room-2.png");

  // The third dot (pointer positions count from the bottom; dots 48 px apart around the middle).
  inject(InputEvent::Type::PointerDown, {540 + 48, 272});
  inject(InputEvent::Type::PointerUp, {540 + 48, 272});
  FrameLoop::RunSeconds(0.5f);
  EXPECT_EQ(view->scrollRectSnap->currentElement(), 2) << "a dot jumps to its room";
  // The back button closes the gallery.
  inject(InputEvent::Type::PointerDown, {48 + 66, 1920 - 179});
  inject(InputEvent::Type::PointerUp, {48 + 66, 1920 - 179});
  FrameLoop::RunFrames(2);
  EXPECT_FALSE(manager->IsGalleryOpen());
}

TEST_F(GalleryScreenshot, TheLastRoomFullWithAPaintingWaiting) {
  StoreRooms({{Painting(LevelDifficulty::Easy, 0), Painting(LevelDifficulty::Easy, 1), Painting(LevelDifficulty::Easy, 2),
               Painting(LevelDifficulty::Easy, 3)}});
  GalleriesManager* manager = gallery_screen::AddGalleriesManager();
  manager->ShowGallery(Painting(LevelDifficulty::Medium, 5));
  FrameLoop::RunSeconds(0.6f);
  Shoot("gallery-full.png");
  EXPECT_TRUE(manager->galleryInstance->galleryIsFullAnimator->GetBool("Visible"));
  EXPECT_EQ(manager->levelToBeAdded(), Painting(LevelDifficulty::Medium, 5));

  // Buying the room hangs it there: the moment it lands, with its sparkles.
  manager->galleryInstance->purchaseNewGalleryButton->Press();
  FrameLoop::RunSeconds(0.56f);
  Shoot("gallery-hanging.png");
  EXPECT_EQ(ParticleToTexture::index, 1);
  FrameLoop::RunSeconds(1.5f);
  auto shot = Shoot("gallery-new-room.png");
  EXPECT_EQ(GameSettings::Coins(), 1250 - GameSettings::GalleryPrice());
  EXPECT_EQ(manager->galleryInstance->roomTitle->text, "Room 2");
  EXPECT_EQ(manager->galleryInstance->scrollRectSnap->currentElement(), 1);
}

}  // namespace
