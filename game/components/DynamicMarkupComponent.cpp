/*
 * Keeps a line between a point on its owner and an end point, as a markup built at run time.
 * Start, or SetEnd followed by AttachTo, fixes the end and builds the markup; from then on Update
 * recomputes the ends, and from them the orientation, slope type and flags. The shared fields have
 * a fixed order: start and end first, then ComputeOrientation, then whatever reads endOffset.
 * Stop, or a new Start on an active line, can leave two rope pieces behind, which Update ages even
 * while no line is active.
 */
#include "game/components/DynamicMarkupComponent.h"

#include <cmath>
#include <cstring>

#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/Clock.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"
#include "game/components/ComponentArrayAccess.h"
#include "game/components/markups/MarkupLineParts.h"
#include "game/components/neighbours/ShellNeighbour.h"

namespace zyn {
namespace dynamic_markup {

constexpr float kRadiansToDegrees = 57.2957763671875f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRightAngle = 90.0f;
constexpr int16_t kMarkupId = -2;  // 0xFFFE
constexpr uint32_t kDefaultTypeFlags = 3;
constexpr uint32_t kMarkupFlagFromData = 0x8000000;
// These bits all lie above the low byte, so Update can swap the type's low byte without losing
// them.
constexpr uint32_t kDynamicFlags = 0x8000 | 0x4000 | 0x40000000;
constexpr uint32_t kJointFlagA = 0x1;
constexpr uint32_t kJointFlagB = 0x1000;
constexpr float kRopeDrop = 10.0f;  ///< the break point sinks this far below the line
constexpr uint32_t kMarkupUserState = 1;

Vector3 V(const float (&xyz)[3]) { return {xyz[0], xyz[1], xyz[2], 0.0f}; }
Vector3 Sum(Vector3 a, const Vector3& b) {
  a += b;
  return a;
}
Vector3 Difference(Vector3 a, const Vector3& b) {
  a.SubAssign(b);
  return a;
}

// The update pass: each component's frame step, then its drawable.
class DynamicMarkupUpdater final : public ComponentUpdater {
 public:
  // Find gets the slot's own recorded owner id, which makes this a lookup by slot alone. Update
  // runs first so that the drawable is placed at this frame's end; if Update stops the line, the
  // drawable is already released and UpdateDrawable returns early. The step length comes from the
  // shell's FrameTime, not from the float argument.
  void UpdateComponent(ComponentArrayBase&, uint16_t slot, ComponentPass pass, float, void*) override {
    if (pass != ComponentPass::kUpdate) return;
    DynamicMarkupComponentStore& array = DynamicMarkupComponentArray();
    if (DynamicMarkupComponent* line = array.Find(slot, array.OwnerOf(slot))) {
      line->Update(GetShellNeighbour().FrameTime());
      line->UpdateDrawable();
    }
  }
};

}  // namespace dynamic_markup

// Unlike Stop, destruction spawns no rope pieces, and pieces still falling go at once.
DynamicMarkupComponent::~DynamicMarkupComponent() {
  FreeMarkup();
  FreeJoint();
  if (drawable != nullptr) GetMarkupLineParts().ReleaseDrawable(drawable);
  drawable = nullptr;
  DestroyRopes();
}

// Only the two pointers are kept, so both objects must outlive their use here. No line exists
// until Start, SetEnd or LoadState makes one.
void DynamicMarkupComponent::Init(const DynamicMarkupData* markupData, Instance* ownerInstance) {
  data = markupData;
  owner = ownerInstance;
}

// The absolute value treats rising and falling lines alike: -30 and 30 degrees both look up 30. An
// angle past 90 folds back, so 120 would also become 30, while exactly 90 stays 90.
int8_t DynamicMarkupComponent::ClassifySlope(const Vector3& a, const Vector3& b) const {
  float angle = std::fabs(WrapAnglePi(PitchOf(dynamic_markup::Difference(a, b))) * dynamic_markup::kRadiansToDegrees);
  if (angle > dynamic_markup::kRightAngle) angle -= dynamic_markup::kRightAngle;
  return SlopeType(data, angle);
}

// Bands are tried in stored order and the first match wins, with both limits inclusive. Given
// bands of 0 to 45 and 45 to 90, a slope of 45 takes the first band's type.
int8_t DynamicMarkupComponent::SlopeType(const DynamicMarkupData* markupData, float degrees) {
  if (degrees > dynamic_markup::kRightAngle) degrees -= dynamic_markup::kRightAngle;
  if (markupData == nullptr || markupData->bands.Get() == nullptr) return 0;
  const MarkupSlopeBand* bands = markupData->bands.Get();
  for (uint32_t i = 0; i < markupData->bandCount; ++i) {
    const MarkupSlopeBand& band = bands[i];
    // Slopes from ClassifySlope are never negative, so a -1, -1 band could not match by range and
    // needs its own test.
    const bool any =
        band.minimumDegrees == MarkupSlopeBand::kAnyAngle && band.maximumDegrees == MarkupSlopeBand::kAnyAngle;
    if (any || (band.minimumDegrees <= degrees && degrees <= band.maximumDegrees)) return band.markupType;
  }
  return 0;
}

void DynamicMarkupComponent::ComputeStart() {
  if (owner == nullptr || data == nullptr) return;
  const uint8_t kind = static_cast<uint8_t>(data->startKind & 0xFF);
  const int32_t index = data->startIndex;
  // Kinds other than 1 and 2 choose by sign: kind 0 with index 3 reads bone matrix 3, while kind 0
  // with index -3 asks for primitive 3. The index is already widened to 32 bits, so negating the
  // lowest 16-bit value cannot overflow.
  const bool segment =
      kind == DynamicMarkupData::kStartSegment || (kind != DynamicMarkupData::kStartPrimitive && index >= 0);
  Vector3 base = owner->position;
  if (segment) {
    // Without a transform, or with an index outside its matrices, the base stays at the owner's
    // position.
    const TransformComponent* transform = TransformComponent::Of(owner);
    if (transform != nullptr && index >= 0 && static_cast<uint32_t>(index) < transform->matrixCount)
      base = transform->GetBoneMatrix(index).GetTranslation();
  } else {
    base = GetMarkupLineParts().PrimitivePosition(*owner, kind == DynamicMarkupData::kStartPrimitive ? index : -index);
  }
  start =
      dynamic_markup::Sum(base, QuaternionRotate(owner->GetRotationQuaternion(), dynamic_markup::V(data->startOffset)));
  start.w = 0.0f;
  if (markup != nullptr) markup->stamp = GetFrameNumber();
}

// Needs current start and end. A zero-length line skips the scaling, which would divide by zero.
// The data's end offset is turned into the line's frame, so endOffset swings with the line and
// must be recomputed whenever either end moves.
void DynamicMarkupComponent::ComputeOrientation() {
  Vector3 direction = dynamic_markup::Difference(end, start);
  const float length = direction.Length();
  if (length > 0.0f) direction.MulAssign(1.0f / length);
  orientation.FromEuler(EulerFromDirection(direction));
  endOffset = data != nullptr ? QuaternionRotate(orientation, dynamic_markup::V(data->endOffset)) : Vector3{};
  endOffset.w = 0.0f;
}

// Type 0, a missing manager and a type without flags all fall back to the default 3, so the result
// is never zero.
uint32_t DynamicMarkupComponent::TypeFlags(int8_t type) const {
  MarkupManager* manager = GetMarkupManager();
  const uint32_t flags = manager != nullptr && type != 0 ? manager->GetTypeFlags(static_cast<uint8_t>(type)) : 0;
  return flags != 0 ? flags : dynamic_markup::kDefaultTypeFlags;
}

// Clearing the pointer makes a second call do nothing, so callers need not check for a markup
// first.
void DynamicMarkupComponent::FreeMarkup() {
  if (markup == nullptr) return;
  if (MarkupManager* manager = GetMarkupManager()) manager->ReleaseHeldMarkup(markup);
  markup = nullptr;
}

// The old markup is released before block and segmentPoints, which it was built from, are
// overwritten.
bool DynamicMarkupComponent::CreateMarkup() {
  FreeMarkup();
  const Vector3 d = dynamic_markup::Difference(end, endOffset);
  const Vector3 one = {1.0f, 1.0f, 1.0f, 0.0f};
  block = MarkupData{};
  // Only the low 16 bits of the id fit: 0x12345 is stored as 0x2345.
  block.introId = static_cast<int16_t>(owner != nullptr ? owner->uniqueId & 0xFFFF : 0);
  block.markupId = dynamic_markup::kMarkupId;
  const float startLanes[3] = {start.x, start.y, start.z};
  for (int i = 0; i < 3; ++i) {
    block.centre[i] = startLanes[i];
    block.boxMinimum[i] = -1.0f;
    block.boxMaximum[i] = 1.0f;
  }
  // The slope is taken to the end less endOffset, not to the raw end; Update classifies by the
  // same point, so both agree on the type.
  const int8_t type = ClassifySlope(start, d);
  block.type = static_cast<uint8_t>(type);
  uint32_t flags = TypeFlags(type) | dynamic_markup::kDynamicFlags;
  if (data != nullptr && data->markupFlag != 0) flags |= dynamic_markup::kMarkupFlagFromData;
  block.flags = flags;
  segmentPoints.header.count = 2;
  segmentPoints.points[0] = dynamic_markup::Difference(start, one);
  segmentPoints.points[1] = dynamic_markup::Sum(one, d);
  // This pointer, like the markup's holder below, is an address inside the component, so the
  // component must not move in memory while the markup exists.
  block.points = &segmentPoints.header;
  block.extra = data != nullptr ? data->ropeParameters : Ptr32<const void>(nullptr);
  MarkupManager* manager = GetMarkupManager();
  if (manager != nullptr) {
    markup = manager->CreateDynamicMarkup(owner, &block, flags);
    if (markup != nullptr) {
      markup->userState = dynamic_markup::kMarkupUserState;
      if (const StreamComponent* stream = GetStreamComponent(owner))
        markup->unit = FindStreamUnit(stream->currentUnitId);
      markup->holder = &markup;
    }
  }
  return true;
}

// One event name carries every state, so a receiver has to read the state field. The player is
// null for kMade.
void DynamicMarkupComponent::Send(Instance* player, DynamicMarkupEvent state) {
  const DynamicMarkupEventPayload payload = {owner, player, state};
  GetEventManager()->SendByName("DynamicMarkupComponentEvent", nullptr, sizeof payload, &payload, 0);
}

// The order matters: ComputeOrientation reads the new start, and CreateMarkup reads the endOffset
// it leaves. No rope breaks off here, which lets LoadState place a line without leaving pieces
// behind.
void DynamicMarkupComponent::SetEnd(const Vector3& endPoint) {
  end = endPoint;
  end.w = 0.0f;
  ComputeStart();
  ComputeOrientation();
  if (markup != nullptr) markup->stamp = GetFrameNumber();
  active = CreateMarkup() ? 1 : 0;
  if (active != 0) Send(nullptr, DynamicMarkupEvent::kMade);
}

// SpawnRopes has to run first because it reads start and end, which SetEnd overwrites. AttachTo
// comes last because it derives localEnd from the new end and makes the joint and drawable only on
// an active line.
bool DynamicMarkupComponent::Start(const Vector3& endPoint, Instance* attach) {
  if (active != 0) SpawnRopes();  // the old line breaks
  SetEnd(endPoint);
  AttachTo(attach);
  return active != 0;
}

void DynamicMarkupComponent::AttachTo(Instance* object) {
  attachedFlag = 0;
  if (object != nullptr) {
    attached = object->handle;
    attachedFlag = 1;
    Quaternion inverse;
    QuaternionConjugate(&inverse, object->GetRotationQuaternion());
    // The end is kept in the object's own space. With an unrotated object at x 10 and the end at x
    // 12, localEnd is 2; once the object reaches x 15, Update puts the end at 17. The conjugate
    // equals the inverse only for a unit rotation.
    localEnd = QuaternionRotate(inverse, dynamic_markup::Difference(end, object->position));
  } else {
    attached = InstanceHandle{};
  }
  if (active == 0 || data == nullptr) return;
  if (data->makeJoint != 0) CreateJoint();
  // A drawable left from an earlier Start is kept, so the component holds one at a time.
  if (data->makeDrawable != 0 && drawable == nullptr && owner != nullptr)
    drawable = GetMarkupLineParts().CreateDrawable(*owner, data->drawableAsset);
}

void DynamicMarkupComponent::FreeJoint() {
  if (joint != nullptr) GetMarkupLineParts().FreeJoint(joint);
  joint = nullptr;
}

// The pointer is dropped so that FreeJoint will not later free a joint that has already broken.
// The line itself stays active.
void DynamicMarkupComponent::OnJointBroken(void* user, PhysicsJoint*) {
  static_cast<DynamicMarkupComponent*>(user)->joint = nullptr;
}

void DynamicMarkupComponent::CreateJoint() {
  FreeJoint();
  MarkupJointRequest request = {};
  request.owner = owner;
  request.attached = attachedFlag != 0 ? GetInstance(attached) : nullptr;
  request.point = start;
  for (int axis = 0; axis < 3; ++axis) {
    // Without the limits flag the first value serves the first three, the second the rest.
    request.limits[axis] = data->limitsFlag != 0 ? data->limits[axis] : data->limits[0];
    request.limits[axis + 3] = data->limitsFlag != 0 ? data->limits[axis + 3] : data->limits[1];
  }
  request.word = data->jointWord;
  request.byte = data->jointByte;
  request.jointFlags = dynamic_markup::kJointFlagA;
  // Bit 0x2 in the data becomes 0x1000 in the request: the two constants share a name but not a
  // value.
  if ((data->flags & DynamicMarkupData::kJointFlagB) != 0) request.jointFlags |= dynamic_markup::kJointFlagB;
  request.broken = &OnJointBroken;
  // The callback gets a raw pointer to this component, so the joint must be freed before the
  // component goes, as the destructor does.
  request.user = this;
  joint = GetMarkupLineParts().CreateJoint(request);
}

void DynamicMarkupComponent::DestroyRopes() {
  for (void*& rope : ropes) {
    if (rope != nullptr) GetMarkupLineParts().DestroyRope(rope);
    rope = nullptr;
  }
}

void DynamicMarkupComponent::SpawnRopes() {
  if (data == nullptr || data->ropeLifetime == 0.0f || data->ropeParameters.Get() == nullptr || owner == nullptr)
    return;
  // Only one pair of pieces exists at a time; a second break discards those still falling.
  DestroyRopes();
  MarkupLineParts& parts = GetMarkupLineParts();
  // The random value is a fraction of the line: 0.25 on a line from x 0 to x 8 breaks it at x 2.
  const float r = GlobalRandom().NextFloatInRange(data->ropeRangeMinimum, data->ropeRangeMaximum);
  Vector3 m = dynamic_markup::Difference(end, start);
  m.MulAssign(r);
  m = dynamic_markup::Sum(start, m);
  ropeTimer = 0.0f;
  Vector3 lowered = m;
  lowered.z -= dynamic_markup::kRopeDrop;
  const Vector3 ends[2] = {start, end};
  for (int i = 0; i < 2; ++i) {
    // For a line from x 0 to x 48 broken at x 24, the lowered point is 24 across and 10 down from
    // each end. That is a distance of 26, so 13 is what both factors scale.
    const float distance = dynamic_markup::Difference(ends[i], lowered).Length() * 0.5f;
    MarkupRopeRequest request = {owner,   data->ropeParameters.Get(),        m,
                                 ends[i], distance * data->ropeLengthFactor, data->ropeStiffnessFactor * distance};
    ropes[i] = parts.CreateRope(request);
  }
  if (data->ropeEffect != 0) parts.StartEffect(*owner, data->ropeEffect, lowered);
}

// Ropes spawn only from an active line, so a second Stop neither makes new pieces nor restarts
// their timer. The pieces are left alone here and Update goes on stepping them.
void DynamicMarkupComponent::Stop() {
  if (active != 0) SpawnRopes();
  FreeMarkup();
  FreeJoint();
  active = 0;
  attached = InstanceHandle{};
  attachedFlag = 0;
  if (drawable != nullptr) GetMarkupLineParts().ReleaseDrawable(drawable);
  drawable = nullptr;
}

void DynamicMarkupComponent::NotifyPlayerTook(Instance* player) { Send(player, DynamicMarkupEvent::kPlayerTook); }

void DynamicMarkupComponent::NotifyPlayerLeft(Instance* player) { Send(player, DynamicMarkupEvent::kPlayerLeft); }

void DynamicMarkupComponent::Update(float frames) {
  if (active != 0) {
    ComputeStart();
    if (Instance* object = attached.IsSet() ? GetInstance(attached) : nullptr) {
      end = dynamic_markup::Sum(object->position, QuaternionRotate(object->GetRotationQuaternion(), localEnd));
      end.w = 0.0f;
    } else if (attachedFlag != 0) {
      Stop();  // the attached object went: the line breaks
      return;
    }
    ComputeOrientation();
    segmentPoints.points[0] = start;
    segmentPoints.points[1] = dynamic_markup::Difference(end, endOffset);
    const int8_t type = ClassifySlope(start, segmentPoints.points[1]);
    block.type = static_cast<uint8_t>(type);
    // Only the low byte follows the slope. Flags of 0x4000C003 with new type flags 0x12 become
    // 0x4000C012.
    block.flags = (block.flags & ~0xFFu) | (TypeFlags(type) & 0xFFu);
    if (markup != nullptr) {
      markup->stamp = GetFrameNumber();
      if (MarkupManager* manager = GetMarkupManager()) manager->UpdateMarkupVolumes(markup);
    }
  }
  // This part also runs for an inactive line, since the pieces outlive it.
  if (ropes[0] == nullptr && ropes[1] == nullptr) return;
  // The lifetime is in seconds and the timer in frames, hence the conversion. The test comes
  // before the timer is advanced, so the pieces get their last step in the call that crosses the
  // limit and are destroyed in the next.
  if (data == nullptr || ropeTimer >= data->ropeLifetime * FrameTimeScale::kFramesPerSecond) {
    DestroyRopes();
    return;
  }
  ropeTimer += frames;
  MarkupLineParts& parts = GetMarkupLineParts();
  // Start is recomputed only while the line is active, so after Stop this piece is given the last
  // point, moved only by Shift.
  if (ropes[0] != nullptr) parts.StepRope(ropes[0], &start, frames);
  if (ropes[1] != nullptr) parts.StepRope(ropes[1], nullptr, frames);
}

void DynamicMarkupComponent::UpdateDrawable() {
  if (active == 0 || drawable == nullptr || data == nullptr) return;
  Quaternion base = {0.0f, 0.0f, 0.0f, 1.0f};
  if (data->drawableOrientation != 0) base = orientation;
  Quaternion turn;
  turn.FromEuler(Euler{data->drawableAngles[0] * dynamic_markup::kDegreesToRadians,
                       data->drawableAngles[1] * dynamic_markup::kDegreesToRadians,
                       data->drawableAngles[2] * dynamic_markup::kDegreesToRadians, kEulerOrderDefault});
  Quaternion rotation;
  QuaternionMultiply(&rotation, base, turn);
  // The offset is turned by base alone, so drawableAngles change how the drawable is turned but
  // not where it sits. With an identity base, an end at z 5 and an offset of z 2 place it at z 3.
  const Vector3 position =
      dynamic_markup::Difference(end, QuaternionRotate(base, dynamic_markup::V(data->drawableOffset)));
  Matrix world;
  world.FromQuaternionTranslation(rotation, position);
  GetMarkupLineParts().PlaceDrawable(drawable, world);
}

// The owner must not be null; SaveState checks that before calling. Poses are compared byte by
// byte, so even a zero that changes sign counts as a move, which costs only a fresh computation.
Vector3 DynamicMarkupComponent::LocalEnd() {
  const Quaternion rotation = owner->GetRotationQuaternion();
  const bool samePose = savedPose.valid && std::memcmp(&savedPose.end, &end, sizeof end) == 0 &&
                        std::memcmp(&savedPose.position, &owner->position, sizeof end) == 0 &&
                        std::memcmp(&savedPose.rotation, &rotation, sizeof rotation) == 0;
  // The same pose gives back the very vector it was read from or last written as: turning it
  // there and back again would not round to the same floats.
  if (samePose) return savedPose.local;
  Quaternion inverse;
  QuaternionConjugate(&inverse, rotation);
  savedPose = {QuaternionRotate(inverse, dynamic_markup::Difference(end, owner->position)), end, owner->position,
               rotation, true};
  return savedPose.local;
}

// An inactive component writes 1 byte, while an active one with an owner writes 21: the flag, four
// floats and the id. The fourth float is a constant zero that fills the vector.
void DynamicMarkupComponent::SaveState(StateWriter& writer) {
  writer.WriteU8(active);
  if (active == 0 || owner == nullptr) return;
  const Vector3 local = LocalEnd();
  writer.WriteF32(local.x);
  writer.WriteF32(local.y);
  writer.WriteF32(local.z);
  writer.WriteF32(0.0f);
  const Instance* object = attached.IsSet() ? GetInstance(attached) : nullptr;
  writer.WriteU32(object != nullptr ? object->uniqueId : static_cast<uint32_t>(kNoIntroId));
}

// Everything is read and checked before any field changes, so a short stream or a non-finite value
// leaves the component as it was.
void DynamicMarkupComponent::LoadState(StateReader& reader) {
  uint8_t wasActive = 0;
  if (!reader.ReadU8(wasActive) || wasActive == 0 || owner == nullptr) return;
  float lanes[4] = {};
  uint32_t introId = 0;
  for (float& lane : lanes) {
    if (!reader.ReadF32(lane)) return;
  }
  if (!reader.ReadU32(introId)) return;
  // A broken stream must not place the line at a point no arithmetic can follow.
  for (float lane : lanes) {
    if (!std::isfinite(lane)) return;
  }
  const Vector3 local = {lanes[0], lanes[1], lanes[2], 0.0f};
  const Vector3 endPoint =
      dynamic_markup::Sum(owner->position, QuaternionRotate(owner->GetRotationQuaternion(), local));
  Instance* object = static_cast<int32_t>(introId) == kNoIntroId ? nullptr : FindInstanceByIntroID(introId);
  SetEnd(endPoint);
  AttachTo(object);
  if (markup != nullptr) markup->stamp = GetFrameNumber();
  // Recording the loaded vector with its pose makes a save straight after a load write the same
  // floats again.
  savedPose = {local, end, owner->position, owner->GetRotationQuaternion(), true};
}

// Only world-space points move; localEnd and endOffset are relative and stay valid.
void DynamicMarkupComponent::Shift(const Vector3& shift) {
  segmentPoints.points[0] += shift;
  segmentPoints.points[1] += shift;
  start += shift;
  end += shift;
}

// Both statics are built on the first call. The updater is declared first, so it is destroyed
// after the array that points to it.
DynamicMarkupComponentStore& DynamicMarkupComponentArray() {
  static dynamic_markup::DynamicMarkupUpdater updater;
  static DynamicMarkupComponentStore array;
  array.updater = &updater;  // the frame's pass finds the array by name and runs this
  return array;
}

DynamicMarkupComponent* CreateDynamicMarkupComponent(uint32_t slot, uint32_t uniqueId, Instance* owner,
                                                     const DynamicMarkupData* markupData) {
  if (markupData == nullptr) return nullptr;
  DynamicMarkupComponent* line = DynamicMarkupComponentArray().Add(slot, uniqueId);
  if (line != nullptr) line->Init(markupData, owner);
  return line;
}

DynamicMarkupComponent* FindDynamicMarkupComponent(const Instance* instance) {
  return FindFor(DynamicMarkupComponentArray(), instance);
}

void RemoveDynamicMarkupComponent(uint32_t slot) {
  DynamicMarkupComponentStore& array = DynamicMarkupComponentArray();
  if (array.Find(slot, array.OwnerOf(slot)) != nullptr) array.Remove(slot);
}

void ShiftAllDynamicMarkups(const Vector3& shift) {
  DynamicMarkupComponentStore& array = DynamicMarkupComponentArray();
  for (uint16_t slot = array.FirstUsedSlot(); slot != kNoLink; slot = array.NextUsedSlot(slot)) {
    if (DynamicMarkupComponent* line = array.Find(slot, array.OwnerOf(slot))) line->Shift(shift);
  }
}

// A stopped line whose rope pieces are still falling is not counted.
uint32_t CountActiveDynamicMarkups() {
  uint32_t count = 0;
  DynamicMarkupComponentStore& array = DynamicMarkupComponentArray();
  for (uint16_t slot = array.FirstUsedSlot(); slot != kNoLink; slot = array.NextUsedSlot(slot)) {
    const DynamicMarkupComponent* line = array.Find(slot, array.OwnerOf(slot));
    if (line != nullptr && line->active != 0) ++count;
  }
  return count;
}

}  // namespace zyn
