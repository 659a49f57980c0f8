/*
 * Turns the command line into an AppOptions and supplies the usage text and the default data
 * folder. ParseOptions walks the arguments once, left to right, and does not stop at a bad one: it
 * adds a message to errors and carries on, so one run can report several mistakes. The struct
 * comes back either way, so a caller has to look at errors before relying on the values.
 */
#include "app/options.h"

#include <cstdlib>
#include <string_view>

#include "helpers/game_clock.h"
#include "localization/localization_manager.h"

namespace {
// The whole text must be a number: "12x" is refused because stoi uses 2 of its 3 characters. Empty
// or out-of-range text makes stoi throw and counts as a refusal too. out changes only on success,
// so a default stored there survives a bad value.
bool ParseInt(const std::string& text, int& out) {
  try {
    size_t used = 0;
    int v = std::stoi(text, &used);
    if (used != text.size()) return false;
    out = v;
    return true;
  } catch (...) {
    return false;
  }
}
}  // namespace

AppOptions ParseOptions(int argc, char** argv) {
  AppOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto next = [&](std::string& out) {
      if (i + 1 >= argc) {
        o.errors.push_back(std::string(arg) + " needs a value");
        return false;
      }
      // Advancing the loop's own index keeps the value from being read again as an option.
      out = argv[++i];
      return true;
    };
    std::string value;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--frames") {
      // A missing value is reported by next alone; the && keeps a second message from being added.
      if (next(value) && !ParseInt(value, o.frames)) o.errors.push_back("--frames needs a number");
    } else if (arg == "--data-dir") {
      next(o.dataDir);
    } else if (arg == "--script") {
      next(o.scriptPath);
    } else if (arg == "--play") {
      // The word is stored before it is checked, so a refused one stays in o.play beside its
      // error.
      if (next(o.play) && o.play != "easy" && o.play != "medium" && o.play != "hard")
        o.errors.push_back("--play takes easy, medium or hard");
    } else if (arg == "--scene") {
      next(o.scene);
    } else if (arg == "--date") {
      if (next(o.date) && !GameClock::ParseDate(o.date)) o.errors.push_back("--date takes YYYY-MM-DD, a day that exists");
    } else if (arg == "--language") {
      if (next(o.language) && !LocalizationManager::FromCode(o.language)) {
        std::string codes;
        for (std::string_view code : LocalizationManager::LanguageCode) codes += " " + std::string(code);
        o.errors.push_back("--language takes one of:" + codes);
      }
    } else if (arg == "--renderer") {
      if (next(value) && !engine::ParseRendererRequest(value, o.renderer))
        o.errors.push_back("--renderer takes software, gpu or auto");
    } else if (arg == "--size") {
      if (next(value)) {
        // "800x600" splits at the first x into 800 and 600. "800x" fails because the height is
        // empty, but o.width is 800 by then.
        auto x = value.find('x');
        if (x == std::string::npos || !ParseInt(value.substr(0, x), o.width) || !ParseInt(value.substr(x + 1), o.height) ||
            o.width <= 0 || o.height <= 0)
          o.errors.push_back("--size takes WIDTHxHEIGHT");
      }
    } else if (arg == "--help" || arg == "-h") {
      o.showHelp = true;
    } else {
      o.errors.push_back("unknown option " + std::string(arg));
    }
  }
  // Scripts drive the headless backend's input and fixed time step; a real
  // window has neither.
  if (!o.scriptPath.empty() && !o.headless) o.errors.push_back("--script runs headless only: add --headless");
  // The check above waits for the end of the loop so that --script may come before --headless.
  return o;
}

std::string UsageText() {
  return "usage: nonogram [options]\n"
         "  --data-dir DIR        the player's data folder (default: ~/.local/share/nonogram)\n"
         "  --play easy|medium|hard  start a main-mode level directly\n"
         "  --scene NAME          start in a scene (Intro, Onboarding, Game)\n"
         "  --date YYYY-MM-DD     play as if the device's calendar showed that day\n"
         "  --language CODE       play in this language (en, de, ar, ja, pt-BR...), remembered\n"
         "  --renderer software|gpu|auto  the window's renderer (auto: software when GL would draw on the CPU)\n"
         "  --headless            no window: software rendering into memory, fixed time step\n"
         "  --frames N            headless: stop after N frames\n"
         "  --size WxH            headless screen size (default 1080x1920)\n"
         "  --script FILE         with --headless: an automation script (see README)\n";
}

// A variable that is set but empty counts as unset. The last fallback is relative to the working
// directory. The folder is only named here, not created.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/nonogram";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/nonogram";
  return "./nonogram-data";
}
