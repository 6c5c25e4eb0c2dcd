#pragma once
// The game modes quick match draws from: every mode the matchmaking services give a positive
// weight, each owning the range [sum, sum + weight − 1] of the running sum. A draw takes the
// shared stream's next number modulo the total; drawing without repetition removes the mode
// drawn. An empty list draws kEmptyListMode.
//
//   zyn::WeightedGameModes modes;
//   modes.Build();
//   const uint32_t mode = modes.DrawWithoutRepetition();

#include <cstdint>

#include "game/net/session/matching/MatchmakingServices.h"

namespace zyn {

class WeightedGameModes {
 public:
  /// The most modes the list keeps.
  static constexpr uint32_t kCapacity = 32;
  /// The mode an empty list gives.
  static constexpr uint32_t kEmptyListMode = 2;

  /// Takes the modes with a positive weight from the matchmaking services.
  void Build();
  void Clear() { count_ = 0; }
  /// A mode by weight (the list stays).
  uint32_t Draw();
  /// A mode by weight, then removed from the list.
  uint32_t DrawWithoutRepetition();
  bool IsEmpty() const { return count_ == 0; }
  uint32_t GetCount() const { return count_; }
  /// The sum of the weights.
  uint32_t GetTotalWeight() const;

 private:
  /// The index of the mode whose range holds a fresh draw (the list is not empty).
  uint32_t DrawIndex();

  GameModeWeight modes_[kCapacity];
  uint32_t count_ = 0;
};

}  // namespace zyn
