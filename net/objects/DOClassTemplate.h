#pragma once
// Binds an object class to the class object of its base class: the concrete class object
// makes and destroys objects of its class and is a kind of its own id and of its base's.
//
//   class _DOC_Station : public DOClassTemplate<Station, _DOC_RootDO> { ... };

#include <cstdint>

#include "net/objects/DOClass.h"

namespace Corvane {

template <class Object, class Base>
class DOClassTemplate : public Base {
 public:
  explicit DOClassTemplate(uint32_t classId) : Base(classId) {}
  DuplicatedObject* CreateObject() override { return new Object(); }
  void DeleteObject(DuplicatedObject* object) override { delete static_cast<Object*>(object); }
  bool IsAKindOf(uint32_t classId) const override { return classId == this->GetClassID() || Base::IsAKindOf(classId); }
};

}  // namespace Corvane
