/*
 * Supplies a do-nothing implementation of the parts and the slot through which fragment commands
 * reach the implementation in force.
 */
#include "engine/instance/events/FragmentCommandParts.h"

namespace zyn {

namespace {

class LeastFragmentCommandParts final : public FragmentCommandParts {
 public:
  FragmentCommandList InstanceList(Instance&) override { return {}; }
  void SpawnEffect(const uint32_t*, uint32_t, const FragmentEffectContext&, Instance&, const ObjectData*,
                   uint32_t) override {}
  void SetRenderScale(Instance&, float) override {}
  // A neutral scale, so resetting the model scale asks for 1 rather than 0, which is what hiding
  // asks for.
  float ObjectScale(Instance&) override { return 1.0f; }
  void SetVariable(Instance&, const FragmentVariable&) override {}
  void ControlLight(const uint8_t*) override {}
  void PlaySound(Instance&, int32_t, uint32_t, bool) override {}
  void StopSound(Instance&, int32_t, int32_t) override {}
  void SetSoundParameter(uint32_t, float, float) override {}
  void RampSoundParameter(uint32_t, float, float) override {}
  // Surface 0 means that animation commands requiring a particular surface are dropped.
  uint32_t CurrentSurface(Instance&) override { return 0; }
  void CallScriptFunction(Instance&, const char*) override {}
  void RunTypeRecordCommand(Instance&, const uint8_t*) override {}
};

}  // namespace

ServiceSlot<FragmentCommandParts>& FragmentCommandPartsSlot() {
  // Declared before the slot because the slot is constructed from it; statics are destroyed in
  // reverse order, so it also outlives the slot.
  static LeastFragmentCommandParts least;
  static ServiceSlot<FragmentCommandParts> slot(least);
  return slot;
}

}  // namespace zyn
