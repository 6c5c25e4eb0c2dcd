// Instance nodes that report on projectiles and force an instance's celebration states.
//
//   475 Projectile_GetInfo      473 AGProjectileCelebrationNode
//   474 AGInstance_ForceProjectileCelebrationNode    162 Instance_ProjectileOwnerNotify

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/projectiles/ProjectileContacts.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/player/services/objects/NpcItemSlots.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"

namespace zyn::nodes {

/// Reports a projectile's owner, launcher, kind, stored vectors and what it is stuck to. Its
/// first, second and third stored vectors are the two launch vectors and the launch velocity;
/// its value is its pin value.
class Projectile_GetInfo final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  Projectile_GetInfo(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 11) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* instance = Resolve(*this, ref_);
    if (!UseFirstSection(&instance)) return;
    const ProjectileComponent* projectile = FindProjectileComponent(instance);
    if (projectile == nullptr) return;
    if (const Instance* owner = GetInstance(projectile->shooter)) SendUnsigned(*this, 1, owner->uniqueId);
    if (const Instance* launcher = GetInstance(projectile->launcher)) SendUnsigned(*this, 2, launcher->uniqueId);
    const bool secondIsZero = projectile->launchB.IsNearZero();
    SendFloat(*this, 5, secondIsZero ? 0.0f : Length(projectile->launchVelocity));
    SendInt(*this, 3, projectile->kind);
    SendFloat(*this, 4, projectile->pinValue);
    SendVector(*this, 6, projectile->launchA);
    SendVector(*this, 7, projectile->launchB);
    SendFloat(*this, 8, secondIsZero ? 0.0f : Length(projectile->launchB));
    if (const Instance* stuck = GetInstance(projectile->pinnedTo)) SendUnsigned(*this, 9, stuck->uniqueId);
    else Signal(*this, 10);
    Signal(*this, 0);
  }

 private:
  static float Length(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

  AGInstanceRef ref_;
};

/// Tells whether a projectile celebrates: the instance's own, the one ready in its weapon, or
/// the one ready in a character's equipped weapon.
class AGProjectileCelebrationNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  enum Source : uint32_t { kProjectile = 0, kInstanceFlag = 1, kWeapon = 2, kCharacter = 3 };
  /// The NPC hand slot that holds its weapon.
  static constexpr int32_t kWeaponHand = 0;
  /// Projectile flags of a celebrating projectile.
  static constexpr uint32_t kCelebrating = ProjectileComponent::kCelebrated | 0x20000;

  AGProjectileCelebrationNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, Read<uint32_t>(data, 0) == kInstanceFlag ? 3 : 4),
        source_(Read<uint32_t>(data, 0)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr || source_ > kCharacter) return;
    if (source_ == kInstanceFlag) {
      if (instance->gameFlags == nullptr) return;
      Report(instance->gameFlags->celebrating != 0, nullptr);
      return;
    }
    // Source 3: an NPC's weapon is the item in its first hand, anyone else's the weapon
    // equipped in its inventory.
    if (source_ == kCharacter) {
      NpcItemSlots& npcs = GetNpcItemSlots();
      if (npcs.HasItemSlots(*instance)) {
        instance = npcs.GetItemInstance(*instance, kWeaponHand);
      } else {
        const InventoryComponent* inventory = FindInventoryComponent(instance);
        instance = inventory != nullptr ? inventory->GetEquippedWeapon() : nullptr;
      }
    }
    if (source_ == kCharacter || source_ == kWeapon) {
      const WeaponComponent* weapon = FindWeaponComponent(instance);
      if (weapon == nullptr) return;
      instance = GetInstance(weapon->loadedProjectile);
    }
    const ProjectileComponent* projectile = FindProjectileComponent(instance);
    if (projectile == nullptr) return;
    Report((projectile->flags & kCelebrating) != 0, GetInstance(projectile->hitTarget));
  }

 private:
  // The answer on out1 or out2 (with the target on out3 when celebrating), then on out0.
  void Report(bool celebrating, const Instance* target) {
    if (celebrating) {
      SendBool(*this, 1, true);
      if (target != nullptr) SendUnsigned(*this, 3, target->uniqueId);
    } else {
      SendBool(*this, 2, false);
    }
    SendBool(*this, 0, celebrating);
  }

  uint32_t source_;
  AGInstanceRef ref_;
};

/// Forces one of the celebration states an instance's game-flag record keeps, by kind.
class AGInstance_ForceProjectileCelebrationNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 13;
  /// The kind the node never forces.
  static constexpr uint32_t kSkippedKind = 4;

  AGInstance_ForceProjectileCelebrationNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), kind_(Read<uint32_t>(data, 0)), flag_(Flag(data, 12)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 8));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr || instance->gameFlags == nullptr) return;
    // Kinds above 11 change nothing.
    if (kind_ != kSkippedKind) instance->gameFlags->ForceCelebrationState(kind_, flag_);
    Signal(*this, 0);
  }

 private:
  uint32_t kind_;
  bool flag_;
  AGInstanceRef ref_;
};

/// Hears the notices a shooter's projectiles send it, until paused. It reads the notice the
/// projectile component sends: {projectile, shooter, impact instance, impact kind, flags}.
class Instance_ProjectileOwnerNotify final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 6;
  /// The notice's flag bits the node reports: flag 2 chooses out0 or out1.
  static constexpr uint32_t kFlag1 = ProjectileOwnerNotice::kForced;
  static constexpr uint32_t kFlag2 = 0x2;

  Instance_ProjectileOwnerNotify(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 7) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
    BindBoolInput(2, &paused_, Flag(data, 5));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    // Writing false into input 2 while listening pauses.
    if (Written(*this, 2) && paused_ == 0 && listener_ != nullptr) {
      pausedMark_ = true;
      listener_.reset();
    }
    if ((!pausedMark_ && Written(*this, 0)) || (pausedMark_ && Written(*this, 1))) {
      pausedMark_ = false;
      ref_.cached = {0, 0};
      Listen();
    }
    if (reason == kActivateStart && !pausedMark_ && Resolve(*this, ref_) != nullptr) Listen();
  }

 private:
  void Listen() {
    const uint32_t id = ref_.introId != 0 ? ref_.introId : GetOwnerInstanceId();
    listener_ = std::make_unique<Listener>(id, *this);
  }
  void OnNotice(const ProjectileOwnerNotice& notice) {
    const bool flag2 = (notice.flags & kFlag2) != 0;
    Signal(*this, flag2 ? 0 : 1);
    SendBool(*this, 2, flag2);
    SendBool(*this, 3, (notice.flags & kFlag1) != 0);
    const InstanceHandle instances[] = {notice.projectile, notice.shooter, notice.impact};
    for (uint32_t i = 0; i < 3; ++i) {
      if (const Instance* instance = GetInstance(instances[i])) SendUnsigned(*this, 4 + i, instance->uniqueId);
    }
  }

  class Listener final : public EventListener {
   public:
    Listener(uint32_t instanceId, Instance_ProjectileOwnerNotify& node)
        : EventListener("ProjectileNotifyOwner", instanceId, nullptr, kUnsetUserWord, kUnsetUserWord,
                        kRegistered | kImmediate),
          node_(node) {}
    void HandleEvent(EventId, Msg* msg) override {
      const void* payload = msg != nullptr ? msg->GetPayload() : nullptr;
      if (payload == nullptr) return;
      ProjectileOwnerNotice notice;
      std::memcpy(&notice, payload, sizeof notice);
      node_.OnNotice(notice);
    }

   private:
    Instance_ProjectileOwnerNotify& node_;
  };

  AGInstanceRef ref_;
  uint8_t paused_ = 0;
  bool pausedMark_ = false;
  std::unique_ptr<Listener> listener_;
};

namespace {

const int32_t kProjectileRegistered[] = {
    Add<Projectile_GetInfo>(475),
    Add<AGProjectileCelebrationNode>(473),
    Add<AGInstance_ForceProjectileCelebrationNode>(474),
    Add<Instance_ProjectileOwnerNotify>(162),
};

}  // namespace

}  // namespace zyn::nodes
