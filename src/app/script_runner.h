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
//   monkey SEED COUNT [SECONDS]            COUNT random actions drawn from SEED
//                                          (taps, button taps, drags, holds, back
//                                          presses, pauses, waits, scene loads),
//                                          or fewer when SECONDS of real time pass;
//                                          what the game holds is logged every 30 s,
//                                          and a timed run ends on the menu, idle
//                                          12 s, with a "monkey memory settled" line
//   quit
//
// Layout coordinates are the 1080 x 1920 reference space (origin bottom left,
// y up); a node target is the centre of its rectangle.
#include <functional>
#include <optional>
#include <random>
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
  // Why a command failed, or nothing when it did its work.
  using Outcome = std::optional<std::string>;
  bool Execute(const Command& c);
  Outcome PointerAt(engine::InputEvent::Type type, const std::string& args);
  Outcome Press(const std::string& args);
  Outcome Move(const std::string& args);
  Outcome Release(const std::string& args);
  Outcome Tap(const std::string& args);
  Outcome Drag(const std::string& args);
  Outcome Wait(const std::string& args);
  Outcome Frames(const std::string& args);
  Outcome Screenshot(const std::string& args);
  Outcome Dump(const std::string& args);
  Outcome Expect(const std::string& args);
  Outcome LogLine(const std::string& args);
  Outcome Quit(const std::string& args);
  Outcome Monkey(const std::string& args);
  void MonkeyStep(std::mt19937_64& rng, long long step);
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
