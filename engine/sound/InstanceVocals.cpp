#include "engine/sound/InstanceVocals.h"

namespace zyn {

ServiceSlot<InstanceVocals>& InstanceVocalsSlot() {
  static LeastInstanceVocals least;
  static ServiceSlot<InstanceVocals> slot(least);
  return slot;
}

}  // namespace zyn
