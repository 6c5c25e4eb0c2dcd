// The replicated player's set-up and its frame: what the master sends after the game update
// and what a duplica applies before it.

#include <cmath>
#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/net/character/NetPlayer.h"
#include "game/net/character/NetPlayerBody.h"
#include "game/net/character/PlayerNetProperties.h"

namespace zyn {
namespace {

template <class Vector>
void Reserve(Vector& vector) {
  vector.Reserve(NetPlayer::kVectorReserve);
}

/// Fills a vector with `count` default elements, as a fresh master's element 116 must exist.
template <class Vector>
void FillDefaults(Vector& vector, uint32_t count) {
  // Clearing first makes the result exactly `count` elements, even if the vector already held
  // some.
  vector.Clear();
  for (uint32_t i = 0; i < count; ++i) vector.PushBack({});
}

}  // namespace

void NetPlayer::OnSetUp() {
  Reserve(m_dsInputActions.m_VecActive);
  Reserve(m_dsInputActions.m_VecAnalog);
  Reserve(m_dsInputActions.m_VecDirection);
  Reserve(m_dsStateControlPrimary.m_TransitionIndices);
  Reserve(m_dsStateControlSecondary.m_TransitionIndices);
  Reserve(m_persistentTraits.m_Traits);
  Reserve(m_transientTraits.m_Traits);
  Corvane::_DO_NetPlayer::OnSetUp();
}

// Gives a new master its starting values; CreateForLocalPlayer runs it before Publish. An id of -1
// stands for no markup, which PostUpdate tests before sending a markup T. The input vectors need
// their elements here because RecordInputAction only overwrites and never appends.
void NetPlayer::PrepareLocalMaster() {
  FillDefaults(m_dsInputActions.m_VecActive, kInputActionSlots);
  FillDefaults(m_dsInputActions.m_VecAnalog, kInputActionSlots);
  FillDefaults(m_dsInputActions.m_VecDirection, kInputActionSlots);
  m_dsMarkupID.m_ID = -1;
  m_dsMarkupID.m_IntroHandle = Corvane::DOHandle();
  m_dsMarkupID.m_TValue = 0.0f;
  rememberedT_ = m_dsMarkupT.m_Value;
  m_dsMarkupT.m_Value = 0.0f;
  markupSegments_ = -1;
  m_dsTargetMarkupID.m_ID = -1;
  m_dsTargetMarkupID.m_IntroHandle = Corvane::DOHandle();
  m_dsTargetMarkupID.m_TValue = 0.0f;
  m_dsTargetMarkupID.m_TimeToTarget = 0.0f;
  m_dsTargetMarkupID.m_MultiOutcomeResult = 0;
  m_dsTargetMarkupID.m_Tags = 0;
  m_dsPotentialJumpTargetMarkupID.m_ID = -1;
  m_dsCoverTargetMarkupID.m_ID = -1;
  m_dsAnimGraphRTValues.m_playerFacingGoalAngle = 0;
  m_dsCameraRotatedAim.m_yawOffset_FromFirstAim = 0;
  m_dsCover.m_Values = 0;
  m_dsInjuredOnHealer.m_PlayerHandle = 0;
  m_uiInfo.m_isRespawnDelayedByPlayer = false;
  m_dsSpawnOnFriend.m_hasSpawnedOnFriend = false;
  m_dsCapturePointInfo.m_capturePointNetHandle = 0;
  positionMode_ = kModeFree;
  previousMode_ = kModeFree;
}

bool NetPlayer::ReadStateControlBool(int16_t property) const {
  Instance* instance = GetGameInstance();
  // Starts as true, so a player without a character reads every property as true.
  bool value = true;
  if (instance != nullptr) GetNetPlayerBody().ReadStateBool(*instance, property, &value);
  return value;
}

void NetPlayer::UpdateMaster(float dt) {
  if (GetGameInstance() == nullptr || !IsSettledMaster()) return;
  const bool driven = ReadStateControlBool(kPositionDrivenProperty);
  // Compared before the remembered value is overwritten, so a change is seen for one frame only:
  // driven true, false, false gives `changed` on the second frame and not on the third.
  const bool changed = driven != lastPositionDriven_;
  lastPositionDriven_ = driven;
  if (driven) {
    Update(dt);
  } else {
    // While her state drives her the duplicas jump to each position that is sent.
    m_dsPos.SetExtrapolationState(Corvane::UpdateKind::kReset);
    if (changed) LateUpdate();
  }
  // Tested apart from the position, so the state can go out in a frame whose position isn't
  // driven.
  if (ReadStateControlBool(kRotationDrivenProperty)) SendState();
}

bool NetPlayer::ReplicatedPosition(Vector3* position) const {
  // On false the output isn't touched, so the caller must keep a position of its own. Masters,
  // modes other than the free one and characters whose position isn't driven all end here.
  if (IsADuplicationMaster() || positionMode_ != kModeFree || !ReadStateControlBool(kPositionDrivenProperty)) {
    return false;
  }
  *position = {m_dsPos.m_x, m_dsPos.m_y, m_dsPos.m_z, 0.0f};
  return true;
}

void NetPlayer::PostUpdate() {
  NetInstance::PostUpdate();
  if (GetGameInstance() == nullptr || !IsSettledMaster()) return;
  if (m_dsMarkupID.m_ID != -1) {
    // The rounded-up T names the segment: going from 1.2 to 1.9 gives 2 both times and slides,
    // while 1.9 to 2.1 gives 2 and 3 and resets. A T of exactly 2.0 still belongs to the lower
    // segment.
    const float t = GetMarkupT();
    // A new segment makes the duplicas jump there instead of sliding across segments.
    if (std::ceil(t) != std::ceil(rememberedT_)) m_dsMarkupT.SetExtrapolationState(Corvane::UpdateKind::kReset);
    Send(m_dsMarkupT);
    rememberedT_ = t;
    m_dsMarkupT.m_Value = t;
  }
  if (animValuesChanged_) {
    Send(m_dsAnimGraphRTValues);
    animValuesChanged_ = false;
  }
  if (combatStatusChanged_) {
    Send(m_dsCombatStatus);
    combatStatusChanged_ = false;
  }
  // Both trait sets go out together, whichever changed. The added marks are cleared after the
  // sends, so that they belong to this update and not to the next one.
  if (traitsChanged_) {
    Send(m_persistentTraits);
    Send(m_transientTraits);
    m_persistentTraits.m_bTraitAdded = false;
    m_transientTraits.m_bTraitAdded = false;
    traitsChanged_ = false;
  }
  if (cameraReset_) {
    // The reset has to precede the send below, which happens every frame, changed or not.
    m_dsCameraInformation.SetExtrapolationState(Corvane::UpdateKind::kReset);
    cameraReset_ = false;
  }
  Send(m_dsCameraInformation);
  if (rotatedAimChanged_) {
    Send(m_dsCameraRotatedAim);
    rotatedAimChanged_ = false;
  }
  if (!requests_.IsEmpty()) {
    // Filled as a bit mask by the queue: bit 0 for the primary set, bit 1 for the secondary. A
    // result of 3 sends both, 2 only the secondary.
    uint32_t sent = 0;
    requests_.Send(m_dsStateControlPrimary, m_dsStateControlSecondary, &sent);
    if ((sent & 1) != 0) Send(m_dsStateControlPrimary);
    if ((sent & 2) != 0) Send(m_dsStateControlSecondary);
  }
}

void NetPlayer::PreUpdate() {
  NetInstance::PreUpdate();
  if (GetGameInstance() == nullptr || IsADuplicationMaster()) return;
  // Runs once, in the first frame in which the duplica has a character. The return above leaves
  // the flag unset until then, so requests and traits that arrived earlier are still taken up.
  if (!traversalApplied_) {
    requests_.Receive(m_dsStateControlPrimary);
    requests_.Receive(m_dsStateControlSecondary);
    ApplyTraits();
    traversalApplied_ = true;
  }
  GetNetPlayerBody().SetCameraLeftShoulder(*GetGameInstance(), (m_dsCover.m_Values & kCoverLeftShoulder) != 0);
  ApplyStateControlRequests();
}

}  // namespace zyn
