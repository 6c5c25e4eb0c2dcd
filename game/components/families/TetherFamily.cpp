/*
 * Ties two placed objects together with physics joints that the tether's state points to. Birth
 * pushes the state and tries the set-up at once; the update repeats it while there is no main
 * joint and none has broken. The set-up parses the placement's record, finds a body and an anchor
 * for both ends, and then makes the joints. A joint leaves either through its removal callback or
 * through Release at teardown, and both paths keep the joint count and the state's pointers in
 * step.
 */
#include "game/components/families/TetherFamily.h"

#include <cmath>
#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/components/KillUnlessQueued.h"
#include "game/components/families/FamilyMessages.h"
#include "game/components/families/PlacedFamilyParts.h"

namespace zyn {
namespace tether_family {

constexpr uint32_t kTetherFamily = 36;
constexpr size_t kRecordStart = 24;
constexpr uint32_t kJointFlagBit = 0x1;

// Raised once per joint in MakeRope and lowered once when it goes, by a removal callback or by
// Release, never by both.
uint32_t g_joints = 0;  // main thread only

template <typename T>
T Read(std::span<const std::byte> bytes, size_t offset) {
  // Checks no bounds: the caller must have tested the size first, as ReadTetherRecord does.
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

TetherState* StateOf(Instance* instance) { return dynamic_cast<TetherState*>(FindFamilyState(instance)); }

// The joint's user word names the tether by handle: a tether gone since finds nothing.
void* UserWordOf(const Instance& tether) {
  // Packs the slot into the upper 32 bits and the unique id into the lower: slot 3 with id 7
  // becomes 0x0000000300000007. TetherOf takes it apart the same way, and both rely on 64-bit
  // pointers.
  return reinterpret_cast<void*>(static_cast<uintptr_t>(tether.handle.slotIndex) << 32 | tether.handle.uniqueId);
}
TetherState* TetherOf(void* user) {
  const auto word = reinterpret_cast<uintptr_t>(user);
  return StateOf(FindInstance(static_cast<uint32_t>(word >> 32), static_cast<uint32_t>(word & 0xFFFFFFFFu)));
}

void OnMainBroken(void* user, PhysicsJoint*) {
  // The count falls even when the tether is gone, because the joint has ended either way.
  --g_joints;
  if (TetherState* state = TetherOf(user)) {
    state->broken |= TetherState::kMainBroken;
    state->mainJoint = nullptr;
  }
}
void OnABroken(void* user, PhysicsJoint*) {
  --g_joints;
  // No broken bit is set for a world tie. The update looks at the main joint alone, so a lost tie
  // is not remade while that joint holds.
  if (TetherState* state = TetherOf(user)) state->jointA = nullptr;
}
void OnBBroken(void* user, PhysicsJoint*) {
  --g_joints;
  if (TetherState* state = TetherOf(user)) state->jointB = nullptr;
}

// The tether lets its own joints go without calling itself back.
void Release(PhysicsJoint*& joint) {
  if (joint == nullptr) return;
  // Must come before the joint is freed; otherwise the callback could run as well and lower the
  // count a second time.
  joint->removalCallback = nullptr;
  PhysicsWorld* world = joint->bodyB != nullptr   ? joint->bodyB->world
                        : joint->bodyA != nullptr ? joint->bodyA->world
                                                  : nullptr;
  if (world != nullptr) world->FreeJoint(joint);
  --g_joints;
  joint = nullptr;
}

PhysicsJoint* MakeRope(PhysicsBody* a, PhysicsBody* b, const Vector3& pointA, const Vector3& pointB, float length,
                       bool flagBit, Instance& tether, JointRemovalCallback broken) {
  // World ties are made with a null first body, so the world is looked up through the second body
  // when there is one.
  PhysicsBody* any = b != nullptr ? b : a;
  PhysicsJoint* joint = any != nullptr && any->world != nullptr ? any->world->AllocJoint() : nullptr;
  if (joint == nullptr) return nullptr;
  joint->SetupRope(a, b, pointA, pointB, length);
  if (flagBit) joint->flags |= kJointFlagBit;
  joint->user = UserWordOf(tether);
  joint->removalCallback = broken;
  ++g_joints;
  return joint;
}

/// One end: its body and anchor; false when the object is not there yet (`missing` false) or
/// lacks the piece or body (`missing` true).
bool FindEnd(Instance& tether, const TetherRecord::End& end, PhysicsBody** body, Vector3* anchor, bool* missing) {
  *missing = false;
  Instance* object = FindInstanceByIntroID(end.introId);
  if (object == nullptr) return false;
  PlacedFamilyParts& parts = GetPlacedFamilyParts();
  *body = parts.PieceBody(*object, end.piece == TetherRecord::kNoPiece ? 0 : end.piece);
  if (*body == nullptr) {
    *missing = true;
    return false;
  }
  // The anchor is the named bone's place when the object has that many matrices; with no transform
  // or a segment out of range it is the object's own position.
  const TransformComponent* transform = TransformComponent::Of(object);
  *anchor = transform != nullptr && end.segment < transform->matrixCount
                ? transform->GetBoneMatrix(end.segment).GetTranslation()
                : object->position;
  Vector3 offset = {};
  // The marker is looked up on the tether, not on the object it holds. Without one the anchor
  // stays as it is.
  if (parts.UnitMarker(tether, end.markerIndex, &offset)) *anchor += offset;
  anchor->w = 0.0f;
  return true;
}

}  // namespace tether_family

bool ReadTetherRecord(std::span<const std::byte> bytes, TetherRecord* out, const char** why) {
  using tether_family::Read;
  constexpr size_t at = tether_family::kRecordStart;
  // This test covers the unchecked reads below, the last of which takes the byte at 48.
  if (bytes.size() < TetherRecord::kSize) {
    *why = "shorter than a tether record";
    return false;
  }
  // Filled locally, so the caller's record is untouched when the call fails.
  TetherRecord record = {};
  for (int i = 0; i < 2; ++i) {
    // The ends take 6 bytes apiece and their lengths follow both. The second end has its marker at
    // 24 + 6 = 30, object at 32, piece at 34 and segment at 35; the two lengths sit at 36 and 40.
    const size_t end = at + static_cast<size_t>(i) * 6;
    record.ends[i].markerIndex = Read<uint16_t>(bytes, end);
    record.ends[i].introId = Read<uint16_t>(bytes, end + 2);
    record.ends[i].piece = Read<uint8_t>(bytes, end + 4);
    record.ends[i].segment = Read<uint8_t>(bytes, end + 5);
    record.ends[i].worldLength = Read<float>(bytes, at + 12 + static_cast<size_t>(i) * 4);
  }
  record.parameter = Read<float>(bytes, at + 20);
  record.flags = Read<uint8_t>(bytes, at + 24);
  // Infinite values are refused here too, so none reaches a rope's length.
  if (!std::isfinite(record.ends[0].worldLength) || !std::isfinite(record.ends[1].worldLength) ||
      !std::isfinite(record.parameter)) {
    *why = "a length or the parameter is not a number";
    return false;
  }
  *out = record;
  return true;
}

void TetherSetUp(Instance& instance) {
  TetherState* state = tether_family::StateOf(&instance);
  if (state == nullptr) return;
  TetherRecord record;
  const char* why = nullptr;
  if (!ReadTetherRecord(GetPlacedFamilyParts().IntroFamilyRecord(instance), &record, &why)) {
    state->mainJoint = state->jointA = state->jointB = nullptr;
    return;
  }
  PhysicsBody* bodies[2] = {};
  Vector3 anchors[2] = {};
  bool missing[2] = {};
  const bool foundA = tether_family::FindEnd(instance, record.ends[0], &bodies[0], &anchors[0], &missing[0]);
  const bool foundB = tether_family::FindEnd(instance, record.ends[1], &bodies[1], &anchors[1], &missing[1]);
  // Has to be asked before the test for ends not found, since an end that lacks its body also
  // comes back as not found and would be retried instead of ending the tether.
  if (missing[0] || missing[1]) {
    KillUnlessQueued(instance);  // the objects exist without what the tether needs
    return;
  }
  if (!foundA || !foundB) return;  // not born yet: the next frame tries again
  const bool flagBit = (record.flags & 1) != 0;
  state->mainJoint = tether_family::MakeRope(bodies[0], bodies[1], anchors[0], anchors[1], record.parameter, flagBit,
                                             instance, &tether_family::OnMainBroken);
  // A tie to the world passes no first body and gives the end's anchor for both points, so the
  // rope starts with its two points together. A length of 0 means no tie.
  if (record.ends[0].worldLength > 0.0f)
    state->jointA = tether_family::MakeRope(nullptr, bodies[0], anchors[0], anchors[0], record.ends[0].worldLength,
                                            flagBit, instance, &tether_family::OnABroken);
  if (record.ends[1].worldLength > 0.0f)
    state->jointB = tether_family::MakeRope(nullptr, bodies[1], anchors[1], anchors[1], record.ends[1].worldLength,
                                            flagBit, instance, &tether_family::OnBBroken);
}

void TetherInit(Instance* instance, void*) {
  if (instance == nullptr) return;
  const ObjectComponent* object = GetObjectComponent(instance);
  if (object != nullptr && (object->stateFlags & ObjectComponent::kBeingRemoved) != 0) {
    if (TetherState* state = tether_family::StateOf(instance)) {
      tether_family::Release(state->mainJoint);
      tether_family::Release(state->jointA);
      tether_family::Release(state->jointB);
    }
    return;
  }
  auto* state = new TetherState();
  state->stateFlags = TetherState::kInitialFlags;
  // Pushed before the set-up runs, because TetherSetUp looks the state up on the instance and
  // returns without it.
  GetOrCreateUserDataComponent(*instance).Push(state);
  SetStateHandler(*instance, &TetherMessageHandler, 0);
  TetherSetUp(*instance);
}

void TetherUpdate(Instance* instance, void*) {
  TetherState* state = tether_family::StateOf(instance);
  if (state != nullptr && state->mainJoint == nullptr && (state->broken & TetherState::kMainBroken) == 0)
    TetherSetUp(*instance);
}

uintptr_t TetherMessageHandler(Instance* instance, const StateMessage& message) {
  return instance != nullptr ? HandleStandardMessage(*instance, message) : 0;
}

uint32_t CountTetherJoints() { return tether_family::g_joints; }

void RegisterTetherFamily() {
  ObjectFamilyHandlers handlers;
  // Handlers already registered for the family are kept unless replaced below.
  if (const ObjectFamilyHandlers* current = FindObjectFamily(tether_family::kTetherFamily)) handlers = *current;
  handlers.birth = &TetherInit;
  handlers.removal = &TetherInit;
  handlers.update = &TetherUpdate;
  RegisterObjectFamily(tether_family::kTetherFamily, handlers);
}

}  // namespace zyn
