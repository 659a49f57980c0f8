/*
 * Builds a small world for gallery tests: picture files on disk, an empty store, and templates for
 * a gallery, its rooms and their burst effects. SetUp writes the files and points Resources at
 * them, MakeManager then hands TestGallery to a GalleriesManager, and each template calls the one
 * below it when instantiated. Much of the state involved is static, such as settings, sound list,
 * resource root and asset cache, so both SetUp and TearDown reset it. Helpers read back what a
 * test caused through the store and the log.
 */
#pragma once
// A fresh engine, store and asset folder for each gallery test: three room
// backgrounds and small level pictures in a temporary folder, an empty sound
// list (every play leaves the line "Clip <id> not found", which is how the
// tests see sounds), and a bare gallery view with four frames per room, so
// that the tests are about the galleries and not about the screen's art.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "temp_dir.h"
#include "core/game_manager.h"
#include "engine/key_value_store.h"
#include "progress/level_history.h"
#include "economy/game_settings.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/particle_effect.h"
#include "engine/ui/texture_image.h"
#include "engine/ui/ui_test_support.h"
#include "galleries/asset_loader.h"
#include "galleries/galleries_manager.h"
#include "galleries/gallery.h"
#include "galleries/gallery_painting_frame.h"
#include "galleries/gallery_room.h"
#include "services/rewarded_offers.h"
#include "ui/children_listener.h"
#include "ui/particle_image.h"
#include "ui/particle_to_texture.h"
#include "ui/scroll_rect_snap.h"
#include "ui/sfx.h"
#include "ui/sfx_list.h"

namespace gallery_test {

namespace fs = std::filesystem;
using namespace engine;

// Rooms and the viewport share this size, so exactly one room fills the view at a time.
constexpr float ROOM_WIDTH = 1080;
constexpr float ROOM_HEIGHT = 800;

inline Template<ParticleToTexture> TestBurstEffect() {
  return Template<ParticleToTexture>([](Node* parent) {
    Node* root = Node::Create("Burst", parent);
    auto* camera = root->AddComponent<Camera>();
    auto* fx = Node::Create("Effect", root)->AddComponent<ParticleEffect>();
    // Kept short so tests need not wait long: all five particles start at time 0 and live at most
    // 0.3 seconds. The fixed seed makes every run the same.
    fx->duration = 0.1f;
    fx->bursts = {{0, 5}};
    fx->startLifetime = {0.2f, 0.3f};
    fx->randomSeed = 3;
    auto* effect = root->AddComponent<ParticleToTexture>();
    effect->camera = camera;
    effect->effect = fx;
    return effect;
  });
}

inline Template<ParticleImage> TestBurst() {
  return Template<ParticleImage>([](Node* parent) {
    Node* n = Node::Create("Sparkles", parent);
    // The node stays inactive until all fields are set, because playOnAwake would otherwise start
    // the burst before it has its image and effect.
    n->SetActive(false);
    n->rect.sizeDelta = {100, 100};
    auto* burst = n->AddComponent<ParticleImage>();
    burst->image = n->AddComponent<TextureImage>();
    burst->particleToTexture = TestBurstEffect();
    burst->playOnAwake = true;
    burst->autoDestroy = true;
    burst->autoScale = false;
    n->SetActive(true);
    return burst;
  });
}

inline Template<GalleryRoom> TestRoom() {
  return Template<GalleryRoom>([](Node* parent) {
    Node* n = Node::Create("Room", parent);
    n->rect.sizeDelta = {ROOM_WIDTH, ROOM_HEIGHT};
    auto* room = n->AddComponent<GalleryRoom>();
    room->background = n->AddComponent<Image>();
    for (int i = 0; i < 4; ++i) {
      Node* f = Node::Create("Frame " + std::to_string(i), n);
      // Fills the room left to right, then top to bottom: frame 0 at (-250, 200), 1 at (250, 200),
      // 2 at (-250, -200), 3 at (250, -200). At 300 square they neither overlap nor leave the 1080
      // by 800 room.
      f->rect.Place({0.5f, 0.5f}, {i % 2 == 0 ? -250.f : 250.f, i < 2 ? 200.f : -200.f}, {300, 300});
      auto* frame = f->AddComponent<GalleryPaintingFrame>();
      frame->frame = f->AddComponent<Image>();
      // Two separate blank sprites, so a filled and an empty frame can be told apart by pointer
      // although neither shows anything.
      frame->frameSprite = std::make_shared<Sprite>();
      frame->emptyFrameSprite = std::make_shared<Sprite>();
      Node* painting = Node::Create("Painting", f);
      painting->rect.Stretch(20, 20, 20, 20);
      frame->image = painting->AddComponent<TextureImage>();
      frame->particleImage = TestBurst();
      room->paintingFrames.push_back(frame);
    }
    return room;
  });
}

inline Template<Gallery> TestGallery() {
  return Template<Gallery>([](Node* parent) {
    Node* root = Node::Create("Gallery", parent);
    // Inactive while it is being built, so that the gallery wakes only when its scroll view,
    // buttons and animator are all connected.
    root->SetActive(false);
    root->rect.Stretch();
    auto* gallery = root->AddComponent<Gallery>();
    gallery->galleryRoomPrefab = TestRoom();
    Node* viewport = Node::Create("Rooms", root);
    viewport->rect.Place({0.5f, 0.5f}, {0, 0}, {ROOM_WIDTH, ROOM_HEIGHT});
    viewport->AddComponent<Image>();
    viewport->AddComponent<Mask>();
    Node* content = Node::Create("Content", viewport);
    // Anchor and pivot sit at the left edge, so the strip grows to the right as rooms are added
    // and the first room keeps its place.
    content->rect.Place({0, 0.5f}, {0, 0}, {ROOM_WIDTH, ROOM_HEIGHT}, {0, 0.5f});
    content->AddComponent<HorizontalLayout>();
    auto* fitter = content->AddComponent<ContentSizeFitter>();
    // The width follows the rooms laid out side by side, while the height stays as placed above.
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::Unconstrained;
    auto* snap = viewport->AddComponent<ScrollRectSnap>();
    snap->vertical = false;
    snap->content = content;
    // The listener sits on the node that holds the rooms, since it is that node's children that
    // change when a room is added.
    snap->contentChildrenListener = content->AddComponent<ChildrenListener>();
    gallery->scrollRectSnap = snap;
    auto button = [root](const char* name, Vector2 at) {
      Node* n = Node::Create(name, root);
      n->rect.Place({0.5f, 0.5f}, at, {200, 120});
      n->AddComponent<Image>();
      return n->AddComponent<Button>();
    };
    gallery->backButton = button("Back", {-400, 850});
    gallery->purchaseNewGalleryButton = button("NewRoom", {0, -850});
    gallery->seeAdsButton = button("SeeAds", {0, -600});
    Node* full = Node::Create("Full", root);
    auto* animator = full->AddComponent<Animator>();
    animator->AddState("Hidden", 0.1f);
    animator->AddState("Shown", 0.1f);
    // A single bool drives both directions, and the states last 0.1 seconds so that the notice
    // settles quickly.
    animator->AddTransition("Hidden", "Shown").WhenBool("Visible", true);
    animator->AddTransition("Shown", "Hidden").WhenBool("Visible", false);
    gallery->galleryIsFullAnimator = animator;
    root->SetActive(true);
    return gallery;
  });
}

class GalleryTest : public engine::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ClearStore();
    // This setting belongs to the whole process, so the value found here is kept and put back in
    // TearDown.
    developmentBuild_ = Application::isDevelopmentBuild();
    Application::SetDevelopmentBuild(false);
    GameManager::SetGameState(GameState::NoGame);
    SFXList::SetInstance(std::make_shared<SFXList>());
    Node::Create("SFX")->AddComponent<SFX>();
    // A static counter; starting it at 0 keeps a test's result independent of how many bursts
    // earlier tests made.
    ParticleToTexture::index = 0;

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = test_support::MakeTempDir(std::string("gallery_test_") + info->test_suite_name() + "_" + info->name());
    fs::create_directories(root / "Galleries");
    std::string list;
    for (int i = 0; i < backgrounds; ++i) {
      std::string name = "Galleries/room-" + std::to_string(i);
      // The red part rises by 0.1 with each index, so the backgrounds differ in content as well as
      // in name.
      ASSERT_TRUE(Resources::SavePng(Texture(8, 8, Color(0.1f * static_cast<float>(i), 0.5f, 0.5f, 1)),
                                     (root / (name + ".png")).string()));
      // A comma goes before each entry but the first, which keeps the JSON valid for any count;
      // with no backgrounds the array is simply empty.
      list += (i ? ",\"" : "\"") + name + ".png\"";
    }
    Write("Galleries/ArtGalleryReference.json", "{\"sprite\":[" + list + "]}");
    for (const char* difficulty : {"Easy", "Medium", "Hard"})
      for (int i = 0; i < 12; ++i) AddLevel(difficulty, i);
    // The root is set only after all files are written, and the loader is reset last so that it
    // looks at this folder afresh.
    Resources::SetRoot(root.string());
    AssetLoader::ResetForTests();
  }

  void TearDown() override {
    FrameLoop::InitForTests();  // views and the manager go first
    SFXList::SetInstance(nullptr);
    RewardedOffers::unlockGalleryRoom = nullptr;
    Resources::SetRoot("");
    AssetLoader::ResetForTests();
    Application::ResetForTests();
    // Comes after ResetForTests, so that the value saved in SetUp is the one that remains.
    Application::SetDevelopmentBuild(developmentBuild_);
    ClearStore();
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // stop the rest of the teardown.
    fs::remove_all(root, ignored);
    UiTest::TearDown();
  }

  static void ClearStore() {
    // The new store is installed before the settings and the level history are dropped, so that
    // whatever they read next comes from it and not from the old one.
    KeyValueStore::SetCurrent(KeyValueStore::CreateInMemory());
    GameSettings::ResetInstance();
    GameSettings::SetMasterVolumeHook([](float) {});
    LevelHistory::Unload();
  }

  void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }

  void AddLevel(const char* difficulty, int index) {
    std::string path = AssetLoader::GetLevelPath(GameMode::Default, LevelDifficultyOf(difficulty), index);
    fs::create_directories(root / "Levels" / path);
    // The index is taken modulo 10 to keep blue between 0 and 0.9; levels 0 and 10 therefore look
    // alike.
    Texture picture(4, 4, Color(0.2f, 0.3f, 0.1f * static_cast<float>(index % 10), 1));
    // A failed ASSERT leaves only this function, which must return void for it to compile; the
    // loop in SetUp goes on to the next level.
    ASSERT_TRUE(Resources::SavePng(picture, (root / "Levels" / path / "lowRes.png").string()));
    ASSERT_TRUE(Resources::SavePng(picture, (root / "Levels" / path / "highRes.png").string()));
    Write("Levels/" + path + ".json", "{\"type\":\"LevelImagesReference\",\"lowRes\":\"Levels/" + path +
                                          "/lowRes\",\"highRes\":\"Levels/" + path + "/highRes\"}");
  }
  static LevelDifficulty LevelDifficultyOf(std::string_view name) {
    if (name == "Easy") return LevelDifficulty::Easy;
    if (name == "Medium") return LevelDifficulty::Medium;
    // Any other name counts as Hard, so a misspelt difficulty raises no error.
    return LevelDifficulty::Hard;
  }

  // A manager as the scene makes it: settings first, then it wakes.
  GalleriesManager* MakeManager() {
    Node* n = Node::Create("Galleries");
    // Adding the component to an inactive node delays its waking until the template and the parent
    // are set; it reads the store then, so tests prepare stored data before calling this.
    n->SetActive(false);
    auto* manager = n->AddComponent<GalleriesManager>();
    manager->galleryPrefab = TestGallery();
    manager->galleryParent = canvasNode;
    n->SetActive(true);
    return manager;
  }
  // Destroys the manager at once, as leaving the scene would.
  static void DropManager(GalleriesManager* manager) {
    if (manager) Node::DestroyImmediate(manager->node());
  }

  static LevelInfo Painting(int index, LevelDifficulty difficulty = LevelDifficulty::Easy) {
    return LevelInfo(GameMode::Default, difficulty, index);
  }
  // The fallback text tells a missing key from one stored with an empty value.
  static std::string Stored(std::string_view key) { return KeyValueStore::Current().GetString(key, "<absent>"); }
  static size_t Played(const Log::Capture& capture, std::string_view sfxId) {
    // The whole line has to match, so an id that is only part of a longer one is not counted.
    const std::string line = "Clip " + std::string(sfxId) + " not found";
    size_t count = 0;
    for (const LogLine& l : capture.Lines())
      if (l.text == line) ++count;
    return count;
  }
  // Lets routines, glides and hanging animations finish.
  static void Settle(float seconds = 1.5f) { FrameLoop::RunSeconds(seconds); }

  // Read only while SetUp runs; a test that changes it has to run TearDown and SetUp again for the
  // change to reach the files.
  int backgrounds = 3;
  fs::path root;

 private:
  bool developmentBuild_ = false;
};

}  // namespace gallery_test
