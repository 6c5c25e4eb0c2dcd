#pragma once
// The game's part of the kit's start: registering its generated classes' declarations and
// naming its product, run once when the first kit starts. The game installs its own when
// it starts; until then nothing is registered, the product name is empty and the game's
// classes would take ids from 13 on.
//
//   Corvane::RegisterGameDDLDeclarations();   // the facade's first start
//   ...
//   GameRegistration game;  Corvane::GameDDLRegistrationSlot().Install(game);

#include "engine/core/statics/Service.h"

namespace Corvane {

class GameDDLRegistration {
 public:
  virtual ~GameDDLRegistration() = default;
  /// Links the game's declarations objects.
  virtual void RegisterDeclarations() = 0;
  /// The game's product name (empty before any); the kit keeps the pointer.
  virtual const char16_t* GetProductName() const = 0;
};

/// Registers nothing.
class LeastGameDDLRegistration final : public GameDDLRegistration {
 public:
  void RegisterDeclarations() override {}
  const char16_t* GetProductName() const override { return u""; }
};

zyn::ServiceSlot<GameDDLRegistration>& GameDDLRegistrationSlot();
/// Names the kit's product after the installed registration, then runs its
/// RegisterDeclarations.
void RegisterGameDDLDeclarations();

}  // namespace Corvane
