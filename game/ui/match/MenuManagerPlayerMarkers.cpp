// The marker states of the players' world indicators in a network game: which frames their
// sub-clip and queen clip show, the rules that refuse a state, what leaving a state undoes,
// the queen's gauge and the colour of the team that owns a carried object.
#include <cstdint>

#include "engine/collision/CollisionWorld.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/render/GameRender.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/flash/FlashUiHooks.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/hud/HudIndicatorDraw.h"
#include "platform/flash/KitValue.h"

namespace zyn {
namespace {

using flashkit::Value;

/// What a marker state shows: the frame of the sub-clip, the frame of the queen clip (null:
/// none) and whether the local player's own indicator is visible in it.
struct MarkerStateLook {
  // Null leaves the clip on the frame it already shows, since ShowFrame skips a null label.
  const char* label;
  const char* queenLabel;
  bool ownVisible;
};
// Indexed directly by marker state, so the rows must stay in the order of the state constants.
constexpr MarkerStateLook kMarkerLooks[kMarkerStateCount] = {
    {"_None", nullptr, false},    {"_Boost", nullptr, true},       {"_Trap", nullptr, false},
    {"_Seize", nullptr, false},   {"_Carry", nullptr, true},       {"_Revive", nullptr, true},
    {"_Death", nullptr, true},    {nullptr, nullptr, false},       {"_Queen", "_Normal", true},
    {"_Queen", "_Empowering", true}, {"_Queen", "_Empowered", true}, {"_Queen", "_Down", true},
    {"_Queen", "_Normal", true},
};
// Replaces the queen-trap row's "_Normal" when the trapped queen is a friend; other viewers keep
// "_Normal" and so are not shown the trap.
constexpr char kQueenTrapFriendLabel[] = "_Trap";

/// The gauge fill's "_y" at an empty gauge, and its travel to a full one; the same of the
/// boost bar.
constexpr double kQueenGaugeEmptyY = 62.5, kQueenGaugeTravel = 60.0;
// The fill moves up as the value grows: a boost of 0.5 puts it at 50 - 34.5 * 0.5 = 32.75, a full
// one at 15.5.
constexpr double kBoostFillEmptyY = 50.0, kBoostFillTravel = 34.5;

// An indicator's clip value can be undefined or null, so each clip is tested here before a member
// is set or a frame is chosen.
bool IsClip(const Value& clip) { return !clip.IsUndefined() && clip.GetKind() != Value::kNull; }

void ShowIndicator(const HudIndicator& indicator, bool visible) {
  if (IsClip(indicator.clips[kIndicatorMain])) indicator.clips[kIndicatorMain].SetMember("_visible", Value(visible));
}

void ShowFrame(const Value& clip, const char* label) {
  if (label != nullptr && IsClip(clip)) clip.GotoAndStop(label);
}

// Can be null, so callers test the result before asking the match about the player.
Player* TrackedPlayer(const HudIndicator& indicator) { return Player::Of(GetInstance(indicator.control)); }

// Either sign is enough: the queen flag on her player info, or being the player the match refers
// to. A null player is not a queen.
bool IsQueen(UiMatchServices& match, const Player* player) {
  return player != nullptr && (match.HasPlayerInfoFlag(*player, UiMatchServices::kQueenInfoFlag) ||
                               player == match.ReferencedPlayer());
}

}  // namespace

// Casts a ray from the viewing player's camera to the indicator's anchor point. View 0 stands in
// when the record has no player or she has no view, and a tracked instance that is gone counts as
// not blocked.
bool MenuManagerImpl::CarrierLineBlocked(const HudPlayerRecord& record, const HudIndicator& indicator) {
  Instance* tracked = GetInstance(indicator.control);
  if (tracked == nullptr) return false;
  const Player* player = record.player;
  const int32_t viewIndex = player != nullptr && player->viewIndex != Player::kNoView ? player->viewIndex : 0;
  const Vector3 from = GetGameRender().GetView(viewIndex).position;
  SimpleRayHit hit;
  return RayCastGameWorld(kIndicatorSightMask, from, GetIndicatorAnchorPosition(tracked, indicator.anchor), &hit,
                          tracked);
}

// Runs in a fixed order: swap in the queen's variant, drop a repeat, apply the refusals, store the
// state, show its frames, then undo what the old state had set up. A refused request returns
// before anything is written, and force does not get past a refusal.
void MenuManagerImpl::SetPlayerMarkerState(uint32_t playerKey, uint32_t controlKey, int32_t requested, bool force) {
  HudPlayerRecord& record = GetPlayerHud(playerKey);
  // The range test also guards the unchecked index into kMarkerLooks further down.
  if (record.playerInstanceId == 0 || requested < 0 || requested >= kMarkerStateCount) return;
  HudIndicator* indicator = FindIndicator(record.playerInstanceId, controlKey);
  if (indicator == nullptr) return;
  UiMatchServices& match = GetUiMatchServices();
  const Player* tracked = TrackedPlayer(*indicator);
  int32_t wanted = requested;
  // A queen has no plain resting or revive marker. The swap comes before the repeat test and the
  // switch, so a request for none on a resting queen is a repeat, and a downed queen skips the
  // revive refusals and the white arrow.
  if ((wanted == kMarkerNone || wanted == kMarkerRevive) && IsQueen(match, tracked))
    wanted = wanted == kMarkerNone ? kMarkerQueenNormal : kMarkerQueenDown;
  const int32_t old = indicator->markerState;
  // With force the same state is applied again: its frames and entry steps run, but the leaving
  // steps do not, as they need a real change.
  if (wanted == old && !force) return;

  switch (wanted) {
    case kMarkerBoost:
      // The carry marker outranks the boost; a boost still running is picked up again when the
      // carry ends.
      if (old == kMarkerCarry) return;
      break;
    case kMarkerSeize:
      if (indicator->kind != kIndicatorFriend) return;
      break;
    case kMarkerRevive:
      // Her own indicator and excluded ids never get the revive marker.
      if (controlKey == record.playerInstanceId || IsIdExcluded(record.playerInstanceId, controlKey)) return;
      // Outside free-for-all only a friend can be marked for revival.
      if (indicator->kind != kIndicatorFriend && match.GameMode() != UiMatchServices::kFreeForAllMode) return;
      break;
    default:
      break;
  }
  // Stored before the leaving steps because the nested boost request reads it: if it still said
  // carry, the boost case would refuse.
  indicator->markerState = wanted;
  const MarkerStateLook& look = kMarkerLooks[wanted];
  // Hiding turns off the main clip and leaves the sub-clips on their frames.
  if (wanted == kMarkerHidden) {
    ShowIndicator(*indicator, false);
  } else {
    ShowFrame(indicator->clips[kIndicatorSub], look.label);
    const bool friendTrap = wanted == kMarkerQueenTrap && indicator->kind == kIndicatorFriend;
    ShowFrame(indicator->clips[kIndicatorQueen], friendTrap ? kQueenTrapFriendLabel : look.queenLabel);
  }
  if (wanted == kMarkerRevive) ShowFrame(indicator->clips[kIndicatorArrowSub], "_White");
  if (wanted == kMarkerCarry) {
    // Each carrier starts in fade state 1. An enemy whose line of sight is blocked goes on to
    // state 2 at once, and the result is kept in carrySight.
    SetIndicatorFadeState(record.playerInstanceId, controlKey, 1);
    if (indicator->kind == kIndicatorEnemy) {
      const bool blocked = CarrierLineBlocked(record, *indicator);
      if (blocked) SetIndicatorFadeState(record.playerInstanceId, controlKey, 2);
      indicator->carrySight = blocked ? 0 : 1;
      indicator->carryState = HudIndicator::kNotWritten;
    }
  }

  if (wanted != old) {
    if (old == kMarkerCarry) {
      SetIndicatorFadeState(record.playerInstanceId, controlKey, 0);
      // A carrier still boosted when the carry ends shows her boost again.
      if (tracked != nullptr && match.RemainingBoost(*tracked) > 0.0f)
        SetPlayerMarkerState(record.playerInstanceId, controlKey, kMarkerBoost, false);
    } else if (old == kMarkerRevive) {
      // Undoes the white arrow set on entering the revive state: red for an enemy, blue for the
      // other kinds.
      ShowFrame(indicator->clips[kIndicatorArrowSub], indicator->kind == kIndicatorEnemy ? "_Red" : "_Blue");
    } else if (old == kMarkerHidden) {
      ShowIndicator(*indicator, true);
    }
  }
  // The state as it stands now: leaving a carry may have moved it on to the boost.
  if (controlKey == record.playerInstanceId) ShowIndicator(*indicator, kMarkerLooks[indicator->markerState].ownVisible);
}

// Polls the match for the condition behind the current state and asks for none once it has ended;
// SetPlayerMarkerState turns that into the resting queen marker for a queen. The friend's trap
// test comes last and reads the state afresh, so a seize that ends on a trapped friend goes to
// none and then to trap in one step.
void MenuManagerImpl::StepPlayerIndicator(HudPlayerRecord& record, HudIndicator& indicator, float frameUnits) {
  UiMatchServices& match = GetUiMatchServices();
  const uint32_t key = indicator.controlId;
  Instance* trackedInstance = GetInstance(indicator.control);
  const Player* tracked = Player::Of(trackedInstance);
  switch (indicator.markerState) {
    case kMarkerBoost: {
      // Without a tracked player the value is -1, which leaves both state and bar alone; exactly 0
      // is what ends the boost.
      const float boost = tracked != nullptr ? match.RemainingBoost(*tracked) : -1.0f;
      if (boost < 0.0f) break;  // nothing keeps her boost: the bar stays where it is
      if (boost == 0.0f) {
        SetPlayerMarkerState(record.playerInstanceId, key, kMarkerNone, false);
      } else if (IsClip(indicator.clips[kIndicatorBoostFill])) {
        indicator.clips[kIndicatorBoostFill].SetMember("_y", Value(kBoostFillEmptyY - kBoostFillTravel * boost));
      }
      break;
    }
    case kMarkerSeize: {
      const float progress = tracked != nullptr ? match.SeizeProgress(*tracked) : 0.0f;
      if (progress <= 0.0f) {
        SetPlayerMarkerState(record.playerInstanceId, key, kMarkerNone, false);
      } else if (IsClip(indicator.clips[kIndicatorSeizeRatio])) {
        // The clip runs backwards as progress grows: 0.25 gives 75.5, cut to frame 75, while 1.0
        // gives 0 and is raised to 1, the lowest frame used.
        const int32_t frame = static_cast<int32_t>(100.0f - 100.0f * progress + 0.5f);
        indicator.clips[kIndicatorSeizeRatio].GotoAndStop(static_cast<uint32_t>(frame < 1 ? 1 : frame));
      }
      break;
    }
    case kMarkerCarry:
      if (tracked == nullptr || !match.IsCarryingObject(*tracked)) {
        SetPlayerMarkerState(record.playerInstanceId, key, kMarkerNone, false);
        break;
      }
      if (indicator.kind == kIndicatorEnemy) StepEnemyCarryFade(record, indicator, frameUnits);
      break;
    default:
      break;
  }
  // Trap markers are polled for friends alone; an enemy's trap is not picked up here.
  if (indicator.kind != kIndicatorFriend || tracked == nullptr) return;
  const bool trapped = match.IsTrapped(*tracked);
  if (indicator.markerState == kMarkerTrap && !trapped)
    SetPlayerMarkerState(record.playerInstanceId, key, kMarkerNone, false);
  else if (indicator.markerState != kMarkerTrap && trapped)
    SetPlayerMarkerState(record.playerInstanceId, key, kMarkerTrap, false);
}

// Two phases: while the hold timer runs nothing else happens, and when it runs out the fade-out
// starts with state 3. After that, each finished alpha tween moves the fade on by one state.
void MenuManagerImpl::StepEnemyCarryFade(HudPlayerRecord& record, HudIndicator& indicator, float frameUnits) {
  if (indicator.holdTimer > 0.0f) {
    indicator.holdTimer -= frameUnits * kSecondsPerFrameUnit;
    if (indicator.holdTimer <= 0.0f) {
      indicator.holdTimer = 0.0f;
      SetIndicatorFadeState(record.playerInstanceId, indicator.controlId, 3);
    }
    return;
  }
  // States 0 to 2 have no tween to wait for, so the zeros at the start of kNextFade are never
  // read.
  if (indicator.fadeState < 3 || indicator.fadeState > 6 || !IsClip(indicator.clips[kIndicatorMain])) return;
  Value tweening;
  if (indicator.clips[kIndicatorMain].GetMember("isTweeningAlpha", &tweening) && tweening.GetBool()) return;
  // The tween has ended: fading out holds (3 -> 4, 4 -> 2), fading in settles (5 -> 6, 6 -> 1).
  static constexpr int32_t kNextFade[] = {0, 0, 0, 4, 2, 6, 1};
  SetIndicatorFadeState(record.playerInstanceId, indicator.controlId, kNextFade[indicator.fadeState]);
}

void MenuManagerImpl::UpdatePlayerMarkers(HudPlayerRecord& record) {
  if (!GetUiMatchServices().IsNetworkGame() || record.playerInstanceId == 0) return;
  const float frameUnits = GetFlashUiHooks().GameFrameUnits();
  for (uint32_t i = 0; i < record.indicators.Count(); ++i) {
    HudIndicator& indicator = record.indicators[i];
    if (indicator.kind == kIndicatorFriend || indicator.kind == kIndicatorEnemy) {
      StepPlayerIndicator(record, indicator, frameUnits);
    } else if (indicator.kind == kIndicatorIconProgress) {
      const Instance* object = GetInstance(indicator.control);
      // An object that is gone counts as empty, which gives frame 1 and a hidden background.
      // Otherwise the amount is rounded and moved up by one: 49.6 becomes 50, then frame 51.
      const float amount = object != nullptr ? GetUiMatchServices().ConsumableRemaining(*object) : 0.0f;
      if (IsClip(indicator.clips[kIndicatorCircleFill]))
        indicator.clips[kIndicatorCircleFill].GotoAndStop(static_cast<uint32_t>(amount + 0.5f) + 1);
      if (IsClip(indicator.clips[kIndicatorCircleBackground]))
        indicator.clips[kIndicatorCircleBackground].SetMember("_visible", Value(amount > 0.0f));
    }
  }
}

// Keeps a trap across the change: trap becomes queen trap and back again, and other states go to
// the resting queen or to none. When switching off, the player must already have stopped counting
// as queen, or the request for none is turned back into the resting queen marker.
void MenuManagerImpl::SetPlayerMarkerQueen(uint32_t playerKey, uint32_t controlKey, bool on) {
  const HudIndicator* indicator = FindIndicator(GetPlayerHud(playerKey).playerInstanceId, controlKey);
  const int32_t current = indicator != nullptr ? indicator->markerState : kMarkerNone;
  const int32_t state = on ? (current == kMarkerTrap ? kMarkerQueenTrap : kMarkerQueenNormal)
                           : (current == kMarkerQueenTrap ? kMarkerTrap : kMarkerNone);
  SetPlayerMarkerState(playerKey, controlKey, state, false);
}

// A value above 0 enters the empowering state and moves the fill: 0.5 puts it at 62.5 - 60 * 0.5 =
// 32.5. Exactly 0 returns from empowering to the resting queen without moving the fill, and a
// negative value changes nothing.
void MenuManagerImpl::SetQueenGauge(uint32_t playerKey, uint32_t controlKey, float value) {
  HudIndicator* indicator = FindIndicator(GetPlayerHud(playerKey).playerInstanceId, controlKey);
  if (indicator == nullptr) return;
  if (value > 0.0f && indicator->markerState != kMarkerQueenEmpowering)
    SetPlayerMarkerState(playerKey, controlKey, kMarkerQueenEmpowering, false);
  else if (value == 0.0f && indicator->markerState == kMarkerQueenEmpowering)
    SetPlayerMarkerState(playerKey, controlKey, kMarkerQueenNormal, false);
  if (value > 0.0f && IsClip(indicator->clips[kIndicatorQueenGaugeFill]))
    indicator->clips[kIndicatorQueenGaugeFill].SetMember("_y", Value(kQueenGaugeEmptyY - kQueenGaugeTravel * value));
}

// Works on the first HUD record. The carrier's marker is set before the object's indicator is
// looked up, so it changes even when there is no movie to tell; a carrierKey of 0 skips it.
void MenuManagerImpl::UpdateOwnerTeamColor(uint32_t objectKey, uint32_t carrierKey, int32_t colour) {
  HudPlayerRecord& record = records_[0];
  if (carrierKey != 0) SetPlayerMarkerState(record.playerInstanceId, carrierKey, kMarkerCarry, false);
  const HudIndicator* indicator = FindIndicator(record.playerInstanceId, objectKey);
  IScaleformMovieInstance* movie = indicator != nullptr ? Peek(indicator->movie) : nullptr;
  if (movie == nullptr) return;
  const PlayerInfo* info = record.player != nullptr ? record.player->GetPlayerInfo() : nullptr;
  // The movie is given team 0 both when the player has no info and when she has no team.
  int32_t team = info != nullptr ? GetUiMatchServices().TeamOf(*info) : 0;
  if (team == UiMatchServices::kNoTeam) team = 0;
  const Value args[] = {Value(static_cast<double>(colour)), Value(static_cast<double>(team))};
  movie->Invoke("_root.UpdateOwnerTeamColor", nullptr, args, 2, "");
}

}  // namespace zyn
