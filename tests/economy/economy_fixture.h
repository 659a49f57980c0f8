#pragma once
// A fresh store and engine for each economy test, the shipped translation
// table, and a sound player whose list is empty: every play of a sound id
// then leaves the line "Clip <id> not found", which is how the tests see
// which sounds were played.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/game_manager.h"
#include "economy/fresh_store.h"
#include "economy/game_settings.h"
#include "engine/application.h"
#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/node.h"
#include "localization/translation_manager.h"
#include "localization/translation_scriptable_file.h"
#include "ui/sfx.h"
#include "ui/sfx_list.h"

class EconomyTest : public FreshStoreTest {
 protected:
  void SetUp() override {
    FreshStoreTest::SetUp();
    engine::FrameLoop::InitForTests();
    developmentBuild_ = engine::Application::isDevelopmentBuild();
    engine::Application::SetDevelopmentBuild(false);
    TranslationScriptableFile::SetInstance(nullptr);
    TranslationManager::Reset();
    SFXList::SetInstance(std::make_shared<SFXList>());
    engine::Node::Create("SFX")->AddComponent<SFX>();
    GameSettings::SetCoins(0);
    GameManager::SetGameState(GameState::Playing);
  }
  void TearDown() override {
    engine::FrameLoop::InitForTests();
    SFXList::SetInstance(nullptr);
    TranslationManager::Reset();
    TranslationScriptableFile::SetInstance(nullptr);
    GameManager::SetGameState(GameState::NoGame);
    engine::Application::ResetForTests();
    engine::Application::SetDevelopmentBuild(developmentBuild_);
    FreshStoreTest::TearDown();
  }

  static size_t Played(const engine::Log::Capture& capture, std::string_view sfxId) {
    const std::string line = "Clip " + std::string(sfxId) + " not found";
    size_t count = 0;
    for (const engine::LogLine& l : capture.Lines())
      if (l.text == line) ++count;
    return count;
  }

 private:
  bool developmentBuild_ = false;
};
