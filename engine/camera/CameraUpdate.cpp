// UpdateCameras: once a frame, the pads, a playing cinematic's camera, the views' sources,
// every component that matters, then every view's blend of its sources.
#include <algorithm>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraHostServices.h"
#include "engine/camera/components/CameraPlayers.h"
#include "engine/camera/CameraViewAngles.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/camera/framing/LookObject.h"
#include "engine/camera/components/PlayerControls.h"
#include "engine/camera/ViewCameraReadout.h"
#include "engine/instance/InstanceArray.h"

namespace zyn {

namespace {

// The shell's steps count 30 Hz frames; cameras take seconds, never more than 1/15 s.
constexpr float kFramesPerSecond = 30.0f;
// A hitch of four 30 Hz frames (0.133 s) is stepped as 0.067 s, so cameras lag briefly instead of
// leaping.
constexpr float kLongestStep = 1.0f / 15.0f;
// A view cuts when it turns beyond this (degrees per 1/30 s) and moves beyond that.
constexpr float kCutTurn = 15.0f;
constexpr float kCutMove = 20.0f;

// The pointers are borrowed from the view's sources and from components, so an item is good only
// within the BuildViewCamera call that pushed it.
struct BlendItem {
  float weight;
  const CameraState* plain;
  const CameraState* shaken;
};

// Reused per-frame work list (game thread only).
Array<BlendItem>& ItemScratch() {
  static Array<BlendItem> scratch;
  return scratch;
}

bool IsExclusive(const CameraComponent& component) {
  const ICameraController* active = component.GetActiveController();
  return active != nullptr && active->exclusive != 0;
}

}  // namespace

// Gathers the states to show, oldest source first, then player overlays, then exclusive cameras,
// and folds them into one plain and one shaken state. Returns whether the plain camera cut since
// the last blend.
bool CameraComponentArray::BuildViewCamera(CameraView& view, float dt) {
  Array<BlendItem>& items = ItemScratch();
  items.Clear();
  bool exclusiveSeen = false;
  for (uint32_t i = 0; i < view.sources.Count(); ++i) {
    const CameraViewSource& source = view.sources[i];
    const float w = source.weight.GetValue();
    if (source.live == 0) {
      items.PushBack({w, &source.frozen, &source.frozen});
      continue;
    }
    const CameraComponent* component = FindOrCreate(source.instance, true);
    if (component == nullptr) continue;
    if (IsExclusive(*component)) {
      exclusiveSeen = true;
      continue;
    }
    items.PushBack({w, &component->baseState, &component->baseStateShaken});
  }
  // Taken from the last player whose overlay contributes to this view; when nonzero, the exclusive
  // pass below is skipped.
  uint8_t layer5Active = 0;
  CameraPlayers& players = CameraPlayersSlot().Get();
  for (uint32_t i = 0; i < players.Count(); ++i) {
    const CameraPlayer player = players.Get(i);
    if (player.viewKey != view.key) continue;
    const CameraComponent* component = FindOrCreate(player.instance, false);
    if (component == nullptr || !(component->overlayWeight > 0.0f)) continue;
    items.PushBack({component->overlayWeight, &component->overlayState, &component->overlayStateShaken});
    layer5Active = component->layer5Active;
  }
  // Exclusive cameras blend in last, with the weight the newer sources leave them.
  if (exclusiveSeen && layer5Active == 0) {
    // Walks from newest to oldest. With two exclusive sources, the older at weight 1 and the newer
    // at 0.3, the newer is pushed with 0.3 and the older with (1 - 0.3) * 1 = 0.7.
    float covered = 0.0f;
    for (uint32_t i = view.sources.Count(); i-- > 0;) {
      const CameraViewSource& source = view.sources[i];
      const float w = source.weight.GetValue();
      const CameraComponent* component = source.live != 0 ? FindOrCreate(source.instance, true) : nullptr;
      if (component != nullptr && component->GetActiveController()->exclusive == 1) {
        items.PushBack({(1.0f - covered) * w, &component->baseState, &component->baseStateShaken});
      }
      covered += w;
    }
  }
  // With nothing to show, the view keeps the states of its last blend and reports no cut.
  if (items.IsEmpty()) return false;

  CameraState plain = *items[0].plain;
  CameraState shaken = *items[0].shaken;
  // The first item is taken whole and its weight is not used; each later one covers what came
  // before. A second item at 0.25 gives a quarter of itself and three quarters of the first.
  for (uint32_t i = 1; i < items.Count(); ++i) {
    const float w = items[i].weight;
    CameraState::Blend(&plain, *items[i].plain, plain, w, 1.0f - w);
    CameraState::Blend(&shaken, *items[i].shaken, shaken, w, 1.0f - w);
  }
  // No shakes are passed because the shaken inputs already contain them. A lone item has not been
  // through Blend, so the matrices are rebuilt here.
  plain.Finalize(nullptr);
  shaken.Finalize(nullptr);
  // Must precede the assignment to currentState, since the cut test compares the two.
  view.previousState = view.currentState;
  view.currentState = plain;
  view.shakenState = shaken;
  // The listener follows the plain transform, so shakes do not move it.
  if (view.listener != nullptr) CameraViewListenersSlot().Get().Move(view.listener, plain.transform);
  if (view.lookObject != nullptr) {
    view.lookObject->Step(dt);
    Quaternion turned;
    // Only the shaken state is turned, which keeps the look object out of the cut test; the second
    // Finalize brings its matrices in line with the new orientation.
    QuaternionMultiply(&turned, view.lookObject->GetRotation(), view.shakenState.orientation);
    view.shakenState.orientation = turned;
    view.shakenState.Finalize(nullptr);
  }
  return IsCameraCut(dt, view.currentState.transform, view.previousState.transform, kCutTurn, kCutMove);
}

// The order matters: pads are read before the controllers use them, source lists set the view
// flags and weights before the components update, and views blend last from the finished component
// states.
void CameraComponentArray::Update() {
  for (std::unique_ptr<PlayerControls>& pad : padControls_) {
    if (pad != nullptr) pad->Update();
  }
  CameraPlayersSlot().Get().UpdateControls();
  CameraShellServices& shell = CameraShellServicesSlot().Get();
  const float dt = std::min(shell.GameFrameStep() / kFramesPerSecond, kLongestStep);
  const float realDt = std::min(shell.RealFrameStep() / kFramesPerSecond, kLongestStep);
  CameraCinematicsSlot().Get().ApplyCameraIfActive();
  // Cross-fades run on the real step, so they do not follow the game step.
  for (auto& node : views_) node.value->sources.Update(realDt);
  ForEachComponent([&](CameraComponent& component) {
    if (GetInstance(component.instance) != nullptr) component.Update(dt, realDt);
  });
  bool cut = false;
  for (auto& node : views_) {
    // Every view has to be built, so the loop goes on after a cut is found.
    if (BuildViewCamera(*node.value, dt)) cut = true;
  }
  cameraCut = cut ? 1 : 0;
  // Counts frames with a cut, not views: two views cutting together add one.
  if (cut) ++statistics.cuts;
}

void UpdateCameras() {
  CameraComponentArray::Get().Update();
  TrackViewMotion();
}

}  // namespace zyn
