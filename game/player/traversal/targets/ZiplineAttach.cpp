/*
 * Picks the record that supplies the zipline, has the jump search acquire it, and turns the
 * resulting line direction into an attach normal and a riding mode. The attach direction and point
 * are read only after the AcquireTarget call, so that call has to stay ahead of them. The last
 * steps write the animation variables on the owner instance and empty the second record.
 */
#include "game/player/traversal/targets/ZiplineAttach.h"

#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/AnimParameterActivities.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace zipline_attach {

constexpr int8_t kZiplineType = 7;
constexpr Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};
/// Attach modes: riding along the line's direction, turned against it.
constexpr int32_t kModeAlong = 1, kModeAgainst = 2;
constexpr const char* kTargetPosition = "animtarget_pos";
constexpr const char* kTargetTime = "animtarget_time";
constexpr const char* kTargetWait = "animtarget_wait";
constexpr const char* kTargetUserTransform = "animtarget_isusertransform";

// The record's markup while its owner handle is empty or live; null otherwise.
Markup* UsableMarkup(const TraversalTargetRecord& record) {
  if (record.markup == nullptr) return nullptr;
  if (record.markupOwner.IsSet() && GetInstance(record.markupOwner) == nullptr) return nullptr;
  return record.markup;
}

// The fields of a target record a taken zipline leaves empty: its markup, jump record,
// parameter, flight time, the heading word after the parameter and the 16-bit word.
void Empty(TraversalTargetRecord& record) {
  record.markup = nullptr;
  record.markupOwner = {0, 0};
  record.jumpRecord = nullptr;
  record.parameter = 0.0f;
  record.flightTime = 0.0f;
  record.heading = 0.0f;
  record.word = 0;
}

}  // namespace zipline_attach

void SetUpZiplineAttach(StateControl* ctx, bool) {
  using namespace zipline_attach;
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  TraversalTargetRecord& candidate = player->candidateTarget;
  TraversalTargetRecord& second = player->otherTargets[0];
  const Markup* line = UsableMarkup(candidate);
  // The null test comes first, so the type byte is never read through a null line.
  if (line == nullptr || line->GetTypeByte() != kZiplineType) candidate = second;
  if (UsableMarkup(candidate) == nullptr) return;

  // Copied before AcquireTarget, so attachParameter gets the candidate's value as it stood before
  // that call.
  const float p = candidate.parameter;
  Instance& owner = *ctx->owner;
  GetPlayerJumpSearch().AcquireTarget(owner, Vector3{});
  player->attachParameter = p;

  const Vector3 d = player->attachDirection;
  // The first cross product is horizontal and the second tilts it back square to the line. For d =
  // (0.8, 0, -0.6), across is (0, -1, 0) and the normal (0.6, 0, 0.8), which points upward. A
  // vertical d has no horizontal across, so the normal is zero.
  const Vector3 across = activity::NormalOrZero(Cross(d, kUp));
  player->locomotion.attachNormal = activity::NormalOrZero(Cross(across, d));
  // A level line (d.z = 0) takes the else branch and is ridden turned round.
  if (d.z < 0.0f) {
    player->grabMode = kModeAlong;
    player->locomotion.facingOffset = 0.0f;
  } else {
    player->grabMode = kModeAgainst;
    player->locomotion.facingOffset = kPi;
  }

  // The cast drops the fraction: 12.9 becomes 12.
  const auto t = static_cast<int32_t>(PlayerAnim::ReadAnimTargetTime(ctx));
  const Vector3& at = player->attachPoint;
  VariableRef::MakeInstanceVariable(owner, kTargetPosition).SetVector(at.x, at.y, at.z);
  VariableRef::MakeInstanceVariable(owner, kTargetTime).SetInt(t);
  VariableRef::MakeInstanceVariable(owner, kTargetWait).SetBool(0);
  VariableRef::MakeInstanceVariable(owner, kTargetUserTransform).SetBool(0);
  Empty(second);
}

}  // namespace zyn
