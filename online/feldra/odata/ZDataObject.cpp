#include "online/feldra/odata/ZDataObject.h"

#include <atomic>

namespace Feldra {
namespace {

std::atomic<int32_t> classCounter{0};

// The one place the classes take their numbers: the order is fixed here, not by the order
// in which static initialisers of several files happen to run.
DataObjectClasses RegisterDataObjectClasses() {
  DataObjectClasses classes{};
  classes.property = ZDataObject::NextClassNumber();
  classes.entity = ZDataObject::NextClassNumber();
  classes.entityFeed = ZDataObject::NextClassNumber();
  classes.operationResult = ZDataObject::NextClassNumber();
  classes.operationValue = ZDataObject::NextClassNumber();
  classes.metadata = ZDataObject::NextClassNumber();
  return classes;
}

}  // namespace

const DataObjectClasses& GetDataObjectClasses() {
  static const DataObjectClasses classes = RegisterDataObjectClasses();
  return classes;
}

int32_t ZDataObject::NextClassNumber() { return classCounter.fetch_add(1, std::memory_order_relaxed); }

bool ZDataObject::IsKindOf(int32_t) const { return false; }

bool ZDataObject::WriteJson(ZJsonObject&, int32_t) { return true; }

void ZDataObject::ReadMember(const ZString&, const ZJsonValue&) {}

ZUrl ZDataObject::MakeUrl(const ZString& text) const {
  if (text.Find("://", 0) >= 0) return ZUrl(text);
  return ZUrl(serviceRoot_.Concat(text));
}

ZUrl ZDataObject::GetUrl() const { return uri_.IsEmpty() ? ZUrl() : MakeUrl(uri_); }

}  // namespace Feldra
