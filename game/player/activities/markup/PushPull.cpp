#include "game/player/activities/markup/PushPull.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/time/Clock.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/markup/PushPullNotice.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace push_pull {

constexpr int16_t kEntryElement = 571;
constexpr uint16_t kElementValueType = 77;
constexpr int16_t kEntryStartImpulse = 562;
constexpr int16_t kEntryEndImpulse = 563;
constexpr uint32_t kWindowMs = 2000;
/// The ramp counts 30 Hz frames and is full after ten of them; it never starts below 0.1.
constexpr uint64_t kFramesPerSecond = 30;
constexpr float kRampFrames = 10.0f;
constexpr float kRampLeast = 0.1f;
constexpr int32_t kKindNone = 0;

/// Whole 30 Hz frames in a span of milliseconds.
uint64_t Frames(uint32_t ms) { return uint64_t{ms} * kFramesPerSecond / 1000; }

/// The impulse size: entry 562 at the start of the ramp, entry 563 (her tuning when it gives
/// none above 0) at its end.
float ImpulseSize(const StateControl* ctx, const Player& player, float ramp) {
  const float lo = activity::ReadFloat(ctx, kEntryStartImpulse, 0.0f);
  float hi = activity::ReadFloat(ctx, kEntryEndImpulse, 0.0f);
  if (hi <= 0.0f) hi = activity::TuningFloat(player, PlayerRecordField::kPushImpulse);
  return lo + ramp * (hi - lo);
}

bool IdIn(const Player& player, const uint32_t (&offsets)[2], uint16_t id) {
  for (const uint32_t offset : offsets)
    if (static_cast<uint32_t>(activity::TuningInt(player, offset)) == id) return true;
  return false;
}

/// The push kind her tuning gives the element's id: 4, 3, 2, or none.
int32_t PushKind(const Player& player, uint16_t id) {
  if (IdIn(player, PlayerRecordField::kPushKind4Ids, id)) return 4;
  if (IdIn(player, PlayerRecordField::kPushKind3Ids, id)) return 3;
  if (IdIn(player, PlayerRecordField::kPushKind2Ids, id)) return 2;
  return kKindNone;
}

}  // namespace push_pull

void PushPull_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  Instance& owner = *ctx->owner;
  PushPullTimes& times = ctx->work.pushPull;
  const uint32_t now = activity::NowMs();
  if (now - times.windowStart >= push_pull::kWindowMs) return;
  const StateControlValue* value = ctx->Entry(push_pull::kEntryElement).value;
  if (value == nullptr || value->type != push_pull::kElementValueType) return;

  const int32_t index = static_cast<int32_t>(value->payload);
  PlayerProbeResult element;
  if (index < 0 || !GetPlayerGroundProbes().RefreshElement(owner, index, false, &element) || element.hit == 0) {
    times.pushStart = 0;
    return;
  }
  if (times.pushStart == 0) times.pushStart = now;

  // The element touches the object it pushes: its link names the object, whose body moves.
  Instance* target = GetInstance(element.hitInstance);
  const RigidbodyComponent* rigid = FindRigidbodyComponent(target);
  if (rigid == nullptr || rigid->body == nullptr) return;

  const uint64_t frames = push_pull::Frames(now - times.pushStart) + push_pull::Frames(now - times.windowStart);
  const float ramp = ClampFloat(static_cast<float>(frames) / push_pull::kRampFrames, push_pull::kRampLeast, 1.0f);
  const float size = push_pull::ImpulseSize(ctx, *player, ramp);
  const Vector3 direction = activity::NormalOrZero(activity::Sub(element.end, element.start));
  rigid->body->Wake();
  rigid->body->ApplyImpulseAtPoint(activity::Scale(direction, size * activity::FrameStep()), element.point);

  // The object hears the impulse size, not scaled by the frame step.
  PushPullNotice notice;
  notice.character = &owner;
  notice.flag = true;
  notice.point = element.point;
  notice.direction = direction;
  notice.magnitude = size;
  notice.phase = push_pull::PushKind(*player, element.id);
  const PushPullNotice* address = &notice;
  if (EventManager* events = GetEventManager())
    events->Send(kNotifyPushPull, target, static_cast<int32_t>(sizeof address), &address, 0);
}

void PressRecord_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  if (ReadControl(*ctx->owner, player->pressRecordControl).IsDown()) player->pressTimes.PushBack(GetTimeMicroseconds());
}

void PressRecord_Clear(StateControl* ctx) {
  if (Player* player = activity::PlayerOf(ctx)) player->pressTimes.Clear();
}

}  // namespace zyn
