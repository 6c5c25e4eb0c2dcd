#pragma once
// An NPC's senses and short-term memory: the definitions of what it can perceive (each with its
// vision cones from the object data, or a plain radius), and the timed entries of what it has
// perceived. Every perception ends in Sense, which creates or refreshes one entry per sensed
// instance (per place for a sourceless sound) and reports new perceptions through `onSensed`;
// ExpireEntries forgets what has timed out. The NPC component holds one and sets its owner,
// eye and definitions at birth.
//
//   SenSys::SenseSystem& senses = npc.senses;
//   senses.AddDefinition({SenSys::kSenseSeen, SenSys::kSightKey, 5.0f, 0.0f, 1, shapes});
//   senses.eyeMatrix = eye;                                  // refreshed by the sense update
//   if (senses.CanSee(player, nullptr, 0.0f)) senses.Sense(player, SenSys::kSenseSeen, 5.0f, ...);
//   if (SenSys::SenseMemoryEntry* e = senses.FindEntry(player, SenSys::kSenseSeen, 0)) ...
//   senses.ExpireEntries();                                  // before every sense update
//
// Entries and definitions are runtime records; the shapes they point at are the object data's
// 20-byte NpcSenseShape records, checked with CheckNpcData before any NPC is made.

#include <cstdint>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "game/npc/NpcData.h"
#include "game/npc/senses/SenseEntryIndex.h"

namespace zyn {
class Instance;
}

namespace SenSys {

/// Sense kinds: the lower, the stronger. 0 and 5 match every kind in lookups.
inline constexpr int32_t kSenseAnyKind = 0;
inline constexpr int32_t kSenseSeen = 1;
inline constexpr int32_t kSenseHeard = 2;
inline constexpr int32_t kSenseEveryKind = 5;
/// The second word of the sight definition.
inline constexpr int32_t kSightKey = 10;

/// What the NPC can sense and how.
struct NpcSenseDefinition {
  int32_t kind = kSenseSeen;  ///< the sense kind it produces (also its key for SetSenseCones)
  int32_t key = kSightKey;
  float duration = 0.0f;      ///< seconds an entry made by it is remembered
  float rangeSquared = 0.0f;  ///< used without shapes; 0: only the owner's own position
  uint8_t needsSight = 0;     ///< a line-of-sight test must also pass
  const NpcSenseShapeList* shapes = nullptr;  ///< in object data; null: the plain radius
};

/// One remembered perception.
struct SenseMemoryEntry {
  static constexpr uint8_t kInformed = 0x01;      ///< an update came from an informed sensing
  static constexpr uint8_t kPerceived = 0x02;     ///< reported as a perception
  static constexpr uint8_t kInvestigated = 0x04;  ///< the NPC has investigated this spot

  uint32_t firstTime = 0;    ///< when the entry (at its current kind) began
  uint32_t lastTime = 0;     ///< when it was last updated
  uint32_t expiryTime = 0;   ///< until when it is remembered
  uint32_t confirmTime = 0;  ///< when last confirmed by sight; 0: never
  int32_t kind = 0;
  zyn::InstanceHandle instance = {0, 0};  ///< empty for a sourceless perception
  zyn::Vector3 position = {};
  zyn::Vector3 confirmedPosition = {};
  int32_t value = 0;
  int16_t subId = 0;  ///< the stimulus kind of a heard entry, else 0
  uint8_t entryFlags = 0;
};

/// Called when a sensing is reported: (user, sensed, owner, kind, sub id, informed, first).
using SensedCallback = void (*)(void* user, zyn::Instance* sensed, zyn::Instance* owner, int32_t kind, int16_t subId,
                                bool informed, bool firstPerception);
/// Asked of every candidate of a sweep: (user, candidate, owner); false skips it.
using CandidateFilter = bool (*)(void* user, zyn::Instance* candidate, zyn::Instance* owner);

/// Degrees to radians, as the cone tests convert.
inline constexpr float kDegreesToRadians = 0.017453292f;
/// tan of an angle in degrees.
float TanDegrees(float degrees);

/// Whether a point lies inside a vision cone of the eye (forward -y, side x, up z), the range
/// grown by `extraRange`.
bool IsInVisionCone(const zyn::Vector3& point, const zyn::Matrix& eyeMatrix, const NpcSenseShape& cone,
                    float extraRange);
/// The first cone of the list that holds the point; null for none (or no list). `eyeInverse`
/// (optional) is the eye's inverse when the caller has it already.
const NpcSenseShape* FindContainingCone(const zyn::Vector3& point, const zyn::Matrix& eyeMatrix,
                                        const NpcSenseShapeList* cones, float extraRange,
                                        const zyn::Matrix* eyeInverse = nullptr);
/// The componentwise bounds of the eight corners of the box transformed by the matrix.
void TransformedBoxBounds(zyn::Vector3* outMin, zyn::Vector3* outMax, const zyn::Vector3& boxMin,
                          const zyn::Vector3& boxMax, const zyn::Matrix& matrix);

class SenseSystem {
 public:
  /// `flags` bit: `watched` is registered in the global watch list.
  static constexpr uint8_t kWatchedRegistered = 0x02;
  /// `flags` bit: a one-off sweep walks the registered lists rather than the collision world.
  static constexpr uint8_t kFastSweep = 0x04;
  /// `stateFlags` bits.
  static constexpr uint8_t kEyeUpdated = 0x01;
  static constexpr uint8_t kSetUpA = 0x02;
  static constexpr uint8_t kSetUpB = 0x04;
  static constexpr uint8_t kSensedWithoutSight = 0x08;

  SenseSystem() { eyeMatrix.SetIdentity(); }
  virtual ~SenseSystem();
  SenseSystem(const SenseSystem&) = delete;
  SenseSystem& operator=(const SenseSystem&) = delete;

  // Memory.
  /// Records a perception (see the class comment); the entry written or found, or null when
  /// the owner is gone or in a seize, or when there is neither a position nor an instance.
  SenseMemoryEntry* Sense(zyn::Instance* instance, int32_t kind, float durationSeconds, const zyn::Vector3* position,
                          int32_t value, bool informed, bool confirmed, int16_t subId);
  /// The first entry about the instance whose kind and sub id match (kind 0 or 5, and a sub
  /// id whose low 16 bits are 0, match any); null for a null instance or none.
  SenseMemoryEntry* FindEntry(const zyn::Instance* instance, int32_t kind, int32_t subId);
  /// Whether some entry's live instance carries object flag bit 3 and matches as in FindEntry.
  bool HasFlaggedEntry(int32_t kind, int32_t subId) const;
  /// Removes every entry whose expiry time has come (the last entry moves into its place).
  void ExpireEntries();
  /// Leaves the watch list when registered there and empties the pending list.
  void Clear();
  uint32_t EntryCount() const { return static_cast<uint32_t>(entries_.size()); }
  SenseMemoryEntry& EntryAt(uint32_t i) { return entries_[i]; }
  const SenseMemoryEntry& EntryAt(uint32_t i) const { return entries_[i]; }
  /// Forgets every entry (keeps the definitions).
  void ForgetAll() {
    entries_.clear();
    index_.Clear();
  }

  // Definitions and tests.
  void AddDefinition(const NpcSenseDefinition& definition) { definitions_.push_back(definition); }
  uint32_t DefinitionCount() const { return static_cast<uint32_t>(definitions_.size()); }
  NpcSenseDefinition& DefinitionAt(uint32_t i) { return definitions_[i]; }
  void ClearDefinitions() { definitions_.clear(); }
  /// Gives the first definition whose kind is `key` the cone list; nothing without one.
  void SetSenseCones(int32_t key, const NpcSenseShapeList* cones);
  /// Whether the point (or, without one, the instance's position 100 up its up axis) falls
  /// under the definition, with its line-of-sight test when `useSightFlag` asks.
  bool TestDefinition(const zyn::Vector3* point, zyn::Instance* instance, const NpcSenseDefinition& definition,
                      zyn::Instance* ownerInstance, const zyn::Matrix& eye, float extraRange, bool useSightFlag);
  /// Whether any sight definition (kind 1) covers the point or instance, sight line included.
  bool CanSee(zyn::Instance* instance, const zyn::Vector3* point, float extraRange);
  /// The box around the owner that holds every sense volume (nothing without a live owner).
  void UpdateBounds();

  // Sweeps (SenseSweeps.h holds the lists they walk).
  /// Senses the instances of the collision world inside the sense bounds (at most 64) that
  /// pass the filter, with the definitions of `kind` (5: every one).
  void SweepNearby(int32_t kind);
  /// Senses the players, the always-sensed handles and the registered instances that pass the
  /// filter; throttled across NPCs and per NPC. False when refused or disabled.
  bool SweepRegistered(int32_t kind);
  /// Runs the definitions of `kind` on the candidate; the first that holds records it. True
  /// when it was recorded.
  bool SenseCandidate(zyn::Instance& candidate, int32_t kind);

  /// The owner instance, or null.
  zyn::Instance* Owner() const;

  // Fields (the NPC's set-up and the sense update write them).
  uint8_t flags = 0;
  uint8_t stateFlags = 0;
  zyn::InstanceHandle watched = {0, 0};
  zyn::InstanceHandle owner = {0, 0};
  zyn::InstanceHandle lastSensed = {0, 0};
  zyn::Matrix eyeMatrix;
  zyn::Vector3 boundsMin = {};
  zyn::Vector3 boundsMax = {};
  CandidateFilter candidateFilter = nullptr;
  void* filterUser = nullptr;
  SensedCallback onSensed = nullptr;
  void* sensedUser = nullptr;
  /// Handles sensed at every sweep whatever the filter (stale ones are dropped there).
  std::vector<zyn::InstanceHandle> alwaysSensed;
  uint32_t lastSweepTime = 0;
  bool hasSwept = false;
  bool enabled = true;

 private:
  /// The entry Sense refreshes: the first about a live `instance`, or for a sourceless one the
  /// first sourceless entry of that kind and sub id near the position.
  SenseMemoryEntry* FindSensedEntry(const zyn::Instance* instance, int32_t kind, int16_t subId,
                                    const zyn::Vector3& position);
  SenseMemoryEntry& AppendEntry();
  /// Step 9 of Sense: the sighting's confirmation, with "evNpcSeeTargetAgain" for a target
  /// confirmed again after a while.
  void ConfirmSighting(SenseMemoryEntry& entry, zyn::Instance& sensed, zyn::Instance& ownerInstance, bool existed,
                       bool confirmed, bool informed, bool ownerIsNpc);

  /// The eye's inverse while a sweep tests its candidates against `eyeMatrix`.
  zyn::Matrix sweepEyeInverse_;
  bool sweeping_ = false;
  std::vector<NpcSenseDefinition> definitions_;
  std::vector<SenseMemoryEntry> entries_;
  SenseEntryIndex index_;  ///< the entries about instances, by handle
  std::vector<zyn::InstanceHandle> pending_;
};

/// The instance's up axis: its root matrix's third row, else its rotation's.
zyn::Vector3 UpAxisOf(const zyn::Instance& instance);
/// The instance's position moved `distance` along its up axis.
zyn::Vector3 PointAlongUp(const zyn::Instance& instance, float distance);

/// The battle-conductor class of an instance: 10 for the player, the NPC's own for an NPC, 0
/// for anything else.
int32_t BattleClassOf(const zyn::Instance& instance);
/// Whether a battle-conductor class belongs to the group of classes whose sightings are
/// confirmed by sight (every character class).
bool IsSightConfirmedClass(int32_t battleClass);

}  // namespace SenSys
