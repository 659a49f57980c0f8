#pragma once
// A label that shows the coin balance, kept current while it is enabled.
// With a textString the number goes where its replaceChar marks are
// ("$" in "You have $"); without one the label shows just the number.
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/label.h"

class CoinTextListener : public engine::Component {
 public:
  engine::Ref<engine::Label> text;
  char replaceChar = '$';
  std::string textString;

  void UpdateValue(int value);

 protected:
  // Without a label set, picks up the one on the same node.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::EventToken token_ = 0;
  bool subscribed_ = false;
};
