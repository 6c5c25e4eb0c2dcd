/*
 * Runs three target lists for one owner instance and answers questions about targets from them.
 * Announced instances become candidates through a bit mask in which bit i stands for sense i. The
 * frame step then updates the lists in index order over one shared candidate cache, and the
 * queries read the result back as handles or resolved instances. List() does not check its index,
 * so callers must stay below kSenseCount, except with GetSenseTarget and IsSenseTarget, which test
 * it themselves.
 */
#include "game/player/senses/PlayerSenses.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/sensible/SensibleQueries.h"
#include "game/components/sensible/TargetComponentReads.h"
#include "game/player/Player.h"

namespace zyn {

namespace player_senses {

/// The most target points one instance registers.
constexpr uint32_t kMaxTargetPoints = 64;
/// Target entry kinds: 1 registers the instance alone; 2 hands its flags to its points.
constexpr int32_t kEntryInstanceOnly = 1;
constexpr int32_t kEntryFlagsToPoints = 2;

// The sense bits of a target entry: sense 1 for its first flag, 0 for its second, 2 for its
// third.
uint32_t EntryMask(const TargetEntry& entry) {
  // Flags {1, 0, 1} give 2 | 4 = 6, which names senses 1 and 2.
  return (entry.flags[0] != 0 ? 2u : 0u) | (entry.flags[1] != 0 ? 1u : 0u) | (entry.flags[2] != 0 ? 4u : 0u);
}

}  // namespace player_senses

PlayerSenses::PlayerSenses(Instance* instance) : instance_(instance) {
  const ObjectData* data = instance != nullptr ? instance->objectData : nullptr;
  const PlayerRecordView view(instance);
  // The object data is null for a null instance, so it is read only once the view has proved
  // valid.
  problem_ = view.Valid() ? ReadSenseDefinitions(data->familyRecord, data->familyRecordSize, definitions_, present_)
                          : nullptr;
  // Must come after the definitions are read: Definition() returns null until present_ is set, so
  // lists built earlier would get no definition.
  BuildLists();
}

PlayerSenses::PlayerSenses(Instance* instance, const SenseDefinition* const (&definitions)[kSenseCount])
    : instance_(instance) {
  for (uint32_t i = 0; i < kSenseCount; ++i) {
    present_[i] = definitions[i] != nullptr;
    if (present_[i]) definitions_[i] = *definitions[i];
  }
  BuildLists();
}

PlayerSenses::~PlayerSenses() = default;

void PlayerSenses::BuildLists() {
  for (uint32_t i = 0; i < kSenseCount; ++i)
    lists_[i] = std::make_unique<SenseTargetList>(instance_, static_cast<int32_t>(i), Definition(i));
}

void PlayerSenses::Update(float frameTime) {
  // The senses see one world this frame: each candidate is looked up and measured once.
  candidates_.Begin();
  // The frame counter advances only after the last list, so the three updates run under the same
  // count.
  for (uint32_t i = 0; i < kSenseCount; ++i) lists_[i]->Update(instance_, frameTime, &candidates_);
  ++SenseFrameCounter();
}

void PlayerSenses::LockBest(uint32_t index) {
  SenseTargetList& list = List(index);
  // A sense that is already locked keeps its target and only has its lock replaced by the
  // unlimited one. FindBest may give null, and the sense is then locked without a target.
  if ((list.flags & SenseTargetList::kLocked) == 0) list.SetTarget(instance_, list.FindBest(instance_));
  list.Lock(SenseTargetList::kLockedForever);
}

void PlayerSenses::LockCurrent(uint32_t index, bool pickAgain) {
  SenseTargetList& list = List(index);
  list.LockOn(instance_, list.GetCurrentTargetChecked(), pickAgain);
}

void PlayerSenses::AddToSense(Instance* instance, uint32_t index, int32_t key) {
  // The mask carries only this sense's bit: index 2 gives 4.
  List(index).AddCandidate(instance_, instance, 1u << index, key);
}

void PlayerSenses::OnInstanceAdded(Instance* instance) {
  namespace ps = player_senses;
  // The owner is never a candidate for her own senses through this path.
  if (instance == nullptr || instance == instance_) return;
  // A player instance whose player is not set up yet is announced again once it is.
  if ((instance->flags & Instance::kPlayerFlag) != 0 && Player::Of(instance) == nullptr) return;
  const Player* self = Player::Of(instance_);
  // Alliance 0 stands in when the owner instance has no player attached.
  const int32_t alliance = self != nullptr ? self->alliance : 0;
  TargetComponentReads& reads = GetTargetComponentReads();
  TargetEntry entry;
  uint32_t extra = 0;
  // Without an entry, or with one of kind 0, nothing is added for the instance itself, but its
  // target points are still registered below with no extra bits.
  if (reads.FindEntry(*instance, alliance, &entry) && entry.kind != 0) {
    const uint32_t mask = ps::EntryMask(entry);
    // Key -1 stands for the instance as a whole; the point loop below passes each point's own
    // index instead. Every list gets the same mask.
    for (uint32_t i = 0; i < kSenseCount; ++i) lists_[i]->AddCandidate(instance_, instance, mask, -1);
    if (entry.kind == ps::kEntryInstanceOnly) return;
    if (entry.kind == ps::kEntryFlagsToPoints) extra = (entry.flags[0] != 0 ? 1u : 0u) | (entry.flags[2] != 0 ? 4u : 0u);
  }
  TargetPointRecord points[ps::kMaxTargetPoints];
  const uint32_t count = reads.TargetPoints(*instance, instance->parent != nullptr, points, ps::kMaxTargetPoints);
  // The second bound keeps the loop inside the array should the reported count exceed its size.
  for (uint32_t p = 0; p < count && p < ps::kMaxTargetPoints; ++p) {
    // A point whose low bit is set reaches senses 0 and 1, so with extra = 4 the mask is 7; with
    // the bit clear, only the extra bits remain.
    const uint32_t mask = extra | ((points[p].firstByte & 1u) != 0 ? 3u : 0u);
    for (uint32_t i = 0; i < kSenseCount; ++i) lists_[i]->AddCandidate(instance_, instance, mask, points[p].index);
  }
}

void PlayerSenses::ReclassifyAll(bool keep, Instance* instance, int32_t key) {
  for (uint32_t i = 0; i < kSenseCount; ++i) lists_[i]->Reclassify(instance_, keep, instance, key);
}

void PlayerSenses::RemoveInstance(Instance* instance) {
  for (uint32_t i = 0; i < kSenseCount; ++i) lists_[i]->RemoveInstance(instance_, instance, -1);
}

bool PlayerSenses::IsCurrentAccepted(uint32_t index) {
  SenseTargetList& list = List(index);
  // The null test must come first, since both later checks read through the current node.
  return list.current != nullptr && list.IsCandidateValid(list.current->entry, list.DownedMode()) &&
         list.IsCandidateAccepted(instance_, *list.current);
}

InstanceHandle PlayerSenses::GetTargetHandle(uint32_t index) {
  const SenseTargetEntry* entry = List(index).GetCurrentTargetChecked();
  return entry != nullptr ? entry->handle : InstanceHandle{0, 0};
}

InstanceHandle PlayerSenses::GetPreviousTargetHandle(uint32_t index) {
  // Unlike the current target, this one is not re-checked, so the handle may name an instance that
  // is gone and has to be resolved before use.
  const SenseTargetNode* previous = List(index).previous;
  return previous != nullptr ? previous->entry.handle : InstanceHandle{0, 0};
}

InstanceHandle PlayerSenses::GetCandidateHandle(uint32_t index) {
  const SenseTargetNode* best = List(index).FindBest(instance_);
  return best != nullptr ? best->entry.handle : InstanceHandle{0, 0};
}

Instance* PlayerSenses::GetSenseTarget(int32_t index) {
  // The range test has to precede the cast below, which would turn -1 into 4294967295 and index
  // far outside the lists.
  if (index < 0 || index >= static_cast<int32_t>(kSenseCount)) return nullptr;
  const InstanceHandle handle = GetTargetHandle(static_cast<uint32_t>(index));
  return handle.IsSet() ? GetInstance(handle) : nullptr;
}

bool PlayerSenses::IsSenseTarget(uint32_t index, const Instance* instance) {
  // Without the null test, a null instance would compare equal to a missing target and the answer
  // would be true.
  return instance != nullptr && index < kSenseCount && GetSenseTarget(static_cast<int32_t>(index)) == instance;
}

bool PlayerSenses::QuerySecondSenseTarget(const void* argument) {
  constexpr uint32_t kSecondTargetQuery = 4108;
  Instance* target = GetSenseTarget(1);
  return target != nullptr && Instance::QueryWithData(target, kSecondTargetQuery, argument) != 0;
}

void GetTargetRecordFocusPoint(Instance*, Vector3* out, const SenseTargetEntry* entry) {
  Instance* target = entry != nullptr ? GetInstance(entry->handle) : nullptr;
  if (target != nullptr) *out = SenseFocusPoint(*target, entry->key);
}

void GetTargetRecordAimPoint(int32_t, Vector3* out, const SenseTargetEntry* entry) {
  // The asker is not used by the focus point lookup, so null is passed for it.
  GetTargetRecordFocusPoint(nullptr, out, entry);
}

const InstanceHandle* SenseCursor::GetCurrent() const {
  if (node == nullptr) return nullptr;
  // A cursor without senses skips both checks and returns the handle as stored. The pointer leads
  // into the node, so it must not be kept beyond the node's life.
  if (senses == nullptr) return &node->entry.handle;
  SenseTargetList& list = senses->List(index);
  if (!list.IsCandidateValid(node->entry, list.DownedMode())) return nullptr;
  if (checkVisibility && !list.CheckVisibility(senses->OwnerInstance(), *node)) return nullptr;
  return &node->entry.handle;
}

Instance* PlayerSenses::FindFirstWithFlag(uint32_t bit) {
  SenseTargetList& list = List(0);
  const auto hasFlag = [bit](Instance* candidate) {
    const SensibleComponent* sensible = FindSensibleComponent(candidate);
    // An instance without a sensible component counts as lacking the flag. Any bit other than 0
    // asks for the second flag.
    if (sensible == nullptr) return false;
    return bit == 0 ? SensibleHasEntryFlag1(*sensible) : SensibleHasEntryFlag2(*sensible);
  };
  // The current target wins over the bands even if a flagged candidate stands in an earlier band;
  // if it lacks the flag, the search goes on.
  if (const SenseTargetEntry* entry = list.GetCurrentTargetChecked()) {
    Instance* candidate = GetInstance(entry->handle);
    if (candidate != nullptr && hasFlag(candidate)) return candidate;
  }
  // Takes the smaller of the two counts so that no unallocated band is read: with 4 bands defined
  // and 2 allocated, only bands 0 and 1 are walked.
  const uint32_t bands = list.BandCount() < list.allocatedBands ? list.BandCount() : list.allocatedBands;
  for (uint32_t b = 0; b < bands; ++b) {
    for (SenseTargetNode* node = list.Band(b).first; node != nullptr; node = node->next) {
      // The cursor yields null for a node that is invalid or out of sight, so such a node is
      // passed over and the walk continues.
      const SenseCursor cursor = {this, 0, node, true};
      const InstanceHandle* handle = cursor.GetCurrent();
      Instance* candidate = handle != nullptr ? GetInstance(*handle) : nullptr;
      if (candidate != nullptr && hasFlag(candidate)) return candidate;
    }
  }
  return nullptr;
}

}  // namespace zyn
