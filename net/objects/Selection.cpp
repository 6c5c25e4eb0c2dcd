#include "net/objects/Selection.h"

#include <algorithm>

#include "net/objects/DuplicatedObject.h"

namespace Corvane {

std::vector<DuplicatedObject*>::const_iterator Selection::LowerBound(DOHandle handle) const {
  return std::lower_bound(members_.begin(), members_.end(), handle.GetValue(),
                          [](const DuplicatedObject* o, uint32_t h) { return o->PeekHandle().GetValue() < h; });
}

bool Selection::Insert(DuplicatedObject& object) {
  auto at = LowerBound(object.PeekHandle());
  if (at != members_.end() && (*at)->PeekHandle() == object.PeekHandle()) return false;
  if (holdsReferences_) object.AcquireSystemReference();
  members_.insert(at, &object);
  return true;
}

bool Selection::Remove(DOHandle handle) {
  auto at = LowerBound(handle);
  if (at == members_.end() || (*at)->PeekHandle() != handle) return false;
  DuplicatedObject* object = *at;
  members_.erase(at);
  if (holdsReferences_) object->ReleaseSystemReference();
  return true;
}

DuplicatedObject* Selection::Find(DOHandle handle) const {
  auto at = LowerBound(handle);
  return at != members_.end() && (*at)->PeekHandle() == handle ? *at : nullptr;
}

void Selection::Clear() {
  std::vector<DuplicatedObject*> members;
  members.swap(members_);
  if (!holdsReferences_) return;
  for (DuplicatedObject* object : members) object->ReleaseSystemReference();
}

}  // namespace Corvane
