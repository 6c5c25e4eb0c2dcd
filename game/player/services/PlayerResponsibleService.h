#pragma once
// What the player module asks of the noticeable-action manager above it when it decides who
// is responsible for a damage: the player it names instead of a given one. The least service
// names none.
//
//   if (zyn::Player* other = zyn::GetPlayerResponsibleService().NamedInstead(*player)) ...

#include "engine/core/statics/Service.h"

namespace zyn {

class Player;

class PlayerResponsibleService {
 public:
  virtual ~PlayerResponsibleService() = default;
  /// The player the noticeable-action manager holds responsible in place of `player`; null
  /// for none.
  virtual Player* NamedInstead(Player& player) = 0;
};

class LeastPlayerResponsibleService final : public PlayerResponsibleService {
 public:
  Player* NamedInstead(Player&) override { return nullptr; }
};

ServiceSlot<PlayerResponsibleService>& PlayerResponsibleServiceSlot();
inline PlayerResponsibleService& GetPlayerResponsibleService() { return PlayerResponsibleServiceSlot().Get(); }

}  // namespace zyn
