/*
 * Supplies the script component layer with its default classes and script section, read from the
 * general bank at each call, and puts an instance into its trigger groups once its script object
 * has started.
 */
#include "game/shell/scripts/GameScriptComponentServices.h"

#include "engine/script/ScriptComponentServices.h"
#include "engine/world/triggers/TriggerGroups.h"
#include "game/shell/data/GeneralBank.h"

namespace zyn {

namespace {

class GameScriptComponentServices final : public ScriptComponentServices {
 public:
  uint16_t InstanceBaseClass() override {
    // Symbol 0 means the bank names no type, and the engine's own base type is used instead.
    const uint16_t named = GetGeneralBankScriptSymbol(kGeneralBankInstanceType);
    return named != 0 ? named : InstanceBaseTypeSymbol();
  }
  uint32_t DefaultScriptSection() override { return GetGeneralBankScriptWord(kGeneralBankDefaultScriptSection); }
  ClassName DefaultInstanceClass() override {
    return {GetGeneralBankScriptSymbol(kGeneralBankScriptPackage), GetGeneralBankScriptSymbol(kGeneralBankDefaultInstanceType)};
  }
  void ScriptObjectStarted(Instance& instance) override { JoinTriggerGroups(instance); }
};

}  // namespace

void InstallGameScriptComponentServices() {
  static GameScriptComponentServices services;
  ScriptComponentServicesSlot().Install(services);
}

}  // namespace zyn
