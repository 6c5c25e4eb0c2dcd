/*
 * Answers the progression code with the level table of whichever game mode is current at the call,
 * so the answer follows a change of mode.
 */
#include "game/shell/loop/GameProgressionServices.h"

#include "game/player/services/network/ProgressionServices.h"
#include "game/shell/data/GlobalGameFlow.h"

namespace zyn {
namespace {

class GameProgressionServices final : public LeastProgressionServices {
 public:
  ProgressionLevelTable GetLevelTable() override {
    const GameModeEntry* entry = GetCurrentGameModeEntry();
    // A missing entry and an empty table give the same default result, leaving callers a single
    // no-levels case.
    if (entry == nullptr || entry->levels.count == 0) return {};
    return {entry->levels.entries.Get(), entry->levels.count};
  }
};

}  // namespace

ProgressionServices& GetGameProgressionServices() {
  static GameProgressionServices services;
  return services;
}

void InstallGameProgressionServices() { ProgressionServicesSlot().Install(GetGameProgressionServices()); }

}  // namespace zyn
