/*
 * Keeps the clock that BeginFrame() advances once per call and hands it out in scaled and unscaled
 * form. The running sums are doubles, because a float holding 100000 seconds moves in steps of
 * about 0.008.
 */
#pragma once
// Frame time, written by the frame loop. Game time is scaled by timeScale;
// "unscaled" and "realtime" values ignore it.
#include <cstdint>

namespace engine {

class Time {
 public:
  static float deltaTime() { return static_cast<float>(delta_ * timeScale_); }
  static float unscaledDeltaTime() { return static_cast<float>(delta_); }
  static float time() { return static_cast<float>(time_); }
  static float unscaledTime() { return static_cast<float>(unscaledTime_); }
  static double timeAsDouble() { return time_; }
  static double unscaledTimeAsDouble() { return unscaledTime_; }
  static float realtimeSinceStartup() { return static_cast<float>(unscaledTime_); }
  static float timeScale() { return static_cast<float>(timeScale_); }
  // A negative scale becomes 0, so it stops game time instead of turning it back.
  static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  static int64_t frameCount() { return frameCount_; }

  // Frame loop only.
  static void BeginFrame(double unscaledDelta) {
    delta_ = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    // Uses the scale in force now; a later SetTimeScale() in the same frame alters deltaTime() but
    // not this sum.
    time_ += unscaledDelta * timeScale_;
    ++frameCount_;
  }
  static void ResetForTests() {
    delta_ = 0; time_ = 0; unscaledTime_ = 0; timeScale_ = 1; frameCount_ = 0;
  }

 private:
  static inline double delta_ = 0;
  static inline double time_ = 0;
  static inline double unscaledTime_ = 0;
  static inline double timeScale_ = 1;
  static inline int64_t frameCount_ = 0;
};

}  // namespace engine
