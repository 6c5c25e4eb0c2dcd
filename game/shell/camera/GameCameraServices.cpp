/*
 * Connects the camera to the player list and to the tracked controls. The camera asks for players
 * by index; the first request for a local player's controls, from Get or UpdateControls, makes
 * them through the installed factory and stores them in the player record. From then on
 * UpdateControls refreshes that same object, whose tracker reports held actions back to the
 * player. InstallGameCameraServices puts both the list and the factory in force.
 */
#include "game/shell/camera/GameCameraServices.h"

#include <memory>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/CameraHostServices.h"
#include "engine/camera/CameraInputOptions.h"
#include "engine/camera/components/CameraPlayers.h"
#include "engine/camera/components/FollowCameraServices.h"
#include "engine/camera/components/PlayerCameraComponent.h"
#include "engine/camera/ViewCameraReadout.h"
#include "engine/cinematic/CinematicHandler.h"
#include "engine/core/log/Log.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/camera/GameCameraClocks.h"
#include "game/shell/camera/GameCameraInput.h"
#include "game/shell/camera/PlayerInputViews.h"
#include "game/shell/camera/TrackerPlayerControls.h"
#include "game/shell/scripts/natives/NtCameraStatistics.h"

namespace zyn {

namespace {

// The player record takes this function together with the pointer, as the way to destroy the
// controls it owns.
void DeleteControls(PlayerControls* controls) { delete controls; }

// A player of this machine has her own controls (the installed factory's), bound to her input
// device and made the first time the camera asks; a network player has none.
PlayerControls* OwnControls(Player& player) {
  // Controls already made are returned as they are. New ones need a local player with an instance,
  // so a local player without one gets null and is tried again on the next call.
  if (player.ownControls == nullptr && player.controlKind == Player::kControlLocal && player.instance != nullptr) {
    // release() passes ownership from the factory's pointer to the player record.
    player.ownControls = {MakePlayerControls(player.instance).release(), &DeleteControls};
    player.ownControls->SetPad(player.inputDevice, true);
  }
  return player.ownControls.get();
}

// The player list's players as their records give them: the view each is drawn in, its own
// controls and its camera lock; the look options are the profile's for the active device.
class ListCameraPlayers final : public CameraPlayers {
 public:
  uint32_t Count() override { return GetPlayerList().Count(); }
  CameraPlayer Get(uint32_t index) override {
    CameraPlayer answer;
    // An index past the end gives a default answer; a player without an instance gets one whose
    // handle keeps its default.
    if (index >= GetPlayerList().Count()) return answer;
    Player& player = GetPlayerList().At(index);
    if (player.instance != nullptr) answer.instance = player.instance->handle;
    answer.viewKey = static_cast<uint32_t>(player.viewIndex);
    answer.controls = OwnControls(player);
    answer.lockedOn = player.cameraLockOn;
    answer.lockOnTarget = player.cameraLockTarget;
    return answer;
  }
  bool IsLookInverted(bool pitch) override { return pitch ? IsPitchInverted() : IsYawInverted(); }
  // No targeting entry is ever found, and the output is left unwritten.
  bool FindTargetingEntry(InstanceHandle, uint32_t*) override { return false; }
  void UpdateControls() override {
    PlayerList& players = GetPlayerList();
    for (uint32_t i = 0; i < players.Count(); ++i) {
      // Going through OwnControls makes a local player's controls here if Get has not done so yet;
      // a player with none is skipped.
      if (PlayerControls* controls = OwnControls(players.At(i))) controls->Update();
    }
  }
};

// Every update an action is held, her tracked controls tell her which (the one action that
// matters to her goes to her network object).
void ReportHeldAction(Instance* owner, uint32_t, int32_t action) {
  // An instance that belongs to no player is ignored.
  if (Player* player = Player::Of(owner)) player->OnInputAction(action);
}

class TrackerControlsFactory final : public PlayerControlsFactory {
 public:
  std::unique_ptr<PlayerControls> Make(Instance* instance) override {
    // Built as the concrete type because the callback is set on its tracker.
    // TrackedPlayerControlState also casts to this type, so controls of another class would leave
    // the player without control records.
    auto controls = std::make_unique<TrackerPlayerControls>(instance);
    controls->Tracker().SetCallbacks(&ReportHeldAction, nullptr, nullptr);
    return controls;
  }
};

}  // namespace

void LogCameraSummary() {
  CameraComponentArray& cameras = CameraComponentArray::Get();
  uint32_t sources = 0;
  // Sources are summed over the views: two views with three sources each log 6.
  cameras.ForEachView([&](const CameraView& view) { sources += view.sources.Count(); });
  const CameraStatistics& s = cameras.statistics;
  const uint32_t* k = s.controllersByKind;
  CameraState view0;
  cameras.GetStoredCameraState(&view0, 0);
  const ViewCameraReadout shown = ReadViewCamera(0);
  const ViewCameraReadout bone = ReadViewCamera(1);
  const ViewMotion motion1 = GetViewMotion(1), motion2 = GetViewMotion(2);
  const CinematicStatistics& cine = GetCinematicStatistics();
  const ScriptCameraStatistics& scripted = GetScriptCameraStatistics();
  // The arguments must keep the order and types of the format, which is why some counters are cast
  // for %llu. The element at kCameraKindCount holds the controllers not made. Turned yaw is
  // divided by the radians in a degree, so about 1.571 logs as 90.0 degrees.
  Log("Cameras: %u components, %u views, %u sources; controllers by kind %u %u %u %u %u %u %u %u %u %u "
      "(%u not made); %u pushes, %u pops, %u requests, %u shakes, %u cuts; view 0 at (%.1f, %.1f, %.1f) "
      "heading %.3f field of view %.3f; view 0 camera kind %d boom %.2f pulled in %llu frames; "
      "view 1 camera kind %d travelled %.1f turned %.2f over %u frames, %llu cuts held; "
      "view 2 camera kind %d travelled %.1f turned %.2f over %u frames; cinematics: %u started, %u frames decoded, "
      "%u actors bound, %u poses applied, %u cameras taken, %u returned; script cameras: %u attached, %.1f degrees turned, "
      "%u shakes started (slots to %d), %u faded; look stick turned the follow camera %.1f degrees over %u frames, "
      "its boom pulled in by geometry %u frames; her stick read through her camera's view %llu frames",
      cameras.Count(), cameras.ViewCount(), sources, k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], k[8], k[9],
      k[kCameraKindCount], s.pushes, s.pops, s.requestsApplied, s.shakesStarted, s.cuts, view0.position.x,
      view0.position.y, view0.position.z, view0.heading, view0.fieldOfView,
      shown.kind, shown.boom, static_cast<unsigned long long>(shown.pulledFrames), bone.kind, motion1.travelled,
      motion1.turned, motion1.frames, static_cast<unsigned long long>(bone.heldCuts), ReadViewCamera(2).kind,
      motion2.travelled, motion2.turned, motion2.frames, cine.started, cine.framesDecoded, cine.actorsBound,
      cine.posesApplied, cine.camerasTaken, cine.camerasReturned, scripted.valuesAttached, scripted.degreesTurned,
      scripted.shakesStarted, scripted.highestSlot, scripted.shakesFaded, s.lookYawTurned / kRadiansPerDegree,
      s.lookTurnFrames, s.boomPullInFrames, PlayerCameraViewsGiven());
}

CameraPlayers& GameCameraPlayers() {
  static ListCameraPlayers players;
  return players;
}

void InstallGameCameraServices() {
  // Static, so the factory outlives this call and can make controls whenever a player first needs
  // them.
  static TrackerControlsFactory controls;
  CameraShellServicesSlot().Install(GameCameraClocks());
  CameraInputServicesSlot().Install(GameCameraInput());
  CameraPlayersSlot().Install(GameCameraPlayers());
  PlayerControlsFactorySlot().Install(controls);
  InstallPlayerCameraService();
}

}  // namespace zyn
