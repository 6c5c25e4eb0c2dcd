#pragma once
// Animation targets: one or more choice entries (short lists of sequence entries) of which
// Apply picks one and queues it on a layer. Programs build them through their natives; one
// static object of each concrete class lives for the whole run, named by its index in the
// static target table (a program's 32-bit cells carry the index, never an address).
//
//   zyn::AnimChoiceEntry* choice = zyn::CreateChoiceEntry();
//   zyn::AppendToChoice(choice, zyn::MakeSequenceEntry(3));
//   target->AddChoice(choice);         // the target owns it now
//   target->Apply(layer);              // queues one choice, clears the target

#include <cstdint>

#include "engine/anim/layered/AnimSequenceEntry.h"

namespace zyn {

class AnimLayer;

/// Sequence entries one choice holds.
inline constexpr uint32_t kChoiceSequenceEntries = 4;
/// Choices one target holds.
inline constexpr uint32_t kAnimTargetMaxChoices = 32;

struct AnimChoiceEntry {
  AnimSequenceEntry entries[kChoiceSequenceEntries];
  uint32_t used;
};

/// A choice from the game heap, its entries at speed 1, row -1, count 1, frames -1; null (logged)
/// when the heap is full.
AnimChoiceEntry* CreateChoiceEntry();
/// Gives a choice back to the game heap (null ignored).
void FreeChoiceEntry(AnimChoiceEntry* choice);
/// Copies `entry` after the used ones; false (logged) when all four are used.
bool AppendToChoice(AnimChoiceEntry* choice, const AnimSequenceEntry& entry);
/// Enqueues each used entry of the choice on the layer in order.
void QueueChoiceEntry(AnimLayer& layer, const AnimChoiceEntry& choice);

class AnimTarget {
 public:
  AnimTarget() = default;
  virtual ~AnimTarget();
  AnimTarget(const AnimTarget&) = delete;
  AnimTarget& operator=(const AnimTarget&) = delete;

  /// Picks and queues a choice on the layer (the base does nothing).
  virtual void Apply(AnimLayer& layer);
  /// Takes ownership of `choice`; false (logged, the choice freed) when the target is full.
  bool AddChoice(AnimChoiceEntry* choice);
  /// Frees every choice; the count becomes 0.
  void Clear();
  uint32_t ChoiceCount() const { return count_; }
  const AnimChoiceEntry* Choice(uint32_t i) const { return i < count_ ? choices_[i] : nullptr; }

 private:
  uint32_t count_ = 0;
  AnimChoiceEntry* choices_[kAnimTargetMaxChoices] = {};
};

/// Queues the choice the shared gameplay generator's next high word picks (mod the count);
/// with no choices nothing is queued.
class RandomTarget : public AnimTarget {
 public:
  void Apply(AnimLayer& layer) override;
};

/// The game's random choice: as RandomTarget.
class RandomChoiceTarget final : public RandomTarget {};

/// Queues choice 0.
class TurnChoiceTarget final : public AnimTarget {
 public:
  void Apply(AnimLayer& layer) override;
};

/// Clears without queuing.
class GetupChoiceTarget final : public AnimTarget {
 public:
  void Apply(AnimLayer& layer) override;
};

/// Indices of the static target table.
enum AnimStaticTargetIndex : uint32_t {
  kStaticRandomTarget = 0,
  kStaticRandomChoiceTarget = 1,
  kStaticTurnChoiceTarget = 2,
  kStaticGetupChoiceTarget = 3,
  kStaticTargetCount = 4,
};

/// The static target of an index, or null past the table.
AnimTarget* StaticAnimTarget(uint32_t index);
/// Clears every static target (a run's end; tests).
void ClearStaticAnimTargets();

}  // namespace zyn
