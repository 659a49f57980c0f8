#pragma once
// What one frame of UI puts on the screen, as a flat list of commands. Two
// lists compare equal exactly when they would draw the same pixels, which is
// how an unchanged screen skips its redraw.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/render_texture.h"
#include "engine/texture.h"

namespace engine {

class Renderer;

struct DrawCommand {
  enum class Kind : uint8_t { Texture, Sprite, Fill, Picture, Layer };
  Kind kind = Kind::Fill;
  bool clipped = false;
  const Texture* texture = nullptr;  // Texture: the picture; Sprite: the sprite's picture
  const Sprite* sprite = nullptr;
  const RenderTexture* picture = nullptr;  // Picture: an off-screen picture
  uint64_t version = 0;              // texture (or picture content) version, or the layer: changed pixels are a change
  Rect src;                          // texture pixels (Texture), sprite rect (Sprite)
  Rect dst;                          // screen pixels
  Rect clip;
  Rect border;                       // sprite border: left, bottom, right, top as x, y, width, height
  Color tint;
  float scale = 1;                   // sprite border scale
  bool operator==(const DrawCommand&) const = default;
  // The screen pixels the command may touch: its rectangle within its clip,
  // widened to whole pixels. Empty when nothing shows.
  Rect Bounds() const;
};

class DrawList {
 public:
  void Clear();
  // Clip applies to the commands added after it until the next SetClip.
  void SetClip(bool clipped, Rect clip) {
    clipped_ = clipped;
    clip_ = clip;
  }
  void AddTexture(const TexturePtr& texture, Rect src, Rect dst, Color tint);
  void AddSprite(const SpritePtr& sprite, Rect dst, Color tint, float scale);
  void AddFill(Rect dst, Color color);
  // An off-screen picture; `contentVersion` changes whenever it is drawn anew.
  void AddPicture(const RenderTexturePtr& picture, uint64_t contentVersion, Rect src, Rect dst, Color tint);
  // A layer the renderer holds (Renderer::BeginLayer), its `src` blended into `dst`.
  void AddLayer(uint64_t layer, Rect src, Rect dst, float alpha);

  const std::vector<DrawCommand>& Commands() const { return commands_; }
  size_t Size() const { return commands_.size(); }
  bool SameAs(const DrawList& other) const { return commands_ == other.commands_; }
  void Execute(Renderer& renderer) const;
  // Only the commands that touch `area` (a partial frame clips them to it).
  void Execute(Renderer& renderer, Rect area) const;
  // Per command: true when opaque pictures drawn after it cover all it
  // could touch, so drawing it changes no pixel. Execute skips those.
  std::vector<bool> HiddenCommands() const;

  // The screen area whose pixels can differ between drawing `before` and
  // drawing this list: outside it both lists put the same commands, in the
  // same order, on every pixel. Empty (zero size) when the lists are equal.
  Rect DamageSince(const DrawList& before) const;
  // The same area as at most `maxAreas` rectangles that do not overlap, so
  // that changes far apart (a square and its row's clue) redraw apart; a
  // picture that changed only in some pixels counts only where they show.
  std::vector<Rect> DamageAreasSince(const DrawList& before, size_t maxAreas = 4) const;

 private:
  // A command of that kind under the clip in force.
  DrawCommand Command(DrawCommand::Kind kind) const {
    DrawCommand c;
    c.kind = kind;
    c.clipped = clipped_;
    c.clip = clipped_ ? clip_ : Rect();
    return c;
  }
  void Append(const DrawCommand& c) {
    commands_.push_back(c);
    hiddenKnown_ = false;
  }
  bool Visible(Rect dst) const;
  void Keep(const std::shared_ptr<const void>& p);

  std::vector<DrawCommand> commands_;
  // Holding the pictures keeps their addresses from being reused by a new
  // picture, which would otherwise compare equal to last frame's.
  std::vector<std::shared_ptr<const void>> keepAlive_;
  bool clipped_ = false;
  Rect clip_;
  // HiddenCommands of the list as it stands, while hiddenKnown_.
  mutable std::vector<bool> hidden_;
  mutable bool hiddenKnown_ = false;
};

}  // namespace engine
