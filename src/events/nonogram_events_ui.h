#pragma once
// The event screen: one postcard per stage in a snapping row, the next
// postcard brought to the middle (after the last win animation of a stage
// just finished has played on its own postcard), and a play button that
// starts the next level. Built afresh from the stored progress each time.
#include <functional>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/template.h"
#include "events/nonogram_event.h"
#include "ui/popup_screen.h"

class NonogramEventPostcard;
class ScrollRectSnap;

namespace engine {
class Button;
class Label;
}  // namespace engine

class NonogramEventsUI : public PopupScreen {
 public:
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Button> closeButton;
  engine::Template<NonogramEventPostcard> postcardPrefab;
  engine::Ref<ScrollRectSnap> postcardsScrollView;
  engine::Ref<engine::Label> eventNameTextComponent;
  NonogramEventPtr nonogramEvent;
  // Authoring's own parts that follow the postcard in the middle (its reward); may be empty.
  std::function<void(NonogramEventsUI&, int stage)> showStage;

  // A copy of `screenTemplate` showing `evt`.
  static NonogramEventsUI* Instantiate(const engine::Template<NonogramEventsUI>& screenTemplate,
                                       const NonogramEventPtr& evt);
  void SetEvent(const NonogramEventPtr& evt);
  void StartNextStage(const NonogramEventPtr& evt);
  engine::Routine SnapRoutine(int stageId, bool needToWaitForCompletedAnim);

  const std::vector<engine::Ref<NonogramEventPostcard>>& postcards() const { return postcards_; }

 protected:
  void Awake() override;
  void OnClose() override;
  void OnDestroy() override;

 private:
  std::vector<engine::Ref<NonogramEventPostcard>> postcards_;
  engine::Event<>::Subscription play_, close_;
  engine::Event<int32_t>::Subscription snapped_;
};
