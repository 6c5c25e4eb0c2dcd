#pragma once
// One of the player's three senses: the candidates it perceives, kept as nodes in the bands
// of its sense definition (the first band whose conditions a candidate meets holds it) and a
// rest list for the others, with a current target that can be locked. The player's senses
// (PlayerSenses.h) own three of these and step them each frame.
//
//   zyn::SenseTargetList list(owner, 0, &definition);
//   list.AddCandidate(owner, candidate, 1u << 0, -1);
//   list.Update(owner, frameTime);                       // rebands, sorts the best band
//   list.SetTarget(owner, list.FindBest(owner));
//   const zyn::SenseTargetEntry* target = list.GetCurrentTargetChecked();
//
// Main thread only. Nodes name their candidates by handle: a candidate that goes away is
// dropped when it is next met.

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "game/player/senses/SenseCandidateCache.h"
#include "game/player/senses/SenseDefinition.h"

namespace zyn {

class Instance;

/// What a node holds of its candidate.
struct SenseTargetEntry {
  /// Bits of `state`: still a candidate; excluded.
  static constexpr int32_t kCandidate = 1;
  static constexpr int32_t kExcluded = 2;
  /// Bits of `visibility`.
  static constexpr uint8_t kVisible = 1;
  static constexpr uint8_t kVisibilityTested = 2;

  InstanceHandle handle = {0, 0};
  uint16_t weakRef = 0;   ///< the engine's counted weak reference; 0: none
  int32_t key = -1;       ///< the target point index; -1: none
  int32_t state = kCandidate;
  int32_t phase = 0;      ///< the frames (modulo the stagger period) its sight is tested on
  uint8_t visibility = 0;
};

struct SenseTargetNode {
  SenseTargetNode() = default;
  /// Lets go of the entry's weak reference: its pool entry returns to the free list once no
  /// one holds it.
  ~SenseTargetNode();
  SenseTargetNode(const SenseTargetNode&) = delete;
  SenseTargetNode& operator=(const SenseTargetNode&) = delete;

  SenseTargetNode* previous = nullptr;
  SenseTargetNode* next = nullptr;
  SenseTargetEntry entry;
  /// While its band is sorted by a measure of each node alone: the node's measure, and
  /// whether its candidate is gone.
  float sortMeasure = 0.0f;
  bool sortGone = false;
  /// The band its candidate last met in an Update, under which shape of the list's bands
  /// (generation; 0: none kept), the candidate's offsets from the owner's frames then, and
  /// how far those offsets may move with that band still the one met (SenseTargetList::Update).
  uint32_t metGeneration = 0;
  uint32_t metBand = 0;
  float metSlack = 0.0f;
  Vector3 metOffsets[2] = {};
  /// The list's turn count and turn sum when it was met, and how much of the slack each unit
  /// of turn since then takes (0: no angle decided it; infinite: any turn loses it).
  uint32_t metTurnCount = 0;
  float metTurnScale = 0.0f;
  double metTurned = 0.0;
};

/// Where a band's candidates are measured from when it is sorted.
struct SenseSortContext {
  Instance* owner = nullptr;
};

/// A doubly linked band of nodes with its definition.
struct SenseTargetBand {
  SenseTargetNode* first = nullptr;
  SenseTargetNode* last = nullptr;
  int32_t count = 0;
  const SenseBandDefinition* definition = nullptr;
  SenseSortContext* sort = nullptr;

  /// Frees each node, head first, leaving the band empty.
  void FreeNodes();
  /// All five fields zero (the nodes are not freed).
  void Clear() { *this = SenseTargetBand{}; }
  void Append(SenseTargetNode* node);
  void Prepend(SenseTargetNode* node);
  void Unlink(SenseTargetNode* node);
};

/// The sensor frame a band is measured in: its point and its axes (rows 0-2; the sensor
/// looks along the negated second axis).
struct SenseFrame {
  Vector3 point;
  Matrix axes;
};

/// Cosines that decide an angle condition without measuring the angle (SenseMeasures.h,
/// GuardAngleLimit).
struct CosineGuard {
  float above;
  float below;
};

class SenseTargetList {
 public:
  /// Bits of `flags`.
  static constexpr uint32_t kLocked = 1u << 0;
  static constexpr uint32_t kPickAgain = 1u << 1;
  static constexpr uint32_t kCurrentValid = 1u << 2;
  static constexpr uint32_t kCurrentInRest = 1u << 3;
  static constexpr uint32_t kLayoutLocked = 1u << 31;
  /// The lock timer of a lock without limit.
  static constexpr float kLockedForever = -1.0f;
  /// Sight tests of a node run once in this many frames.
  static constexpr uint32_t kStaggerPeriod = 8;
  /// The sight ray's collision masks.
  static constexpr uint32_t kSightMask = 0xC7A41B83;
  static constexpr uint32_t kSightMaskAlternative = 0xC5A41BC3;
  /// The targeted bit sense 0 sets on its current target's game flags, and the bit that
  /// makes an instance no target at all.
  static constexpr uint32_t kTargetedFlag = 0x20;
  static constexpr uint32_t kNotTargetableFlag = 0x10;

  /// Kind 0, 1 or 2; with a definition its bands are laid out; then a first Update.
  SenseTargetList(Instance* owner, int32_t kind, const SenseDefinition* definition);
  /// Frees every node and the bands.
  ~SenseTargetList();
  SenseTargetList(const SenseTargetList&) = delete;
  SenseTargetList& operator=(const SenseTargetList&) = delete;

  // Layout.
  /// Lays the bands out for the definition (moving the nodes of dropped bands to the rest
  /// list); while the layout lock holds, only the request is kept and the allocated bands
  /// get their band definitions.
  void SetDefinition(const SenseDefinition* definition);
  /// Sets or clears the layout lock (null: the requested definition); a held lock accepts
  /// only calls naming the active definition.
  void SetDefinitionLocked(const SenseDefinition* definition, bool lock);
  /// Frees the nodes of every band (last first), the band array and the rest list's nodes.
  void FreeBands();

  // The frame.
  /// Counts the lock down, checks a locked target's sight, drops nodes whose candidates went
  /// away, moves the others to the band their conditions name (or the rest list), sorts the
  /// first non-empty band. With `shared`, what is learnt of a candidate is kept there for
  /// the owner's other senses this frame (begun by the caller, for the same owner).
  void Update(Instance* owner, float frameTime, SenseCandidateCache* shared = nullptr);
  /// Sorts the first non-empty band; with `shared`, its candidates' points are taken from
  /// this frame's samples.
  void SortBand(Instance* owner, SenseCandidateCache* shared = nullptr);
  /// The best candidate that is valid, visible and not excluded, or null.
  SenseTargetNode* FindBest(Instance* owner);
  /// Drops a current target that stopped being a candidate, then picks again when asked to
  /// or when not locked.
  void Refresh(Instance* owner);
  /// Locks on the node holding `entry` (null: drops the target, and with `pickAgain` picks
  /// at the next Refresh).
  void LockOn(Instance* owner, const SenseTargetEntry* entry, bool pickAgain);
  /// Makes `node` the current target: sense 0 moves the targeted flag, sense 1 announces a
  /// new character target; bits 2 and 3 follow.
  void SetTarget(Instance* owner, SenseTargetNode* node);
  /// Drops the current target (sense 0 clears its targeted flag), keeping it as previous.
  void DropCurrent();
  /// Locked with the timer (kLockedForever: no limit); Unlock clears both.
  void Lock(float timer) {
    flags |= kLocked;
    lockTimer = timer;
  }
  void Unlock() {
    flags &= ~kLocked;
    lockTimer = 0.0f;
  }

  // Candidates.
  /// Adds a node for the candidate when the mask holds this sense's bit, in the band its
  /// conditions name.
  void AddCandidate(Instance* owner, Instance* candidate, uint32_t senseMask, int32_t key);
  /// The band the node belongs in: the band count for the rest list.
  uint32_t FindBandIndex(Instance* owner, const SenseTargetNode& node);
  /// Whether every condition of the band holds for the node.
  bool CheckBand(const SenseBandDefinition& band, Instance* owner, const SenseTargetNode& node);
  /// One condition for a candidate at `point` seen from the sensor frame.
  bool CheckCondition(const SenseCondition& condition, Instance* owner, Instance& candidate, const SenseFrame& frame,
                      const Vector3& point, const SenseTargetEntry& entry);
  /// With `keep`, the instance's rest-list nodes move to the head of the band they now meet
  /// (marked candidates); without, its band nodes move to the head of the rest list
  /// (unmarked), dropping the current target among them.
  void Reclassify(Instance* owner, bool keep, Instance* candidate, int32_t key);
  /// In a band and, when the definition asks it, in sight.
  bool IsCandidateAccepted(Instance* owner, SenseTargetNode& node);
  /// Of two neighbouring nodes of a band, the one the band's first condition prefers.
  SenseTargetNode* CompareBySort(const SenseBandDefinition& band, Instance* owner, SenseTargetNode* a,
                                 SenseTargetNode* b);
  /// The node whose target has the higher priority, the nearer on a tie (b on a full tie).
  SenseTargetNode* CompareByPriority(Instance* owner, SenseTargetNode* a, SenseTargetNode* b);
  /// The node's sight, tested on its stagger frames and cached between them.
  bool CheckVisibility(Instance* owner, SenseTargetNode& node);

  // Validity, removal, collection.
  /// A candidate still: marked, not excluded, alive and targetable, and (online) neither
  /// protected nor an unbound or gated player; in downed mode a candidate below 1 health
  /// only when it is a player whose state truth 670 holds.
  bool IsCandidateValid(const SenseTargetEntry& entry, bool downed) const;
  /// The current target, dropped first when it stopped being valid (a target whose instance
  /// is gone is returned as null but kept).
  const SenseTargetEntry* GetCurrentTargetChecked();
  /// Unlinks and frees a node of `band`, dropping it as current target.
  void RemoveNode(SenseTargetBand& band, SenseTargetNode* node);
  /// Removes the nodes whose handles resolve to `instance` (null: the empty and stale ones)
  /// with the key (negative: any).
  void RemoveInstance(Instance* owner, Instance* instance, int32_t key);
  /// The valid candidates' entries, bands then the rest list, in an array of the query
  /// scratch buffer (use it at once).
  void CollectValidCandidates(uint32_t* count, const SenseTargetEntry*** entries);
  /// The entry of the first marked candidate node naming the instance (its parent instead
  /// when it has one and is no uber-object section), over the bands in order and then, with
  /// `includeRest`, the rest list; null when none (SenseTargetLookup.cpp).
  const SenseTargetEntry* FindEntryForInstance(const Instance* instance, bool includeRest);

  /// The band definitions' count of the active definition (0 without one).
  uint32_t BandCount() const { return active != nullptr ? active->bandCount : 0; }
  bool DownedMode() const { return active != nullptr && (active->secondFlags & kSenseDownedMode) != 0; }
  SenseTargetBand& Band(uint32_t i) { return bands[i]; }
  SenseTargetBand& Rest() { return rest; }
  /// Calls `visit` for each list in walking order: the bands, then the rest list.
  template <class Visit>
  void ForEachList(Visit&& visit) {
    const uint32_t count = ActiveBandCount();
    for (uint32_t i = 0; i < count; ++i) visit(bands[i]);
    visit(rest);
  }

  int32_t kind;
  uint32_t kindBit;
  uint32_t flags = 0;
  int32_t nodeCount = 0;
  uint32_t allocatedBands = 0;
  const SenseDefinition* requested = nullptr;
  const SenseDefinition* active = nullptr;
  SenseTargetBand* bands = nullptr;
  SenseTargetBand rest;
  SenseSortContext sortContext;
  Instance* validationOwner = nullptr;
  SenseTargetNode* current = nullptr;
  SenseTargetNode* previous = nullptr;
  float lockTimer = 0.0f;

 private:
  /// The bands walked: the active definition's count, within the allocated ones.
  uint32_t ActiveBandCount() const;
  void LayOutBands(const SenseDefinition* definition);
  /// Sorts one band by its definition's first condition.
  void SortBandAt(Instance* owner, SenseTargetBand& band, SenseCandidateCache* shared = nullptr);
  /// For a band whose first condition measures each node alone (a distance, height or
  /// angle from the sensor): every node's measure, taken once for the whole sort; false for
  /// the orders that compare two nodes together.
  bool MeasureNodesForSort(const SenseBandDefinition& band, Instance* owner, SenseTargetBand& nodes,
                           SenseCandidateCache* shared);
  /// Whether every condition of the band holds for the candidate at its point.
  bool CheckBandAt(const SenseBandDefinition& band, Instance* owner, Instance& candidate, const Vector3& point,
                   const SenseTargetEntry& entry);
  /// IsCandidateValid for the instance the entry's handle resolves to (null: gone), the
  /// network's state asked once by the caller.
  bool IsCandidateValidAt(const SenseTargetEntry& entry, Instance* instance, bool downed, bool online) const;
  /// The same for a candidate sampled this frame, the instance's own checks taken from the
  /// sample when an earlier sense made them.
  bool IsSampleValid(const SenseTargetEntry& entry, SenseCandidateSample& sample, bool downed, bool online) const;

  /// A band made ready for one operation: its distance conditions folded into one range
  /// (the conjunction of comparisons of one value is the range between the greatest lower
  /// and the least upper limit; a NaN limit fails every candidate), its angle conditions with
  /// their directions in the world and the cosines that decide them without measuring the
  /// angle, then its other conditions in their order. Conditions only read, so the order in
  /// which a band's conditions are tried does not change whether it is met.
  struct PreparedAngle {
    Vector3 direction;
    CosineGuard guard;
    float limit;
    float slackRounding;  ///< AngleSlack's parts of the direction's length
    float slackScale;
    float turnRatio;  ///< the condition's own direction's length over its length in the world
    float ownDirection[3];  ///< the condition's direction in the owner's axes
    int16_t comparison;  ///< the condition's direction word
  };
  struct PreparedBand {
    float minDistance;
    float maxDistance;
    bool usesDistance;
    bool distanceOnly;  ///< no condition but the distance range
    uint8_t frame;
    uint8_t angleCount;
    uint8_t otherCount;
    PreparedAngle angles[kMaxSenseConditions];
    const SenseCondition* others[kMaxSenseConditions];
  };
  /// Starts an operation: the owner's frames and the active bands' prepared conditions.
  void PrepareBands(Instance* owner);
  /// After PrepareBands in an Update: when every prepared band is decided by distances and
  /// angles alone, the band a candidate meets depends only on the bands' shape (the limits
  /// and the angle conditions' directions in the owner's own axes) and on the frames: its
  /// offsets from the frame points and the frames' axes. Under the same shape a node's kept
  /// band stands while its offsets stay within its slack, less what the axes turned since it
  /// was met. Keeps the geometry's words (frames, then shape), names the shape by a
  /// generation (0: bands that read anything else, nothing kept) and adds the axes' turn to
  /// the sum. True when the shape is the last Update's.
  bool NoteBandGeometry();
  /// A new generation of the shape: no node keeps a band met under an earlier one, and the
  /// turn is counted afresh from the frames' axes now.
  void BeginGeometryGeneration();
  /// Whether the candidate at `point` still meets the node's kept band: its offsets are the
  /// kept ones bit for bit with the axes unturned, or have moved less than the kept slack
  /// less the turn since.
  bool OffsetsKeepBand(const SenseTargetNode& node, const Vector3& point) const;
  /// The band the sampled candidate meets: the band another sense found for the sample this
  /// frame under the same geometry (`sharedGeometry`, the frame's id of it; 0: none), else
  /// the node's kept band when the shape is the one it was met under and OffsetsKeepBand,
  /// else FirstBandMet (then kept in the node); either of the last two is left in the sample
  /// for the senses after. With kMeasureSlack (the shape held since the last Update, so it
  /// may well hold on) a fresh band gets its slack; else its slack is 0.
  template <bool kMeasureSlack>
  uint32_t BandOfSample(Instance* owner, Instance& candidate, SenseTargetNode& node, SenseCandidateSample& sample,
                        uint32_t sharedGeometry);
  /// The frame's id of this list's band geometry in `shared` (0: none to share).
  uint32_t SharedGeometryId(SenseCandidateCache* shared) const;
  /// The first band whose conditions the candidate meets, validity aside; the band count when
  /// none. Needs PrepareBands first (its frames and prepared conditions). The candidate is at
  /// `point`; its measures from there come from `sample` where it has them, and are kept there.
  /// `offsets` get its offsets from the frames the bands measure from (sensor, eye), `slack`
  /// how far they may move with the answer unchanged (without kMeasureSlack: 0) and
  /// `turnScale` how much slack each unit of the axes' turn takes (without kMeasureSlack:
  /// infinite).
  template <bool kMeasureSlack>
  uint32_t FirstBandMet(Instance* owner, Instance& candidate, const SenseTargetEntry& entry,
                        SenseCandidateSample& sample, Vector3 point, Vector3 (&offsets)[2], float& slack,
                        float& turnScale);
  /// The owner's sensor or eye frame, worked out once per operation (the owner does not move
  /// while one runs): FreshFrames starts an operation.
  const SenseFrame& FrameOf(Instance* owner, bool eyeFrame);
  void FreshFrames() { framesOwner_ = nullptr; }

  SenseFrame frames_[2];
  Instance* framesOwner_ = nullptr;
  PreparedBand prepared_[kMaxSenseBands];
  uint32_t preparedCount_ = 0;
  /// Bit f: a prepared band measures distance from frame f; a prepared band measures distance
  /// or angles from frame f.
  uint32_t distanceFrames_ = 0;
  uint32_t offsetFrames_ = 0;
  /// The words of the band geometry (NoteBandGeometry).
  uint32_t geometry_[kSenseGeometryWords] = {};
  uint32_t geometryLength_ = 0;
  uint32_t geometryGeneration_ = 0;
  uint32_t geometryCounter_ = 0;
  /// Within the generation: how often the frames' axes changed, the sum of their changes
  /// (the largest of the two frames' Frobenius norms of the change, each Update), the largest
  /// Frobenius norm of the axes, and what a turn since a node was met is padded by for the
  /// roundings of the directions and of the sum.
  uint32_t turnCount_ = 0;
  double turned_ = 0.0;
  double axesNormMost_ = 0.0;
  double turnRounding_ = 0.0;
  void WriteBandDefinitions(const SenseDefinition* definition);
  /// The list of the node, or null.
  SenseTargetBand* ListOf(const SenseTargetNode* node);
};

/// The frame sense conditions are measured in: the owner's world matrix, raised by the
/// record's eye height for the eye frame.
SenseFrame ComputeSenseFrame(Instance* owner, bool eyeFrame);
/// The point a candidate is measured at: its position, with its target point's offset.
Vector3 SenseFocusPoint(Instance& candidate, int32_t key);
/// The candidate test's checks of the instance itself: targetable, not refused when `online`,
/// and alive (with `downed`, a player downed at 0 health counts as alive).
bool IsTargetInstanceValid(Instance& target, bool downed, bool online);
/// Clears the targeted bit of the instance a handle names (nothing when it is gone).
void ClearTargetedFlag(InstanceHandle handle);
/// Sets or clears the targeted bit of an instance (nothing for null).
void SetTargetedFlag(Instance* instance, bool on);
/// The running stagger counter, and the global sense frame counter PlayerSenses::Update
/// advances.
uint8_t& SenseStaggerCounter();
uint32_t& SenseFrameCounter();

}  // namespace zyn
