/*
 * Picks the interaction a player may start now. A pass filters the registry's list into
 * candidates, raises volume exits and entries against the last pass, sorts the candidates, asks
 * their scripts in that order until one does not deny, and brings the prompts up to date. The
 * steps share bits in the entries' flags: the filter's candidate bit decides the volume exits, and
 * the prompt bit is a scratch mark that has to be clear again when a step ends.
 */
#include "game/components/interact/InteractSelection.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <utility>

#include "engine/core/variables/VariableRef.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/Traits.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/components/interact/InteractServices.h"
#include "game/components/interact/InteractVolumes.h"
#include "game/components/interact/PlayerInteractState.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/neighbours/NetComponentNeighbour.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace zyn {

namespace interact_selection {

/// Elements left to insertion sort.
constexpr std::ptrdiff_t kInsertionRun = 32;
/// The lighter's item type.
constexpr int32_t kLighterItemType = 8;

/// A candidate with its sort key, made once per sort: kind, then horizontal distance squared
/// from the player.
struct Keyed {
  int32_t kind;
  float distance;
  InteractProfileEntry* entry;
};

// Height is ignored: with the player at (0, 0, 0) an owner at (3, 4, 50) gets 25. A stale owner
// gets FLT_MAX, which puts it last among its own kind but still ahead of higher kinds.
Keyed KeyOf(InteractProfileEntry* entry, const Vector3& from) {
  const int32_t kind = entry->profile != nullptr ? entry->kind : INT32_MAX;
  const Instance* owner = GetInstance(entry->owner);
  if (owner == nullptr) return {kind, FLT_MAX, entry};
  const float dx = owner->position.x - from.x;
  const float dy = owner->position.y - from.y;
  return {kind, dx * dx + dy * dy, entry};
}

// Distance only breaks ties of kind: kind 1 at 900 comes before kind 2 at 4.
bool Before(const Keyed& a, const Keyed& b) { return a.kind != b.kind ? a.kind < b.kind : a.distance < b.distance; }

void InsertionSort(Keyed* first, Keyed* last) {
  for (Keyed* i = first + 1; i < last; ++i) {
    const Keyed value = *i;
    Keyed* j = i;
    for (; j > first && Before(value, *(j - 1)); --j) *j = *(j - 1);
    *j = value;
  }
}

// Sinks the root until neither child comes after it, which keeps the element latest in the order
// on top. Node i has children 2i + 1 and 2i + 2.
void SiftDown(Keyed* heap, std::ptrdiff_t root, std::ptrdiff_t count) {
  for (;;) {
    std::ptrdiff_t child = 2 * root + 1;
    if (child >= count) return;
    if (child + 1 < count && Before(heap[child], heap[child + 1])) ++child;
    if (!Before(heap[root], heap[child])) return;
    std::swap(heap[root], heap[child]);
    root = child;
  }
}

void HeapSort(Keyed* first, Keyed* last) {
  const std::ptrdiff_t count = last - first;
  for (std::ptrdiff_t i = count / 2 - 1; i >= 0; --i) SiftDown(first, i, count);
  for (std::ptrdiff_t end = count - 1; end > 0; --end) {
    std::swap(first[0], first[end]);
    SiftDown(first, 0, end);
  }
}

// The median of the first, middle and last elements moved to the front, then a partition.
Keyed* Partition(Keyed* first, Keyed* last) {
  Keyed* middle = first + (last - first) / 2;
  Keyed* back = last - 1;
  if (Before(*middle, *first)) std::swap(*middle, *first);
  if (Before(*back, *first)) std::swap(*back, *first);
  if (Before(*back, *middle)) std::swap(*back, *middle);
  std::swap(*first, *middle);
  const Keyed pivot = *first;
  Keyed* low = first + 1;
  Keyed* high = last;
  for (;;) {
    while (low < high && Before(*low, pivot)) ++low;
    do --high;
    while (high >= low && Before(pivot, *high));
    if (low >= high) break;
    std::swap(*low, *high);
    ++low;
  }
  // high has stopped on the last element not after the pivot, so this swap puts the pivot in its
  // final place; the caller leaves it out of both sides.
  std::swap(*first, *high);
  return high;
}

// Recurses into the right part and loops on the left. depth bounds the partitions along one path:
// from 100 it goes 75, 56, 42 and so on, reaching 0 after 14. A range still longer than 32 is then
// heap sorted, which keeps bad splits from costing quadratic time.
void IntroSort(Keyed* first, Keyed* last, uint32_t depth) {
  while (last - first > kInsertionRun) {
    if (depth == 0) {
      HeapSort(first, last);
      return;
    }
    depth = depth * 3 / 4;
    Keyed* cut = Partition(first, last);
    IntroSort(cut + 1, last, depth);
    last = cut;
  }
  if (last - first > 1) InsertionSort(first, last);
}

bool HoldsTraits(const Instance& player, const InteractProfile& profile) {
  for (uint32_t i = 0; i < profile.requiredTraitCount; ++i)
    if (!CharacterHasTrait(&player, profile.requiredTraits[i])) return false;
  for (uint32_t i = 0; i < profile.excludingTraitCount; ++i)
    if (CharacterHasTrait(&player, profile.excludingTraits[i])) return false;
  return true;
}

// A negative limit switches the test off, and an owner without a body passes it. Squares are
// compared to save the root: with limit 2, a squared speed of 4.5 exceeds 4 and is too fast, while
// exactly 4 passes.
bool TooFast(const Instance& owner, float limit) {
  if (limit < 0.0f) return false;
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&owner);
  if (rigid == nullptr || rigid->body == nullptr) return false;
  Vector3 velocity;
  rigid->body->GetLinearVelocity(&velocity);
  return velocity.LengthSquared() > limit * limit;
}

bool LighterNotYetLit(const Instance& player) {
  const InventoryComponent* inventory = FindInventoryComponent(&player);
  if (inventory == nullptr) return false;
  const Instance* lighter = inventory->FindItemInstanceOfType(kLighterItemType);
  return lighter != nullptr && VariableRef(lighter->handle, "using_lighter_not_yet_lit").GetBool();
}

bool Excludes(const InteractProfileEntry& entry, const Instance& player) {
  for (const InstanceHandle& excluded : entry.excluded)
    if (excluded == player.handle) return true;
  return false;
}

}  // namespace interact_selection

// Reorders the pointers only; the entries stay where they are. Up to 32 candidates, equal keys
// keep their order; a longer range is partitioned, which does not promise that.
void SortInteractCandidates(InteractProfileEntry** first, InteractProfileEntry** last, uint32_t depthLimit,
                            const Instance& player) {
  using interact_selection::Keyed;
  // The keys are made once each (a stale owner resolves once, not at every comparison).
  constexpr std::ptrdiff_t kOnStack = 64;
  const std::ptrdiff_t count = last - first;
  Keyed onStack[kOnStack];
  Array<Keyed> onHeap;
  Keyed* keyed = onStack;
  if (count > kOnStack) {
    onHeap.Reserve(static_cast<uint32_t>(count));
    onHeap.SetCount(static_cast<uint32_t>(count));
    keyed = onHeap.begin();
  }
  for (std::ptrdiff_t i = 0; i < count; ++i) keyed[i] = interact_selection::KeyOf(first[i], player.position);
  interact_selection::IntroSort(keyed, keyed + count, depthLimit);
  for (std::ptrdiff_t i = 0; i < count; ++i) first[i] = keyed[i].entry;
}

// Appends in list order and does not empty the array first. For a player who is not net master it
// returns before the walk, so the marks of the last pass stay as well.
void InteractProfileRegistry::GatherCandidates(Array<InteractProfileEntry*>& out, Instance& player, uint32_t key) {
  namespace sel = interact_selection;
  if (!player.IsNetMaster() || sentinel_ == nullptr) return;
  const PlayerInteractState* state = GetPlayerNeighbour().InteractStateOf(player);
  for (Node* node = sentinel_->next; node != sentinel_; node = node->next) {
    InteractProfileEntry& entry = node->entry;
    // Cleared first: an entry skipped below must not keep last pass's mark, or leaving its
    // volume would never be announced.
    entry.flags &= ~InteractProfileEntry::kCandidate;
    const InteractProfile* profile = entry.profile;
    if (profile == nullptr) continue;
    if (state != nullptr && (state->SlotState(profile->slot) & PlayerInteractState::kSlotUsable) == 0) continue;
    // Most profiles name no traits: they cost no call.
    if ((profile->requiredTraitCount != 0 || profile->excludingTraitCount != 0) && !sel::HoldsTraits(player, *profile))
      continue;
    entry.flags &= ~(InteractProfileEntry::kCandidate | InteractProfileEntry::kPrompt);
    Instance* owner = GetInstance(entry.owner);
    if (owner == nullptr || owner == &player) continue;
    if (sel::TooFast(*owner, profile->speedLimit)) continue;
    if (profile->needsLighter != 0 && sel::LighterNotYetLit(player)) continue;
    // The null check on range is what allows the dereference in the volume tests below.
    if (profile->range == nullptr || (entry.flags & InteractProfileEntry::kEnabled) == 0) continue;
    if (sel::Excludes(entry, player)) continue;
    if (!IsInInteractRange(player, *owner, profile, key)) continue;
    const InteractComponent* component = FindInteractComponent(owner);
    if (component != nullptr && component->netHandle != 0 &&
        GetNetComponentNeighbour().InteractProfileIsFull(*owner, entry.index))
      continue;
    if (!PassesVolumeTests(*profile->range, *owner, player)) continue;
    out.PushBack(&entry);
    entry.flags |= InteractProfileEntry::kCandidate;
  }
}

// Calls the script first, then broadcasts. prompt picks the prompt or the volume pair, shown picks
// show or entry over hide or exit. An entry whose owner is gone or that has no profile raises
// nothing.
void InteractProfileRegistry::RaisePromptOrVolume(InteractProfileEntry& entry, Instance& player, bool prompt,
                                                  bool shown) {
  Instance* object = GetInstance(entry.owner);
  if (object == nullptr || entry.profile == nullptr) return;
  const char* name = entry.profile->name.Get();
  // With the parent flag the parent's script is called, but the broadcast below still names the
  // object itself. A missing parent drops only the script call.
  Instance* scriptOwner = (entry.profile->flags & InteractProfile::kParentScript) != 0 ? object->parent : object;
  InteractServices& services = GetInteractServices();
  const InteractScriptEvent event = prompt ? (shown ? InteractScriptEvent::kPromptShow : InteractScriptEvent::kPromptHide)
                                           : (shown ? InteractScriptEvent::kVolumeEntry : InteractScriptEvent::kVolumeExit);
  if (scriptOwner != nullptr && services.HasScript(*scriptOwner)) services.CallScript(*scriptOwner, event, player, name);
  struct Payload {
    Instance* player;
    const char* profile;
  } payload{&player, name};
  const EventId id = prompt ? (shown ? promptShow_ : promptHide_) : (shown ? volumeEntry_ : volumeExit_);
  GetEventManager()->Broadcast(id, object, sizeof payload, &payload, 0);
}

// Must follow GatherCandidates for the same player, since a missing candidate bit is read as
// having left. If the last pass kept A and B and this one found B and C, A gets an exit, C an
// entry and B nothing.
void InteractProfileRegistry::UpdateVolumeEvents(const Array<InteractProfileEntry*>& candidates, Instance& player) {
  if (!player.IsNetMaster()) return;
  for (InteractProfileEntry* previous : inVolume_)
    if ((previous->flags & InteractProfileEntry::kCandidate) == 0) RaisePromptOrVolume(*previous, player, false, false);
  // Last pass's entries are marked for the walk (the prompt bit is clear between passes), so
  // telling a new candidate from a kept one costs no search.
  for (InteractProfileEntry* previous : inVolume_) previous->flags |= InteractProfileEntry::kPrompt;
  for (InteractProfileEntry* candidate : candidates) {
    if ((candidate->flags & InteractProfileEntry::kPrompt) == 0) RaisePromptOrVolume(*candidate, player, false, true);
  }
  // Cleared before the list is replaced: UpdatePrompts toggles this bit and needs it to start at
  // 0.
  for (InteractProfileEntry* previous : inVolume_) previous->flags &= ~InteractProfileEntry::kPrompt;
  inVolume_.SetCount(0);
  for (InteractProfileEntry* candidate : candidates) inVolume_.PushBack(candidate);
}

// Takes the first acceptable candidate, so the array must be sorted already. Once one is accepted,
// the scripts of later ones are not called.
InteractProfileEntry* InteractProfileRegistry::ChooseCandidate(const Array<InteractProfileEntry*>& candidates,
                                                               Instance& player) {
  if (!player.IsNetMaster()) return nullptr;
  const PlayerInteractState* state = GetPlayerNeighbour().InteractStateOf(player);
  InteractServices& services = GetInteractServices();
  for (InteractProfileEntry* candidate : candidates) {
    const InteractProfile& profile = *candidate->profile;
    const bool pressed = state != nullptr && (state->SlotState(profile.slot) & PlayerInteractState::kSlotPressed) != 0;
    if (profile.slot != 0 && !pressed) continue;
    Instance* object = GetInstance(candidate->owner);
    if (object == nullptr) continue;
    Instance* scriptOwner = (profile.flags & InteractProfile::kParentScript) != 0 ? object->parent : object;
    // Reset for each candidate: a script refuses by calling Deny during the call below, and a
    // leftover refusal would also rule out the next candidate, even one without a script.
    denied_ = 0;
    if (scriptOwner != nullptr && services.HasScript(*scriptOwner))
      services.CallScript(*scriptOwner, InteractScriptEvent::kInteractCheck, player, profile.name.Get());
    if (denied_ == 0) return candidate;
  }
  return nullptr;
}

void InteractProfileRegistry::UpdatePrompts(const Array<InteractProfileEntry*>& candidates, Instance& player) {
  if (!player.IsNetMaster()) return;
  Array<ShownPrompt> (&fresh)[2] = fresh_;
  fresh[0].SetCount(0);
  fresh[1].SetCount(0);
  for (InteractProfileEntry* candidate : candidates) {
    if (candidate->profile == nullptr || GetInstance(candidate->owner) == nullptr) continue;
    const int32_t second = candidate->profile->secondSlot;
    // A secondSlot of 5 goes to list 0 with key 5; a secondSlot of 0 with slot 3 goes to list 1
    // with key 3.
    const uint32_t list = second != 0 ? 0 : 1;
    const ShownPrompt prompt{second != 0 ? second : candidate->profile->slot, candidate};
    Array<ShownPrompt>& into = fresh[list];
    // After every prompt of the same key: equal keys keep the candidates' order.
    ShownPrompt* at = std::upper_bound(into.begin(), into.end(), prompt.key,
                                       [](int32_t key, const ShownPrompt& shown) { return key < shown.key; });
    into.Insert(at, &prompt, &prompt + 1);
  }
  // Toggling over both sets leaves the bit set just on entries found in one of them. With A and B
  // shown and B and C fresh, B flips twice and ends clear, while A and C stay set; C is then shown
  // and A hidden. This needs the bit clear at the start and an entry at most once per set.
  for (Array<ShownPrompt>* lists : {fresh, shown_})
    for (uint32_t l = 0; l < 2; ++l)
      for (ShownPrompt& prompt : lists[l]) prompt.entry->flags ^= InteractProfileEntry::kPrompt;
  for (Array<ShownPrompt>& list : fresh) {
    for (ShownPrompt& prompt : list) {
      if ((prompt.entry->flags & InteractProfileEntry::kPrompt) == 0) continue;
      RaisePromptOrVolume(*prompt.entry, player, true, true);
      prompt.entry->flags &= ~InteractProfileEntry::kPrompt;
    }
  }
  for (Array<ShownPrompt>& list : shown_) {
    for (ShownPrompt& prompt : list) {
      if ((prompt.entry->flags & InteractProfileEntry::kPrompt) == 0) continue;
      RaisePromptOrVolume(*prompt.entry, player, true, false);
      prompt.entry->flags &= ~InteractProfileEntry::kPrompt;
    }
  }
  // The old lists become scratch for the next call, which empties them before use.
  std::swap(shown_[0], fresh[0]);
  std::swap(shown_[1], fresh[1]);
}

bool InteractProfileRegistry::SelectInteract(Instance* player, uint32_t key, InteractCandidatePick& pick) {
  if (player == nullptr || (player->flags & Instance::kPlayerFlag) == 0) return false;
  const PlayerInteractState* state = GetPlayerNeighbour().InteractStateOf(*player);
  if (state == nullptr) return false;
  // This return comes before the pass, so marks, in-volume entries and shown prompts stay as they
  // were.
  if (GetShellNeighbour().GameClockMs() < state->nextInteractMs) return false;  // the graph catches up
  const bool suspended = state->suspended != 0;
  Array<InteractProfileEntry*>& candidates = candidates_;
  candidates.SetCount(0);
  candidates.Reserve(kCandidateReserve);
  GatherCandidates(candidates, *player, key);
  UpdateVolumeEvents(candidates, *player);
  // While suspended, volume events still go out, but no script is asked for a check and the
  // prompts stay as last shown.
  if (suspended) return false;
  SortInteractCandidates(candidates.begin(), candidates.end(), candidates.Count(), *player);
  const InteractProfileEntry* chosen = ChooseCandidate(candidates, *player);
  // Runs even when nothing was chosen, so the prompts follow the candidates whether or not a slot
  // was pressed.
  UpdatePrompts(candidates, *player);
  if (chosen == nullptr) return false;
  // Copied after UpdatePrompts, so the flags carry no prompt mark.
  pick = InteractCandidatePick{chosen->owner, chosen->profile, chosen->flags, chosen->kind, chosen->index};
  return true;
}

}  // namespace zyn
