// The generated classes of duplicated objects, through the game's text chat and root
// classes: class ids and kinds, the well-known creation, the caller's stub writing each
// argument in its wire form, and the receiver's dispatch refusing arguments it cannot read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/net/chat/NetTextCom.h"
#include "game/net/objects/NetObject.h"
#include "net/kit/calls/CallContext.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/Result.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/objects/DOClass.h"
#include "net/objects/ObjectErrors.h"
#include "net/objects/RMCReturn.h"
#include "net/objects/protocol/RMCContext.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/net/objects/ObjectWorld.h"

namespace {

using Corvane::DOClass;
using Corvane::DOHandle;
using Corvane::String;

// The ids the game's link order gives these classes after the kit's own (which leave 13).
constexpr uint32_t kNetTextComId = 18;
constexpr uint32_t kNetObjectId = 39;

class GeneratedClassesTest : public ::testing::Test, public test::GeneratedClassWorld {
 protected:
  GeneratedClassesTest() {
    InitFileAt(Corvane::GetNetTextCom_DDLDeclarations(), kNetTextComId);
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kNetObjectId);
  }

  zyn::NetTextCom* MakeChat() {
    Corvane::WellKnownDOHandle& entry = Corvane::_DO_NetTextCom::GetWellKnownHandle();
    zyn::NetTextCom* chat = Corvane::_DO_NetTextCom::CreateWellKnown(entry);
    EXPECT_NE(chat, nullptr);
    return chat;
  }
};

TEST_F(GeneratedClassesTest, ClassObjectsAnswerTheirNamesKindsAndNoDataset) {
  DOClass* chat = DOClass::FromClassID(kNetTextComId);
  DOClass* root = DOClass::FromClassID(kNetObjectId);
  ASSERT_NE(chat, nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(std::u16string(chat->GetClassName()), u"NetTextCom");
  EXPECT_EQ(std::u16string(root->GetClassName()), u"NetObject");
  for (uint8_t index : {0, 1, 9}) {
    EXPECT_EQ(std::u16string(chat->GetDataSetName(index)), u"Invalid dataset index");
    EXPECT_EQ(std::u16string(root->GetDataSetName(index)), u"Invalid dataset index");
  }
  EXPECT_TRUE(chat->IsAKindOf(kNetTextComId));
  EXPECT_TRUE(chat->IsAKindOf(Corvane::RootDO::kClassId));
  EXPECT_FALSE(chat->IsAKindOf(kNetObjectId));
  EXPECT_TRUE(root->IsAKindOf(kNetObjectId));
  EXPECT_TRUE(root->IsExactly(kNetObjectId));
  EXPECT_FALSE(root->IsExactly(Corvane::RootDO::kClassId));
}

TEST_F(GeneratedClassesTest, AGameObjectCarriesItsClassIdBeforeAnyObjectIdAndBelongsToTheSession) {
  Corvane::DuplicatedObject* made = DOClass::FromClassID(kNetObjectId)->CreateObject();
  auto* object = dynamic_cast<zyn::NetObject*>(made);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->PeekHandle().GetClassId(), kNetObjectId);
  EXPECT_EQ(object->PeekHandle().GetObjectId(), 0u);
  EXPECT_TRUE(object->BelongsToSessionSpace());
  EXPECT_FALSE(object->IsACoreDO());
  EXPECT_TRUE(object->SurvivesMasterFault());
  DOClass::FromClassID(kNetObjectId)->DeleteObject(made);
  // Text chat stands on the kit's root: none of the game objects' answers.
  Corvane::DuplicatedObject* chat = DOClass::FromClassID(kNetTextComId)->CreateObject();
  EXPECT_FALSE(chat->BelongsToSessionSpace());
  DOClass::FromClassID(kNetTextComId)->DeleteObject(chat);
}

TEST_F(GeneratedClassesTest, TheWellKnownObjectIsMadeOnceWithItsFixedHandleAndNeverFromAnotherClassRecord) {
  Corvane::WellKnownDOHandle& entry = Corvane::_DO_NetTextCom::GetWellKnownHandle();
  EXPECT_EQ(entry.GetHandle().GetClassId(), kNetTextComId);
  zyn::NetTextCom* chat = MakeChat();
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->PeekHandle(), entry.GetHandle());
  EXPECT_TRUE(chat->IsWellKnown());

  Corvane::SignalErrorCode(0);
  EXPECT_EQ(Corvane::_DO_NetTextCom::CreateWellKnown(entry), nullptr);
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorWellKnownAlreadyCreated);

  static Corvane::WellKnownDOHandle other;  // a record of another class (the world forgets it)
  other.Register(kNetObjectId);
  Corvane::SignalErrorCode(0);
  EXPECT_EQ(Corvane::_DO_NetTextCom::CreateWellKnown(other), nullptr);
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorNotCreatedThroughClass);
}

TEST_F(GeneratedClassesTest, TheStubWritesTheMessageHandleAndBoolInDeclarationOrder) {
  zyn::NetTextCom* chat = MakeChat();
  ASSERT_NE(chat, nullptr);
  const DOHandle sender = DOHandle::Make(38, 5);
  struct Case {
    const char16_t* message;
    std::vector<uint8_t> arguments;
  };
  const Case cases[] = {
      // "abc": the count 4, the UTF-8 bytes and their 0, the handle, the bool: 11 bytes.
      {u"abc", {0x04, 0x00, 'a', 'b', 'c', 0x00, 0x05, 0x00, 0x80, 0x09, 0x01}},
      // The empty message: the count 0 and no character.
      {u"", {0x00, 0x00, 0x05, 0x00, 0x80, 0x09, 0x01}},
  };
  for (const Case& c : cases) {
    Corvane::RMCContext* call = OneWay();
    EXPECT_TRUE(chat->RMC_SendMessage(*call, String(c.message), sender, true));
    EXPECT_EQ(SentArguments(c.arguments.size()), c.arguments);
    EXPECT_EQ(world.outbox.Sent("MESSAGE").back().station, objects_test::StationHandle(2));
    call->Release();
  }
}

TEST_F(GeneratedClassesTest, AMessageOfTooManyCharactersFailsTheCallWithoutSendingIt) {
  zyn::NetTextCom* chat = MakeChat();
  ASSERT_NE(chat, nullptr);
  Corvane::RMCContext* call = OneWay();
  const std::u16string tooLong(65535, u'x');
  EXPECT_FALSE(chat->RMC_SendMessage(*call, String(tooLong.c_str()), DOHandle(), false));
  EXPECT_EQ(call->GetOutcome().GetCode(), Corvane::kOutcomeErrorInvalidParameters);
  EXPECT_TRUE(world.outbox.Sent("MESSAGE").empty());
  call->Release();
}

TEST_F(GeneratedClassesTest, AStubOnAnObjectWithoutObjectIdAimsAtTheHandleZero) {
  Corvane::DuplicatedObject* made = DOClass::FromClassID(kNetTextComId)->CreateObject();
  auto& chat = static_cast<zyn::NetTextCom&>(*made);
  Corvane::RMCContext* call = OneWay();
  Corvane::SignalErrorCode(0);
  chat.RMC_SendMessage(*call, String(u"hi"), DOHandle(), false);
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorInvalidHandleOrState);
  EXPECT_EQ(call->GetTargetObject(), DOHandle());
  call->Release();
  DOClass::FromClassID(kNetTextComId)->DeleteObject(made);
}

// A context whose call still waits for its answer cannot prepare another: the stub sends
// nothing more and the first call goes on.
TEST_F(GeneratedClassesTest, AContextThatCannotPrepareTheCallSendsNothing) {
  zyn::NetTextCom* chat = MakeChat();
  ASSERT_NE(chat, nullptr);
  auto* call = new Corvane::RMCContext(objects_test::StationHandle(2), false);
  call->AddFlags(Corvane::CallContext::kToStation);  // answered: in progress until then
  EXPECT_TRUE(chat->RMC_SendMessage(*call, String(u"one"), DOHandle(), false));
  ASSERT_EQ(call->GetState(), Corvane::CallContext::kCallInProgress);
  ASSERT_EQ(world.outbox.Sent("MESSAGE").size(), 1u);
  Corvane::SignalErrorCode(0);
  EXPECT_FALSE(chat->RMC_SendMessage(*call, String(u"two"), DOHandle(), false));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorInvalidOperation);
  EXPECT_EQ(world.outbox.Sent("MESSAGE").size(), 1u);
  EXPECT_EQ(call->GetState(), Corvane::CallContext::kCallInProgress);
  call->SetState(Corvane::CallContext::kCancelled, Corvane::Result(), true);  // ends the wait
  call->Release();
}

TEST_F(GeneratedClassesTest, TheDispatchHandsTheArgumentsToTheGameAndAnswersSuccess) {
  zyn::NetTextCom* chat = MakeChat();
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(Dispatch(*chat, u"RMC_SendMessage", {0x04, 0x00, 'a', 'b', 'c', 0x00, 0x05, 0x00, 0x80, 0x09, 0x02}),
            Corvane::kOutcomeCallSuccess);
  ASSERT_EQ(chat->GetMessageCount(), 1u);
  EXPECT_EQ(std::u16string(chat->GetLastMessage().message.GetText()), u"abc");
  EXPECT_EQ(chat->GetLastMessage().requestedPlayer, DOHandle::Make(38, 5));
  EXPECT_TRUE(chat->GetLastMessage().teamOnly);  // 02 reads as true
}

TEST_F(GeneratedClassesTest, ArgumentsCutShortAnswerErrorInvalidParametersWithoutReachingTheGame) {
  zyn::NetTextCom* chat = MakeChat();
  ASSERT_NE(chat, nullptr);
  const std::vector<std::vector<uint8_t>> cut = {
      {},                                               // nothing
      {0x04},                                           // half a count
      {0x04, 0x00, 'a', 'b'},                           // characters missing
      {0x04, 0x00, 'a', 'b', 'c', 0x00, 0x05, 0x00},    // half a handle
      {0x04, 0x00, 'a', 'b', 'c', 0x00, 0x05, 0x00, 0x80, 0x09},  // no bool
  };
  for (const std::vector<uint8_t>& arguments : cut) {
    SCOPED_TRACE(arguments.size());
    EXPECT_EQ(Dispatch(*chat, u"RMC_SendMessage", arguments), Corvane::kOutcomeErrorInvalidParameters);
  }
  EXPECT_EQ(chat->GetMessageCount(), 0u);
}

// A class object made again registers its method names once more: each keeps its id and the
// counter does not move, so the next new name takes the id after the last one handed out.
TEST_F(GeneratedClassesTest, ANameTheMethodTableHoldsKeepsItsIdAndTakesNoNewOne) {
  const uint16_t message = Corvane::MethodIDGenerator::GetID(u"RMC_SendMessage");
  ASSERT_NE(message, 0);
  const uint16_t before = Corvane::MethodIDGenerator::Register(u"RMC_RegisteredBeforeTheClassAgain");
  delete DOClass::FromClassID(kNetTextComId);
  InitFileAt(Corvane::GetNetTextCom_DDLDeclarations(), kNetTextComId);
  ASSERT_NE(DOClass::FromClassID(kNetTextComId), nullptr);
  EXPECT_EQ(Corvane::MethodIDGenerator::GetID(u"RMC_SendMessage"), message);
  EXPECT_EQ(Corvane::MethodIDGenerator::Register(u"RMC_SendMessage"), message);
  // Both names new to the table on the first run; both known on a repeated one.
  const uint16_t after = Corvane::MethodIDGenerator::Register(u"RMC_RegisteredAfterTheClassAgain");
  EXPECT_EQ(after, before + 1);
}

TEST_F(GeneratedClassesTest, AMethodTheClassDoesNotKnowGoesToTheRootAndItsAnswerIsForeign) {
  zyn::NetTextCom* chat = MakeChat();
  ASSERT_NE(chat, nullptr);
  const uint16_t unknown = Corvane::MethodIDGenerator::Register(u"RMC_NobodyHasThis");
  EXPECT_EQ(Dispatch(*chat, unknown, {}), Corvane::kOutcomeErrorRMCDispatchFailed);
  DOClass* chatClass = DOClass::FromClassID(kNetTextComId);
  Corvane::RMCReturn own(Corvane::MethodIDGenerator::GetID(u"RMC_SendMessage"));
  EXPECT_TRUE(chatClass->ReadRMCReturn(own));  // no result to read
  Corvane::RMCReturn foreign(unknown);
  EXPECT_FALSE(chatClass->ReadRMCReturn(foreign));
}

}  // namespace
