/*
 * Answers what a script object stands for: a game object, an instance or a unit. The class tests
 * use symbols read from the general bank on each call, while the id queries cast to the native
 * class and follow its link to the instance or unit. One static object serves both GameOwnerKinds
 * and the install.
 */
#include "game/shell/scripts/GameScriptOwnerKinds.h"

#include "engine/instance/Instance.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptOwnerKinds.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/natives/world/NsUnit.h"
#include "game/shell/data/GeneralBank.h"

namespace zyn {

namespace {

class GameScriptOwnerKinds final : public ScriptOwnerKinds {
 public:
  bool IsGameObject(const ScriptObject& object) override {
    const uint16_t gameBase = GetGeneralBankScriptSymbol(kGeneralBankGameBaseType);
    // A zero symbol means the bank names no base class, so the answer is false without asking IsA
    // about symbol 0.
    return gameBase != 0 && object.IsA(GetGeneralBankScriptSymbol(kGeneralBankScriptPackage), gameBase);
  }
  // An instance's script object is bound to it; unbound (or its instance gone), it names none.
  bool InstanceIntroId(const ScriptObject& object, int32_t* introId) override {
    // The cast gives null for an object of another native class, which then ends in the same false
    // as an unbound one.
    const auto* native = dynamic_cast<const NsInstance*>(&object);
    const Instance* instance = native != nullptr ? native->GetInstance() : nullptr;
    if (instance == nullptr) return false;
    // The id is optional: a caller that passes null still learns whether there is an instance. On
    // false, introId is left unwritten.
    if (introId != nullptr) *introId = static_cast<int32_t>(instance->uniqueId);
    return true;
  }
  // A unit's script object keeps its unit while the unit holds it.
  bool UnitId(const ScriptObject& object, int32_t* unitId) override {
    const auto* native = dynamic_cast<const NsUnit*>(&object);
    const StreamUnit* unit = native != nullptr ? native->GetUnit() : nullptr;
    if (unit == nullptr) return false;
    if (unitId != nullptr) *unitId = unit->unitId;
    return true;
  }
  uint16_t DesignatedPackage() override { return GetGeneralBankScriptSymbol(kGeneralBankScriptPackage); }
};

}  // namespace

ScriptOwnerKinds& GameOwnerKinds() {
  static GameScriptOwnerKinds kinds;
  return kinds;
}

void InstallGameScriptOwnerKinds() { ScriptOwnerKindsSlot().Install(GameOwnerKinds()); }

}  // namespace zyn
