#pragma once
// What the menu manager attaches to every movie it opens: the movie's id, a word, and a Flash
// value that a closing movie leaves behind (the answer of a confirmation movie). Kept by the
// movie's live id, so a movie the Flash manager let go has none.

#include <cstdint>

#include "platform/flash/KitValue.h"

namespace zyn {

struct ScaleformUserData {
  uint32_t instanceId = 0;  ///< the movie instance's live id
  int32_t movieId = 0;
  uint32_t word = 0;
  flashkit::Value value;  ///< undefined until set

  /// The word back to 0 and the value undefined.
  void Reset() {
    word = 0;
    value = flashkit::Value();
  }
};

}  // namespace zyn
