#pragma once
// The game's 27 network definition files as the kit registers them: each file's
// declarations object, linked in the one order every station shares, so that class ids are
// computed alike everywhere and never exchanged.
//
//   Corvane::LinkGameDDLDeclarations();      // NetGame first, then the others by name
//   Corvane::DDLDeclarations::InitAll();      // from the head: NetVoiceCom ... NetGame

#include "net/objects/DDLDeclarations.h"
#include "net/objects/facade/GameDDLRegistration.h"

namespace Corvane {

/// Links the declarations object of NetGame, then those of the other 26 files in ascending
/// ASCII order of the objects' names. Linking twice changes nothing.
void LinkGameDDLDeclarations();

/// The game's registration: the product "VN9" and its declarations objects.
class GameNetDDLRegistration final : public GameDDLRegistration {
 public:
  void RegisterDeclarations() override { LinkGameDDLDeclarations(); }
  const char16_t* GetProductName() const override { return u"VN9"; }
};

}  // namespace Corvane
