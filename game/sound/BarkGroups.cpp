/*
 * Limits which barks may start, group by group. Registering a table files its entries under their
 * groups; AllowsBark then asks those groups, and the caller reports each start and end so that the
 * active counts stay true. Setup has to come before registration, because memberships in groups
 * the registry does not hold are dropped. Entries are known by address, so a table must stay
 * loaded until it is unregistered.
 */
#include "game/sound/BarkGroups.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/sound/SoundGameServices.h"
#include "game/sound/BarkTimers.h"

namespace zyn {

namespace {

constexpr uint32_t kGroupCountModulo = 256;

// Longer verdicts are cut to kBarkGroupTextSize - 1 characters by vsnprintf, which still
// terminates them.
[[gnu::format(printf, 2, 3)]] void Verdict(std::string& text, const char* format, ...) {
  char buffer[kBarkGroupTextSize];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  text = buffer;
}

}  // namespace

void BarkGroupState::Reset() {
  memberCount = 0;
  activeCount = 0;
  highestActivePriority = kNoBarkPriority;
  coolDownEnd = 0;
  coolDownPriority = kNoBarkPriority;
  enabled = true;
}

const char* BarkGroupState::Name() const {
  const char* name = definition != nullptr ? definition->name.Get() : nullptr;
  return name != nullptr ? name : "unknown";
}

// The tests run in order and the first that applies decides. A more important bark passes before
// the cap, limit and cool-down are looked at: with priority 3 active, a bark of priority 2 plays
// even in a full group, while another of priority 3 goes on to the cap. A group that is disabled
// or has no definition allows everything and leaves resultText as it was.
bool BarkGroupState::CanPlay(uint32_t limit, uint32_t priority) {
  if (definition == nullptr || !enabled) return true;
  // With nothing active the highest priority is kNoBarkPriority, a larger number than ordinary
  // priorities. Without the first test an idle group would let them skip the limit and the
  // cool-down.
  if (highestActivePriority != kNoBarkPriority && highestActivePriority > priority) {
    Verdict(resultText, "Group '%s' : Allowed the bark to play as it was higher priority (%d) than the current highest(%d).",
            Name(), static_cast<int>(priority), static_cast<int>(highestActivePriority));
    return true;
  }
  if (activeCount >= definition->maxActive) {
    Verdict(resultText, "Group '%s' is not allowed to play because only %d active barks are allowed below priority %d",
            Name(), static_cast<int>(definition->maxActive), static_cast<int>(highestActivePriority));
    return false;
  }
  // This compares the group's own priority, not the bark's: under a limit of 5 a group of priority
  // 5 passes and one of 6 is refused.
  if (definition->priority > limit) {
    Verdict(resultText, "Group '%s' has a priority of %d, but needs a priority of %d or less to play.", Name(),
            static_cast<int>(definition->priority), static_cast<int>(limit));
    return false;
  }
  const uint32_t now = GetSoundGameServices().GameClockMs();
  // A cool-down holds back barks as important as coolDownPriority or less; a smaller number breaks
  // through it.
  if (now < coolDownEnd && coolDownPriority <= priority) {
    Verdict(resultText, "Group '%s' is cooling down for %.2f seconds.", Name(),
            static_cast<double>(coolDownEnd - now) * 0.001);
    return false;
  }
  Verdict(resultText, "Group '%s' : Success", Name());
  return true;
}

void BarkGroupState::OnBarkStarted(uint32_t priority) {
  const uint32_t maximum = definition != nullptr ? definition->maxActive : 0;
  // Taken before the increment, so only the bark that fills the group starts the cool-down. With
  // maxActive 2 and coolDown 3.0, the first bark starts none, the second sets the end 3000 ms
  // ahead, and a more important third one does not extend it.
  const bool wasFull = activeCount >= maximum;
  ++activeCount;
  if (priority < highestActivePriority) highestActivePriority = priority;
  const float coolDown = definition != nullptr ? definition->coolDown : 0.0f;
  if (coolDown > 0.0f && !wasFull && activeCount >= maximum) {
    coolDownEnd = GetSoundGameServices().GameClockMs() + BarkGameTimer::ToMs(coolDown);
    coolDownPriority = highestActivePriority;
  }
}

void BarkGroupState::OnBarkEnded() {
  // The count stops at 0: a reset between a bark's start and its end must not wrap it.
  if (activeCount > 0) --activeCount;
  // The highest priority is cleared only when the group empties. If barks of priority 1 and 5 play
  // and the first ends, it stays 1 until the other ends too.
  if (activeCount == 0) highestActivePriority = kNoBarkPriority;
}

void BarkGroupRegistry::Setup(const BarkGroupDef* definitions, uint32_t count) {
  // At most 255 groups remain, with indices 0 to 254, so kNoBarkGroup can never name a real one.
  count %= kGroupCountModulo;
  states_.assign(definitions != nullptr ? count : 0, BarkGroupState{});
  // The states point into the caller's array, which must therefore outlive their use.
  for (uint32_t i = 0; i < states_.size(); ++i) states_[i].definition = &definitions[i];
  priorityLimit = kNoBarkPriorityLimit;
}

void BarkGroupRegistry::Reset() {
  priorityLimit = kNoBarkPriorityLimit;
  for (BarkGroupState& state : states_) state.Reset();
}

void BarkGroupRegistry::RegisterTable(const BarkTable& table) {
  for (uint32_t l = 0; l < table.groupListCount; ++l) {
    const BarkGroupList& list = table.groups.Get()[l];
    for (uint32_t i = 0; i < list.count; ++i) {
      const BarkEntry* entry = list.indices.Get()[i] != kNoBarkIndex ? BarkAt(table, list.indices.Get()[i]) : nullptr;
      if (entry != nullptr) AddMembership(entry, list.group);
    }
  }
}

// Walks the same lists as RegisterTable to undo one registration; a table registered twice needs
// two calls.
void BarkGroupRegistry::UnregisterTable(const BarkTable& table) {
  for (uint32_t l = 0; l < table.groupListCount; ++l) {
    const BarkGroupList& list = table.groups.Get()[l];
    for (uint32_t i = 0; i < list.count; ++i) {
      const BarkEntry* entry = list.indices.Get()[i] != kNoBarkIndex ? BarkAt(table, list.indices.Get()[i]) : nullptr;
      if (entry != nullptr) RemoveMembership(entry, list.group);
    }
  }
}

// A slot counts registrations, while memberCount counts distinct entries: adding the same entry to
// a group twice gives a slot count of 2 but one member.
void BarkGroupRegistry::AddMembership(const BarkEntry* entry, uint8_t group) {
  if (group >= states_.size()) return;  // a group the registry does not hold
  Membership& membership = members_[entry];
  Slot* free = nullptr;
  // The loop runs over all the slots before a free one is used, since the group may already sit in
  // a slot after the free one.
  for (Slot& slot : membership.slots) {
    if (slot.count != 0 && slot.group == group) {
      ++slot.count;
      return;
    }
    if (slot.count == 0) free = &slot;  // the last free slot takes it
  }
  // An entry already in three other groups gets no further membership, and no count changes.
  if (free == nullptr) return;
  free->count = 1;
  free->group = group;
  ++states_[group].memberCount;
}

void BarkGroupRegistry::RemoveMembership(const BarkEntry* entry, uint8_t group) {
  auto found = members_.find(entry);
  if (found == members_.end()) return;
  bool used = false;
  for (Slot& slot : found->second.slots) {
    if (slot.count != 0 && slot.group == group && --slot.count == 0) {
      slot.group = kNoBarkGroup;
      if (group < states_.size() && states_[group].memberCount > 0) --states_[group].memberCount;
    }
    // Gathered over every slot after the decrement, so the entry is erased only when none of its
    // groups is left.
    used = used || slot.count != 0;
  }
  if (!used) members_.erase(found);
}

const BarkGroupRegistry::Membership* BarkGroupRegistry::Find(const BarkEntry* entry) const {
  auto found = members_.find(entry);
  return found != members_.end() ? &found->second : nullptr;
}

// Stops at the first group that refuses. The reason points at that group's live resultText, which
// its next verdict overwrites, and it is not cleared on success, so it is meaningful only right
// after a false result.
bool BarkGroupRegistry::AllowsBark(const BarkEntry* entry) {
  auto found = members_.find(entry);
  if (found == members_.end()) return true;
  for (const Slot& slot : found->second.slots) {
    if (slot.count == 0 || slot.group >= states_.size()) continue;
    BarkGroupState& state = states_[slot.group];
    if (!state.CanPlay(priorityLimit, entry->priority)) {
      found->second.reason = &state.resultText;
      return false;
    }
  }
  return true;
}

void BarkGroupRegistry::OnBarkStarted(const Instance* speaker, const BarkEntry* entry) {
  auto found = members_.find(entry);
  if (found == members_.end()) return;
  for (const Slot& slot : found->second.slots) {
    if (slot.count == 0 || slot.group >= states_.size()) continue;
    states_[slot.group].OnBarkStarted(entry->priority);
    BarkGroupPlayPayload payload{};
    payload.group = slot.group;
    payload.speaker = speaker != nullptr ? speaker->handle : InstanceHandle{0, 0};
    if (EventManager* events = GetEventManager()) events->Broadcast(kBarkGroupPlayBarkEvent, nullptr, sizeof payload, &payload, 0);
  }
}

// Groups are looked up afresh here, so the entry must keep the memberships it had at its start for
// the counts to balance.
void BarkGroupRegistry::OnBarkEnded(const BarkEntry* entry) {
  auto found = members_.find(entry);
  if (found == members_.end()) return;
  for (const Slot& slot : found->second.slots) {
    if (slot.count != 0 && slot.group < states_.size()) states_[slot.group].OnBarkEnded();
  }
}

const BarkEntry* BarkGroupRegistry::PickRandomBark(uint8_t group) {
  if (group >= states_.size()) return nullptr;
  BarkGroupState& state = states_[group];
  // Asking with kNoBarkPriority makes the pick the least important bark: it cannot override the
  // cap, and any running cool-down blocks it. The empty test keeps memberCount - 1 from wrapping
  // below.
  if (!state.CanPlay(priorityLimit, kNoBarkPriority) || state.memberCount == 0) return nullptr;
  uint32_t n = RandomIntInRange(0, state.memberCount - 1u);
  // Counts n down over the matching members in map order: with n at 2, two members are passed over
  // and the third is returned.
  for (const auto& [entry, membership] : members_) {
    for (const Slot& slot : membership.slots) {
      if (slot.count == 0 || slot.group != group) continue;
      if (n == 0) return entry;
      --n;
    }
  }
  return nullptr;
}

float BarkGroupRegistry::QueueTime(const BarkEntry* entry) const {
  const Membership* membership = Find(entry);
  // Starting at 0 means negative queue times count as none; groups with 0.5 and 2.0 give 2.0.
  float longest = 0.0f;
  if (membership == nullptr) return longest;
  for (const Slot& slot : membership->slots) {
    if (slot.count == 0 || slot.group >= states_.size() || states_[slot.group].definition == nullptr) continue;
    const float queue = states_[slot.group].definition->queueTime;
    if (queue > longest) longest = queue;
  }
  return longest;
}

BarkGroupRegistry& GetBarkGroupRegistry() {
  static BarkGroupRegistry registry;
  return registry;
}

}  // namespace zyn
