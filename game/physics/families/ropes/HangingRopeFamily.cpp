/*
 * Runs a placed rope from birth to teardown. Init hangs a state on the instance's user data, and
 * each entry point finds it again through StateOf. Process tries CreateRope every frame until the
 * family record and the attached placements are there, then boxes the markup and steps the rope. A
 * saved state that arrives by message is only stored, and CreateRope applies it once the rope is
 * set up.
 */
#include "game/physics/families/ropes/HangingRopeFamily.h"

#include <cmath>
#include <cstring>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/log/Log.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/lifecycle/IntroRecordLookups.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/physics/PhysicsMath.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/components/RopeObject.h"
#include "game/physics/families/FamilyEvents.h"
#include "game/physics/families/GameFlagRequests.h"
#include "game/physics/families/ropes/HangingRopeParts.h"

namespace zyn {

namespace {

constexpr EventId kRopeDisconnectAnchor1 = MakeEventId("evRopeDisconnectAnchor1");
constexpr EventId kRopeDisconnectAnchor2 = MakeEventId("evRopeDisconnectAnchor2");
constexpr EventId kRopeTakeDamage = MakeEventId("evTakeDamage");
/// Every particle of a new rope starts with a random velocity of up to this per axis.
constexpr float kCreationJitter = 10.0f;
/// The markup's size vector is scaled by this (the diagonal of a unit square).
constexpr float kMarkupSizeScale = 1.414214f;
// BoxMarkup takes a span no longer than this as having no direction, because it divides by the
// length.
constexpr float kLeastSpan = 1.1920929e-7f;

using phys::Add;
using phys::Scale;
using phys::Sub;

Vector3 PointOf(const float* xyz) { return {xyz[0], xyz[1], xyz[2], 0.0f}; }

// Null for a null instance, for one without user data and for a head of another type. Only the
// head is tested, so a rope state held anywhere else in the user data is not found.
HangingRopeState* StateOf(const Instance* instance) {
  if (instance == nullptr || instance->userData == nullptr) return nullptr;
  return dynamic_cast<HangingRopeState*>(instance->userData->head);
}

/// The instance's transform: Euler z, then y, then x, and its position.
Matrix TransformOf(const Instance& instance) {
  Matrix m;
  MatrixFromEulerZYX(&m, instance.rotation);
  m.m[3][0] = instance.position.x;
  m.m[3][1] = instance.position.y;
  m.m[3][2] = instance.position.z;
  m.m[3][3] = 1.0f;
  return m;
}

/// An address for a definition word the rope keeps but never reads; one that does not fit a
/// word is written as 0.
uint32_t WordOfAddress(const void* address) {
  // An address of 0x100000000 gives 0, not its low 32 bits, so the word is either the whole
  // address or nothing.
  const auto value = reinterpret_cast<uintptr_t>(address);
  return value <= UINT32_MAX ? static_cast<uint32_t>(value) : 0u;
}

// Spreads the ten stored values over the definition in record order; insetB comes before insetA.
// Values 2 and 3 are copied as raw bytes, with no numeric conversion.
void SetParameters(RopeDef& def, const float (&values)[kRopeParameterCount]) {
  def.ropeGravity = values[0];
  def.holdDamping = values[1];
  std::memcpy(&def.unread40[0], &values[2], sizeof(float));
  std::memcpy(&def.unread40[1], &values[3], sizeof(float));
  def.swingDamping = values[4];
  def.insetB = values[5];
  def.insetA = values[6];
  def.ropeMassPerLength = values[7];
  def.jiggleStrength = values[8];
  def.jointSoftness = values[9];
}

/// One end hung on a marker of the placement with the intro id: its body (in its authored
/// pose for the set-up) and the marker's point. False when there is no such placement.
bool AttachEnd(uint16_t introId, uint8_t marker, Instance** attach, RememberedBodyPose* pose, Vector3* end,
               Ptr32<PhysicsBody>* body) {
  // Id 0 names no placement, so an attached end with id 0 fails here on each try and the rope is
  // not built.
  if (introId == 0) return false;
  Instance* found = FindInstanceByIntroID(introId);
  if (found == nullptr) return false;
  HangingRopeParts& parts = HangingRopePartsSlot().Get();
  *attach = parts.ChooseAttachInstance(*found);
  // Nothing has been posed up to here, so these failures need no restore. After this, *attach
  // stays set, which tells the callers that there is a pose to put back. The pose is set before
  // MarkerPoint reads the instance's transform.
  if (*attach == nullptr) return false;
  *pose = parts.PoseForSetup(**attach);
  *body = pose->body;
  *end = HangingRopeFamily::MarkerPoint(**attach, marker);
  return true;
}

/// The ends and parameters from the placement's tuning; false (poses put back) when an
/// attached end has nothing to hang on yet.
bool FillFromTuning(Instance& instance, const HangingRopeTuning& tuning, const HangingRopeFamilyData& defaults,
                    RopeDef& def, Instance* (&attach)[2], RememberedBodyPose (&poses)[2]) {
  HangingRopeParts& parts = HangingRopePartsSlot().Get();
  const Vector3 centre = Add(instance.position, PointOf(tuning.centreOffset));
  // Ends that are not attached lie halfHeight above and below the centre: a centre at z 500 with
  // halfHeight 100 gives a top at 600 and a bottom at 400.
  const Vector3 half{0.0f, 0.0f, tuning.halfHeight, 0.0f};
  if (tuning.topMode == static_cast<uint8_t>(RopeEndMode::kAttached)) {
    if (!AttachEnd(tuning.topIntro, tuning.topMarker, &attach[0], &poses[0], &def.endA, &def.bodyA)) return false;
  } else {
    // Only kFree lets the end go. Any other value that reaches this branch, such as 0 or 7, holds
    // it fixed.
    def.holdA = tuning.topMode == static_cast<uint8_t>(RopeEndMode::kFree) ? 0 : 1;
    def.endA = Add(centre, half);
  }
  if (tuning.bottomMode == static_cast<uint8_t>(RopeEndMode::kAttached)) {
    if (!AttachEnd(tuning.bottomIntro, tuning.bottomMarker, &attach[1], &poses[1], &def.endB, &def.bodyB)) {
      // The top may already be in its authored pose when the bottom fails. It is put back here
      // because CreateRope returns at once on false and Process tries again next frame.
      if (attach[0] != nullptr) parts.RestorePose(*attach[0], poses[0]);
      return false;
    }
  } else {
    def.holdB = tuning.bottomMode == static_cast<uint8_t>(RopeEndMode::kFree) ? 0 : 1;
    def.endB = Sub(centre, half);
    // For a bottom that is not attached, the intro id only supplies a position, taken from the
    // stored record without needing a live instance. If no record is found, the offset end above
    // stands.
    if (tuning.bottomIntro != 0) {
      if (const IntroRecord* bottom = FindIntroInLoadedUnits(tuning.bottomIntro, nullptr))
        def.endB = PointOf(bottom->position);
    }
  }
  float values[kRopeParameterCount];
  // The comparison is exact: -1.0 takes the family's value, while -0.5 or 0 is used as given. A
  // placement therefore cannot ask for -1 itself.
  for (uint32_t i = 0; i < kRopeParameterCount; ++i)
    values[i] = tuning.parameters[i] == kUseFamilyDefault ? defaults.parameters[i] : tuning.parameters[i];
  SetParameters(def, values);
  // CreateRope passes the state's own tuning, so this address points into the state and holds for
  // as long as the state lives.
  def.ownerWords[1] = WordOfAddress(tuning.tail);
  def.ownerWords[3] = tuning.ownerWord;
  def.ownerWords[4] = tuning.ownerSwitch != 0 ? 1u : 0u;
  def.tensionLow = tuning.tensionLow;
  def.tensionHigh = tuning.tensionHigh;
  return true;
}

/// The plane of a placement: its z axis (Euler z, y, x) and the offset of its position.
void AddPlaneOf(RopeObject& rope, uint16_t introId) {
  if (introId == 0) return;
  const IntroRecord* record = FindIntroInLoadedUnits(introId, nullptr);
  // A plane whose record is not found is left out, and the rope is still built without it.
  if (record == nullptr) return;
  Matrix m;
  MatrixFromEulerZYX(&m, Euler{record->rotation[0], record->rotation[1], record->rotation[2], kEulerOrderXYZr});
  // Row 2 of the matrix is the placement's z axis. An unrotated placement at (10, 20, 300) gives
  // the normal (0, 0, 1) and the offset 300.
  Vector3 normal{m.m[2][0], m.m[2][1], m.m[2][2], 0.0f};
  normal.NormalizeOrZero();
  const Vector3 at = PointOf(record->position);
  rope.AddRopePlane(normal, at.x * normal.x + at.y * normal.y + at.z * normal.z);
}

// Needs state.rope to exist. Only the low byte of the saved detach word counts: 0x102 becomes
// 0x02, which lets go of end B alone. Clearing restorePending keeps the same save from being
// applied twice.
void ApplySavedState(HangingRopeState& state) {
  state.stateFlags = state.savedFlags;
  state.detachFlags = state.savedDetach & 0xFFu;
  if ((state.detachFlags & HangingRopeState::kEndADetached) != 0) state.rope->DetachEndA();
  if ((state.detachFlags & HangingRopeState::kEndBDetached) != 0) state.rope->DetachEndB();
  state.restorePending = 0;
}

/// The markup box round the rope: the segment stretched by b past the top and a past the
/// bottom, widened into the box of a capsule of radius c.
void BoxMarkup(const HangingRopeState& state) {
  HangingRopeParts& parts = HangingRopePartsSlot().Get();
  const Vector3 size = parts.MarkupSize(state.markup);
  const float a = size.x * kMarkupSizeScale;
  const float b = size.y * kMarkupSizeScale;
  const float c = size.z * kMarkupSizeScale;
  Vector3 top, bottom;
  state.rope->GetVisibleEnds(&top, &bottom);
  const Vector3 d = Sub(bottom, top);
  const float length = std::sqrt(d.LengthSquared());
  // The negated tests also catch NaN. On return the markup keeps the box it had.
  if (!(length > kLeastSpan) || !(a + length + b > kLeastSpan)) return;
  // d runs from top to bottom, so subtracting it moves the top outwards. With the top at z 100,
  // the bottom at 0, a = 10 and b = 5, the ends become 105 and -10.
  top = Sub(top, Scale(d, b / length));
  bottom = Add(bottom, Scale(d, a / length));
  const Vector3 span = Sub(bottom, top);
  // Each axis gets half the span plus the radius times the sine of the angle between rope and
  // axis. In the vertical case above with c = 2, the half extents are 2, 2 and 57.5, and the
  // centre is at z 47.5.
  const Vector3 half{std::fabs(span.x) * 0.5f + c * std::sqrt(d.y * d.y + d.z * d.z) / length,
                     std::fabs(span.y) * 0.5f + c * std::sqrt(d.x * d.x + d.z * d.z) / length,
                     std::fabs(span.z) * 0.5f + c * std::sqrt(d.x * d.x + d.y * d.y) / length, 0.0f};
  parts.MoveMarkup(state.markup, Scale(Add(top, bottom), 0.5f), half);
}

}  // namespace

// Init's teardown sets rope to null after freeing it, so the rope is not freed a second time here.
HangingRopeState::~HangingRopeState() {
  if (rope == nullptr) return;
  rope->Release();
  delete rope;
}

namespace HangingRopeFamily {

// Serves both birth and removal, told apart by the kBeingRemoved flag. An instance without an
// object component takes the birth path.
void Init(Instance* instance, void*) {
  if (instance == nullptr) return;
  HangingRopeParts& parts = HangingRopePartsSlot().Get();
  const ObjectComponent* object = GetObjectComponent(instance);
  if (object != nullptr && (object->stateFlags & ObjectComponent::kBeingRemoved) != 0) {
    HangingRopeState* state = StateOf(instance);
    if (state == nullptr) return;
    if (state->markup != nullptr) parts.RemoveMarkup(state->markup);
    // Cleared so that later queries answer 0 and Process no longer boxes a removed markup. The
    // state itself stays with the user data.
    state->markup = nullptr;
    if (state->rope != nullptr) {
      state->rope->Release();
      delete state->rope;
      state->rope = nullptr;
    }
    return;
  }
  auto* state = new HangingRopeState();  // owned by the instance's user data
  const char* why = nullptr;
  const std::span<const std::byte> tuning = parts.Tuning(*instance);
  if (!tuning.empty()) {
    // A refused tuning does not stop the birth: hasTuning stays false and CreateRope builds the
    // untuned rope.
    state->hasTuning = ReadHangingRopeTuning(tuning, &state->tuning, &why);
    if (!state->hasTuning) Log("rope %u: tuning refused (%s)", instance->uniqueId, why);
  }
  state->stateFlags = HangingRopeState::kInitialFlags;
  // StateOf can find the state only once it has been pushed.
  GetOrCreateUserDataComponent(*instance).Push(state);
  state->markup = parts.RegisterMarkup(*instance);
  SetStateHandler(*instance, &HandleState, 0);
}

bool CreateRope(Instance& instance) {
  HangingRopeState* state = StateOf(&instance);
  if (state == nullptr) return false;
  // A second call is harmless and builds nothing. A call that fails leaves rope null, which is
  // what makes Process try again.
  if (state->rope != nullptr) return true;
  HangingRopeParts& parts = HangingRopePartsSlot().Get();
  const std::span<const std::byte> family = parts.FamilyRecord(instance);
  HangingRopeFamilyData defaults{};
  // The family record is required even with a full tuning, since the sound comes from it as well
  // as the defaults.
  if (!ReadHangingRopeFamilyData(family, &defaults, nullptr)) return false;
  RopeDef def{};
  Instance* attach[2] = {nullptr, nullptr};
  RememberedBodyPose poses[2];
  if (state->hasTuning) {
    if (!FillFromTuning(instance, state->tuning, defaults, def, attach, poses)) return false;
  } else {
    // The top is fixed at the placement and the bottom hangs free: a placement at z 5000 puts the
    // free end at 800.
    def.endA = instance.position;
    def.holdA = 1;
    def.endB = Sub(instance.position, Vector3{0.0f, 0.0f, kUntunedRopeLength, 0.0f});
    def.holdB = 0;
    SetParameters(def, defaults.parameters);
  }
  def.ownerWords[0] = WordOfAddress(instance.objectData);
  // The reader has already refused records shorter than 52 bytes, so this points at most one past
  // the end of the data.
  def.ownerWords[2] = WordOfAddress(family.data() + sizeof(HangingRopeFamilyData));
  def.sound = defaults.sound;
  auto* rope = new RopeObject;
  rope->Construct();
  rope->Setup(def);  // a refused rope stays, with its ends unset, and steps nothing
  state->rope = rope;
  if (state->hasTuning) {
    for (const uint16_t plane : state->tuning.planeIntros) AddPlaneOf(*rope, plane);
  }
  // A rope without tuning takes its saved state too: a rope cut before the save stays cut.
  if (state->restorePending != 0) ApplySavedState(*state);
  // The attach bodies keep their authored pose through Setup and go back only now. Both ends are
  // checked because either may be unattached.
  if (state->hasTuning) {
    for (int i = 0; i < 2; ++i)
      if (attach[i] != nullptr) parts.RestorePose(*attach[i], poses[i]);
  }
  rope->JitterRope(kCreationJitter);
  // A length of 24.9 loses the markup and exactly 25 keeps it. The null pointer then makes Process
  // skip the boxing.
  if (rope->ropeLength < kShortestGrabbedRope && state->markup != nullptr) {
    parts.RemoveMarkup(state->markup);
    state->markup = nullptr;
  }
  return true;
}

Vector3 MarkerPoint(Instance& instance, uint16_t markerId) {
  Instance& holder = instance.parent != nullptr ? *instance.parent : instance;
  Vector3 local{};
  // The marker is looked up on the parent if there is one, but the point is transformed by the
  // instance itself. A missing marker is no failure: the end then hangs at the instance's
  // position.
  if (!HangingRopePartsSlot().Get().FindMarker(holder, markerId, &local)) return instance.position;
  local.w = 0.0f;
  return TransformPoint(local, TransformOf(instance));
}

void Process(Instance* instance, void*) {
  HangingRopeState* state = StateOf(instance);
  if (state == nullptr) return;
  if (state->rope == nullptr && (!CreateRope(*instance) || state->rope == nullptr)) return;
  // Boxed before the step, so the box shows the ends as the previous step left them.
  if (state->markup != nullptr) BoxMarkup(*state);
  state->rope->Update(GetFrameTimeScale().Get());
}

uintptr_t Query(Instance* instance, uint32_t queryId) {
  const HangingRopeState* state = StateOf(instance);
  if (state != nullptr) {
    switch (queryId) {
      case kQueryRopeSavedState: {
        // Answered as every family's save data is, {length, pointer to the bytes}.
        static StateBlob answer;
        auto* blob = static_cast<HangingRopeSave*>(QueryScratchBuffer::Alloc(sizeof(HangingRopeSave)));
        *blob = HangingRopeSave{state->stateFlags, state->detachFlags};
        // One static answer serves all ropes, so the next saved-state query overwrites it. Use or
        // copy the result before asking again.
        answer = StateBlob{sizeof(HangingRopeSave), blob};
        return reinterpret_cast<uintptr_t>(&answer);
      }
      case kQueryRopeObject:
        return reinterpret_cast<uintptr_t>(state->rope);
      case kQueryRopeMarkup:
        return reinterpret_cast<uintptr_t>(state->markup);
      default:
        break;
    }
  }
  return DamageFamilyQuery(instance, queryId);
}

bool KeepSavedState(HangingRopeState& state, const void* data, uint32_t bytes) {
  HangingRopeSave saved{};
  const char* why = nullptr;
  // The null test comes first, so no span is made over null data; `why` then stays null and the
  // log says "no data".
  if (data == nullptr || !ReadHangingRopeSave({static_cast<const std::byte*>(data), bytes}, &saved, &why)) {
    Log("rope: saved state refused (%s)", why != nullptr ? why : "no data");
    return false;
  }
  // Only stored here. Another save that arrives before the rope is built replaces this one.
  state.savedFlags = saved.stateFlags;
  state.savedDetach = saved.detachFlags;
  state.restorePending = 1;
  return true;
}

uintptr_t HandleState(Instance* instance, const StateMessage& message) {
  HangingRopeState* state = StateOf(instance);
  if (state == nullptr) return 0;
  if (message.id == kRopeDisconnectAnchor1 || message.id == kRopeDisconnectAnchor2) {
    const bool endA = message.id == kRopeDisconnectAnchor1;
    // Recorded with or without a rope, because the saved-state query reports this word.
    state->detachFlags |= endA ? HangingRopeState::kEndADetached : HangingRopeState::kEndBDetached;
    if (state->rope != nullptr) {
      if (endA) state->rope->DetachEndA();
      else state->rope->DetachEndB();
    }
    return kMessageConsumed;
  }
  if (message.id == kRopeTakeDamage) {
    RecordDamage(state->lastDamage, reinterpret_cast<const void*>(message.argument));
    return kMessageConsumed;
  }
  if (message.id == kRelocateLocal) {
    if (message.argument != 0 && state->rope != nullptr) state->rope->Shift(*reinterpret_cast<const Vector3*>(message.argument));
    return kMessageConsumed;
  }
  if (message.id == kObjectEnable || message.id == kObjectDisable) {
    SetFamilyDisabled(*instance, message.id == kObjectDisable);
    return kMessageConsumed;
  }
  if (message.id == kTargetingEnable || message.id == kTargetingDisable) {
    SetObjectTargetingDisabled(*instance, message.id == kTargetingDisable);
    return kMessageConsumed;
  }
  if (message.id == kControlSaveDataEvent) {
    const EventManager* events = GetEventManager();
    // A missing manager or a negative size becomes 0 bytes, which the reader refuses. Without the
    // test, -1 would turn into 4294967295.
    const int32_t size = events != nullptr ? events->CurrentPayloadSize() : 0;
    KeepSavedState(*state, reinterpret_cast<const void*>(message.argument), size > 0 ? static_cast<uint32_t>(size) : 0u);
    return kMessageConsumed;
  }
  return 0;
}

}  // namespace HangingRopeFamily

void RegisterHangingRopeFamily() {
  // HandleState is not among these handlers: Init installs it on each instance.
  ObjectFamilyHandlers handlers;
  handlers.birth = &HangingRopeFamily::Init;
  handlers.removal = &HangingRopeFamily::Init;
  handlers.update = &HangingRopeFamily::Process;
  handlers.query = &HangingRopeFamily::Query;
  handlers.message = &UberMessageHandler;
  RegisterObjectFamily(kHangingRopeFamily, handlers);
}

}  // namespace zyn
