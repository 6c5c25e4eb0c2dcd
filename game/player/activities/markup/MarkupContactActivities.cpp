/*
 * Judges how a player can hold a markup and keeps her attachment to it current. The entry handlers
 * at the bottom choose what to test (her target, her grab link or the pending ledge) and pass it
 * to the MarkupContact functions. The answers go into shared state: the contact result in the
 * player, and the frame, class bits and clear byte in the work area. The attach entry installs a
 * callback that builds a request, updates the attachment through the probes and then refreshes the
 * angles. The contactEvaluated byte lets the pre-evaluation skip work the attach entry already
 * covers.
 */
#include "game/player/activities/markup/MarkupContactActivities.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupAttachPoint.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/markup/LedgeGrabTiming.h"
#include "game/player/activities/markup/MarkupAttachmentRequest.h"
#include "game/player/handlers/markup/MarkupContactClassify.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/services/world/MarkupContactProbes.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "game/player/traversal/search/TargetRequest.h"
#include "game/player/traversal/TraversalHost.h"

namespace zyn {

namespace markup_contact {

using namespace activity;

constexpr const char* kAngleFrontBack = "markupangle_frontback";
constexpr const char* kAngleLeftRight = "markupangle_leftright";

/// Markup flag bits.
constexpr uint32_t kAnyContactKind = 0x4F400010;
// Bit 0x4000 is not part of kAnyContactKind. A markup with that bit alone takes the ledge branch
// in EvaluateAttach, but JudgeHold answers kNoContact for it. The same holds for the bits of
// kSweptKinds.
constexpr uint32_t kLedgeKinds = 0x40004000;
constexpr uint32_t kSteppedKind = 0x400000;   // poles and ladders
constexpr uint32_t kOnTopKind = 0x10;
constexpr uint32_t kSweptKinds = 0x18000;
constexpr uint32_t kLevelBarKind = 0x1000000;

/// Contact-word bits: the way is blocked; switch onto the pending markup.
constexpr uint32_t kBlockedBits = 0x1C;
constexpr uint32_t kSwitchBit = 0x40;

// Turns contact evaluation on. The attach handlers read it with a default of false, the hold
// handlers with a default of true.
constexpr int16_t kEntryEvaluate = 126;
// Entry 131 is read for two purposes: here as the switch for storing the attach point on exit, and
// as kEntryFlag131 for a plain flag in the request.
constexpr int16_t kEntryStoreAttachPoint = 131;
constexpr int16_t kEntrySweepStep = 119, kEntrySweepCount = 155;
constexpr float kDefaultSweepStep = 10.0f;
constexpr int32_t kDefaultSweepCount = 5;
/// The move direction of entry 172 that turns the ledge probe round.
constexpr int32_t kBackwardSector = 3;

// The attachment request's entries.
constexpr int16_t kEntryOptionA = 139, kEntryOptionB = 143, kEntryOptionC = 125, kEntryOptionD = 124;
constexpr int16_t kEntrySwitch = 127, kEntryFlag128 = 128, kEntryFlag131 = 131, kEntryFlag138 = 138;
constexpr int16_t kEntryFlag140 = 140, kEntryFlag148 = 148, kEntryFlag149 = 149, kEntryFlag111 = 111;
constexpr int16_t kEntryDelayed = 106, kEntryDelayTime = 108;
constexpr int16_t kEntryOffsetY = 134, kEntryOffsetZ = 135;
constexpr int32_t kOptionAOn = 668, kOptionAOff = 669, kOptionCOff = 666, kOptionCOn = 667;
constexpr int32_t kOptionDOff = 665, kOptionDOn = 664;

const StateControlValue* ValueOf(const StateControl* ctx, int16_t id) { return ctx->Entry(id).value; }

bool IsBoolValue(const StateControlValue* v) { return v != nullptr && v->type == StateControlValue::kBool; }

// A pair of bytes from an enumerated entry: (1, 0) for the first value, (0, 1) for the second,
// (0, 0) for anything else.
void EnumPair(const StateControl* ctx, int16_t id, int32_t first, int32_t second, uint8_t* a, uint8_t* b) {
  const StateControlValue* v = ValueOf(ctx, id);
  const bool enumerated = v != nullptr && v->type == StateControlValue::kEnum;
  *a = enumerated && static_cast<int32_t>(v->payload) == first ? 1 : 0;
  *b = enumerated && static_cast<int32_t>(v->payload) == second ? 1 : 0;
}

uint8_t Flag(const StateControl* ctx, int16_t id) { return ReadBool(ctx, id, false) ? 1 : 0; }

bool IsActive(const Markup* markup) { return markup != nullptr && markup->IsActive(); }

void SetAngles(Instance& owner, float frontBack, float leftRight) {
  SetAnimFloat(owner, kAngleFrontBack, frontBack);
  SetAnimFloat(owner, kAngleLeftRight, leftRight);
}

void ClearClassBits(StateControl* ctx) { ctx->work.markup.contactResultFlags &= ~kContactClassBits; }

void SetResult(Player& player, int32_t result) {
  // The old result has to be copied before it is overwritten. The shift happens on repeated
  // results too, so two calls with the same value leave both fields equal.
  player.previousContactResult = player.contactResult;
  player.contactResult = result;
}

// Entry 108 holds a time in state past which the attach is delayed; -1: never.
bool IsDelayed(const StateControl* ctx) {
  if (ReadBool(ctx, kEntryDelayed, false)) return true;
  // With entry 108 at 0.5 the attach is delayed at 0.6 in the state, but not yet at exactly 0.5. A
  // value of 0 delays it as soon as any time has passed.
  const float after = ReadFloat(ctx, kEntryDelayTime, -1.0f);
  return after > -1.0f && after < ctx->timeInState;
}

MarkupAttachmentRequest BuildRequest(const StateControl* ctx, const Player& player, Markup* target) {
  MarkupAttachmentRequest r;
  r.instance = ctx->owner;
  r.markup = target;
  r.position = player.attachParameter;
  EnumPair(ctx, kEntryOptionA, kOptionAOn, kOptionAOff, &r.optionAOn, &r.optionAOff);
  const StateControlValue* b = ValueOf(ctx, kEntryOptionB);
  r.optionB = IsBoolValue(b) && b->payload != 0 ? 1 : 0;
  // The argument order decides which byte a value sets. Option A passes its "on" value first,
  // while C and D pass "off" first, so 667 sets optionCOn and 664 sets optionDOn.
  EnumPair(ctx, kEntryOptionC, kOptionCOff, kOptionCOn, &r.optionCOff, &r.optionCOn);
  EnumPair(ctx, kEntryOptionD, kOptionDOff, kOptionDOn, &r.optionDOff, &r.optionDOn);
  r.flag131 = Flag(ctx, kEntryFlag131);
  r.flag138 = Flag(ctx, kEntryFlag138);
  r.flag148 = Flag(ctx, kEntryFlag148);
  r.flag149 = Flag(ctx, kEntryFlag149);
  r.switchMarkup = Flag(ctx, kEntrySwitch);
  r.flag128 = Flag(ctx, kEntryFlag128);
  r.flag140 = Flag(ctx, kEntryFlag140);
  // The blocked byte stays 0 in this function, because it depends on the classification that the
  // callback runs afterwards.
  r.delayed = IsDelayed(ctx) ? 1 : 0;
  // Entry 111 counts only when its value is typed as a truth value. The other flags take whatever
  // ReadBool makes of theirs.
  r.flag111 = IsBoolValue(ValueOf(ctx, kEntryFlag111)) ? Flag(ctx, kEntryFlag111) : 0;
  return r;
}

// Entries 134 and 135 (any value but a truth value) give the y and z of the offset her attach
// takes: the delayed one while the attach is delayed.
void WriteAttachOffsets(const StateControl* ctx, Player& player, bool delayed) {
  // Only the chosen offset is written, and the other keeps its contents. An axis without a usable
  // entry also keeps its present value.
  Vector3& offset = delayed ? player.delayedAttachOffset : player.candidateTarget.attachOffset;
  const StateControlValue* y = ValueOf(ctx, kEntryOffsetY);
  const StateControlValue* z = ValueOf(ctx, kEntryOffsetZ);
  if (y != nullptr && !IsBoolValue(y)) offset.y = ReadFloat(ctx, kEntryOffsetY, offset.y);
  if (z != nullptr && !IsBoolValue(z)) offset.z = ReadFloat(ctx, kEntryOffsetZ, offset.z);
}

// The clearance sweep: every step along the direction up to the count must be clear.
bool SweepClear(StateControl* ctx, const Vector3& direction) {
  const float step = ReadFloat(ctx, kEntrySweepStep, kDefaultSweepStep);
  const int32_t count = ReadInt(ctx, kEntrySweepCount, kDefaultSweepCount);
  MarkupContactProbes& probes = GetMarkupContactProbes();
  // With the defaults the probes run at distances 0, 10, 20, 30 and 40, and the first one that
  // fails ends the sweep. A count of 0 or less probes nothing and reports the way as clear.
  for (int32_t i = 0; i < count; ++i)
    if (!probes.StepClear(ctx, direction, static_cast<float>(i) * step)) return false;
  return true;
}

// The pre-evaluation's contact result for the markup at the point, by its kind and reach;
// `faceSurface` is set where she holds a near-vertical markup.
int32_t JudgeHold(StateControl* ctx, const Markup& markup, const Vector3& point, float position, bool* faceSurface) {
  using namespace MarkupContact;
  MarkupContactProbes& probes = GetMarkupContactProbes();
  const uint32_t flags = markup.flags;
  // This and the next two returns leave `faceSurface` untouched, so the caller has to start it as
  // false.
  if ((flags & kAnyContactKind) == 0) return kNoContact;
  // A pole or ladder is held unless she stands well below it.
  if ((flags & kSteppedKind) != 0 && !probes.IsBelowMarkup(*ctx->owner, markup)) return kCanHold;
  // A pole or ladder that failed the test above is not rejected; it goes on through the remaining
  // tests like other kinds.
  if ((flags & kOnTopKind) != 0) return kHoldsOnTop;
  *faceSurface = MarkupGeometry::IsVerticalEnough(markup);
  if (*faceSurface) return kCanHold;
  // From here on the answer is a hold of one sort or the other. Reach is enough for kCanHold; out
  // of reach, a flat markup gives kHoldsOnTop and the ledge test decides for the rest.
  if (probes.CanReach(*ctx->owner, markup, point)) return kCanHold;
  if (MarkupGeometry::IsFlatEnough(markup)) return kHoldsOnTop;
  return probes.TestLedge(ctx, markup, position) ? kCanHold : kHoldsOnTop;
}

}  // namespace markup_contact

void MarkupContact::UpdateAngles(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  // Both angles are written at the end even without a target or a valid segment, so values from an
  // earlier hold do not linger in the animation variables.
  float frontBack = 0.0f, leftRight = 0.0f;
  const Markup* target = player->GetTarget();
  Vector3 first, second;
  if (target != nullptr && target->GetSegment(MarkupGeometry::SegmentOf(player->attachParameter), &first, &second)) {
    const Vector3 u = activity::NormalOrZero(activity::Sub(second, first));
    // The segment direction has unit length, so its z is the sine of the slope: 0.5 means 30
    // degrees.
    const float pitch = SafeAsin(u.z);
    const float lateral = Dot3(activity::RightOf(owner), u);
    // She faces along minus her y axis: forward is -u against her y axis.
    const float forward = Dot3(activity::Negate(u), activity::Negate(activity::ForwardOf(owner)));
    // The whole slope goes to the axis the segment lies closer to, with ties going to front-back,
    // and the other angle stays 0. Swapping the segment's two end points flips the pitch and the
    // dot product together, so the signed result stays the same unless that product is 0. A 30
    // degree rise along her forward direction gives -30 for front-back.
    if (std::fabs(forward) < std::fabs(lateral)) {
      leftRight = (lateral > 0.0f ? -pitch : pitch) * activity::kDegreesPerRadian;
    } else {
      frontBack = (forward > 0.0f ? -pitch : pitch) * activity::kDegreesPerRadian;
    }
  }
  markup_contact::SetAngles(owner, frontBack, leftRight);
}

void MarkupContact::Evaluate(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  Markup* markup = player->GetTarget();
  Vector3 point, normal;
  float position = 0.0f;
  if (markup != nullptr) {
    point = player->attachPoint;
    normal = player->locomotion.attachNormal;
    position = player->attachParameter;
  } else {
    const MarkupLink& grab = player->locomotion.grabLink;
    markup = grab.LiveMarkup();
    // Leaving here, or at the activity test below, keeps the previous contact result and frame.
    // Clearing them is the job of ResetContact.
    if (markup == nullptr) return;
    point = grab.point;
    position = grab.position;
    // The target path reuses the normal stored with her attachment. A grab link brings a point and
    // position along, so its normal is sampled from the markup.
    normal = GetTraversalHost().FrameZAt(*markup, position);
  }
  if (!markup->IsActive()) return;

  Vector3 n = normal;
  if (n.IsNormalizable()) {
    n.Normalize();
  } else {
    // A normal too short to normalise is replaced by the x axis so that the frame still has a
    // usable first direction.
    n = {1.0f, 0.0f, 0.0f, 0.0f};
  }
  // For a normal of (1, 0, 0) this gives (0, -1, 0), and the third axis of the frame becomes (0,
  // 0, -1), which points down.
  const Vector3 across = Cross(n, Vector3{0.0f, 0.0f, 1.0f, 0.0f});
  ctx->work.markup.contactFrame.Build(n, across, Cross(n, across), point);

  bool faceSurface = false;
  markup_contact::SetResult(*player, markup_contact::JudgeHold(ctx, *markup, point, position, &faceSurface));
  if (faceSurface) {
    player->locomotion.attachNormal = n;
    // She faces into the surface, half a turn from its normal: a heading of 1.0 becomes 4.14 and
    // wraps to about -2.14. The normal stored above is the normalised one.
    player->locomotion.facingOffset = WrapAnglePi(HeadingOf(n) + kPi);
  }
}

void MarkupContact::EvaluateUnlessDone(StateControl* ctx) {
  const Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  if (player->GetTarget() == nullptr || ctx->work.markup.contactEvaluated == 0) Evaluate(ctx);
}

bool MarkupContact::EvaluateAttach(Markup* markup, const Vector3& point, float position, StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  // Callers pass the target or grab markup without a null test, so this check has to come before
  // the flags are read.
  if (player == nullptr || !markup_contact::IsActive(markup)) return false;
  Instance& owner = *ctx->owner;
  MarkupContactProbes& probes = GetMarkupContactProbes();
  // Cleared before the probes run, so the word does not carry over from an earlier evaluation.
  player->secondContactWord = 0;
  const uint32_t flags = markup->flags;
  Vector3 direction;
  if ((flags & markup_contact::kLedgeKinds) != 0) {
    GetTraversalHost().BuildLedgeFrame(owner, &ctx->work.markup.contactFrame, *markup, position, point);
    probes.PrepareLedgePullUp(ctx, *markup, position);
    if (markup == player->GetTarget()) probes.UpdateTargetLedge(ctx, *markup, position);
    // Two of the answers settle the matter at once. Just a free ledge goes on to the height test
    // and the sweep.
    switch (probes.QueryLedgeHold(owner)) {
      case MarkupContactProbes::LedgeHold::kNone:
        return false;
      case MarkupContactProbes::LedgeHold::kResponsible:
        return true;
      case MarkupContactProbes::LedgeHold::kFree:
        break;
    }
    if (!probes.IsAboveLedge(ctx)) return false;
    // Along a ledge the sweep runs sideways, to her right, and sector 3 of the move direction
    // turns it to her left.
    direction = activity::NormalOrZero(activity::RightOf(owner));
    if (StateControl::SectorFromEntry(ctx) == markup_contact::kBackwardSector) direction = activity::Negate(direction);
  } else if ((flags & markup_contact::kSteppedKind) != 0) {
    return probes.ProbePole(ctx, *markup, point);
  } else if (MarkupGeometry::IsVerticalEnough(*markup)) {
    // The return value comes from the wall probe alone; the answer of the pole probe does not
    // affect it.
    probes.ProbePole(ctx, *markup, point);
    return probes.ProbeWall(ctx, *markup, point);
  } else if ((flags & markup_contact::kSweptKinds) == 0) {
    // Markups without a swept bit must be flat or carry the level-bar bit. For others the && stops
    // before ApplyAirAttach is called.
    const bool bar = MarkupGeometry::IsFlatEnough(*markup) || (flags & markup_contact::kLevelBarKind) != 0;
    return bar && probes.ApplyAirAttach(owner, *markup, point);
  } else {
    direction = activity::NormalOrZero(activity::ForwardOf(owner));
  }
  const bool clear = markup_contact::SweepClear(ctx, direction);
  // This byte is written only when the sweep runs. The earlier returns leave it as it was, so it
  // is not a general copy of the return value.
  ctx->work.markup.contactClear = clear ? 1 : 0;
  return clear;
}

bool MarkupContact::EvaluateAtFraction(Markup* markup, float position, StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || !markup_contact::IsActive(markup)) return false;
  Instance& owner = *ctx->owner;
  const Vector3 first = markup->GetWorldPoint(0);
  // For end points at x 0 and x 200, a position of 0.25 gives x 50.
  const Vector3 point = activity::AddScaled(first, activity::Sub(markup->GetWorldPoint(1), first), position);
  Matrix& frame = ctx->work.markup.contactFrame;
  if ((markup->flags & markup_contact::kLedgeKinds) != 0 || GetMarkupContactProbes().CanReach(owner, *markup, point)) {
    // The frame is built from the whole segment number here. For ledge kinds EvaluateAttach builds
    // it again from the full position.
    const float segment = static_cast<float>(MarkupGeometry::SegmentOf(position));
    GetTraversalHost().BuildLedgeFrame(owner, &frame, *markup, segment, point);
  } else {
    // Out of reach, the frame comes from her stored attachment, including its attach point, and
    // not from the point computed above.
    const Vector3& normal = player->locomotion.attachNormal;
    const Vector3& along = player->attachDirection;
    frame.Build(activity::Negate(along), normal, Cross(normal, along), player->attachPoint);
  }
  player->secondContactWord = 0;
  return EvaluateAttach(markup, point, position, ctx);
}

void MarkupContact::AttachCallback(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  Markup* target = player != nullptr ? player->GetTarget() : nullptr;
  if (target == nullptr) return;
  MarkupAttachmentRequest request = markup_contact::BuildRequest(ctx, *player, target);
  // The request must be built first, because its delayed byte selects which offset is written.
  markup_contact::WriteAttachOffsets(ctx, *player, request.delayed != 0);
  const bool evaluate = activity::ReadBool(ctx, markup_contact::kEntryEvaluate, false);
  if (evaluate) {
    // The classification and the target test both come before the word is read, so the request
    // reflects this frame's bits.
    Classify(ctx);
    MarkupContact_Target_Update(ctx);
    uint32_t& bits = ctx->work.markup.contactResultFlags;
    // A word of 0x44 first sets blocked through bit 0x04. Its switch bit 0x40 then redirects the
    // request to the pending markup, clears blocked again and leaves 0x04 in the word.
    request.blocked = (bits & markup_contact::kBlockedBits) != 0 ? 1 : 0;
    if ((bits & markup_contact::kSwitchBit) != 0) {
      // Without a different pending markup the request stays on the target, yet the switch bit is
      // still used up and blocked is still cleared.
      if (player->pendingLedgeMarkup != nullptr && player->pendingLedgeMarkup != target) {
        request.markup = player->pendingLedgeMarkup;
        request.position = player->pendingLedgeParameter;
        request.switchMarkup = 1;
      }
      bits &= ~markup_contact::kSwitchBit;
      request.blocked = 0;
    }
  }
  // The request is sent even when evaluation is off. The angles and the contact result read the
  // target and attach parameter afresh, so they follow this update.
  GetMarkupContactProbes().UpdateTargetAttachment(request);
  UpdateAngles(ctx);
  if (evaluate) Evaluate(ctx);
}

void MarkupContact::ResetContact(StateControl* ctx) {
  ctx->work.markup.contactFrame.SetIdentity();
  // Going through SetResult keeps the result from before the reset in previousContactResult. The
  // frame is reset even without a player.
  if (Player* player = activity::PlayerOf(ctx)) markup_contact::SetResult(*player, kNoContact);
}

void MarkupContact_StoreAttachPoint_Exit(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  const Markup* target = player != nullptr ? player->GetTarget() : nullptr;
  if (target == nullptr || !activity::ReadBool(ctx, markup_contact::kEntryStoreAttachPoint, false)) return;
  // The parameter is input and output at once, so the stored point and parameter are updated as a
  // pair.
  player->attachPoint = ComputeAttachPoint(*target, player->attachParameter, &player->attachParameter);
}

void MarkupContact_PreEvaluate(StateControl* ctx) { MarkupContact::EvaluateUnlessDone(ctx); }

void MarkupContact_Reset_Exit(StateControl* ctx) { MarkupContact::ResetContact(ctx); }

void MarkupContact_Target_Enter(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  // The returned answer is dropped; what counts is the frame, the clear byte and whatever the
  // probes record. A null target ends inside the call.
  if (player != nullptr) MarkupContact::EvaluateAtFraction(player->GetTarget(), player->attachParameter, ctx);
}

void MarkupContact_Target_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  // Remotely controlled players skip the test. This also applies when AttachCallback calls this
  // function.
  if (player == nullptr || player->controlKind == Player::kControlRemote) return;
  MarkupContact::EvaluateAttach(player->GetTarget(), player->attachPoint, player->attachParameter, ctx);
}

void MarkupContact_GrabLink_Enter(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  const MarkupLink& grab = player->locomotion.grabLink;
  MarkupContact::EvaluateAtFraction(grab.markup, grab.position, ctx);
}

void MarkupContact_GrabLink_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  const MarkupLink& grab = player->locomotion.grabLink;
  MarkupContact::EvaluateAttach(grab.markup, grab.point, grab.position, ctx);
}

void MarkupContact_AttachPending_Exit(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  TargetRequest request;
  player->FillTargetRequest(&request);
  // These two fields override what FillTargetRequest wrote, so they must be set after it.
  request.markup = player->pendingLedgeMarkup;
  request.position = player->pendingLedgeParameter;
  MarkupContactProbes& probes = GetMarkupContactProbes();
  probes.AttachToMarkup(request);
  // Her stick now reads along the segment she holds.
  const Markup* target = player->GetTarget();
  Vector3 first, second;
  if (target == nullptr || !target->GetSegment(MarkupGeometry::SegmentOf(player->attachParameter), &first, &second))
    return;
  const Vector3 up = {0.0f, 0.0f, 1.0f, 0.0f};
  const Vector3 along = activity::NormalOrZero(activity::Sub(second, first));
  Matrix frame;
  // For a segment along (1, 0, 0) the second axis is (0, 1, 0). Vertical input axes stay upright
  // even when the segment slopes, since `up` is used as it is.
  frame.Build(along, activity::NormalOrZero(Cross(up, along)), up, player->attachPoint);
  probes.SetMoveInputFrame(*ctx->owner, frame);
}

void MarkupContact_Attach_PreEnter(StateControl* ctx) {
  if (activity::ReadBool(ctx, markup_contact::kEntryEvaluate, false)) MarkupContact::EvaluateUnlessDone(ctx);
  MarkupContact::UpdateAngles(ctx);
}

void MarkupContact_Attach_Enter(StateControl* ctx) {
  // Installed before the early return, so attachments without evaluation also get their update.
  ctx->SetStateCallback(&MarkupContact::AttachCallback);
  MarkupWorkArea& work = ctx->work.markup;
  if (!activity::ReadBool(ctx, markup_contact::kEntryEvaluate, false)) {
    work.contactEvaluated = 0;
    return;
  }
  MarkupContact::EvaluateUnlessDone(ctx);
  // Old class bits are dropped first, so the new classification does not mix with those of an
  // earlier state.
  markup_contact::ClearClassBits(ctx);
  MarkupContact::Classify(ctx);
  if (Player* player = activity::PlayerOf(ctx)) {
    MarkupContact::EvaluateAtFraction(player->GetTarget(), player->attachParameter, ctx);
  }
  MarkupContact::UpdateAngles(ctx);
  // Set last, because with a target a value of 1 would make EvaluateUnlessDone above skip the
  // evaluation.
  work.contactEvaluated = 1;
}

void MarkupContact_Attach_Continue(StateControl* ctx) {
  ctx->SetStateCallback(&MarkupContact::AttachCallback);
  // Nothing is evaluated on the spot. A 1 holds back the pre-evaluation for a target, while the
  // callback does its own evaluation.
  ctx->work.markup.contactEvaluated = activity::ReadBool(ctx, markup_contact::kEntryEvaluate, false) ? 1 : 0;
}

void MarkupContact_Attach_Exit(StateControl* ctx) {
  if (activity::ReadBool(ctx, markup_contact::kEntryEvaluate, false)) {
    MarkupContact::ResetContact(ctx);
    markup_contact::ClearClassBits(ctx);
  }
  // The byte and the angles are cleared whether or not evaluation was on, since both the callback
  // and the enter path write angles in either case.
  ctx->work.markup.contactEvaluated = 0;
  markup_contact::SetAngles(*ctx->owner, 0.0f, 0.0f);
}

void MarkupContact_Hold_Enter(StateControl* ctx) {
  // The hold leaves contactEvaluated alone, so a later EvaluateUnlessDone may evaluate again.
  if (activity::ReadBool(ctx, markup_contact::kEntryEvaluate, true)) {
    MarkupContact::EvaluateUnlessDone(ctx);
    markup_contact::ClearClassBits(ctx);
    MarkupContact::Classify(ctx);
  }
  // The no-op state callback and the attach height of entry 135, as the hold continues.
  AttachOffset_Continue(ctx);
}

void MarkupContact_Hold_Exit(StateControl* ctx) {
  // The default has to match the one in the enter handler; otherwise a hold without this entry
  // would evaluate on entry and not be reset here.
  if (!activity::ReadBool(ctx, markup_contact::kEntryEvaluate, true)) return;
  MarkupContact::ResetContact(ctx);
  markup_contact::ClearClassBits(ctx);
}

}  // namespace zyn
