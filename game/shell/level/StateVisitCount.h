#pragma once
// How often and how long a character was in one kind of state: fed once a frame with whether
// she is in it now, it counts the entries and the frames spent there.
//
//   zyn::StateVisitCount hang;
//   hang.Follow(first->StateHasEntry(first->currentState, 65));   // each frame

#include <cstdint>

namespace zyn {

struct StateVisitCount {
  bool on = false;
  uint32_t entered = 0;
  uint32_t frames = 0;

  void Follow(bool now) {
    if (now && !on) ++entered;
    if (now) ++frames;
    on = now;
  }
};

}  // namespace zyn
