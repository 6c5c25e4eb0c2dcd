// Nodes that let the level graphs of the online modes follow and steer the match: the
// game-rules manager's round events, timers and match end, kills between players,
// adaptation events, the two teams' standing, the score board, the rules' mutators and
// which kind of station the graph runs on. Outside a multiplayer match (no rules in force)
// they fire nothing.
//
//   65 AGMultiplayerAdaptationNode   554 AGCurrentScore            556 AGCurrentRulesMutator
//   557 AGTeamProgression            558 AGGameRules               559 AGGameRulesPlayerKilledPlayer
//   561 AGStationIsHostNode          562 AGStationIsClientNode     563 AGStationIsStandaloneNode

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Ptr32.h"
#include "engine/core/events/EventMessages.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/progression/PlayerInfo.h"

namespace zyn::nodes {
namespace rules {

/// The two teams of a team match.
inline constexpr uint32_t kTeamA = 5;
inline constexpr uint32_t kTeamB = 4;
inline constexpr float kMillisecondsPerSecond = 1000.0f;
inline constexpr uint32_t kMillisecondsPerSecondWord = 1000;

/// The two words of an event's payload; false without a payload.
inline bool PayloadWords(Msg* msg, uint32_t* first, uint32_t* second) {
  const void* payload = msg != nullptr ? msg->GetPayload() : nullptr;
  if (payload == nullptr) return false;
  uint32_t words[2];
  memcpy(words, payload, sizeof words);
  *first = words[0];
  *second = words[1];
  return true;
}

/// The instance word of a listener that hears the manager's broadcasts (sent to no instance).
inline constexpr uint32_t kNoInstance = 0;

/// A listener that hands the message of its event to a member of its node (extra flags:
/// kAnyInstance hears the event on any instance).
template <class Node>
class MessageListener final : public EventListener {
 public:
  MessageListener(const char* event, uint8_t extraFlags, Node& node, void (Node::*handler)(Msg*))
      : EventListener(event, kNoInstance, nullptr, kUnsetUserWord, kUnsetUserWord,
                      kRegistered | kImmediate | extraFlags),
        node_(node),
        handler_(handler) {}
  void HandleEvent(EventId, Msg* msg) override { (node_.*handler_)(msg); }

 private:
  Node& node_;
  void (Node::*handler_)(Msg*);
};

/// A listener of a broadcast event that fires one signal of its node.
inline std::unique_ptr<OutputListener> SignalOn(const char* event, ActionGraphNode& node, uint32_t output) {
  return std::make_unique<OutputListener>(event, kNoInstance, node, output);
}

/// Whole seconds of a time left; 0 for none left or no timed end (infinity), the word's
/// largest float for more than it holds.
inline uint32_t WholeSeconds(float seconds) {
  constexpr float kLargestWordFloat = 4294967040.0f;
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) return 0;
  return static_cast<uint32_t>(std::min(seconds, kLargestWordFloat));
}

/// True in a session (host or client) whose replicated rules object exists.
inline bool InSessionWithRules() { return IsNetSessionActive() && GameRulesManager::GetInstance().HasRulesObject(); }

}  // namespace rules

/// Reports every kill of a player by a player: the killer's and the victim's intro ids.
class AGGameRulesPlayerKilledPlayer final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;

  AGGameRulesPlayerKilledPlayer(ActionGraphInstance& graph, int32_t typeId, const uint8_t*)
      : ActionGraphNode(graph, typeId, 0, 3) {}
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateStart) return;
    listener_.reset();
    listener_ = std::make_unique<Listener>("OnPlayerKilledPlayer", 0, *this, &AGGameRulesPlayerKilledPlayer::OnKill);
  }

 private:
  using Listener = rules::MessageListener<AGGameRulesPlayerKilledPlayer>;
  void OnKill(Msg* msg) {
    uint32_t killer = 0;
    uint32_t victim = 0;
    if (!rules::PayloadWords(msg, &killer, &victim)) return;
    Signal(*this, 0);
    SendUnsigned(*this, 1, killer);
    SendUnsigned(*this, 2, victim);
  }

  std::unique_ptr<Listener> listener_;
};

/// The round's events as signals; sets the match timer, ends the match, sets the rules'
/// phase and the round's end time.
class AGGameRules final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 9;
  /// The phase input 4 sets.
  static constexpr uint32_t kPhase = 6;

  AGGameRules(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 7, 4), graphSetsTimer_(Flag(data, 8)) {
    BindSignalInput(0);
    BindFloatInput(1, &timerSeconds_, Read<float>(data, 0));
    BindSignalInput(2);
    BindUnsignedInput(3, &winningTeam_, Read<uint32_t>(data, 4));
    BindSignalInput(4);
    BindUnsignedInput(5, &secondValue_, 0);
    BindSignalInput(6);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    // Without a match in force there is no manager to hear or steer: the node stays still.
    GameRulesManager& manager = GameRulesManager::GetInstance();
    if (reason == kActivateStart) {
      for (std::unique_ptr<OutputListener>* listener : {&roundStart_, &lateJoin_, &roundEnd_, &everybodySynced_})
        listener->reset();
      roundStart_ = rules::SignalOn("OnRoundStart", *this, 1);
      lateJoin_ = rules::SignalOn("OnRoundLateJoin", *this, 2);
      roundEnd_ = rules::SignalOn("OnRoundEnd", *this, 3);
      everybodySynced_ = rules::SignalOn("OnEverybodySynced", *this, 0);
      if (graphSetsTimer_ && manager.HasMatch()) manager.SetCountdownByLevelLogic();
      return;
    }
    if (reason != kActivateInputWritten || !manager.HasMatch()) return;
    if (Written(*this, 2)) {
      if (Written(*this, 5)) manager.SetDefaultTeam(secondValue_);
      manager.EndRoundByLevelLogic(winningTeam_);
    }
    if (Written(*this, 4)) manager.RequestState(kPhase);
    const bool host = NetManagerBase::IsHost();
    if (Written(*this, 0) && graphSetsTimer_ && host)
      manager.ArmRoundTimer(static_cast<uint64_t>(timerSeconds_ * rules::kMillisecondsPerSecond));
    if (Written(*this, 6) && host) manager.SetTimedGameplayEnd(uint64_t{secondValue_} * rules::kMillisecondsPerSecondWord);
  }

 private:
  bool graphSetsTimer_;
  float timerSeconds_ = 0.0f;
  uint32_t winningTeam_ = 0;
  uint32_t secondValue_ = 0;
  std::unique_ptr<OutputListener> roundStart_;
  std::unique_ptr<OutputListener> lateJoin_;
  std::unique_ptr<OutputListener> roundEnd_;
  std::unique_ptr<OutputListener> everybodySynced_;
};

/// Reports the adaptation events addressed to its adaptation id: started (kind 0) or ended
/// (kind 1), with the instance the event was sent to.
class AGMultiplayerAdaptationNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  static constexpr uint32_t kStarted = 0;
  static constexpr uint32_t kEnded = 1;

  AGMultiplayerAdaptationNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 0, 3), adaptationId_(Read<uint32_t>(data, 4)) {}
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateStart) return;
    listener_.reset();
    listener_ = std::make_unique<Listener>("Multiplayer_Adaptation_Event", EventListener::kAnyInstance, *this,
                                           &AGMultiplayerAdaptationNode::OnAdaptation);
  }

 private:
  using Listener = rules::MessageListener<AGMultiplayerAdaptationNode>;
  void OnAdaptation(Msg* msg) {
    uint32_t kind = 0;
    uint32_t id = 0;
    if (!rules::PayloadWords(msg, &kind, &id) || id != adaptationId_ || (kind != kStarted && kind != kEnded)) return;
    SendUnsigned(*this, 2, msg->instanceId);
    Signal(*this, kind == kStarted ? 0 : 1);
  }

  uint32_t adaptationId_;
  std::unique_ptr<Listener> listener_;
};

/// Reads the standing of the two teams of a team match.
class AGTeamProgression final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;

  AGTeamProgression(ActionGraphInstance& graph, int32_t typeId, const uint8_t*) : ActionGraphNode(graph, typeId, 1, 11) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0) || !rules::InSessionWithRules()) return;
    TeamStanding teams[GameRulesManager::kMostTeams];
    const uint32_t count = GameRulesManager::GetInstance().GetTeamStandings(teams, GameRulesManager::kMostTeams);
    TeamStanding a = {};
    TeamStanding b = {};
    for (uint32_t i = 0; i < count && i < GameRulesManager::kMostTeams; ++i) {
      if (teams[i].teamId == rules::kTeamA) a = teams[i];
      if (teams[i].teamId == rules::kTeamB) b = teams[i];
    }
    SendTeam(1, a, a.ratio > b.ratio);
    SendTeam(6, b, b.ratio > a.ratio);
    Signal(*this, 0);
  }

 private:
  void SendTeam(uint32_t first, const TeamStanding& team, bool ahead) {
    SendUnsigned(*this, first, team.progress);
    SendUnsigned(*this, first + 1, team.target - team.progress);
    SendBool(*this, first + 2, ahead);
    SendUnsigned(*this, first + 3, team.progress);
    SendUnsigned(*this, first + 4, team.target);
  }
};

/// Reads the score board: the teams' scores, the local player's team and standing among the
/// players, and the round's elapsed and remaining seconds.
class AGCurrentScore final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;
  /// The teams whose numbers and scores have outputs of their own.
  static constexpr uint32_t kListedTeams = 3;

  AGCurrentScore(ActionGraphInstance& graph, int32_t typeId, const uint8_t*) : ActionGraphNode(graph, typeId, 1, 16) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0) || !rules::InSessionWithRules()) return;
    const Player* player = GetPlayerList().GetLocalPlayer(0);
    if (player == nullptr) return;
    GameRulesManager& manager = GameRulesManager::GetInstance();
    TeamStanding teams[GameRulesManager::kMostTeams];
    const uint32_t count = manager.GetTeamStandings(teams, GameRulesManager::kMostTeams);
    SendUnsigned(*this, 1, count);
    for (uint32_t i = 0; i < count && i < GameRulesManager::kMostTeams; ++i) {
      if (static_cast<int32_t>(teams[i].teamId) == player->alliance) SendTeam(8, teams[i]);
      if (i < kListedTeams) SendTeam(2 + 2 * i, teams[i]);
    }
    SendPlayerStanding(*player, manager);
    SendUnsigned(*this, 14, manager.GetRoundSeconds());
    SendUnsigned(*this, 15, rules::WholeSeconds(manager.GetSecondsLeft()));
    Signal(*this, 0);
  }

 private:
  void SendTeam(uint32_t output, const TeamStanding& team) {
    SendInt(*this, output, static_cast<int32_t>(team.teamId));
    SendUnsigned(*this, output + 1, team.progress);
  }
  // Leading, tied for the lead or behind, from the player's place in the score list.
  void SendPlayerStanding(const Player& player, GameRulesManager& manager) {
    const PlayerInfo* info = player.GetPlayerInfo();
    if (info == nullptr || info->netInfo == nullptr) return;
    PlayerScore scores[GameRulesManager::kMostPlayers];
    const uint32_t count = manager.GetPlayerScores(scores, GameRulesManager::kMostPlayers);
    for (uint32_t i = 0; i < count && i < GameRulesManager::kMostPlayers; ++i) {
      if (scores[i].playerId != info->networkId) continue;
      const bool tied = i == 0 ? count >= 2 && scores[1].score == scores[0].score : scores[i].score == scores[0].score;
      SendUnsigned(*this, 10, scores[i].score);
      SendBool(*this, 11, i == 0 && !tied);
      SendBool(*this, 12, tied);
      SendBool(*this, 13, i != 0 && !tied);
      return;
    }
  }
};

/// Whether a mutator of the current rules is in force.
class AGCurrentRulesMutator final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  static constexpr uint32_t kNullKey = 0;

  AGCurrentRulesMutator(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 3) {
    BindSignalInput(0);
    const uint32_t* key = Read<Ptr32<const uint32_t>>(data, 0).Get();
    if (key != nullptr && TailFits(graph, key, sizeof *key)) key_ = Read<uint32_t>(reinterpret_cast<const uint8_t*>(key), 0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const bool held = GameRulesManager::GetInstance().IsMutatorActive(key_);
    Signal(*this, held ? 1 : 2);
    SendBool(*this, 0, held);
  }

 private:
  uint32_t key_ = kNullKey;
};

/// Which kind of station the graph runs on: yes or no for the host, a client or offline.
class AGStationKindNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;
  static constexpr int32_t kHostType = 561;
  static constexpr int32_t kClientType = 562;

  AGStationKindNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t*)
      : ActionGraphNode(graph, typeId, 1, 2), typeId_(typeId) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const bool yes = typeId_ == kHostType     ? NetManagerBase::IsHost()
                     : typeId_ == kClientType ? NetManagerBase::IsClient()
                                              : NetManagerBase::IsOffline();
    Signal(*this, yes ? 0 : 1);
  }

 private:
  int32_t typeId_;
};

namespace {

const int32_t kGameRulesRegistered[] = {
    Add<AGMultiplayerAdaptationNode>(65),   Add<AGCurrentScore>(554),
    Add<AGCurrentRulesMutator>(556),        Add<AGTeamProgression>(557),
    Add<AGGameRules>(558),                  Add<AGGameRulesPlayerKilledPlayer>(559),
    Add<AGStationKindNode>(561),            Add<AGStationKindNode>(562),
    Add<AGStationKindNode>(563),
};

}  // namespace

}  // namespace zyn::nodes
