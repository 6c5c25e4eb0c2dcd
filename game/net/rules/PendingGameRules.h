#pragma once
// The rules whose behaviour comes with the rule variants: timed play, queen of the hill,
// coop, the unlikely alliance, team elimination and the superdude. A rules object may enable
// them already; until then they hold their place in the manager's order and do nothing.

#include "game/net/rules/GameRule.h"

namespace zyn {

class GameRuleTimedGameplay final : public GameRule {};
class GameRuleQueenOfTheHill final : public GameRule {};
class GameRuleCoop final : public GameRule {};
class GameRuleUnlikelyAlliance final : public GameRule {};
class GameRuleTeamElimination final : public GameRule {};
class GameRuleSuperdude final : public GameRule {};

}  // namespace zyn
