#include "engine/core/events/EventSystem.h"

#include "engine/core/events/EventWorld.h"
#include "engine/core/pools/ContainerObjMgr.h"

namespace zyn {
namespace {

EventManager* gEventManager = nullptr;
SystemObjectState* gSystemObjectState = nullptr;

// Creates and initialises the game render object unless it exists; false without one.
const GameRenderHooks* EnsureGameRender() {
  const GameRenderHooks* hooks = GetGameRenderHooks();
  if (hooks == nullptr) return nullptr;
  if (!hooks->exists()) hooks->createAndInitialize();
  return hooks;
}

}  // namespace

SystemObjectState& GetSystemObjectState() {
  if (gSystemObjectState == nullptr) gSystemObjectState = new SystemObjectState;
  return *gSystemObjectState;
}

EventManager* GetEventManager() { return gEventManager; }

void InitEventSystem() {
  if (gEventManager == nullptr) gEventManager = new EventManager;
  GetContainerObjMgr();
  EnsureGameRender();
  GetSystemObjectState();
}

void ResetEventSystem(float frameTime) {
  SystemObjectState& state = GetSystemObjectState();
  state.frameCounter = 0;
  state.frameTime = frameTime;
}

void UpdateEventSystem(float frameTime, float secondValue) {
  SystemObjectState& state = GetSystemObjectState();
  ++state.frameCounter;
  state.frameTime = frameTime;
  if (gEventManager != nullptr) gEventManager->ProcessQueued();
  GetContainerObjMgr().ProcessAll();
  if (const GameRenderHooks* hooks = EnsureGameRender()) hooks->update(frameTime, secondValue);
}

int32_t DrawGameRender() {
  const GameRenderHooks* hooks = EnsureGameRender();
  return hooks != nullptr ? hooks->drawViews() : 0;
}

}  // namespace zyn
