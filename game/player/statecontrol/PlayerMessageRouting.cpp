// The player's state control sees each of her messages before she does: a few ids act on
// her or her controllers first, the four animation-done messages are routed to one
// controller, and every other message is offered to the event transitions of all four
// controllers. Also the push off a proxy's support.

#include <algorithm>
#include <cmath>

#include "engine/anim/layered/AnimDoneRecord.h"
#include "engine/core/events/EventId.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/player/Player.h"
#include "game/player/handlers/PlayerHelpers.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/statecontrol/PlayerStateControl.h"

namespace zyn {

namespace player_message_routing {

constexpr EventId kAnimationDoneIds[] = {MakeEventId("evAnimationPatternEnding"), MakeEventId("evAnimationTransitionOut"),
                                         MakeEventId("evAnimationDoneEx"), MakeEventId("evAnimationRollOverEx")};
constexpr EventId kRequestPlayAnim = MakeEventId("evBendieRequestPlayVeskaAnim");
constexpr EventId kScriptRequestPlayAnim = MakeEventId("evScriptRequestPlayVeskaAnim");
constexpr EventId kCollideGravity = MakeEventId("evPhysicsCollideGravity");
constexpr EventId kCollideSlide = MakeEventId("evPhysicsCollideSlide");
constexpr EventId kCollideSlopeSlide = MakeEventId("evPhysicsCollideSlopeSlide");
constexpr EventId kCollideForce = MakeEventId("evCollideForce");
constexpr EventId kCollideProxySupport = MakeEventId("evCollideProxySupport");
constexpr EventId kCollideOffset = MakeEventId("evCollideOffset");
constexpr EventId kRoutedPhysicsFall = MakeEventId("evPhysicsFall");
constexpr EventId kControlEndOfTurn = MakeEventId("evControlEOTProcess");
/// Raw message numbers that always go on to the player.
constexpr uint32_t kPassedOnRaw[] = {0x2000074, 0x20000AF, 0x20000BA};

/// Controller 0's entries that switch the routing.
constexpr int16_t kEntryBlockFall = 554;
constexpr int16_t kEntryProxySupport = 556;
constexpr int16_t kEntryOffsetAttach = 564;

/// The proxy-support counter after a support push: -2 when it was still negative, else -4.
constexpr int32_t kSupportCounterAgain = -2;
constexpr int32_t kSupportCounterFresh = -4;
constexpr float kMinimumSupportSpeed = 1.0f;
constexpr float kApproachShare = 0.5f;
constexpr float kMaximumSupportSpeed = 100.0f;
/// The motion source the push moves the player through.
constexpr int kSupportPushSource = 1;

template <class T, size_t N>
bool Lists(const T (&ids)[N], uint32_t id) {
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

bool EntryHoldsTrue(const StateControl* control, int16_t id) {
  uint8_t value = 0;
  return control != nullptr && control->Entry(id).ReadBool(&value, control) && value != 0;
}

/// The proxy-support contact's payload: two 16-byte vectors, the second the contact point.
struct ProxySupportPayload {
  Vector3 first;
  Vector3 contactPoint;
};

// Pushes the player off the support under her contact point: toward it faster while she moves
// at it, otherwise away at the controller's support-push speed, never past 100 units a frame.
void PushOffSupport(Player& player, const StateControl& control, const Vector3& contact) {
  Instance& instance = *player.instance;
  Vector3 d = {instance.position.x - contact.x, instance.position.y - contact.y, 0.0f, 0.0f};
  if (d.IsNearZero()) return;
  d.Normalize();
  Vector3 v = player.forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld);
  const float speed = std::max(v.Length(), kMinimumSupportSpeed);
  const float push = control.movementTuning[StateControl::kSupportPushSpeed];
  const float step = GetShellNeighbour().FrameTime();
  if (Dot3(v, d) < 0.0f) {
    v += MulVectorScalar(d, std::max(kApproachShare * speed, push) * step);
  } else {
    v += MulVectorScalar(d, push * step);
    const float length = v.Length();
    if (length > kMaximumSupportSpeed) v.MulAssign(kMaximumSupportSpeed / length);
  }
  v.z = 0.0f;
  v.w = 0.0f;
  player.MoveBy(v, kSupportPushSource);
}

// An offensive-sphere contact goes on to the player when it struck an instance this machine
// is the master of, or when this machine hosts the game.
bool PassesOffensiveContact(uintptr_t payload) {
  const auto* contact = reinterpret_cast<const OffensiveContactPayload*>(payload);
  if (contact != nullptr && contact->struck != nullptr && contact->struck->IsNetMaster()) return true;
  return GetPlayerNetwork().IsHost();
}

}  // namespace player_message_routing

bool PlayerStateControl::SignalAnimationDone(const AnimDoneRecord* record) {
  if (record == nullptr) return false;
  StateControl* control = nullptr;
  bool wantsFallback = false;
  if (record->origin == AnimDoneRecord::kFromGraph) {
    control = Controller(record->controller);
  } else if (record->origin == AnimDoneRecord::kFromOldAlarm) {
    // The old system's alarms know only controller 1 apart; every other index means controller 0.
    control = controllers[record->controller == 1 ? 1 : 0];
    wantsFallback = true;
  }
  if (control == nullptr || (control->fallbackAnimation != 0) != wantsFallback) return false;
  return control->OnAnimationEnd();
}

DeferredPlayerMessage* PlayerStateControl::HandleMessage(Player& player, DeferredPlayerMessage* message) {
  using namespace player_message_routing;
  if (Lists(kAnimationDoneIds, message->id)) {
    const auto* record = reinterpret_cast<const AnimDoneRecord*>(message->data);
    if (record == nullptr || !SignalAnimationDone(record)) return message;
    return nullptr;
  }
  StateControl* first = controllers[0];
  bool passOn = false;
  bool block = false;
  const uint32_t id = message->id;
  if (id == kRequestPlayAnim) {
    if (controllers[1] != nullptr && message->data != 0) {
      controllers[1]->requestedAnimation = *reinterpret_cast<const uint32_t*>(message->data);
    }
    message->id = kScriptRequestPlayAnim;
    message->data = 0;
  } else if (id == kCollideGravity) {
    if (first != nullptr) first->gravityContactTime = GetShellNeighbour().GameClockMs();
    passOn = true;
  } else if (id == kCollideSlide) {
    if (first != nullptr) first->slideContactTime = GetShellNeighbour().GameClockMs();
  } else if (id == kCollideSlopeSlide) {
    if (first != nullptr) first->slopeSlideContactTime = GetShellNeighbour().GameClockMs();
    passOn = true;
  } else if (id == kCollideWithOffensiveSphere) {
    passOn = PassesOffensiveContact(message->data);
  } else if (id == kCollideForce) {
    if (message->data != 0) player.lastCollideForce = *reinterpret_cast<const HitFeedbackMessage*>(message->data);
  } else if (id == kCollideProxySupport) {
    if (EntryHoldsTrue(first, kEntryProxySupport)) {
      if (message->data != 0 && player.instance != nullptr) {
        PushOffSupport(player, *first, reinterpret_cast<const ProxySupportPayload*>(message->data)->contactPoint);
      }
      first->proxySupportCounter = first->proxySupportCounter < 0 ? kSupportCounterAgain : kSupportCounterFresh;
    }
    passOn = true;
  } else if (id == kCollideOffset) {
    // An offset contact lets entry 63 choose her attach target at once.
    if (EntryHoldsTrue(first, kEntryOffsetAttach)) Attach_ChooseTargetBySpeed_Update(first);
  } else if (id == kRoutedPhysicsFall) {
    block = EntryHoldsTrue(first, kEntryBlockFall);
  } else if (id == kControlEndOfTurn) {
    if (first != nullptr) first->RunStateCallback();
  } else if (Lists(kPassedOnRaw, id)) {
    passOn = true;
  }
  // Every controller sees the event, with no short cut; a missing one lets it through.
  bool allLetThrough = true;
  for (StateControl* control : controllers) {
    const bool through = control == nullptr || control->SendEvent(message->id);
    allLetThrough = allLetThrough && through;
  }
  if (block) return nullptr;
  return allLetThrough || passOn ? message : nullptr;
}

}  // namespace zyn
