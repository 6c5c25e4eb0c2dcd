/*
 * Answers whether a pad shows input and hands out control mappings through a replaceable factory
 * slot. The slot starts with a factory whose controls read zero and remember just their pad
 * number, so a camera can be run before a real input source is installed.
 */
#include "engine/camera/components/PlayerControls.h"

namespace zyn {

bool PlayerControls::IsActive() const {
  // Both tests on the sticks are strict, so a stick at exactly 0.2 does not count. The mask keeps
  // other activity bits from counting as a button.
  return StickMagnitude(0) > kStickActivity || StickMagnitude(1) > kStickActivity ||
         (ActivityFlags() & kButtonActivity) != 0;
}

namespace {

// Reads 0 everywhere; keeps its pad binding.
class LeastPlayerControls final : public PlayerControls {
 public:
  float ActionValue(int32_t) const override { return 0.0f; }
  Vector3 ActionVector(int32_t) const override { return {}; }
  float StickMagnitude(int32_t) const override { return 0.0f; }
  uint8_t ActivityFlags() const override { return 0; }
  bool IsCameraInputBlocked() const override { return false; }
  void SetPad(int32_t pad, bool) override { pad_ = pad; }
  int32_t Pad() const override { return pad_; }
  void Update() override {}
  bool IsButtonPressed(int32_t) const override { return false; }
  bool IsButtonHeld(int32_t) const override { return false; }
  float Axis(int32_t) const override { return 0.0f; }

 private:
  int32_t pad_ = -1;
};

class LeastPlayerControlsFactory final : public PlayerControlsFactory {
 public:
  std::unique_ptr<PlayerControls> Make(Instance*) override { return std::make_unique<LeastPlayerControls>(); }
};

}  // namespace

ServiceSlot<PlayerControlsFactory>& PlayerControlsFactorySlot() {
  static LeastPlayerControlsFactory least;
  // The slot is built from a reference to the factory above, so that one has to be constructed
  // first and live as long.
  static ServiceSlot<PlayerControlsFactory> slot(least);
  return slot;
}

std::unique_ptr<PlayerControls> MakePlayerControls(Instance* instance) {
  return PlayerControlsFactorySlot().Get().Make(instance);
}

}  // namespace zyn
