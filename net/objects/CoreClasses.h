#pragma once
// The kit's own replicated classes and their class objects, as the core declarations make
// them: the station and session objects and the ID generators (each in its own header)
// and the promotion referee. Here they carry what every duplicated object of theirs answers
// (session space, master faults, joining stations); their datasets and methods come with
// the layers that use them.

#include <cstdint>

#include "net/objects/IDGenerator.h"
#include "net/objects/builtin/RootDOClass.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/builtin/Station.h"

namespace Corvane {

class PromotionReferee : public RootDO {
 public:
  static constexpr uint32_t kClassId = 6;
  static constexpr uint32_t StaticClassId() { return kClassId; }
  PromotionReferee() { SetClassId(kClassId); }
  bool BelongsToSessionSpace() override { return true; }
  bool IsDuplicatedToJoiningStations() override { return true; }
};

class _DOC_PromotionReferee : public DOClassTemplate<PromotionReferee, _DOC_RootDO> {
 public:
  using DOClassTemplate::DOClassTemplate;
  const char16_t* GetClassName() const override { return u"PromotionReferee"; }
};

}  // namespace Corvane
