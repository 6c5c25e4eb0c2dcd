#pragma once
// The base-camp registry until the camps are built: it does nothing.

#include "game/ui/map/MissionObjectiveManager.h"

namespace zyn {

class LeastBaseCampRegistry final : public BaseCampRegistry {
 public:
  void Reset() override {}
  void Release() override {}
};

}  // namespace zyn
