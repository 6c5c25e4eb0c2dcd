/*
 * Checks variables that hold one main value and, when the kit has several instances, an array with
 * a value for each. Every variable links itself into a shared list when built and leaves it when
 * destroyed. The instance count is shared too and decides whether a new variable gets its array at
 * once, so the test that raises it sets it back to 1.
 */
#include "net/kit/instances/PseudoGlobalVariable.h"

#include <gtest/gtest.h>

#include <string>

#include "net/kit/instances/KitGlobals.h"

namespace {

using Corvane::PseudoGlobalVariable;
using Corvane::PseudoGlobalVariableList;

TEST(KitPseudoGlobals, TheKitsOwnGlobalsStartFromTheirDefaults) {
  EXPECT_EQ(Corvane::DefaultPort.Get(), 9103);
  EXPECT_EQ(std::u16string(Corvane::BindAddress.Get()), u"");
  EXPECT_FALSE(Corvane::DefaultPort.HasInstanceValues());  // one instance: no array
  EXPECT_EQ(Corvane::SlidingWindowQueueThreshold.Get(), 5000u);
  EXPECT_EQ(Corvane::NextSlidingWindowId.Get(), 1u);
  // Moves the value to 10000 so that the reset has something to undo; instance 0 stands for the
  // main value.
  Corvane::SlidingWindowQueueThreshold.Get() += 5000;
  Corvane::SlidingWindowQueueThreshold.ResetInstance(0);
  EXPECT_EQ(Corvane::SlidingWindowQueueThreshold.Get(), 5000u);
}

TEST(KitPseudoGlobals, VariablesJoinTheListInOrderAndLeaveIt) {
  // The kit's own variables are already listed, so only differences from this count are checked.
  const uint32_t before = PseudoGlobalVariableList::GetCount();
  auto* a = new PseudoGlobalVariable<int>(1);
  auto* b = new PseudoGlobalVariable<int>(2);
  auto* c = new PseudoGlobalVariable<int>(3);
  EXPECT_EQ(PseudoGlobalVariableList::GetCount(), before + 3);
  EXPECT_EQ(a->GetNext(), b);
  EXPECT_EQ(b->GetNext(), c);
  delete b;  // from the middle
  EXPECT_EQ(a->GetNext(), c);
  PseudoGlobalVariableList::Remove(a);  // from the head
  EXPECT_EQ(PseudoGlobalVariableList::GetCount(), before + 1);
  PseudoGlobalVariable<int> outside(0);
  PseudoGlobalVariableList::Remove(&outside);
  PseudoGlobalVariableList::Remove(&outside);  // not in the list any more: left alone
  EXPECT_EQ(PseudoGlobalVariableList::GetCount(), before + 1);
  PseudoGlobalVariableList::Add(a);  // a goes back before its own destructor unlinks it
  delete a;
  delete c;
  EXPECT_EQ(PseudoGlobalVariableList::GetCount(), before);
}

TEST(KitPseudoGlobals, InstanceValuesExistOnlyForSeveralInstances) {
  PseudoGlobalVariable<uint32_t> threshold(5000);
  threshold.Get() = 1;
  EXPECT_EQ(threshold.At(2), 1u);  // no array: every instance reads the main value
  Corvane::SetKitInstanceCount(3);
  ASSERT_TRUE(threshold.AllocateInstances());
  // The array starts from the default given at construction, 5000, and not from the main value,
  // which was set to 1 above.
  EXPECT_EQ(threshold.At(2), 5000u);
  threshold.At(2) = 7;
  threshold.ResetInstance(2);
  EXPECT_EQ(threshold.At(2), 5000u);
  threshold.ResetInstance(0);
  EXPECT_EQ(threshold.Get(), 5000u);
  PseudoGlobalVariable<uint32_t> later(9);
  // An existing variable needed an AllocateInstances call to get its array; this one got it while
  // being built.
  EXPECT_TRUE(later.HasInstanceValues());  // made while several instances exist
  threshold.FreeInstances();
  EXPECT_FALSE(threshold.HasInstanceValues());
  Corvane::SetKitInstanceCount(1);
}

}  // namespace
