/*
 * Drives the two timers as a pair: starts, stops and pauses go straight to them, while the frame's
 * Tick first lets both bring their display deadlines up to date and then picks which countdown is
 * on screen.
 */
#include "game/net/player/NetPlayerInactivity.h"

#include "game/net/player/NetPlayerInfo.h"

namespace zyn {

NetPlayerInactivity::NetPlayerInactivity() : NetPlayerInactivity(GetInactivityServices().GetLimits()) {}

NetPlayerInactivity::NetPlayerInactivity(const InactivityLimits& limits) : spawn_(limits), input_(limits) {}

void NetPlayerInactivity::SetOwner(const NetPlayerInfo* owner) {
  owner_ = owner;
  input_.SetOwner(owner);
}

void NetPlayerInactivity::Start(int32_t kind) {
  if (kind == kSpawn) {
    spawn_.Start();
  } else {
    input_.Start();
  }
}

void NetPlayerInactivity::Stop(int32_t kind) {
  if (kind == kSpawn) {
    spawn_.Stop();
  } else {
    input_.Stop();
  }
}

void NetPlayerInactivity::StopAll() {
  input_.Stop();
  spawn_.Stop();
}

void NetPlayerInactivity::SetPaused(bool paused) {
  paused_ = paused;
  input_.SetPaused(paused);
  spawn_.SetPaused(paused);
}

void NetPlayerInactivity::ShowOnly(NetInactivityTimer& shown, NetInactivityTimer& hidden) {
  hidden.HideCountdown();
  shown.UpdateCountdown();
}

void NetPlayerInactivity::Tick() {
  if (owner_ == nullptr || paused_ || !owner_->IsOwnedByLocalStation()) return;
  // A copy on the owner's station that is neither the settled master nor initialized yet is not
  // ticked.
  if (!owner_->IsSettledMaster() && !owner_->IsInitialized()) return;
  spawn_.Tick();
  input_.Tick();
  const bool inputDue = input_.HasDisplayDeadline();
  const bool spawnDue = spawn_.HasDisplayDeadline();
  // With 8000 ms left for input and 5000 for spawn, the spawn branch runs; without a spawn
  // deadline, input shows whatever its remaining time.
  if (inputDue && (!spawnDue || input_.GetRemaining() < spawn_.GetRemaining())) {
    ShowOnly(input_, spawn_);
  } else if (spawnDue) {
    ShowOnly(spawn_, input_);
  } else {
    input_.HideCountdown();
    spawn_.HideCountdown();
  }
}

}  // namespace zyn
