/*
 * Drives controller-steered instances through the handlers registered for their family. Birth
 * attaches user data and installs the animation request callback; each update reads sticks and
 * buttons through InputObjectParts, turns the heading, sends the record's events and then advances
 * the animation. The stick flags and the remembered component sit in one SharedState, so what one
 * instance's update changes there is seen by the next.
 */
#include "engine/instance/objects/InputObjectFamily.h"

#include <cmath>

#include "engine/core/events/EventId.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/objects/InputObjectParts.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {

namespace {

// The user data an input object carries (the family's game code keeps more in its own).
class InputObjectUserData final : public InstanceUserData {
 public:
  static constexpr uint32_t kDisabledByEvent = 0x2000;
  uint32_t flags = 0;
  uint8_t byteFlag = 0;
};

constexpr uint32_t kFirstEventOffset = 12;
constexpr uint32_t kLastEventOffset = 80;
// Compared with the stick's length, not with each axis: axes of 0.1 and 0.1 give about 0.14 and
// count as rest.
constexpr float kStickDeadZone = 0.2f;
// Radians at a time scale of 1, about 11.5 degrees.
constexpr float kTurnStep = 0.2f;
constexpr uint32_t kLeftX = 0;
constexpr uint32_t kLeftY = 1;
// The right stick's axes are numbered the other way round from the left's: Y is 2 and X is 3.
constexpr uint32_t kRightX = 3;
constexpr uint32_t kRightY = 2;
// Byte offsets into the record; 60 to 72 are the four events the button table leaves out.
constexpr uint32_t kLeftStart = 60;
constexpr uint32_t kLeftEnd = 64;
constexpr uint32_t kRightStart = 68;
constexpr uint32_t kRightEnd = 72;
constexpr uint32_t kQueryFlagsWord = 1;
constexpr uintptr_t kFlagsAnswer = 32;
constexpr uint32_t kQueryMatrix = 11;
constexpr EventId kObjectEnable = MakeEventId("evObjectEnable");
constexpr EventId kObjectDisable = MakeEventId("evObjectDisable");
constexpr uint32_t kTargetRequest = 6;
constexpr uint32_t kPairGraphsRequest = 1001;
constexpr float kTargetReach = 100.0f;
constexpr float kTargetTime = 60.0f;

// Newly pressed buttons and the record offsets of their events, in the order they are sent.
struct ButtonEvent {
  uint32_t button;
  uint32_t offset;
};
constexpr ButtonEvent kButtonEvents[] = {{12, 12}, {11, 16}, {14, 20}, {13, 24}, {5, 36},  {6, 40},  {7, 44},
                                         {8, 48},  {15, 28}, {16, 32}, {17, 76}, {16, 80}, {23, 52}, {24, 56}};

// Shared by every instance of the family.
struct SharedState {
  // With two instances, the first one updated after the stick moves sends the start event and sets
  // the flag, so the second sends none.
  bool leftActive = false;
  bool rightActive = false;
  void* rememberedComponent = nullptr;
};
SharedState& Shared() {
  static SharedState shared;
  return shared;
}

// The family is tested before the cast because other families' records are laid out differently.
// On null, Update skips steering and events but still advances the animation.
const InputObjectRecord* RecordOf(const Instance& instance) {
  return FamilyOfRecord(instance.objectRecord) == kInputObjectFamily
             ? static_cast<const InputObjectRecord*>(instance.objectRecord)
             : nullptr;
}

InputObjectUserData* UserDataOf(const Instance& instance) {
  if (instance.userData == nullptr) return nullptr;
  // Game code can push its own user data onto the same list, so the entry is found by type and not
  // by position.
  for (InstanceUserData* record = instance.userData->head; record != nullptr; record = record->next) {
    if (auto* data = dynamic_cast<InputObjectUserData*>(record)) return data;
  }
  return nullptr;
}

void Send(Instance& instance, const InputObjectRecord& record, uint32_t offset) {
  // An event id of 0 means the record names none, and nothing is sent.
  if (const uint32_t event = InputObjectEventAt(record, offset))
    InputObjectPartsSlot().Get().SendAnimEvent(instance, event);
}

// A stick's start event once when it leaves the dead zone, its end event once when it returns.
void TrackStick(Instance& instance, const InputObjectRecord& record, float length, bool& active, uint32_t start,
                uint32_t end) {
  // Lengths of 0, 0.5, 0.6 and 0.1 over four frames give nothing, start, nothing, end. Exactly the
  // dead zone's length counts as inside.
  if (length > kStickDeadZone) {
    if (!active) Send(instance, record, start);
    active = true;
  } else if (active) {
    active = false;
    Send(instance, record, end);
  }
}

// Turns the heading toward the target by at most the step; within it, lands on the target.
void TurnHeading(float& heading, float target, float step) {
  // With a step of 0.2, heading 1.0 and target 2.0 give 1.2, while target 1.1 is reached at once.
  // Without the landing case the heading would swing to and fro around the target.
  const float difference = AngleDifference(heading, target);
  if (std::fabs(difference) <= step) {
    heading = target;
  } else {
    heading = WrapAngleTwoPi(heading + (difference > 0.0f ? step : -step));
  }
}

}  // namespace

uint32_t InputObjectEventAt(const InputObjectRecord& record, uint32_t offset) {
  // Offset 12 is index 0 and 80 is index 17, the last; 14 is refused as it falls inside an entry.
  // The lower bound also keeps the unsigned subtraction from wrapping.
  if (offset < kFirstEventOffset || offset > kLastEventOffset || offset % 4 != 0) return 0;
  return record.events[(offset - kFirstEventOffset) / 4];
}

namespace InputObject {

// Serves as both birth and removal handler, told apart by the being-removed flag alone. That flag
// must be set before the removal call, or a second user data entry would be pushed.
void OnBirthOrRemove(Instance* instance, void*) {
  if (instance == nullptr) return;
  ObjectComponent* object = GetObjectComponent(instance);
  if (object != nullptr && (object->stateFlags & ObjectComponent::kBeingRemoved) != 0) {
    DestroyUserDataComponent(*instance);
    return;
  }
  auto* data = new InputObjectUserData();  // owned by the instance's user data
  data->byteFlag = 0;
  GetOrCreateUserDataComponent(*instance).Push(data);
  InputObjectPartsSlot().Get().InstallAnimRequest(*instance);
}

void Update(Instance* instance, void*) {
  if (instance == nullptr) return;
  const InputObjectRecord* record = RecordOf(*instance);
  InputObjectParts& parts = InputObjectPartsSlot().Get();
  const float scale = GetFrameTimeScale().Get();
  if (record != nullptr) {
    const float lx = parts.Axis(kLeftX);
    const float ly = parts.Axis(kLeftY);
    const float left = std::sqrt(lx * lx + ly * ly);
    // The record's switch gates only the turn; stick events below are sent either way.
    if (left > kStickDeadZone && record->steers != 0) {
      // Stick pushed along +Y: atan2 gives a quarter turn, the difference is 0 and the target is
      // the camera's heading. Pushed along +X, the target is the camera's heading plus a quarter
      // turn.
      const float target = WrapAnglePi(parts.CameraHeading() + WrapAnglePi(kHalfPi - std::atan2(ly, lx)));
      // Scaling by frame time keeps the turning speed steady: at a scale of 0.5 the step is 0.1.
      TurnHeading(instance->rotation.z, target, kTurnStep * scale);
    }
    SharedState& shared = Shared();
    TrackStick(*instance, *record, left, shared.leftActive, kLeftStart, kLeftEnd);
    const float rx = parts.Axis(kRightX);
    const float ry = parts.Axis(kRightY);
    TrackStick(*instance, *record, std::sqrt(rx * rx + ry * ry), shared.rightActive, kRightStart, kRightEnd);
    for (const ButtonEvent& button : kButtonEvents) {
      if (parts.ButtonPressed(button.button)) Send(*instance, *record, button.offset);
    }
  }
  // Runs after the events are sent, so they reach the animated component before it advances.
  parts.AdvanceAnimation(*instance, scale);
}

uintptr_t Query(Instance* instance, uint32_t queryId) {
  if (instance == nullptr) return 0;
  if (queryId == kQueryFlagsWord) return kFlagsAnswer;
  if (queryId == kQueryMatrix) {
    Matrix matrix;
    if (!InputObjectPartsSlot().Get().TransformMatrix(*instance, matrix)) return 0;
    // The local matrix ends with this call, so the answer has to point into the scratch buffer.
    return reinterpret_cast<uintptr_t>(QueryScratchBuffer::PushMatrix(&matrix));
  }
  if (queryId == kObjectEnable || queryId == kObjectDisable) {
    const bool disable = queryId == kObjectDisable;
    if (InputObjectUserData* data = UserDataOf(*instance)) {
      // Only this bit changes; the other flags stay.
      data->flags = disable ? data->flags | InputObjectUserData::kDisabledByEvent
                            : data->flags & ~InputObjectUserData::kDisabledByEvent;
    }
    if (ObjectComponent* object = GetObjectComponent(instance)) object->SetDisabled(disable);
  }
  return 0;
}

void* AnimRequest(Instance& instance, void* component, uint32_t request, const void* data) {
  InputObjectParts& parts = InputObjectPartsSlot().Get();
  if (request == kTargetRequest) {
    parts.NotifyRequestObjects(data);
    Quaternion facing;
    facing.FromEuler(instance.rotation);
    // Local X is the forward axis: at position (10, 0, 0) with no rotation the target is (110, 0,
    // 0).
    Vector3 ahead = QuaternionRotate(facing, Vector3{kTargetReach, 0.0f, 0.0f, 0.0f});
    ahead += instance.position;
    Quaternion quarterTurn;
    quarterTurn.FromEuler(Euler{0.0f, 0.0f, kHalfPi, kEulerOrderDefault});
    // Applied after the point ahead is worked out, so the quarter turn affects the target's
    // rotation and not its position.
    facing.MulAssign(quarterTurn);
    parts.SetAnimTarget(instance, ahead, facing, kTargetTime, false);
    return nullptr;
  }
  if (request == kPairGraphsRequest) {
    SharedState& shared = Shared();
    // The first caller is remembered and gets its own graph 1; the second gets graph 0 of the
    // first, and the pair is closed. A third request starts a new pair.
    if (shared.rememberedComponent != nullptr) {
      void* graph = parts.HostedGraph(shared.rememberedComponent, 0);
      shared.rememberedComponent = nullptr;
      return graph;
    }
    shared.rememberedComponent = component;
    return parts.HostedGraph(component, 1);
  }
  return nullptr;
}

void ResetShared() { Shared() = SharedState{}; }

}  // namespace InputObject

void RegisterInputObjectFamily() {
  ObjectFamilyHandlers handlers;
  handlers.birth = &InputObject::OnBirthOrRemove;
  handlers.removal = &InputObject::OnBirthOrRemove;
  handlers.update = &InputObject::Update;
  handlers.query = &InputObject::Query;
  // Messages are accepted and ignored.
  handlers.message = [](Instance*, uint32_t, const void*) {};
  RegisterObjectFamily(kInputObjectFamily, handlers);
}

}  // namespace zyn
