#pragma once
// The game shell's per-player control input as the player holds it: made with her instance
// and released with her; a network replica's is stepped in update slot 0, mode 2. The shell
// builds no control input yet: the least maker gives one that keeps its update slot and mode
// and does nothing else.
//
//   std::unique_ptr<zyn::ControlInput> input = zyn::GetControlInputMaker().Make(*instance);
//   input->SetUpdate(zyn::ControlInput::kReplicaSlot, zyn::ControlInput::kReplicaMode);

#include <cstdint>
#include <memory>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class ControlInput {
 public:
  /// The update slot and mode of a network replica's control input.
  static constexpr int32_t kReplicaSlot = 0;
  static constexpr int32_t kReplicaMode = 2;

  virtual ~ControlInput() = default;
  /// The update slot it is stepped in and its mode.
  virtual void SetUpdate(int32_t slot, int32_t mode) = 0;
  virtual int32_t UpdateSlot() const = 0;
  virtual int32_t UpdateMode() const = 0;
};

class LeastControlInput final : public ControlInput {
 public:
  void SetUpdate(int32_t slot, int32_t mode) override {
    slot_ = slot;
    mode_ = mode;
  }
  int32_t UpdateSlot() const override { return slot_; }
  int32_t UpdateMode() const override { return mode_; }

 private:
  int32_t slot_ = 0;
  int32_t mode_ = 0;
};

class ControlInputMaker {
 public:
  virtual ~ControlInputMaker() = default;
  /// The control input of a player's instance; never null.
  virtual std::unique_ptr<ControlInput> Make(Instance& instance) = 0;
};

class LeastControlInputMaker final : public ControlInputMaker {
 public:
  std::unique_ptr<ControlInput> Make(Instance&) override { return std::make_unique<LeastControlInput>(); }
};

ServiceSlot<ControlInputMaker>& ControlInputMakerSlot();
inline ControlInputMaker& GetControlInputMaker() { return ControlInputMakerSlot().Get(); }

}  // namespace zyn
