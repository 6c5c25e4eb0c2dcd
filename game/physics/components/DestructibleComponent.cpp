/*
 * Breaks an object into shards and sees the shards through to their removal. Update drives a state
 * machine: an intact component tests its triggers and calls Break, which spawns the shards either
 * loose with the owner's velocity or held by a joint or parent link; a broken one releases held
 * shards on load or time and fades loose ones; a finished one queues its owner's removal. Shards
 * are kept as instance handles and looked up on use, since an instance can be gone by a later
 * frame. A Break asked for inside a locked physics step is posted to run after it.
 */
#include "game/physics/components/DestructibleComponent.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/log/Log.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/physics/contacts/ContactManifold.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/components/DestructibleComponentArray.h"
#include "game/physics/components/DestructibleParts.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace zyn {

namespace {

/// The transition event a break sends its owner ("ObjTrans_15").
constexpr int kBreakTransition = 15;
/// The event every shard set free broadcasts.
constexpr const char* kShardSpawned = "ShardSpawned";
/// The filter bit a broken owner excludes and its shards carry.
constexpr uint32_t kShardFilterBit = 0x20;
constexpr uint32_t kExclusionShift = 16;
/// Below this squared length a shard's push goes straight up.
constexpr float kLeastPushLengthSquared = 1.1920929e-7f;
/// Frames per second of the timers.
constexpr float kSecondsPerFrame = FrameTimeScale::kSecondsPerFrame;
/// A network handle whose low bits are zero names nothing.
constexpr uint32_t kNetHandleIdBits = 0x3FFFFF;
constexpr uint32_t kNoNetObjectError = 0xE000000Eu;

struct ShardSpawnedPayload {
  uint64_t introId;
};

bool FiniteVelocity(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float Length(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

Instance* Resolve(const InstanceHandle& handle) {
  return handle.IsSet() ? FindInstance(handle.slotIndex, handle.uniqueId) : nullptr;
}

PhysicsBody* ShardBody(Instance* instance) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(instance);
  return rigid != nullptr ? rigid->body : nullptr;
}

PhysicsWorld* ShardWorld() { return GetMultibodyClient().World(); }

void BroadcastShardSpawned(Instance* owner, Instance* shard) {
  EventManager* events = GetEventManager();
  if (events == nullptr || shard == nullptr) return;
  const ShardSpawnedPayload payload{DestructiblePartsSlot().Get().IntroIdOf(*shard)};
  events->BroadcastByName(kShardSpawned, owner, sizeof(payload), &payload, 0);
}

// The load on a body: its gathered force and torque and the impulses of its contacts.
float LoadOn(const PhysicsBody& body) {
  // Magnitudes are added, not vectors, so opposing loads do not cancel: a force of length 3, a
  // torque of length 4 and two contact impulses of 2 give 11.
  float load = Length(body.forceSum) + Length(body.torqueSum);
  for (const ContactNode* node = body.contacts; node != nullptr; node = node->next) {
    const ContactManifold* manifold = node->manifold;
    if (manifold == nullptr) continue;
    for (uint32_t p = 0; p < manifold->PointCount(); ++p) load += manifold->cachedImpulses[p];
  }
  return load;
}

void SetFilterBits(Instance* instance, uint32_t masks, uint32_t category) {
  CollideComponent* collide = FindCollideComponent(instance);
  if (collide == nullptr) return;
  collide->filter.masks |= masks;
  collide->filter.category |= category;
  collide->ApplyFilter();
}

/// What a break asked inside the locked step carries to its replay after the step.
struct DeferredBreak {
  uint8_t chain;
  uint8_t fromNetwork;
};

// The request travels with the owner's handle, not a component pointer, so a component removed
// before the replay is simply not found. Break then runs all its checks again.
void ReplayBreak(const InstanceHandle* handles, uint32_t, const void* payload) {
  DeferredBreak request;
  std::memcpy(&request, payload, sizeof(request));
  if (DestructibleComponent* component = FindDestructibleComponent(FindInstance(handles[0].slotIndex, handles[0].uniqueId))) {
    component->Break(request.chain != 0, request.fromNetwork != 0);
  }
}

}  // namespace

DestructibleComponent::DestructibleComponent(Instance* ownerInstance, const DestructibleDef* def)
    : owner(ownerInstance), definition(def) {
  shards_ = new DestructibleShard[ShardCount() > 0 ? ShardCount() : 1];
  DestructibleNetwork& net = DestructibleNetworkSlot().Get();
  if (owner != nullptr && net.IsHost()) net.QueueNetObject(*owner, *this);
}

DestructibleComponent::~DestructibleComponent() {
  for (uint32_t i = 0; i < ShardCount(); ++i) {
    DestructibleShard& shard = shards_[i];
    if (shard.joint != nullptr) {  // the world may free it later: no callback into us then
      shard.joint->user = nullptr;
      shard.joint->removalCallback = nullptr;
    }
    // Shards outlive the component unless the definition fades them; retired ones are skipped
    // because they are already fading, queued for removal or gone.
    if (definition->fadeShards != 0 && shard.state != ShardState::kRetired) {
      if (Instance* instance = Resolve(shard.instance)) QueueInstanceRemoval(*instance);
    }
  }
  delete[] shards_;
}

void DestructibleComponent::CreateNetObject() {
  DestructibleNetwork& net = DestructibleNetworkSlot().Get();
  if (owner == nullptr || !net.IsHost()) return;
  const uint32_t handle = net.CreateNetObject(*owner);
  // Only the low 22 bits identify the object, so a nonzero handle such as 0x400000 still counts as
  // a failure. netHandle then goes to 0, which Break treats as not networked.
  if ((handle & kNetHandleIdBits) == 0) {
    Log("destructible: no network object (error 0x%08x)", kNoNetObjectError);
    netHandle = 0;
    return;
  }
  netHandle = handle;
}

// Reached through the joint's removalCallback when the joint goes away without ReleaseShard, which
// unhooks it first. Dropping the pointer keeps UpdateBroken from reading the feedback of a freed
// joint; the shard's state stays as it is.
void DestructibleComponent::OnShardJointRemoved(void* self, PhysicsJoint* joint) {
  auto* component = static_cast<DestructibleComponent*>(self);
  for (uint32_t i = 0; i < component->ShardCount(); ++i) {
    if (component->shards_[i].joint == joint) component->shards_[i].joint = nullptr;
  }
}

void DestructibleComponent::LeaveWorld() {
  if (owner != nullptr) owner->RemoveFromPhysicsWorld();
  physicsPresence = kLeftWorld;
}

// The order of the tests matters: the deferral comes first so that nothing below runs inside a
// locked step, then network mastership, then the intact check, past which an already broken
// component spawns nothing more. A break with fromNetwork set skips the mastership test and sends
// no request.
void DestructibleComponent::Break(bool chain, bool fromNetwork) {
  PhysicsWorld* world = ShardWorld();
  if (world != nullptr && world->IsLocked() && owner != nullptr) {
    // A contact inside the step asks: shards are born and bodies changed after it.
    const DeferredBreak request{static_cast<uint8_t>(chain), static_cast<uint8_t>(fromNetwork)};
    world->Commands().PostGame(&ReplayBreak, &owner->handle, 1, &request, sizeof(request));
    return;
  }
  if (netHandle != 0 && !fromNetwork) {
    DestructibleNetwork& net = DestructibleNetworkSlot().Get();
    if (!net.IsFreeMaster(netHandle)) return;  // the master breaks, the rest follow its state
    net.RequestBreak(netHandle, chain);
  }
  if (state != kIntact || owner == nullptr) return;
  char transition[16];
  std::snprintf(transition, sizeof(transition), "ObjTrans_%d", kBreakTransition);
  if (EventManager* events = GetEventManager()) events->SendWithoutPayloadByName(transition, owner, 0);
  DestructiblePartsSlot().Get().MarkBroken(*owner);

  // Motion is read before the shards are born and before LeaveWorld takes the owner out of the
  // physics world. The body's position is preferred to the instance's as the centre the shards are
  // pushed away from.
  Vector3 linear{}, angular{};
  Vector3 origin = owner->position;
  if (const PhysicsBody* body = ShardBody(owner)) {
    linear = body->linearVelocity;
    angular = body->angularVelocity;
    origin = body->position;
  }
  for (uint32_t i = 0; i < ShardCount(); ++i) BreakShard(i, chain, linear, angular, origin);

  SetFilterBits(owner, kShardFilterBit << kExclusionShift, 0);
  // Held shards may be jointed to the owner's body, so the owner stays in the world until
  // UpdateBroken lets it go; with loose shards it leaves at once.
  physicsPresence = kHeldInWorld;
  if (definition->shardMode == DestructibleDef::kFreeShards) LeaveWorld();
  // Loose shards that do not fade need no more attention, so the component is finished at once and
  // its next Update queues the owner's removal. The other combinations go through UpdateBroken.
  const bool shardsStay = definition->fadeShards != 0 || definition->shardMode == DestructibleDef::kAttachedShards;
  state = shardsStay ? kBroken : kFinished;
}

void DestructibleComponent::BreakShard(uint32_t index, bool chain, const Vector3& linear, const Vector3& angular,
                                       const Vector3& origin) {
  const DestructibleShardDef& def = definition->shards.Get()[index];
  DestructibleShard& shard = shards_[index];
  shard.instance = SpawnShard(def);
  // Set before the instance is looked up: a shard whose birth failed stays kFree with a handle
  // that resolves to nothing, and where shards fade, the last loop of UpdateBroken retires it.
  shard.state = ShardState::kFree;
  Instance* instance = Resolve(shard.instance);
  if (instance == nullptr) return;
  if (def.destructible != 0) CreateDestructibleComponent(*instance, def.ownDef.Get());

  if (definition->shardMode == DestructibleDef::kFreeShards) {
    PhysicsBody* body = ShardBody(instance);
    if (body == nullptr) {
      instance->RemoveFromPhysicsWorld();
      instance->AddToPhysicsWorld(true);
      body = ShardBody(instance);
    }
    if (body == nullptr) return;  // left where it was born: no velocity, push, event or chain
    if (FiniteVelocity(linear)) body->SetLinearVelocity(linear);
    if (FiniteVelocity(angular)) body->SetAngularVelocity(angular);
    if (definition->pushOrFix == 1) {
      Vector3 direction{body->position.x - origin.x, body->position.y - origin.y, body->position.z - origin.z, 0.0f};
      const float squared = direction.x * direction.x + direction.y * direction.y + direction.z * direction.z;
      if (squared > kLeastPushLengthSquared) {
        const float inverse = 1.0f / std::sqrt(squared);
        direction = Vector3{direction.x * inverse, direction.y * inverse, direction.z * inverse, 0.0f};
      } else {
        direction = Vector3{0.0f, 0.0f, 1.0f, 0.0f};
      }
      float force = 0.0f;
      // forceOrTimer holds float bits for loose shards but is compared as a number with 1 for held
      // ones, hence the memcpy. With a force of 10, an origin of (0, 0, 0) and the body at (3, 0,
      // 4), the direction is (0.6, 0, 0.8) and the added force (6, 0, 8).
      std::memcpy(&force, &definition->forceOrTimer, sizeof(force));
      body->AddForce(Vector3{direction.x * force, direction.y * force, direction.z * force, 0.0f});
    }
    BroadcastShardSpawned(owner, instance);
  } else {
    // pushOrFix changes meaning with the mode: here 0 ties the shard to the owner, and other
    // values give the joint a null first body. A shard without a physics body can only be parented
    // to the owner, so with other values it stays free.
    const bool toOwner = definition->pushOrFix == 0;
    bool attached = false;
    if (PhysicsBody* body = ShardBody(instance)) {
      PhysicsWorld* world = ShardWorld();
      PhysicsJoint* joint = world != nullptr ? world->AllocJoint() : nullptr;
      if (joint != nullptr) {  // none left: the shard stays free
        joint->SetupFixed(toOwner ? ShardBody(owner) : nullptr, body, body->position);
        joint->SetAttached(toOwner);
        joint->user = this;
        joint->removalCallback = &DestructibleComponent::OnShardJointRemoved;
        shard.joint = joint;
        attached = true;
      }
    } else if (toOwner) {
      DestructiblePartsSlot().Get().AttachToParent(*instance, *owner);
      attached = true;
    }
    if (attached) {
      shard.state = ShardState::kAttached;
      // Starts the countdown at once; otherwise a stopped timer waits until ReleaseShard frees a
      // shard that lists this one as a dependent.
      if (definition->forceOrTimer == 1) shard.breakTimer = 0.0f;
    }
  }
  if (chain) {
    if (DestructibleComponent* inner = FindDestructibleComponent(instance)) inner->Break(true, false);
  }
}

InstanceHandle DestructibleComponent::SpawnShard(const DestructibleShardDef& shard) {
  if (owner == nullptr) return InstanceHandle{0, 0};
  const InstanceHandle handle =
      DestructiblePartsSlot().Get().BirthShard(*owner, MakeShardDescriptor(shard), shard.objectFlag800 != 0);
  if (Instance* instance = Resolve(handle)) SetFilterBits(instance, 0, kShardFilterBit);
  return handle;
}

void DestructibleComponent::ReleaseShard(uint32_t index) {
  if (index >= ShardCount()) return;
  DestructibleShard& shard = shards_[index];
  Instance* instance = Resolve(shard.instance);
  if (shard.joint != nullptr) {
    PhysicsJoint* joint = shard.joint;
    // The pointer and the callback are cleared before FreeJoint so that freeing does not call back
    // into this component.
    shard.joint = nullptr;
    joint->user = nullptr;
    joint->removalCallback = nullptr;
    if (PhysicsWorld* world = ShardWorld()) world->FreeJoint(joint);
  } else if (instance != nullptr) {
    DestructiblePartsSlot().Get().DetachFromParent(*instance);
    instance->RemoveFromPhysicsWorld();
    instance->AddToPhysicsWorld(true);
  }
  BroadcastShardSpawned(owner, instance);
  shard.state = definition->fadeShards != 0 ? ShardState::kFree : ShardState::kRetired;
  const DestructibleShardDef& def = definition->shards.Get()[index];
  for (uint32_t d = 0; d < def.dependentCount; ++d) {
    DestructibleShard& dependent = shards_[def.dependents.Get()[d]];
    // Only a stopped timer is started, so a dependent already at 0.4 keeps counting from there
    // instead of going back to 0.
    if (dependent.breakTimer == DestructibleShard::kTimerStopped) dependent.breakTimer = 0.0f;
  }
}

void DestructibleComponent::Update(float dt) {
  switch (state) {
    case kIntact:
      UpdateIntact();
      break;
    case kBroken:
      UpdateBroken(dt);
      break;
    default:
      if (owner != nullptr) {
        QueueInstanceRemoval(*owner);
        DestructiblePartsSlot().Get().MarkDead(*owner);
      }
      break;
  }
}

void DestructibleComponent::UpdateIntact() {
  bool breakNow = definition->waitForTrigger == 0;
  if (definition->breakUnderLoad != 0) {
    const RigidbodyComponent* rigid = FindRigidbodyComponent(owner);
    if (rigid != nullptr && rigid->body == nullptr) return;  // not in the world this frame
    // An owner with no rigid body component counts as carrying no load, which still meets a
    // threshold of 0 or less.
    const float load = rigid != nullptr ? LoadOn(*rigid->body) : 0.0f;
    if (definition->loadThreshold <= load) breakNow = true;
  }
  if (definition->breakOnHealth != 0) {
    const HealthComponent* health = FindHealthComponent(owner);
    const int32_t value = health != nullptr ? health->currentHealth : kNoHealth;
    if (value <= definition->healthThreshold) {
      Break(false, false);
      return;
    }
  }
  if (breakNow) Break(false, false);
}

void DestructibleComponent::UpdateBroken(float dt) {
  // Finishing needs every shard retired and its instance gone, so the owner outlasts its fading
  // shards; with no shards it finishes at once.
  bool allRetired = true;
  for (uint32_t i = 0; i < ShardCount(); ++i) {
    const DestructibleShard& shard = shards_[i];
    if (shard.state != ShardState::kRetired) {
      allRetired = false;
      continue;
    }
    if (Instance* instance = Resolve(shard.instance)) {
      allRetired = false;
      if (DestructiblePartsSlot().Get().FadeValue(*instance) >= 1.0f) QueueInstanceRemoval(*instance);
    }
  }
  if (allRetired) {
    state = kFinished;
    return;
  }

  bool anyAttached = false;
  for (uint32_t i = 0; i < ShardCount(); ++i) {
    DestructibleShard& shard = shards_[i];
    if (shard.state != ShardState::kAttached) continue;
    anyAttached = true;
    const DestructibleShardDef& def = definition->shards.Get()[i];
    bool timedOut = false;
    if (shard.breakTimer != DestructibleShard::kTimerStopped) {
      shard.breakTimer += dt / FrameTimeScale::kFramesPerSecond;
      timedOut = def.breakTime <= shard.breakTimer;
    }
    float jointLoad = 0.0f;
    if (shard.joint != nullptr) jointLoad = Length(shard.joint->feedbackForce) + Length(shard.joint->feedbackTorque);
    // A jointBreakLoad of 0 or less turns the load test off and leaves only the timer. Both limits
    // are inclusive: with a break load of 50, a force of 30 and a torque of 20 release the shard.
    if ((def.jointBreakLoad <= jointLoad && def.jointBreakLoad > 0.0f) || timedOut) ReleaseShard(i);
  }
  // After Break the presence is kHeldInWorld, so the owner stays while shards are attached.
  // anyAttached was set before any release in this pass, so the owner leaves no earlier than the
  // update after the last shard came loose.
  if (anyAttached ? physicsPresence == kUntouched : physicsPresence != kLeftWorld) LeaveWorld();

  if (definition->fadeShards == 0) return;
  for (uint32_t i = 0; i < ShardCount(); ++i) {
    DestructibleShard& shard = shards_[i];
    if (shard.state != ShardState::kFree) continue;
    Instance* instance = Resolve(shard.instance);
    if (instance == nullptr) {
      shard.state = ShardState::kRetired;
      continue;
    }
    const DestructibleComponent* inner = FindDestructibleComponent(instance);
    if (inner == nullptr || inner->state == kFinished) {
      const PhysicsBody* body = ShardBody(instance);
      // Mode 0 asks for unbroken rest: with a fadeDelay of 5, a shard asleep for 4 seconds and
      // then woken starts again from 0. Mode 1 counts whether the shard moves or not.
      if (definition->restTimerMode == 0) {
        shard.restTimer = body == nullptr || body->IsAsleep() ? shard.restTimer + dt * kSecondsPerFrame : 0.0f;
      } else if (definition->restTimerMode == 1) {
        shard.restTimer += dt * kSecondsPerFrame;
      }
    }
    if (static_cast<float>(definition->fadeDelay) <= shard.restTimer) {
      DestructibleParts& parts = DestructiblePartsSlot().Get();
      // Without effects there is nothing to fade, so the instance is queued directly. Either way
      // the shard retires here, and a fading one is removed by the first loop once its fade value
      // reaches 1.
      if (parts.HasEffects(*instance)) {
        parts.StartFadeOut(*instance);
      } else {
        QueueInstanceRemoval(*instance);
      }
      shard.state = ShardState::kRetired;
    }
  }
}

}  // namespace zyn
