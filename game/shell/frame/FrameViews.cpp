// The in-game frame's streaming, linked players, players' soft bodies, views and debug freeze.

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/ProjectionScale.h"
#include "engine/cinematic/CinematicLayer.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/resource/SectionLoaderStep.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/world/lights/LightsForView.h"
#include "engine/world/lights/ViewEnvironment.h"
#include "engine/world/WorldLayer.h"
#include "engine/world/WorldViewRequest.h"
#include "engine/world/lights/WorldLightStep.h"
#include "game/actiongraph/ActionGraphManager.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/player/records/PlayerLevelSteps.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/render/GameRender.h"
#include "game/shell/frame/FrameShared.h"
#include "game/shell/frame/GameFrame.h"
#include "game/shell/input/Input.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/objectmodel/InstanceSoftBodies.h"

namespace zyn {

namespace {

/// The section loader's budget and the unit loader's timer of one frame.
constexpr uint32_t kFrameStreamingBudget = 4000;
/// The debug freeze's action, read on device 1.
constexpr int kActionDebugUnfreeze = 310;
constexpr int kDebugFreezeDevice = 1;

// Gives -1 for an instance without a stream component.
int32_t StreamUnitOf(const Instance& instance) {
  const StreamComponent* stream = GetStreamComponent(&instance);
  return stream != nullptr ? stream->currentUnitId : -1;
}

// The instance the views' camera stands at until cameras have places of their own.
const Instance* ViewFollowedInstance() {
  const Player* player = FindLocalPlayer();
  return player != nullptr ? player->instance : nullptr;
}

// Where the world's views stand: at the followed instance, else at the origin.
Vector3 ViewCameraPosition(const Instance* followed) { return followed != nullptr ? followed->position : Vector3{}; }

// Builds the view request anew on each call, from the local player's instance. The call before the
// cameras ends once the world's views are updated; the one after them goes on to the environment
// and the lights.
void UpdateWorldViews(bool afterCameras) {
  WorldViewRequest camera;
  const Instance* followed = ViewFollowedInstance();
  camera.position = ViewCameraPosition(followed);
  // Without a followed instance the request keeps its default unit, and the position is the
  // origin.
  if (followed != nullptr) camera.streamUnit = StreamUnitOf(*followed);
  const GameFlowState& flow = GetGameFlowState();
  // A gameFrameScale of 1 gives one 30 Hz frame, about 0.0333 s; 0.5 gives about 0.0167 s.
  camera.frameSeconds = flow.gameFrameScale * kSecondsPerFrame;
  camera.levelOfDetail = GetProjectionScale(GetGameRender().CurrentFieldOfView());
  const uint32_t players = GetPlayerList().Count();
  // An empty player list still reports one player.
  camera.playerCount = players > 0 ? players : 1;
  GetWorldLayer().UpdateWorldViews(camera, afterCameras);
  if (!afterCameras) return;
  // The sun's interpolation in the light step reads the blend weights the environment sets.
  if (followed != nullptr) UpdateViewEnvironment(*followed);
  // Also runs without a followed instance: the lights then step at the origin, while the
  // environment is left as it was.
  UpdateWorldLights(camera.frameSeconds, {camera.position, nullptr, camera.streamUnit});
}

// The end of a debug freeze: the HUD's freeze bit goes and input comes back as it was.
void EndDebugFreeze(GameFlowState& flow) {
  // The bit is cleared for all players in the list, not just for the one whose request ended the
  // freeze. PopSnapshot takes one snapshot off, so this must run once per freeze.
  flow.worldState = kWorldPlay;
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i) players.At(i).hudOwnerFlags &= ~Player::kHudFrozen;
  Input::PopSnapshot();
}

}  // namespace

// Collects one point for each player who is not remote and has an instance, then hands the list to
// the world. The list is shared and lives on between calls, so without the Clear old points would
// pile up. With no such player the world gets an empty list.
void RebuildStreamingFocus() {
  StreamingFocusList& focus = GetStreamingFocusPoints();
  focus.Clear();
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i) {
    const Player& player = players.At(i);
    if (player.controlKind == Player::kControlRemote || player.instance == nullptr) continue;
    focus.Add(player.instance->position, StreamUnitOf(*player.instance));
  }
  GetWorldLayer().StreamAroundFocusPoints(focus);
}

void UpdateStreaming() {
  WorldLayer& world = GetWorldLayer();
  world.PreStreamStep();
  // Comes before the unit requests, the activation step and the loaders, so these run after the
  // world has been given the players' present places.
  RebuildStreamingFocus();
  ActionGraphManager::Get().ProcessUnitRequests(false);
  GetPlayerLevelSteps().StreamStep();
  world.UnitActivationStreamStep();
  StepSectionLoader(kFrameStreamingBudget);
  world.SetUnitLoaderTimer(kFrameStreamingBudget);
  if (!IsCinematicActive()) world.PostStreamStep();
}

// Carries local players along with the instance they are linked to, by handing them the distance
// it moved since they were last handled. linkFollowed and linkPlacement hold what was seen then.
// With a stored placement of x 10 and the linked instance now at x 12, the player gets 2 as
// carried motion and the placement becomes 12.
void UpdateLinkedPlayers(uint32_t /*pass*/, bool afterPhysics) {
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i) {
    Player& player = players.At(i);
    const Instance* linked = GetInstance(player.link.handle);
    if (linked == nullptr) break;
    if (player.controlKind != Player::kControlLocal) continue;
    // Before physics only players with this flag go on. The others keep their old linkPlacement,
    // so the call after physics hands them the whole distance. A flagged player is handled in both
    // calls, the second covering just what moved in between.
    if (!afterPhysics && !(player.animatedFlags & Player::kAnimatedLinkBeforePhysics)) continue;
    // Without this test, changing from an instance at x 10 to one at x 50 would push the player by
    // 40.
    const bool sameLink = player.linkFollowed == player.link.handle;
    if (sameLink) {  // a new link only takes its placement: the player has not been carried yet
      const Vector3 moved = {linked->position.x - player.linkPlacement.x, linked->position.y - player.linkPlacement.y,
                             linked->position.z - player.linkPlacement.z, 0.0f};
      player.AddSourceVector(moved, Player::kSourceCarriedMotion);
    }
    player.linkFollowed = player.link.handle;
    player.linkPlacement = linked->position;
  }
}

void StepPlayerSoftBodies(float frameScale) {
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i) {
    const Instance* instance = players.At(i).instance;
    if (instance == nullptr) continue;
    if (SoftBodyComponent* body = GetSoftBody(*instance)) body->Step(frameScale);
  }
}

// Passes the render state of each view in use from the camera components to the cinematic layer,
// under the same view number. One CameraState serves all views and is fetched again for each.
void PrepareViews() {
  const GameRender& render = GetGameRender();
  const CameraComponentArray& cameras = GetCameraComponentArray();
  CinematicLayer& cinematics = GetCinematicLayer();
  CameraState shown;
  for (int view = 0; view < GameRender::kViewCount; ++view) {
    if (!render.IsViewInUse(view)) continue;
    cameras.GetViewRenderState(&shown, static_cast<uint32_t>(view));
    cinematics.SetViewCamera(view, shown);
  }
}

void UpdateWorldViewsBefore() { UpdateWorldViews(false); }
void UpdateWorldViewsAfter() { UpdateWorldViews(true); }

// Fills positions without gaps and returns how many were set, so an index here is not a view
// number. If only view 1 is in use, its position lands in positions[0] and the result is 1.
// Entries from the count on are not written.
uint32_t ActiveViewPositions(Vector3 (&positions)[GameRender::kViewCount]) {
  const GameRender& render = GetGameRender();
  const CameraComponentArray& cameras = GetCameraComponentArray();
  CameraState shown;
  uint32_t count = 0;
  for (int view = 0; view < GameRender::kViewCount; ++view) {
    if (!render.IsViewInUse(view)) continue;
    cameras.GetViewRenderState(&shown, static_cast<uint32_t>(view));
    positions[count++] = shown.position;
  }
  return count;
}

void RunFrameClothPass(float frameScale) {
  Vector3 views[GameRender::kViewCount];
  const uint32_t count = ActiveViewPositions(views);
  // Only the first count entries were filled; count is 0 when no view is in use.
  RunClothFramePass(views, count, frameScale);
}

// Two things can end a freeze: the debug action, read only while kFlagsADebugFreeze is set, and
// the player's own unfreezeRequested.
void UpdatePlayerFreeze(Player& player) {
  GameFlowState& flow = GetGameFlowState();
  if ((flow.flagsA & kFlagsADebugFreeze) &&
      Input::IsActionHeld(kDebugFreezeDevice, kActionDebugUnfreeze, Input::kAccessToken)) {
    // The action works in two steps: from another state, a call that sees it held only moves to
    // kWorldResumedByScript, and the next such call ends the freeze.
    if (flow.worldState == kWorldResumedByScript) {
      EndDebugFreeze(flow);
    } else {
      flow.worldState = kWorldResumedByScript;
    }
  }
  // Tests the state as the branch above left it. If that ended the freeze, the state is kWorldPlay
  // and this is skipped, so the input snapshot is not popped twice. If it just set
  // kWorldResumedByScript, a pending request ends the freeze in the same call.
  if ((flow.worldState == kWorldResumedByScript || flow.worldState == kWorldFrozen) && player.unfreezeRequested) {
    EndDebugFreeze(flow);
  }
}

}  // namespace zyn
