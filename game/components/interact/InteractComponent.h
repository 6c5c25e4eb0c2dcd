#pragma once
// The interact component of a usable object (door, lever, ladder, body to search): its
// interactions (which character types may use each, enabled or not, their timers and eight
// user slots), the alignment that moves the object to meet its user, the start and end of an
// interaction, and the list of its entries in the interact profile registry. Created from the
// object's interact block at birth; the registry holds one entry per profile.
//
//   zyn::InteractComponent* door = zyn::CreateInteractComponent(instance, block);   // birth
//   int32_t i = door->FindInteraction(characterType, 0);
//   if (door->CanUse(i, 1, -1, false, hero)) door->AddUser(i, hero, -1);
//   door->OnInteractStart(hero, profile);  ...  door->OnInteractEnd(hero, profile);

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/componentcore/SparseArray.h"
#include "game/components/interact/InteractData.h"

namespace zyn {

class Instance;
struct InteractProfileEntry;

class InteractComponent final : public ISavableComponent {
 public:
  /// User slots of an interaction.
  static constexpr uint32_t kUserSlots = 8;
  struct UserSlot {
    InstanceHandle user{0, 0};
    int32_t key = -1;
    uint8_t flag = 0;
  };

  InteractComponent() = default;
  ~InteractComponent() override = default;

  /// Takes the owner and block: the data flag, the interactions (more than eight are cut to
  /// eight, logged), their disabled bits from the records, cleared timers and slots.
  void Initialise(Instance& owner, const InteractBlock& block);

  /// Host only: creates and publishes the component's replicated object from the block and
  /// keeps its handle.
  void CreateNetObject() override;

  /// The first interaction whose character types are empty or hold the type (directly or
  /// through a group), and whose id is `id` (0: any); -1 when none.
  int32_t FindInteraction(int32_t characterType, uint32_t id) const;
  /// Clears (enable) or sets the interaction's disabled bit; an index out of range does nothing.
  void SetInteractionEnabled(int32_t index, bool enable);
  bool IsInteractionEnabled(int32_t index) const;
  /// The interaction may not be used before now + seconds (game time).
  void SetInteractionTimer(int32_t index, float seconds);
  /// Sends the owner the object transition of the number naming the user.
  void SendTransition(int32_t index, Instance& user, int32_t transition);

  /// Live users of the interaction (only those with their flag byte set, when asked).
  uint32_t CountUsers(int32_t index, bool onlyFlagged) const;
  bool HasUser(int32_t index, const Instance& user) const;
  /// Clears the first slot holding the user.
  void RemoveUser(int32_t index, const Instance& user);
  /// The slot with a live user and that key, or null.
  const UserSlot* FindUserByKey(int32_t index, int32_t key) const;
  /// The user's slot index, or -1.
  int32_t GetUserSlot(int32_t index, const Instance& user) const;
  /// Whether `user` may use the interaction now (see the rules of the component's Part).
  bool CanUse(int32_t index, uint32_t maximumUsers, int32_t key, bool forced, const Instance& user) const;
  /// Gives the user a slot with the key; false for a null user, a bad index, a key held by
  /// another user, or no free slot.
  bool AddUser(int32_t index, Instance* user, int32_t key);

  /// Where the user and the object meet for the profile: out position and rotation for the
  /// user, the duration in frames. False when no alignment applies.
  bool ComputeAlignment(const Instance& user, const InteractProfile& profile, Vector3& position, Quaternion& rotation,
                        float& duration);
  /// The pose the user's animation meets the object's at for the entry: position, rotation
  /// and the time (frames) to reach it. Until entries carry their own meeting points, the
  /// object's own placement at time 0; false without an owner.
  bool GetSyncPose(const Instance& user, const InteractProfile& entry, Vector3& position, Quaternion& rotation,
                   float& time) const;
  /// Moves the owner along an interpolated alignment while `alignmentRunning` is set; an
  /// owner with a built ragdoll is moved through its ragdoll.
  void Update();

  /// Hands the object to its user: animation goal, script, events, lent slot keys, the
  /// physics switch, the user's variables and the time step.
  void OnInteractStart(Instance& user, const InteractProfile& profile);
  /// Takes it back: goal, script, events, end actions, slot keys released.
  void OnInteractEnd(Instance& user, const InteractProfile& profile);

  /// The component's registry entry for the profile, or null.
  InteractProfileEntry* FindEntryForProfile(const InteractProfile* profile) const;
  /// Removes the pointer from the entry list, keeping the order; absent pointers do nothing.
  void RemoveEntryPointer(const InteractProfileEntry* entry);

  Instance* owner = nullptr;
  const InteractBlock* block = nullptr;
  InstanceHandle linkedInstance{0, 0};
  Vector3 ownerStartPosition{};
  Vector3 ownerTargetPosition{};
  Quaternion ownerStartRotation{0, 0, 0, 1};
  Quaternion ownerTargetRotation{0, 0, 0, 1};
  float alignmentProgress = 0.0f;
  float alignmentDuration = 0.0f;
  uint8_t alignmentPending = 0;
  uint8_t alignmentRunning = 0;
  uint8_t dataFlag = 0;
  uint8_t movingIntoPlace = 0;  ///< the object itself moves to its interaction position
  uint8_t physicsSwitched = 0;  ///< taken out of dynamic physics for an interaction
  uint8_t npcInteractionEnabled = 1;  ///< NPCs may use the object's interactions
  InstanceHandle currentUser{0, 0};
  uint32_t interactionCount = 0;
  uint32_t disabledMask = 0;
  uint32_t timers[kMaxInteractions] = {};
  UserSlot slots[kMaxInteractions][kUserSlots] = {};
  Array<InteractProfileEntry*> entries;  ///< this object's registry entries, in profile order

 private:
  bool ValidIndex(int32_t index) const { return index >= 0 && static_cast<uint32_t>(index) < interactionCount; }
};

inline constexpr uint32_t kInteractComponentCapacity = 200;
using InteractComponentStore = SparseArray<InteractComponent, kInteractComponentCapacity>;
/// "InteractComponentArray".
InteractComponentStore& InteractComponentArray();

/// Birth: the component from the block, its profiles registered and its advertisements
/// listed; null when the array is full, the slot is taken or there is no block.
InteractComponent* CreateInteractComponent(Instance& instance, const InteractBlock* block);
/// The instance's component, or null.
InteractComponent* FindInteractComponent(const Instance* instance);
/// Removal: players told, profiles and advertisements unregistered, the component destroyed.
void RemoveInteractComponent(Instance& instance);
/// Every component's alignment step, in used-list order.
void UpdateInteractComponents();

/// The query the interact component answers for its object: the linked instance.
inline constexpr uint32_t kLinkedInstanceQuery = 199;
/// The component's query routine of the default dispatcher: the linked instance (as a
/// pointer) for kLinkedInstanceQuery, 0 for any other query or without a component.
uintptr_t InteractQuery(Instance* instance, uint32_t queryId);
/// Installs InteractQuery with the default dispatcher.
void InstallInteractRoutines();

}  // namespace zyn
