#pragma once
// Puts a drawable's light set into the forward passes' seven light slots: projected lights
// first (slots 0 and 1), shadowed ones up to slot 2, plain ones in slots 3 to 5 and the
// directional light in slot 6, each slot's constants, matrices and texture, and the mask of
// used slots as pixel boolean constants. A set already applied, and a directional light
// already uploaded, are not sent again.
//
//   zyn::PCLightSetBinder binder;
//   binder.Apply(set, stages, states);
//   binder.Forget();   // at a new frame, or when something else set those registers

#include <cstdint>

namespace zyn {

class PCMaterialStates;
class PCStateManager;
struct LightFrameRecord;
struct LightSet;

constexpr uint32_t kLightSlots = 7;
constexpr uint32_t kDirectionalLightSlot = 6;

class PCLightSetBinder {
 public:
  /// The slot each light of the set takes (-1: none), by the rules above.
  static void AssignSlots(const LightSet& set, int32_t* slots);
  void Apply(const LightSet* set, PCMaterialStates& stages, PCStateManager& states);
  void Forget() {
    current_ = nullptr;
    directional_ = nullptr;
  }

 private:
  const LightSet* current_ = nullptr;
  const LightFrameRecord* directional_ = nullptr;
};

}  // namespace zyn
