#pragma once
// The answer to the script natives' clear-save-data question: a yes starts the level
// afresh, a no keeps the player and loads the level in place of the current one.
//
//   helper.Ask("oceanvista");                           // blocks saves, busy until answered
//   ... the prompt calls helper.GetAnswerCallback() with (result, user) ...

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "game/shell/loop/GameFlowState.h"

namespace zyn {

class ClearSaveDataHelper {
 public:
  ClearSaveDataHelper();
  /// Remembers the level to load and blocks saves while the question is open.
  void Ask(const char* levelName);
  /// The prompt's completion: nonzero result starts the level afresh (kind 2), zero keeps
  /// the player (kind 4); both stop the level's sounds.
  void OnClearSaveDataDone(int result, int user);
  /// The callback to hand to the prompt.
  CallbackBase2P<void, int, int>* GetAnswerCallback() { return &callback_; }

  uint8_t busy = 0;
  char levelName[kLevelNameSize] = {};

 private:
  Callback2P<ClearSaveDataHelper, void, int, int> callback_;
};

}  // namespace zyn
