#include "game/shell/loop/GameFlowState.h"

#include "engine/cinematic/CinematicHandler.h"

namespace zyn {

namespace {
GameFlowState g_gameFlowState;
}

void GameClockAccessor::SetFrameScale(float x) {
  state->gameFrameScale = x;
  state->gameFrameScaleX4096 = x * 4096.0f;
}

float GameClockAccessor::GetFrameScale() const { return state->gameFrameScale; }

void GameClockAccessor::SaveFrameScale() { savedFrameScale = state->gameFrameScale; }

void GameClockAccessor::RestoreFrameScale() { SetFrameScale(savedFrameScale); }

void GameClockAccessor::Init() {
  SetFrameScale(1.0f);
  state->timeMultiplier = 0x1000;
  state->rawFrameScale = 1.0f;
  state->frameScale = 1.0f;
  savedFrameScale = 1.0f;
}

GameFlowState& GetGameFlowState() {
  if (g_gameFlowState.clockAccessor.state == nullptr) g_gameFlowState.clockAccessor.state = &g_gameFlowState;
  return g_gameFlowState;
}

void ResetGameFlowState() {
  g_gameFlowState = GameFlowState();
  g_gameFlowState.clockAccessor.state = &g_gameFlowState;
}

bool IsCinematicActive() {
  const CinematicHandler* handler = g_gameFlowState.cinematicHandler;
  return handler != nullptr && handler->IsActive(false);
}

}  // namespace zyn
