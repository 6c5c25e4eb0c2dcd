#pragma once
// The adrenaline-mode look of a game object: an overlay layer on its drawable whose strength
// fades in, holds and fades out. Level logic switches it on and off; the in-game frame steps
// every record once. It has no replicated twin. Records come from a fixed pool of 100.
//
//   zyn::AdrenalineModeComponent* mode = zyn::CreateAdrenalineModeComponent(instance, data);
//   mode->Enable();                         // from 0 up to full over the fade-in time
//   (the frame's pass over "AdrenalineModeComponentArray": fading in, on, fading out)
//   mode->Disable();                        // down from where it is over the fade-out time

#include <cstdint>

#include "engine/core/math/BlendedFloat.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/componentcore/SparseArray.h"

namespace zyn {

class Instance;

/// The object data's adrenaline-mode block; the record points to it and does not copy it.
struct AdrenalineModeData {
  float fadeInTime;        ///< in frame time steps
  float fadeOutTime;       ///< in frame time steps
  uint32_t layerMaterial;  ///< the overlay layer's material, handed to the drawable unchanged
};
static_assert(sizeof(AdrenalineModeData) == 12);

class AdrenalineModeComponent final : public ISavableComponent {
 public:
  enum State : int32_t { kOff = 0, kFadingIn = 1, kOn = 2, kFadingOut = 3 };
  /// The overlay layer's value word.
  static constexpr uint32_t kLayerValue = 48699;
  /// A fade-in is complete above this strength, a fade-out below the other.
  static constexpr float kFullStrength = 0.99f;
  static constexpr float kGoneStrength = 0.01f;

  AdrenalineModeComponent(Instance& ownerInstance, const AdrenalineModeData& modeData);

  /// Switches the mode on in any state: the strength drops to 0 and fades in again.
  void Enable();
  /// Fades the strength out from where it is; nothing while off.
  void Disable();
  /// One frame: the strength moves on by `step` frame time steps and the state follows it.
  void Update(float step);
  /// The strength the overlay layer has now (its parameter vector's first lane).
  float Strength() const { return state == kOn ? 1.0f : strength.GetValue(); }

  const AdrenalineModeData* data;
  Instance* owner;
  float fadeInTime;
  float fadeOutTime;
  BlendedFloat strength = BlendedFloat::At(0.0f);
  int32_t state = kOff;
};

inline constexpr uint32_t kAdrenalineModeCapacity = 100;
using AdrenalineModeStore = SparseArray<AdrenalineModeComponent, kAdrenalineModeCapacity>;
/// "AdrenalineModeComponentArray": its frame pass runs every record's Update with the frame
/// time step.
AdrenalineModeStore& AdrenalineModeComponentArray();

/// The instance's new record; null without data, with every record in use or when the
/// instance has one already.
AdrenalineModeComponent* CreateAdrenalineModeComponent(Instance& instance, const AdrenalineModeData* data);
/// The instance's record, or null.
AdrenalineModeComponent* FindAdrenalineModeComponent(const Instance* instance);
/// Returns the instance's record to the pool (nothing when it has none).
void RemoveAdrenalineModeComponent(const Instance& instance);

}  // namespace zyn
