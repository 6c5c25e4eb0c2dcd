/*
 * Owns one sound listener per camera view and serves two layers from the same list. The camera
 * layer gets an opaque pointer from Create and hands it back to Attach, Move and Destroy, while
 * the sound layer looks listeners up by view key. After Destroy, a pointer from Create must not be
 * used again.
 */
#include "game/shell/camera/CameraSoundListeners.h"

#include <algorithm>

#include "engine/camera/components/CameraPlayers.h"
#include "engine/instance/InstanceArray.h"
#include "engine/sound/SoundGameServices.h"

namespace zyn {

namespace {

// The game's frame step counts 30 Hz frames.
constexpr float kSecondsPerFrameStep = 1.0f / 30.0f;

}  // namespace

void* CameraSoundListeners::Create(uint32_t viewKey) {
  // The list owns each listener through a pointer, so growth moves the entries but not the
  // listeners already handed out.
  views_.push_back({viewKey, std::make_unique<SoundListener>()});
  return views_.back().listener.get();
}

void CameraSoundListeners::Attach(void* listener, InstanceHandle instance) {
  if (listener != nullptr) static_cast<SoundListener*>(listener)->Follow(GetInstance(instance));
}

void CameraSoundListeners::Move(void* listener, const Matrix& transform) {
  if (listener == nullptr) return;
  auto* moved = static_cast<SoundListener*>(listener);
  // A frame step of 1 advances the fades by 1/30 s, a step of 2 by 1/15 s.
  moved->StepFades(GetSoundGameServices().FrameStep() * kSecondsPerFrameStep);
  // The second row is the negated up axis: the listener's frame negates y once more.
  moved->SetOrientation(transform.m[0], transform.m[1], transform.m[2]);
  const float position[4] = {transform.m[3][0], transform.m[3][1], transform.m[3][2], 1.0f};
  moved->SetPose(position);
}

void CameraSoundListeners::Destroy(void* listener) {
  // A pointer that matches no entry, null included, removes nothing.
  std::erase_if(views_, [listener](const ViewEntry& entry) { return entry.listener.get() == listener; });
}

SoundListener* CameraSoundListeners::ViewListener(uint32_t view) {
  for (const ViewEntry& entry : views_)
    if (entry.view == view) return entry.listener.get();
  return nullptr;
}

SoundListener* CameraSoundListeners::ActiveListener() {
  CameraPlayers& players = CameraPlayersSlot().Get();
  // A first player whose view has no listener also falls through to view 0; the result can still
  // be null.
  if (players.Count() != 0) {
    if (SoundListener* listener = ViewListener(players.Get(0).viewKey)) return listener;
  }
  return ViewListener(0);
}

void CameraSoundListeners::ResetPlayerListeners() {
  CameraPlayers& players = CameraPlayersSlot().Get();
  for (uint32_t i = 0; i < players.Count(); ++i) {
    const CameraPlayer player = players.Get(i);
    SoundListener* listener = ViewListener(player.viewKey);
    if (listener == nullptr) continue;
    listener->Reset();
    // The camera attached the player when the view was made: she stays attached.
    listener->Follow(GetInstance(player.instance));
  }
}

void InstallCameraSoundListeners() {
  static CameraSoundListeners listeners;
  // Both slots need the same object, or sound would look up listeners the camera does not move.
  CameraViewListenersSlot().Install(listeners);
  SoundViewListenersSlot().Install(listeners);
}

}  // namespace zyn
