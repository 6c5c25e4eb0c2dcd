#pragma once
// The natives of the script's view of the player list ("multiplayerdata"): how many players
// there are, the script object of the player at an index (which is how a script reaches the
// local player, who is born at her start point rather than from a placement of her own), the
// player nearest a position or an instance, and a wait for the first player.
//
//   zyn::InstallBuiltNatives("NtMultiPlayerData", zyn::MultiPlayerDataNatives());

#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/values/ScriptSequence.h"

namespace zyn {

/// Waits while the player list is empty.
class MultiPlayerIsNotLoadedSequence final : public ScriptSequence {
 public:
  const char* GetTypeName() const override { return "ScriptMultiPlayerIsNotLoadedSequence"; }
  bool IsPending() const override;
  void Stop() override { active_ = false; }
  void Update(float) override {}

 private:
  bool active_ = true;
};

/// Natives 0 (player count), 1 (the script object of the player at an index), 2 and 3 (the
/// player nearest a position, or an instance reference) and 4 (the wait for a first player).
std::span<const BuiltNative> MultiPlayerDataNatives();

}  // namespace zyn
