#pragma once
// The house network's full-screen advert: a dim over everything, a card with
// a countdown and a progress bar, and a close button. It can be watched to
// the end or closed early; the network turns both into its reports.
//
// It lives on its own canvas, above every game canvas, on a node that
// survives scene changes, and runs on real time: a game that slows or stops
// its clock does not stretch the advert. This class decides what shows and
// when; the widgets themselves are authored with the game's screens, which
// install a layout at start.
#include <functional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"

namespace engine {
class Button;
class FadeGroup;
class Label;
class Node;
}  // namespace engine

// The advert's own texts (the network's, not the game's translation table).
// "$" in countdownText is the number of seconds left.
struct HouseAdvertTexts {
  std::string badge = "TEST ADVERT";
  std::string title = "House advert";
  std::string body = "Watch this short advert to the end to earn your reward.";
  std::string countdownText = "Reward in $ s";
  std::string earnedText = "Reward earned";
  std::string caption = "Close the advert whenever you like";
  std::string earnedCaption = "Close the advert to collect it";
};

// What a layout hands back to the overlay to drive: the close button, the
// texts that change, and the progress bar's fill, which grows from
// emptyWidth to fullWidth as the advert plays.
struct HouseAdvertWidgets {
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Label> countdown;
  engine::Ref<engine::Label> caption;
  engine::Ref<engine::Label> note;
  engine::Ref<engine::Node> progressFill;
  float emptyWidth = 0;
  float fullWidth = 0;
};

class HouseAdvertOverlay : public engine::Component {
 public:
  static constexpr std::string_view NODE_NAME = "HouseAdvert";
  // Above every canvas the game authors.
  static constexpr int SORT_ORDER = 30000;
  static constexpr float FADE_IN_SECONDS = 0.24f;
  static constexpr float FADE_OUT_SECONDS = 0.16f;

  using Texts = HouseAdvertTexts;
  // Builds the widgets under `root` (which already has the canvas and the fade).
  using Layout = std::function<HouseAdvertWidgets(engine::Node* root, const Texts& texts)>;

  // The layout every overlay made from now on is built with. Without one the
  // advert still runs (countdown, reports) but shows nothing.
  static void SetLayout(Layout layout);

  // A persistent node with the advert's widgets, hidden until Open.
  static HouseAdvertOverlay* Create(const Texts& texts = Texts());

  // Shows the advert with a countdown of `seconds` real seconds. `note` is a
  // small line under the caption (the test mode's placement and consent).
  void Open(float seconds, std::string_view note = {});
  // Fades out and hides; reports nothing.
  void Close();

  bool IsOpen() const { return open_; }
  bool WatchedToEnd() const { return watchedToEnd_; }
  float Remaining() const;
  const std::string& Note() const { return note_; }

  // The countdown reached zero.
  engine::Event<> onWatchedToEnd;
  // The player pressed close, with whether the advert was watched to the end.
  engine::Event<bool> onCloseClicked;

  engine::Button* CloseButton() const { return widgets_.closeButton.Get(); }
  engine::Label* CountdownLabel() const { return widgets_.countdown.Get(); }

 protected:
  void Update() override;

 private:
  void Build(const Texts& texts);
  void Refresh();

  Texts texts_;
  engine::Ref<engine::FadeGroup> fade_;
  HouseAdvertWidgets widgets_;
  bool open_ = false;
  bool closing_ = false;
  bool watchedToEnd_ = false;
  float duration_ = 0;
  float elapsed_ = 0;
  float fadeTime_ = 0;
  int shownSeconds_ = -1;
  std::string note_;
};
