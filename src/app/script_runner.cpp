/*
 * Reads a script into commands and plays them against the game, running the frames itself. Run
 * hands each command to Execute, which finds the handler for its verb; handlers that act as a
 * pointer turn a target into a screen position, inject events and then advance the FrameLoop. A
 * handler returns nothing on success or the reason for its failure, which Execute stores in
 * errors_ with the script line. A failed command does not stop the ones after it, but it makes Run
 * return false. Load the text before calling Run.
 */
#include "app/script_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/frame_loop.h"
#include "engine/heap.h"
#include "engine/log.h"
#include "engine/memory_report.h"
#include "engine/node.h"
#include "engine/reference_screen.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/state_dump.h"

using namespace engine;

namespace {
// Removing '\r' matters for scripts with Windows line endings, since getline cuts at '\n' only.
// Text of nothing but blanks gives an empty string; without that early return substr would throw.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}
// out may be written even when the result is false: "1.5s" leaves 1.5 there. Callers must not use
// it after a failure.
bool ParseFloat(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}
}  // namespace

ScriptRunner::ScriptRunner(Inject inject, Vector2Int screenSize) : inject_(std::move(inject)), screen_(screenSize) {}

bool ScriptRunner::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    errors_.push_back("cannot read script " + path);
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadText(ss.str());
}

// Commands are added to those already loaded. Verbs and arguments are not checked here; a mistake
// in them shows up when the command runs.
bool ScriptRunner::LoadText(const std::string& text) {
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    std::string s = raw;
    // A '#' inside a word, as in "tap @Cell#3", stays part of the path; it needs the line start, a
    // blank or a tab before it to open a comment.
    if (auto hash = s.find('#'); hash != std::string::npos && (hash == 0 || s[hash - 1] == ' ' || s[hash - 1] == '\t'))
      s = s.substr(0, hash);
    s = Trim(s);
    if (s.empty()) continue;
    auto space = s.find(' ');
    // "tap 540 960" becomes the verb "tap" and the arguments "540 960". Without a blank, substr(0,
    // npos) takes the whole line as the verb.
    commands_.push_back({line, s.substr(0, space), space == std::string::npos ? "" : Trim(s.substr(space + 1))});
  }
  return true;
}

// Both axes use the smaller of the two ratios. On a 540 x 1200 screen they are 0.5 and 0.625, so
// layout (540, 960) becomes (270, 480).
Vector2 ScriptRunner::LayoutToScreen(Vector2 layout) const {
  // The canvas fits the whole reference screen.
  float scale = std::min(screen_.x / static_cast<float>(REFERENCE_WIDTH), screen_.y / static_cast<float>(REFERENCE_HEIGHT));
  return layout * scale;
}

// A node is looked up when the command runs, so it must exist at that moment. screen is set only
// on success and error only on failure.
bool ScriptRunner::ParseTarget(const std::string& text, Vector2& screen, std::string& error) const {
  std::string t = Trim(text);
  if (!t.empty() && t[0] == '@') {
    Node* node = Node::Find(t.substr(1));
    if (!node) {
      error = "no node at " + t.substr(1);
      return false;
    }
    // The rectangle's centre is used as it stands; only typed coordinates go through
    // LayoutToScreen.
    screen = node->WorldRect().center();
    return true;
  }
  std::istringstream in(t);
  std::string xs, ys, rest;
  in >> xs >> ys;
  // Anything after the two numbers makes the target invalid. Drag relies on this to tell a
  // duration from a coordinate.
  std::getline(in, rest);
  float x, y;
  if (!ParseFloat(xs, x) || !ParseFloat(ys, y) || !Trim(rest).empty()) {
    error = "expected X Y or @Path, got '" + t + "'";
    return false;
  }
  screen = LayoutToScreen({x, y});
  return true;
}

// Every event uses pointer 0, so a script acts with a single finger. No frame is run here: callers
// advance the loop themselves, which puts the press and the release in different frames.
void ScriptRunner::Pointer(InputEvent::Type type, Vector2 screen) {
  InputEvent e;
  e.type = type;
  e.pointerId = 0;
  e.position = screen;
  lastPointer_ = screen;
  inject_(e);
}

bool ScriptRunner::Execute(const Command& c) {
  // The verbs of the script language, each with what it does.
  struct Verb {
    std::string_view name;
    Outcome (ScriptRunner::*run)(const std::string& args);
  };
  // A new verb needs an entry here and a member function with the same signature.
  static constexpr Verb VERBS[] = {
      {"press", &ScriptRunner::Press}, {"move", &ScriptRunner::Move},
      {"release", &ScriptRunner::Release}, {"tap", &ScriptRunner::Tap},
      {"drag", &ScriptRunner::Drag}, {"wait", &ScriptRunner::Wait},
      {"frames", &ScriptRunner::Frames}, {"screenshot", &ScriptRunner::Screenshot},
      {"dump", &ScriptRunner::Dump}, {"expect", &ScriptRunner::Expect},
      {"log", &ScriptRunner::LogLine}, {"quit", &ScriptRunner::Quit},
      {"monkey", &ScriptRunner::Monkey},
  };
  const auto* verb = std::find_if(std::begin(VERBS), std::end(VERBS), [&](const Verb& v) { return v.name == c.verb; });
  const Outcome failure = verb == std::end(VERBS) ? Outcome("unknown command '" + c.verb + "'") : (this->*verb->run)(c.args);
  // An Outcome that holds text is a failure, so this test reads the other way round from a bool.
  // An unknown verb takes the same path as a handler that failed.
  if (!failure) return true;
  errors_.push_back("script line " + std::to_string(c.line) + ": " + *failure);
  Log::Error(errors_.back());
  return false;
}

ScriptRunner::Outcome ScriptRunner::PointerAt(InputEvent::Type type, const std::string& args) {
  Vector2 p;
  std::string error;
  // A bad target returns before anything is injected, and no frame passes.
  if (!ParseTarget(args, p, error)) return error;
  Pointer(type, p);
  FrameLoop::RunFrame();
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Press(const std::string& args) { return PointerAt(InputEvent::Type::PointerDown, args); }
ScriptRunner::Outcome ScriptRunner::Move(const std::string& args) { return PointerAt(InputEvent::Type::PointerMove, args); }
ScriptRunner::Outcome ScriptRunner::Release(const std::string& args) { return PointerAt(InputEvent::Type::PointerUp, args); }

// The target is resolved once, before the press, so the release lands on the same point even if
// the node moves or disappears in between.
ScriptRunner::Outcome ScriptRunner::Tap(const std::string& args) {
  Vector2 p;
  std::string error;
  if (!ParseTarget(args, p, error)) return error;
  Pointer(InputEvent::Type::PointerDown, p);
  FrameLoop::RunFrame();
  Pointer(InputEvent::Type::PointerUp, p);
  FrameLoop::RunFrame();
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Drag(const std::string& args) {
  auto arrow = args.find("->");
  if (arrow == std::string::npos) return "drag needs FROM -> TO";
  std::string from = args.substr(0, arrow), to = Trim(args.substr(arrow + 2));
  float seconds = 0.2f;
  // An optional duration follows the target; node paths may contain blanks.
  if (auto last = to.rfind(' '); last != std::string::npos) {
    float s;
    std::string tail = to.substr(last + 1);
    Vector2 probe;
    std::string e2;
    // The last word is a duration only if it is a number and the text including it is not a
    // target. In "300 200 0.5" the full text is refused, so 0.5 is the time; "300 200" is a valid
    // target and keeps its 200. A node whose path ends in " 2" also keeps it, as long as that node
    // exists.
    if (ParseFloat(tail, s) && !ParseTarget(to, probe, e2)) {
      seconds = s;
      to = Trim(to.substr(0, last));
    }
  }
  Vector2 a, b;
  std::string error;
  if (!ParseTarget(from, a, error) || !ParseTarget(to, b, error)) return error;
  // One move is sent per fixed step: with a step of 1/64 s, 0.5 s would give 32 moves. A duration
  // of 0 still gives 2.
  int steps = std::max(2, static_cast<int>(seconds / FrameLoop::FixedStep()));
  Pointer(InputEvent::Type::PointerDown, a);
  FrameLoop::RunFrame();
  // Counting from 1 to steps makes the last move arrive at b, where the release follows.
  for (int i = 1; i <= steps; ++i) {
    Pointer(InputEvent::Type::PointerMove, Vector2::Lerp(a, b, static_cast<float>(i) / steps));
    FrameLoop::RunFrame();
  }
  Pointer(InputEvent::Type::PointerUp, b);
  FrameLoop::RunFrame();
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Wait(const std::string& args) {
  float s;
  if (!ParseFloat(args, s) || s < 0) return "wait needs seconds";
  FrameLoop::RunSeconds(s);
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Frames(const std::string& args) {
  float n;
  if (!ParseFloat(args, n) || n < 0) return "frames needs a count";
  // The count is read as a float and cut down, so 2.9 runs 2 frames.
  FrameLoop::RunFrames(static_cast<int>(n));
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Screenshot(const std::string& args) {
  if (args.empty()) return "screenshot needs a file";
  Platform* platform = FrameLoop::GetPlatform();
  // A still screen may draw nothing, so a redraw is requested before the frame that gets saved.
  // Taking a screenshot therefore moves the game on by one frame.
  FrameLoop::RequestRedraw();
  FrameLoop::RunFrame();
  if (!platform || !platform->GetRenderer().SaveScreenshot(args)) return "screenshot failed: " + args;
  Log::Info("screenshot " + args);
  return std::nullopt;
}

// No frame runs here, so the dump shows the state the previous command left.
ScriptRunner::Outcome ScriptRunner::Dump(const std::string& args) {
  std::ofstream out(args);
  if (!out) return "cannot write " + args;
  out << DumpStateJson() << '\n';
  return std::nullopt;
}

// The node is checked once, without waiting. If it appears only after some time, the script needs
// a wait before this command.
ScriptRunner::Outcome ScriptRunner::Expect(const std::string& args) {
  std::string path = Trim(args);
  if (path.empty() || path[0] != '@') return "expect needs @Path";
  Node* n = Node::Find(path.substr(1));
  if (!n || !n->activeInHierarchy()) return "expected an active node at " + path.substr(1);
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::LogLine(const std::string& args) {
  Log::Info("script: " + args);
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Quit(const std::string&) {
  // Only the flag is set; Run tests it after the command returns and skips the rest of the script.
  quit_ = true;
  return std::nullopt;
}

// --- the monkey: seeded random play, for soaks -------------------------------

namespace {
constexpr double MEMORY_REPORT_SECONDS = 30;
// Past the ten seconds after which the renderer lets undrawn pictures go.
constexpr float MONKEY_SETTLE_SECONDS = 12;
}  // namespace

// The seed fixes the random draws, but a run limited by SECONDS may stop after a different number
// of actions on a slower machine. Without SECONDS, or with 0, only COUNT ends it.
ScriptRunner::Outcome ScriptRunner::Monkey(const std::string& args) {
  std::istringstream in(args);
  unsigned long long seed = 0;
  long long count = -1;
  double seconds = 0;
  std::string rest;
  if (!(in >> seed >> count) || count < 0) return "monkey needs SEED COUNT [SECONDS]";
  if (!(in >> seconds)) {
    seconds = 0;
    // The failed read of SECONDS leaves the stream in an error state. Clearing it lets the next
    // read find leftover text, so "7 100 soon" is refused while "7 100" passes.
    in.clear();
  } else if (seconds < 0) {
    return "monkey needs SEED COUNT [SECONDS]";
  }
  if (in >> rest) return "monkey needs SEED COUNT [SECONDS], got '" + args + "'";
  std::mt19937_64 rng(seed);
  const auto begin = std::chrono::steady_clock::now();
  long long step = 0;
  // What the game holds, every half minute of real time and at the end: a
  // soak tells a leak from a cache filling up by these lines.
  double nextReport = MEMORY_REPORT_SECONDS;
  auto reportMemory = [&](double at) {
    Log::Info("monkey memory at " + std::to_string(static_cast<int>(at)) + " s: " + FormatMemory(MeasureMemory()));
  };
  for (; step < count && !quit_; ++step) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // Real time is checked between steps, so the last action may run past the limit.
    if (seconds > 0 && elapsed >= seconds) break;
    if (elapsed >= nextReport) {
      reportMemory(elapsed);
      // The next mark is counted from the previous mark, not from now, so one slow step does not
      // shift all later reports.
      nextReport += MEMORY_REPORT_SECONDS;
    }
    MonkeyStep(rng, step);
    if ((step + 1) % 500 == 0) Log::Info("monkey: " + std::to_string(step + 1) + " actions, scene " + SceneManager::ActiveSceneName());
  }
  reportMemory(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
  if (seconds > 0 && !quit_) {
    // A soak compares what the game holds after the first minute with what
    // it holds at the end; measured at any moment, that depends on the screen
    // in view (a gallery shows megabytes of paintings). So a timed run ends
    // on the menu until the renderer has let go of what is not shown: drawn
    // frames count that time, and a still menu draws none, so it is redrawn.
    // Nor may the figure hang on which screens the run happened to open: each
    // opens once first (a button of the menu pressed, from a fresh menu), so
    // what a screen builds the first time it opens is there at every point.
    SceneManager::Load("Game");
    FrameLoop::RunSeconds(1);
    // Paths are kept rather than Button pointers, because the scene is loaded again before each
    // press and the button has to be found anew.
    std::vector<std::string> menuButtons;
    for (Node* root : {SceneManager::SceneRoot(), SceneManager::PersistentRoot()})
      if (root)
        for (Button* b : root->GetComponentsInChildren<Button>())
          if (b->interactable) menuButtons.push_back(b->node()->Path());
    for (const std::string& path : menuButtons) {
      SceneManager::Load("Game");
      FrameLoop::RunSeconds(1);
      Node* node = Node::Find(path);
      auto* button = node ? node->GetComponent<Button>() : nullptr;
      // The fresh menu may lack this button or have it switched off, in which case it is skipped.
      if (!button || !button->interactable || !node->activeInHierarchy()) continue;
      Log::Debug("monkey settling: tap button " + path);
      const Vector2 centre = node->WorldRect().center();
      Pointer(InputEvent::Type::PointerDown, centre);
      FrameLoop::RunFrame();
      Pointer(InputEvent::Type::PointerUp, centre);
      FrameLoop::RunSeconds(1.5f);
    }
    SceneManager::Load("Game");
    const int frames = static_cast<int>(MONKEY_SETTLE_SECONDS / FrameLoop::FixedStep());
    // RequestRedraw has to come before every frame, so the frames are run one at a time here.
    for (int i = 0; i < frames; ++i) {
      FrameLoop::RequestRedraw();
      FrameLoop::RunFrame();
    }
    Log::Info("monkey memory settled: " + FormatMemory(MeasureMemory()));
    if (const char* profile = std::getenv("NONOGRAM_HEAP_PROFILE"); profile && *profile == '1')
      if (!PrintLiveHeapProfile()) Log::Warning("NONOGRAM_HEAP_PROFILE needs the sanitizer build");
  }
  Log::Info("monkey: done after " + std::to_string(step) + " actions (seed " + std::to_string(seed) + ")");
  return std::nullopt;
}

// One roll from 0 to 99 picks the action, and the width of each band is its chance in percent: 30
// taps, 25 button taps, 17 drags, 5 holds, 8 back presses, 2 pauses, 12 waits and 1 scene load. A
// roll of 80, for example, is a back press. Each branch that presses the pointer also releases it,
// so no step leaves it down for the next. Adding or reordering draws from rng changes what an
// existing seed plays.
void ScriptRunner::MonkeyStep(std::mt19937_64& rng, long long step) {
  auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto anywhere = [&] { return Vector2{uniform(0, REFERENCE_WIDTH), uniform(0, REFERENCE_HEIGHT)}; };
  // Positions are cut to whole layout units and written in the script's own syntax, so Tap and
  // Drag can parse them and a logged action can be copied into a script.
  auto text = [](Vector2 p) { return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y)); };
  const std::string lead = "monkey " + std::to_string(step) + ": ";
  // Weights of the actions, out of 100.
  const int roll = std::uniform_int_distribution<int>(0, 99)(rng);
  if (roll < 30) {
    const Vector2 p = anywhere();
    Log::Debug(lead + "tap " + text(p));
    Tap(text(p));
  } else if (roll < 55) {
    // A button on screen: what a player aims at, so popups open and screens change.
    std::vector<Button*> buttons;
    for (Node* root : {SceneManager::SceneRoot(), SceneManager::PersistentRoot()})
      if (root)
        for (Button* b : root->GetComponentsInChildren<Button>())
          if (b->interactable) buttons.push_back(b);
    // Leaving here is required: with an empty list, buttons.size() - 1 below would wrap round to a
    // huge number.
    if (buttons.empty()) {
      Log::Debug(lead + "no button; a frame");
      FrameLoop::RunFrame();
      return;
    }
    Button* b = buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(rng)];
    // The centre is copied before the press, since the frame that follows may change the scene and
    // take the button with it.
    const Vector2 centre = b->node()->WorldRect().center();
    Log::Debug(lead + "tap button " + b->node()->DebugName());
    Pointer(InputEvent::Type::PointerDown, centre);
    FrameLoop::RunFrame();
    Pointer(InputEvent::Type::PointerUp, centre);
    FrameLoop::RunFrame();
  } else if (roll < 72) {
    const Vector2 a = anywhere(), b = anywhere();
    const float seconds = uniform(0.05f, 0.6f);
    Log::Debug(lead + "drag " + text(a) + " -> " + text(b) + " " + std::to_string(seconds));
    Drag(text(a) + " -> " + text(b) + " " + std::to_string(seconds));
  } else if (roll < 77) {
    // A hold: press, stay, release.
    const Vector2 p = anywhere();
    const float seconds = uniform(0.3f, 1.5f);
    Log::Debug(lead + "hold " + text(p) + " " + std::to_string(seconds));
    // The hold does not pass through ParseTarget, so it has to convert its layout point itself.
    Pointer(InputEvent::Type::PointerDown, LayoutToScreen(p));
    FrameLoop::RunSeconds(seconds);
    Pointer(InputEvent::Type::PointerUp, LayoutToScreen(p));
    FrameLoop::RunFrame();
  } else if (roll < 85) {
    Log::Debug(lead + "back");
    InputEvent e;
    e.type = InputEvent::Type::Back;
    inject_(e);
    FrameLoop::RunFrame();
  } else if (roll < 87) {
    // Into the background and back, as a phone call would.
    Log::Debug(lead + "pause and resume");
    InputEvent e;
    e.type = InputEvent::Type::Paused;
    inject_(e);
    FrameLoop::RunFrames(3);
    e.type = InputEvent::Type::Resumed;
    inject_(e);
    FrameLoop::RunFrame();
  } else if (roll < 99) {
    const float seconds = uniform(0.0f, 1.5f);
    Log::Debug(lead + "wait " + std::to_string(seconds));
    FrameLoop::RunSeconds(seconds);
  } else {
    // The scene changes the game itself makes: the tutorial and the game.
    const char* scene = std::uniform_int_distribution<int>(0, 1)(rng) == 0 ? "Game" : "Onboarding";
    Log::Debug(lead + "load scene " + scene);
    SceneManager::Load(scene);
    FrameLoop::RunFrames(2);
  }
}

// The result is also false when errors_ held something before the run, such as a script that could
// not be read.
bool ScriptRunner::Run() {
  bool ok = true;
  for (auto& c : commands_) {
    if (!Execute(c)) ok = false;
    if (quit_) break;
  }
  return ok && errors_.empty();
}
