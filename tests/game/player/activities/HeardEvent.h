#pragma once
// A listener that counts one named event sent to an instance, at once.
//
//   test_activities::Heard turns("quickturn_180", *rig.hero);
//   ...  EXPECT_EQ(turns.count, 1);

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"

namespace test_activities {

class Heard final : public zyn::EventListener {
 public:
  Heard(const char* name, const zyn::Instance& owner) {
    flags = kRegistered;
    zyn::GetEventManager()->RegisterListener(zyn::MakeEventId(name), owner.uniqueId, this, true);
  }
  void HandleEvent(zyn::EventId, zyn::Msg*) override { ++count; }
  int count = 0;
};

}  // namespace test_activities
