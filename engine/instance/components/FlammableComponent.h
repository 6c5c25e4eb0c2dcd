#pragma once
// The component that lets an instance catch fire and burn down part by part. It owns the
// instance's fire state (ignition, spread, damage), listens for fire messages, and runs a
// burn per part whose value feeds lane w of the drawable's parameter vectors and whose
// stages start effects; when every part has burnt out it tells the owner ("ObjTrans_49").
//
//   zyn::FlammableComponent* fire = zyn::CreateFlammableComponent(*log, data);
//   fire->IgniteParts(false, 0);
//   zyn::UpdateAllFlammableComponents(frameScale, frameFlags);   // each in-game frame

#include <cstdint>
#include <memory>

#include "engine/core/events/EventId.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/damage/FlammableState.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/components/FlammableData.h"

namespace zyn {

class EventListener;
class Instance;

/// The messages the component answers.
inline constexpr EventId kFlammableSpreadMessage = 0xB2D1CA46;
inline constexpr EventId kPlannerObstacleMessage = 0xC550512A;
/// The name of its message listener.
inline constexpr const char kFlammableListenerName[] = "flammableComponentMessageHandler";
/// The number of the "ObjTrans_%d" event sent when the last part burns out.
inline constexpr int32_t kBurntOutTransition = 49;

/// One burnable part: a flammable point record (FlammablePoint::FlammablePoint) of the
/// component's array, made per part when the parts ignite.
struct BurnPart {
  /// Its stages: 0 not burning, then 1 to 4 as the burn value rises.
  static constexpr int32_t kNotBurning = 0;
  static constexpr int32_t kFirstStage = 1;
  static constexpr int32_t kLastStage = 4;
  /// The override entry of a part that no override names.
  static constexpr int32_t kNoEntry = -1;

  int32_t orderIndex = kNoEntry;  ///< the profile's override entry that names the part
  float totalTime = 0.0f;
  float remainingTime = 0.0f;
  int32_t stage = kNotBurning;
  bool effectsEnabled = false;
};

class FlammableComponent final : public ISavableComponent {
 public:
  FlammableComponent();
  /// Release, then the fire state is destroyed (its spheres leave the fire pool).
  ~FlammableComponent() override;

  /// Binds owner and data: update flag 1, the fire state made and configured, the profile
  /// row selected, the message listener made.
  void Start(Instance* instance, const FlammableData* flammableData);
  /// Answers "evObjectFlammableSpread" (passed on to the owner) and "evObjectPlannerObstacle"
  /// (obstacles made for a non-zero argument, destroyed for 0); ignores the rest.
  void HandleMessage(EventId id, uintptr_t argument);
  /// Makes the parts burn; nothing when they already do, without data or profile, when the
  /// data forbids ignition, or when `needsProfileFlag` and the profile does not allow it.
  void IgniteParts(bool needsProfileFlag, uint32_t clothArgument);
  /// Advances the parts' burn by dt seconds (nothing without parts).
  void Burn(float dt);
  /// Resets the fire state, drops the listener, data and parts; update flag 1.
  void Release();
  /// True while the fire state burns.
  bool IsBurning() const { return FlammableState::IsActive(fireState.get()); }

  std::unique_ptr<Vector3[]> progress;  ///< one per part; lane w carries its burn value
  std::unique_ptr<FlammableState> fireState;
  const FlammableData* data = nullptr;
  const FlammableProfile* profile = nullptr;
  Instance* owner = nullptr;
  std::unique_ptr<EventListener> listener;
  std::unique_ptr<BurnPart[]> parts;
  int32_t partCount = 0;  ///< 0 when not burning
  uint8_t updateFlag = 1;

 private:
  uint32_t CountParts(uint32_t clothArgument) const;
  void ApplyStage(int32_t index, int32_t stage);
  float BurnValue(float fraction) const;
  void FreeParts();
};

}  // namespace zyn
