// The dense probe of an idle NPC's animation: whether the body is blocked in its idle turn,
// judged from the layered player's probe layer and its two turn nodes, and the turn direction
// the animation reads.
#include <cmath>

#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/channels/AnimChannel.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"

namespace {

constexpr const char* kTurnDirectionVariable = "npc_denseprobe_turndirection";
// Integer division drops the remainder, so a rate of 30 would give 33 ms.
constexpr uint32_t kMsPerFrame = 1000 / kNpcFrameRate;

/// A track playing an animation.
bool Active(const zyn::AnimChannel& channel) {
  return channel.clip != nullptr && (channel.status & zyn::kChannelStopped) == 0;
}

/// The track of the layer whose animation is `node`, or -1.
int32_t TrackOf(const zyn::AnimLayer& layer, uint16_t node) {
  // The channel count is capped at the array's size, so the search cannot run past the array.
  const uint32_t count = layer.channelCount < layer.channels.size() ? layer.channelCount
                                                                    : static_cast<uint32_t>(layer.channels.size());
  for (uint32_t i = 0; i < count; ++i)
    if (layer.channels[i].clip != nullptr && layer.channels[i].row == static_cast<int16_t>(node))
      return static_cast<int32_t>(i);
  return -1;
}

// Track -1 becomes a huge index after the cast, so a missing track weighs 0.
float WeightOf(const zyn::AnimLayer& layer, int32_t track) {
  return static_cast<size_t>(track) < layer.weights.size() ? layer.weights[static_cast<size_t>(track)] : 0.0f;
}

}  // namespace

// A turn already under way counts whatever its angle. Without a definition the limit is 0, so any
// nonzero angle is beyond it.
bool NpcComponent::IsTurnBeyondLimit() const {
  if (IsTurning()) return true;
  const float limit = npcData != nullptr ? npcData->locomotion.turnInPlaceThreshold : 0.0f;
  return std::fabs(locomotion.turnAngle) > limit;
}

bool NpcComponent::UpdateProbeBlocked() {
  if (instance == nullptr || npcData == nullptr) return false;
  zyn::AnimComponent* player = zyn::FindLayeredInstance(*instance);
  if (player == nullptr || npcData->probeLayer < 0 ||
      static_cast<uint32_t>(npcData->probeLayer) >= player->LayerCount())
    return false;
  const zyn::AnimLayer& layer = *player->GetLayer(static_cast<uint32_t>(npcData->probeLayer));
  if (layer.currentChannel >= layer.channels.size() || layer.channels[layer.currentChannel].clip == nullptr) return false;
  const uint32_t now = NpcNow();
  // The unsigned difference stays right when the clock wraps, and the 64-bit product keeps a large
  // frame count from overflowing.
  if (static_cast<uint64_t>(now - probeTime) < static_cast<uint64_t>(npcData->probeFrames) * kMsPerFrame) return false;

  const bool currentActive = Active(layer.channels[layer.currentChannel]);
  const int32_t a = TrackOf(layer, npcData->probeNodes[0]);
  const int32_t b = TrackOf(layer, npcData->probeNodes[1]);
  const bool bothPresent = a >= 0 && b >= 0;
  bool blocked = probeBlocked;
  if (IsTurnBeyondLimit()) {
    blocked = false;
  } else if (bothPresent) {
    // The count gives hysteresis. Current channel playing plus one turn node blocks; current
    // stopped with at most one turn node playing clears; current playing alone, or stopped while
    // both turn nodes play, keeps the old answer. The current channel may itself be a turn node
    // and then counts twice.
    const int32_t count = (currentActive ? 1 : 0) + (Active(layer.channels[static_cast<size_t>(a)]) ? 1 : 0) +
                          (Active(layer.channels[static_cast<size_t>(b)]) ? 1 : 0);
    if (currentActive && count >= 2) blocked = true;
    if (!currentActive && count < 2) blocked = false;
  } else {
    blocked = currentActive;
  }

  float direction = 0.0f;
  if (currentActive && bothPresent) {
    const bool aActive = Active(layer.channels[static_cast<size_t>(a)]);
    const bool bActive = Active(layer.channels[static_cast<size_t>(b)]);
    // With both turn nodes playing, weights of 0.3 for the first and 0.7 for the second give -1,
    // and the reverse gives 1. If neither plays, the result is 1.
    direction = aActive && (!bActive || WeightOf(layer, b) >= WeightOf(layer, a)) ? -1.0f : 1.0f;
  }
  // Written before the early return below, so the animation gets a fresh direction even when the
  // blocked state does not change.
  zyn::VariableRef(instance->handle, kTurnDirectionVariable).SetFloat(direction);

  // A change is dropped while the body turns faster than the limit. The time is stamped only on an
  // accepted change, so the interval spaces changes, not probes, and true means the state has just
  // flipped.
  if (blocked == probeBlocked || std::fabs(locomotion.measuredTurnRate) > static_cast<float>(npcData->probeTurnRateLimit))
    return false;
  probeBlocked = blocked;
  probeTime = now;
  return true;
}
