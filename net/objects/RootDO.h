#pragma once
// The base of every replicated class: the kit's own (stations, sessions, ID generators ...)
// and the generated game classes. Its generated part gives the handle RootDO's class id.
//
//   class Station : public Corvane::RootDO { ... };

#include <cstdint>

#include "net/objects/DuplicatedObject.h"

namespace Corvane {

class _DO_RootDO : public DuplicatedObject {
 public:
  static constexpr uint32_t kClassId = 2;
  static constexpr uint32_t StaticClassId() { return kClassId; }

 protected:
  _DO_RootDO() { SetClassId(kClassId); }
};

class RootDO : public _DO_RootDO {
 public:
  RootDO() = default;
  bool IsACoreDO() override { return true; }
};

}  // namespace Corvane
