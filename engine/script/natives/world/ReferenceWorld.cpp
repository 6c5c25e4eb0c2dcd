/*
 * Answers the questions of instance and unit references when no real world is installed: lookups
 * find nothing and requests have no effect. The slot starts with this object, so callers can ask
 * without first checking that a world exists.
 */
#include "engine/script/natives/world/ReferenceWorld.h"

namespace zyn {

namespace {

// No instance lives, no unit is loaded, the game runs offline.
class LeastScriptReferenceWorld final : public ScriptReferenceWorld {
 public:
  bool IsInstanceLive(int32_t) override { return false; }
  ScriptObject* InstanceScriptObject(int32_t) override { return nullptr; }
  int32_t FindIntroUnit(int32_t) override { return 0; }
  // Leaves the output untouched, so the caller must test the return value before reading the unit
  // id.
  bool InstanceCurrentUnit(int32_t, int32_t*) override { return false; }
  bool IsIntroPendingInSave(int32_t) override { return false; }
  bool IntroSaveBit(int32_t) override { return false; }
  // -1 means absent; 0 would be read as the state of an existing record.
  int32_t ResidentObjectState(int32_t) override { return -1; }
  bool IsClientBirthBlocked(int32_t) override { return false; }
  NetworkRole Role() override { return NetworkRole::kOffline; }
  void BirthIntro(int32_t, bool) override {}
  bool IsUnitLoaded(int32_t) override { return false; }
  const char* UnitName(int32_t) override { return nullptr; }
  bool IsUnitFullyRead(int32_t) override { return false; }
  void RequestUnit(int32_t) override {}
  void UnloadUnit(int32_t) override {}
  void MakeCurrentUnit(int32_t) override {}
  ScriptObject* UnitScriptObject(int32_t) override { return nullptr; }
};

}  // namespace

ServiceSlot<ScriptReferenceWorld>& ScriptReferenceWorldSlot() {
  // Must precede the slot, which is constructed over it.
  static LeastScriptReferenceWorld least;
  static ServiceSlot<ScriptReferenceWorld> slot(least);
  return slot;
}

ScriptReferenceWorld& GetScriptReferenceWorld() { return ScriptReferenceWorldSlot().Get(); }

}  // namespace zyn
