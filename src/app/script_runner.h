#pragma once
// Headless automation: a small line-based script of pointer actions, waits,
// screenshots and state dumps. One command per line; '#' starts a comment.
//
//   press X Y | move X Y | release X Y     pointer at layout coordinates
//   tap X Y | tap @Path/Of/Node            press, then release a frame later
//   drag X Y -> X Y [SECONDS]              press, glide (default 0.2 s), release
//   drag @Path -> @Path [SECONDS]
//   wait SECONDS | frames N                let the game run
//   screenshot FILE.png                    the current frame
//   dump FILE.json                         scene tree and every stored key
//   expect @Path                           fail unless that node is active
//   log TEXT                               an information line
//   quit
//
// Layout coordinates are the 1080 x 1920 reference space (origin bottom left,
// y up); a node target is the centre of its rectangle.
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/platform.h"

class ScriptRunner {
 public:
  using Inject = std::function<void(const engine::InputEvent&)>;
  ScriptRunner(Inject inject, engine::Vector2Int screenSize);

  bool LoadFile(const std::string& path);
  bool LoadText(const std::string& text);
  // Runs every command, driving frames itself. False when a command failed.
  bool Run();
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  struct Command {
    int line;
    std::string verb;
    std::string args;
  };
  bool Execute(const Command& c);
  bool ParseTarget(const std::string& text, engine::Vector2& screen, std::string& error) const;
  engine::Vector2 LayoutToScreen(engine::Vector2 layout) const;
  void Pointer(engine::InputEvent::Type type, engine::Vector2 screen);

  Inject inject_;
  engine::Vector2Int screen_;
  std::vector<Command> commands_;
  std::vector<std::string> errors_;
  engine::Vector2 lastPointer_;
  bool quit_ = false;
};
