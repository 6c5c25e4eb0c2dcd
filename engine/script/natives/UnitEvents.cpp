#include "engine/script/natives/UnitEvents.h"

#include "engine/script/ScriptObject.h"
#include "engine/script/ScriptRecords.h"

namespace zyn {

namespace {

constexpr int32_t kNoUnitHandler = -1;

int32_t& UnitHandler(uint32_t method) {
  static int32_t handlers[2] = {kNoUnitHandler, kNoUnitHandler};
  return handlers[method == kUnitHitEvent ? 0 : 1];
}

int32_t UnitHandlerRow(const TypeRecord& record, uint32_t method) {
  if (method >= record.methods.Count() || record.methods[method].signature.Get() == nullptr) return kNoUnitHandler;
  return record.methods[method].signature->handlerIndex;
}

}  // namespace

void RecordUnitEventHandlers(const TypeRecord& unitBase) {
  UnitHandler(kUnitHitEvent) = UnitHandlerRow(unitBase, kUnitHitEvent);
  UnitHandler(kUnitNotificationEvent) = UnitHandlerRow(unitBase, kUnitNotificationEvent);
}

void ForgetUnitEventHandlers() {
  UnitHandler(kUnitHitEvent) = kNoUnitHandler;
  UnitHandler(kUnitNotificationEvent) = kNoUnitHandler;
}

void RaiseUnitEvent(ScriptObject* unit, uint32_t method, uint32_t argumentCount, const uint32_t* arguments) {
  if (unit == nullptr || (method != kUnitHitEvent && method != kUnitNotificationEvent) || unit->Members() == nullptr)
    return;
  const int32_t handler = UnitHandler(method);
  if (handler == kNoUnitHandler) return;
  const MethodRecord* record = unit->GetStateHandler(static_cast<uint32_t>(handler));
  if (record != nullptr) unit->CallMethod(record, argumentCount, arguments, nullptr);
}

}  // namespace zyn
