// The game's remote-call contexts: the flags each form adds, the completion step after the
// kit's own callbacks with the result delivered on success and failure alike, a result that
// starts at 0, and the safe form that calls nothing once its object has gone.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "game/net/objects/NetObject.h"
#include "game/net/session/NetRMCContext.h"
#include "net/kit/calls/CallContext.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/Result.h"
#include "net/objects/DOCore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/RefTemplate.h"
#include "tests/game/net/session/NetSessionWorld.h"
#include "tests/game/net/session/PendingObjects.h"

namespace session_test {
namespace {

using Corvane::CallContext;
using zyn::BaseNetRMCContext;

/// The owner of the completion callbacks, as a game object keeps them.
struct Owner {
  // The flag is stored as 1 or 0 so that the bool, short and plain callbacks share one record
  // type, and a test compares a single unsigned number whichever form it used.
  void OnBool(BaseNetRMCContext* context, bool result) { got.push_back({context, result ? 1u : 0u}); }
  void OnShort(BaseNetRMCContext* context, unsigned short result) { got.push_back({context, result}); }
  void OnDone(BaseNetRMCContext* context) { got.push_back({context, 0}); }
  struct Call {
    BaseNetRMCContext* context;
    uint32_t result;
  };
  std::vector<Call> got;
  // The three callbacks hold this object's address, and the contexts are handed pointers to the
  // callbacks. An Owner therefore has to stay where it is and outlive the completion of every
  // context built on it.
  zyn::Callback2P<Owner, void, BaseNetRMCContext*, bool> onBool{this, &Owner::OnBool};
  zyn::Callback2P<Owner, void, BaseNetRMCContext*, unsigned short> onShort{this, &Owner::OnShort};
  zyn::Callback1P<Owner, void, BaseNetRMCContext*> onDone{this, &Owner::OnDone};
};

constexpr Corvane::DOHandle kTarget = Corvane::DOHandle::Make(Corvane::DuplicatedObject::kStationClassId, 4);

/// Completes the context as the kit does; the caller's extra reference keeps it to look at.
template <class Context>
void Complete(Context& context, CallContext::State state) {
  // A context flagged kReleaseOnCompletion gives up a reference as it completes. Without this
  // extra one, the checks made after SetState could read a deleted object. The caller pays it back
  // with its own Release().
  context.AddRef();
  context.SetState(state, Corvane::Result(0), true);
}

void RecordOrder(CallContext* /*context*/, void* order) { static_cast<std::vector<int>*>(order)->push_back(1); }

TEST(NetRMCContextTest, ResultContextsAskTheMasterUnlessGivenAStationAndAreReleasedByTheKit) {
  Owner owner;
  auto* toMaster = new zyn::NetReturnTypeRMCContext<bool>(&owner.onBool);
  auto* toStation = new zyn::NetReturnTypeRMCContext<unsigned short>(&owner.onShort, kTarget);
  // The comparison covers the whole flag word, so a constructor that adds a further flag fails
  // here, while the HasFlags checks below look at one bit at a time.
  EXPECT_EQ(toMaster->GetFlags(), CallContext::kReleaseOnCompletion | CallContext::kToMaster);
  EXPECT_TRUE(toStation->HasFlags(CallContext::kReleaseOnCompletion));
  EXPECT_FALSE(toStation->HasFlags(CallContext::kToMaster)) << "an explicit station: no 0x400";
  EXPECT_FALSE(toMaster->GetResult()) << "the result starts at 0";
  EXPECT_EQ(toStation->GetResult(), 0);
  // These two contexts are never started or completed, so no completion step drops their reference
  // and the test has to do it.
  toMaster->Release();
  toStation->Release();

  Owner plain;
  // The false argument leaves out kReleaseOnCompletion. That matters for a local: its storage
  // belongs to this scope, and a release on completion must not try to free it.
  zyn::NetRMCContext oneWay(kTarget, false, &plain.onDone);
  EXPECT_FALSE(oneWay.HasFlags(CallContext::kReleaseOnCompletion)) << "a caller's context on its stack";
  EXPECT_FALSE(oneWay.HasFlags(CallContext::kToMaster));
}

TEST(NetRMCContextTest, TheCompletionStepRunsAfterTheKitsCallbacksWithTheResult) {
  struct Case {
    CallContext::State state;
    bool result;
  };
  // Success carries true, while failure and cancelling carry false. Every row must still lead to
  // exactly one owner callback, so a completion step that ran on success alone would fail at the
  // second row.
  for (const Case& c : {Case{CallContext::kSucceeded, true}, Case{CallContext::kFailed, false},
                        Case{CallContext::kCancelled, false}}) {
    Owner owner;
    auto* context = new zyn::NetReturnTypeRMCContext<bool>(&owner.onBool);
    // The vector travels to RecordOrder as an untyped pointer, so it must live until Complete()
    // has run the kit's callbacks. It ends up holding the single 1 pushed there.
    std::vector<int> order;
    context->RegisterCallback(&RecordOrder, &order, true);
    // GetResult() hands out a reference, and the test writes through it as a reply would. The
    // value has to be in place before SetState, because the completion step passes it on.
    context->GetResult() = c.result;
    ASSERT_TRUE(context->Start());
    Complete(*context, c.state);
    ASSERT_EQ(owner.got.size(), 1u) << "state " << c.state;
    EXPECT_EQ(owner.got[0].context, context);
    EXPECT_EQ(owner.got[0].result, c.result ? 1u : 0u);
    EXPECT_TRUE(context->IsCompleted());
    EXPECT_EQ(order, std::vector<int>{1}) << "the kit's callback ran too";
    context->Release();
  }
}

TEST(NetRMCContextTest, APlainContextCallsBackWithItselfAndNoCallbackIsNoFault) {
  Owner owner;
  zyn::NetRMCContext context(kTarget, false, &owner.onDone);
  ASSERT_TRUE(context.Start());
  // SetState is called directly rather than through Complete(): the context is a local without the
  // release flag, so no extra reference is needed to look at it afterwards.
  context.SetState(CallContext::kSucceeded, Corvane::Result(0), true);
  ASSERT_EQ(owner.got.size(), 1u);
  EXPECT_EQ(owner.got[0].context, &context);

  // With a null callback the completion step has nobody to tell, yet the context must still reach
  // its completed state, here by way of a failure.
  zyn::NetRMCContext silent(kTarget, false, nullptr);
  ASSERT_TRUE(silent.Start());
  silent.SetState(CallContext::kFailed, Corvane::Result(0), true);
  EXPECT_TRUE(silent.IsCompleted());
}

TEST(NetSafeRMCContextTest, TheCallbackRunsOnlyWhileTheObjectStillExists) {
  NetSessionWorld world;
  ASSERT_TRUE(world.Host());
  PendingClass& pending = PendingClass::Make();
  std::vector<std::string> journal;
  PendingObject* kept = pending.Publish(1, journal);
  PendingObject* deleted = pending.Publish(2, journal);
  ASSERT_TRUE(kept != nullptr && deleted != nullptr);
  using Safe = zyn::NetSafeRMCContext<bool, Corvane::RefTemplate<zyn::NetObject>>;
  Owner owner;
  auto* live = new Safe(kept, &owner.onBool);
  auto* late = new Safe(deleted, &owner.onBool);
  EXPECT_EQ(late->GetObjectHandle(), deleted->PeekHandle());
  EXPECT_EQ(late->GetFlags(), CallContext::kReleaseOnCompletion | CallContext::kToMaster);
  // The handle is copied while the object still exists. After Delete() and the tick the pointer
  // may no longer be used, and the handle is what can still be asked whether it resolves.
  const Corvane::DOHandle gone = deleted->PeekHandle();
  ASSERT_TRUE(deleted->Delete());
  world.Layer().Tick();
  ASSERT_EQ(Corvane::RefTemplate<zyn::NetObject>(gone).Get(), nullptr) << "the object has gone";

  // Both contexts get the same start, result and end state. The sole difference left between them
  // is whether their object exists, so the missing second callback can come from nothing else.
  for (Safe* context : {live, late}) {
    ASSERT_TRUE(context->Start());
    context->GetResult() = true;
    Complete(*context, CallContext::kSucceeded);
  }
  ASSERT_EQ(owner.got.size(), 1u) << "nothing for the deleted object";
  EXPECT_EQ(owner.got[0].context, live);
  EXPECT_TRUE(late->IsCompleted());
  live->Release();
  late->Release();

  // A null object still yields a context that can be released, with handle value 0. The error code
  // is read straight after construction, before another call can replace the last error.
  auto* none = new Safe(nullptr, &owner.onBool);
  EXPECT_EQ(Corvane::GetLastErrorCode(), zyn::kErrorEmptyCallHandle);
  EXPECT_EQ(none->GetObjectHandle().GetValue(), 0u);
  none->Release();
}

}  // namespace
}  // namespace session_test
