/*
 * Answers numbered queries about an instance from its family state, the bytes of its object record
 * and its rigid body. An answer is a single uintptr_t, so float values come back as whole numbers,
 * while matrices, rotations and lists come back as pointers. Queries with an argument read it from
 * Instance::QueryData, which has to be set before the call. Numbers without a case go on to
 * BaseQuery.
 */
#include "game/physics/ObjectFamilyBaseQuery.h"

#include <cmath>
#include <cstring>

#include "engine/instance/BaseQuery.h"
#include "engine/instance/BaseQueryParts.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/FamilyState.h"
#include "game/physics/multibody/MultibodyInstanceLinks.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/WholeNumbers.h"

namespace zyn {

namespace {

constexpr uintptr_t kTaggedAnswer = 32;
constexpr uintptr_t kHundred = 100;
constexpr uint32_t kFlagsOffset = 6;
constexpr uint32_t kTakesDamageFlag = 0x4;
constexpr uint32_t kDamageTakingFamily = 4;
/// Lanes the velocity queries may select (x, y, z, w).
constexpr uintptr_t kLanes = 4;

// The state word's blob (query 23) and the body-list cell (query 335): one of each.
uint32_t g_stateBytes = 0;
StateBlob g_stateBlob = {};
Instance* g_bodyListCell = nullptr;

// Null covers both an instance without the component and a component that has no body yet, so the
// motion queries need one test only.
const PhysicsBody* BodyOf(const Instance* instance) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(instance);
  return rigid != nullptr ? rigid->body : nullptr;
}

uint32_t StateFlags(const Instance* instance) {
  const FamilyState* state = FindFamilyState(instance);
  return state != nullptr ? state->stateFlags : 0;
}

// The cast through intptr_t extends the sign, so a caller who casts the answer back to a signed
// type gets -3 again and not a large positive number.
uintptr_t Truncated(float value) { return static_cast<uintptr_t>(static_cast<intptr_t>(TruncateToInt32(value))); }

// The query data pointer is itself the lane number here, not an address: 0 picks x and 3 picks w.
uintptr_t LaneOf(const Vector3& v) {
  const uintptr_t lane = reinterpret_cast<uintptr_t>(Instance::QueryData());
  // An index outside the four lanes has no component to answer.
  if (lane >= kLanes) return 0;
  const float lanes[kLanes] = {v.x, v.y, v.z, v.w};
  return Truncated(lanes[lane]);
}

// Goes through the models from 0 upwards until ModelMarkers gives null, which ends the search when
// no marker matches. The first marker with the wanted id decides: if its segment has no matrix the
// answer is 0 and later models are not tried. The query's position is written only when the answer
// is 1.
uintptr_t MarkerPosition(Instance* instance) {
  auto* query = static_cast<MarkerPositionQuery*>(const_cast<void*>(Instance::QueryData()));
  if (query == nullptr) return 0;
  MultibodyInstanceLinks& links = GetMultibodyInstanceLinks();
  for (uint32_t model = 0;; ++model) {
    uint32_t count = 0;
    const FamilyMarker* markers = links.ModelMarkers(*instance, model, &count);
    if (markers == nullptr) return 0;
    for (uint32_t i = 0; i < count; ++i) {
      if (markers[i].id != query->markerId) continue;
      Matrix segment;
      if (!links.GetSegmentMatrix(*instance, markers[i].segment, &segment)) return 0;
      query->position = TransformPoint(markers[i].local, segment);
      return 1;
    }
  }
}

}  // namespace

// Looks at the head of the user data only; the dynamic_cast turns a head of another type into
// null.
FamilyState* FindFamilyState(const Instance* instance) {
  if (instance == nullptr || instance->userData == nullptr) return nullptr;
  return dynamic_cast<FamilyState*>(instance->userData->head);
}

// Keeps the state word and the object component in agreement; either may be absent, and the other
// is still updated.
void SetFamilyDisabled(Instance& instance, bool disable) {
  if (FamilyState* state = FindFamilyState(&instance)) {
    state->stateFlags = disable ? state->stateFlags | FamilyState::kDisabled : state->stateFlags & ~FamilyState::kDisabled;
  }
  if (ObjectComponent* object = GetObjectComponent(&instance)) object->SetDisabled(disable);
}

uintptr_t ObjectFamilyBaseQuery(Instance* instance, uint32_t queryId) {
  const PhysicsBody* body = BodyOf(instance);
  switch (queryId) {
    case kQueryFamilyTagged: {
      const auto* head = static_cast<const ObjectFamilyTag*>(instance->objectRecord);
      // A missing record counts as tagged; 0 is answered only for a record that carries a
      // different tag.
      return head == nullptr || head->tag == ObjectFamilyTag::kTag ? kTaggedAnswer : 0;
    }
    case kQueryFamilyFlags: {
      if (instance->objectRecord == nullptr) return 0;
      uint16_t flags = 0;
      // Copying the two bytes avoids reading them through a pointer of the wrong type or
      // alignment.
      std::memcpy(&flags, static_cast<const uint8_t*>(instance->objectRecord) + kFlagsOffset, sizeof(flags));
      return flags;
    }
    case kQueryFamilyState:
      return StateFlags(instance);
    case kQueryWorldMatrixCopy:
      return reinterpret_cast<uintptr_t>(
          QueryScratchBuffer::PushMatrix(BaseQueryPartsSlot().Get().CurrentTransformMatrix(*instance)));
    case kQueryWorldMatrix:
      return reinterpret_cast<uintptr_t>(BaseQueryPartsSlot().Get().CurrentTransformMatrix(*instance));
    case kQueryRotation:
      return reinterpret_cast<uintptr_t>(&instance->rotation);
    case kQueryStateBlob:
      // There is one word and one blob for all instances, so the next query of this number
      // overwrites what an earlier caller still points at. Callers must use the bytes before
      // asking again.
      g_stateBytes = StateFlags(instance);
      g_stateBlob = StateBlob{sizeof(g_stateBytes), &g_stateBytes};
      return reinterpret_cast<uintptr_t>(&g_stateBlob);
    case kQueryEnabled:
      // Without a family state the flags read as 0, so such an instance counts as enabled.
      return (StateFlags(instance) & FamilyState::kDisabled) == 0 ? 1 : 0;
    case kQueryDisabled:
      return (StateFlags(instance) & FamilyState::kDisabled) != 0 ? 1 : 0;
    case kQueryFamilyObject:
      return 1;
    case kQueryTakesDamage:
      // The game flag is enough by itself; the record's family is looked at only when the flag is
      // not set.
      if (instance->gameFlags != nullptr && (instance->gameFlags->gameFlags & kTakesDamageFlag) != 0) return 1;
      return FamilyOfRecord(instance->objectRecord) == kDamageTakingFamily ? 1 : 0;
    case kQueryHundred:
      return kHundred;
    case kQueryMarkerPosition:
      return MarkerPosition(instance);
    case kQueryBodyVelocity:
      return body != nullptr ? LaneOf(body->linearVelocity) : 0;
    case kQueryBodySpeed:
      return body != nullptr ? Truncated(body->linearVelocity.Length()) : 0;
    case kQueryBodySpin:
      return body != nullptr ? LaneOf(body->angularVelocity) : 0;
    case kQueryBodySpinRate:
      return body != nullptr ? Truncated(body->angularVelocity.Length()) : 0;
    case kQueryBodyMass:
      return body != nullptr ? Truncated(body->mass) : 0;
    case kQueryBodyCount:
      return body != nullptr ? 1 : 0;
    case kQueryBodyList:
      // The list is this one shared cell, so its content holds only until the next such query,
      // even one that answers 0.
      g_bodyListCell = instance;
      return body != nullptr ? reinterpret_cast<uintptr_t>(&g_bodyListCell) : 0;
    default:
      return BaseQuery(instance, queryId);
  }
}

}  // namespace zyn
