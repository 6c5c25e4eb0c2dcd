#pragma once
// How threatened (alarmed) an NPC is, where the threat comes from and which instance causes
// it, and the threat state it stands in. Threat comes from "threatenNpc" stimuli (one global
// listener), from nearby sources the stimuli named, and from wounds; it decays, and the
// states of the NPC's threat configuration (NpcData) step calmer or more alert with it, each
// change asking the NPC to re-plan.
//
//   npc.threat.Setup(npc, npc.npcData->threatConfig);   // at birth: the calmest state
//   npc.threat.Update(dt);                               // every thinking frame
//   if (npc.threat.IsCarefree()) ...
//
// While the threat is remembered the record also turns the NPC's head toward it (when its
// state asks) and keeps a navigation obstacle around it (when the state has one), shared
// with the NPCs that blame the same source. Its vision probes on the NPC's body add threat
// from the player that camera 0 shows them to.
//
// The record keeps handles, never instance pointers; a stale source counts as none.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "game/components/neighbours/ThreatStimulus.h"
#include "game/npc/threat/ThreatStateDef.h"

namespace zyn {
class Instance;
class EventListener;
struct NavAgentGlue;
}  // namespace zyn

class NpcComponent;

class NpcThreat {
 public:
  static constexpr uint32_t kSources = 4;
  /// The distance of no source (the float whose bits are 0x4B18967F).
  static constexpr float kNoSourceDistance = 9999999.0f;

  NpcThreat();
  ~NpcThreat();
  NpcThreat(const NpcThreat&) = delete;
  NpcThreat& operator=(const NpcThreat&) = delete;

  /// Takes the calmest state (the first without a calmer one); with one the record is enabled
  /// and listens to "threatenNpc". A configuration without a calmest state leaves it disabled.
  void Setup(NpcComponent& owner, const NpcThreatConfig& config);
  /// One frame: caps, proximity, forgetting, wounds, decay, smoothing and the state choice.
  void Update(float dt);

  /// Adds `amount` at `position` to the transient (or the level), stamping the awareness
  /// times; the position is adopted when fresh threat allows it (a force always does).
  void AddThreatAt(float amount, const zyn::Vector3& position, bool toLevel, bool elevation, bool force);
  /// As AddThreatAt at the source's position, blaming the source when it may replace the
  /// current one.
  void AddThreatFrom(float amount, zyn::Instance& source, bool toLevel, bool elevation, bool force);
  /// The answer to one "threatenNpc" stimulus sent from `sender`; the NPC's own (its source,
  /// or without one its sender) are ignored.
  void OnThreatenNpc(const ThreatStimulus& stimulus, const zyn::Instance* sender);
  /// Enters the source in the nearest-sources table (distance not positive: measured now);
  /// false when all four slots hold live sources at most that near.
  bool RecordSource(zyn::Instance& source, float distance);

  /// The amount and radius scales by the game difficulty.
  void ApplyDifficulty();
  /// The amount weighed by the state's stimulus factors of the flags set (1 without flags).
  float StimulusFactor(float amount, const uint8_t flags[3]) const;
  /// The floor taken off (not below 0) and the boost applied to a positive amount, as asked.
  float AdjustAmount(float x, bool subtractFloor, bool applyBoost) const;
  /// The proximity rate at distance `d` (0 while disabled).
  float ProximityRate(float d) const;
  /// The vision probes of this frame: each that sees enough samples of the player adds threat
  /// from her (or from the camera without one); true when any saw her.
  bool UpdateVision(float dt);
  /// While the threat is fresh and the state keeps an obstacle: the shared obstacle of the
  /// blamed source (else the record's own) placed at the threat, at most every 500 ms.
  void UpdateObstacle();
  /// Lets go of the shared obstacle (the last user destroys it) and destroys its own.
  void ReleaseObstacle();
  /// The head-tracking switch (state property 318); switching off centres the head.
  void SetHeadTracking(bool on);

  /// True when the current state's mood is "carefree"; false without a state.
  bool IsCarefree() const;
  /// True while enabled in a state whose mood is "panicked".
  bool IsPanicked() const;
  bool IsEnabled() const { return enabled; }
  /// Whether the NPC senses and chooses targets: true unless the record is enabled and its
  /// state's senses-active byte is clear.
  bool SensesActive() const { return enabled == 0 || state == nullptr || state->sensesActive != 0; }
  const ThreatStateDef* State() const { return state; }
  /// The blamed source, or null when none or stale.
  zyn::Instance* Source() const;
  /// While enabled in a panicked state: the blamed source, `lastPosition` getting where the
  /// threat was last; else null.
  zyn::Instance* PanicSource(zyn::Vector3* lastPosition) const;

  uint8_t enabled = 0;
  NpcComponent* owner = nullptr;
  const NpcThreatConfig* config = nullptr;
  float levelOffset = 0.0f;  ///< the difficulty scaling uses levelOffset + 1
  zyn::InstanceHandle lastSource = {0, 0};
  uint32_t stateChangeTime = 0;
  uint32_t lastRiseTime = 0;
  uint32_t secondStampTime = 0;
  uint32_t lastSourceTime = 0;
  uint32_t lastThreatTime = 0;  ///< when the threat position was last adopted
  uint32_t awareTime = 0;
  zyn::Vector3 lastThreatPosition = {};
  float smoothedA = 0.0f;  ///< smoothed amount adopted per frame
  float channelA = 0.0f;   ///< amount adopted since the last update
  float lastB = 0.0f;      ///< last frame's displacement: the tolerance for new positions
  float channelB = 0.0f;   ///< distance between adopted positions since the last update
  uint8_t wounded = 0;
  float level = 0.0f;      ///< persistent threat; never below 0
  float transient = 0.0f;  ///< decaying threat; never below 0
  float frameDelta = 0.0f;
  float smoothedRise = 0.0f;
  float capLow = 1.0f;   ///< the amount scale
  float capHigh = 1.0f;  ///< the radius scale
  float woundFactor = 1.0f;
  float proximityThreshold = 0.0f;
  float proximityScale = 1.0f;
  zyn::InstanceHandle sourceHandles[kSources] = {};
  float sourceDistances[kSources] = {};
  float closestSourceDistance = kNoSourceDistance;
  const ThreatStateDef* state = nullptr;
  const ThreatStateDef* pendingState = nullptr;
  uint32_t pendingTime = 0;
  uint8_t headTracking = 0;  ///< the NPC writes its head-tracking variables toward the threat
  /// Some threat has placed `lastThreatPosition`: until then there is nothing to turn the head
  /// to or to keep an obstacle around, however fresh the creation stamps are.
  bool threatPlaced = false;
  float nearestSeen = 0.0f;  ///< the nearest sighting of the probes in the previous frame

 private:
  class Listener;
  /// Adds to the level or the transient, stamping the rise time; neither goes below 0.
  void Rise(float x, bool toLevel);
  /// Steps the proximity threat of the recorded sources; the charge angle (pi for none).
  float UpdateProximity(float dt);
  /// Wound threat; false when the NPC's health is gone (the record is then disabled).
  bool UpdateWounds();
  /// Changes state; the wound threat follows the difference of the two states'.
  void EnterState(const ThreatStateDef* next);
  /// The state choice of one frame; true on a change.
  bool ChooseState(bool forced, bool mayChange, bool noTransient, uint32_t now);
  zyn::Vector3 OwnerPosition() const;
  /// The head toward the remembered threat, or centred once it is forgotten.
  void UpdateHeadTracking(bool remembered, float dt);
  /// Places `glue` (made first when null) as the state's obstacle box of `size` at the threat.
  void PlaceObstacle(zyn::NavAgentGlue** glue, float size);
  void ReleaseProbes();

  std::unique_ptr<Listener> listener_;
  std::vector<uint32_t> probes_;  ///< one vision probe per probe row (none: NpcPresentation::kNoProbe)
  zyn::NavAgentGlue* ownObstacle_ = nullptr;
  int32_t sharedSlot_ = -1;
  uint32_t sharedSerial_ = 0;
  uint32_t ownObstacleTime_ = 0;
};
