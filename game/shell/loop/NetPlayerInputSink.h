#pragma once
// The input tracker's network side over the player's replicated player: each frame's local
// actions are recorded on her NetPlayer master (only action 116 is kept) and sent when one
// changed. Installed with the game's network.
//
//   zyn::InstallNetPlayerInputSink();   // the tracker's lookup finds the master of an owner

#include "game/shell/input/InputActionTracker.h"

namespace zyn {

class NetPlayer;

class NetPlayerInputSink final : public InputActionNetSink {
 public:
  explicit NetPlayerInputSink(NetPlayer& player) : player_(player) {}
  void SetAction(int index, bool down, float value, const float direction[4]) override;
  void Send() override;

 private:
  NetPlayer& player_;
};

/// The owner's replicated player's sink while this station holds its settled master; null
/// otherwise (no session, a duplica, a pending operation).
InputActionNetSink* FindNetPlayerInputSink(Instance* owner);
/// Makes FindNetPlayerInputSink the input tracker's network lookup.
void InstallNetPlayerInputSink();

}  // namespace zyn
