#pragma once
// The player's mode-request record: the mode she is in and the mode asked of her next. A
// request is kept only when it differs from the current mode; whoever switches her mode reads
// and settles it.
//
//   player->modeRequest.Request(28);

#include <cstdint>

namespace zyn {

struct PlayerModeRequest {
  /// Stores `mode` as the requested mode unless she is already in it.
  void Request(int32_t mode) {
    if (mode != current) requested = mode;
  }

  int32_t current = 0;
  int32_t requested = 0;
};

}  // namespace zyn
