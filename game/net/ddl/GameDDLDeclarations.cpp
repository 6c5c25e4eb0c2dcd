/*
 * Links the declarations of the game's generated network types through one function. Each
 * generated source supplies an accessor that returns its declarations object; the function gathers
 * them all in a fixed order and then calls Link on each. Naming the accessors here also makes the
 * program depend on those sources, so a static library's linker keeps them.
 */
#include "game/net/ddl/GameDDLDeclarations.h"

namespace Corvane {

// The generated files' declarations objects (each defined in its generated source).
DDLDeclarations& GetNetAI_DDLDeclarations();
// A new generated file needs two entries: its accessor declared here and its address in the array
// below. With the first alone the code still builds, but this function does not link those
// declarations.
DDLDeclarations& GetNetBasicTypes_DDLDeclarations();
DDLDeclarations& GetNetBirth_DDLDeclarations();
DDLDeclarations& GetNetComponentBase_DDLDeclarations();
DDLDeclarations& GetNetComponent_DDLDeclarations();
DDLDeclarations& GetNetDebuggerCom_DDLDeclarations();
DDLDeclarations& GetNetFXComponent_DDLDeclarations();
DDLDeclarations& GetNetGame_DDLDeclarations();
DDLDeclarations& GetNetGameRules_DDLDeclarations();
DDLDeclarations& GetNetInSightSensors_DDLDeclarations();
DDLDeclarations& GetNetInstance_DDLDeclarations();
DDLDeclarations& GetNetInventory_DDLDeclarations();
DDLDeclarations& GetNetMarkupManager_DDLDeclarations();
DDLDeclarations& GetNetObject_DDLDeclarations();
DDLDeclarations& GetNetOwner_DDLDeclarations();
DDLDeclarations& GetNetPlayerInfoAlliance_DDLDeclarations();
DDLDeclarations& GetNetPlayerInfoStats_DDLDeclarations();
DDLDeclarations& GetNetPlayerInfo_DDLDeclarations();
DDLDeclarations& GetNetPlayerPreferences_DDLDeclarations();
DDLDeclarations& GetNetPlayer_DDLDeclarations();
DDLDeclarations& GetNetPortableComponent_DDLDeclarations();
DDLDeclarations& GetNetProjectile_DDLDeclarations();
DDLDeclarations& GetNetSeize_DDLDeclarations();
DDLDeclarations& GetNetSessionCom_DDLDeclarations();
DDLDeclarations& GetNetTextCom_DDLDeclarations();
DDLDeclarations& GetNetVoiceComBase_DDLDeclarations();
DDLDeclarations& GetNetVoiceCom_DDLDeclarations();
// NetGame comes first, ahead of its place in the list above; the rest keep that list's order.
void LinkGameDDLDeclarations() {
  DDLDeclarations* const order[] = {
      &GetNetGame_DDLDeclarations(),
      &GetNetAI_DDLDeclarations(),
      &GetNetBasicTypes_DDLDeclarations(),
      &GetNetBirth_DDLDeclarations(),
      &GetNetComponentBase_DDLDeclarations(),
      &GetNetComponent_DDLDeclarations(),
      &GetNetDebuggerCom_DDLDeclarations(),
      &GetNetFXComponent_DDLDeclarations(),
      &GetNetGameRules_DDLDeclarations(),
      &GetNetInSightSensors_DDLDeclarations(),
      &GetNetInstance_DDLDeclarations(),
      &GetNetInventory_DDLDeclarations(),
      &GetNetMarkupManager_DDLDeclarations(),
      &GetNetObject_DDLDeclarations(),
      &GetNetOwner_DDLDeclarations(),
      &GetNetPlayerInfoAlliance_DDLDeclarations(),
      &GetNetPlayerInfoStats_DDLDeclarations(),
      &GetNetPlayerInfo_DDLDeclarations(),
      &GetNetPlayerPreferences_DDLDeclarations(),
      &GetNetPlayer_DDLDeclarations(),
      &GetNetPortableComponent_DDLDeclarations(),
      &GetNetProjectile_DDLDeclarations(),
      &GetNetSeize_DDLDeclarations(),
      &GetNetSessionCom_DDLDeclarations(),
      &GetNetTextCom_DDLDeclarations(),
      &GetNetVoiceComBase_DDLDeclarations(),
      &GetNetVoiceCom_DDLDeclarations(),
  };
  // The array is complete before this loop starts, so each accessor has already run when the first
  // Link is called. The accessors return references, so no entry needs a null check.
  for (DDLDeclarations* declarations : order) declarations->Link();
}

}  // namespace Corvane
