#pragma once
// The capturable flag of a multiplayer match, riding on a portable object. It keeps who
// carries the flag (and who carried it last, with their teams), tells the match, the HUD and
// the flag's own instance when a player or a team obtains or abandons it, and runs three
// timers while the flag lies on the ground: fade-out (the flag is dropped and fades), then
// pickup-disable, then timeout (the flag is reset, optionally back at its home position).
// A capture request (event "evFlagCaptureRequest" on the flag) captures it under the team rule.
//
//   zyn::FlagComponent* flag = zyn::CreateFlagComponent(slot, id, settingsWord);  // birth
//   flag->Update(zyn::ReadCounterMicroseconds());     // each in-game frame (the array's updater)
//   zyn::DispatchFlagMessage(slot, id, message);      // the portable's carry and drop messages
//   zyn::RemoveFlagComponent(slot);                   // removal
//
// Main thread only. Timers count microseconds of the monotonic counter the caller passes.

#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/core/time/Stopwatch.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/componentcore/SparseArray.h"
#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {

class Instance;

/// The flag settings record of the object data (stored layout).
struct FlagSettings {
  float fadeOutDelay;        ///< seconds on the ground, beyond 100 units from home, before it fades
  float pickupDisableDelay;  ///< seconds after the fade-out before it can no longer be picked up
  float timeout;             ///< seconds after that before it is reset
  uint32_t resetToHome;      ///< non-zero: a timed-out flag goes back to its home position
};
static_assert(sizeof(FlagSettings) == 16);

/// The flag's message ids: the portable's drops and its carry (take) message.
inline constexpr uint32_t kFlagDropMessage = 0x293EC205;
inline constexpr uint32_t kFlagThrowMessage = 0x85782F0C;
inline constexpr uint32_t kFlagReleaseMessage = 0xEA5F666B;
inline constexpr uint32_t kFlagCarryMessage = 0x2B0BCDCC;
/// Squared distance from home beyond which a dropped flag starts to fade (100 units).
inline constexpr float kFlagFadeDistanceSquared = 10000.0f;
/// Ticks of the flag timers per second (the monotonic counter in microseconds).
inline constexpr double kFlagTicksPerSecond = 1000000.0;
/// The error signalled when the published replicated flag has no object id.
inline constexpr uint32_t kFlagNoObjectIdError = 0xE000000E;

class FlagComponent;

/// Hears "evFlagCaptureRequest" on the flag's owner and captures when the owner is its own
/// network master.
class FlagComponentEventListener final : public EventListener {
 public:
  FlagComponentEventListener(const Instance& owner);
  void HandleEvent(EventId id, Msg* msg) override;

  InstanceHandle owner;
};

class FlagComponent final : public ISavableComponent {
 public:
  FlagComponent() = default;
  /// Deletes the listener and clears the settings.
  ~FlagComponent() override;

  /// Stores the settings and the owner, listens for capture requests, takes the owner's
  /// position as home, clears the carrier; on the host queues the replicated object.
  void Init(Instance& ownerInstance, uint32_t flagData);
  /// Host only: publishes the replicated flag and keeps its handle (0 and an error signalled
  /// when the published handle has no object id).
  void CreateNetObject() override;

  /// The ground timers, at the counter reading `now` (nothing unless the owner is its own
  /// network master).
  void Update(uint64_t now);

  /// Changes the carrier (null: none), announcing the abandon or pick-up and a team change.
  void SetCarrier(Instance* newCarrier);
  /// The carrier through the replicated flag when it is master here, else directly; nothing
  /// when the instance already carries the flag.
  void SetCarrierInstance(Instance* instance);
  /// The instances behind the carrier handles; null when empty or stale.
  Instance* GetCarrier() const;
  Instance* GetLastCarrier() const;
  /// While the carrier resolves, it and its team become the last carrier and team.
  void RememberCarrier();

  void SetHomePosition(const Vector3& position);
  /// The goal (not owned; null: none).
  void SetGoalPosition(const Vector3* position);
  /// The match's entry: through the replicated flag when another station masters it.
  void SetPosition(const Vector3& position);
  /// The distance from the point to the goal over the goal distance; 0 without a goal or
  /// when the goal is the home position.
  float DistanceFraction(const Vector3& point) const;
  float CurrentDistanceFraction() const;
  float CarryProgress() const;

  /// Sends "evFlagCaptured" with the carrier's (else the last carrier's) intro unique id;
  /// nothing when neither resolves.
  void RaiseCaptured();
  /// Fades the flag out at once: the pickup-disable timer starts and the carrier is cleared.
  void ForceFadeOut(uint64_t now);
  /// Puts the flag home, still.
  void ReturnHome();
  /// Back to the initial state (the carrier handle stays); only when nobody holds it.
  void Reset(uint64_t now);
  /// Sends the drop message to the flag (and to its parent's replica online).
  void Drop();

  /// A capture request of player `playerId` (0: none).
  void OnCaptureRequest(int64_t playerId);
  /// Captures for the capturer (null: none) under the team rule.
  void Capture(Instance* capturer);
  /// The carry and drop messages of the owner.
  void HandleMessage(Instance& instance, const StateMessage& message, uint64_t now);

  /// The team a capture is judged against: the carrier team, else the last carrier team.
  int32_t Team() const { return carrierTeam != 0 ? carrierTeam : lastCarrierTeam; }

  FlagComponentEventListener* listener = nullptr;
  const FlagSettings* settings = nullptr;
  Instance* owner = nullptr;
  Stopwatch fadeOutTimer;
  Stopwatch pickupDisableTimer;
  Stopwatch timeoutTimer;
  Vector3 homePosition = {};
  InstanceHandle carrier = {};
  InstanceHandle lastCarrier = {};
  int32_t carrierTeam = 0;
  int32_t lastCarrierTeam = 0;
  uint8_t captured = 0;
  const Vector3* goalPosition = nullptr;
  float goalDistance = 0.0f;
  float pickupDistanceFraction = 0.0f;
  /// The float property action graphs store on the flag (its timer setting).
  float graphValue = 0.0f;

 private:
  bool OwnerHeld() const;
  void RecomputeGoalDistance();
};

inline constexpr uint32_t kFlagComponentCapacity = 10;
using FlagComponentStore = SparseArray<FlagComponent, kFlagComponentCapacity>;
/// "FlagComponentArray"; its updater runs each flag's Update on the monotonic counter.
FlagComponentStore& FlagComponentArray();

/// Birth: null for flag data 0 or a full array.
FlagComponent* CreateFlagComponent(uint32_t slot, uint32_t uniqueId, uint32_t flagData);
FlagComponent* FindFlagComponent(const Instance* instance);
/// Forwards the message to the slot's flag component when it has one.
void DispatchFlagMessage(uint32_t slot, uint32_t uniqueId, const StateMessage& message);
/// Removal: destroys the slot's component when it has one.
void RemoveFlagComponent(uint32_t slot);
/// Flags alive (the main job's count).
uint32_t CountFlags();

}  // namespace zyn
