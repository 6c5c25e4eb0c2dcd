/*
 * Each call finds the replicated player bound to the instance and forwards to it, holding no state
 * beyond the reference to the earlier network. Without a replicated player, queries answer false
 * or null and sends do nothing; they are not passed on to others_. The frame step is split by
 * role: StepReplica yields a position for duplicas only, while StepMaster hands the frame time to
 * UpdateMaster.
 */
#include "game/net/character/NetPlayerNetwork.h"

#include "engine/instance/Instance.h"
#include "game/net/character/NetPlayer.h"
#include "game/net/character/PlayerNetProperties.h"

namespace zyn {
bool NetPlayerNetwork::HasNetPlayer(Instance& player) { return NetPlayer::OfInstance(player) != nullptr; }

// Both entries are written only when the result is true; on false the caller's array is left as it
// was.
bool NetPlayerNetwork::ReplicatedTruths(Instance& player, bool truths[2]) {
  const NetPlayer* net = NetPlayer::OfInstance(player);
  if (net == nullptr) return false;
  truths[0] = net->ReadStateControlBool(kPositionDrivenProperty);
  truths[1] = net->ReadStateControlBool(kRotationDrivenProperty);
  return true;
}

bool NetPlayerNetwork::ReplicatedGait(Instance& player, uint8_t* gait) {
  const NetPlayer* net = NetPlayer::OfInstance(player);
  if (net == nullptr) return false;
  *gait = static_cast<uint8_t>(net->m_dsAnimGraphRTValues.m_graphGoalStateBySpeed);
  return true;
}

void NetPlayerNetwork::SetReplicatedGait(Instance& player, uint8_t gait) {
  if (NetPlayer* net = NetPlayer::OfInstance(player)) net->SetGraphGoalState(NetPlayer::kGoalStateBySpeed, gait);
}

void NetPlayerNetwork::SendInputAction(Instance& player) {
  if (NetPlayer* net = NetPlayer::OfInstance(player)) net->SendInputActions();
}

void NetPlayerNetwork::SendYawOffset(Instance& player, int16_t offset) {
  if (NetPlayer* net = NetPlayer::OfInstance(player)) net->SetRotatedAimYaw(offset);
}

// The null test comes first, so without a replicated player `offset` stays unwritten.
bool NetPlayerNetwork::TakeChangedYawOffset(Instance& player, int16_t* offset) {
  NetPlayer* net = NetPlayer::OfInstance(player);
  return net != nullptr && net->TakeChangedRotatedAim(offset);
}

NetInstance* NetPlayerNetwork::FindNetPlayer(Instance& player) { return NetPlayer::OfInstance(player); }

bool NetPlayerNetwork::StepReplica(Instance& player, float /*frameStep*/, Vector3* position) {
  NetPlayer* net = NetPlayer::OfInstance(player);
  // A master drives its own position, so it gets false here and `position` is not touched.
  if (net == nullptr || net->IsADuplicationMaster()) return false;
  return net->ReplicatedPosition(position);
}

void NetPlayerNetwork::StepMaster(Instance& player, float frameStep) {
  if (NetPlayer* net = NetPlayer::OfInstance(player)) net->UpdateMaster(frameStep);
}

bool NetPlayerNetwork::NamesNetPlayer(uint32_t handle) { return NetPlayer::Resolve(handle) != nullptr; }

}  // namespace zyn
