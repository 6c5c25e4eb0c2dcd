#include "game/shell/data/GameMode.h"

namespace zyn {

namespace {
int32_t g_currentMode = 0;  // main thread only
}  // namespace

int32_t GetCurrentGameMode() { return g_currentMode; }
void SetCurrentGameMode(int32_t mode) { g_currentMode = mode; }

}  // namespace zyn
