/*
 * Shows, moves and ends a HUD prompt tied to an instance, and separately decides whether the
 * player moves in combat style. Show stores only a handle, so later steps resolve it again and
 * skip an instance that has gone. Registered records share one static list, through which EndAll
 * ends them together. End tells the HUD first, then takes down the marker, and clears both handles
 * last.
 */
#include "game/player/aim/LedgeGrabPrompt.h"

#include "engine/core/containers/Array.h"
#include "engine/core/hash/NameHash.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/aim/AimWorld.h"

namespace zyn {

namespace ledge_grab_prompt {

constexpr char kPromptEvent[] = "uiplus_ledge_grab";
constexpr char kPromptEndEvent[] = "uiplus_ledge_grab_end";
constexpr char kButtonPromptEndEvent[] = "uiplus_button_prompt_end";

// Every registered prompt record (main thread only). A record leaves it before it goes.
Array<LedgeGrabPrompt*>& PromptRecords() {
  static Array<LedgeGrabPrompt*> records;
  return records;
}

// Returns the list's count when the record is absent, so callers test the index against the count,
// not against -1.
uint32_t IndexOfRecord(const LedgeGrabPrompt* record) {
  Array<LedgeGrabPrompt*>& records = PromptRecords();
  for (uint32_t i = 0; i < records.Count(); ++i)
    if (records[i] == record) return i;
  return records.Count();
}

bool IsDying(const Instance& instance) { return (instance.flags & Instance::kQueuedForRemoval) != 0; }
/// The item type that always moves her in combat style.
constexpr int32_t kCombatItemType = 5;
constexpr int32_t kNoItem = -1;
constexpr uint32_t kCombatActivityBits = (1u << 9) | (1u << 10);
/// The state-control entry that names her movement notification.
constexpr int16_t kNotificationEntry = 391;

}  // namespace ledge_grab_prompt

void LedgeGrabPrompt::Show(Instance* instance, const char* event) {
  AimWorld& world = GetAimWorld();
  // Returning before the handle is written leaves an earlier prompt in place.
  if (instance != nullptr && world.IsPhysicallyActive(*instance)) return;
  prompt = HandleOf(instance);
  world.BroadcastEvent(ledge_grab_prompt::kPromptEvent, instance);
  if (event != nullptr && instance != nullptr) world.SendEvent(*instance, event);
}

bool LedgeGrabPrompt::IsPromptLive() const { return prompt.IsSet() && GetAimWorld().Resolve(prompt) != nullptr; }

void LedgeGrabPrompt::MovePrompt(const Vector3& point) {
  if (!prompt.IsSet()) return;
  if (Instance* instance = GetAimWorld().Resolve(prompt)) instance->position = point;
}

void LedgeGrabPrompt::End(bool unregister) {
  namespace l = ledge_grab_prompt;
  AimWorld& world = GetAimWorld();
  if (Instance* shown = prompt.IsSet() ? world.Resolve(prompt) : nullptr) {
    world.BroadcastEvent(l::kPromptEndEvent, shown);
    world.BroadcastEvent(l::kButtonPromptEndEvent, shown);
  }
  if (Instance* marker = second.IsSet() ? world.Resolve(second) : nullptr) {
    // Read before the detach, since the kill test below needs the parent the marker hung from.
    Instance* parent = marker->parent;
    world.StopAllEffects(*marker);
    world.DetachFromParent(*marker);
    if (!l::IsDying(*marker) && (parent == nullptr || !l::IsDying(*parent))) world.KillInstance(*marker);
    const uint32_t index = l::IndexOfRecord(this);
    if (unregister && index < l::PromptRecords().Count()) l::PromptRecords().EraseAt(index);
  }
  prompt = {0, 0};
  second = {0, 0};
}

void LedgeGrabPrompt::EndWithMarker() { End(true); }

void LedgeGrabPrompt::Register() {
  if (ledge_grab_prompt::IndexOfRecord(this) == ledge_grab_prompt::PromptRecords().Count())
    ledge_grab_prompt::PromptRecords().PushBack(this);
}

void LedgeGrabPrompt::EndAll() {
  Array<LedgeGrabPrompt*>& records = ledge_grab_prompt::PromptRecords();
  // Passes false so that no record erases itself from the list being walked; an erase would shift
  // the next record into the current index and the loop would skip it.
  for (uint32_t i = 0; i < records.Count(); ++i) records[i]->End(false);
  records.Clear();
}

uint32_t LedgeGrabPrompt::RegisteredCount() { return ledge_grab_prompt::PromptRecords().Count(); }

bool WantsCombatMovement(Instance& player, uint32_t activityFlags) {
  namespace l = ledge_grab_prompt;
  AimWorld& world = GetAimWorld();
  const int32_t itemType = world.CurrentItemType(player);
  // Either bit is enough: the mask is 0x600, so flags of 0x200 return true whatever she holds.
  if (itemType == l::kCombatItemType || (activityFlags & l::kCombatActivityBits) != 0) return true;
  // With another item in hand the answer is final: type 3 with the timer at 0 and no aim input
  // gives false, and the notification is not consulted.
  if (itemType != l::kNoItem) return world.CombatTimer(player) > 0.0f || world.AimInputHeld(player);
  static constexpr NameHash kCombatMovement("playnotifications", "combat_movement");
  int32_t notification = 0;
  return world.ReadControlInt(player, l::kNotificationEntry, &notification) &&
         static_cast<uint32_t>(notification) == kCombatMovement.Value();
}

}  // namespace zyn
