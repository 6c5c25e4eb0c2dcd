#include "game/shell/outfit/OutfitManager.h"

namespace zyn {

OutfitManager& GetOutfitManager() {
  static OutfitManager manager;  // main thread only
  return manager;
}

}  // namespace zyn
