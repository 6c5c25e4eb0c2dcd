#include "game/player/PlayerProfile.h"

namespace zyn {

PlayerProfile& GetCurrentPlayerProfile() {
  static PlayerProfile profile;  // main thread only
  return profile;
}

}  // namespace zyn
