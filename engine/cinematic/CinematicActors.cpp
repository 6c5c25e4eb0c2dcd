// The actors of a cinematic: found (or born) and taken over at the start (out of collision
// and the simulation, let go of their parents), given back in reverse order at the end,
// either where they were, where the scene left them, or (for the player) at the explicit end
// placement.

#include <cmath>

#include "engine/anim/AnimationRuntime.h"
#include "engine/anim/ik/IKComponent.h"
#include "engine/anim/ik/IKComponentArray.h"
#include "engine/cinematic/CinematicActorPose.h"
#include "engine/cinematic/CinematicActorResolver.h"
#include "engine/cinematic/CinematicHandlerImpl.h"
#include "engine/cinematic/CinematicHost.h"
#include "engine/cinematic/CinematicIdTable.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceTransforms.h"
#include "engine/instance/InstanceTransformParts.h"
#include "engine/instance/lifecycle/BirthQueues.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/streaming/StreamMembership.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

namespace zyn {
namespace {

constexpr int32_t kFirstPlayerActor = -1;
/// An intro flag: an instance born for the cinematic outlives it.
constexpr uint8_t kIntroOutlivesCinematic = 1u << 5;

Instance* LeastResolver(int32_t id, int32_t /*sub*/) {
  if (id != kFirstPlayerActor) return nullptr;
  Player* player = GetPlayerList().GetPlayer(0);
  return player != nullptr ? player->instance : nullptr;
}

CinematicActorResolver g_resolver = LeastResolver;

// The actor's instance now: a negative id through the resolver, else by its intro id.
Instance* FindActorInstance(const CinematicActor& actor) {
  if (actor.id < 0) return ResolveCinematicActor(actor.id, actor.sub);
  return FindInstanceByIntroID(static_cast<uint32_t>(actor.id));
}

/// The puppet messages: a born actor's, and the one an actor under state control gets at the
/// start (1) and end (0).
constexpr EventId kPuppetMessage = MakeEventId("evActionPuppetMode");
constexpr EventId kCinePuppetMessage = MakeEventId("evActionCinePuppetMode");
static_assert(kPuppetMessage == 0xAD255309u && kCinePuppetMessage == 0xFC6CB2A3u);
constexpr const char* kInCinematicVariable = "player_combat_status_is_in_cine";

void SendWordMessage(Instance& instance, EventId id, uintptr_t word) {
  Instance::SendMessage(&instance, id, reinterpret_cast<const void*>(word));
}

void SendEvent(const char* name, Instance* instance) {
  if (EventManager* events = GetEventManager()) events->SendByName(name, instance, 0, nullptr, 0);
}

bool IsPlayerCharacter(const Instance& instance) { return (instance.flags & Instance::kPlayerFlag) != 0; }

// The instance's IK, whose solved bones would fight the scene's pose; null without one.
IKComponent* IKOf(const Instance& instance) {
  IKComponentArray* ik = GetAnimationRuntime().IKComponents();
  return ik != nullptr ? ik->Find(HandleOf(&instance)) : nullptr;
}

// What the player, the HUD and a state control hear when an actor is taken over.
void AnnounceTakeOver(Instance& instance) {
  if (IsPlayerCharacter(instance)) {
    VariableRef(HandleOf(&instance), kInCinematicVariable).SetBool(true);
    SendEvent("uiplus_HUD_weapon_select_force_close", nullptr);
  }
  if (IsStateControlled(instance)) {
    SendWordMessage(instance, kCinePuppetMessage, 1);
    SendEvent("CinematicStartedNotifyStateControl", &instance);
  }
}

// And when it is given back.
void AnnounceGiveBack(Instance& instance) {
  if (IsPlayerCharacter(instance)) {
    SendWordMessage(instance, kCinePuppetMessage, 0);
    VariableRef(HandleOf(&instance), kInCinematicVariable).SetBool(false);
  } else if (IsStateControlled(instance)) {
    SendWordMessage(instance, kCinePuppetMessage, 0);
  }
}

/// The proxy mask bit that keeps a player's or NPC's proxy out of the world while it acts.
constexpr uint32_t kCinematicProxyMaskBit = 4;

PhysicsBody* RigidBodyOf(const Instance& instance) {
  RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  return rigid != nullptr ? rigid->body : nullptr;
}

ProxyComponent* CharacterProxyOf(const Instance& instance) {
  return (instance.flags & (Instance::kPlayerFlag | Instance::kNpcFlag)) != 0 ? FindProxyComponent(&instance) : nullptr;
}

// Out of physics for the scene: collision off (what it had is kept), a character's proxy
// masked, its parent let go, its rigid body left out of the simulation.
void TakeOverPhysics(CinematicActor& actor, Instance& instance) {
  if (CollideComponent* collide = FindCollideComponent(&instance)) {
    const uint32_t kept = (instance.flags & Instance::kDisabled) != 0 ? CollideComponent::kRemovedWhileOff
                                                                      : CollideComponent::kCollisionOff;
    actor.savedCollideFlag = (collide->flags & kept) != 0;
    collide->SetFlagAndWake();
  }
  if (ProxyComponent* proxy = CharacterProxyOf(instance)) proxy->SetMaskBit(true, kCinematicProxyMaskBit);
  if (HierarchyComponent* links = HierarchyComponent::Of(&instance)) links->Detach();
  if (PhysicsBody* body = RigidBodyOf(instance)) body->flags |= PhysicsBody::kExcluded;
}

// Back to physics where the scene left it: collision as it was, the proxy unmasked, the rigid
// body placed on the instance and simulated again.
void GiveBackPhysics(const CinematicActor& actor, Instance& instance) {
  if (CollideComponent* collide = FindCollideComponent(&instance)) {
    if (actor.savedCollideFlag)
      collide->SetFlagAndWake();
    else
      collide->ClearFlagAndWake();
  }
  if (ProxyComponent* proxy = CharacterProxyOf(instance)) proxy->SetMaskBit(false, kCinematicProxyMaskBit);
  if (PhysicsBody* body = RigidBodyOf(instance)) {
    body->flags &= ~PhysicsBody::kExcluded;
    GetMultibodyClient().PlaceBodyAtInstanceCentre(body, instance);
  }
}

/// The motion source the end placement moves the player under, and the least offset or
/// turn that counts.
constexpr uint32_t kEndPlacementSource = 7;
constexpr float kPlacementTolerance = 1.0f / 16384.0f;

bool IsOutsideTolerance(const float v[3]) {
  return std::fabs(v[0]) > kPlacementTolerance || std::fabs(v[1]) > kPlacementTolerance ||
         std::fabs(v[2]) > kPlacementTolerance;
}

// The player goes to the explicit end place and turns to its rotation, as her own motion.
void MovePlayerToEndPlacement(Player& player, Instance& instance, const CinematicSettings& settings) {
  if (IsOutsideTolerance(settings.endOffset)) {
    const Vector3 delta{settings.endOffset[0] - instance.position.x, settings.endOffset[1] - instance.position.y,
                        settings.endOffset[2] - instance.position.z, 0.0f};
    player.AddSourceVector(delta, kEndPlacementSource);
    player.MoveBy(delta, kEndPlacementSource);
  }
  if (IsOutsideTolerance(settings.endRotation)) {
    const Euler delta{settings.endRotation[0] - instance.rotation.x, settings.endRotation[1] - instance.rotation.y,
                      settings.endRotation[2] - instance.rotation.z, instance.rotation.order};
    player.RotateBy(delta, kEndPlacementSource);
  }
}

// Puts the instance at a place: a player through her own placement, so her motion history
// starts there too.
void PlaceInstance(Instance& instance, Player* player, const Vector3& at) {
  if (player != nullptr)
    player->ResetPosition(at);
  else
    instance.position = at;
}

/// How far the actor may stand from the scene's final placement, when the scene locks its
/// final pose, for the placement to still be taken: z axes at most 60 degrees apart, at most
/// 30 units away.
constexpr float kFinalTurnMinimumDot = 0.5f;
constexpr float kFinalMaximumDistanceSquared = 900.0f;

// A scene that ran to its end holding its final pose leaves an actor that stands far from the
// recorded placement (turned away, or moved off) as it stands.
void KeepCurrentPlacementWhenFar(Instance& instance, Vector3* at, Euler* turn) {
  Matrix current;
  const TransformComponent* transform = TransformComponent::Of(&instance);
  if (transform != nullptr && transform->RootMatrix() != nullptr)
    current = *transform->RootMatrix();
  else
    current.FromEuler(instance.rotation);
  Matrix wanted;
  wanted.FromEuler(*turn);
  const float dot = current.m[2][0] * wanted.m[2][0] + current.m[2][1] * wanted.m[2][1] + current.m[2][2] * wanted.m[2][2];
  if (dot < kFinalTurnMinimumDot) MatrixToEulerXYZr(turn, current);
  const float dx = instance.position.x - at->x, dy = instance.position.y - at->y, dz = instance.position.z - at->z;
  if (dx * dx + dy * dy + dz * dz > kFinalMaximumDistanceSquared) *at = instance.position;
}

bool IsZero(const float v[3]) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }

// The intro of a unit's placement, or null when the unit is not loaded or lacks it.
IntroRecord* FindIntro(int32_t unitId, int32_t introId) {
  StreamUnit* unit = FindStreamUnit(unitId);
  return unit != nullptr && introId >= 0 ? FindUnitIntro(*unit, static_cast<uint32_t>(introId)) : nullptr;
}

/// Query 46 answers non-zero for an instance that is only seen in cinematics.
constexpr uint32_t kShownForCinematicsQuery = 46;

bool IsShownForCinematics(Instance& instance) {
  return IsCinematicCharacter(instance) && Instance::Query(&instance, kShownForCinematicsQuery) != 0;
}

// The instance and everything attached below it, depth first.
template <typename Visit>
void ForTree(Instance* instance, const Visit& visit) {
  visit(*instance);
  for (Instance* child = HierarchyFirstChildOf(instance); child != nullptr; child = HierarchyNextSiblingOf(child))
    ForTree(child, visit);
}

// A character seen only in cinematics is shown, with everything it carries, for the scene;
// the first pose serves the mark.
void ShowForCinematic(Instance& instance) {
  ForTree(&instance, [](Instance& shown) {
    if (InstanceDrawable* drawable = InstanceDrawable::Of(&shown)) {
      drawable->Show();
      drawable->showRequests |= InstanceDrawable::kShownForCinematic;
    }
  });
}

// ... and hidden again afterwards, unless its object has been switched off meanwhile.
void HideAfterCinematic(Instance& instance) {
  const ObjectComponent* object = GetObjectComponent(&instance);
  if (object != nullptr && (object->stateFlags & ObjectComponent::kDisabled) != 0) return;
  ForTree(&instance, [](Instance& shown) {
    if (InstanceDrawable* drawable = InstanceDrawable::Of(&shown)) {
      drawable->showRequests &= static_cast<uint8_t>(~InstanceDrawable::kShownForCinematic);
      drawable->Hide();
    }
  });
}

// What the scene changes and the end may put back: the pose index, the stream unit and the
// drawable's value.
void SaveActorState(CinematicActor& actor, const Instance& instance) {
  if (const TransformComponent* transform = TransformComponent::Of(&instance)) actor.savedPoseIndex = transform->poseIndex;
  if (const StreamComponent* stream = GetStreamComponent(&instance)) actor.savedUnit = stream->currentUnitId;
  if (const InstanceDrawable* drawable = InstanceDrawable::Of(&instance)) actor.savedDrawableValue = drawable->cinematicValue;
}

void RestorePoseIndex(const CinematicActor& actor, Instance& instance) {
  if (TransformComponent* transform = TransformComponent::Of(&instance)) transform->poseIndex = actor.savedPoseIndex;
}

}  // namespace

void ResetProxyToAnchor(ProxyComponent& proxy) {
  proxy.anchor = proxy.GetAnchorPosition((proxy.flags & ProxyComponent::kPlaceAtMarker) != 0);
  proxy.ResetTransform();
}

bool IsCinematicCharacter(const Instance& instance) {
  return instance.objectData != nullptr && (instance.objectData->flagWord & ObjectData::kPlayerObject) != 0;
}

bool IsStateControlled(Instance& instance) {
  // Query 1 names the state the instance is in; these bits mean a state control drives it.
  constexpr uint32_t kStateQuery = 1;
  constexpr uintptr_t kStateControlledBits = 0x1000201;
  return (Instance::Query(&instance, kStateQuery) & kStateControlledBits) != 0;
}

void SetCinematicActorResolver(CinematicActorResolver resolver) {
  g_resolver = resolver != nullptr ? resolver : LeastResolver;
}

Instance* ResolveCinematicActor(int32_t id, int32_t sub) { return g_resolver(id, sub); }

bool CinematicHandlerImpl::IsReady() {
  if (!headerParsed_) return false;
  for (const CinematicActor& actor : scene_.actors) {
    if (actor.id == kFirstPlayerActor) {
      const Instance* instance = ResolveCinematicActor(actor.id, actor.sub);
      if (instance == nullptr) return false;
      if ((instance->flags & Instance::kPlayerFlag) != 0 && GetCinematicHost().IsPlayerNotReady(*instance)) return false;
      continue;
    }
    if (actor.id < 0) continue;
    if (FindInstanceByIntroID(static_cast<uint32_t>(actor.id)) != nullptr) continue;
    const IntroRecord* intro = FindIntro(scene_.unitId, actor.id);
    if (intro == nullptr) return false;
    const ObjectRecord* object = IsObjectResident(intro->objectId);
    if (object == nullptr) {
      RequestObject(intro->objectId);
      return false;
    }
    if (object->state != kObjectResident) return false;
  }
  return true;
}

bool CinematicHandlerImpl::HasPlayerActor() const {
  for (const CinematicActor& actor : scene_.actors) {
    if (actor.id >= 0) continue;
    const Instance* instance = ResolveCinematicActor(actor.id, actor.sub);
    if (instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0) return true;
  }
  return false;
}

CinematicActor* CinematicHandlerImpl::FindActor(const Instance& instance) {
  const InstanceHandle handle = HandleOf(&instance);
  for (CinematicActor& actor : scene_.actors)
    if (actor.handle.IsSet() && actor.handle == handle) return &actor;
  return nullptr;
}

void CinematicHandlerImpl::StartCinematic() {
  CinematicStatistics& statistics = GetCinematicStatistics();
  ++statistics.started;
  for (size_t index = 0; index < scene_.actors.size(); ++index) {
    CinematicActor& actor = scene_.actors[index];
    Instance* instance = FindActorInstance(actor);
    if (instance == nullptr && actor.id >= 0) {
      IntroRecord* intro = FindIntro(scene_.unitId, actor.id);
      if (intro != nullptr) {
        instance = BirthIntroInstance(intro, static_cast<uint16_t>(scene_.unitId), false, nullptr);
        if (instance != nullptr) SendWordMessage(*instance, kPuppetMessage, 1);
        actor.bornByCinematic = instance != nullptr && (intro->introFlags & kIntroOutlivesCinematic) == 0;
      }
    }
    if (instance == nullptr) continue;
    actor.handle = HandleOf(instance);
    Player* player = IsPlayerCharacter(*instance) ? Player::Of(instance) : nullptr;
    if (player != nullptr) player->ReleaseLinkedInstance();
    actor.savedPosition[0] = instance->position.x;
    actor.savedPosition[1] = instance->position.y;
    actor.savedPosition[2] = instance->position.z;
    SaveActorState(actor, *instance);
    TakeOverPhysics(actor, *instance);
    AnnounceTakeOver(*instance);
    instance->BeginCinematic(settings_.lockFinalPose != 0);
    if (IsShownForCinematics(*instance)) ShowForCinematic(*instance);
    if (player != nullptr && IsCinematicCharacter(*instance) && settings_.resetPlayerTarget != 0) player->RefreshTarget();
    if (IKComponent* ik = IKOf(*instance)) ik->DisableWriteBack();
    // The models carry no bone-id table, so an actor whose list names ids drives no bone; one
    // without a list (or a negative first id) drives its bones by index.
    const std::vector<uint32_t> noIds;
    BindActorBones(actor, idTable_ != nullptr ? idTable_->BoneIds(static_cast<uint32_t>(index)) : noIds, nullptr,
                   InstanceTransformPartsSlot().Get().ModelBoneCount(*instance));
    ++actorsBound_;
    ++statistics.actorsBound;
  }
  if (settings_.takeCamera != 0 && scene_.cameraCount > 0) TakeCamera();
  if (cameraController_ != nullptr) {
    ++camerasTaken_;
    ++statistics.camerasTaken;
  }
  GetCinematicHost().NotifyCinematicState(1);
}

void CinematicHandlerImpl::EndCinematic() {
  const bool finished = currentFrame_ == -1;
  for (size_t i = scene_.actors.size(); i-- > 0;) {
    CinematicActor& actor = scene_.actors[i];
    Instance* instance = GetInstance(actor.handle);
    if (instance == nullptr) continue;
    const bool character = (instance->flags & Instance::kPlayerFlag) != 0;
    const bool restore = character ? settings_.restoreCharacters != 0 : settings_.restoreProps != 0;
    Player* player = character ? Player::Of(instance) : nullptr;
    // Every case but the bare levelling moves the instance somewhere.
    bool placed = true;
    if (settings_.applyEndPlacement != 0 && player != nullptr) {
      RestorePoseIndex(actor, *instance);
      MovePlayerToEndPlacement(*player, *instance, settings_);
    } else if (restore) {
      RestorePoseIndex(actor, *instance);
      PlaceInstance(*instance, player, Vector3{actor.savedPosition[0], actor.savedPosition[1], actor.savedPosition[2], 0.0f});
      if (GetStreamComponent(instance) != nullptr) SetInstanceStreamUnit(*instance, static_cast<uint16_t>(actor.savedUnit));
    } else if (IsZero(actor.finalPosition)) {
      instance->rotation.x = 0.0f;
      instance->rotation.y = 0.0f;
      placed = false;
    } else {
      const IntroRecord* anchor = FindAnchorIntro(actor.anchorUnit);
      const float base[3] = {anchor != nullptr ? anchor->position[0] : 0.0f, anchor != nullptr ? anchor->position[1] : 0.0f,
                             anchor != nullptr ? anchor->position[2] : 0.0f};
      Vector3 at{actor.finalPosition[0] + base[0], actor.finalPosition[1] + base[1], actor.finalPosition[2] + base[2],
                 0.0f};
      Euler turn{actor.finalRotation[0], actor.finalRotation[1], actor.finalRotation[2], kEulerOrderDefault};
      if (settings_.lockFinalPose != 0 && finished) KeepCurrentPlacementWhenFar(*instance, &at, &turn);
      PlaceInstance(*instance, player, at);
      instance->rotation = turn;
    }
    GiveBackPhysics(actor, *instance);
    AnnounceGiveBack(*instance);
    instance->EndCinematic(settings_.lockFinalPose != 0);
    if (placed) {
      // Its matrices (and its children's) and its cloth follow it to where it now stands.
      UpdateTransformTree(*instance, true);
      ResetActorCloth(*instance);
    }
    // A character's proxy starts again from where the instance now anchors it.
    if (ProxyComponent* proxy = CharacterProxyOf(*instance)) ResetProxyToAnchor(*proxy);
    if (actor.bornByCinematic) QueueInstanceRemoval(*instance);
    if (IsShownForCinematics(*instance)) HideAfterCinematic(*instance);
    if (IsPlayerCharacter(*instance)) SendEvent("CinematicEndedNotifyStateControl", instance);
    if (IKComponent* ik = IKOf(*instance)) ik->EnableWriteBack();
    actor.handle = InstanceHandle{};
  }
  if (cameraController_ != nullptr && (settings_.keepCamera == 0 || !finished)) {
    ReleaseCamera();
    ++camerasReturned_;
    ++GetCinematicStatistics().camerasReturned;
  }
  ReleaseActorLights();
  GetCinematicHost().NotifyCinematicState(0);
}

const IntroRecord* CinematicHandlerImpl::FindAnchorIntro(int32_t unitId) const {
  for (const CinematicAnchor& anchor : scene_.anchors)
    if (anchor.unitId == unitId) return FindIntro(anchor.unitId, anchor.introId);
  return nullptr;
}

void CinematicHandlerImpl::RequestObject(uint32_t objectId) {
  for (uint32_t requested : requestedObjects_)
    if (requested == objectId) return;
  requestedObjects_.push_back(objectId);
  BirthQueueObjectsSlot().Get().Request(objectId);
}

}  // namespace zyn
