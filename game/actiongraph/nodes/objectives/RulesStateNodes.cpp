// Nodes that read what the match's rules hold for level logic: the limit on a player's
// revivals of herself, an entry of the session's progression table (and its writing), and
// whether a game mode is the one played.
//
//   58 AGGamesRulesSelfReviveLimitNode   553 AGProgressionRank   555 AGCurrentModeType

#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/net/session/NetSessionQueries.h"

namespace zyn::nodes {

/// Sends the rules' self-revive limit (kNoSelfReviveLimit without one).
class AGGamesRulesSelfReviveLimitNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;

  AGGamesRulesSelfReviveLimitNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t*)
      : ActionGraphNode(graph, typeId, 1, 1) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten && Written(*this, 0))
      SendInt(*this, 0, GameRulesManager::GetInstance().GetSelfReviveLimit());
  }
};

/// Reads, and on input 3 first writes, an entry of the progression table that the session's
/// rules object holds; nothing without that object.
class AGProgressionRank final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  enum Input : uint32_t { kIndex = 0, kValue = 1, kGet = 2, kSet = 3 };

  AGProgressionRank(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 2) {
    BindIntInput(kIndex, &index_, Read<int32_t>(data, 0));
    BindUnsignedInput(kValue, &value_, Read<uint32_t>(data, 4));
    BindSignalInput(kGet);
    BindSignalInput(kSet);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    GameRulesManager& rules = GameRulesManager::GetInstance();
    if (reason != kActivateInputWritten || !rules.HasRulesObject()) return;
    if (Written(*this, kSet))
      rules.SetProgressionRank(index_, value_);
    else if (!Written(*this, kGet))
      return;
    SendUnsigned(*this, 1, rules.GetProgressionRank(index_));
    Signal(*this, 0);
  }

 private:
  int32_t index_ = 0;
  uint32_t value_ = 0;
};

/// Whether the game mode played is the one of input 1: out1 when it is, out2 when not, then
/// the answer on out0.
class AGCurrentModeType final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  AGCurrentModeType(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 3) {
    BindSignalInput(0);
    BindUnsignedInput(1, &mode_, Read<uint32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const bool is = static_cast<uint32_t>(GetSessionGameMode()) == mode_;
    Signal(*this, is ? 1 : 2);
    SendBool(*this, 0, is);
  }

 private:
  uint32_t mode_ = 0;
};

namespace {

const int32_t kRulesStateRegistered[] = {
    Add<AGGamesRulesSelfReviveLimitNode>(58),
    Add<AGProgressionRank>(553),
    Add<AGCurrentModeType>(555),
};

}  // namespace

}  // namespace zyn::nodes
