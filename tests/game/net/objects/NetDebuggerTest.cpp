// The network debugger: its text buffer (appends grow the fill count, text that does not fit
// marks the buffer full, and a full buffer takes nothing more) and its counts of the kit's
// core operations per object, kind and station, where only the session's first eight
// stations count and operations without an object or a station are passed over.

#include <gtest/gtest.h>

#include <string>

#include "game/net/objects/NetDebugger.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DOOperations.h"
#include "net/objects/ObjectErrors.h"
#include "tests/net/objects/ObjectWorld.h"

namespace zyn {
namespace {

using objects_test::StationHandle;

TEST(NetDebugTextTest, AppendsGrowTheCountUntilTheBufferOverflows) {
  NetDebugger debugger;
  NetDebugText& text = debugger.text;
  EXPECT_EQ(AppendNetDebugText(text, "(Updates %s) (%s)", "Enabled", "crate"), 25);
  EXPECT_EQ(AppendNetDebugText(text, "\n    m_dsPos(%d) size(%d)", 3, 12), 24);
  EXPECT_EQ(text.count, 49);
  EXPECT_EQ(std::string(text.chars), "(Updates Enabled) (crate)\n    m_dsPos(3) size(12)");

  const std::string filler(NetDebugText::kCapacity - text.count - 1, 'x');
  EXPECT_EQ(AppendNetDebugText(text, "%s", filler.c_str()), static_cast<int>(filler.size())) << "fits with its end";
  EXPECT_FALSE(text.IsFull());
  EXPECT_EQ(AppendNetDebugText(text, "y"), -1) << "no room for one more character and the end";
  EXPECT_TRUE(text.IsFull());
  EXPECT_EQ(text.count, NetDebugText::kCapacity);
  EXPECT_EQ(AppendNetDebugText(text, "%s", ""), -1) << "a full buffer takes nothing";
  EXPECT_EQ(std::string(text.chars).size(), static_cast<size_t>(NetDebugText::kCapacity - 1));
  text.Clear();
  EXPECT_EQ(AppendNetDebugText(text, "%d", 7), 1);
}

/// An operation of a kind the debugger does not count per kind.
class UncountedKindOperation final : public Corvane::DOOperation {
 public:
  static constexpr uint16_t kKind = 21;
  UncountedKindOperation(Corvane::DuplicatedObject* target, Corvane::DOHandle origin)
      : DOOperation(kKind, target, origin) {}
  const char* GetName() const override { return "Uncounted"; }
};

/// Nine stations of a session (the local one first) and a thing of the local station.
class NetDebuggerCountTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kStations = 9;
  static constexpr uint16_t kMethod = 0x1234;

  NetDebuggerCountTest() {
    for (uint32_t id = 1; id <= kStations; ++id) world.AddStation(id);
    thing = world.AddThing(40);
    key = thing->PeekHandle().GetValue();
  }
  void Call(Corvane::DOHandle origin, uint16_t method = kMethod) {
    Corvane::CallMethodOperation call(thing, method, origin);
    debugger.GetOperationCallback().OnOperation(call);
  }
  const NetDebugger::OperationStats& Stats() {
    const NetDebugger::OperationStats* stats = debugger.FindOperationStats(key);
    EXPECT_NE(stats, nullptr);
    static const NetDebugger::OperationStats kNone;
    return stats != nullptr ? *stats : kNone;
  }

  objects_test::ObjectWorld world;
  NetDebugger debugger;
  Corvane::DuplicatedObject* thing = nullptr;
  uint32_t key = 0;
};

TEST_F(NetDebuggerCountTest, CallsCountByKindStationAndMethodAndTheNinthStationIsNotCounted) {
  Call(StationHandle(9));
  EXPECT_EQ(debugger.FindOperationStats(key), nullptr) << "the ninth station adds nothing";

  Call(StationHandle(3));
  Call(StationHandle(3));
  Call(StationHandle(8), 0x55);
  Call(Corvane::DOHandle());  // this station's own call
  const NetDebugger::OperationStats& stats = Stats();
  EXPECT_EQ(stats.mask, 1u << Corvane::kOpCallMethod);
  EXPECT_EQ(stats.counts[Corvane::kOpCallMethod][0], 1u);
  EXPECT_EQ(stats.counts[Corvane::kOpCallMethod][2], 2u);
  EXPECT_EQ(stats.counts[Corvane::kOpCallMethod][7], 1u);
  EXPECT_EQ(stats.methodCalls.at(kMethod), 3u);
  EXPECT_EQ(stats.methodCalls.at(0x55), 1u);

  UncountedKindOperation odd(thing, StationHandle(2));
  debugger.GetOperationCallback().OnOperation(odd);
  EXPECT_EQ(Stats().mask, 1u << Corvane::kOpCallMethod) << "kinds from 20 on are not counted";
}

TEST_F(NetDebuggerCountTest, OperationsWithoutAnObjectOrAStationAreNotCounted) {
  Corvane::CallMethodOperation noObject(nullptr, kMethod, StationHandle(2));
  debugger.GetOperationCallback().OnOperation(noObject);
  EXPECT_EQ(debugger.GetObjectCount(), 0u);

  Corvane::SignalErrorCode(0, 0);
  Call(thing->PeekHandle());  // an origin that is not a station
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorWrongClass);
  Call(StationHandle(30));  // a station that is not in the session
  EXPECT_EQ(debugger.GetObjectCount(), 0u);
}

TEST_F(NetDebuggerCountTest, AttachedToTheKitItCountsEveryCoreOperationUntilDetached) {
  debugger.AttachToKit();
  debugger.AttachToKit();  // once per registry
  Corvane::DuplicatedObject* crate = world.AddThing(41);
  const NetDebugger::OperationStats* stats = debugger.FindOperationStats(crate->PeekHandle().GetValue());
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->counts[Corvane::kOpAddToStore][0], 1u) << "published by the local station";
  EXPECT_EQ(stats->mask, 1u << Corvane::kOpAddToStore);

  debugger.DetachFromKit();
  Corvane::DuplicatedObject* barrel = world.AddThing(42);
  EXPECT_EQ(debugger.FindOperationStats(barrel->PeekHandle().GetValue()), nullptr);
}

TEST(NetDebuggerTablesTest, AnAssertionIgnoredForeverStaysSoAndBreakDetectionKeepsItsValue) {
  NetDebugger debugger;
  EXPECT_EQ(debugger.GetAssertIgnoreCount(42), 0);
  debugger.IgnoreAssertOneTime(42);
  debugger.IgnoreAssertOneTime(42);
  EXPECT_EQ(debugger.GetAssertIgnoreCount(42), 2);
  debugger.IgnoreAssertForever(42);
  debugger.IgnoreAssertOneTime(42);
  EXPECT_EQ(debugger.GetAssertIgnoreCount(42), NetDebugger::kIgnoredForever);
  debugger.SetBreakDetection(7, NetDebugger::kBreakDetectionValue);
  EXPECT_EQ(debugger.GetBreakTable().at(7), 750u);
}

}  // namespace
}  // namespace zyn
