// The world indicators' frame in play: each indicator movie's update callback finds its
// indicator, gathers the player's view, the tracked point and what the rules read of the two
// players, and draws it; a removed control takes its indicator with it.

#include <cstdint>

#include "engine/camera/CameraState.h"
#include "engine/camera/controllers/CameraControllerFactory.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/core/time/Clock.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/components/Traits.h"
#include "game/player/Player.h"
#include "game/render/GameRender.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/MenuManagerListener.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/flash/FlashUiHooks.h"
#include "game/ui/flash/ScaleformMovie.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "game/ui/hud/HudIndicatorDraw.h"
#include "platform/flash/KitValue.h"
#include "platform/flash/MovieData.h"

namespace zyn {

namespace {

using flashkit::Value;

constexpr uint32_t kHandleObjectBits = 0x003FFFFFu;  // a handle with none of these names no object

// The indicators' questions of the world: rays through the game's collision world, the
// player's traits.
class WorldIndicatorScene final : public IndicatorScene {
 public:
  // The player may be null, in which case the trait question answers false. The key is the
  // record's player instance id, which the manager needs to find the indicator again.
  WorldIndicatorScene(MenuManagerImpl& menus, const Instance* player, uint32_t playerKey)
      : menus_(menus), player_(player), playerKey_(playerKey) {}
  // The line counts as clear when the cast reports no hit; the details of the hit are not used.
  // The handle is resolved here, at the moment of the cast.
  bool LineClear(const Vector3& from, const Vector3& to, InstanceHandle ignore) override {
    SimpleRayHit hit;
    return !RayCastGameWorld(kIndicatorSightMask, from, to, &hit, GetInstance(ignore));
  }
  bool HasObjectTrait() override {
    return player_ != nullptr && CharacterHasTrait(player_, GlobalUiInfo::Current().HudTuning().objectIndicatorTrait);
  }
  // The state goes through the manager instead of being written into the indicator, because the
  // manager also starts the alpha tween, sets the hold timer and may freeze the tracked point. It
  // finds the entry again by its ids and leaves the list's order alone, so the draw's reference
  // stays good.
  void SetFadeState(HudIndicator& indicator, int32_t state) override {
    menus_.SetIndicatorFadeState(playerKey_, indicator.controlId, state);
  }

 private:
  MenuManagerImpl& menus_;
  const Instance* player_;
  uint32_t playerKey_;
};

// The network handle the effect flags are kept under: 0 offline or without an object part.
uint32_t EffectHandle(const Player* player) {
  if (player == nullptr) return 0;
  const uint32_t handle = GetUiMatchServices().NetPlayerHandle(*player);
  // The mask only tests the handle; the whole value is returned. For example 0x00400005 keeps its
  // upper bits because its low part is 5, while 0x00400000 has an empty low part and gives 0.
  return (handle & kHandleObjectBits) == 0 ? 0 : handle;
}

// The record's flags of a handle; false without an entry.
bool FindEffectFlags(const HudPlayerRecord& record, uint32_t handle, uint32_t* flags) {
  for (const HudPlayerRecord::EffectFlags& entry : record.effectFlags)
    if (entry.netPlayer == handle) {
      *flags = entry.flags;
      return true;
    }
  // The output is left untouched here, so the caller's default flags survive a miss.
  return false;
}

// The aim volume of the player's camera: its state's camera-to-world rows are right, down the
// screen and forward.
AimVolume PlayerAimVolume(const Instance& self) {
  // This is the camera state of the player's instance, while PlayerView takes its matrices from
  // the renderer's view.
  CameraState camera;
  GetInstanceCameraState(&camera, &self);
  const CameraAxes axes = CameraAxesOf(camera.transform);
  const GlobalUiHudTuning& tuning = GlobalUiInfo::Current().HudTuning();
  return MakeAimVolume(axes.position, axes.forward, axes.right, axes.up, tuning.aimAngle, tuning.aimRange,
                       tuning.aimHeight);
}

// A clip that the set-up did not fetch is undefined, and a movie can also answer null; neither has
// members to read, so both are ruled out before GetMember.
bool Valid(const Value& clip) { return !clip.IsUndefined() && clip.GetKind() != Value::kNull; }

// What the match's rules say of her and the enemy the indicator tracks.
void FillMatchRules(const Player& mine, const Player* theirs, IndicatorTarget* target) {
  constexpr int32_t kFirstSide = 4, kSecondSide = 5;  // the team bytes of the two sides
  constexpr uint32_t kQueenShownFlag = 9;
  UiMatchServices& match = GetUiMatchServices();
  target->gameMode = match.GameMode();
  // Without this test a match that has no designated player would compare null with null and mark
  // a control that is no player as designated. The fields keep their defaults in that case.
  if (theirs != nullptr) {
    target->barHidingState = match.ReadStateControlBool(*theirs, UiMatchServices::kStateBoolA) ||
                             match.ReadStateControlBool(*theirs, UiMatchServices::kStateBoolC) ||
                             match.ReadStateControlBool(*theirs, UiMatchServices::kStateBoolD);
    target->designated = match.DesignatedPlayer(mine) == theirs;
  }
  if (mine.instance != nullptr)
    target->extendedTrait = CharacterHasTrait(mine.instance, GlobalUiInfo::Current().HudTuning().extendedMarkerTrait);
  switch (target->gameMode) {
    case kGameModeRescue:
      // Either of the two carrying the item is enough, and a control without a player leaves the
      // question to her alone.
      target->carrier = match.IsCarryingObjectiveItem(mine) || (theirs != nullptr && match.IsCarryingObjectiveItem(*theirs));
      break;
    case kGameModeFreeForAll: {
      const Player* referenced = match.ReferencedPlayer();
      // The null test comes first in both lines: with no referenced player and no player on the
      // control, the second comparison would otherwise find two nulls equal.
      target->mineReferenced = referenced != nullptr && referenced == &mine;
      target->theirsReferenced = referenced != nullptr && referenced == theirs;
      break;
    }
    case kGameModeQueen: {
      const Player* queen = match.QueenPlayer();
      // With no queen, or when she is the queen herself, queenShown keeps its default.
      if (queen == nullptr || queen == &mine) break;
      const int32_t team = match.LocalTeam();
      // Each side has its own condition: team 5 needs the queen's info flag, team 4 needs her
      // state bool A, and another team value leaves the result false.
      target->queenShown = (team == kSecondSide && match.HasPlayerInfoFlag(*queen, kQueenShownFlag)) ||
                           (team == kFirstSide && match.ReadStateControlBool(*queen, UiMatchServices::kStateBoolA));
      break;
    }
    default:
      break;
  }
}

}  // namespace

HudIndicatorView MenuManagerImpl::PlayerView(const Player* player) {
  // A missing player and a player without a view both fall back to view 0, so a view is available
  // for the draw in either case.
  const int32_t viewIndex = player != nullptr && player->viewIndex != Player::kNoView ? player->viewIndex : 0;
  const GameView view = GetGameRender().GetView(viewIndex);
  return {view.worldToCamera, view.fieldOfView, view.aspect, view.position};
}

// AddIndicator registers this on the movie together with the control's id. It is a plain function
// without an object, so it fetches the manager through the global accessor.
void MenuManagerImpl::OnIndicatorMovieCallback(ScaleformMovieInstance* movie, uint32_t controlInstanceId) {
  if (movie != nullptr) GetMenuManagerImpl().DrawIndicatorMovie(*movie, controlInstanceId);
}

void MenuManagerImpl::DrawIndicatorMovie(ScaleformMovieInstance& movie, uint32_t controlInstanceId) {
  HudPlayerRecord& record = records_[0];
  HudIndicator* indicator = nullptr;
  // Only the first record is searched. The movie id must match as well as the control, so a
  // callback from a movie that is not this indicator's current one draws nothing.
  for (HudIndicator& entry : record.indicators)
    if (entry.controlId == controlInstanceId && entry.movie == movie.Id()) indicator = &entry;
  if (indicator == nullptr || indicator->hidden) return;
  // The indicator keeps a handle instead of a pointer, and it is resolved again for each draw; a
  // control that no longer resolves is skipped before anything reads its position.
  Instance* control = GetInstance(indicator->control);
  if (control == nullptr) return;
  const Player* player = record.player;
  const Instance* self = player != nullptr ? player->instance : nullptr;

  IndicatorFrame frame;
  frame.view = PlayerView(player);
  frame.nowMs = GetTimeMs();

  IndicatorTarget& target = frame.target;
  // (while a fade holds the point the draw uses the frozen one)
  target.point = GetIndicatorAnchorPosition(control, indicator->anchor);
  // The distance runs to the control's own position, not to the anchor marker used for the point,
  // and is 0 while the player has no instance.
  target.playerDistance = self != nullptr ? Distance(self->position, control->position) : 0.0f;
  target.ownPlayer = control == self;
  const bool playerKind = indicator->kind == kIndicatorFriend || indicator->kind == kIndicatorEnemy;
  if (playerKind) {
    if (const HealthComponent* health = FindHealthComponent(control)) target.health = health->HealthFraction();
    const uint32_t mine = EffectHandle(player);
    const uint32_t theirs = EffectHandle(Player::Of(control));
    // Set says that a network handle exists, has says that the record holds an entry for it. The
    // handle test must come first, since offline both handles are 0 and a search for 0 would name
    // nobody.
    target.mineSet = mine != 0;
    target.theirsSet = theirs != 0;
    target.hasMine = target.mineSet && FindEffectFlags(record, mine, &target.mineFlags);
    target.hasTheirs = target.theirsSet && FindEffectFlags(record, theirs, &target.theirsFlags);
    target.aiming = record.aiming && self != nullptr;
    // The aim volume needs the player's instance, which target.aiming has already established.
    if (target.aiming) target.aim = PlayerAimVolume(*self);
    if (indicator->kind == kIndicatorEnemy && player != nullptr) FillMatchRules(*player, Player::Of(control), &target);
  }
  const Value& main = indicator->clips[kIndicatorMain];
  Value member;
  // A member of another type than boolean counts as not stationary.
  if (indicator->kind == kIndicatorIconProgress && Valid(main) && main.GetMember("isStationary", &member))
    target.stationary = member.GetKind() == Value::kBoolean && member.GetBool();

  IndicatorStage& stage = frame.stage;
  // The sizes are read from the live clip for each draw, and 0 stands for a clip that is absent or
  // does not answer.
  stage.clipWidth = Valid(main) && main.GetMember("_width", &member) ? static_cast<float>(member.GetNumber()) : 0.0f;
  stage.clipHeight = Valid(main) && main.GetMember("_height", &member) ? static_cast<float>(member.GetNumber()) : 0.0f;
  const flashkit::MovieDef* definition = movie.Movie() != nullptr ? movie.Movie()->Definition() : nullptr;
  stage.stageWidth = definition != nullptr ? static_cast<int32_t>(definition->GetWidth()) : 0;
  stage.stageHeight = definition != nullptr ? static_cast<int32_t>(definition->GetHeight()) : 0;
  FlashUiHooks& hooks = GetFlashUiHooks();
  stage.screenHeight = hooks.BackBufferHeight();
  // The width follows from the display's aspect, not from the back buffer's own width: an aspect
  // of 1.25 at 1024 lines gives 1280. The fraction is cut off.
  stage.screenWidth = static_cast<int32_t>(hooks.DisplayAspectRatio() * static_cast<float>(stage.screenHeight));

  const GlobalUiHudTuning& tuning = GlobalUiInfo::Current().HudTuning();
  // The ranges and switches are read from the tuning for each draw, so none of them is cached in
  // the indicator.
  IndicatorRules rules;
  rules.objectRange = tuning.objectIndicatorRange;
  rules.enemyRange = tuning.enemyMarkerRange;
  rules.alternateEnemyRange = tuning.alternateEnemyMarkerRange;
  rules.useAlternateRange = tuning.useAlternateEnemyRange != 0;
  rules.extendedRange = tuning.extendedMarkerRange;
  rules.useExtendedRange = tuning.extendedMarkerFlag != 0;
  rules.freeForAllRange = tuning.freeForAllMarkerRange;
  WorldIndicatorScene scene(*this, self, record.playerInstanceId);
  DrawIndicator(*indicator, frame, rules, scene);
}

void MenuManagerImpl::ListenForControlRemoval(uint32_t controlInstanceId) {
  // One listener serves a control. Without this test emplace would refuse the duplicate key, and
  // the newly made listener would stay registered with nobody to delete it.
  if (controlRemovalListeners_.find(controlInstanceId) != controlRemovalListeners_.end()) return;
  controlRemovalListeners_.emplace(controlInstanceId, new MenuManagerListener(*this, "evControlRemove", controlInstanceId));
}

void MenuManagerImpl::StopListeningForControlRemoval(uint32_t controlInstanceId) {
  const auto found = controlRemovalListeners_.find(controlInstanceId);
  if (found == controlRemovalListeners_.end()) return;
  delete found->second;  // unlinked at once, even from inside its own event
  controlRemovalListeners_.erase(found);
}

void MenuManagerImpl::StopListeningForControlRemovals() {
  // The map holds raw pointers and owns what they point to, so the listeners are deleted before
  // the entries go.
  for (const auto& [control, listener] : controlRemovalListeners_) delete listener;
  controlRemovalListeners_.clear();
}

void MenuManagerImpl::OnControlRemoved(uint32_t controlInstanceId) {
  const HudPlayerRecord& first = records_[0];
  if (first.player == nullptr || first.player->instance == nullptr) return;
  // This removal also deletes the control's listener, possibly the one delivering the event, so
  // nothing may use that listener once the call returns.
  RemoveIndicator(first.player->instance->uniqueId, controlInstanceId);
}

}  // namespace zyn
