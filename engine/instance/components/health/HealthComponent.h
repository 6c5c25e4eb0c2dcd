#pragma once
// The hit points of an instance whose object has Health data: current and maximum health, the
// health-state table (bands of the maximum with their own regeneration rules), the damageable
// cells, the last damage received and the timers. Damage processing decides when damage
// arrives; this component decides how much takes effect and which state follows.
//
//   zyn::HealthComponent* health = zyn::CreateHealthComponent(*crate, data);
//   health->ApplyHealthChange(-25, false, nullptr, false);   // clamped at stop states
//   zyn::UpdateAllHealthComponents();                          // each in-game frame
//
// States are ordered from healthiest (0) to most damaged; state i covers
// [floor(max x threshold(i)), floor(max x threshold(i - 1)) - 1], state 0 up to the maximum.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/instance/components/health/HealthData.h"

namespace zyn {

class HealthComponent;
class Instance;
struct CellPrimitive;
class Player;

/// One damageable cell at run time.
struct HealthCell {
  uint8_t active = 0;
  uint8_t absorbing = 0;  ///< holding the owner at 1 health
  uint8_t delayed = 0;    ///< the hold has run out
  int32_t time = 0;       ///< ms of game time the hold ends; 0 none
  int32_t value = 0;
};

/// One entry of the hit history: damage over time, deferred hits and once-per-source marks.
struct HitEntry {
  int32_t amount = 0;
  Vector3 hitPosition = {};
  int32_t damageType = 0;
  uint32_t kind = 0;
  const void* primitive = nullptr;
  InstanceHandle source = {0, 0};
  InstanceHandle target = {0, 0};
  uint32_t lastTick = 0;
  int64_t expiry = 0;  ///< game time; -1 no end
  bool keepAlive = false;
  int32_t heldRegion = -1;
  int32_t heldCell = -1;
  uint32_t holdTimeMs = 0;
};

/// What a previewed hit would do.
struct DamagePreview {
  static constexpr uint8_t kCellDestroyed = 0x1;
  int32_t absorbed = 0;  ///< damage armour cells would take
  int32_t health = 0;    ///< the health left
  uint8_t flags = 0;
  uint8_t regionResult = 0;
};

/// The armour cell a hit destroyed.
struct ArmourHit {
  const HealthCellEntry* entry = nullptr;
  const HealthCellDefinition* definition = nullptr;
  const HealthRegion* region = nullptr;
};

/// The payload of the armour events: valid until the next events are sent.
struct ArmourPayload {
  Instance* source;
  Instance* owner;
  int32_t damageType;
  int32_t amount;
  Vector3 hitPosition;
  Quaternion orientation;  ///< the hit's turn: the node of the armour events turns the up axis by it
  float unused[2];
  int32_t region;
  int32_t cell;
};

/// Says which health component a composite forwards damage to; the uber objects install it.
class HealthForwarding {
 public:
  virtual ~HealthForwarding() = default;
  /// The health component of section `index` of the owner's parent composite, or null.
  virtual HealthComponent* FindSectionHealth(Instance& owner, int32_t index) = 0;
};
/// The forwarding in force (the least one finds no composite).
ServiceSlot<HealthForwarding>& HealthForwardingSlot();

/// A value blended from a start to an end as its progress runs from 0 to 1.
struct BlendedProgress {
  float start = 0.0f;
  float end = 0.0f;
  float progress = 1.0f;
  float speed = 0.0f;  ///< progress per second
  float Value() const { return start + (end - start) * progress; }
  /// Advances the progress by dt seconds, clamped to 1.
  void Advance(float dt) { progress = progress + speed * dt < 1.0f ? progress + speed * dt : 1.0f; }
};

/// A hit the owner's damage filter is asked about before it lands.
struct DamageFilterEvent {
  Instance* source = nullptr;
  uint32_t accept = 1;   ///< cleared by a filter that takes the hit
  uint8_t ranged = 0;    ///< non-zero for damage that cover can block
  int32_t kind = 0;
  Vector3 direction = {};
};

/// One damage-direction indicator of the local player: where a hit came from on screen.
struct DirectionIndicator {
  InstanceHandle source = {0, 0};
  Vector3 sourcePosition = {};
  BlendedProgress fade;
  BlendedProgress pulse;
  float x = 0.0f;      ///< screen offset, -0.5..0.5
  float y = 0.0f;
  float angle = 0.0f;  ///< radians
};

/// The camera and player the indicators are drawn for; the camera and player subsystems
/// install theirs (the least one has no local player, so no indicators are made).
class IndicatorView {
 public:
  virtual ~IndicatorView() = default;
  /// True when the instance is the local player's.
  virtual bool IsLocalPlayer(const Instance& instance) = 0;
  /// The current camera's position and its first and third axes.
  virtual void CameraAxes(Vector3& position, Vector3& first, Vector3& third) = 0;
  /// The frame's time step in seconds.
  virtual float FrameStep() = 0;
};
ServiceSlot<IndicatorView>& IndicatorViewSlot();

class HealthComponent final : public ISavableComponent {
 public:
  /// Bits of `flagWord`.
  static constexpr uint32_t kIgnoresDamage = 0x2 | 0x4;
  static constexpr uint32_t kRegenerationPaused = 0x8;
  static constexpr uint32_t kInjured = 0x10;
  /// Bits of `stateFlags`.
  static constexpr uint8_t kSetUp = 0x1;
  static constexpr uint8_t kRegenerationNoticeSent = 0x2;
  static constexpr uint8_t kStoppedAtFloor = 0x4;
  static constexpr uint8_t kChangedThisFrame = 0x8;
  static constexpr uint8_t kHitReactionSent = 0x10;
  /// The numbers of the "ObjTrans_%d" events: killed, damage received, health changed.
  static constexpr int32_t kKilledTransition = 16;
  static constexpr int32_t kDamagedTransition = 17;
  static constexpr int32_t kHealthChangedTransition = 18;
  /// Named values written for scripts and action graphs.
  static constexpr const char kStateValue[] = "health_state";
  static constexpr const char kPercentValue[] = "health_percent";
  /// The owner's value of armour damage taken in this frame.
  static constexpr const char kArmourDamageValue[] = "_armor_damage_this_frame";
  /// The event of the injured switch.
  static constexpr const char kInjuredEvent[] = "evObjectInjuredStatusChange";
  /// The damage type of a cell parameter that marks it immune (with value 0.0).
  static constexpr uint32_t kImmunityParameter = 64;

  /// Callbacks the NPC set-up installs.
  using DamageCallback = bool (*)(Instance* owner, DamageSummary& summary);  // may change the amount
  using HealthCallback = void (*)(Instance* owner, const DamageSummary& summary);
  /// Callbacks the player's start-up installs: told after every change of health; asked
  /// about a hit before it lands.
  using ChangedCallback = void (*)(Instance* owner);
  using DamageFilter = bool (*)(Instance* owner, DamageFilterEvent& event);

  HealthComponent();
  ~HealthComponent() override;

  // --- Set-up and health changes ---
  /// Sets the component up from the object's Health data (owner set, health from data,
  /// cells rolled, states cleared, named values written).
  void Setup(Instance* instance, const HealthData* healthData);
  /// Changes health by `amount` (clamped by the state table unless raw; kept at 1 with keep
  /// alive); a preview stores the result in `previewHealth` and changes nothing. Returns amount.
  int32_t ApplyHealthChange(int32_t amount, bool raw, int32_t* previewHealth, bool keepAlive);
  /// Marks the change, calls the script hook, sends the health-changed event, writes the percent.
  void OnHealthChanged(int32_t delta);
  /// Moves pending and current state to the state the current health lies in.
  void UpdateStateFromHealth();
  /// Enters state s: regeneration wait, named value, leave/enter events, state time.
  void SetState(uint32_t s);
  /// Jumps to state s with full health in its band; false when s exceeds the table.
  bool ForceState(uint32_t s);
  /// Sets health to a fraction of the current band (raw change).
  void SetHealthInState(float fraction);
  /// Switches the alternate table in or out (refused without one); optionally announces it.
  void SetInjured(bool flag, bool send);
  /// Regeneration for this frame's change of health.
  void Regenerate(int32_t frameDelta);
  /// The per-frame step.
  void Update();

  // --- Damage processing ---
  /// Carries a damage record through protection, the hit history, forwarding and the health
  /// change; true when something took effect.
  bool ReceiveDamage(const DamageInfo& damage);
  /// What the damage would do (health left, armour absorbed, a cell destroyed), changing
  /// nothing else.
  void PreviewDamage(const DamageInfo& damage, DamagePreview& preview);
  /// The pass over the regions and cells the hit matches: scaling, invulnerable hits, last
  /// stand and armour; changes the record's amount and flags. True when it did something.
  bool ApplyRegionCells(DamageInfo& damage, ArmourHit& out, DamagePreview* preview);
  /// Armour cell (row, column) soaks the hit; the record's amount becomes what passes.
  bool HitArmourCell(uint32_t row, uint32_t column, DamageInfo& damage, ArmourHit& out, DamagePreview* preview);
  /// The health change of one record (callbacks consulted); true when applied.
  bool ApplyDamageDirect(DamageInfo& damage);
  /// Ticks continuous entries, applies deferred ones, drops expired ones; true when applied.
  bool ProcessHitHistory();
  /// Sends every queued record through ReceiveDamage and empties the queue.
  void ReplayPendingDamage();
  /// A hit on a downed owner: the region pass, then once a frame the hit feedback and the
  /// hit reaction (a deferred hit only becomes the last damage).
  void AfterHit(DamageInfo& damage);
  /// A direction indicator for the attacker (local player's component, at most 3, none while
  /// the same attacker's indicator is still fading in below 0.25).
  void AddDamageIndicator(const Instance* attacker);
  /// Advances the fades and pulses, drops faded indicators and places the rest on screen.
  void UpdateDamageIndicators();
  /// A hit on a downed owner: a player's instant death on the host, the record kept for a hit
  /// through a linked replicated player, then AfterHit.
  void HitWhileDown(DamageInfo& damage);
  /// The kill (where this station may write the state): the game rules' kill hooks for the
  /// player (looked up when null), the death's own path for a player or "evActionDie", the
  /// script's death hook, the killed event, the fumble award and the killer's progression.
  void OnKilled(Player* player, const DamageInfo& damage);
  /// The direction of the last damage, scaled by its impulse over `divisor` (x 4): its
  /// direction, else from its source, else the owner's facing.
  Vector3 LastDamageDirection(float divisor) const;
  /// Drops every entry of a source key.
  void RemoveHistoryKey(uint64_t key);
  /// The hit-history key of a source handle.
  static uint64_t HistoryKey(const InstanceHandle& source);

  // --- Health, bands and clamps ---
  /// Maximum health from the data with difficulty and, for the player, trait bonuses.
  int32_t MaximumFromData() const;
  /// The data's maximum with the difficulty's factor alone.
  int32_t UnbonusedMaximum() const;
  /// The data's starting health with the difficulty's factor.
  int32_t StartingHealthFromData() const;
  /// Stores a new maximum; a grown maximum raises positive health by the growth.
  void RecomputeMaximum();
  /// Stores the value; with a duplicate only its master stores it (and tells the duplicate),
  /// other stations change nothing.
  void SetHealth(int32_t value);
  /// Health arriving from the master station: taken only when this station does not master
  /// the duplicate; the state follows and the change is announced.
  void SetHealthFromNetwork(int32_t value);
  /// On the session host: creates and publishes the duplicate (health, online timer, owner's
  /// replicated object, every cell) and keeps its handle; a failed one is reported, handle 0.
  void CreateNetObject() override;
  /// current / maximum; 0 when either is not positive.
  float HealthFraction() const;
  /// Where health lies within the current state's band, 0..1.
  float FractionInState() const;
  /// The state table in use (the alternate one while injured) and its count.
  const HealthState* StateTable() const;
  uint32_t StateCount() const;
  /// The record of state s (the last one beyond the table); null without states.
  const HealthState* StateRecord(uint32_t s) const;
  /// floor(maximum x threshold(s)).
  int32_t BandFloor(uint32_t s) const;
  /// The top of state s's band: the maximum for state 0 or without states, else
  /// BandFloor(s - 1) - 1, not below 0.
  int32_t BandTop(uint32_t s) const;
  /// The part of a damage of `amount` that takes effect (stop states, pending transitions).
  int32_t ClampDamage(int32_t amount, bool preview);
  /// The part of a heal that takes effect.
  int32_t ClampHeal(int32_t amount);

  // --- Regeneration and timers ---
  float RegenerationDelay(uint32_t s) const;
  float RegenerationTime(uint32_t s) const;
  void StartRegenerationWait(uint32_t s);
  /// Health regenerated over `elapsedMs` in the current state.
  float RegenerationAmount(uint32_t elapsedMs) const;
  /// The timer: offline on the game clock, in a network game on the network clock (started
  /// only where the state may be written, and sent to the duplicate by its master). A
  /// negative time runs without end.
  void StartTimer(float seconds);
  /// Back to not started, on both clocks.
  void ClearTimer() {
    offlineTimerExpiry = 0;
    onlineTimerTime = 0;
  }
  bool TimerRunning() const;
  float TimerRemainingFraction() const;

  // --- Cells ---
  HealthCell* GetCell(uint32_t row, uint32_t column);
  /// The current cell its data names (the one a melee test of the counterpart reads); null
  /// when the data names none or it lies outside the table.
  HealthCell* CurrentCell();
  int32_t CellValue(uint32_t row, uint32_t column);
  bool CellActive(uint32_t row, uint32_t column);
  /// The flat index of a cell, and back; false when out of range.
  bool FlatIndex(uint32_t row, uint32_t column, uint32_t& index) const;
  bool CellOfFlatIndex(uint32_t index, uint32_t& row, uint32_t& column) const;
  /// Stores a cell value; a segment-switching cell changes the owner's segments as it breaks
  /// or mends. False out of range.
  bool SetCellValue(uint32_t row, uint32_t column, int32_t value, bool force);
  /// Activates or deactivates a cell (segment changes as a value crossing 0).
  bool SetCellActive(uint32_t row, uint32_t column, bool flag, bool force);
  /// Back to the definition's initial value.
  void ResetCell(uint32_t row, uint32_t column);
  /// Cell modes of HasGoverningCell.
  static constexpr uint32_t kAnyCell = 0;
  static constexpr uint32_t kSegmentCells = 1;
  static constexpr uint32_t kPlainCells = 2;
  /// True when an active cell (of the mode's kind) governs a primitive of the owner's model:
  /// `primitive`, or without one any primitive of the collision group. Never for a player
  /// object.
  bool HasGoverningCell(int32_t groupId, const CellPrimitive* primitive, uint32_t mode);
  /// True when a cell of a region matching the primitive has an immunity parameter (type 64,
  /// value 0.0).
  bool PrimitiveImmune(const CellPrimitive& primitive) const;

  // --- Damage records ---
  /// The response of the data for a damage record.
  uint32_t DamageResponse(const DamageInfo& damage) const;
  /// True when the type is in the data's accepted list.
  bool AcceptsDamageType(int32_t type) const;
  /// Copies the record with its response; clears the last hit unless the record keeps it.
  void StoreLastDamage(const DamageInfo& damage);
  /// The friendly-damage rule: a hit from an allied instance is scaled by the data's factor
  /// (exempt types excepted) and the players' network records are told.
  void ApplyFriendlyDamage(DamageInfo& damage);
  /// Queues a record for replay unless its source is on the ignore list.
  void QueueDamage(const DamageInfo& damage);

  Instance* owner = nullptr;
  uint32_t flagWord = 0;
  int32_t currentHealth = 0;
  int32_t maximumHealth = 0;
  const HealthData* data = nullptr;
  uint32_t lastLossTime = 0;
  DamageInfo lastDamage;
  LastHitRecord lastHit;
  /// A primitive's own settings before any cell changed them.
  struct SavedPrimitive {
    uint32_t response;
    uint8_t flagA;
    uint8_t flagB;
  };
  std::unordered_map<const CellPrimitive*, SavedPrimitive> primitiveOverrides;
  std::vector<std::unique_ptr<HealthCell[]>> cells;  ///< one array per region
  std::vector<int32_t> cellsPerRegion;
  int32_t offlineTimerExpiry = 0;  ///< ms; 0 not started; negative: runs without end
  int32_t offlineTimerDuration = 0;
  uint64_t onlineTimerTime = 0;  ///< network ms; 0 not started
  uint32_t onlineTimerDuration = 0;
  std::unordered_map<uint64_t, std::vector<HitEntry>> hitHistory;
  std::vector<DamageInfo> pendingDamage;
  std::vector<InstanceHandle> ignoreList;
  uint32_t currentState = 0;
  uint32_t pendingState = 0;
  uint32_t stateAtLastLoss = 0;
  uint32_t stateTime = 0;
  uint32_t lastDownedHitReaction = 0;
  uint32_t regenerationStart = 0;
  uint32_t lastRegenerationStep = 0;
  float regenerationCarry = 0.0f;
  DamageCallback damageCallback = nullptr;
  HealthCallback healthCallback = nullptr;
  ChangedCallback changedCallback = nullptr;
  DamageFilter damageFilter = nullptr;
  uint32_t killCount = 0;
  static constexpr uint32_t kMaxIndicators = 3;
  DirectionIndicator indicators[kMaxIndicators];
  uint32_t indicatorCount = 0;
  InstanceHandle secondHandle = {0, 0};
  uint8_t stateFlags = 0;

 private:
  enum class CellChange { kValue, kActive };
  /// Replication of a cell change; true when it is left to the host.
  bool LeftToHost(uint32_t row, uint32_t column, bool force, CellChange change, int32_t word);
  /// Joins the network manager's list on the master of a network game.
  void RegisterWithNetwork();
  bool CellInRange(uint32_t row, uint32_t column) const;
  const HealthCellEntry& CellEntry(uint32_t row, uint32_t column) const;
  const HealthCellDefinition* CellDefinition(uint32_t row, uint32_t column) const;
  void SwitchSegments(uint32_t row, uint32_t column, bool broken);
  DamageSummary SummaryOf(const DamageInfo& damage) const;
  bool RegionMatches(const HealthRegion& region, const DamageInfo& damage) const;
  bool PairPrimitiveInGroup(const int32_t* pair, int32_t collisionGroup) const;
  bool CellTakesHit(uint32_t row, uint32_t column, const DamageInfo& damage) const;
  float CellFactor(const HealthCellDefinition& definition, const DamageInfo& damage, float distance,
                   bool& typeOrAngleMatched) const;
  void SendArmourEvent(const char* name, const DamageInfo& damage, uint32_t row, uint32_t column);
  uint32_t CellResponse(const DamageInfo& damage, bool cellActive) const;
  void AddHistoryEntry(const DamageInfo& damage);
  void CreditExperience(DamageInfo& damage);
  bool TraitApplies(const HealthState& state) const;
  void RollCells();
  void SavePrimitives();
  bool RegionMatchesPrimitive(const HealthRegion& region, const CellPrimitive& primitive) const;
  void ApplyCellState(CellPrimitive& primitive, uint32_t state) const;
  /// Each primitive of the region takes the cell's response and state.
  void ApplyCellToPrimitives(uint32_t row, uint32_t column);
  /// Each primitive of the region is set again from the last active cell before `column`, or
  /// back to its own settings.
  void RestorePrimitives(uint32_t row, uint32_t column);
  void WriteStateValue(uint32_t s);
  void WritePercentValue();

  bool registered_ = false;
};

/// The events the component sends, looked up once.
EventId HealthTransitionEvent(int32_t number);

/// The two hit angles of a record, in degrees: the heading of its direction against the
/// owner's forward axis (kept when the owner has no transform), and the heading from its
/// second position to its hit position against its orientation's forward.
void ComputeHitAngles(const Instance* owner, DamageInfo& damage);

/// The instance responsible for a hit: the responsible handle's, else the target's, else the
/// source's; null when none resolves.
Instance* ResponsibleInstance(const DamageInfo& damage);

/// What follows a hit with an amount of 1 or more: the NPC side's notice, hit feedback, the
/// host's report, the sharp-shooting award, "evObjectDamaged" (with a damage type), a hit
/// reaction for response 1, kill types counted, the script damage hooks, the damage-received
/// events to the victim (then "Notify_Message_ReceiveDamage" with the record's address) and
/// the attacker, progression, the network's and the HUD's reports, and the kill of a victim
/// whose health fell below 1.
void NotifyReceiveDamage(Instance* attacker, Instance* victim, const DamageInfo& damage);

}  // namespace zyn
