/*
 * Runs the per-frame pass over the used instances: each is switched on or off by its distance to
 * the streaming focus, despawned if too far, given its object update, then its transform update.
 * Transforms with an animation job in flight wait in a queue, and children wait until the whole
 * list has been walked, so they follow parents that are already updated. The pass ends by flushing
 * the animation and finishing the deferred transforms. The working lists live in one global state
 * that the pass resets at its start, so passes must not nest.
 */
#include "engine/instance/InstanceUpdate.h"

#include "engine/instance/lifecycle/BirthQueues.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/events/GameNotifier.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/InstanceActivationParts.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/InstanceFrameParts.h"
#include "engine/instance/InstanceSplineParts.h"
#include "engine/instance/InstanceLateLists.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/InstanceTransforms.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/units/IntroRecord.h"

namespace zyn {

namespace {

// Object kinds (family ids) of uber objects, which take the uber step.
constexpr uint32_t kUberObjectKind = 2;
constexpr uint32_t kUberObjectKindAlt = 3;
// Object component state bits of the late lists: on the late-update list even with
// collision off; on the late-hook list.
constexpr uint32_t kLateUpdateWithCollisionOff = 0x2000;
constexpr uint32_t kLateHook = 0x10000;
// The placement record's born bit, which a despawn clears.
constexpr uint8_t kBirthBorn = 0x40;
// Roots with children whose children are updated after the pass.
constexpr uint32_t kRootCapacity = 256;

struct DeferredTransform {
  // A handle, because the instance may be removed before its turn comes.
  InstanceHandle handle;
  bool withChildren;
};

// The pass's working lists. Each instance is entered at most once per pass.
struct UpdatePassState {
  DeferredTransform deferred[kInstanceSlotCount];
  // Entries from head up to tail are still waiting. The queue does not wrap: both indices only
  // grow during a pass and return to 0 at the start of the next.
  uint32_t deferredHead = 0;
  uint32_t deferredTail = 0;
  InstanceHandle roots[kRootCapacity];
  uint32_t rootCount = 0;
  InstanceHandle heldPlayers[kInstanceSlotCount];
  uint32_t heldPlayerCount = 0;
  bool running = false;
  // Not reset by the pass: it stays in force until SetActivationOverride replaces it.
  ActivationOverride activationOverride = nullptr;
};
UpdatePassState g_pass;
InstanceUpdateCounts g_counts;

// What every instance's step reads, fetched once per pass: the tables are walked with their
// inline finds, so an instance's components cost a compare each.
// The shell's answers that hold for the whole pass are read once; the per-instance questions
// of a group the parts cannot answer "yes" to (Features) are not asked.
struct PassContext {
  InstanceFrameParts& parts;
  InstanceActivationParts& activation;
  ComponentTable<ObjectComponent>& objects;
  ComponentTable<TransformComponent>& transforms;
  ComponentTable<HierarchyComponent>& links;
  // Distances for activation and despawning are all measured from this one point, so moving the
  // focus during the pass affects only the next one.
  Vector3 focus;
  int32_t gameMode;
  bool frozen;
  // True when neither the restricted mode nor the freeze applies, which lets the object gate
  // answer without looking at the instance.
  bool updateAll;
  bool online;
  bool hasCollide;
  // The groups of InstanceFrameParts, not those of InstanceTransformParts; the two sets of bits
  // must not be mixed.
  uint32_t features;
  float levelMinimumHeight;
  void* timing;

  bool Has(uint32_t feature) const { return (features & feature) != 0; }
};

// The components the pass reads of one instance, found once.
struct PassSubject {
  Instance& instance;
  ObjectComponent* object;
  TransformComponent* transform;
  const HierarchyComponent* links;
};

Instance* ParentOf(const PassSubject& subject) { return subject.links != nullptr ? subject.links->parent : nullptr; }

bool IsAnimationJobInFlight(Instance& instance, const PassContext& context) {
  return context.Has(InstanceFrameParts::kAnimationJobFeature) && context.parts.IsAnimationJobInFlight(instance);
}

float DistanceSquared(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// An instance without collide flags answers false, so it counts as having collision on.
bool IsCollisionOff(Instance& instance, const PassContext& context) {
  uint32_t flags = 0;
  return context.hasCollide && context.activation.FindCollideFlags(instance, flags) &&
         (flags & InstanceActivationParts::kCollideOff) != 0;
}

// Without object data the answer is 0, so such an instance has no exemption from the restricted
// mode.
uint32_t HeaderFlags(const Instance& instance) {
  return instance.objectData != nullptr ? instance.objectData->headerFlags : 0;
}

uint32_t ObjectFlagWord(const Instance& instance) {
  return instance.objectData != nullptr ? instance.objectData->flagWord : 0;
}

// `wasDisabled` is the state at the start of the instance's turn. Enable and Disable are called
// only when the state really changes, not on every frame.
void UpdateActivation(const PassSubject& subject, const PassContext& context, bool wasDisabled) {
  Instance& instance = subject.instance;
  const TransformComponent* transform = subject.transform;
  if (transform == nullptr) {
    // Without activation distances the instance counts as in range.
    if (wasDisabled) instance.Enable(true);
    return;
  }
  const float d1 = DistanceSquared(context.focus, instance.position);
  const Matrix* world = transform->RootMatrix();
  // Both the instance position and the root matrix are measured, because they can differ, and
  // being near with either one is enough. Without a world matrix the position stands in for both.
  const float d2 = world != nullptr ? DistanceSquared(context.focus, {world->m[3][0], world->m[3][1], world->m[3][2], 0.0f})
                                    : d1;
  const bool near = (instance.flags & Instance::kUberDriven) != 0 ||
                    (context.Has(InstanceFrameParts::kNearDrawingFeature) && context.parts.DrawsNearOnly(instance));
  // Uber-driven instances and those drawn only near use the shorter-reach setting, nearActivation;
  // the others use farActivation.
  const float range = near ? transform->nearActivation : transform->farActivation;
  const float rangeSquared = range * range;
  // Compares squares to avoid roots. With a range of 50, a position 60 away and a root 40 away
  // give 3600 and 1600 against 2500, so the instance is in range. A distance of exactly 50 is in
  // range too.
  const bool outOfRange = rangeSquared < d2 && rangeSquared < d1;
  // An instance in a cinematic or with a pending rebuild stays enabled at any distance, and the
  // override is not asked about it.
  const bool pinned = (instance.flags & Instance::kInCinematic) != 0 || (transform->flags & TransformComponent::kDirty) != 0;
  if (!outOfRange || pinned) {
    if (wasDisabled) instance.Enable(true);
    return;
  }
  if (g_pass.activationOverride == nullptr) {
    if (!wasDisabled) instance.Disable(true);
    return;
  }
  // The override has the last word only for instances that are out of range and not pinned; true
  // disables, false keeps or makes the instance enabled.
  const bool disable = g_pass.activationOverride(instance);
  if (disable && !wasDisabled) instance.Disable(true);
  if (!disable && wasDisabled) instance.Enable(true);
}

// Saves the instance, queues it for removal and puts its placement record back to be born
// again when the focus comes near.
void Despawn(Instance& instance, const PassContext& context) {
  const StreamComponent* stream = GetStreamComponent(&instance);
  if (instance.netHandle == 0) {
    context.parts.SaveDespawnedState(instance, stream != nullptr ? stream->currentUnitId : 0);
  }
  // The removal is only queued: the intro component and the position are still read below, so the
  // instance must stay intact until this function returns.
  QueueInstanceRemoval(instance);
  const IntroComponent* intro = GetIntroComponent(&instance);
  // Without a placement record there is nothing to be born from again, and the instance is gone
  // for good once removed.
  if (intro == nullptr || intro->placementRecord == nullptr) return;
  // The record lives in the unit's loaded data, which the world keeps writable.
  auto& record = const_cast<IntroRecord&>(*intro->placementRecord);
  // When the position cannot be stored, the flag is cleared so that the next birth does not use an
  // alternative position left from earlier.
  if (!StoreAlternativePosition(record, instance.position)) {
    record.sceneFlags &= static_cast<uint8_t>(~kIntroUsesAlternativePosition);
  }
  // Cleared before the record is scheduled, so it goes to the birth queue as not yet born.
  record.birthFlags &= static_cast<uint8_t>(~kBirthBorn);
  ScheduleDistanceBirth(record, static_cast<int16_t>(stream != nullptr ? stream->placementUnitId : 0));
}

// Attached and held instances are exempt, and a despawn distance of 0 means the instance does not
// despawn by distance. With a distance of 80, an instance exactly 80 away stays, since 6400 is not
// greater than 6400.
bool IsDespawnDue(const PassSubject& subject, bool held, const PassContext& context) {
  const Instance& instance = subject.instance;
  if ((instance.flags & Instance::kAttached) != 0 || held) return false;
  const TransformComponent* transform = subject.transform;
  if (transform == nullptr || transform->despawnDistance == 0.0f) return false;
  return DistanceSquared(context.focus, instance.position) > transform->despawnDistance * transform->despawnDistance;
}

// True when the object update is skipped under the restricted game mode or the freeze.
bool IsObjectUpdateGated(const Instance& instance, const PassContext& context) {
  if (context.updateAll) return false;
  // The two gates have separate exemptions: the header flag lifts the restricted mode and
  // kKeepsUpdating lifts the freeze. When both apply, an instance needs both exemptions to be
  // updated.
  if ((HeaderFlags(instance) & kHeaderUpdatesInRestrictedMode) == 0 &&
      context.gameMode == InstanceFrameParts::kRestrictedGameMode) {
    return true;
  }
  return (instance.flags & Instance::kKeepsUpdating) == 0 && context.frozen;
}

void TrackMovement(const PassSubject& subject) {
  Instance& instance = subject.instance;
  const bool moved = instance.position.x != instance.previousPosition.x ||
                     instance.position.y != instance.previousPosition.y ||
                     instance.position.z != instance.previousPosition.z ||
                     instance.rotation.x != instance.previousRotation.x ||
                     instance.rotation.y != instance.previousRotation.y ||
                     instance.rotation.z != instance.previousRotation.z;
  if (moved) {
    // The flag has to carry the change, because the previous values are overwritten just below. If
    // x went from 4 to 5, previousPosition becomes 5 as well, and the rebuild check finds no
    // difference in position; kDirty is what makes it rebuild.
    if (subject.transform != nullptr) subject.transform->flags |= TransformComponent::kDirty;
  }
  // Most instances have no replicated object: they are their own master without asking.
  if (instance.netHandle == 0 || instance.IsNetMaster()) {
    instance.previousPosition = instance.position;
    instance.previousRotation = instance.rotation;
  }
}

// Inlined into every instance's step, as is the transform hand-off below: each runs once per
// instance, and a call costs about what the rule itself does.
[[gnu::always_inline]] inline void ApplyLateListRule(Instance& instance, const ObjectComponent& object,
                                                     const PassContext& context) {
  // Collision off takes an instance off the late-update list unless its state bit keeps it there.
  // The late-hook list below depends on its own bit alone.
  if (object.handlers.lateUpdate != nullptr &&
      (!IsCollisionOff(instance, context) || (object.stateFlags & kLateUpdateWithCollisionOff) != 0)) {
    LateUpdateList().Append(instance.handle);
  }
  if ((object.stateFlags & kLateHook) != 0) LateHookList().Append(instance.handle);
}

// A height equal to the minimum is still inside the level. Player objects, objects flagged to stay
// below and anything a player carries are exempt.
bool IsBelowLevel(const Instance& instance, float levelMinimumHeight) {
  if (instance.position.z >= levelMinimumHeight) return false;
  if ((ObjectFlagWord(instance) & (ObjectData::kPlayerObject | kObjectStaysBelowLevel)) != 0) return false;
  return !instance.IsCarriedByPlayer();
}

// Steps 9 to 11 of the pass: the component and family updates and the fall out of the level.
void UpdateObject(const PassSubject& subject, const PassContext& context) {
  Instance& instance = subject.instance;
  ObjectComponent* object = subject.object;
  // Comes before the suspension test, so a suspended instance still gets its NPC update.
  if ((instance.flags & Instance::kNpcFlag) != 0) context.parts.UpdateNpc(instance, subject.transform);
  if (object != nullptr && (object->stateFlags & ObjectComponent::kSuspended) != 0) return;
  const bool uber = object != nullptr && (object->familyId == kUberObjectKind || object->familyId == kUberObjectKindAlt);
  if (uber) {
    if ((instance.flags & Instance::kDisabled) == 0) {
      // This call applies the gates, the time scale and the spline and modifiable updates by
      // itself, which is why the uber branch does none of that.
      UpdateUberInstance(instance);
      ApplyLateListRule(instance, *object, context);
    }
  } else {
    // Only instances that have a spline or a modifiable component run its update.
    if (instance.spline != nullptr) InstanceSplinePartsSlot().Get().Update(instance);
    if (instance.modifiable != nullptr) context.parts.UpdateModifiable(instance, context.timing);
    // Read after the spline and modifiable updates, so a change they make to the flag already
    // counts for the handler below.
    const bool inCinematic = (instance.flags & Instance::kInCinematic) != 0;
    if (object != nullptr && object->handlers.update != nullptr && !inCinematic &&
        (instance.flags & Instance::kDisabled) == 0) {
      object->handlers.update(&instance, context.timing);
    }
    // Not tied to the update handler: an instance in a cinematic skips its handler but still
    // enters the late lists.
    if (object != nullptr) ApplyLateListRule(instance, *object, context);
    if ((instance.flags & Instance::kPlayerFlag) != 0 && inCinematic && !context.online) {
      context.parts.RunPlayerCinematicStep(instance);
    }
  }
  if ((instance.flags & Instance::kInCinematic) == 0 && IsBelowLevel(instance, context.levelMinimumHeight)) {
    QueueInstanceRemoval(instance);
  }
}

[[gnu::always_inline]] inline void UpdateTransformNowOrDeferred(const PassSubject& subject, bool withChildren,
                                                                const PassContext& context) {
  Instance& instance = subject.instance;
  if (IsAnimationJobInFlight(instance, context)) {
    // The flag for the children is stored with the handle, so the postponed update covers the same
    // part of the tree as an immediate one would.
    if (g_pass.deferredTail < kInstanceSlotCount) g_pass.deferred[g_pass.deferredTail++] = {instance.handle, withChildren};
    return;
  }
  UpdateTransformTree(instance, withChildren, subject.transform, subject.links, subject.object);
}

// Decides who updates which part of a tree. An instance without links or children is done here; a
// root with children does only itself and is noted for later; a child is normally reached through
// its parent after the walk.
void UpdateTransforms(const PassSubject& subject, const PassContext& context) {
  Instance& instance = subject.instance;
  const HierarchyComponent* links = subject.links;
  if (links == nullptr || links->parent == nullptr) {
    if (links == nullptr || links->firstChild == nullptr) {
      UpdateTransformNowOrDeferred(subject, true, context);
      return;
    }
    // The children wait until every instance has had its turn, since one of them may come later in
    // the list and still move or change its parent's state.
    if (g_pass.rootCount < kRootCapacity) g_pass.roots[g_pass.rootCount++] = instance.handle;
    UpdateTransformNowOrDeferred(subject, false, context);
    return;
  }
  // The exception among children: a player with a valid held instance is updated in its own turn,
  // together with what hangs from it, and is noted for the second notifier call at the end of the
  // pass.
  if ((instance.flags & Instance::kPlayerFlag) != 0 && GetGameNotifier().IsPlayerHeldInstanceValid(instance, false)) {
    if (g_pass.heldPlayerCount < kInstanceSlotCount) g_pass.heldPlayers[g_pass.heldPlayerCount++] = instance.handle;
    UpdateTransformNowOrDeferred(subject, true, context);
  }
}

void UpdateDeferredEntry(const DeferredTransform& entry) {
  // An instance that no longer exists is dropped without further work.
  if (Instance* instance = GetInstance(entry.handle)) UpdateTransformTree(*instance, entry.withChildren);
}

// Updates the deferred entries at the head whose animation jobs have finished, up to the
// first still in flight.
void DrainDeferredHead(const PassContext& context) {
  while (g_pass.deferredHead < g_pass.deferredTail) {
    const DeferredTransform& entry = g_pass.deferred[g_pass.deferredHead];
    Instance* instance = GetInstance(entry.handle);
    // Strictly first in, first out: with A done, B running and C done, A is updated and C waits
    // behind B. An entry whose instance is gone does not hold up the queue.
    if (instance != nullptr && IsAnimationJobInFlight(*instance, context)) return;
    UpdateDeferredEntry(entry);
    ++g_pass.deferredHead;
  }
}

void UpdateOne(Instance& instance, const PassContext& context) {
  // Cleared before every early return, because children later read this flag on their parent to
  // learn whether it moved in this pass.
  instance.flags &= static_cast<uint16_t>(~Instance::kTransformRebuilt);
  if ((instance.flags & Instance::kUnitRelocated) != 0 && !GetAcceptsMessages(instance)) return;
  const bool wasDisabled = (instance.flags & Instance::kDisabled) != 0;
  const InstanceHandle h = instance.handle;
  const PassSubject subject{instance, context.objects.Find(h.slotIndex, h.uniqueId),
                            context.transforms.Find(h.slotIndex, h.uniqueId), context.links.Find(h.slotIndex, h.uniqueId)};
  const ObjectComponent* object = subject.object;
  // A networked instance counts as held, so distance neither disables nor despawns it.
  const bool held = (object != nullptr && (object->stateFlags & ObjectComponent::kHeld) != 0) || instance.netHandle != 0;
  if (!held && ParentOf(subject) == nullptr) {
    UpdateActivation(subject, context, wasDisabled);
  } else if (wasDisabled) {
    // Held instances and children are not judged by distance; if found disabled they are enabled
    // again.
    instance.Enable(true);
  }
  if (IsDespawnDue(subject, held, context)) {
    Despawn(instance, context);
    // Nothing more is done for an instance queued for removal, so it gets no object or transform
    // update in this pass.
    return;
  }
  if ((instance.flags & Instance::kDisabled) != 0) return;
  if (!IsObjectUpdateGated(instance, context)) {
    TrackMovement(subject);
    UpdateObject(subject, context);
    ++g_counts.objectUpdates;
  }
  // Tested a second time because the object update may have disabled the instance. A gated object
  // update does not stop the transform update.
  if ((instance.flags & Instance::kDisabled) == 0) UpdateTransforms(subject, context);
}

}  // namespace

void UpdateInstances() {
  InstanceFrameParts& parts = InstanceFramePartsSlot().Get();
  const int32_t gameMode = parts.GameMode();
  const bool frozen = parts.IsWorldFrozen();
  FrameTimeScale& timeScale = GetFrameTimeScale();
  // Set before the context is built, as the context takes the timing record that the update
  // handlers receive.
  timeScale.Set(parts.FrameScale());
  InstanceActivationParts& activation = InstanceActivationPartsSlot().Get();
  const PassContext context{parts,
                            activation,
                            ObjectComponentTable(),
                            TransformComponentTable(),
                            HierarchyComponentTable(),
                            GetStreamingFocusPoints().averagePosition,
                            gameMode,
                            frozen,
                            gameMode != InstanceFrameParts::kRestrictedGameMode && !frozen,
                            parts.IsOnline(),
                            activation.HasCollideComponents(),
                            parts.Features(),
                            parts.LevelMinimumHeight(),
                            timeScale.Record()};
  g_pass.running = true;
  g_pass.deferredHead = g_pass.deferredTail = 0;
  g_pass.rootCount = 0;
  g_pass.heldPlayerCount = 0;
  // From here to FinishDeferredTransforms rebuilt instances are listed instead of finished, so
  // every transform update of the pass has to lie between the two calls.
  BeginDeferredTransformFinish();

  for (Instance& instance : UsedInstances()) {
    UpdateOne(instance, context);
    // Draining after each instance uses the jobs that finish during the walk and leaves fewer
    // entries for the end.
    DrainDeferredHead(context);
  }
  // What is left is updated without asking about its job again; the attachment and write-back
  // still wait for the flush below.
  for (; g_pass.deferredHead < g_pass.deferredTail; ++g_pass.deferredHead) {
    UpdateDeferredEntry(g_pass.deferred[g_pass.deferredHead]);
  }
  // Runs after the queue is empty, so postponed roots have been rebuilt and their rebuilt flag is
  // settled before their children read it.
  for (uint32_t i = g_pass.rootCount; i-- > 0;) {
    if (Instance* root = GetInstance(g_pass.roots[i])) UpdateChildTransforms(*root);
  }
  // Must come before the finish, which reads the bones to correct attachments and write positions
  // back.
  parts.FlushAnimation();
  g_counts.transformRebuilds += FinishDeferredTransforms();

  g_pass.running = false;
  ++g_counts.passes;
  for (uint32_t i = g_pass.heldPlayerCount; i-- > 0;) {
    // The same question as during the walk, now with `true` and with all transforms finished.
    if (Instance* player = GetInstance(g_pass.heldPlayers[i])) GetGameNotifier().IsPlayerHeldInstanceValid(*player, true);
  }
  // The scale is read again, since updates run by the pass may have changed it. In a frozen world
  // the scale set at the start stays.
  if (!frozen) timeScale.Set(parts.FrameScale());
}

// Fetches the scale, mode and freeze for itself instead of taking the pass's context, so it can
// also be called outside the pass.
void UpdateUberInstance(Instance& instance) {
  InstanceFrameParts& parts = InstanceFramePartsSlot().Get();
  FrameTimeScale& timeScale = GetFrameTimeScale();
  const float plainScale = parts.FrameScale();
  timeScale.Set(plainScale);
  float slowedScale = plainScale;
  // The slowed scale is looked up only when offline. With a plain scale of 1.0 and a slowed one of
  // 0.25, the updates below run at 0.25 and the last line restores 1.0.
  const bool slowed = !parts.IsOnline() && parts.FindSlowedScale(instance, slowedScale);
  if (slowed) timeScale.Set(slowedScale);

  const int32_t gameMode = parts.GameMode();
  const bool frozen = parts.IsWorldFrozen();
  const bool updateAll = gameMode != InstanceFrameParts::kRestrictedGameMode && !frozen;
  const bool modeAllows = (HeaderFlags(instance) & kHeaderUpdatesInRestrictedMode) != 0 ||
                          gameMode != InstanceFrameParts::kRestrictedGameMode;
  const bool freezeAllows = (instance.flags & Instance::kKeepsUpdating) != 0 || !frozen;
  // The same rule as IsObjectUpdateGated, stated as permission: each restriction must be either
  // absent or lifted by its own exemption.
  if (updateAll || (modeAllows && freezeAllows)) {
    const ObjectComponent* object = GetObjectComponent(&instance);
    if (object == nullptr || (object->stateFlags & ObjectComponent::kSuspended) == 0) {
      void* timing = timeScale.Record();
      if (instance.spline != nullptr) InstanceSplinePartsSlot().Get().Update(instance);
      if (instance.modifiable != nullptr) parts.UpdateModifiable(instance, timing);
      parts.UpdateUberAnimation(instance, timeScale.Get(), timing);
      if (object != nullptr && object->handlers.update != nullptr) object->handlers.update(&instance, timing);
    }
    if ((instance.flags & Instance::kInCinematic) == 0 && IsBelowLevel(instance, parts.LevelMinimumHeight())) {
      KillInstance(instance);
    }
  }
  // Restored even when the update was not allowed, so the slowdown does not leak into the next
  // instance.
  if (slowed) timeScale.Set(plainScale);
}

void UpdateRootTransforms(Instance* first) {
  for (Instance* instance = first; instance != nullptr; instance = NextUsedInstance(*instance)) {
    // Children are passed over because the recursive update of their root reaches them. The list
    // order therefore does not matter for parents and children.
    if (HierarchyParentOf(instance) == nullptr) UpdateTransformTree(*instance, true);
  }
}

// Null brings back the plain rule, under which distance alone disables an instance.
void SetActivationOverride(ActivationOverride activationOverride) { g_pass.activationOverride = activationOverride; }

bool IsInstanceUpdateRunning() { return g_pass.running; }

const InstanceUpdateCounts& GetInstanceUpdateCounts() { return g_counts; }

void ResetInstanceUpdateCounts() { g_counts = {}; }

}  // namespace zyn
