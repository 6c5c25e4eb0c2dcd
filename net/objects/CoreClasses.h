#pragma once
// The kit's own replicated classes and their class objects, as the core declarations make
// them: the station (its own header) and session objects, the ID generators (their own
// header) and the promotion referee. Here they carry what every duplicated object of theirs answers
// (session space, master faults, joining stations); their datasets and methods come with
// the layers that use them.

#include <cstdint>

#include "net/objects/IDGenerator.h"
#include "net/objects/builtin/RootDOClass.h"
#include "net/objects/builtin/Station.h"

namespace Corvane {

class Session : public RootDO {
 public:
  static constexpr uint32_t kClassId = 4;
  static constexpr uint32_t StaticClassId() { return kClassId; }
  Session() { SetClassId(kClassId); }
  bool BelongsToSessionSpace() override { return true; }
  bool IsDuplicatedToJoiningStations() override { return true; }
};

class PromotionReferee : public RootDO {
 public:
  static constexpr uint32_t kClassId = 6;
  static constexpr uint32_t StaticClassId() { return kClassId; }
  PromotionReferee() { SetClassId(kClassId); }
  bool BelongsToSessionSpace() override { return true; }
  bool IsDuplicatedToJoiningStations() override { return true; }
};

class _DOC_Session : public DOClassTemplate<Session, _DOC_RootDO> {
 public:
  using DOClassTemplate::DOClassTemplate;
  const char16_t* GetClassName() const override { return u"Session"; }
};

class _DOC_PromotionReferee : public DOClassTemplate<PromotionReferee, _DOC_RootDO> {
 public:
  using DOClassTemplate::DOClassTemplate;
  const char16_t* GetClassName() const override { return u"PromotionReferee"; }
};

}  // namespace Corvane
