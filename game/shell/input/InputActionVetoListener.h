#pragma once

namespace zyn {

/// Asked before each input action runs; answering false holds the action back this frame.
class InputActionVetoListener {
 public:
  virtual ~InputActionVetoListener() = default;
  /// True lets the action of `type` writing `slot` run.
  virtual bool Allow(int type, int slot) = 0;
};

}  // namespace zyn
