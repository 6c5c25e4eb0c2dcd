// The menu manager's world indicators: made from the indicator node's requests (movie 50 on the
// control, set up by kind), kept in the record sorted by the control's id, hidden, faded,
// turned friend or foe, and taken away with their movies; and the 3D marker movies: the
// team-member views and the salvage panel's challenge labels.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/math/MatrixInverse.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/ProgressionData.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "game/ui/hud/HudPlayerMarkers.h"
#include "game/ui/utilities/Alliances.h"
#include "platform/flash/KitValue.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

using flashkit::Value;

constexpr int32_t kFreeForAllMode = UiMatchServices::kFreeForAllMode, kQueenMode = UiMatchServices::kQueenMode;
// AddIndicator parks the main clip on these frames to read the arrow's resting place, x on the
// first and y on the second.
constexpr uint32_t kArrowRestXFrame = 91, kArrowRestYFrame = 181;
constexpr uint32_t kVoiceFlashFrame = 2;

// The indicator movie's display objects the set-up fetches, by clip.
constexpr const char* kIndicatorPaths[kIndicatorClipCount] = {
    "_root",
    "_root.indicator_mc",
    "_root.indicator_mc.arrow_mc",
    "_root.indicator_mc.arrow_mc.arrow_sub_mc",
    "_root.indicator_mc.player_name_mc",
    "_root.indicator_mc.player_voice_mc",
    "_root.indicator_mc.indicator_sub_mc",
    "_root.indicator_mc.indicator_sub_mc.player_boost_mc",
    "_root.indicator_mc.indicator_sub_mc.player_boost_mc.boostFill_mc",
    "_root.indicator_mc.indicator_sub_mc.player_seize_mc",
    "_root.indicator_mc.indicator_sub_mc.player_seize_mc.progress_mc.ratio_mc",
    "_root.indicator_mc.indicator_sub_mc.player_carry_mc",
    "_root.indicator_mc.indicator_sub_mc.player_carry_mc.carryFill_mc",
    "_root.indicator_mc.indicator_sub_mc.player_trap_mc",
    "_root.indicator_mc.indicator_sub_mc.player_queen_mc",
    "_root.indicator_mc.indicator_sub_mc.player_queen_mc.queen_gauge_mc.gaugeFill_mc",
    "_root.indicator_mc.indicator_sub_mc.player_queen_mc.queen_gauge_mc",
    "_root.indicator_mc.dist_label",
    "_root.indicator_mc.circle_bar_mc.circle_bar_fill_mc",
    "_root.indicator_mc.circle_bar_mc.circle_bar_bg_mc",
    "_root.indicator_mc.healthbar_mc",
    "_root.indicator_mc.healthbar_mc.healthbar_fill_mc",
    "_root.indicator_mc.healthbar_mc.healthbar_dbnd_fill_mc",
    "_root.indicator_mc.healthbar_mc.healthbar_flash_mc",
};

// The clips each kind fetches beyond the four every kind has.
bool KindFetches(int32_t kind, uint32_t clip) {
  // The range tests depend on the clips being numbered in the order of the path table, so a new
  // clip must be placed with care in both. A friend or enemy gets every path except the distance
  // label and the two circle bars.
  if (clip <= kIndicatorArrowSub) return true;
  switch (kind) {
    case kIndicatorObjective: return clip == kIndicatorDistance;
    case kIndicatorIconProgress: return clip == kIndicatorCircleFill || clip == kIndicatorCircleBackground;
    case kIndicatorFriend:
    case kIndicatorEnemy:
      return (clip >= kIndicatorName && clip <= kIndicatorQueenGauge) ||
             (clip >= kIndicatorHealthBar && clip <= kIndicatorHealthFlash);
    // Object, waypoint and trigger indicators end here with just the four common clips.
    default: return false;
  }
}

void InvokeOn(IScaleformMovieInstance* movie, const char* path, const Value* args, uint32_t count) {
  movie->Invoke(path, nullptr, args, count, "");
}

float DistanceBetween(const Instance* a, const Instance* b) {
  if (a == nullptr || b == nullptr) return 0.0f;
  return Distance(a->position, b->position);
}

// The colour of an object indicator: red for an object a hostile player owns, blue for an
// allied one, white for the rest.
const char* ObjectColour(const Instance* object, const Player* recordPlayer) {
  const Player* owner = object != nullptr ? Player::Of(object) : nullptr;
  // White also covers the record player's own objects and the case where there is no player to
  // compare with.
  if (owner == nullptr || owner == recordPlayer || recordPlayer == nullptr) return "_White";
  const AllianceRelations relations{nullptr, GetUiMatchServices().AreAlliancesRivals()};
  return AreAlliancesHostile(static_cast<uint32_t>(owner->alliance), static_cast<uint32_t>(recordPlayer->alliance), relations)
             ? "_Red"
             : "_Blue";
}

// Friend (6) or foe (7) of a player indicator; 5 (no choice) without the record player's info.
int32_t PlayerIndicatorKind(const Player* control, const Player* recordPlayer) {
  UiMatchServices& match = GetUiMatchServices();
  const PlayerInfo* mine = recordPlayer != nullptr ? recordPlayer->GetPlayerInfo() : nullptr;
  // The request's own kind comes back unchanged. Such an indicator gets just the four common
  // clips, no marker state, and none of the health, effect or aim data that the draw gathers for
  // friends and enemies.
  if (mine == nullptr) return kIndicatorPlayerRequest;
  const int32_t mode = match.GameMode();
  // Teams play no part in these two modes: her own character is the one friend and all others are
  // enemies.
  if (mode == kFreeForAllMode || mode == kQueenMode) return control == recordPlayer ? kIndicatorFriend : kIndicatorEnemy;
  const PlayerInfo* theirs = control != nullptr ? control->GetPlayerInfo() : nullptr;
  // A control without player info cannot share a team, so it becomes an enemy.
  const bool sameTeam = theirs != nullptr && match.TeamOf(*theirs) == match.TeamOf(*mine);
  return sameTeam ? kIndicatorFriend : kIndicatorEnemy;
}

}  // namespace

HudIndicator* MenuManagerImpl::FindIndicator(uint32_t playerInstanceId, uint32_t controlInstanceId) {
  Array<HudIndicator>& list = GetPlayerHud(playerInstanceId).indicators;
  // The binary search works because AddIndicator inserts by control id. With ids 10, 20 and 30, a
  // search for 25 stops at 30, and the equality test turns that into null. The returned pointer
  // lasts until the list is next changed.
  HudIndicator* found = std::lower_bound(list.begin(), list.end(), controlInstanceId,
                                         [](const HudIndicator& entry, uint32_t id) { return entry.controlId < id; });
  return found != list.end() && found->controlId == controlInstanceId ? found : nullptr;
}

bool MenuManagerImpl::AddIndicator(uint32_t playerInstanceId, const IndicatorRequest& request) {
  if (request.control == nullptr) return false;
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  const uint32_t controlId = request.control->uniqueId;
  // A control carries at most one indicator per player. A second request is refused, and the
  // existing indicator is not updated; to change its kind of request it must first be removed.
  if (FindIndicator(playerInstanceId, controlId) != nullptr) return false;
  IScaleformMovieInstance* movie = LoadPlayerMovie(kHudMovieIndicator, record.player, controlId);
  // Nothing has been stored so far, so a movie that fails to load leaves the indicator list as it
  // was.
  if (movie == nullptr) return false;
  HudIndicator indicator;
  indicator.Reset();
  indicator.movie = movie->Id();
  indicator.control = request.control->handle;
  indicator.controlId = controlId;
  indicator.kind = request.kind;
  // This is the marker number that GetIndicatorAnchorPosition takes, where 0 means the control's
  // own position.
  indicator.anchor = request.words[0];
  indicator.secondWord = request.words[1];
  switch (request.kind) {
    case kIndicatorObject:
    case kIndicatorObjectAlways: {
      const Value args[] = {Value(static_cast<double>(request.value)), Value(ObjectColour(request.object, record.player))};
      InvokeOn(movie, "_root.SetObject", args, 2);
      break;
    }
    case kIndicatorWaypoint: {
      // No flag records are kept yet: the flag's team is 0.
      const int32_t team = GetUiMatchServices().LocalTeam();
      // The value for no team is sent to the movie as 0.
      const Value args[] = {Value(0.0), Value(static_cast<double>(team == UiMatchServices::kNoTeam ? 0 : team))};
      InvokeOn(movie, "_root.SetCTFWaypoint", args, 2);
      break;
    }
    case kIndicatorObjective: {
      const Instance* self = record.player != nullptr ? record.player->instance : nullptr;
      // The movie starts with the distance at the moment of the request, or 0 while the player has
      // no instance.
      const Value arg(static_cast<double>(DistanceBetween(self, request.control)));
      InvokeOn(movie, "_root.SetObjective", &arg, 1);
      break;
    }
    case kIndicatorCoopTrigger:
      InvokeOn(movie, "_root.SetCoopTrigger", nullptr, 0);
      break;
    case kIndicatorPlayerRequest: {
      const Player* control = Player::Of(request.control);
      // From here on indicator.kind differs from request.kind: a request of 5 becomes 6 or 7. The
      // clip fetch and the marker step below read the resolved kind, so this has to happen before
      // them.
      indicator.kind = PlayerIndicatorKind(control, record.player);
      UiMatchServices::PlayerDetails details;
      // The name is used only when the control has a player, the match can describe it and the
      // description holds a name; otherwise the movie gets an empty text. The details stay in
      // scope until the call is done.
      const bool named = control != nullptr && GetUiMatchServices().DescribePlayer(*control, &details) && details.name != nullptr;
      const Value args[] = {Value(named ? details.name : ""), Value(indicator.kind == kIndicatorFriend)};
      InvokeOn(movie, "_root.SetPlayer", args, 2);
      // A player indicator does not use the request's second word, so the value stored above is
      // cleared again.
      indicator.markerState = 0;
      indicator.secondWord = 0;
      break;
    }
    case kIndicatorIconProgress: {
      const Value arg(static_cast<double>(request.progress));
      InvokeOn(movie, "_root.SetIconAndProgress", &arg, 1);
      break;
    }
    default:
      break;
  }
  for (uint32_t clip = 0; clip < kIndicatorClipCount; ++clip) {
    // A clip that this kind does not use, or that the movie cannot supply, is made explicitly
    // undefined. The draw and the gauge and voice methods test for that before they touch a clip.
    if (!KindFetches(indicator.kind, clip) || !movie->GetVariable(&indicator.clips[clip], kIndicatorPaths[clip], ""))
      indicator.clips[clip].SetUndefined();
  }
  const Value& main = indicator.clips[kIndicatorMain];
  Value rest;
  if (!main.IsUndefined() && main.GetKind() != Value::kNull) {
    // The reads depend on the clip's current frame, so each jump must come right before its read.
    // Afterwards the main clip is left stopped on the second frame. Without a main clip the rest
    // position keeps what Reset gave it.
    main.GotoAndStop(kArrowRestXFrame);
    if (movie->GetVariable(&rest, "_root.indicator_mc.arrow_mc._x", "")) indicator.arrowRest[0] = static_cast<float>(rest.GetNumber());
    main.GotoAndStop(kArrowRestYFrame);
    if (movie->GetVariable(&rest, "_root.indicator_mc.arrow_mc._y", "")) indicator.arrowRest[1] = static_cast<float>(rest.GetNumber());
  }
  Array<HudIndicator>& list = record.indicators;
  const HudIndicator* at = std::lower_bound(list.begin(), list.end(), controlId,
                                            [](const HudIndicator& entry, uint32_t id) { return entry.controlId < id; });
  // The indicator goes in once its clips and rest position are complete, since later changes to
  // the local would not reach the stored entry. Inserting at the lower bound keeps the order that
  // FindIndicator's search relies on. The offset from begin turns the const pointer into a mutable
  // one.
  list.Insert(list.begin() + (at - list.begin()), &indicator, &indicator + 1);
  // The callback is set after the insertion because the draw looks the entry up by this control id
  // and movie id.
  static_cast<ScaleformMovieInstance*>(movie)->SetUpdateCallback(&OnIndicatorMovieCallback, controlId);
  if (indicator.kind == kIndicatorFriend || indicator.kind == kIndicatorEnemy)
    GetHudPlayerMarkers().SetPlayerMarkerState(record.playerInstanceId, controlId, 0, true);
  // The listener takes the indicator away when the control is removed; RemoveIndicator is its
  // counterpart and stops it again.
  ListenForControlRemoval(controlId);
  return true;
}

bool MenuManagerImpl::RemoveIndicator(uint32_t playerInstanceId, uint32_t controlInstanceId) {
  HudIndicator* indicator = FindIndicator(playerInstanceId, controlInstanceId);
  if (indicator == nullptr) return false;
  // The clip values belong to objects inside the movie, so they are let go before the movie
  // itself.
  indicator->ReleaseValues();
  Release(indicator->movie);
  // This may delete the listener whose event led here. The indicator pointer stays valid, because
  // the indicator list has not been changed yet.
  StopListeningForControlRemoval(controlInstanceId);
  Array<HudIndicator>& list = GetPlayerHud(playerInstanceId).indicators;
  // EraseAt takes an index, worked out from the pointer while it still points into the list. The
  // pointer must not be used afterwards.
  list.EraseAt(static_cast<uint32_t>(indicator - list.begin()));
  // This runs after the erase, when the list no longer holds the removed indicator.
  DropOrphanIndicatorObjects();
  return true;
}

void MenuManagerImpl::UpdateLocalIndicator(uint32_t controlInstanceId, bool hidden) {
  const uint32_t local = records_[0].playerInstanceId;
  // An id of 0 in the first record means there is no player to act for, and the call does nothing.
  if (local != 0) SetIndicatorHidden(local, controlInstanceId, hidden);
}

namespace {

constexpr float kQuarterTurn = 1.5707964f;
constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;

Vector3 Point(const float (&v)[3]) { return {v[0], v[1], v[2], 1.0f}; }

// A rotation by a turn about the up axis after a tilt about the right axis.
Matrix Turned(float yaw, float pitch) {
  Matrix rotation;
  rotation.SetIdentity();
  rotation.RotateX(zyn::Sin(pitch), zyn::Cos(pitch));
  rotation.RotateZ(zyn::Sin(yaw), zyn::Cos(yaw));
  return rotation;
}

// The placement of a marker movie at a point (on the instance, else in the world) turned by a rotation.
ScaleformPlacementRequest PlacedAt(const Instance* attach, const Vector3& point, const Matrix& rotation) {
  ScaleformPlacementRequest request;
  // Just one slot of the request is filled: the attachment slot with the instance's id, or the
  // local slot with localSpace set. The instance id and localSpace therefore exclude each other.
  const int slot = attach != nullptr ? ScaleformPlacementRequest::kAttachment : ScaleformPlacementRequest::kLocal;
  if (attach != nullptr) request.instanceId = attach->uniqueId;
  request.localSpace = attach == nullptr;
  request.positions[slot] = point;
  request.rotations[slot] = rotation;
  return request;
}

}  // namespace

int32_t MenuManagerImpl::ShowTeamMemberView(Player* teammate, Instance* attach, const Vector3& position) {
  const PlayerInfo* info = teammate != nullptr ? teammate->GetPlayerInfo() : nullptr;
  // A negative slot must be turned away before the narrowing below, which would make 255 out of
  // -1.
  if (info == nullptr || info->slot < 0) return 0;
  const uint8_t slot = static_cast<uint8_t>(info->slot);
  // The old view goes before the remaining checks, so a teammate who has changed sides or lost the
  // instance ends up with no view instead of a stale one.
  RemoveTeamMemberView(slot);
  HudPlayerRecord& record = records_[0];
  if (record.player == nullptr || teammate->instance == nullptr) return 0;
  UiMatchServices& match = GetUiMatchServices();
  const int32_t team = match.TeamOf(*info);
  // The test for no team is needed because two players without a team would otherwise compare as
  // being on the same one.
  if (team == UiMatchServices::kNoTeam || team != match.LocalTeam()) return 0;
  auto* movie = static_cast<ScaleformMovieInstance*>(LoadPlayerMovie(kHudMovieTeamMemberView, record.player, 0));
  const MenuMovieDefinition* definition = FindMovieDefinition(kHudMovieTeamMemberView, kAnyPlayerFilter);
  if (movie == nullptr || definition == nullptr) return 0;
  Array<HudPlayerRecord::TeamMemberView>& views = record.teamMemberViews;
  const auto* at = std::lower_bound(views.begin(), views.end(), slot,
                                    [](const HudPlayerRecord::TeamMemberView& view, uint8_t key) { return view.slot < key; });
  const HudPlayerRecord::TeamMemberView view{slot, movie->Id()};
  // The views are kept sorted by slot for the binary searches here and in RemoveTeamMemberView.
  // The removal above has already cleared this slot, so no duplicate can arise.
  views.Insert(views.begin() + (at - views.begin()), &view, &view + 1);
  // Where the definition stands at the teammate, and the position, in the space placed in.
  Matrix teammateWorld;
  teammate->instance->GetWorldMatrix(teammateWorld);
  // The definition's offset is relative to the teammate, and the world matrix carries it to the
  // place from which the view is aimed.
  Vector3 from = TransformPoint(Point(definition->desc.vector132), teammateWorld);
  Vector3 to = position;
  // A w of 1 makes this a point, so that a transform applies its translation as well as its
  // rotation.
  to.w = 1.0f;
  if (attach != nullptr) {
    Matrix attachWorld, toAttach;
    attach->GetWorldMatrix(attachWorld);
    // A placement on an instance is given in that instance's space, so both ends of the line are
    // moved there before the angles are measured.
    if (MatrixInverseAffine(&toAttach, attachWorld)) {
      from = TransformPoint(from, toAttach);
      to = TransformPoint(to, toAttach);
    }
  }
  const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
  // The angles follow the line from the teammate's point to the position. For a difference of (3,
  // 4, 5) the heading is about 53.1 degrees, which the quarter turn makes 143.1, and the tilt is
  // atan2(5, 5), or 45 degrees. Using atan2 means a vertical line needs no division by zero.
  const float yaw = std::atan2(dy, dx) + kQuarterTurn;
  const float pitch = std::atan2(dz, std::sqrt(dx * dx + dy * dy));
  // The movie stands at the target position; the teammate's point affects only its rotation.
  movie->SetWorldPlacement(PlacedAt(attach, to, Turned(yaw, pitch)));
  return 1;
}

void MenuManagerImpl::RemoveTeamMemberView(uint8_t slot) {
  Array<HudPlayerRecord::TeamMemberView>& views = records_[0].teamMemberViews;
  const auto* at = std::lower_bound(views.begin(), views.end(), slot,
                                    [](const HudPlayerRecord::TeamMemberView& view, uint8_t key) { return view.slot < key; });
  // A slot without a view is no error, which lets ShowTeamMemberView call this unconditionally.
  if (at == views.end() || at->slot != slot) return;
  // The id is copied out so that the movie can be released before its entry disappears from the
  // list.
  uint32_t movie = at->movie;
  Release(movie);
  views.EraseAt(static_cast<uint32_t>(at - views.begin()));
}

void MenuManagerImpl::SetChallengeListEntry(uint32_t playerInstanceId, uint32_t anchorIntroId, uint32_t index,
                                            int32_t itemId, bool completed) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  IScaleformMovieInstance* movie = nullptr;
  // A known index reuses its label, and a new one is appended at the end whatever its number.
  // Entries must therefore come in order from 0: with two labels kept, index 2 becomes the third.
  if (index < record.challengeLabels.Count()) {
    movie = Live(record.challengeLabels[index]);
  } else if ((movie = LoadPlayerMovie(kHudMovieChallengeLabel, record.player, 0)) != nullptr) {
    const uint32_t id = movie->Id();
    record.challengeLabels.Insert(record.challengeLabels.end(), &id, &id + 1);
  }
  const Instance* anchor = FindInstanceByIntroID(anchorIntroId);
  const MenuMovieDefinition* definition = FindMovieDefinition(kHudMovieChallengeLabel, kAnyPlayerFilter);
  // A label loaded above stays in the record even when this returns, so a later call with the same
  // index finds it and can finish the set-up.
  if (Live(record.salvagePanel) == nullptr || anchor == nullptr || movie == nullptr || definition == nullptr) return;
  const Value done(completed), shown(true);
  movie->Invoke("_root.SetCompletionStatus", nullptr, &done, 1, "");
  movie->Invoke("_root.SetVisibility", nullptr, &shown, 1, "");
  float angle = 0.0f;
  // A label beyond the slots is still placed, but with angle 0 and without a slot record.
  if (index < HudPlayerRecord::kChallengeSlotCount) {
    const ProgressionTrait* item = ProgressionData::Current().GetItem(itemId);
    HudPlayerRecord::ChallengeSlot& slot = record.challengeSlots[index];
    slot.state = 0;
    // The slot stores the item's angle negated, in whole degrees, and the placement uses it in
    // radians: an item angle of 30 is kept as -30 and turns the label by about -0.524. An unknown
    // item gives 0.
    slot.angle = static_cast<int16_t>(item != nullptr ? -item->challengeAngle : 0);
    angle = static_cast<float>(slot.angle) * kRadiansPerDegree;
  }
  ScaleformPlacementRequest request;
  request.instanceId = anchor->uniqueId;
  const ScaleformMovieDesc& desc = definition->desc;
  request.positions[0] = Point(desc.vector132);
  request.positions[1] = Point(desc.vectors148[0]);
  request.positions[2] = Point(desc.vectors148[1]);
  // The turn is given to the first slot alone; the other two positions keep the request's default
  // rotations.
  request.rotations[0] = Turned(angle, 0.0f);
  static_cast<ScaleformMovieInstance*>(movie)->SetWorldPlacement(request);
}

IScaleformMovieInstance* MenuManagerImpl::GetIndicatorMovie(uint32_t playerInstanceId, uint32_t controlInstanceId) {
  HudIndicator* indicator = FindIndicator(playerInstanceId, controlInstanceId);
  // The record keeps a movie id, so the result is null both without an indicator and when the id
  // no longer leads to a live movie.
  return indicator != nullptr ? Live(indicator->movie) : nullptr;
}

void MenuManagerImpl::SetIndicatorHidden(uint32_t playerInstanceId, uint32_t controlInstanceId, bool hidden) {
  HudIndicator* indicator = FindIndicator(playerInstanceId, controlInstanceId);
  // Leaving early on an unchanged state makes each real change move the show count once; repeated
  // hide calls would otherwise lower it again and again.
  if (indicator == nullptr || indicator->hidden == hidden) return;
  // The flag is set even if the movie is gone, and DrawIndicatorMovie reads it to skip the frame.
  indicator->hidden = hidden;
  auto* movie = static_cast<ScaleformMovieInstance*>(Live(indicator->movie));
  if (movie == nullptr) return;
  // The count never goes below 0 here. From 1, hiding gives 0 and showing gives 1 again; from 0,
  // hiding stays at 0 and showing gives 1.
  movie->SetShowCount(hidden ? std::max(movie->ShowCount() - 1, 0) : movie->ShowCount() + 1);
}

void MenuManagerImpl::SetIndicatorFadeState(uint32_t playerInstanceId, uint32_t controlInstanceId, int32_t state) {
  HudIndicator* indicator = FindIndicator(playerInstanceId, controlInstanceId);
  // Asking for the current state again changes nothing, so a running hold is not restarted.
  if (indicator == nullptr || indicator->fadeState == state) return;
  struct Tween {
    float seconds, alpha;
  };
  // The row number is the fade state. States 0 to 2 go to full alpha at once, 3 and 5 fade out
  // over 0.25 and 0.1 seconds, and 4 and 6 fade in over the same times.
  static constexpr Tween kTweens[] = {{0.0f, 100.0f}, {0.0f, 100.0f}, {0.0f, 100.0f}, {0.25f, 0.0f},
                                      {0.25f, 100.0f}, {0.1f, 0.0f},  {0.1f, 100.0f}};
  constexpr int32_t kHold = 2, kFrozen = 4;
  const int32_t old = indicator->fadeState;
  indicator->fadeState = state;
  // A state outside the table is stored all the same, but it starts no tween and leaves the timer
  // and the fixed point alone.
  if (state < 0 || state >= static_cast<int32_t>(sizeof kTweens / sizeof kTweens[0])) return;
  if (IScaleformMovieInstance* movie = Live(indicator->movie); movie != nullptr) {
    const Value args[] = {Value(static_cast<double>(kTweens[state].seconds)), Value(static_cast<double>(kTweens[state].alpha))};
    InvokeOn(movie, "TweenAlpha", args, 2);
  }
  // Entering state 2 starts the timer, and every other state of the table clears it.
  indicator->holdTimer = state == kHold ? GlobalUiInfo::Current().HudTuning().indicatorHoldSeconds : 0.0f;
  // State 4 takes a new point whenever it is entered. State 2 takes one too, unless it follows 4:
  // going from 0 to 2 samples the anchor, while going from 4 to 2 keeps the point already frozen,
  // so the indicator does not jump.
  if ((state == kHold && old != kFrozen) || state == kFrozen) {
    // When the control no longer resolves, the previous fixed point is kept.
    if (Instance* control = GetInstance(indicator->control)) {
      const Vector3 point = GetIndicatorAnchorPosition(control, indicator->anchor);
      indicator->fixedPoint[0] = point.x;
      indicator->fixedPoint[1] = point.y;
      indicator->fixedPoint[2] = point.z;
      indicator->fixedPoint[3] = 1.0f;
    }
  }
}

void MenuManagerImpl::SetTeammate(uint32_t playerInstanceId, uint32_t controlInstanceId, bool teammate) {
  HudIndicator* indicator = FindIndicator(playerInstanceId, controlInstanceId);
  if (indicator == nullptr) return;
  // Friend and enemy fetch the same set of clips, so switching between them needs no new fetch.
  // The next draw picks the match rules by the new kind.
  indicator->kind = teammate ? kIndicatorFriend : kIndicatorEnemy;
  if (IScaleformMovieInstance* movie = Live(indicator->movie); movie != nullptr) {
    const Value arg(teammate);
    InvokeOn(movie, "_root.SetTeammate", &arg, 1);
  }
}

bool MenuManagerImpl::AddIndicatorForFirstPlayer(const IndicatorRequest& request) {
  const HudPlayerRecord& first = records_[0];
  if (request.control == nullptr || first.player == nullptr) return false;
  return AddIndicator(first.playerInstanceId, request);
}

Vector3 MenuManagerImpl::GetIndicatorAnchorPosition(Instance* control, int32_t marker) {
  // The w of 0 sets this answer apart from a real anchor, whose w is 1.
  if (control == nullptr) return {0.0f, 0.0f, 0.0f, 0.0f};
  Vector3 point = control->position;
  // The position is already in place, and marker 0 leaves it as it is; another number has the
  // control look up that marker.
  if (marker != 0) control->GetMarkerPosition(point, static_cast<uint32_t>(marker));
  point.w = 1.0f;
  return point;
}

void MenuManagerImpl::SetQueenGaugeFrame(uint32_t playerInstanceId, uint32_t controlInstanceId, uint32_t frame) {
  HudIndicator* indicator = FindIndicator(playerInstanceId, controlInstanceId);
  // The gauge is left alone between rounds and while the first record has no player.
  if (records_[0].player == nullptr || indicator == nullptr || !GetUiMatchServices().IsRoundRunning()) return;
  const Value& gauge = indicator->clips[kIndicatorQueenGauge];
  // Callers count frames from 0 and a movie clip from 1, so frame 0 shows the clip's frame 1. The
  // clip is undefined for kinds that do not fetch the gauge.
  if (!gauge.IsUndefined() && gauge.GetKind() != Value::kNull) gauge.GotoAndStop(frame + 1);
}

void MenuManagerImpl::FlashVoiceIndicator(uint32_t playerInstanceId, uint32_t controlInstanceId) {
  HudIndicator* indicator = FindIndicator(playerInstanceId, controlInstanceId);
  if (indicator == nullptr) return;
  const Value& voice = indicator->clips[kIndicatorVoice];
  // Jumping to the fixed frame restarts the flash from its beginning, even when an earlier one is
  // still playing.
  if (!voice.IsUndefined() && voice.GetKind() != Value::kNull) voice.GotoAndPlay(kVoiceFlashFrame);
}

}  // namespace zyn
