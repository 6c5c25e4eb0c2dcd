#include "game/player/activities/markup/AttachModeDispatch.h"

#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/markup/MarkupContactActivities.h"
#include "game/player/activities/movement/PlayerSlope.h"
#include "game/player/handlers/attach/AttachPointTarget.h"
#include "game/player/handlers/attach/AttachSetUps.h"
#include "game/player/handlers/attach/BalanceBeam.h"
#include "game/player/handlers/markup/MarkupContactFacing.h"
#include "game/player/handlers/markup/MarkupContactRetest.h"
#include "game/player/traversal/targets/GrabSetUps.h"
#include "game/player/traversal/targets/VPoleAttachGroundAnimTarget.h"
#include "game/player/traversal/targets/ZiplineAttach.h"
#include "game/player/traversal/air/InAirFlight.h"
#include "game/player/services/network/PlayerLinkNetwork.h"
#include "game/player/services/world/PlayerPhysicsWorld.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/services/network/PlayerNetwork.h"

namespace zyn {

namespace attach_mode_dispatch {

using namespace activity;

constexpr int16_t kEntryAttachMode = 133;
constexpr int16_t kEntryFallbackAttachMode = 123;
constexpr int16_t kEntryProxyAlignment = 555;
constexpr int16_t kEntryRetestGrabLink = 113;
constexpr int16_t kEntryRetestTarget = 112;
constexpr int16_t kEntryChooseGrabCandidate = 122;
/// The mode whose target re-test is of a standing ledge.
constexpr int32_t kCornerTransferMode = 621;
constexpr int32_t kTiltToGround = 615;
constexpr const char* kDeltaZVariable = "markup_to_tnode_deltaz";

// The modes that name a set-up, each filled in by the traversal code that builds it.
struct AttachSetupRow {
  int32_t mode;
  AttachSetup setup;
};
constexpr AttachSetupRow kAttachSetups[] = {
    {231, &SetUpInAirAttach}, {232, &SetUpTakeCandidate}, {234, &SetUpApproachAlign}, {235, &SetUpWallCrawlPose},
    {601, &AttachSetups::LedgeFrame}, {602, &SetUpPlanarGrab}, {603, &SetUpAirAttachToTarget}, {605, &SetUpVerticalPoleGroundAttach}, {607, &MarkupContact::AcquireFacing}, {610, &SetUpLedgeHang},
    {611, &SetUpPlanarGrab}, {614, &SetUpZiplineAttach}, {615, &AttachSetups::MatchLayerSpeed}, {621, &SetUpCornerTransfer}, {624, &MarkupContact::AcquireFacing},
    {625, &SetUpBeamLanding}, {626, &MarkupContact::AcquireFacing}, {627, &SetUpOffsetAttachPose}, {628, &SetUpSegmentAttach},
    {629, &SetUpJointStepAttach},
};

// A truth value of the entry that holds: type 19 with a payload byte other than 0.
bool HoldsTrue(const StateControl* ctx, int16_t id) {
  const StateControlValue* v = ctx->Entry(id).value;
  return v != nullptr && v->type == StateControlValue::kBool && (v->payload & 0xFF) != 0;
}

// The mode of an enumerated value of the entry; false without one.
bool EnumeratedMode(const StateControl* ctx, int16_t id, int32_t* mode) {
  const StateControlValue* v = ctx->Entry(id).value;
  if (v == nullptr || v->type != StateControlValue::kEnum) return false;
  *mode = static_cast<int32_t>(v->payload);
  return true;
}

// Without a live grab link, the link is filled from her first grab candidate, or from the
// second when its surface faces her heading more closely (a tie keeps the first).
void ChooseGrabCandidate(const Player& player, const Instance& owner, MarkupLink& link) {
  const PlayerMarkupContact* first = player.GrabCandidate(0);
  if (link.LiveMarkup() != nullptr || first == nullptr || first->markup == nullptr) return;
  const PlayerMarkupContact* second = player.GrabCandidate(1);
  const PlayerMarkupContact* chosen = first;
  if (second != nullptr && second->markup != nullptr) {
    const Vector3 f = DirectionFromHeading(owner.rotation.z);
    if (Dot3(f, second->facing) > Dot3(f, first->facing)) chosen = second;
  }
  link.SetFromContact(*chosen);
}

}  // namespace attach_mode_dispatch

AttachSetup FindAttachSetup(int32_t mode) {
  using namespace attach_mode_dispatch;
  for (const AttachSetupRow& row : kAttachSetups)
    if (row.mode == mode) return row.setup;
  return nullptr;
}

void AttachMode_PreEnter(StateControl* ctx) {
  using namespace attach_mode_dispatch;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  // Her current target (not the candidate a set-up may take it from): the stamp marks the
  // attach that changed it.
  const Markup* before = player->GetTarget();
  int32_t mode = 0;
  const bool from133 = EnumeratedMode(ctx, kEntryAttachMode, &mode);
  if (!from133 && !EnumeratedMode(ctx, kEntryFallbackAttachMode, &mode)) mode = 0;

  MarkupLink& link = player->locomotion.grabLink;
  if (HoldsTrue(ctx, kEntryChooseGrabCandidate)) ChooseGrabCandidate(*player, owner, link);
  SetOwnerFloat(owner, kDeltaZVariable, link.point.z - owner.position.z);
  if (HoldsTrue(ctx, kEntryRetestGrabLink)) {
    if (const Markup* held = link.LiveMarkup()) MarkupContact::RetestContact(ctx, held, link.point, link.position, false);
  }
  PlayerLinkNetwork& network = GetPlayerLinkNetwork();
  const bool networked = GetPlayerNetwork().HasNetPlayer(owner);
  if (networked) {
    network.ReplicateGrabLink(owner, &link);
    network.ApplyReplicatedLink(owner);
  }
  if (AttachSetup setup = FindAttachSetup(mode)) setup(ctx, from133);
  if (networked) network.CommitUpdate(owner);
  const Markup* after = player->GetTarget();
  if (after != nullptr && after != before) ctx->work.activity.attachPreEnterStamp = NowMs();
  if (after != nullptr && HoldsTrue(ctx, kEntryRetestTarget)) {
    MarkupContact::RetestContact(ctx, after, player->attachPoint, player->attachParameter, mode == kCornerTransferMode);
  }
}

// Leaving entry 26 prepares the attach again, then leaves it as entry 25 does (storing the
// attach point where the state asks for it).
void AttachMode_Exit26(StateControl* ctx) {
  AttachMode_PreEnter(ctx);
  MarkupContact_StoreAttachPoint_Exit(ctx);
}

void ProxyAlign_Update(StateControl* ctx) {
  using namespace attach_mode_dispatch;
  if (ReadInt(ctx, kEntryProxyAlignment, -1) == kTiltToGround) ProxyAlign_TiltToGround(ctx);
}

void ProxyAlign_TiltToGround(StateControl* ctx) {
  using namespace attach_mode_dispatch;
  Player* player = PlayerOf(ctx);
  Vector3 stored;
  if (player == nullptr || !GetPlayerPhysicsWorld().ProxyStoredAngles(*ctx->owner, &stored)) return;
  const Vector3 n = PlayerSlope::GroundNormal(ctx);
  const float tilt = n.z > 0.0f ? SafeAcos(n.z) : 0.0f;
  Euler angles;
  angles.x = WrapAnglePi(stored.x * kRadiansPerDegree + tilt);
  angles.y = stored.y * kRadiansPerDegree;
  angles.z = stored.z * kRadiansPerDegree;
  angles.order = kEulerOrderDefault;
  Quaternion q;
  q.FromEuler(angles);
  q.Normalize();
  GetPlayerPhysicsWorld().SetProxyOrientation(*ctx->owner, q);
}

}  // namespace zyn
