#pragma once
// The completion screen after a main-mode section: the painting with its
// solved quadrants, the new one ringing in from the centre and, when the
// painting is complete, the high-resolution painting emerging. Its buttons
// play on in the same difficulty, hang the painting in a gallery, or return
// to the main menu.
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "galleries/asset_loader.h"
#include "helpers/game_types.h"

class CanvasTransitionAnimator;
class CompletePortrait;

namespace engine {
class Button;
class Node;
class ParticleEffect;
}  // namespace engine

class CompletePortraitUI : public engine::Component {
 public:
  // Set while authoring.
  engine::Ref<CanvasTransitionAnimator> canvasAnimator;
  engine::Ref<CanvasTransitionAnimator> mainMenuCanvas;
  engine::Ref<engine::Node> completePortraitRoot;
  engine::Ref<engine::Node> sectionCompleteRoot;
  engine::Ref<engine::Button> playNextButton;
  engine::Ref<engine::Button> NewGameButton;
  engine::Ref<engine::Button> AddToGalleryButton;
  engine::Ref<engine::Button> backToMainMenuButton;
  engine::Ref<engine::Button> backToMainMenuButton2;
  engine::Ref<CompletePortrait> completePortrait;
  engine::Ref<engine::ParticleEffect> particles;

  // Raised by Show with its arguments, before the sequence starts, so the
  // screen's own texts and marks can follow the painting.
  engine::Event<const AssetLoader::LevelImage&, PortraitSection, PortraitSection> onShow;

  // Activates the screen and starts the completion sequence with the
  // images' lowRes and highRes. The main-mode finish passes (sections
  // before, new section); the tutorial passes (None, All).
  void Show(const AssetLoader::LevelImage& levelImages, PortraitSection completedSections, PortraitSection newSection);
  // Stops the sequence and fades the screen out.
  void Hide();

  // The completion sequence (Show runs it on this screen).
  engine::Routine CompletionSequence(AssetLoader::LevelImage levelImages, PortraitSection completedSections,
                                     PortraitSection newSection);
  // The sequence started by the last Show; done once it has finished.
  engine::RoutineHandle Sequence() const { return sequence_; }

  // The buttons' actions.
  void PlayNext();
  void AddToGallery();
  void BackToMainMenu();

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<std::pair<engine::Ref<engine::Button>, engine::EventToken>> bound_;
  engine::RoutineHandle sequence_;
};
