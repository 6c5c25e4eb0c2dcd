// Nodes that ask about the players: how many of which kind and team there are and which one
// is the n-th, the two players of a co-operative game, teams and friendship, what a sense
// targets, when an instance's animation goal changes, the profile statistics a player
// earns, the hair object of the first player and the darkness of survival-instinct vision.
//
//   366 AGGetNumberOfPlayers      367 AGGetPlayer                369 AGGetCoopPlayers
//   370 AGPlayerGetTeamID         378 AGPlayerTeam               566 AGPlayerIsPlayerFriendly
//   358 AGPlayerGetSenseTargetNode 363 AGPlayerOnSetAnimGoalNode 380 AGPlayerKVRStatsNode
//   486 AGSetHairObjectNode        484 AGDarknessSIModeNode
//
// A player's team number is her record's alliance word; in a session her replicated
// player-info says she takes part, and offline no player has one.

#include <utility>

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/player/PlayerNodeSupport.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/player/records/PlayerList.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/senses/SenseDefinition.h"
#include "game/player/senses/SenseWorld.h"
#include "game/render/vision/VisionMode.h"

namespace zyn::nodes {

/// Which players a count or a pick takes: local ones, remote ones, and of those the ones
/// taking part in a session on team 4 or team 5.
class PlayerFilter {
 public:
  enum FlagIndex : uint32_t { kLocal = 0, kRemote = 1, kTeam4 = 2, kTeam5 = 3, kFlags = 4 };
  static constexpr int32_t kFirstTeam = 4;
  static constexpr int32_t kSecondTeam = 5;

  /// Binds the four flag inputs from `firstInput` on, their initial values the record's
  /// bytes from `firstByte` on.
  void Bind(ActionGraphNode& node, uint32_t firstInput, const uint8_t* data, uint32_t firstByte) {
    for (uint32_t f = 0; f < kFlags; ++f) node.BindBoolInput(firstInput + f, &flags_[f], Flag(data, firstByte + f));
  }
  /// True when the player passes every flag.
  bool Passes(const Player& player) const {
    const bool remote = player.controlKind == Player::kControlRemote;
    if ((remote ? flags_[kRemote] : flags_[kLocal]) == 0) return false;
    if (NetInfoOf(player) == nullptr) return false;
    return (player.alliance == kFirstTeam && flags_[kTeam4] != 0) ||
           (player.alliance == kSecondTeam && flags_[kTeam5] != 0);
  }

 private:
  uint8_t flags_[kFlags] = {};
};

/// Counts the players that pass the filter.
class AGGetNumberOfPlayers final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 5;
  AGGetNumberOfPlayers(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 5, 1) {
    BindSignalInput(0);
    filter_.Bind(*this, 1, data, 1);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    PlayerList& players = GetPlayerList();
    uint32_t count = 0;
    for (uint32_t i = 0; i < players.Count(); ++i) count += filter_.Passes(players.At(i)) ? 1 : 0;
    SendUnsigned(*this, 0, count);
  }

 private:
  PlayerFilter filter_;
};

/// The n-th (from 0) player that passes the filter; nothing when there are fewer.
class AGGetPlayer final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  AGGetPlayer(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data) : ActionGraphNode(graph, typeId, 6, 1) {
    BindSignalInput(0);
    BindUnsignedInput(1, &index_, Read<uint32_t>(data, 4));
    filter_.Bind(*this, 2, data, 8);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    PlayerList& players = GetPlayerList();
    uint32_t counter = 0;
    for (uint32_t i = 0; i < players.Count(); ++i) {
      const Player& player = players.At(i);
      if (!filter_.Passes(player)) continue;
      if (counter++ != index_) continue;
      if (player.instance != nullptr) SendUnsigned(*this, 0, player.instance->uniqueId);
      return;
    }
  }

 private:
  uint32_t index_ = 0;
  PlayerFilter filter_;
};

/// The two players of a co-operative game: first the one whose instance's replicated handle
/// is greater (player 0 on a tie), then the other; 0 for a missing one.
class AGGetCoopPlayers final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;
  AGGetCoopPlayers(ActionGraphInstance& graph, int32_t typeId, const uint8_t*) : ActionGraphNode(graph, typeId, 1, 2) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const PlayerList& players = GetPlayerList();
    const Instance* first = InstanceOf(players.GetPlayer(0));
    const Instance* second = first != nullptr ? InstanceOf(players.GetPlayer(1)) : nullptr;
    if (first != nullptr && second != nullptr && second->netHandle > first->netHandle) std::swap(first, second);
    SendUnsigned(*this, 0, IdOf(first));
    SendUnsigned(*this, 1, IdOf(second));
  }

 private:
  static const Instance* InstanceOf(const Player* player) { return player != nullptr ? player->instance : nullptr; }
  static uint32_t IdOf(const Instance* instance) { return instance != nullptr ? instance->uniqueId : 0; }
};

/// The team of the listed player whose instance has the id: her team number while she takes
/// part in a session, else 0 (0 also when no listed player has the id).
class AGPlayerGetTeamID final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGPlayerGetTeamID(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1) {
    BindSignalInput(0);
    BindUnsignedInput(1, &id_, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    PlayerList& players = GetPlayerList();
    uint32_t team = 0;
    for (uint32_t i = 0; i < players.Count(); ++i) {
      const Player& player = players.At(i);
      if (player.instance == nullptr || player.instance->uniqueId != id_) continue;
      if (NetInfoOf(player) != nullptr) team = static_cast<uint32_t>(player.alliance);
      break;
    }
    SendUnsigned(*this, 0, team);
  }

 private:
  uint32_t id_ = 0;
};

/// Tests a player's team against a number (only where team tests apply: offline, or under
/// rules that set their team flag), or reads her team.
class AGPlayerTeam final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  AGPlayerTeam(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data) : ActionGraphNode(graph, typeId, 4, 4) {
    BindSignalInput(0);
    BindUnsignedInput(1, &player_.introId, Read<uint32_t>(data, 4));
    BindUnsignedInput(2, &team_, Read<uint32_t>(data, 8));
    BindSignalInput(3);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) player_.cached = {0, 0};
    if (reason != kActivateInputWritten) return;
    const Player* player = PlayerOf(Resolve(*this, player_));
    if (player == nullptr) return;
    const uint32_t team = static_cast<uint32_t>(player->alliance);
    if (Written(*this, 0)) {
      const bool same = team == team_ && GameRulesManager::GetInstance().IsOfflineOrModeFlagSet();
      Signal(*this, same ? 1 : 2);
      SendBool(*this, 0, same);
      return;
    }
    if (Written(*this, 3)) SendUnsigned(*this, 3, team);
  }

 private:
  AGInstanceRef player_;
  uint32_t team_ = 0;
};

/// Whether two players are friends: the same player always; otherwise their teams' alliance,
/// where team tests apply. Keeps the last team number read of each.
class AGPlayerIsPlayerFriendly final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  AGPlayerIsPlayerFriendly(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 6) {
    BindSignalInput(0);
    BindUnsignedInput(1, &players_[0].introId, Read<uint32_t>(data, 4));
    BindUnsignedInput(2, &players_[1].introId, Read<uint32_t>(data, 8));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    for (uint32_t p = 0; p < 2; ++p)
      if (Written(*this, 1 + p)) players_[p].cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const Player* found[2] = {};
    for (uint32_t p = 0; p < 2; ++p) {
      found[p] = PlayerOf(Resolve(*this, players_[p]));
      if (found[p] != nullptr) teams_[p] = static_cast<uint32_t>(found[p]->alliance);
      if (Connected(*this, 3 + p)) SendUnsigned(*this, 3 + p, teams_[p]);
    }
    const bool same = found[0] != nullptr && found[0] == found[1];
    const bool friendly =
        same || (GameRulesManager::GetInstance().IsOfflineOrModeFlagSet() &&
                 GetSenseWorld().AreAlliancesFriendly(static_cast<int32_t>(teams_[0]), static_cast<int32_t>(teams_[1])));
    if (Connected(*this, 5)) SendBool(*this, 5, same);
    SendBool(*this, 0, friendly);
    Signal(*this, friendly ? 1 : 2);
  }

 private:
  AGInstanceRef players_[2];
  uint32_t teams_[2] = {};
};

/// The instance a player's sense targets, or a signal that it targets none.
class AGPlayerGetSenseTargetNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  AGPlayerGetSenseTargetNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 2), sense_(Read<uint32_t>(data, 8)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &player_.introId, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    const Player* player = SignalledPlayer(*this, player_, reason);
    if (player == nullptr) return;
    // A sense the player does not have targets nothing.
    const Instance* target = player->senses != nullptr && sense_ < kSenseCount
                                 ? GetInstance(player->senses->GetTargetHandle(sense_))
                                 : nullptr;
    if (target != nullptr) SendUnsigned(*this, 0, target->uniqueId);
    else Signal(*this, 1);
  }

 private:
  AGInstanceRef player_;
  uint32_t sense_;
};

/// Fires when an instance's animation goal of one slot takes the value, for any instance,
/// local players or remote players.
class AGPlayerOnSetAnimGoalNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 13;
  enum Filter : uint8_t { kAnyInstance = 0, kLocalPlayers = 1, kRemotePlayers = 2 };
  /// Slots whose goal is compared with -1 rather than the record's value.
  static constexpr uint32_t kUnnamedSlot = 8;
  static constexpr uint32_t kLastNamedSlot = 16;
  static constexpr uint32_t kNoGoal = 0xFFFFFFFFu;

  AGPlayerOnSetAnimGoalNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 0, 2),
        slot_(Read<uint32_t>(data, 0)),
        value_(Read<uint32_t>(data, 8)),
        filter_(data[12]) {}
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateStart) return;
    listener_ = std::make_unique<Listener>("Instance_AnimGoal_Changed", EventListener::kAnyInstanceId, *this,
                                           &AGPlayerOnSetAnimGoalNode::OnChanged);
  }
  void OnChanged(const Msg& message) {
    Instance* instance = FindInstanceByIntroID(message.instanceId);
    if (instance == nullptr || !Passes(*instance)) return;
    AnimatedComponent* animated = FindAnimatedComponent(*instance);
    if (animated == nullptr) return;
    const bool unnamed = slot_ == kUnnamedSlot || slot_ > kLastNamedSlot;
    if (animated->GetAnimGoal(slot_) != (unnamed ? kNoGoal : value_)) return;
    Signal(*this, 0);
    SendUnsigned(*this, 1, instance->uniqueId);
  }

 private:
  using Listener = MessageListener<AGPlayerOnSetAnimGoalNode>;
  bool Passes(const Instance& instance) const {
    if (filter_ == kAnyInstance) return true;
    const Player* player = Player::Of(&instance);
    if (player == nullptr) return false;
    return player->controlKind == (filter_ == kLocalPlayers ? Player::kControlLocal : Player::kControlRemote);
  }

  uint32_t slot_;
  uint32_t value_;
  uint8_t filter_;
  std::unique_ptr<Listener> listener_;
};

/// Adds an amount to one statistic of a player's profile, in the set the record chooses.
class AGPlayerKVRStatsNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 24;
  AGPlayerKVRStatsNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 2),
        set_(Read<int32_t>(data, 8)),
        setIndexes_{Read<int32_t>(data, 16), Read<int32_t>(data, 20), Read<int32_t>(data, 12)} {
    BindSignalInput(0);
    BindUnsignedInput(1, &player_.introId, Read<uint32_t>(data, 0));
    BindIntInput(2, &amount_, Read<int32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    const Player* player = SignalledPlayer(*this, player_, reason);
    PlayerProfile* profile = player != nullptr ? player->GetProfile() : nullptr;
    PlayerProfileData* stats = profile != nullptr ? profile->GetProfileData() : nullptr;
    if (stats == nullptr) return;
    switch (set_) {
      case 0: Add(stats->set0); break;
      case 1: Add(stats->set1); break;
      case 2: Add(stats->set2); break;
      default: return;
    }
    Signal(*this, 0);
    SendInt(*this, 1, amount_);
  }

 private:
  // An index outside the set changes nothing.
  template <class Set>
  void Add(Set& set) const {
    const int32_t index = setIndexes_[set_];
    if (index < 0 || index >= Set::kCount) return;
    // Counters wrap rather than overflow.
    set.values[index] = static_cast<typename Set::ValueType>(static_cast<uint32_t>(set.values[index]) +
                                                             static_cast<uint32_t>(amount_));
    set.changed = 1;
  }

  int32_t set_;
  int32_t setIndexes_[3];  ///< the statistic's index in set 0, set 1 and set 2
  AGInstanceRef player_;
  int32_t amount_ = 0;
};

/// Gives the first player the hair object of the record, or back her default one.
class AGSetHairObjectNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 2;
  AGSetHairObjectNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), objectId_(Read<uint16_t>(data, 0)) {
    BindSignalInput(0);
    BindSignalInput(1);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    Player* player = GetPlayerList().GetPlayer(0);
    if (player == nullptr) return;
    if (Written(*this, 0)) player->SetHairObject(&objectId_);
    else if (Written(*this, 1)) player->SetHairObject(nullptr);
  }

 private:
  uint16_t objectId_;
};

/// Switches the darkness of survival-instinct vision, refused while a vision mode runs.
class AGDarknessSIModeNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;
  AGDarknessSIModeNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t*) : ActionGraphNode(graph, typeId, 2, 2) {
    BindSignalInput(0);
    BindSignalInput(1);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || (!Written(*this, 0) && !Written(*this, 1))) return;
    VisionMode& vision = GetVisionMode();
    if (vision.IsRunning()) {
      Signal(*this, 1);
      return;
    }
    vision.SetDarkness(Written(*this, 0));
    Signal(*this, 0);
  }
};

namespace {

const int32_t kPlayerQueryRegistered[] = {
    Add<AGGetNumberOfPlayers>(366),     Add<AGGetPlayer>(367),
    Add<AGGetCoopPlayers>(369),         Add<AGPlayerGetTeamID>(370),
    Add<AGPlayerTeam>(378),             Add<AGPlayerIsPlayerFriendly>(566),
    Add<AGPlayerGetSenseTargetNode>(358), Add<AGPlayerOnSetAnimGoalNode>(363),
    Add<AGPlayerKVRStatsNode>(380),     Add<AGSetHairObjectNode>(486),
    Add<AGDarknessSIModeNode>(484),
};

}  // namespace

}  // namespace zyn::nodes
