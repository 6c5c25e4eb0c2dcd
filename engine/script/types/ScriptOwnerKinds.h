#pragma once
// What native values ask about the script object that holds them: whether it is a game
// object, an instance's or a unit's script object (and which one), and which package the
// general data designates. The answers come from the game's object model; the least one
// says "none of these".
//
//   int32_t introId = 0;
//   if (zyn::GetScriptOwnerKinds().InstanceIntroId(*owner, &introId)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class ScriptObject;

class ScriptOwnerKinds {
 public:
  virtual ~ScriptOwnerKinds() = default;
  /// The object's type derives from the game base script type.
  virtual bool IsGameObject(const ScriptObject& object) = 0;
  /// An instance's script object: true, with its instance's intro unique id.
  virtual bool InstanceIntroId(const ScriptObject& object, int32_t* introId) = 0;
  /// A unit's script object: true, with its unit id.
  virtual bool UnitId(const ScriptObject& object, int32_t* unitId) = 0;
  /// The package symbol the general data designates; 0 for none.
  virtual uint16_t DesignatedPackage() = 0;
};

class LeastScriptOwnerKinds final : public ScriptOwnerKinds {
 public:
  bool IsGameObject(const ScriptObject&) override { return false; }
  bool InstanceIntroId(const ScriptObject&, int32_t*) override { return false; }
  bool UnitId(const ScriptObject&, int32_t*) override { return false; }
  uint16_t DesignatedPackage() override { return 0; }
};

ServiceSlot<ScriptOwnerKinds>& ScriptOwnerKindsSlot();
/// ScriptOwnerKindsSlot().Get(): never null.
ScriptOwnerKinds& GetScriptOwnerKinds();

}  // namespace zyn
