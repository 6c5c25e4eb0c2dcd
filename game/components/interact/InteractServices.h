#pragma once
// What the interact and loot code asks of the layers above it: the object scripts' interact
// methods (which may deny while they run), the NPC layer's character groups, the network
// layer's relays of profile changes and loot requests, the shell's registry of objects that
// keep their user's time step, and the progression layer's awards. The default services call
// the object scripts through the script layer; for the rest they are a game without groups,
// network, time scaling or progression: every other call does nothing.
//
//   zyn::GetInteractServices().CallScript(*door, zyn::InteractScriptEvent::kInteractCheck, *hero, "open");

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class LootComponent;
struct InteractProfileEntry;

/// The interact methods of an object's script, each called with the user and a profile name.
enum class InteractScriptEvent : uint8_t {
  kInteractCheck,
  kAdvertiseQuery,
  kPromptShow,
  kPromptHide,
  kVolumeEntry,
  kVolumeExit,
  kInteractStart,
  kInteractEnd,
};

class InteractServices {
 public:
  virtual ~InteractServices() = default;
  /// True when the instance has a script object.
  virtual bool HasScript(const Instance& instance) = 0;
  /// Calls the script method of the event on `scriptOwner` with the user and the profile name.
  virtual void CallScript(Instance& scriptOwner, InteractScriptEvent event, Instance& user, const char* profile) = 0;
  /// True when the character type belongs to the group (member lists searched through their
  /// subgroups).
  virtual bool IsInGroup(int32_t group, int32_t characterType) = 0;
  /// Asks the host to set a profile's enabled bit (a client's request).
  virtual void RequestProfileEnabled(Instance& owner, int16_t index, bool enable) = 0;
  /// Relays a profile's enabled bit to the clients (the host).
  virtual void RelayProfileEnabled(Instance& owner, int16_t index, bool enable) = 0;
  /// Relays a profile's instance list change to the clients: an added instance, or a clearing
  /// (null instance).
  virtual void RelayProfileList(Instance& owner, int16_t index, Instance* added) = 0;
  /// True when every network place of the profile on the object is taken.
  virtual bool InteractProfileIsFull(const Instance& owner, int16_t index) = 0;
  /// Whether the instance keeps normal speed while world time is scaled.
  virtual bool InHeldItemRegistry(const Instance& instance) = 0;
  virtual void AddToHeldItemRegistry(Instance& instance) = 0;
  virtual void RemoveFromHeldItemRegistry(Instance& instance) = 0;
  /// Sends a looting request to the master copy of the loot (online).
  virtual void RequestLoot(LootComponent& loot, Instance& player) = 0;
  /// Refreshes the replicated loot list (online, after giving).
  virtual void UpdateNetLootList(LootComponent& loot) = 0;
  /// Awards experience with the source label.
  virtual void AwardExperience(Instance& player, int32_t points, const char* label) = 0;
  /// Hands a network loot reward to the player's network info.
  virtual void GrantNetworkReward(Instance& player, uint32_t reward) = 0;
  /// Adds to the salvage total of the player's network info.
  virtual void AddNetSalvage(Instance& player, int32_t count) = 0;
  /// The region manager's reward of a kind for the player's region (0: none); unless test-only,
  /// it is taken.
  virtual int32_t TakeRegionReward(Instance& player, int32_t kind, int32_t count, bool testOnly) = 0;
  /// The region's next item key (the "None" key when there is none).
  virtual uint32_t TakeRegionItem(Instance& player, bool testOnly) = 0;
  /// The usage counter of a weapon item type in the player's statistics.
  virtual int32_t WeaponUsage(Instance& player, int32_t itemType) = 0;
  /// The embedded-arrow count of an instance, or -1 when it has no health component.
  virtual int32_t EmbeddedArrows(const Instance& instance) = 0;
  /// Shows or hides model part `part` of the instance.
  virtual void SetModelPartVisible(Instance& instance, int32_t part, bool visible) = 0;
  /// The pickup notice of salvage or a broken weapon part.
  virtual void ShowSalvagePickup(Instance& player, uint32_t key, int32_t count) = 0;
};

class DefaultInteractServices final : public InteractServices {
 public:
  /// Whether the instance has a script object bound.
  bool HasScript(const Instance& instance) override;
  /// The instance script's method of the event with a reference to the user (by its intro id)
  /// and a script copy of the profile name, freed after the call.
  void CallScript(Instance& scriptOwner, InteractScriptEvent event, Instance& user, const char* profile) override;
  bool IsInGroup(int32_t, int32_t) override { return false; }
  void RequestProfileEnabled(Instance&, int16_t, bool) override {}
  void RelayProfileEnabled(Instance&, int16_t, bool) override {}
  void RelayProfileList(Instance&, int16_t, Instance*) override {}
  bool InteractProfileIsFull(const Instance&, int16_t) override { return false; }
  bool InHeldItemRegistry(const Instance&) override { return false; }
  void AddToHeldItemRegistry(Instance&) override {}
  void RemoveFromHeldItemRegistry(Instance&) override {}
  void RequestLoot(LootComponent&, Instance&) override {}
  void UpdateNetLootList(LootComponent&) override {}
  void AwardExperience(Instance&, int32_t, const char*) override {}
  void GrantNetworkReward(Instance&, uint32_t) override {}
  void AddNetSalvage(Instance&, int32_t) override {}
  int32_t TakeRegionReward(Instance&, int32_t, int32_t, bool) override { return 0; }
  uint32_t TakeRegionItem(Instance&, bool) override;
  int32_t WeaponUsage(Instance&, int32_t) override { return 0; }
  int32_t EmbeddedArrows(const Instance&) override { return -1; }
  void SetModelPartVisible(Instance&, int32_t, bool) override {}
  void ShowSalvagePickup(Instance&, uint32_t, int32_t) override {}
};

ServiceSlot<InteractServices>& InteractServicesSlot();
inline InteractServices& GetInteractServices() { return InteractServicesSlot().Get(); }

}  // namespace zyn
