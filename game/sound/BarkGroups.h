#pragma once
// Bark groups: caps on how many barks of one kind sound at once, a cool-down after a group
// fills, and the membership of barks (by their table entry) in up to three groups each. The
// registry is set up from the global sound data's group definitions; bark tables register
// their group lists when a speaker's component is made.
//
//   zyn::BarkGroupRegistry& groups = zyn::GetBarkGroupRegistry();
//   if (groups.AllowsBark(entry)) { ...start...; groups.OnBarkStarted(speaker, entry); }
//   ... groups.OnBarkEnded(entry);
//
// Main thread only.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "game/sound/BarkData.h"

namespace zyn {

/// The registry's priority limit when none is set: every priority passes.
inline constexpr uint32_t kNoBarkPriorityLimit = 0xFFFFFFFFu;
/// A signed group index, as graph data stores one, that names no group.
inline constexpr int16_t kNoBarkGroupIndex = -1;

class Instance;

/// Slots of groups a bark may belong to.
inline constexpr uint32_t kBarkGroupSlots = 3;
inline constexpr uint8_t kNoBarkGroup = 255;
/// Bytes a group's verdict keeps.
inline constexpr uint32_t kBarkGroupTextSize = 256;
/// Broadcast once per group of a bark that starts.
inline constexpr EventId kBarkGroupPlayBarkEvent = MakeEventId("evBarkGroupPlayBark");

/// The "evBarkGroupPlayBark" payload.
struct BarkGroupPlayPayload {
  uint8_t group;
  uint8_t reserved1[3];
  uint32_t reserved4;
  InstanceHandle speaker;
};
static_assert(sizeof(BarkGroupPlayPayload) == 16);

struct BarkGroupState {
  uint16_t memberCount = 0;
  const BarkGroupDef* definition = nullptr;
  uint32_t activeCount = 0;
  uint32_t highestActivePriority = kNoBarkPriority;
  uint32_t coolDownEnd = 0;
  uint32_t coolDownPriority = kNoBarkPriority;
  bool enabled = true;
  std::string resultText;

  /// Back to its state after a reset (the definition stays).
  void Reset();
  /// Whether a bark of `priority` may play under the limit; the verdict goes to resultText.
  bool CanPlay(uint32_t limit, uint32_t priority);
  void OnBarkStarted(uint32_t priority);
  /// One bark fewer (never below 0).
  void OnBarkEnded();
  const char* Name() const;
};

class BarkGroupRegistry {
 public:
  struct Slot {
    uint16_t count = 0;
    uint8_t group = kNoBarkGroup;
  };
  struct Membership {
    Slot slots[kBarkGroupSlots];
    const std::string* reason = nullptr;  // the refusing group's verdict
  };

  /// Group states for the definitions (count modulo 256), limit none, teams reset by the caller.
  void Setup(const BarkGroupDef* definitions, uint32_t count);
  /// Every group as after Setup; the limit none.
  void Reset();
  /// The table's group lists; indices past the table and groups past the registry are skipped.
  void RegisterTable(const BarkTable& table);
  void UnregisterTable(const BarkTable& table);
  void AddMembership(const BarkEntry* entry, uint8_t group);
  void RemoveMembership(const BarkEntry* entry, uint8_t group);
  /// True when the bark is in no group or every group of it allows it.
  bool AllowsBark(const BarkEntry* entry);
  void OnBarkStarted(const Instance* speaker, const BarkEntry* entry);
  void OnBarkEnded(const BarkEntry* entry);
  /// A random member of the group, or null when it refuses or has none.
  const BarkEntry* PickRandomBark(uint8_t group);
  /// The largest queue time of the bark's groups (0 when none).
  float QueueTime(const BarkEntry* entry) const;

  const Membership* Find(const BarkEntry* entry) const;
  BarkGroupState* Group(uint32_t index) { return index < states_.size() ? &states_[index] : nullptr; }
  uint32_t GroupCount() const { return static_cast<uint32_t>(states_.size()); }

  uint32_t priorityLimit = kNoBarkPriorityLimit;

 private:
  std::unordered_map<const BarkEntry*, Membership> members_;
  std::vector<BarkGroupState> states_;
};

BarkGroupRegistry& GetBarkGroupRegistry();

}  // namespace zyn
