#include "game/shell/scripts/GameScriptOwnerKinds.h"

#include "engine/script/ScriptObject.h"
#include "engine/script/ScriptOwnerKinds.h"
#include "game/shell/data/GeneralBank.h"

namespace zyn {

namespace {

uint16_t BankSymbol(uint32_t offset) { return static_cast<uint16_t>(GetGeneralBankScriptWord(offset)); }

class GameScriptOwnerKinds final : public ScriptOwnerKinds {
 public:
  bool IsGameObject(const ScriptObject& object) override {
    const uint16_t gameBase = BankSymbol(kGeneralBankGameBaseType);
    return gameBase != 0 && object.IsA(BankSymbol(kGeneralBankScriptPackage), gameBase);
  }
  bool InstanceIntroId(const ScriptObject&, int32_t*) override { return false; }
  bool UnitId(const ScriptObject&, int32_t*) override { return false; }
  uint16_t DesignatedPackage() override { return BankSymbol(kGeneralBankScriptPackage); }
};

}  // namespace

void InstallGameScriptOwnerKinds() {
  static GameScriptOwnerKinds kinds;
  ScriptOwnerKindsSlot().Install(kinds);
}

}  // namespace zyn
