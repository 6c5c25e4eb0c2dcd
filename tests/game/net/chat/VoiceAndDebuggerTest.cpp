// The generated voice-chat and debugger classes: byte queues and vectors of user ids as
// arguments (their counts bounded by the message), calls that pass the call to the game,
// the well-known voice object over its carrier, and the debugger object's calls, which reach
// this station's debugger and network manager.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/net/chat/NetVoiceCom.h"
#include "game/net/objects/NetDebugger.h"
#include "game/net/objects/NetDebuggerCom.h"
#include "game/net/session/NetManagerBase.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/streams/qBuffer.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOOperations.h"
#include "net/objects/protocol/RMCContext.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/net/objects/ObjectWorld.h"

namespace {

using Corvane::DOClass;
using Corvane::DOHandle;

// The tests look the classes up by these ids, so they have to agree with the starting ids that the
// fixture's constructor passes to InitFileAt.
constexpr uint32_t kVoiceComId = 15;
constexpr uint32_t kVoiceComBaseId = 17;
constexpr uint32_t kVoiceRootId = 39;
constexpr uint32_t kDebuggerComId = 57;

class VoiceAndDebuggerTest : public ::testing::Test, public test::GeneratedClassWorld {
 protected:
  // The number passed lies below the class's own id by the place the class takes in its
  // declarations: starting at 16 puts NetVoiceComBase at 17, and starting at 13 puts NetVoiceCom
  // at 15. The root and the carrier are set up before NetVoiceCom, which is a kind of both.
  VoiceAndDebuggerTest() {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kVoiceRootId);
    InitFileAt(Corvane::GetNetVoiceComBase_DDLDeclarations(), kVoiceComBaseId - 1);
    InitFileAt(Corvane::GetNetVoiceCom_DDLDeclarations(), kVoiceComId - 2);
    InitFileAt(Corvane::GetNetDebuggerCom_DDLDeclarations(), kDebuggerComId - 1);
  }
};

TEST_F(VoiceAndDebuggerTest, TheStubsWriteUserIdsAsACountAndWordsAndAPayloadAsItsCountAndBytes) {
  auto* voice = Master<zyn::NetVoiceComBase>(kVoiceComBaseId, 1);
  Corvane::RMCContext* call = OneWay();
  // The call writes its arguments into the message at once, but the context still belongs to the
  // test, which has to release it.
  EXPECT_TRUE(voice->RMC_SetUsersList(*call, {0x0102030405060708ull, 9}, true));
  call->Release();
  // The low byte goes first throughout: a four-byte count of 2, then 0x0102030405060708 as 08 to
  // 01, then 9 in eight bytes, and one byte for the flag. That makes 4 + 16 + 1 = 21 bytes.
  const std::vector<uint8_t> users = {0x02, 0x00, 0x00, 0x00, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02,
                                      0x01, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
  EXPECT_EQ(SentArguments(21), users);

  call = OneWay();
  // An empty payload is still a valid call. It is written as the eight bytes of user 5 and a
  // two-byte count of zero, 10 bytes in all.
  Corvane::qBuffer empty(0, 0);
  EXPECT_TRUE(voice->RMC_ProcessVoiceData(*call, 5, empty));
  call->Release();
  EXPECT_EQ(SentArguments(10), (std::vector<uint8_t>{0x05, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00}));
}

TEST_F(VoiceAndDebuggerTest, APayloadOfMoreThan65535BytesFailsTheCallWithoutSendingIt) {
  auto* voice = Master<zyn::NetVoiceComBase>(kVoiceComBaseId, 1);
  Corvane::qBuffer payload(0, 0);
  // The payload's count takes two bytes on the wire, so 65535 is the largest it can state. This is
  // one byte more, and a cut-off count would read as 0.
  const std::vector<unsigned char> bytes(65536, 0x5A);
  ASSERT_TRUE(payload.Append(bytes.data(), bytes.size()));
  Corvane::RMCContext* call = OneWay();
  EXPECT_FALSE(voice->RMC_ProcessVoiceData(*call, 5, payload));
  // The reason for the failure is kept on the context, so it has to be read before the release.
  EXPECT_EQ(call->GetOutcome().GetCode(), Corvane::kOutcomeErrorInvalidParameters);
  call->Release();
  EXPECT_TRUE(world.outbox.Sent("MESSAGE").empty());
}

TEST_F(VoiceAndDebuggerTest, TheDispatchReadsQueuesAndPassesTheCallButRefusesCountsTheMessageCannotHold) {
  auto* voice = Master<zyn::NetVoiceComBase>(kVoiceComBaseId, 1);
  // Count 1, user 7 in eight bytes, then the flag byte: 13 bytes that the dispatch has to use in
  // this order.
  EXPECT_EQ(Dispatch(*voice, u"RMC_SetUsersList", {0x01, 0, 0, 0, 0x07, 0, 0, 0, 0, 0, 0, 0, 0x01}),
            Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(voice->GetLastUsersList().users, std::vector<uint64_t>{7});
  EXPECT_TRUE(voice->GetLastUsersList().devicePresent);
  // The station kept with the list is the caller's, which comes from the call and not from the
  // arguments.
  EXPECT_EQ(voice->GetLastUsersList().station, objects_test::StationHandle(2));

  // User 3 in eight bytes, a two-byte count of 2, then the two payload bytes.
  EXPECT_EQ(Dispatch(*voice, u"RMC_ProcessVoiceData", {0x03, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x00, 0xAA, 0xBB}),
            Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(voice->GetLastVoiceData().senderXuid, 3u);
  EXPECT_EQ(voice->GetLastVoiceData().payload, (std::vector<unsigned char>{0xAA, 0xBB}));

  // Each message states more than it carries. The first claims 0x0FFFFFFF ids with nine bytes
  // left, the second two blocked ids with one byte left, the third nine payload bytes with one
  // left. The count has to be checked against the remaining bytes before anything is sized by it.
  const uint32_t refused[] = {
      Dispatch(*voice, u"RMC_SetUsersList", {0xFF, 0xFF, 0xFF, 0x0F, 0x07, 0, 0, 0, 0, 0, 0, 0, 0x01}),
      Dispatch(*voice, u"RMC_SetBlockedComm", {0x03, 0, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0, 0x07}),
      Dispatch(*voice, u"RMC_ProcessVoiceData", {0x03, 0, 0, 0, 0, 0, 0, 0, 0x09, 0x00, 0xAA}),
  };
  for (uint32_t result : refused) EXPECT_EQ(result, Corvane::kOutcomeErrorInvalidParameters);
  EXPECT_EQ(voice->GetLastUsersList().users, std::vector<uint64_t>{7});  // unchanged
  // The refused call named user 3 before its bad count, yet none of it reached the object.
  EXPECT_TRUE(voice->GetLastBlockedList().blocked.empty());
}

TEST_F(VoiceAndDebuggerTest, TheWellKnownVoiceObjectIsAKindOfItsCarrierWithNoDatasetOfItsOwn) {
  DOClass& voice = *DOClass::FromClassID(kVoiceComId);
  EXPECT_EQ(std::u16string(voice.GetClassName()), u"NetVoiceCom");
  EXPECT_TRUE(voice.IsAKindOf(kVoiceComBaseId));
  EXPECT_TRUE(voice.IsAKindOf(kVoiceRootId));
  // A class without a dataset at the index answers with this text rather than a null pointer, so
  // the result can go straight into a string.
  EXPECT_EQ(std::u16string(voice.GetDataSetName(1)), u"Invalid dataset index");
  EXPECT_EQ(std::u16string(DOClass::FromClassID(kDebuggerComId)->GetDataSetName(1)), u"Invalid dataset index");
  EXPECT_EQ(Corvane::_DO_NetVoiceCom::GetWellKnownHandle().GetHandle().GetClassId(), kVoiceComId);
  zyn::NetVoiceCom* object = Corvane::_DO_NetVoiceCom::CreateWellKnown(Corvane::_DO_NetVoiceCom::GetWellKnownHandle());
  ASSERT_NE(object, nullptr);
  // Its carrier's calls reach it.
  EXPECT_EQ(Dispatch(*object, u"RMC_SetUsersList", {0x00, 0, 0, 0, 0x00}), Corvane::kOutcomeCallSuccess);
}

/// The network manager as far as the debugger's remote object reaches it.
class DebuggerManager final : public zyn::NetManagerBase {
 public:
  // The remote object finds the manager through the static instance, so a test has to build this
  // before it creates or calls a NetDebuggerCom. The destructor clears the instance so that no
  // later test reaches a dead manager.
  DebuggerManager() { SetInstance(this); }
  ~DebuggerManager() override { SetInstance(nullptr); }
  zyn::NetDebugger* GetNetDebugger() override { return &debugger; }
  // The request is recorded and then reported as not carried out. The remote call still ends in
  // success, so its result does not depend on this value.
  bool MigrateObjects(DOHandle station) override {
    migrations.push_back(station);
    return false;
  }

  zyn::NetDebugger debugger;
  std::vector<DOHandle> migrations;
};

TEST_F(VoiceAndDebuggerTest, TheDebuggerObjectDrivesThisStationsDebuggerForTheCallingStation) {
  DebuggerManager manager;
  auto* remote = Master<zyn::NetDebuggerCom>(kDebuggerComId, 1);
  // The assert's key as four bytes, low byte first: 0x2A is 42, the key looked up below.
  const std::vector<uint8_t> key = {0x2A, 0, 0, 0};
  EXPECT_EQ(Dispatch(*remote, u"RMC_IgnoreAssertOneTime", key), Corvane::kOutcomeCallSuccess);
  Dispatch(*remote, u"RMC_IgnoreAssertOneTime", key);
  EXPECT_EQ(manager.debugger.GetAssertIgnoreCount(42), 2);
  EXPECT_EQ(Dispatch(*remote, u"RMC_IgnoreAssertForever", key), Corvane::kOutcomeCallSuccess);
  // Ignoring once adds one to the count, but after "forever" it has to leave the marker alone, or
  // the assert would come back.
  Dispatch(*remote, u"RMC_IgnoreAssertOneTime", key);
  EXPECT_EQ(manager.debugger.GetAssertIgnoreCount(42), zyn::NetDebugger::kIgnoredForever);

  EXPECT_EQ(Dispatch(*remote, u"RMC_BreakDetection", {}), Corvane::kOutcomeCallSuccess);
  // The table is keyed by the calling station's handle value, here station 2. A missing key makes
  // at() throw, which also fails the test.
  EXPECT_EQ(manager.debugger.GetBreakTable().at(objects_test::StationHandle(2).GetValue()), 750u);

  // The option changes are accepted and change nothing.
  const std::vector<std::pair<const char16_t*, std::vector<uint8_t>>> options = {
      {u"RMC_ChangeOptionString", {0x02, 0, 'a', 0, 0x02, 0, 'b', 0}},
      {u"RMC_ChangeOptionBool8", {0x02, 0, 'a', 0, 0x01}},
      {u"RMC_ChangeOptionInt16", {0x02, 0, 'a', 0, 0x01, 0}},
      {u"RMC_ChangeOptionInt32", {0x02, 0, 'a', 0, 0x01, 0, 0, 0}},
      {u"RMC_ChangeOptionFloat32", {0x02, 0, 'a', 0, 0, 0, 0x80, 0x3F}},
  };
  for (const auto& [method, arguments] : options) {
    EXPECT_EQ(Dispatch(*remote, method, arguments), Corvane::kOutcomeCallSuccess);
  }
  // Both values were set before the option calls: the single entry comes from the break detection
  // above, and the ignored assert is still ignored.
  EXPECT_EQ(manager.debugger.GetBreakTable().size(), 1u);
  EXPECT_EQ(manager.debugger.GetAssertIgnoreCount(42), zyn::NetDebugger::kIgnoredForever);
}

TEST_F(VoiceAndDebuggerTest, OnlyASettledMasterForcesAChangeOfHostToTheCallingStation) {
  DebuggerManager manager;
  auto* remote = Master<zyn::NetDebuggerCom>(kDebuggerComId, 1);
  EXPECT_EQ(Dispatch(*remote, u"RMC_ForceChangeHost", {}), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(manager.migrations, std::vector<DOHandle>{objects_test::StationHandle(2)});

  // While the migration flag is set the call is accepted but passes nothing to the manager. The
  // flag is cleared again so that the duplica below is tested for its role alone.
  remote->SetMigrationInProgress(true);
  EXPECT_EQ(Dispatch(*remote, u"RMC_ForceChangeHost", {}), Corvane::kOutcomeCallSuccess);
  remote->SetMigrationInProgress(false);
  auto* duplica = Duplica<zyn::NetDebuggerCom>(kDebuggerComId, 2);
  EXPECT_EQ(Dispatch(*duplica, u"RMC_ForceChangeHost", {}), Corvane::kOutcomeCallSuccess);
  duplica->DeleteMain();
  EXPECT_EQ(manager.migrations.size(), 1u) << "neither in transition nor on a duplica";
}

TEST_F(VoiceAndDebuggerTest, TheFirstDebuggerObjectBecomesTheLinkUntilItLeavesTheStore) {
  DebuggerManager manager;
  auto* first = Master<zyn::NetDebuggerCom>(kDebuggerComId, 1);
  // Creating the object is enough to link it; no call is needed. A second one does not replace a
  // link that is already set.
  EXPECT_EQ(manager.debugger.GetRemote(), first->PeekHandle());
  auto* second = Master<zyn::NetDebuggerCom>(kDebuggerComId, 2);
  EXPECT_EQ(manager.debugger.GetRemote(), first->PeekHandle());

  // The second object leaves first, to show that a removal clears the link only when the leaving
  // object is the linked one.
  Corvane::RemoveFromStoreOperation removeSecond(second, true, false);
  Corvane::ExecuteOperation(*second, removeSecond);
  EXPECT_EQ(manager.debugger.GetRemote(), first->PeekHandle()) << "another object's removal";
  Corvane::RemoveFromStoreOperation removeFirst(first, true, false);
  Corvane::ExecuteOperation(*first, removeFirst);
  EXPECT_EQ(manager.debugger.GetRemote(), DOHandle());
}

}  // namespace
