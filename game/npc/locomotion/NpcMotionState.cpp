/*
 * Carries an NPC's jump, link and mover-hold state between frames and passes its changes on to the
 * mover and the touched markups. A jump goes through TakeOff, then TickCountdown each frame, then
 * EndFlight, which share flightFlags, timeInAir and the two markup contacts. SetMoverHold keeps
 * its own bits in the same flightFlags byte, so these methods change single bits and leave the
 * rest. What reaches the NPC goes through owner and is skipped or answered with a default while
 * owner is null.
 */
#include "game/npc/locomotion/NpcMotionState.h"

#include "bfx/planner/links/LinkCreation.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/navigation/NavMover.h"
#include "engine/script/natives/world/MarkupTouches.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/locomotion/NpcLocomotionEntries.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/npc/statecontrol/NpcStateEntries.h"
#include "game/player/statecontrol/StateControl.h"

namespace {

constexpr int32_t kDefaultCount = 5;
constexpr int32_t kPairSecond = 33;
/// The ground probe: its reach along the direction, its depth below the point, its filter.
constexpr float kGroundProbeReach = 50.0f;
constexpr float kGroundProbeDepth = 50.0f;
constexpr uint32_t kGroundProbeFlags = 0x24108B;

}  // namespace

// Leaves owner, chain, the links, the contacts, flightFlags and timeInAir as they are, so a
// countdown already running survives it.
void NpcMotionState::Init() {
  for (NpcMotionSlot& slot : slots) slot = {};
  kind = kDefaultKind;
  indices[0] = indices[1] = -1;
  scale = 1.0f;
  count = kDefaultCount;
  for (int32_t(&pair)[2] : pairs) {
    pair[0] = 0;
    pair[1] = kPairSecond;
  }
  mode = 1;
  workCount = 0;
  for (uint32_t& entry : work) entry = 0;
  firstChannelKind = 0;
  flags = 0;
  linkFlags = 0;
}

void NavScratch::Init() {
  for (bfx::AreaHandle& area : areas) area.Reset();
  unitId = -1;
  index = -1;
}

const zyn::Markup* NpcMarkupChain::Neighbour(bool forward) const {
  // The test against kMost keeps the index inside the array even if count is too large. With count
  // 3 and current 2, forward gives 3 and so null, while backward gives markups[1].
  if (current < 0 || static_cast<uint32_t>(current) >= count || count > kMost) return nullptr;
  const int32_t next = forward ? current + 1 : current - 1;
  return next >= 0 && static_cast<uint32_t>(next) < count ? markups[next] : nullptr;
}

// The ends and the byte keep their old contents, so whether a link is held has to be read from its
// handle.
void NpcLinkTraversal::Release() {
  for (bfx::AreaHandle& area : areas) area.Reset();
  link.Release();
}

zyn::NavMover* NpcMotionState::GetMover() const { return owner != nullptr ? owner->locomotion.mover.get() : nullptr; }

void NpcMotionState::TakeOff(float flightTicks) {
  timeInAir = flightTicks;
  flightFlags = static_cast<uint8_t>(flightFlags | kInFlight);
  zyn::Markup* left = contact.markup;
  // Emptied before the notification, so code reached from it finds no contact. Without an owner
  // the contact is dropped silently.
  contact.markup = nullptr;
  if (left != nullptr && owner != nullptr) zyn::OnMarkupTouch(left, owner->instance, false);
}

void NpcMotionState::TickCountdown(float frameTicks) {
  if ((flightFlags & kInFlight) == 0) return;
  timeInAir -= frameTicks;
  // Exactly 0 still counts as flying: 2 ticks counted down by 1 read 1, then 0, and the flight
  // ends on the third call. The contacts are left for EndFlight.
  if (timeInAir < 0.0f) {
    flightFlags = static_cast<uint8_t>(flightFlags & ~kInFlight);
    timeInAir = kNoFlight;
  }
}

void NpcMotionState::EndFlight() {
  flightFlags = static_cast<uint8_t>(flightFlags & ~kInFlight);
  timeInAir = kNoFlight;
  // Taken over even when null, which means landing on no markup. A contact still held here is
  // replaced without an end-of-touch call; TakeOff makes that one.
  contact = pendingContact;
  pendingContact.markup = nullptr;
  if (contact.markup != nullptr && owner != nullptr) zyn::OnMarkupTouch(contact.markup, owner->instance, true);
}

bool NpcMotionState::IsJumping() const {
  const zyn::StateControl* main =
      owner != nullptr && owner->stateControl != nullptr ? owner->stateControl->Controller(0) : nullptr;
  // A ready state control decides alone: if its request can't be read the answer is false,
  // whatever the mode says.
  if (main != nullptr && main->IsReady()) {
    int32_t request = 0;
    return main->GetPropertyInt(npc_entries::kCommandId, &request) &&
           (request == npc_locomotion_entries::kTurnFromMover || request == npc_locomotion_entries::kTurnInPlace);
  }
  return mode == kJumpMode;
}

bool NpcMotionState::OnStateFinished() {
  flags = static_cast<uint8_t>(flags | kStateFinished);
  const zyn::StateControl* main =
      owner != nullptr && owner->stateControl != nullptr ? owner->stateControl->Controller(0) : nullptr;
  if (main == nullptr || !main->IsReady()) return true;
  uint8_t read = 0;
  if (!main->GetPropertyBool(npc_entries::kFinishCompletesRequests, &read) || read != 0) owner->CompleteRequests();
  return true;
}

void NpcMotionState::SetMoverHold(bool flag) {
  if (((flightFlags & kHoldWanted) != 0) == flag) return;
  // Stored before the mover is looked up, so the wish is recorded even without one, and a repeated
  // call with the same flag does nothing.
  flightFlags = static_cast<uint8_t>(flag ? flightFlags | kHoldWanted : flightFlags & ~kHoldWanted);
  zyn::NavMover* mover = GetMover();
  if (mover == nullptr) return;
  // Holding ends in SetHold(true) on either path. The distinction matters on release, where a
  // valid link of type 0 gets ResumeJump instead of SetHold(false).
  bool onMover = !currentLink.link.IsValid();
  if (!onMover) {
    bfx::LinkDat data;
    bfx::GetLinkDat(currentLink.link, &data);
    onMover = data.m_type != 0;
  }
  if (onMover) {
    flightFlags = static_cast<uint8_t>(flightFlags | kHoldApplied);
    mover->SetHold(flag);
  } else if (flag) {
    mover->SetHold(true);
  } else {
    mover->ResumeJump();
  }
}

bool NpcMotionState::GroundProbe(const zyn::Vector3& direction, const zyn::Vector3& point, zyn::SimpleRayHit* hit) const {
  // With a unit direction (1, 0, 0) and the point (0, 0, 100), the ray runs from (50, 0, 50) to
  // (-50, 0, 50).
  const zyn::Vector3 along = zyn::MulVectorScalar(direction, kGroundProbeReach);
  const zyn::Vector3 from = {point.x + along.x, point.y + along.y, point.z + along.z - kGroundProbeDepth, 0.0f};
  const zyn::Vector3 to = {point.x - along.x, point.y - along.y, point.z - along.z - kGroundProbeDepth, 0.0f};
  zyn::SimpleRayHit scratch;
  return zyn::RayCastGameWorld(kGroundProbeFlags, from, to, hit != nullptr ? hit : &scratch,
                               owner != nullptr ? owner->instance : nullptr);
}

bool NpcMotionState::SolveJump(const NpcJumpRequest& jump, zyn::Vector3* out, float* outTime) const {
  if (owner == nullptr || owner->npcData == nullptr) return false;
  return SolveNpcJump(jump, owner->npcData->jumpGravity, out, outTime);
}
