#include "game/net/components/AdrenalineModeComponent.h"

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"

// The drawables keep no overlay layers yet: like a drawable without an overlay-layer list,
// they take no layer and no parameter writes, so the record's strength and state are all
// there is of the look.

namespace zyn {

namespace {

class AdrenalineModeUpdater final : public ComponentUpdater {
 public:
  void UpdateComponent(ComponentArrayBase&, uint16_t slot, ComponentPass pass, float, void*) override {
    if (pass != ComponentPass::kUpdate) return;
    AdrenalineModeStore& array = AdrenalineModeComponentArray();
    if (AdrenalineModeComponent* mode = array.Find(slot, array.OwnerOf(slot))) {
      mode->Update(GetSystemObjectState().frameTime);
    }
  }
};

}  // namespace

AdrenalineModeComponent::AdrenalineModeComponent(Instance& ownerInstance, const AdrenalineModeData& modeData)
    : data(&modeData), owner(&ownerInstance), fadeInTime(modeData.fadeInTime), fadeOutTime(modeData.fadeOutTime) {}

void AdrenalineModeComponent::Enable() {
  strength.SetTarget(0.0f, 0.0f, kBlendLinear);
  strength.SetTarget(1.0f, fadeInTime, kBlendLinear);
  state = kFadingIn;
}

void AdrenalineModeComponent::Disable() {
  if (state == kOff) return;
  strength.SetTarget(0.0f, fadeOutTime, kBlendLinear);
  state = kFadingOut;
}

void AdrenalineModeComponent::Update(float step) {
  if (state == kOff) return;
  strength.Advance(step);
  const float value = strength.GetValue();
  if (state == kFadingIn && value > kFullStrength) state = kOn;
  if (state == kFadingOut && value < kGoneStrength) state = kOff;
}

AdrenalineModeStore& AdrenalineModeComponentArray() {
  static AdrenalineModeUpdater updater;
  static AdrenalineModeStore array;
  array.updater = &updater;  // the frame's pass finds the array by name and runs this
  return array;
}

AdrenalineModeComponent* CreateAdrenalineModeComponent(Instance& instance, const AdrenalineModeData* data) {
  if (data == nullptr) return nullptr;
  return AdrenalineModeComponentArray().Add(instance.handle.slotIndex, instance.handle.uniqueId, instance, *data);
}

AdrenalineModeComponent* FindAdrenalineModeComponent(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  return AdrenalineModeComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

void RemoveAdrenalineModeComponent(const Instance& instance) {
  AdrenalineModeStore& array = AdrenalineModeComponentArray();
  if (array.Find(instance.handle.slotIndex, instance.handle.uniqueId) != nullptr) array.Remove(instance.handle.slotIndex);
}

}  // namespace zyn
