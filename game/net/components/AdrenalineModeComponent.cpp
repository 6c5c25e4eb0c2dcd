/*
 * Drives an overlay layer's strength through a four-state fade. Enable and Disable only set blend
 * targets and the state; Update, run from the component pass, advances the blend, writes the
 * strength to the drawable and makes the transitions to on and off. The record keeps pointers to
 * its owner and data, so both must outlive it.
 */
#include "game/net/components/AdrenalineModeComponent.h"

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/drawing/InstanceDrawable.h"

// An owner without a drawable has no look to drive: the record still keeps its strength and
// state, so a drawable made later shows the mode from its next Enable.

namespace zyn {

namespace {

class AdrenalineModeUpdater final : public ComponentUpdater {
 public:
  // The step comes from the system object state's frame time, not from the pass's own float
  // argument.
  void UpdateComponent(ComponentArrayBase&, uint16_t slot, ComponentPass pass, float, void*) override {
    if (pass != ComponentPass::kUpdate) return;
    AdrenalineModeStore& array = AdrenalineModeComponentArray();
    if (AdrenalineModeComponent* mode = array.Find(slot, array.OwnerOf(slot))) {
      mode->Update(GetSystemObjectState().frameTime);
    }
  }
};

// The first layer's parameter vector carries the strength in its first lane.
void WriteStrength(const Instance& owner, float value) {
  if (InstanceDrawable* drawable = InstanceDrawable::Of(&owner)) drawable->SetFirstLayerParams(value, 0.0f, 0.0f, 0.0f);
}

}  // namespace

// The fade times are copied here, while the layer material is read through the data pointer at
// each Enable.
AdrenalineModeComponent::AdrenalineModeComponent(Instance& ownerInstance, const AdrenalineModeData& modeData)
    : data(&modeData), owner(&ownerInstance), fadeInTime(modeData.fadeInTime), fadeOutTime(modeData.fadeOutTime) {}

void AdrenalineModeComponent::Enable() {
  if (InstanceDrawable* drawable = InstanceDrawable::Of(owner)) {
    drawable->SetLayer(data->layerMaterial, kLayerValue, 0, 0, InstanceDrawable::kFirstLayer);
    // The new layer starts at zero strength, so it does not show at full before the first Update.
    drawable->SetFirstLayerParams(0.0f, 0.0f, 0.0f, 0.0f);
  }
  // The target without blend time drops the strength to 0, so the second one fades up from there
  // even when the mode was already on.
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
  // The blend advances in the on state too, so it can finish its last hundredth and a later
  // Disable starts from there.
  strength.Advance(step);
  if (state == kOn) {
    WriteStrength(*owner, 1.0f);
    return;
  }
  const float value = strength.GetValue();
  WriteStrength(*owner, value);
  // The blend need not reach exactly 1: at 0.995 that value is written now, the state becomes on,
  // and the next Update writes 1.0.
  if (state == kFadingIn && value > kFullStrength) state = kOn;
  if (state == kFadingOut && value < kGoneStrength) {
    // The layer is cleared only once the fade is down below 0.01, so the overlay stays visible
    // while it fades.
    if (InstanceDrawable* drawable = InstanceDrawable::Of(owner)) drawable->ClearLayer(InstanceDrawable::kFirstLayer);
    state = kOff;
  }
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
  // Remove takes just the slot index, so the lookup by unique id first protects a record that
  // belongs to another instance in the same slot.
  if (array.Find(instance.handle.slotIndex, instance.handle.uniqueId) != nullptr) array.Remove(instance.handle.slotIndex);
}

}  // namespace zyn
