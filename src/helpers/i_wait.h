#pragma once
// A controllable timer on a scene object.
#include <cstdint>

class IWait {
 public:
  virtual ~IWait() = default;
  virtual int32_t Code() const = 0;
  virtual bool ResetOnDisable() const = 0;
  virtual void SetResetOnDisable(bool value) = 0;
  virtual void Begin() = 0;
  virtual void Pause() = 0;
  virtual void Restart() = 0;
  virtual void Reset() = 0;
};
