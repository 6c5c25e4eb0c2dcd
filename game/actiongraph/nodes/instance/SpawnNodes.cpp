// Nodes that spawn an entry of an object's spawn list at a position, play and stop the sounds
// of the graph's own object and set a projectile's state.
//
//   488 AGSpawn   468 AGObjectSoundPlay   469 AGObjectSoundStop   472 Projectile_SetStateNode

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/instance/components/SpawnComponent.h"
#include "engine/instance/components/SpawnEntries.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileLife.h"
#include "game/sound/SoundComponent.h"

namespace zyn::nodes {

namespace spawn {
/// A sound slot of -1 names none.
constexpr int32_t kNoSlot = -1;
}  // namespace spawn

/// Spawns an entry of the spawner's spawn list at a position and reports what came out. An
/// entry beyond the list spawns nothing, as the spawner's script finds.
class AGSpawn final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 20;
  AGSpawn(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data) : ActionGraphNode(graph, typeId, 4, 1) {
    BindUnsignedInput(0, &spawner_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(1, &entry_, Read<uint32_t>(data, 4));
    BindVectorInput(2, position_, Read<float>(data, 8), Read<float>(data, 12), Read<float>(data, 16));
    BindSignalInput(3);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 0)) spawner_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 3)) return;
    Instance* spawner = Resolve(*this, spawner_);
    if (spawner == nullptr) return;
    if (SpawnComponentArray().Find(spawner->handle.slotIndex, spawner->handle.uniqueId) == nullptr) return;
    SpawnEntries& entries = GetSpawnEntries();
    if (entry_ >= entries.EntryCount(*spawner, false)) return;
    const Vector3 at{position_[0], position_[1], position_[2], 0.0f};
    if (const Instance* spawned = entries.SpawnFromEntry(*spawner, entry_, at))
      SendUnsigned(*this, 0, spawned->uniqueId);
  }

 private:
  AGInstanceRef spawner_;
  uint32_t entry_ = 0;
  float position_[3] = {};
};

/// Plays a sound slot of the graph's own object, at the surface its collision last met.
class AGObjectSoundPlay final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  AGObjectSoundPlay(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1) {
    BindSignalInput(0);
    BindIntInput(1, &slot_, Read<int32_t>(data, 0));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const Instance* owner = GetOwnerInstance();
    SoundComponent* sounds = owner != nullptr ? GetSoundComponent(owner) : nullptr;
    if (sounds != nullptr && slot_ > spawn::kNoSlot) {
      const CollideComponent* collide = FindCollideComponent(owner);
      const auto surface = static_cast<int32_t>(collide != nullptr ? collide->lastMaterial : 0);
      sounds->Play(static_cast<uint32_t>(slot_), surface, kDefaultAttachmentRef);
    }
    Signal(*this, 0);
  }

 private:
  int32_t slot_ = spawn::kNoSlot;
};

/// Stops a sound slot of the graph's own object the way its stop mode says.
class AGObjectSoundStop final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGObjectSoundStop(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1) {
    BindSignalInput(0);
    BindIntInput(1, &slot_, Read<int32_t>(data, 0));
    BindUnsignedInput(2, &mode_, Read<uint32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const Instance* owner = GetOwnerInstance();
    if (owner == nullptr) return;
    SoundComponent* sounds = GetSoundComponent(owner);
    if (sounds != nullptr && slot_ > spawn::kNoSlot) sounds->Stop(static_cast<uint32_t>(slot_), static_cast<int32_t>(mode_));
    Signal(*this, 0);
  }

 private:
  int32_t slot_ = spawn::kNoSlot;
  uint32_t mode_ = 0;
};

/// Stops, kills or releases a projectile by the record's choice.
class Projectile_SetStateNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  static constexpr uint32_t kChoices = 3;
  Projectile_SetStateNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), choice_(Read<uint32_t>(data, 4)) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 0)) ref_.cached = {0, 0};
    if (choice_ >= kChoices) return;
    Instance* instance = Resolve(*this, ref_);
    ProjectileComponent* projectile = instance != nullptr ? FindProjectileComponent(instance) : nullptr;
    if (projectile == nullptr) return;
    constexpr ProjectileState kStates[kChoices] = {ProjectileState::kStopped, ProjectileState::kDead,
                                                   ProjectileState::kReleased};
    SetProjectileState(*projectile, kStates[choice_]);
    Signal(*this, 0);
  }

 private:
  uint32_t choice_;
  AGInstanceRef ref_;
};

namespace {
const int32_t kSpawnRegistered[] = {
    Add<AGSpawn>(488),
    Add<AGObjectSoundPlay>(468),
    Add<AGObjectSoundStop>(469),
    Add<Projectile_SetStateNode>(472),
};
}  // namespace

}  // namespace zyn::nodes
