#pragma once
// What the interact and loot code asks of the layers above it: the object scripts' interact
// methods (which may deny while they run), the NPC layer's character groups, the shell's
// registry of objects that keep their user's time step, the progression layer's awards and
// the region rewards. (The network's part is NetComponentNeighbour.h.) The default services call
// the object scripts through the script layer; for the rest they are a game without groups,
// network, time scaling or progression: every other call does nothing.
//
//   zyn::GetInteractServices().CallScript(*door, zyn::InteractScriptEvent::kInteractCheck, *hero, "open");

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct InteractProfileEntry;

/// The interact and advertise methods of an object's script, each called with the user and a
/// profile (or advertise entry) name.
enum class InteractScriptEvent : uint8_t {
  kInteractCheck,
  kAdvertiseQuery,
  kPromptShow,
  kPromptHide,
  kVolumeEntry,
  kVolumeExit,
  kInteractStart,
  kInteractEnd,
  kAdvertiseStart,
  kAdvertiseEnd,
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
  /// Whether the instance keeps normal speed while world time is scaled.
  virtual bool InHeldItemRegistry(const Instance& instance) = 0;
  virtual void AddToHeldItemRegistry(Instance& instance) = 0;
  virtual void RemoveFromHeldItemRegistry(Instance& instance) = 0;
  /// Awards experience with the source label.
  virtual void AwardExperience(Instance& player, int32_t points, const char* label) = 0;
  /// The region manager's reward of a kind for the player's region (0: none); unless test-only,
  /// it is taken.
  virtual int32_t TakeRegionReward(Instance& player, int32_t kind, int32_t count, bool testOnly) = 0;
  /// The region's next item key (the "None" key when there is none).
  virtual uint32_t TakeRegionItem(Instance& player, bool testOnly) = 0;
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
  bool InHeldItemRegistry(const Instance&) override { return false; }
  void AddToHeldItemRegistry(Instance&) override {}
  void RemoveFromHeldItemRegistry(Instance&) override {}
  void AwardExperience(Instance&, int32_t, const char*) override {}
  int32_t TakeRegionReward(Instance&, int32_t, int32_t, bool) override { return 0; }
  uint32_t TakeRegionItem(Instance&, bool) override;
  int32_t EmbeddedArrows(const Instance&) override { return -1; }
  void SetModelPartVisible(Instance&, int32_t, bool) override {}
  void ShowSalvagePickup(Instance&, uint32_t, int32_t) override {}
};

ServiceSlot<InteractServices>& InteractServicesSlot();
inline InteractServices& GetInteractServices() { return InteractServicesSlot().Get(); }

}  // namespace zyn
