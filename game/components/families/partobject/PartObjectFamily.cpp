#include "game/components/families/partobject/PartObjectFamily.h"

#include <algorithm>
#include <cstring>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/log/Log.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstancePartBirth.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/components/KillUnlessQueued.h"
#include "game/components/families/FamilyAnimCommands.h"
#include "game/components/families/FamilyMessages.h"
#include "game/components/families/PlacedFamilyParts.h"
#include "game/components/families/partobject/PartObjectBody.h"
#include "game/components/families/partobject/PartObjectCommands.h"
#include "game/components/families/partobject/PartObjectMarkers.h"
#include "game/components/families/partobject/PartObjectMessages.h"
#include "game/components/families/partobject/PartObjectObstacle.h"
#include "game/components/families/partobject/PartObjectSave.h"
#include "game/components/families/partobject/PartObjectTriggers.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/FamilyGameParts.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {
namespace part_object_family {

constexpr uint32_t kQuerySaved = 23;
constexpr uint32_t kQueryPartList = 335;
// The largest saved record: the header and every slot of the part list.
constexpr uint32_t kLargestRecord = kPartObjectRecordHeader + kPartObjectRecordPerPart * PartList::kCapacity;

bool g_spawningParts = false;  // main thread only: births during it are the owner's parts
uint32_t g_releasedParts = 0;  // main thread only
uint32_t g_objects = 0;        // main thread only
alignas(uint32_t) std::byte g_savedRecord[kLargestRecord];  // query 23's scratch, read before the next query
StateBlob g_savedBlob = {};                                  // query 23's answer over that scratch

/// The object's definition, checked and copied into the state; null (logged) when its record
/// is not a readable part object.
const PartObjectDefinition* ReadDefinition(Instance& instance, PartObjectDefinition* out) {
  const char* why = nullptr;
  if (ReadPartObjectDefinition(GetPlacedFamilyParts().ObjectFamilyRecord(instance), out, &why)) return out;
  Log("part object %u: %s", instance.uniqueId, why != nullptr ? why : "no record");
  return nullptr;
}

// The joint's user word names the object by handle: an object gone since finds nothing.
void* UserWordOf(const Instance& instance) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(instance.handle.slotIndex) << 32 | instance.handle.uniqueId);
}
Instance* InstanceOf(void* user) {
  const auto word = reinterpret_cast<uintptr_t>(user);
  return FindInstance(static_cast<uint32_t>(word >> 32), static_cast<uint32_t>(word & 0xFFFFFFFFu));
}

/// Where the instance's intro record places it: a saved part's place is kept from there, and
/// a checkpoint's reload bears a moved object where it was saved, not where it was placed.
Vector3 IntroPosition(const Instance& instance) {
  const IntroComponent* intro = GetIntroComponent(&instance);
  if (intro != nullptr && intro->introRecord != nullptr) return intro->introRecord->position;
  if (intro != nullptr && intro->placementRecord != nullptr) {
    const float* at = intro->placementRecord->position;
    return {at[0], at[1], at[2], 0.0f};
  }
  return instance.position;
}

void SpawnParts(Instance& instance, PartObjectState& state) {
  const ObjectComponent* owner = GetObjectComponent(&instance);
  PartInstanceRequest request = PieceRequestOf(instance);
  g_spawningParts = true;
  state.parts.count = 0;
  for (const PieceDefinition& definition : state.PartDefinitions()) {
    request.modelIndex = definition.pieceId;
    Instance* part = CreatePartInstance(request);
    if (part == nullptr) break;  // no slot free: the object keeps the parts it got
    part->parent = instance.parent;
    if (ObjectComponent* object = GetObjectComponent(part); object != nullptr && owner != nullptr) {
      object->stateFlags |= owner->stateFlags & ObjectComponent::kKept;
    }
    GivePartPhysics(instance, *part);
    state.parts.records[state.parts.count] = {PieceState::kWaiting, 0, static_cast<int16_t>(definition.hitPoints), 0};
    state.parts.pieces[state.parts.count++] = part;
  }
  g_spawningParts = false;
}

void PinToWorld(Instance& instance, PartObjectState& state) {
  PhysicsBody* body = PieceBody(&instance);
  if (body == nullptr || body->world == nullptr) return;
  PhysicsJoint* joint = body->world->AllocJoint();
  if (joint == nullptr) return;
  joint->SetupFixed(nullptr, body, body->position);
  joint->user = UserWordOf(instance);
  joint->removalCallback = &PartObjectJointRemoved;
  state.worldJoint = joint;
}

void Birth(Instance& instance) {
  auto* holder = new PartObjectFamilyState();
  PartObjectState& state = holder->part;
  holder->stateFlags = PartObjectState::kHeaderWord;
  GetOrCreateUserDataComponent(instance).Push(holder);
  ++g_objects;
  SetStateHandler(instance, &ObjectFamily30::OnMessage, 0);
  state.definition = ReadDefinition(instance, &holder->definition);
  state.origin = part_object_family::IntroPosition(instance);
  SetUpObjectAnimation(instance);
  if (state.definition == nullptr) return;
  state.hitsLeft = state.definition->hitsNeeded;
  SpawnParts(instance, state);
  BuildCompoundBody(instance, state.parts, state.PartDefinitions());
  DistributePartValue(instance, state.parts, state.definition->distributedValue, false);
  if ((state.definition->pinFlags & PartObjectDefinition::kPinned) != 0) PinToWorld(instance, state);
  UpdatePartObjectObstacle(instance, state, PartObstacleStep::kCreate);
}

void Teardown(Instance& instance) {
  PartObjectFamilyState* holder = FindPartObjectState(&instance);
  if (holder == nullptr) return;
  PartObjectState& state = holder->part;
  --g_objects;
  if (state.worldJoint != nullptr) {
    state.worldJoint->removalCallback = nullptr;  // the object lets its own joint go
    if (PhysicsWorld* world = GetMultibodyClient().World()) world->FreeJoint(state.worldJoint);
    state.worldJoint = nullptr;
  }
  MultibodySystem& physics = GetMultibodyClient();
  if (!state.Released()) UnsharePartBodies(state.parts);  // the object's body is not theirs to remove
  for (uint32_t i = 0; i < state.parts.Size(); ++i) {
    Instance* part = state.parts.pieces[i];
    state.parts.pieces[i] = nullptr;
    if (part == nullptr) continue;
    physics.RemoveInstance(*part);
    KillUnlessQueued(*part);
  }
  state.parts.count = 0;
  UpdatePartObjectObstacle(instance, state, PartObstacleStep::kRelease);
}

/// Before release the parts ride with the object.
void CarryParts(const Instance& instance, PartList& parts) {
  for (uint32_t i = 0; i < parts.Size(); ++i) {
    if (Instance* part = parts.pieces[i]) {
      part->position = instance.position;
      part->rotation = instance.rotation;
    }
  }
}

/// Once released the object stands where its first remaining part is.
void FollowFirstPart(Instance& instance, const PartList& parts) {
  for (uint32_t i = 0; i < parts.Size(); ++i) {
    if (const Instance* part = parts.pieces[i]) {
      instance.position = part->position;
      instance.rotation = part->rotation;
      return;
    }
  }
}

void FadeReleasedParts(PartObjectState& state, uint32_t now) {
  const std::span<const PieceDefinition> definitions = state.PartDefinitions();
  for (uint32_t i = 0; i < state.parts.Size(); ++i) {
    if (state.parts.pieces[i] != nullptr) FadePiece(state.parts, i, definitions, now);
  }
}

}  // namespace part_object_family

PartObjectFamilyState* FindPartObjectState(const Instance* instance) {
  return dynamic_cast<PartObjectFamilyState*>(FindFamilyState(instance));
}

void PartObjectJointRemoved(void* user, PhysicsJoint*) {
  if (PartObjectFamilyState* holder = FindPartObjectState(part_object_family::InstanceOf(user))) {
    holder->part.worldJoint = nullptr;
  }
}

void ObjectFamily30::Init(Instance* instance, void*) {
  if (instance == nullptr || part_object_family::g_spawningParts) return;
  const ObjectComponent* object = GetObjectComponent(instance);
  if (object != nullptr && (object->stateFlags & ObjectComponent::kBeingRemoved) != 0) {
    part_object_family::Teardown(*instance);
  } else {
    part_object_family::Birth(*instance);
  }
}

void ObjectFamily30::Process(Instance* instance, void*) {
  PartObjectFamilyState* holder = FindPartObjectState(instance);
  if (holder == nullptr) return;
  PartObjectState& state = holder->part;
  const uint32_t now = FamilyGamePartsSlot().Get().GameTimeMs();
  const bool wasReleased = state.Released();
  // The parts take the object's place before an armed trigger shakes them about it.
  if (!wasReleased) part_object_family::CarryParts(*instance, state.parts);
  ProcessPartObjectTriggers(*instance, state, now, GetFrameTimeScale().Seconds());
  if (!wasReleased && state.Released()) part_object_family::g_releasedParts += state.parts.Size();
  if (!state.Released()) UpdatePartObjectObstacle(*instance, state, PartObstacleStep::kUpdate);
  if (state.Released()) {
    part_object_family::FollowFirstPart(*instance, state.parts);
    part_object_family::FadeReleasedParts(state, now);
  }
  // The release and armed animations run while their flags last; the release one ends when
  // the animation routines mark it done. The armed flag is the trigger's own: it ends with the
  // release or the shake's duration, not with an animation that may never have started.
  if ((state.stateFlags & (PartObjectState::kReleaseAnimation | PartObjectState::kArmed)) == 0) return;
  FamilyGamePartsSlot().Get().StepInstanceAnimation(*instance, GetFrameTimeScale().Get());
  if ((holder->stateFlags & FamilyState::kAnimationFinished) != 0) {
    state.stateFlags &= ~PartObjectState::kReleaseAnimation;
  }
}

uintptr_t ObjectFamily30::Query(Instance* instance, uint32_t queryId) {
  const PartObjectFamilyState* holder = FindPartObjectState(instance);
  if (holder == nullptr) return ObjectFamilyBaseQuery(instance, queryId);
  if (queryId == part_object_family::kQuerySaved) {
    // The save takes a block {length, bytes}, as every family's saved data is answered.
    std::memset(part_object_family::g_savedRecord, 0, sizeof part_object_family::g_savedRecord);
    const uint32_t size = WritePartObjectRecord(holder->part, part_object_family::g_savedRecord);
    part_object_family::g_savedBlob = StateBlob{size, part_object_family::g_savedRecord};
    return size != 0 ? reinterpret_cast<uintptr_t>(&part_object_family::g_savedBlob) : 0;
  }
  if (queryId == part_object_family::kQueryPartList) return reinterpret_cast<uintptr_t>(&holder->part.parts);
  if (uintptr_t answer = 0; PartObjectMarkerQuery(*instance, holder->part, queryId, &answer)) return answer;
  if (const uint32_t answer = PartObjectQuery(holder->part, queryId, {}); answer != 0) return answer;
  return ObjectFamilyBaseQuery(instance, queryId);
}

uintptr_t ObjectFamily30::OnMessage(Instance* instance, const StateMessage& message) {
  if (instance == nullptr) return 0;
  PartObjectFamilyState* holder = FindPartObjectState(instance);
  if (holder != nullptr) {
    PartMessage own = {message.id, reinterpret_cast<const void*>(message.argument)};
    PartSavedRecord saved = {};
    if (message.id == kPartRestoreMessage && own.data != nullptr) {
      // The restore sends the saved bytes themselves; the event manager knows their count.
      const EventManager* events = GetEventManager();
      const int32_t size = events != nullptr ? events->CurrentPayloadSize() : 0;
      saved = {static_cast<const std::byte*>(own.data), size > 0 ? static_cast<uint32_t>(size) : 0u};
      own.data = &saved;
    }
    const uint32_t now = FamilyGamePartsSlot().Get().GameTimeMs();
    PhysicsWorld* world = GetMultibodyClient().World();
    if (PartObjectCommand(*instance, *holder, holder->part, own, now, world)) return 1;
    if (PartObjectMessage(*instance, holder->part, own, now, world)) return 1;
  }
  return HandleStandardMessage(*instance, message);
}

uint32_t CountPartObjects() { return part_object_family::g_objects; }
uint32_t CountReleasedParts() { return part_object_family::g_releasedParts; }

void RegisterPartObjectFamily() {
  ObjectFamilyHandlers handlers;
  if (const ObjectFamilyHandlers* current = FindObjectFamily(kPartObjectFamily)) handlers = *current;
  handlers.birth = &ObjectFamily30::Init;
  handlers.removal = &ObjectFamily30::Init;
  handlers.update = &ObjectFamily30::Process;
  handlers.query = &ObjectFamily30::Query;
  RegisterObjectFamily(kPartObjectFamily, handlers);
}

}  // namespace zyn
