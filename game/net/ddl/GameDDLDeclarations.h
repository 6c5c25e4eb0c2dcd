#pragma once
// The game's 27 network definition files as the kit registers them: each file's
// declarations object, linked in the one order every station shares, so that class ids are
// computed alike everywhere and never exchanged. A file whose classes are not generated yet
// is a placeholder that takes its classes' ids without building them, so every id is final.
//
//   Corvane::LinkGameDDLDeclarations();      // NetGame first, then the others by name
//   Corvane::DDLDeclarations::InitAll();      // from the head: NetVoiceCom ... NetGame

#include <cstdint>

#include "net/objects/DDLDeclarations.h"
#include "net/objects/facade/GameDDLRegistration.h"

namespace Corvane {

class PlaceholderDDLDeclarations final : public DDLDeclarations {
 public:
  /// `idCount`: the ids the file's class list counts, included classes among them.
  PlaceholderDDLDeclarations(const char16_t* fileName, uint32_t idCount)
      : DDLDeclarations(0), fileName_(fileName), idCount_(idCount) {}
  /// Takes the file's ids from the class-id counter.
  void Init() override;
  const char16_t* GetFileName() const { return fileName_; }
  /// The counter's value when Init ran: the id of the class at position 0 of the file.
  uint32_t GetFirstClassID() const { return firstClassId_; }

 private:
  const char16_t* fileName_;
  uint32_t idCount_;
  uint32_t firstClassId_ = 0;
};

/// Links the declarations object of NetGame, then those of the other 26 files in ascending
/// ASCII order of the objects' names. Linking twice changes nothing.
void LinkGameDDLDeclarations();
/// The placeholder standing for the file, or null when the file has its generated classes.
const PlaceholderDDLDeclarations* FindPlaceholderDDLDeclarations(const char16_t* fileName);

/// The game's registration: the product "VN9" and its declarations objects.
class GameNetDDLRegistration final : public GameDDLRegistration {
 public:
  void RegisterDeclarations() override { LinkGameDDLDeclarations(); }
  const char16_t* GetProductName() const override { return u"VN9"; }
};

}  // namespace Corvane
