// The node that puts a world indicator over a target on a player's HUD (or the main HUD),
// removes it, hides and shows it, and reports the indicator's movie.
//
//   513 Indicator
//
// Indicators belong to the HUD record of their player: the node holds nothing of its own.

#include "engine/instance/Instance.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/player/Player.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/hud/HudIndicator.h"

namespace zyn::nodes {

class Indicator final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 36;
  enum Input : uint32_t { kPlayer = 0, kTarget = 1, kQuery = 2, kAdd = 3, kRemove = 4, kShow = 5, kHide = 6, kExtra = 7 };
  /// Kinds 0 and 1 add a byte value, a flag and a second instance after the common inputs.
  enum ObjectInput : uint32_t { kObjectValue = 7, kObjectFlag = 8, kObjectSecond = 9 };
  enum Output : uint32_t { kMovie = 0, kAdded = 1, kRemoved = 2 };
  /// The node kinds whose inputs go past the common seven.
  static constexpr int32_t kKindWaypoint = 2;
  static constexpr int32_t kKindIconProgress = 6;
  static constexpr uint32_t kCommonInputs = 7;
  static constexpr uint32_t kLocalPlayer = 0;

  Indicator(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, InputsOf(Read<int32_t>(data, 0)), 3), kind_(Read<int32_t>(data, 0)) {
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 4));
    BindUnsignedInput(kTarget, &target_.introId, Read<uint32_t>(data, 8));
    for (uint32_t input : {kQuery, kAdd, kRemove, kShow, kHide}) BindSignalInput(input);
    if (IsObjectKind()) {
      BindUnsignedInput(kObjectValue, &extra_, Read<uint32_t>(data, 12));
      BindBoolInput(kObjectFlag, &flag_, Flag(data, 16));
      BindUnsignedInput(kObjectSecond, &second_.introId, Read<uint32_t>(data, 20));
    } else if (kind_ == kKindWaypoint) {
      BindUnsignedInput(kExtra, &second_.introId, Read<uint32_t>(data, 12));
    } else if (kind_ == kKindIconProgress) {
      BindUnsignedInput(kExtra, &extra_, Read<uint32_t>(data, 12));
    }
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
    if (Written(*this, kTarget)) target_.cached = {0, 0};
    if (IsObjectKind() && Written(*this, kObjectSecond)) second_.cached = {0, 0};
    if (kind_ == kKindWaypoint && Written(*this, kExtra)) second_.cached = {0, 0};
    if (reason != kActivateInputWritten) return;
    // A player input of 0 names the local player's HUD, not the graph's owner.
    Instance* player = player_.introId != kLocalPlayer ? Resolve(*this, player_) : nullptr;
    Instance* target = Resolve(*this, target_);
    if (Written(*this, kQuery)) ReportMovie(player, target);
    if (target == nullptr) return;
    if (Written(*this, kAdd)) {
      Add(player, target);
      ReportMovie(player, target);
    }
    if (Written(*this, kRemove)) {
      MenuManagerImpl& menus = GetMenuManagerImpl();
      const bool removed = (player != nullptr && menus.RemoveIndicator(player->uniqueId, target->uniqueId)) ||
                           menus.RemoveIndicator(MainHudPlayer(), target->uniqueId);
      if (removed) Signal(*this, kRemoved);
      ReportMovie(player, target);
    }
    // The HUD record keeps the hidden flag: only a change moves the movie's show count.
    if (Written(*this, kShow) || Written(*this, kHide))
      GetMenuManagerImpl().SetIndicatorHidden(player != nullptr ? player->uniqueId : MainHudPlayer(), target->uniqueId,
                                              Written(*this, kHide));
  }

 private:
  static uint32_t InputsOf(int32_t kind) {
    return kind == 0 || kind == 1 ? kCommonInputs + 3 : kind == kKindWaypoint || kind == kKindIconProgress ? kCommonInputs + 1 : kCommonInputs;
  }
  bool IsObjectKind() const { return kind_ == 0 || kind_ == 1; }

  /// The HUD kind of the node kind; the reset kind for a kind the HUD has none for.
  int32_t HudKind() const {
    switch (kind_) {
      case 0: return kIndicatorObject;
      case 1: return kIndicatorObjectAlways;
      case kKindWaypoint: return kIndicatorWaypoint;
      case 3: return kIndicatorObjective;
      case 4: return kIndicatorCoopTrigger;
      case 5: return kIndicatorPlayerRequest;
      case kKindIconProgress: return kIndicatorIconProgress;
      default: return kIndicatorReset;
    }
  }

  // The player of the main HUD: the first HUD record's.
  static uint32_t MainHudPlayer() { return GetMenuManagerImpl().GetPlayerHud(0).playerInstanceId; }

  void Add(Instance* player, Instance* target) {
    // A remote player's HUD is drawn on her own machine.
    const Player* owner = player != nullptr ? Player::Of(player) : nullptr;
    if (owner != nullptr && owner->controlKind == Player::kControlRemote) return;
    MenuManagerImpl::IndicatorRequest request;
    request.kind = HudKind();
    request.control = target;
    constexpr uint32_t kByteMask = 0xFF;
    if (IsObjectKind()) {
      request.value = static_cast<uint8_t>(extra_ & kByteMask);
      request.team = flag_;
      request.object = Resolve(*this, second_);
    } else if (kind_ == kKindWaypoint) {
      request.object = Resolve(*this, second_);
    } else if (kind_ == kKindIconProgress) {
      request.progress = static_cast<uint8_t>(extra_ & kByteMask);
    }
    MenuManagerImpl& menus = GetMenuManagerImpl();
    const bool added = (player != nullptr && menus.AddIndicator(player->uniqueId, request)) ||
                       menus.AddIndicatorForFirstPlayer(request);
    if (added) Signal(*this, kAdded);
  }

  // The movie of the target's indicator on the player's HUD, or the local player's.
  void ReportMovie(const Instance* player, const Instance* target) {
    if (player == nullptr) {
      const PlayerInfo* local = GetPlayerInfoList().GetLocalPlayerInfo();
      player = local != nullptr && local->player != nullptr ? local->player->instance : nullptr;
    }
    if (player == nullptr || target == nullptr) return;
    IScaleformMovieInstance* movie = GetMenuManagerImpl().GetIndicatorMovie(player->uniqueId, target->uniqueId);
    SendUnsigned(*this, kMovie, movie != nullptr ? movie->Id() : 0);
  }

  int32_t kind_;
  AGInstanceRef player_;
  AGInstanceRef target_;
  AGInstanceRef second_;
  uint32_t extra_ = 0;
  uint8_t flag_ = 0;
};

namespace {

const int32_t kIndicatorRegistered[] = {Register<Indicator>(513, Indicator::kDataBytes)};

}  // namespace

}  // namespace zyn::nodes
