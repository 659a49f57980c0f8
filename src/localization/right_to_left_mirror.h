#pragma once
// Puts its node on the other side of its parent while the language reads
// right to left (Arabic): anchors, pivot and position mirrored (labels align
// to the right of themselves already, by their text's direction). Back arrows, the top bar and the order of
// the controls go this way; the board and its clues never carry one.
#include "engine/component.h"
#include "engine/event.h"

class RightToLeftMirror : public engine::Component {
 public:
  // Mirrors or restores the node to match the current language.
  void Apply();
  bool Mirrored() const { return mirrored_; }

 protected:
  void OnEnable() override;
  void OnDisable() override { changed_.Reset(); }

 private:
  void Flip();
  bool mirrored_ = false;
  engine::Event<>::Subscription changed_;
};
