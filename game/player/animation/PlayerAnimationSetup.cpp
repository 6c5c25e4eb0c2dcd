// The player's animation set-up at her start-up: the bone controllers of her base layer, her
// limb locks from her object data (made once) and her two-sided carry record (made once).
#include "engine/anim/AnimationRuntime.h"
#include "engine/anim/ik/IKComponent.h"
#include "engine/anim/ik/IKComponentArray.h"
#include "engine/anim/ik/IKRecords.h"
#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/bones/BoneController.h"
#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/animation/PlayerBoneControllerSet.h"
#include "game/player/handlers/locomotion/VehicleRiding.h"

namespace zyn {

namespace player_animation_setup {

using namespace player_bone_set;

// Gives the player what her animation needs, driven from SetupAnimation. It finds layer 0 of her
// layered animation, enables controllers on the bones her data names, then builds one limb lock
// per definition and finally her carry record. The limb-lock store owns the locks, while the list,
// limbLocks and cachedLimbLocks hold plain pointers into it. Bone controllers are enabled on each
// call, but a finished lock list and the carry record are kept. Without a base layer no bone is
// enabled, and the locks are checked against a skeleton of 0 bones.
AnimLayer* BaseLayer(const Player& player) {
  AnimComponent* animation = player.instance != nullptr ? FindLayeredInstance(*player.instance) : nullptr;
  return animation != nullptr && animation->LayerCount() != 0 ? animation->GetLayer(0) : nullptr;
}

// The controller of a record bone made active; a bone outside the layer's skeleton gets none.
void Enable(const Player& player, AnimLayer* layer, uint32_t boneOffset, uint8_t kind) {
  // boneOffset says where in her data the bone index is stored; it is not the index itself.
  const int32_t bone = player.data.I32(boneOffset);
  if (layer == nullptr || bone < 0 || static_cast<uint32_t>(bone) >= layer->BoneCount()) return;
  EnableBoneController(layer, static_cast<uint32_t>(bone), kind);
}

// The user pointer is the player MakeLock registered, so she must outlive the lock's use of this
// filter.
bool Permission(const GenericLimbLockController& lock, void* user) {
  return static_cast<const Player*>(user)->LimbLockAllowed(static_cast<int32_t>(lock.UpdateMode()));
}

// Reads the instance unchecked, relying on SetupAnimation having returned early when there is
// none.
IKComponent* FindIK(const Player& player) {
  IKComponentArray* array = GetAnimationRuntime().IKComponents();
  return array != nullptr ? array->Find(player.instance->handle) : nullptr;
}

// A lock for one definition, or null (logged) when its settings do not fit her data, chains
// or skeleton.
std::unique_ptr<GenericLimbLockController> MakeLock(Player& player, const PlayerLimbLockDefinition& definition,
                                                    IKComponent* ik, uint32_t boneCount) {
  // Without an IK component the settings are checked against 0 chains.
  const uint32_t chains = ik != nullptr ? static_cast<uint32_t>(ik->Data().chainCount) : 0;
  const LimbLockCheck check =
      CheckLimbLockSettings(&definition.settings, player.limbLockDefinitions.extent, chains, boneCount);
  if (check != LimbLockCheck::kGood) {
    Log("Player: limb lock %u refused: %s", definition.settings.engageId, LimbLockCheckName(check));
    return nullptr;
  }
  LimbLockOwner owner;
  owner.instance = player.instance;
  owner.handle = player.instance->handle;
  owner.ik = ik;
  auto lock = std::make_unique<GenericLimbLockController>(owner, &definition.settings);
  if (definition.callbackKind != kLimbLockCallbackUnchecked) lock->SetEngageFilter(&Permission, &player);
  // Both branches put the target into the same store; only the ride kind gets its target from
  // VehicleRide.
  if (definition.kind == VehicleRide::kRideLockKind) {
    VehicleRide::InstallLimbTarget(player, *lock, definition.settings.engageId, player.limbLockStore.targets);
  } else {
    LimbTarget::Install(player, *lock, definition.settings.engageId, definition.callbackKind,
                        player.limbLockStore.targets);
  }
  return lock;
}

// The slot a lock fills: the hands by their id, else the feet by their kind.
void Cache(Player& player, const PlayerLimbLockDefinition& definition, GenericLimbLockController* lock) {
  // The id is tested before the kind, so a lock with a hand id never takes a foot slot. When two
  // definitions match one slot, the later lock replaces the earlier.
  const uint16_t id = definition.settings.engageId;
  if (id == kLimbLockIdFirstHand) {
    player.cachedLimbLocks[0] = lock;
  } else if (id == kLimbLockIdSecondHand) {
    player.cachedLimbLocks[1] = lock;
  } else if (definition.kind == kLimbLockKindFirstFoot) {
    player.cachedLimbLocks[2] = lock;
  } else if (definition.kind == kLimbLockKindSecondFoot) {
    player.cachedLimbLocks[3] = lock;
  }
}

void MakeLimbLocks(Player& player, const AnimLayer* layer) {
  const PlayerLimbLockDefinitions& definitions = player.limbLockDefinitions;
  if (player.limbLocks != nullptr || definitions.items == nullptr || definitions.count == 0) return;
  // The whole array must lie inside her data before the loop reads any item. On failure limbLocks
  // stays null, so a later call tries again.
  if (!definitions.extent.Holds(definitions.items, sizeof(PlayerLimbLockDefinition) * definitions.count)) {
    Log("Player: her %u limb-lock definitions lie outside her data", definitions.count);
    return;
  }
  IKComponent* ik = FindIK(player);
  const uint32_t boneCount = layer != nullptr ? layer->BoneCount() : 0;
  PlayerLimbLockStore& store = player.limbLockStore;
  for (uint32_t i = 0; i < definitions.count; ++i) {
    const PlayerLimbLockDefinition& definition = definitions.items[i];
    // A refused lock is stored as null to keep list index and definition index equal: with the
    // second of three refused, the list is lock, null, lock and the count is 3. Readers must
    // therefore test each entry.
    store.locks.push_back(MakeLock(player, definition, ik, boneCount));
    store.list.push_back(store.locks.back().get());
    if (store.list.back() != nullptr) Cache(player, definition, store.list.back());
  }
  // Taken after the loop because push_back may move the list's buffer; adding to the list later
  // could leave this pointer dangling.
  player.limbLocks = store.list.data();
  player.limbLockCount = static_cast<uint32_t>(store.list.size());
}

}  // namespace player_animation_setup

using namespace player_animation_setup;

void Player::SetupAnimation() {
  if (instance == nullptr) return;
  AnimLayer* layer = BaseLayer(*this);
  for (const BoneKind& controller : kControllers) Enable(*this, layer, controller.boneOffset, controller.kind);
  MakeLimbLocks(*this, layer);
  for (const uint32_t bone : kCallbackBones) Enable(*this, layer, bone, kCallbackKind);
  rootBlend.bone = data.I32(PlayerRecordField::kRootBlendBone);
  if (twoSidedCarry == nullptr) {
    twoSidedCarry = std::make_unique<CarryRecord>();
    // The cast keeps only the low byte of the first bone, so -1 arrives as 255.
    twoSidedCarry->Init(instance, data.I32(kHeadBone), static_cast<uint8_t>(data.I32(kFirstBone)));
    Enable(*this, layer, kHeadBone, kCallbackKind);
    if (twoSidedCarry->flags[0] != 0) {
      for (uint8_t& flag : twoSidedCarry->flags) flag = 0;
    }
  }
}

}  // namespace zyn
