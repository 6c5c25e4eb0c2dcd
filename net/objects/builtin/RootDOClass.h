#pragma once
// The class object of RootDO: it makes RootDO objects and runs the three remote actions
// every duplicated object answers (AddDuplicaLocation, DeleteDuplica,
// RemoveFromCachedDuplicationSet), whose method ids it takes when it is built.

#include <cstdint>

#include "net/objects/DOClassTemplate.h"
#include "net/objects/builtin/RootDO.h"

namespace Corvane {

class _DOC_RootDO : public DOClassTemplate<RootDO, DOClass> {
 public:
  explicit _DOC_RootDO(uint32_t classId = _DO_RootDO::kClassId);
  bool IsAKindOf(uint32_t classId) const override {
    return classId == _DO_RootDO::kClassId || DOClass::IsAKindOf(classId);
  }
  const char16_t* GetClassName() const override { return u"RootDO"; }
  /// Reads the action's arguments and runs it on the object; false for an unknown method
  /// or arguments that do not read.
  bool ExecuteAction(DuplicatedObject& object, uint16_t methodId, ByteStream& stream) override;

  uint16_t GetAddDuplicaLocationID() const { return addDuplicaLocation_; }
  uint16_t GetDeleteDuplicaID() const { return deleteDuplica_; }
  uint16_t GetRemoveFromCachedID() const { return removeFromCached_; }

 private:
  uint16_t addDuplicaLocation_;
  uint16_t deleteDuplica_;
  uint16_t removeFromCached_;
};

}  // namespace Corvane
