#pragma once
// A wait for a condition, attached to a scene object; the condition is tested
// once per frame while the object is active.
#include <functional>
#include <memory>

#include "engine/component.h"

class WaitWhileClass : public engine::Component {
 public:
  class While {
   public:
    explicit While(std::function<bool()> test) : finishTest(std::move(test)) { running = active && finishTest; }
    While(std::function<bool()> test, std::function<void()> task)
        : finishTest(std::move(test)), onFinish(std::move(task)) {
      running = active && finishTest;
    }

    void Stop() { running = false; }
    void Reset() {
      finished = false;
      running = active && finishTest;
    }
    // One frame: ends the wait when active, running and the test holds.
    void Step();

    std::function<bool()> finishTest;
    bool active = true;  // while false the wait is frozen
    bool running = false;
    bool finished = false;
    std::function<void()> onFinish;
  };

  std::shared_ptr<While> waitWhile;

  void Stop();
  void ResetTime();
  bool Done() const;

 protected:
  void Update() override;
};
