#include "game/net/ddl/GameDDLDeclarations.h"

#include <array>
#include <string_view>

namespace Corvane {

// The generated files' declarations objects (each defined in its generated source).
DDLDeclarations& GetNetAI_DDLDeclarations();
DDLDeclarations& GetNetBasicTypes_DDLDeclarations();
DDLDeclarations& GetNetBirth_DDLDeclarations();
DDLDeclarations& GetNetComponentBase_DDLDeclarations();
DDLDeclarations& GetNetComponent_DDLDeclarations();
DDLDeclarations& GetNetDebuggerCom_DDLDeclarations();
DDLDeclarations& GetNetFXComponent_DDLDeclarations();
DDLDeclarations& GetNetGame_DDLDeclarations();
DDLDeclarations& GetNetInstance_DDLDeclarations();
DDLDeclarations& GetNetInventory_DDLDeclarations();
DDLDeclarations& GetNetMarkupManager_DDLDeclarations();
DDLDeclarations& GetNetObject_DDLDeclarations();
DDLDeclarations& GetNetOwner_DDLDeclarations();
DDLDeclarations& GetNetPlayerInfoAlliance_DDLDeclarations();
DDLDeclarations& GetNetPlayerInfoStats_DDLDeclarations();
DDLDeclarations& GetNetPortableComponent_DDLDeclarations();
DDLDeclarations& GetNetProjectile_DDLDeclarations();
DDLDeclarations& GetNetSeize_DDLDeclarations();
DDLDeclarations& GetNetSessionCom_DDLDeclarations();
DDLDeclarations& GetNetTextCom_DDLDeclarations();
DDLDeclarations& GetNetVoiceComBase_DDLDeclarations();
DDLDeclarations& GetNetVoiceCom_DDLDeclarations();
namespace {

/// Files whose classes a later part of the game generates, with the ids their class lists count.
std::array<PlaceholderDDLDeclarations, 5>& Placeholders() {
  static std::array<PlaceholderDDLDeclarations, 5> placeholders = {{
      {u"NetGameRules", 2},
      {u"NetInSightSensors", 2}, {u"NetPlayerInfo", 2},
      {u"NetPlayerPreferences", 2}, {u"NetPlayer", 3},
  }};
  return placeholders;
}

PlaceholderDDLDeclarations* Placeholder(std::u16string_view fileName) {
  for (PlaceholderDDLDeclarations& placeholder : Placeholders())
    if (placeholder.GetFileName() == fileName) return &placeholder;
  return nullptr;
}

}  // namespace

void PlaceholderDDLDeclarations::Init() {
  firstClassId_ = GetNextClassID();
  AdvanceClassID(idCount_);
}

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
      Placeholder(u"NetGameRules"),
      Placeholder(u"NetInSightSensors"),
      &GetNetInstance_DDLDeclarations(),
      &GetNetInventory_DDLDeclarations(),
      &GetNetMarkupManager_DDLDeclarations(),
      &GetNetObject_DDLDeclarations(),
      &GetNetOwner_DDLDeclarations(),
      &GetNetPlayerInfoAlliance_DDLDeclarations(),
      &GetNetPlayerInfoStats_DDLDeclarations(),
      Placeholder(u"NetPlayerInfo"),
      Placeholder(u"NetPlayerPreferences"),
      Placeholder(u"NetPlayer"),
      &GetNetPortableComponent_DDLDeclarations(),
      &GetNetProjectile_DDLDeclarations(),
      &GetNetSeize_DDLDeclarations(),
      &GetNetSessionCom_DDLDeclarations(),
      &GetNetTextCom_DDLDeclarations(),
      &GetNetVoiceComBase_DDLDeclarations(),
      &GetNetVoiceCom_DDLDeclarations(),
  };
  for (DDLDeclarations* declarations : order) declarations->Link();
}

const PlaceholderDDLDeclarations* FindPlaceholderDDLDeclarations(const char16_t* fileName) {
  return Placeholder(fileName);
}

}  // namespace Corvane
