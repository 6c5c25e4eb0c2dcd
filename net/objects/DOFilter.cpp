/*
 * Decides which handles and objects a filter accepts and how narrow a handle range a walk needs
 * for it. A handle carries its class id above the object id bits, so a class is one contiguous
 * range and the class filters can turn into bounds. The bounds only save steps: a walk starts at
 * the lowest, stops past the highest and still asks MatchesObject in between. Some handle matches
 * look the object up in the current store, while the class-based ones work from the handle alone.
 */
#include "net/objects/DOFilter.h"

#include <algorithm>

#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOStore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/builtin/RootDO.h"

namespace Corvane {

namespace {

// The object of the handle when it is resident and a root object, else null.
DuplicatedObject* ResolveRootDO(DOHandle handle) {
  DOStore* store = DOStore::GetInstance();
  DuplicatedObject* object = store != nullptr ? store->Find(handle) : nullptr;
  return object != nullptr && object->IsAKindOf(RootDO::kClassId) ? object : nullptr;
}

// For class 5 the range runs from 5 << kObjectIdBits up to (6 << kObjectIdBits) - 1.
uint32_t FirstHandleOfClass(uint32_t classId) { return classId << DOHandle::kObjectIdBits; }

// Unsigned wrap-around makes the last class end at the top of the range.
uint32_t LastHandleOfClass(uint32_t classId) { return ((classId + 1) << DOHandle::kObjectIdBits) - 1; }

}  // namespace

uint32_t DOFilter::LowestHandle() {
  DOHandle lowest;
  GetLowestHandle(lowest);
  return lowest.GetValue();
}

uint32_t DOFilter::HighestHandle() {
  DOHandle highest;
  GetHighestHandle(highest);
  return highest.GetValue();
}

bool IsADOFilter::MatchesObject(DuplicatedObject* object) {
  return object != nullptr && object->PeekHandle().GetClassId() == classId_;
}

void IsADOFilter::GetLowestHandle(DOHandle& lowest) { lowest = DOHandle(FirstHandleOfClass(classId_)); }

void IsADOFilter::GetHighestHandle(DOHandle& highest) { highest = DOHandle(LastHandleOfClass(classId_)); }

// The bounds start inverted, so with no matching class the range stays empty. Matching classes 3
// and 7 give one range that also spans 4 to 6, which is why objects are still matched one by one.
IsAKindOfDOFilter::IsAKindOfDOFilter(uint32_t classId) : classId_(classId) {
  uint32_t highestClass = DOClass::GetHighestClassID();
  for (uint32_t id = DOClass::kFirstClassId; id <= highestClass; ++id) {
    DOClass* c = DOClass::FromClassID(id);
    if (c == nullptr || !c->IsAKindOf(classId_)) continue;
    lowest_ = std::min(lowest_, FirstHandleOfClass(id));
    highest_ = std::max(highest_, LastHandleOfClass(id));
  }
}

bool IsAKindOfDOFilter::IsKind(uint32_t classId) {
  // Zero marks an empty cache, so class 0 is looked up again on every call.
  if (classId != cachedClassId_ || cachedClassId_ == 0) {
    DOClass* c = DOClass::FromClassID(classId);
    cachedAnswer_ = c != nullptr && c->IsAKindOf(classId_);
    cachedClassId_ = classId;
  }
  return cachedAnswer_;
}

bool IsAKindOfDOFilter::MatchesObject(DuplicatedObject* object) {
  return object != nullptr && IsKind(object->PeekHandle().GetClassId());
}

PairDOFilter::~PairDOFilter() {
  // One reference is released per side, so the same filter passed as both sides must bring two.
  a_->Release();
  b_->Release();
}

void OrDOFilter::GetLowestHandle(DOHandle& lowest) {
  lowest = DOHandle(std::min(a_->LowestHandle(), b_->LowestHandle()));
}

void OrDOFilter::GetHighestHandle(DOHandle& highest) {
  highest = DOHandle(std::max(a_->HighestHandle(), b_->HighestHandle()));
}

// Intersects the two ranges: exact classes 5 and 7 give a lowest above the highest, and a walk
// ends at the first object it finds.
void AndDOFilter::GetLowestHandle(DOHandle& lowest) {
  lowest = DOHandle(std::max(a_->LowestHandle(), b_->LowestHandle()));
}

void AndDOFilter::GetHighestHandle(DOHandle& highest) {
  highest = DOHandle(std::min(a_->HighestHandle(), b_->HighestHandle()));
}

// False for a handle that is not resident, so a NotDOFilter around this one accepts such a handle.
bool IsADuplicationMasterDOFilter::MatchesHandle(DOHandle handle) {
  DuplicatedObject* object = ResolveRootDO(handle);
  return object != nullptr && object->IsADuplicationMaster();
}

bool IsADuplicationMasterDOFilter::MatchesObject(DuplicatedObject* object) {
  return object != nullptr && object->IsADuplicationMaster();
}

bool IsAWellKnownDOFilter::MatchesHandle(DOHandle handle) {
  DuplicatedObject* object = ResolveRootDO(handle);
  return object != nullptr && object->IsWellKnown() == wellKnown_;
}

bool IsAWellKnownDOFilter::MatchesObject(DuplicatedObject* object) {
  return object != nullptr && object->IsWellKnown() == wellKnown_;
}

bool CoreDOFilter::MatchesHandle(DOHandle handle) {
  return handle.GetClassId() < DDLDeclarations::GetFirstUserClassID();
}

bool CoreDOFilter::MatchesObject(DuplicatedObject* object) { return object != nullptr && object->IsACoreDO(); }

bool UserDOFilter::MatchesHandle(DOHandle handle) {
  return handle.GetClassId() >= DDLDeclarations::GetFirstUserClassID();
}

bool UserDOFilter::MatchesObject(DuplicatedObject* object) { return object != nullptr && !object->IsACoreDO(); }

}  // namespace Corvane
