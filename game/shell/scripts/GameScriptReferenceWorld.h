#pragma once
// The game's answers to instance and unit references: placed instances (the player's among
// them) by the unique id of their placement, their script objects and units, the resident
// objects and births from the loaded units' placements, the network role, and the stream
// units with their names and script objects. The save record keeps no list of placements,
// so none is pending in it or marked by it.
//
//   zyn::InstallGameScriptReferenceWorld();   // the game's script layer at start-up
//
// Main thread only.

#include "engine/script/natives/world/ReferenceWorld.h"

namespace zyn {

class GameScriptReferenceWorld final : public ScriptReferenceWorld {
 public:
  bool IsInstanceLive(int32_t introId) override;
  ScriptObject* InstanceScriptObject(int32_t introId) override;
  int32_t FindIntroUnit(int32_t introId) override;
  bool InstanceCurrentUnit(int32_t introId, int32_t* unitId) override;
  bool IsIntroPendingInSave(int32_t) override { return false; }
  bool IntroSaveBit(int32_t) override { return false; }
  int32_t ResidentObjectState(int32_t introId) override;
  bool IsClientBirthBlocked(int32_t introId) override;
  NetworkRole Role() override;
  void BirthIntro(int32_t introId, bool hostOptions) override;

  bool IsUnitLoaded(int32_t unitId) override;
  const char* UnitName(int32_t unitId) override;
  bool IsUnitFullyRead(int32_t unitId) override;
  /// Requests the unit named by its entry of the unit name list as a level unit.
  void RequestUnit(int32_t unitId) override;
  void UnloadUnit(int32_t unitId) override;
  void MakeCurrentUnit(int32_t unitId) override;
  ScriptObject* UnitScriptObject(int32_t unitId) override;
};

/// Makes the game's reference world the one instance and unit references ask.
void InstallGameScriptReferenceWorld();

}  // namespace zyn
