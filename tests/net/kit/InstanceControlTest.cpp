/*
 * Checks the table that lets one object at a time claim a numbered slot. Construction registers,
 * destruction frees the slot, and a refused registration shows in IsRegistered and the last error.
 */
#include "net/kit/instances/InstanceControl.h"

#include <gtest/gtest.h>

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"

namespace {

using Corvane::InstanceControl;
using Corvane::PseudoSingleton;

// A slot no kit object of the runtime takes.
constexpr uint32_t kFreeSlot = 11;

TEST(KitInstanceSlots, ASecondRegistrationFailsUntilTheFirstIsGone) {
  ASSERT_EQ(InstanceControl::GetInstance(kFreeSlot, 0), nullptr);
  int owner = 0;
  {
    PseudoSingleton first(kFreeSlot);
    ASSERT_TRUE(first.IsRegistered());
    first.SetObject(&owner);
    Corvane::SignalErrorCode(0);
    // The refused object is destroyed before first, as locals go in reverse order; the slot is
    // empty only after both are gone.
    PseudoSingleton second(kFreeSlot);
    EXPECT_FALSE(second.IsRegistered());
    EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorMultipleInstances);
    EXPECT_EQ(InstanceControl::GetInstance(kFreeSlot, 0), &first);  // the first stays
    EXPECT_EQ(InstanceControl::GetInstance(kFreeSlot, 0)->GetObject(), &owner);
  }
  EXPECT_EQ(InstanceControl::GetInstance(kFreeSlot, 0), nullptr);
  PseudoSingleton again(kFreeSlot);
  EXPECT_TRUE(again.IsRegistered());
}

TEST(KitInstanceSlots, SlotsAndContextsBeyondTheTableAreRefused) {
  struct Case {
    uint32_t slot, context;
  };
  // Slot 12 is the first beyond the table, since 11 is accepted above, and 0 is the only valid
  // context.
  for (Case c : {Case{12, 0}, Case{100, 0}, Case{0, 1}}) {
    Corvane::SignalErrorCode(0);
    InstanceControl control(c.slot, c.context);
    EXPECT_FALSE(control.IsRegistered()) << c.slot << "/" << c.context;
    EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorIndexOutOfBound);
    // The constructor left the same error code, so it is cleared to show that the lookup sets it
    // too.
    Corvane::SignalErrorCode(0);
    EXPECT_EQ(InstanceControl::GetInstance(c.slot, c.context), nullptr);
    EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorIndexOutOfBound);
  }
}

}  // namespace
