/*
 * Passes a local player's input actions to her NetPlayer, which records them one by one and sends
 * them on Send. The tracker reaches the sink through the installed lookup, which answers null
 * unless the owner has a settled master.
 */
#include "game/shell/loop/NetPlayerInputSink.h"

#include <cstdint>
#include <optional>

#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "game/net/character/NetPlayer.h"

namespace zyn {

void NetPlayerInputSink::SetAction(int index, bool down, float value, const float direction[4]) {
  // Dropped before the cast, where -1 would become 4294967295.
  if (index < 0) return;
  player_.RecordInputAction(static_cast<uint32_t>(index), down, value,
                            {direction[0], direction[1], direction[2], 0.0f});
}

void NetPlayerInputSink::Send() { player_.SendInputActions(); }

InputActionNetSink* FindNetPlayerInputSink(Instance* owner) {
  NetPlayer* player = owner != nullptr ? NetPlayer::OfInstance(*owner) : nullptr;
  if (player == nullptr || !player->IsSettledMaster()) return nullptr;
  // One frame's pass uses the sink it was given; the next lookup binds it again.
  static std::optional<NetPlayerInputSink> sink;
  // Replaces the previous sink in the same storage.
  sink.emplace(*player);
  return &*sink;
}

void InstallNetPlayerInputSink() { InputActionTracker::SetNetworkPlayerLookup(&FindNetPlayerInputSink); }

}  // namespace zyn
