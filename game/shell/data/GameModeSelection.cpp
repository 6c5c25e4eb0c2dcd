#include "game/shell/data/GameModeSelection.h"

namespace zyn {

namespace {
int32_t g_currentMode = -1;   // main thread only
int32_t g_selectedMap = -1;
}  // namespace

int32_t GetCurrentGameMode() { return g_currentMode; }
void SetCurrentGameMode(int32_t mode) { g_currentMode = mode; }
int32_t GetSelectedGameModeMap() { return g_selectedMap; }
void SetSelectedGameModeMap(int32_t map) { g_selectedMap = map; }

// Without the game-flow data no mode lists a map and no rules exist.
bool IsGameModeMap(int32_t /*mode*/, int32_t /*map*/) { return false; }
bool CurrentRulesHaveMainResource() { return false; }
void PreloadSelectedGameMode() {}
bool AreGameModeResourcesResident(bool /*skipMain*/) { return true; }
void ReleaseGameModeResources() {}
void PrepareGameModeRules() {}

}  // namespace zyn
