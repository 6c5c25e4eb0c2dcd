#include "game/player/handlers/PlayerHelpers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/LedgeState.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace player_helpers {

using namespace activity;

/// Entry 220's launch kind that keeps the launch heading; entry 393 asks for the detach.
constexpr int16_t kEntryLaunchKind = 220;
constexpr int32_t kKeepLaunchHeading = 104;
constexpr int16_t kEntryDetachRequested = 393;
constexpr const char* kDetachEvent = "DetachFromWallCrawl";
/// Milliseconds to 30 Hz frames.
constexpr float kGameMsToFrames = 0.03f;
/// Tuning: the hang depth (16-bit), the reach distance and reach height (16-bit).
constexpr uint32_t kHangDepth = 1170, kReachDistance = 2240, kReachHeight = 2406;
/// The ledge kind whose grab point may hang below her, and the slack it gets.
constexpr uint32_t kGrabBelowKind = 0x40000000;
constexpr float kGrabSlack = 5.0f;
/// An axis counts for ParameterAlongLine above this magnitude.
constexpr float kAxisFloor = 0.1f;
/// The byte packing's scale, the crossing band, and the byte range of an angle.
constexpr float kByteScale = 127.0f;
constexpr int32_t kCrossingBand = 100;
constexpr float kAngleByteLimit = 127.0f;

bool DetachRequested(StateControl* ctx, const StateControlCondition*) {
  return ReadBool(ctx, kEntryDetachRequested, false);
}

}  // namespace player_helpers

using namespace player_helpers;

void WallCrawl_Exit(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  ctx->work.slowMotionStart = NowMs();
  ctx->work.slowMotionAccumulator = 0;
  player->heightMarks[1] = ctx->owner->position.z;
  player->wallCrawlMotion = {};
}

void WallCrawl_Detach(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  if (ReadInt(ctx, kEntryLaunchKind, 0) != kKeepLaunchHeading) player->launchHeading = ctx->owner->rotation.z;
  if (LedgeActivityState* ledge = GetLedgeState(ctx)) ledge->linkedAnimationFlags[0] = ledge->linkedAnimationFlags[1] = 0;
  player->ReleaseLinkedInstance();
  if (EventManager* events = GetEventManager()) events->BroadcastByName(kDetachEvent, ctx->owner, 0, nullptr, 0);
}

bool WallCrawl_IsDetachRequested(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, &DetachRequested);
}

void Timer_StartFrameClock_Exit(StateControl* ctx) {
  if (LedgeActivityState* ledge = GetLedgeState(ctx)) {
    ledge->exitFrame = static_cast<float>(GetShellNeighbour().GameClockMs()) * kGameMsToFrames;
  }
}

void Fall_TrackApex_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  player->heightMarks[0] = std::max(player->heightMarks[0], ctx->owner->position.z);
}

namespace PlayerHelpers {

void SetNormalAndHeading(StateControl* ctx, const Vector3& normal) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  player->ledgeMode = 0;
  player->locomotion.attachNormal = normal;
  player->locomotion.facingOffset = WrapAnglePi(HeadingOf(normal) + kPi);
}

void SetSecondMode(Instance& instance) {
  if (Player* player = Player::Of(&instance)) player->ledgeMode = Player::kLedgeSecondMode;
}

bool IsFirstPointBelowReach(const Instance& instance, const Markup* markup) {
  const Player* player = Player::Of(&instance);
  if (markup == nullptr || player == nullptr) return false;
  return static_cast<float>(TuningI16(*player, kReachHeight)) + instance.position.z > markup->GetWorldPoint(0).z;
}

float ParameterAlongLine(const Vector3& direction, float a, float b) {
  if (std::fabs(direction.x) > kAxisFloor) return (b - a) / direction.x;
  if (std::fabs(direction.y) > kAxisFloor) return (b - a) / direction.y;
  if (std::fabs(direction.z) > kAxisFloor) return (b - a) / direction.z;
  return 0.0f;
}

bool IsWithinReach(const Instance& instance, float a, float b) {
  const Player* player = Player::Of(&instance);
  return player != nullptr && b <= TuningFloat(*player, kReachDistance) + a;
}

bool PointWithinReach(const Instance& instance, const Vector3& point) {
  return IsWithinReach(instance, instance.position.z, point.z);
}

bool IsGrabPointBelowInstance(const Instance& instance) {
  const Player* player = Player::Of(&instance);
  const Markup* target = player != nullptr ? TargetMarkup(*player) : nullptr;
  if (target == nullptr || (target->flags & kGrabBelowKind) == 0) return false;
  return player->ledgeGrabPoint.z - static_cast<float>(TuningI16(*player, kHangDepth)) + kGrabSlack < instance.position.z;
}

void PackFloatToByte127(PackedByte& record, float x) {
  const int32_t before = record.value;
  const int32_t now = static_cast<int32_t>(x * kByteScale);
  record.value = static_cast<int8_t>(std::clamp(now, -127, 127));
  if ((before > kCrossingBand && now < -kCrossingBand) || (before < -kCrossingBand && now > kCrossingBand)) {
    record.crossed = 1;
  }
}

int8_t PackAngleToByte(float radians) {
  const float degrees = std::clamp(radians / kRadiansPerDegree, -kAngleByteLimit, kAngleByteLimit);
  return static_cast<int8_t>(degrees);
}

int32_t CompareByKeyAscending(float a, float b) {
  if (a < b) return -1;
  if (a > b) return 1;
  return 0;
}

}  // namespace PlayerHelpers
}  // namespace zyn
