#include "game/components/projectiles/ProjectileComponentArray.h"

#include <cstdlib>

#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/projectiles/ProjectileContacts.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/physics/families/projectiles/ProjectileParts.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace zyn {

namespace {

// The frame's projectile pass hands its ProjectileClock as the pass context; without one the
// frame time scale serves (and the time counter reads 0).
class ProjectileUpdater final : public ComponentUpdater {
 public:
  void UpdateComponent(ComponentArrayBase&, uint16_t slot, ComponentPass pass, float, void* context) override {
    if (pass != ComponentPass::kUpdate && pass != ComponentPass::kPostStep) return;
    ProjectileComponentStore& array = ProjectileComponentArray();
    ProjectileComponent* projectile = array.Find(slot, array.OwnerOf(slot));
    if (projectile == nullptr) return;
    // After the physics: the contacts the step queued take effect.
    if (pass == ComponentPass::kPostStep) {
      ApplyQueuedProjectileContact(*projectile);
      return;
    }
    const ProjectileClock frameClock = {GetFrameTimeScale().Get(), 0};
    UpdateProjectile(*projectile, context != nullptr ? *static_cast<const ProjectileClock*>(context) : frameClock);
  }
};

// The program's end destroys the statics a component's teardown reaches (effects, events,
// script variables) before it destroys the array: from then on the parts that own nothing
// serve, and what the components still hold goes with the process.
constinit LeastProjectileParts g_endingParts;
void EndProjectileTeardown() { ProjectilePartsSlot().Install(g_endingParts); }

void InitProjectile(ProjectileComponent& projectile, Instance& owner, const ProjectileData* data) {
  projectile.owner = &owner;
  projectile.data = data;
  projectile.flags = 0;
  projectile.state = ProjectileState::kIdle;
  projectile.releaseMode = 0;
  if (data != nullptr) {
    projectile.flightTimer = static_cast<float>(data->timers[0]);
    projectile.attachTimer = static_cast<float>(data->timers[1]);
    projectile.releaseTimer = static_cast<float>(data->timers[2]);
  }
}

}  // namespace

ProjectileComponentStore& ProjectileComponentArray() {
  static ProjectileUpdater updater;
  static ProjectileComponentStore array;
  // Every component the array makes tears its parts down through the game's projectile parts
  // from the start; the end of the program (registered after the array is made, so it runs
  // before the array's destructor) hands over to the parts that own nothing.
  [[maybe_unused]] static const int ready = (InstallProjectilePhysicsParts(), std::atexit(&EndProjectileTeardown));
  array.updater = &updater;  // the frame's pass finds the array by name and runs this
  return array;
}

ProjectileComponent* FindProjectileComponent(const Instance* instance) {
  return instance != nullptr
             ? ProjectileComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId)
             : nullptr;
}

ProjectileComponent* CreateProjectileComponent(Instance& instance, const void* definition) {
  if (FindRigidbodyComponent(&instance) == nullptr) return nullptr;
  ProjectileComponent* projectile = ProjectileComponentArray().Add(instance.handle.slotIndex, instance.handle.uniqueId);
  if (projectile != nullptr) InitProjectile(*projectile, instance, ProjectileDataOfDefinition(definition));
  return projectile;
}

void RemoveProjectileComponent(Instance& instance) {
  ProjectileComponentStore& array = ProjectileComponentArray();
  ProjectileComponent* projectile = array.Find(instance.handle.slotIndex, instance.handle.uniqueId);
  if (projectile == nullptr) return;
  array.Remove(instance.handle.slotIndex);  // the destructor tears its parts down
}

void UpdateAllProjectiles(const ProjectileClock& clock) {
  ProjectileClock context = clock;
  RunComponentPass(&ProjectileComponentArray(), ComponentPass::kUpdate, 0.0f, &context);
}

void SendProjectileMessage(uint32_t slotIndex, uint32_t uniqueId, const ProjectileMessage& message) {
  if (ProjectileComponent* projectile = ProjectileComponentArray().Find(slotIndex, uniqueId))
    HandleProjectileMessage(*projectile, message);
}

void ProjectileInstanceMessage(Instance* instance, uint32_t messageId, const void* data) {
  if (instance != nullptr)
    SendProjectileMessage(instance->handle.slotIndex, instance->handle.uniqueId, {messageId, data});
}

Instance* GetShootingPlayer(const ProjectileComponent& projectile) {
  // A chain of shooters could lead back to itself: it is walked at most once per element.
  const ProjectileComponent* link = &projectile;
  for (uint32_t step = 0; step <= kProjectileComponentCapacity && link != nullptr; ++step) {
    Instance* shooter = link->shooter.IsSet() ? GetInstance(link->shooter) : nullptr;
    if (shooter == nullptr) return nullptr;
    if ((shooter->flags & Instance::kPlayerFlag) != 0) return shooter;
    const ProjectileComponent* next = FindProjectileComponent(shooter);
    if (next == &projectile) return nullptr;
    link = next;
  }
  return nullptr;
}

void InstallProjectileRoutines() {
  InstallProjectileDataHooks();
  InstallProjectilePhysicsParts();
}

}  // namespace zyn
