#pragma once
// The in-game screen's full-screen control: switches the board's view and
// shows the icon of the view it leads to. The board also leaves the full
// screen on its own (a new level, a restart), so the icon follows the view.
#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/texture.h"

class GameBoardFullScreenTransitioner;

namespace engine {
class Button;
class Image;
}  // namespace engine

class FullScreenButton : public engine::Component {
 public:
  // Set while authoring.
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> icon;
  engine::SpritePtr enterSprite;
  engine::SpritePtr exitSprite;
  engine::Ref<GameBoardFullScreenTransitioner> transitioner;

  void Toggle();

 protected:
  void Awake() override;
  void OnEnable() override {
    Bind();  // a button given after creation
    ShowIcon();
  }
  void LateUpdate() override { ShowIcon(); }
  void OnDestroy() override;

 private:
  void ShowIcon();
  void Bind();
  engine::Ref<engine::Button> bound_;
  engine::EventToken token_ = 0;
};
