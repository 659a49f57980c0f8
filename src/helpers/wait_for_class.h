#pragma once
// A restartable countdown attached to a scene object and identified there by
// a code. It advances by game time once per frame while started.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/component.h"
#include "helpers/i_wait.h"

class WaitForClass : public engine::Component, public IWait {
 public:
  class TimedWait {
   public:
    explicit TimedWait(float time) : finishTime(time) {}
    TimedWait(float time, std::function<void()> task) : finishTime(time), onFinish(std::move(task)) {}

    void Reset() {
      time = 0;
      done = false;
    }
    // One frame: fire once the time so far reaches finishTime, then add the
    // frame's time (after the call, so an onFinish that restarts it keeps
    // one frame's worth).
    void Step();

    float finishTime = 0;
    bool done = false;
    std::function<void()> onFinish;
    float time = 0;
  };

  std::shared_ptr<TimedWait> wait;
  bool started = false;

  int32_t Code() const override { return code_; }
  void SetCode(int32_t code) { code_ = code; }
  bool ResetOnDisable() const override { return resetOnDisable_; }
  void SetResetOnDisable(bool value) override { resetOnDisable_ = value; }

  void Begin() override { started = true; }
  void Pause() override { started = false; }
  // Back to zero; leaves started as it is.
  void Restart() override;
  // Back to zero and stopped.
  void Reset() override;
  bool Done() const;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  int32_t code_ = -1;
  bool resetOnDisable_ = true;
};
