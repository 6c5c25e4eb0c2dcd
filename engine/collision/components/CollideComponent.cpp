/*
 * Keeps an instance's collision state: its flags, filter words, primitive rules, event listener
 * and planner obstacle. Init stores the owner and settings first, because the filter, the listener
 * and the obstacle calls read them. Flag changes reach the broad phase through Wake, which
 * refreshes the geometries that CollideBodies collects, while filter changes reach the shapes
 * through ApplyFilter. Changing a field alone therefore has no effect outside the component. The
 * listener creates or destroys the obstacle when the matching event arrives.
 */
#include "engine/collision/components/CollideComponent.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/collision/broadphase/BoundingTree.h"
#include "engine/collision/broadphase/BroadPhaseHandle.h"
#include "engine/collision/components/CollideBodies.h"
#include "engine/collision/components/CollideInstanceParts.h"
#include "engine/collision/components/CollideSettings.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/PlannerObstacles.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventMessages.h"
#include "engine/instance/Instance.h"
#include "engine/instance/streaming/StateStreams.h"

namespace zyn {

namespace {

constexpr const char* kMessageHandlerEvent = "CollideComponentMessageHandler";
constexpr const char* kPlannerObstacleEvent = "evObjectPlannerObstacle";
constexpr uint16_t kNoObstacleKey = 0xffff;
constexpr uint32_t kFirstRuleRoom = 4;

/// Bits merged into the default filter from the object's flag words: {collide mask bit,
/// bits of the first flag word any of which sets it}.
struct MaskFromFlags {
  // This is a bit position, shifted when used, whereas flagBits is already a mask.
  uint32_t maskBit;
  uint32_t flagBits;
};
// One mask bit may have several sources and one source may feed several mask bits. Either bit 5 or
// bit 6 sets mask bit 4, and a first word of 0x2 sets mask bits 6 and 13, or 0x2040.
constexpr MaskFromFlags kMaskFromFirstFlags[] = {
    {0, 1u << 7}, {1, 1u << 3}, {3, 1u << 4}, {4, (1u << 5) | (1u << 6)}, {6, 1u << 1}, {13, 1u << 1},
};
constexpr uint32_t kMaskFromSecondFlags = 11;
constexpr uint32_t kSecondFlagsBit = 1u << 3;
constexpr uint32_t kDefaultCategoryBit = 1u << 4;

/// Hears the instance's planner-obstacle switch.
class CollideMessageListener final : public EventListener {
 public:
  // Holds a reference to the component, so it must not outlive it; Teardown deletes it.
  CollideMessageListener(Instance* owner, CollideComponent& component)
      : EventListener(kMessageHandlerEvent, owner, nullptr, kUnsetUserWord, kUnsetUserWord,
                      kRegistered | kImmediate),
        component_(component) {}

  /// Payload {event id, switch}: non-zero creates the obstacle, zero destroys it.
  void HandleEvent(EventId, Msg* msg) override {
    const void* payload = msg != nullptr ? msg->GetPayload() : nullptr;
    if (payload == nullptr) return;
    uint32_t words[2];
    // Copying asks nothing of the payload's alignment, but the payload must hold at least eight
    // bytes.
    std::memcpy(words, payload, sizeof words);
    if (words[0] != MakeEventId(kPlannerObstacleEvent)) return;
    if (words[1] != 0) {
      component_.CreateObstacle();
    } else {
      component_.DestroyObstacle();
    }
  }

 private:
  CollideComponent& component_;
};

/// The broad-phase state a collide component's flags give a geometry: static when it takes
/// no dynamic pairs, else inactive while the instance is left out of contacts, else active.
void RefreshGeometry(const CollisionGeomEntry& entry, uint32_t collideFlags) {
  if (entry.handle == nullptr || entry.handle->item == nullptr) return;
  BroadPhaseItem& item = *entry.handle->item;
  constexpr uint16_t kBoth = BroadPhaseItem::kPairs | BroadPhaseItem::kActive;
  // This test comes first, so a geometry without dynamic pairs stays active even while the
  // instance is left out of contacts.
  if ((entry.flags & CollisionGeomEntry::kDynamicPairs) == 0) {
    item.flags = static_cast<uint16_t>((item.flags & ~BroadPhaseItem::kPairs) | BroadPhaseItem::kActive);
  } else if ((collideFlags & CollideComponent::kLeavesContacts) != 0) {
    item.flags = static_cast<uint16_t>(item.flags & ~kBoth);
  } else {
    item.flags |= kBoth;
  }
}

}  // namespace

CollideComponent::~CollideComponent() {
  Teardown();
  // An array that was not allocated by AddRule is left to its holder.
  if (rulesOwned) delete[] rules;
  rules = nullptr;
  ruleCount = ruleCapacity = 0;
}

void CollideComponent::Init(const CollideSettings* collideSettings, Instance& instance) {
  owner = &instance;
  settings = collideSettings;
  // These are cleared without being released, so a component already set up needs Teardown first.
  // CreateMessageListener deletes the old listener and relies on this null.
  listener = nullptr;
  obstacle = nullptr;
  // The settings' default words are where every instance's filter starts; ResetFilter then
  // merges the object's flag bits in (a composite takes the defaults as they stand).
  if (settings != nullptr) filter = settings->defaultFilter;
  // This computes the words without handing them to the shapes; that takes ApplyFilter.
  ResetFilter();
  BuildPrimTables();
  CreateMessageListener();
}

// Safe to repeat for the listener and the obstacle, as both pointers are null afterwards; the
// destructor runs it again. The rules are kept.
void CollideComponent::Teardown() {
  FreePrimTables();
  delete listener;
  listener = nullptr;
  DestroyObstacle();
}

void CollideComponent::CreateMessageListener() {
  delete listener;
  listener = new CollideMessageListener(owner, *this);
}

void CollideComponent::SetFlagAndWake() {
  // The flag must change before Wake, which passes the flags on to the geometries.
  flags |= kCollisionOff;
  Wake();
}

void CollideComponent::ClearGroundWords() {
  groundPrimitive = nullptr;
  for (uint32_t& word : groundWords) word = 0;
}

void CollideComponent::PrepareForRemoval() {
  if ((flags & kCollisionOff) != 0) {
    // Records that collision was already off at removal; in that case the geometries are not
    // refreshed.
    flags |= kRemovedWhileOff;
  } else {
    flags &= ~kRemovedWhileOff;
    // kCollisionOff is already clear on this path, so what the call adds is the refresh.
    ClearFlagAndWake();
  }
  ClearGroundWords();
}

void CollideComponent::ClearFlagAndWake() {
  flags &= ~kCollisionOff;
  Wake();
}

void CollideComponent::ClearNoPrimsAndWake() {
  flags &= ~kNoEnabledPrims;
  Wake();
}

void CollideComponent::Wake() {
  if (owner == nullptr) return;
  CollisionGeomEntry* geometries[kMaxWokenGeometries];
  const uint32_t count = GetCollideBodies().CollectGeometries(*owner, *this, geometries, kMaxWokenGeometries);
  // The limit keeps the loop inside the local array whatever count comes back.
  for (uint32_t i = 0; i < std::min(count, kMaxWokenGeometries); ++i) RefreshGeometry(*geometries[i], flags);
}

void CollideComponent::AddRule(const CollidePrimRule& rule) {
  if (ruleCount == ruleCapacity) {
    // Room grows 4, 8, 16 and so on, so repeated adds seldom copy.
    const uint32_t room = ruleCapacity == 0 ? kFirstRuleRoom : 2 * ruleCapacity;
    auto* grown = new (std::nothrow) CollidePrimRule[room];
    // Without memory the new rule is dropped and the existing table stays as it was.
    if (grown == nullptr) return;
    // A byte copy, so the rule type must stay trivially copyable.
    if (ruleCount != 0) std::memcpy(grown, rules, ruleCount * sizeof(CollidePrimRule));
    if (rulesOwned) delete[] rules;
    rules = grown;
    ruleCapacity = room;
    rulesOwned = true;
  }
  rules[ruleCount++] = rule;
}

void CollideComponent::AddGroupRule(bool enable, int32_t group) {
  AddRule({CollidePrimRule::kGroup, group, 0, static_cast<uint8_t>(enable ? 1 : 0)});
}

void CollideComponent::AddKindRule(bool enable, int32_t kind, int32_t subGroup) {
  AddRule({CollidePrimRule::kKindAndSubGroup, kind, subGroup, static_cast<uint8_t>(enable ? 1 : 0)});
}

void CollideComponent::ResetFilter() {
  preset = kNoPreset;
  // Composite objects take the settings' words without the flag merge. With no settings either,
  // the filter is left unchanged.
  if (owner == nullptr || GetCollideInstanceParts().IsCompositeObject(*owner)) {
    if (settings != nullptr) filter = settings->defaultFilter;
    return;
  }
  // Missing object data counts as flag words of zero, which clears the mapped mask bits.
  const uint32_t first = owner->objectData != nullptr ? owner->objectData->headerFlags : 0;
  const uint32_t second = owner->objectData != nullptr ? owner->objectData->flagWord : 0;
  uint32_t masks = filter.masks;
  for (const MaskFromFlags& merge : kMaskFromFirstFlags) {
    // Each mapped bit is set or cleared, never just added; mask bits outside the mapping keep
    // their present value.
    masks = (first & merge.flagBits) != 0 ? masks | 1u << merge.maskBit : masks & ~(1u << merge.maskBit);
  }
  masks = (second & kSecondFlagsBit) != 0 ? masks | 1u << kMaskFromSecondFlags : masks & ~(1u << kMaskFromSecondFlags);
  filter.masks = masks;
  filter.category |= kDefaultCategoryBit;
}

void CollideComponent::SelectFilterPreset(int16_t index) {
  if (index == preset) return;
  preset = index;
  // The sign is tested before the cast, which would turn -1 into a huge index. An index out of
  // range falls back to ResetFilter, which also sets preset to kNoPreset.
  if (index >= 0 && settings != nullptr && static_cast<uint32_t>(index) < settings->presetCount) {
    filter = settings->presets.Get()[index];
  } else {
    ResetFilter();
  }
  ApplyFilter();
}

void CollideComponent::ClearFilterPreset() {
  // With no preset chosen, nothing is recomputed or sent to the shapes.
  if (preset == kNoPreset) return;
  ResetFilter();
  ApplyFilter();
}

void CollideComponent::ApplyFilter() {
  if (owner != nullptr) GetCollideBodies().ApplyFilter(*owner, *this, filter);
}

void CollideComponent::CreateObstacle() {
  if (settings == nullptr || owner == nullptr) return;
  uint8_t mode = settings->obstacleMode;
  const CollideObstacleDesc* desc = &settings->obstacles[0];
  // An instance that may be dynamic but has no rigid body uses the alternate mode together with
  // the second description; the two must be switched as a pair.
  if ((settings->flags & CollideSettings::kMayBeDynamic) != 0 && !GetCollideBodies().HasRigidBody(*owner)) {
    mode = settings->alternateMode;
    desc = &settings->obstacles[1];
  }
  if (mode == CollideSettings::kNoObstacle) return;
  PlannerObstacles& planner = GetPlannerObstacles();
  // A repeated call reuses the glue it has and registers again on it.
  if (obstacle == nullptr) obstacle = planner.CreateGlue(*owner);
  if (obstacle == nullptr) return;
  const uint16_t key = (settings->flags & CollideSettings::kObstacleKeyed) != 0 ? settings->obstacleKey
                                                                                 : kNoObstacleKey;
  if (mode == CollideSettings::kShapeObstacle) {
    planner.RegisterObstacle(*obstacle, *owner, *desc, key);
  } else if (mode == CollideSettings::kRepulsor) {
    planner.RegisterRepulsor(*obstacle, *owner, *desc, key);
  }
}

void CollideComponent::DestroyObstacle() {
  if (obstacle == nullptr) return;
  GetPlannerObstacles().ReleaseGlue(obstacle);
  // Nulling lets a later CreateObstacle make new glue and turns a second destroy into a no-op.
  obstacle = nullptr;
}

void CollideComponent::SaveState(StateWriter& writer) {
  writer.WriteU32(flags);
  // The filter is stored as raw bytes, so a change to its layout changes the saved form. LoadState
  // must read the same fields in the same order.
  writer.WriteBytes(&filter, sizeof filter);
}

void CollideComponent::LoadState(StateReader& reader) {
  // Loading fills the fields and nothing more: the geometries and shapes see the values at the
  // next Wake and ApplyFilter. The preset index is not part of the stream.
  reader.ReadU32(flags);
  reader.ReadBytes(&filter, sizeof filter);
}

}  // namespace zyn
