#pragma once
// The player's three senses (kinds 0, 1 and 2), each a SenseTargetList driven by a sense
// definition of her object record. The player owns them; her frame steps them, and her
// combat, aim and animation code ask them for targets.
//
//   zyn::PlayerSenses senses(player.instance);             // reads her record's definitions
//   senses.OnInstanceAdded(crate);                          // a sensible instance appears
//   senses.Update(frameTime);                               // each frame
//   zyn::InstanceHandle target = senses.GetTargetHandle(0);
//
// Main thread only.

#include <cstdint>
#include <memory>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "game/player/senses/SenseCandidateCache.h"
#include "game/player/senses/SenseDefinition.h"
#include "game/player/senses/SenseTargetList.h"

namespace zyn {

class Instance;

class PlayerSenses {
 public:
  /// Builds the three lists from the definitions of the instance's record (a sense whose
  /// definition is missing or broken has none, and senses nothing).
  explicit PlayerSenses(Instance* instance);
  /// Builds the lists from the given definitions (null: none), copied.
  PlayerSenses(Instance* instance, const SenseDefinition* const (&definitions)[kSenseCount]);
  ~PlayerSenses();
  PlayerSenses(const PlayerSenses&) = delete;
  PlayerSenses& operator=(const PlayerSenses&) = delete;

  /// Steps senses 0, 1, 2, then advances the global sense frame counter.
  void Update(float frameTime);
  void UpdateSense(uint32_t index, float frameTime) { List(index).Update(instance_, frameTime); }
  void RefreshSense(uint32_t index) { List(index).Refresh(instance_); }
  /// An unlocked sense takes its best candidate; the sense is then locked without limit.
  void LockBest(uint32_t index);
  /// Locks the sense on its current target (re-checked first).
  void LockCurrent(uint32_t index, bool pickAgain);
  /// Drops the sense's current target.
  void DropTarget(uint32_t index) { List(index).DropCurrent(); }

  /// Registers a sensible instance with the three senses: the entry of its target component
  /// for her alliance, then each of its target points.
  void OnInstanceAdded(Instance* instance);
  /// Adds the instance to one sense.
  void AddToSense(Instance* instance, uint32_t index, int32_t key);
  /// Reclassify on the three lists.
  void ReclassifyAll(bool keep, Instance* instance, int32_t key);
  /// Removes the instance (any key) from the three lists; null removes the stale nodes.
  void RemoveInstance(Instance* instance);
  void RemoveInstanceFromSense(Instance* instance, uint32_t index) { List(index).RemoveInstance(instance_, instance, -1); }
  /// Switches a sense to another definition (see SenseTargetList::SetDefinition).
  void SetSenseDefinition(uint32_t index, const SenseDefinition* definition) { List(index).SetDefinition(definition); }
  /// The current target exists, is valid and accepted.
  bool IsCurrentAccepted(uint32_t index);
  /// The checked current target's handle; {0, 0} when none.
  InstanceHandle GetTargetHandle(uint32_t index);
  /// The handle of the target the sense held before its current one (kept when it dropped or
  /// changed it); {0, 0} when none.
  InstanceHandle GetPreviousTargetHandle(uint32_t index);
  /// The handle of the candidate the sense would take now (its best, as a refresh picks it),
  /// whatever its current target; {0, 0} when none passes.
  InstanceHandle GetCandidateHandle(uint32_t index);
  /// The checked current target's instance; null for -1, none or a stale one.
  Instance* GetSenseTarget(int32_t index);
  /// Whether the instance is the checked current target of the sense at the index (false for
  /// null or an index past the senses).
  bool IsSenseTarget(uint32_t index, const Instance* instance);
  /// The valid candidates of a sense (see SenseTargetList::CollectValidCandidates).
  void CollectValidCandidates(uint32_t index, uint32_t* count, const SenseTargetEntry*** entries) {
    List(index).CollectValidCandidates(count, entries);
  }
  /// The first target of sense 0 (its current one, then its bands in order) whose sensible
  /// component has a point with flag bit `bit` (0 or 1) and that is valid and in sight; null
  /// when none.
  Instance* FindFirstWithFlag(uint32_t bit);

  /// Whether sense 1's current target (none or stale: false) answers instance query 4108
  /// with the argument.
  bool QuerySecondSenseTarget(const void* argument);

  SenseTargetList& List(uint32_t index) { return *lists_[index]; }
  /// The definition of a sense as she read it from her record; null when it has none.
  const SenseDefinition* Definition(uint32_t index) const { return present_[index] ? &definitions_[index] : nullptr; }
  /// Why her record's definitions were refused; null when they were sound.
  const char* Problem() const { return problem_; }
  Instance* OwnerInstance() const { return instance_; }

 private:
  void BuildLists();

  Instance* instance_;
  SenseDefinition definitions_[kSenseCount];
  bool present_[kSenseCount] = {};
  const char* problem_ = nullptr;
  std::unique_ptr<SenseTargetList> lists_[kSenseCount];
  SenseCandidateCache candidates_;
};

/// The focus point (and aim point: the same point while targets keep no aim points of their
/// own) of the target a sense node's entry names; `out` is left as it is without an entry or
/// when its target is gone.
void GetTargetRecordFocusPoint(Instance* asker, Vector3* out, const SenseTargetEntry* entry);
void GetTargetRecordAimPoint(int32_t mode, Vector3* out, const SenseTargetEntry* entry);

/// A node of a sense as a target search walks it: its handle only while it is valid and,
/// with the check on, in sight.
struct SenseCursor {
  PlayerSenses* senses;
  uint32_t index;
  SenseTargetNode* node;
  bool checkVisibility;
  /// The node's handle, or null.
  const InstanceHandle* GetCurrent() const;
};

}  // namespace zyn
