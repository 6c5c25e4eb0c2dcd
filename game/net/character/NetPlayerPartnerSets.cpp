// The replicated player's partner, interaction, melee and HUD datasets.

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/net/character/NetPlayer.h"

namespace zyn {

void NetPlayer::SetCapturePoint(uint32_t handle) {
  m_dsCapturePointInfo.m_capturePointNetHandle = handle;
  Send(m_dsCapturePointInfo);
}

void NetPlayer::SetInjuredOnHealer(uint32_t handle) {
  // Away from the settled master the call leaves the local copy unchanged and sends nothing.
  if (!IsSettledMaster()) return;
  m_dsInjuredOnHealer.m_PlayerHandle = handle;
  Send(m_dsInjuredOnHealer);
}

void NetPlayer::SetLastHealerOnInjured(uint32_t handle) {
  if (!IsSettledMaster()) return;
  m_dsLastHealerOnInjured.m_PlayerHandle = handle;
  Send(m_dsLastHealerOnInjured);
}

void NetPlayer::PublishInteractionProfile(const Instance& instance, int16_t profileId) {
  // Zero means the instance has no network handle, so there is nothing other stations could find
  // it by.
  if (instance.netHandle == 0) return;
  SetInteractionProfile(instance.netHandle, profileId);
  Send(m_dsInteractionProfile);
}

// Handle and profile id keep their last values; only the active flag changes.
void NetPlayer::SetInteractionActive(bool active) {
  m_dsInteractionProfile.m_IsActive = active;
  Send(m_dsInteractionProfile);
}

// Only fills the dataset and marks it active; sending is left to the caller, as
// PublishInteractionProfile does.
void NetPlayer::SetInteractionProfile(uint32_t instanceHandle, int16_t profileId) {
  m_dsInteractionProfile.m_InstanceHandle = instanceHandle;
  m_dsInteractionProfile.m_ProfileID = profileId;
  m_dsInteractionProfile.m_IsActive = true;
}

void NetPlayer::SetMeleeVictim(uint32_t handle) {
  // Naming the same victim again sends nothing, so repeated calls cost no traffic.
  if (!IsSettledMaster() || handle == m_dsMeleeVictimHandle.m_Handle) return;
  m_dsMeleeVictimHandle.m_Handle = handle;
  Send(m_dsMeleeVictimHandle);
}

void NetPlayer::SetMeleeMove(int16_t moveIndex, const Instance* target) {
  m_meleeMove.iMoveIndex = moveIndex;
  // The field is signed, hence the cast; no target is sent as 0.
  m_meleeMove.iTargetHandle = static_cast<int32_t>(target != nullptr ? target->netHandle : 0);
  Send(m_meleeMove);
}

void NetPlayer::SetMeleeStruggle(float value) {
  m_meleeStruggle.fStruggleValue = value;
  Send(m_meleeStruggle);
}

void NetPlayer::SetRespawnDelayed(uint8_t delayed) {
  // Any nonzero byte becomes true before the comparison, so going from 1 to 2 is no change and is
  // not sent.
  const bool value = delayed != 0;
  if (value == m_uiInfo.m_isRespawnDelayedByPlayer) return;
  m_uiInfo.m_isRespawnDelayedByPlayer = value;
  Send(m_uiInfo);
}

}  // namespace zyn
