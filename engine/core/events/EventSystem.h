#pragma once
// Setting up and stepping the event system.
//
//   zyn::InitEventSystem();                        // game initialisation
//   per frame: zyn::UpdateEventSystem(frameSeconds, second);   // queued events, then render update
//   zyn::DrawGameRender();
//
// The event step runs, in order: the system object state's frame count and time, the
// queued events (EventManager::ProcessQueued), the container pools' releases, then the
// game render object's update, so the game's render update sees every event of the frame.

#include <cstdint>

#include "engine/core/events/EventManager.h"

namespace zyn {

/// The frame counter and last frame time, kept for the object managers and read by others.
struct SystemObjectState {
  uint32_t frameCounter = 0;
  float frameTime = 0.0f;
};

/// The state, created on first use.
SystemObjectState& GetSystemObjectState();

/// Creates the event manager, the container manager and the system object state, each
/// unless it exists.
void InitEventSystem();
/// The per-frame event step (see above).
void UpdateEventSystem(float frameTime, float secondValue);
/// Starts the frame count again with a frame time (a level teardown).
void ResetEventSystem(float frameTime);
/// Runs the game render object's draw step; 0 until the game installs its render steps.
int32_t DrawGameRender();

/// The event manager; null before InitEventSystem.
EventManager* GetEventManager();

}  // namespace zyn
