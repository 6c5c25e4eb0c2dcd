/*
 * Holds the event manager and the frame state behind two pointers and steps them each frame. The
 * manager exists only after InitEventSystem, while the state is created by whichever call needs it
 * first. Neither is deleted here.
 */
#include "engine/core/events/EventSystem.h"

#include "engine/core/events/EventWorld.h"
#include "engine/core/pools/ContainerObjMgr.h"

namespace zyn {
namespace {

EventManager* gEventManager = nullptr;
SystemObjectState* gSystemObjectState = nullptr;

}  // namespace

SystemObjectState& GetSystemObjectState() {
  if (gSystemObjectState == nullptr) gSystemObjectState = new SystemObjectState;
  return *gSystemObjectState;
}

EventManager* GetEventManager() { return gEventManager; }

void InitEventSystem() {
  // A repeated call keeps the manager and its registrations.
  if (gEventManager == nullptr) gEventManager = new EventManager;
  GetContainerObjMgr();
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
  // Without a manager the frame still counts, and the container and render steps still run.
  if (gEventManager != nullptr) gEventManager->ProcessQueued();
  GetContainerObjMgr().ProcessAll();
  GameRenderHooksSlot().Get().Update(frameTime, secondValue);
}

int32_t DrawGameRender() {
  return GameRenderHooksSlot().Get().DrawViews();
}

}  // namespace zyn
