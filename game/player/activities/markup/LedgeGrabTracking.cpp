/*
 * Keeps her grab, secondary and cover links in step with the markup that the link prediction
 * proposes. The handlers pass their own call to a shared routine, which compares it with two
 * selector entries and refreshes the links chosen for that call; Update has its own path, where
 * the secondary and cover links take turns. Refreshed secondary and cover links are passed on for
 * replication. The remaining handlers copy or replicate the grab link and send a point projected
 * along the secondary link as a message.
 */
#include "game/player/activities/markup/LedgeGrabTracking.h"

#include <bit>
#include <cmath>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/movement/PlayerFall.h"
#include "game/player/activities/HudPrompts.h"
#include "game/player/services/world/MarkupLinkPrediction.h"
#include "game/player/services/network/PlayerLinkNetwork.h"
#include "game/player/services/world/PlayerLocomotionWorld.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/services/network/PlayerNetwork.h"

namespace zyn {

namespace ledge_grab {

constexpr int16_t kGrabSelector = 163;
constexpr int16_t kSecondarySelector = 164;
constexpr int16_t kResetFallReference = 243;

// The handler calls a refresh selector can name.
enum Call : uint32_t { kPreEnter = 1, kEnter = 2, kContinue = 4, kUpdate = 8, kExit = 16 };

// Selector values 592 to 600 and the calls each refreshes at.
constexpr int32_t kFirstSelector = 592;
constexpr uint32_t kSelectorCalls[] = {
    kPreEnter | kUpdate,    // 592
    kPreEnter | kExit,      // 593
    kEnter | kContinue,     // 594
    kEnter | kExit,         // 595
    kPreEnter,              // 596
    kEnter,                 // 597
    kUpdate,                // 598
    kExit,                  // 599
    kContinue,              // 600
};

// Selector 593 gives index 1, which refreshes at PreEnter and Exit. A missing entry reads as 0,
// and 0 - 592 turns into a huge unsigned index, so the bound test rejects it together with values
// above 600.
bool Selects(const StateControl* ctx, int16_t selector, Call call) {
  const uint32_t index = static_cast<uint32_t>(activity::ReadInt(ctx, selector, 0) - kFirstSelector);
  return index < sizeof kSelectorCalls / sizeof kSelectorCalls[0] && (kSelectorCalls[index] & call) != 0;
}

bool Refresh(Instance& owner, MarkupLink& link, const PredictionRequest* request) {
  return GetMarkupLinkPrediction().UpdateLink(owner, link, request);
}

// The cover link refreshed and replicated; cleared when it no longer holds.
void RefreshCoverLink(Instance& owner, PlayerLocomotion& links, bool onlyWithNetworkObject) {
  const bool held = Refresh(owner, links.coverLink, links.coverRequest);
  // The flag holds back only the replication; a link that failed is cleared locally either way. A
  // failed link is replicated as null.
  if (!onlyWithNetworkObject || GetPlayerNetwork().HasNetPlayer(owner)) {
    GetPlayerLinkNetwork().ReplicateCoverLink(owner, held ? &links.coverLink : nullptr);
  }
  if (!held) links.coverLink.Clear();
}

// The work shared by all calls except Update. The secondary link is replicated here only when its
// refresh succeeded, so a failure sends nothing, whereas Update sends null.
void RefreshAtCall(StateControl* ctx, Call call) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  PlayerLocomotion& links = player->locomotion;
  // Exit never resets the fall reference. At the other calls the reset comes before the refresh,
  // and only if a selector names the call.
  const bool reset = call != kExit && activity::ReadBool(ctx, kResetFallReference, false);
  if (Selects(ctx, kGrabSelector, call)) {
    if (reset) PlayerFall::ResetReference(ctx);
    Refresh(owner, links.grabLink, links.grabRequest);
  }
  if (Selects(ctx, kSecondarySelector, call)) {
    if (reset) PlayerFall::ResetReference(ctx);
    if (Refresh(owner, links.secondaryLink, links.secondaryRequest) &&
        GetPlayerNetwork().HasNetPlayer(owner)) {
      GetPlayerLinkNetwork().ReplicateLink(owner, &links.secondaryLink);
    }
  }
  // The cover link depends on no selector here: a pending cover request is enough at Enter and
  // Continue.
  if ((call == kEnter || call == kContinue) && links.coverRequest != nullptr) RefreshCoverLink(owner, links, true);
}

}  // namespace ledge_grab

using namespace ledge_grab;

void LedgeGrab_PreEnter(StateControl* ctx) { RefreshAtCall(ctx, kPreEnter); }
void LedgeGrab_Enter(StateControl* ctx) { RefreshAtCall(ctx, kEnter); }
void LedgeGrab_Continue(StateControl* ctx) { RefreshAtCall(ctx, kContinue); }
void LedgeGrab_Exit(StateControl* ctx) { RefreshAtCall(ctx, kExit); }

void LedgeGrab_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  PlayerLocomotion& links = player->locomotion;
  if (Selects(ctx, kGrabSelector, kUpdate)) Refresh(owner, links.grabLink, links.grabRequest);
  // The secondary selector also gates the cover link during Update, so without it neither of them
  // is refreshed.
  if (!Selects(ctx, kSecondarySelector, kUpdate)) return;
  // With both requests the game clock's parity picks the link refreshed this frame.
  const bool secondaryTurn =
      links.coverRequest == nullptr ||
      (links.secondaryRequest != nullptr && GetShellNeighbour().GameClockMs() % 2 == 0);
  // With both requests pending, a clock of 1000 ms picks the secondary link and 1033 ms the cover
  // link. A cover request alone always gets the turn.
  if (secondaryTurn) {
    const bool held = Refresh(owner, links.secondaryLink, links.secondaryRequest);
    GetPlayerLinkNetwork().ReplicateLink(owner, held ? &links.secondaryLink : nullptr);
    return;
  }
  RefreshCoverLink(owner, links, false);
}

void LedgeGrabPrompts_Enter(StateControl* ctx) {
  LedgeGrab_Enter(ctx);
  LedgePrompts_End(ctx);
}

// The links are refreshed first, so the prompts are updated after this frame's tracking.
void LedgeGrabPrompts_Update(StateControl* ctx) {
  LedgeGrab_Update(ctx);
  LedgePrompts_Update(ctx);
}

void LedgeGrabPrompts_Exit(StateControl* ctx) {
  LedgeGrab_Exit(ctx);
  LedgePrompts_End(ctx);
}

void CopyGrabLink_PreEnter(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  player->locomotion.secondaryLink = player->locomotion.grabLink;
  GetPlayerLinkNetwork().SyncSecondaryLink(*ctx->owner, player->locomotion.secondaryLink);
}

// Does nothing for an owner without a network player. The grab link is replicated first and the
// replicated link applied afterwards.
void ReplicateGrabLink_PreEnter(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  if (!GetPlayerNetwork().HasNetPlayer(owner)) return;
  GetPlayerLinkNetwork().ReplicateGrabLink(owner, &player->locomotion.grabLink);
  GetPlayerLinkNetwork().ApplyReplicatedLink(owner);
}

namespace ledge_grab {

constexpr float kProjectionLength = 500.0f;
constexpr float kZeroComponent = 1.0f / 16384.0f;
constexpr uint32_t kProjectionRayMask = 0x2418C7;
constexpr EventId kProjectedPointMessage = 0xC4492450u;
constexpr EventId kProjectionEndMessage = 0xBC78DE55u;
constexpr uint32_t kProjectedPointWord = 0x4C7A01F4u;

bool IsZero(const Vector3& v) {
  return std::fabs(v.x) <= kZeroComponent && std::fabs(v.y) <= kZeroComponent && std::fabs(v.z) <= kZeroComponent;
}

// The offset from her attach point along the link for its markup type; false: no projection.
bool ProjectionOffset(const Player& player, const MarkupLink& link, Vector3* d) {
  *d = activity::NormalOrZero(*d);
  // A link without markup counts as type 0 and takes the default branch, which keeps the direction
  // at unit length.
  const int32_t type = link.markup != nullptr ? link.markup->GetTypeByte() : 0;
  switch (type) {
    case 7:
    case 8:
    case 33:
      // The height is dropped after normalizing and the length is not restored: (0.6, 0, 0.8)
      // becomes (300, 0, 0), not a full 500.
      d->z = 0.0f;
      *d = activity::Scale(*d, kProjectionLength);
      return true;
    // The link's own direction is ignored; her attach direction is used instead.
    case 9:
      *d = activity::Scale(player.attachDirection, kProjectionLength);
      return true;
    case 10:
      d->x = 0.0f;
      *d = activity::Scale(*d, kProjectionLength);
      return true;
    case 49:
    case 62:
      return false;
    default:
      return true;
  }
}

}  // namespace ledge_grab

void ProjectAlongLink_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  const MarkupLink& link = player->locomotion.secondaryLink;
  const Markup* target = activity::TargetMarkup(*player);
  const Markup* live = link.LiveMarkup();
  // A live markup other than her current target means the link belongs elsewhere. A link with no
  // live markup goes on with the target alone.
  if (live != nullptr && live != target) return;
  if (target == nullptr) return;
  Vector3 d = link.jumpVelocity;
  // Tested before normalizing, because a velocity this small gives no usable direction.
  if (IsZero(d)) return;
  if (!ProjectionOffset(*player, link, &d)) return;
  Instance& owner = *ctx->owner;
  Vector3 point = activity::AddScaled(player->attachPoint, d, 1.0f);
  Vector3 hit;
  // A hit shortens the projection to the point where the ray met something. It replaces the whole
  // vector, so the fourth word has to be written afterwards.
  if (GetPlayerLocomotionWorld().CastRay(owner, player->attachPoint, point, kProjectionRayMask, &hit)) point = hit;
  // The word travels unchanged as the point's fourth word.
  point.w = std::bit_cast<float>(kProjectedPointWord);
  if (EventManager* events = GetEventManager()) {
    // The message carries the address of a local that ends with this function, so a receiver has
    // to copy the point during the call.
    events->SendMessage(&owner, kProjectedPointMessage, reinterpret_cast<uintptr_t>(&point));
  }
}

// Sent without checking for a player or whether a point was ever projected, so a receiver can get
// an end with no point before it.
void ProjectAlongLink_Exit(StateControl* ctx) {
  if (EventManager* events = GetEventManager()) events->SendMessage(ctx->owner, kProjectionEndMessage, 0);
}

}  // namespace zyn
