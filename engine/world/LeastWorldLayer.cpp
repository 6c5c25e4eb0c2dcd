#include "engine/world/LeastWorldLayer.h"

#include "engine/instance/ObjectList.h"
#include "engine/instance/ObjectTable.h"
#include "engine/instance/StreamUnit.h"

namespace zyn {

bool LeastWorldLayer::PumpResourceLoading() { return zyn::PumpResourceLoading(); }

void LeastWorldLayer::LoadObjListFile(bool clear) {
  if (IsUnitNameListLoaded()) return;
  if (clear) ResetStreamUnits();
  ReadObjectList();
  LoadUnitNameList();
}

uint32_t LeastWorldLayer::FindObjectIDByName(const char* name) const { return zyn::FindObjectIDByName(name); }

void LeastWorldLayer::ResetAndUnloadUnit(StreamUnit& unit) { unit = StreamUnit{}; }

}  // namespace zyn
