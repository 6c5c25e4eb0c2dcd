// The player's information object and the player's preferences: datasets by member name
// (the owner, alliance and statistics of other files among them), the 25-byte information
// in name order, the four calls with results (their response after the outcome, the master's
// answer, read into the caller's place), a membervector argument, creation with the game's id; the
// preferences' four datasets and their loadout in name order.

#include "game/net/player/NetPlayerInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/net/player/NetPlayerPreferences.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/objects/DOOperations.h"
#include "net/objects/RMCReturn.h"
#include "net/objects/protocol/RMCContext.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/game/net/WireTestBytes.h"
#include "tests/game/net/player/RoleManager.h"

namespace {

using Corvane::DOClass;

// The three files are set up on fixed class ids, and the tests find the classes again by these
// same numbers. The root's file starts on its own id. The other two start one below theirs: the
// player info's at 37, which puts the class itself on 38.
constexpr uint32_t kInfoRootId = 39;
constexpr uint32_t kPlayerInfoId = 38;
constexpr uint32_t kPreferencesId = 36;

class NetPlayerInfoTest : public ::testing::Test, public test::GeneratedClassWorld {
 protected:
  // Registers the root class, the player info and the preferences before a test body looks one up
  // by id or makes an object of it.
  NetPlayerInfoTest() {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kInfoRootId);
    InitFileAt(Corvane::GetNetPlayerInfo_DDLDeclarations(), kPlayerInfoId - 1);
    InitFileAt(Corvane::GetNetPlayerPreferences_DDLDeclarations(), kPreferencesId - 1);
  }
  DOClass& Info() { return *DOClass::FromClassID(kPlayerInfoId); }

  /// The response of the method dispatched on the object with the argument bytes.
  static std::vector<uint8_t> Response(Corvane::DuplicatedObject& object, const char16_t* method,
                                       const std::vector<uint8_t>& arguments) {
    // The call is built by hand in the name of station 2, so no second station has to exist for
    // the object to answer one.
    Corvane::CallMethodOperation call(&object, Corvane::MethodIDGenerator::GetID(method),
                                      objects_test::StationHandle(2), 1);
    // The argument bytes must be in place before the dispatch, which reads them from the
    // operation.
    test::FillStream(call.GetArguments(), arguments);
    DOClass::FromClassID(object.PeekHandle().GetClassId())->DispatchRMCCall(call);
    // An EXPECT and not an ASSERT, because a function that returns a value cannot use gtest's
    // fatal checks. This looks at the outcome of the call alone; a master that answers "no" still
    // gives success here.
    EXPECT_EQ(call.GetResult(), Corvane::kOutcomeCallSuccess);
    return test::StreamBytes(call.GetResponseStream());
  }
};

// The order follows the member names and not the type names. NetOwner shows it: by type it would
// come right after NetAdaptations, but its member m_dsOwner puts it between the flags and the
// states.
TEST_F(NetPlayerInfoTest, SevenDatasetsByMemberNameAndNoEighth) {
  const char16_t* const names[] = {u"NetAdaptations",     u"NetPlayerInfoAlliance", u"NetPlayerInfoData",
                                   u"NetPlayerInfoFlags", u"NetOwner",              u"NetPlayerInfoStates",
                                   u"NetPlayerInfoStats"};
  // Dataset indices start at 1, hence the shift into the array. The braces turn the index into an
  // int, since a uint8_t would be printed as a character.
  for (uint8_t index = 1; index <= 7; ++index)
    EXPECT_EQ(std::u16string(Info().GetDataSetName(index)), names[index - 1]) << int{index};
  // An index past the last one gives a fixed text and not a null pointer, so the result can be
  // made into a string without a check.
  EXPECT_EQ(std::u16string(Info().GetDataSetName(8)), u"Invalid dataset index");
  // Declared, emitted, held by no class.
  EXPECT_EQ(std::u16string(Corvane::_DS_NetPlayerGlickoRanking::kTypeName), u"NetPlayerGlickoRanking");
}

// The sizes are 4 + 4 + 8 + 1 + 2 + 4 + 1 + 1 = 25 bytes. Capitals sort before small letters,
// which puts m_ConnectionQuality and m_Trustworthiness ahead of m_countdownTime. The fields hold
// different values, so two that changed places would show.
TEST_F(NetPlayerInfoTest, TheInformationIs25BytesConnectionQualityFirst) {
  zyn::NetPlayerInfoData data;
  data.m_ConnectionQuality = 0x11;
  data.m_Trustworthiness = 0x22;
  data.m_countdownTime = 0x33;
  data.m_isPublic = true;
  // Two different bytes make the byte order visible: 0x0405 is written as 05 04, the low byte
  // first.
  data.m_natType = 0x0405;
  data.m_netPlayerCharacterObjectID = 0x66;
  data.m_netTeamID = 2;
  data.m_voteChoice = 127;
  Corvane::ByteStream out;
  ASSERT_TRUE(data.Write(out));
  EXPECT_EQ(test::StreamBytes(out),
            (std::vector<uint8_t>{0x11, 0, 0, 0, 0x22, 0, 0, 0, 0x33, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x05, 0x04, 0x66, 0, 0, 0,
                                  0x02, 0x7F}));
}

TEST_F(NetPlayerInfoTest, StubsOfCallsWithResultsWriteTheArgumentsAndTakeTheCallersPlace) {
  // Calls the stubs directly and looks at the argument bytes they sent; no answer comes back in
  // this test.
  auto* info = Master<zyn::NetPlayerInfo>(kPlayerInfoId, 1);
  bool accepted = true;
  Corvane::RMCContext* call = OneWay();
  EXPECT_TRUE(info->RMC_SetFlag(*call, true, 3, 0x01020304, &accepted));
  call->Release();
  // One byte for the bool and four for each integer make 9. The flag 3 becomes 03 00 00 00, and
  // the id 0x01020304 becomes 04 03 02 01.
  EXPECT_EQ(SentArguments(9), (std::vector<unsigned char>{0x01, 0x03, 0, 0, 0, 0x04, 0x03, 0x02, 0x01}))
      << "the bool first, then the flag and its id";

  const Corvane::MemberVector<int32_t> none;
  call = OneWay();
  // The sizes add up to 3 * 4 + 2 * 5 + 3 * 4 = 34 bytes: an empty vector still takes five, one
  // for its mode and four for its count.
  EXPECT_TRUE(info->RMC_SetInitialProgression(*call, 1, 2, 3, none, none, 0.0f, 0.0f, 0.0f));
  call->Release();
  // Three integers, two empty vectors whole (mode 1, count 0), three floats.
  const std::vector<unsigned char> progression = SentArguments(34);
  // Fatal on purpose: the slice below would run past the end of a shorter vector.
  ASSERT_EQ(progression.size(), 34u);
  // Bytes 12 to 21 are the two vectors, after the twelve bytes of the integers and before the
  // floats.
  EXPECT_EQ(std::vector<unsigned char>(progression.begin() + 12, progression.begin() + 22),
            (std::vector<unsigned char>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
}

TEST_F(NetPlayerInfoTest, TheFourResultsFollowTheOutcomeAndReachTheCallersPlace) {
  auto* info = Master<zyn::NetPlayerInfo>(kPlayerInfoId, 2);
  // What one method should answer. resultBytes is the width of the result behind the four-byte
  // outcome, and answer is the first byte of that result, so for the two-byte one it is the low
  // byte.
  struct Case {
    const char16_t* method;
    std::vector<uint8_t> arguments;
    size_t resultBytes;
    uint8_t answer;
  };
  // The cases run in this order on one object. The refused flag shows that outcome and answer are
  // separate: the call succeeds, and the master's answer in it is 0.
  const Case cases[] = {
      {u"RMC_SetConnectionQuality", {1, 0, 0, 0}, 1, 1},
      {u"RMC_SetFlag", {1, 2, 0, 0, 0, 3, 0, 0, 0}, 1, 0},  // sequence 3 is not the next
      {u"RMC_SetSessionState", {4, 0}, 1, 1},
      {u"RMC_SetPlayerInfoData", {7, 0, 0, 0, 1}, 2, 0x10},  // stored
  };
  for (const Case& c : cases) {
    // Narrows the UTF-16 name one character at a time, which is enough for these ASCII names, so
    // that a failure says which method it belongs to.
    SCOPED_TRACE(std::string(c.method, c.method + std::char_traits<char16_t>::length(c.method)));
    const std::vector<uint8_t> response = Response(*info, c.method, c.arguments);
    // Fatal, because the next check reads byte 4.
    ASSERT_EQ(response.size(), 4 + c.resultBytes) << "the outcome, then the master's answer";
    EXPECT_EQ(response[4], c.answer);
  }
  // The last case's arguments 7, 0, 0, 0, 1 are a four-byte character id and a one-byte team, and
  // both have reached the dataset.
  EXPECT_EQ(info->m_dsData.m_netPlayerCharacterObjectID, 7);
  EXPECT_EQ(info->m_dsData.m_netTeamID, 1);

  // The caller's side: a bool from any non-zero byte, the 16-bit value whole.
  Corvane::Buffer answer;
  Corvane::ByteStream stream(&answer);
  // Two results lie back to back in one stream: 02 for the bool, then 34 12 for the 16-bit value.
  // The reads below must keep that order, as the second one starts where the first stopped.
  stream.Append(std::vector<uint8_t>{0x02, 0x34, 0x12}.data(), 3);
  bool flag = false;
  Corvane::RMCReturn flagReturn(Corvane::MethodIDGenerator::GetID(u"RMC_SetFlag"));
  // The slot and the stream are given to the return object before the read, which takes the result
  // from the one and puts it in the other.
  flagReturn.AddReturnSlot(&flag);
  flagReturn.SetResponseStream(&stream);
  ASSERT_TRUE(Info().ReadRMCReturn(flagReturn));
  EXPECT_TRUE(flag);
  uint16_t value = 0;
  Corvane::RMCReturn valueReturn(Corvane::MethodIDGenerator::GetID(u"RMC_SetPlayerInfoData"));
  valueReturn.AddReturnSlot(&value);
  valueReturn.SetResponseStream(&stream);
  ASSERT_TRUE(Info().ReadRMCReturn(valueReturn));
  EXPECT_EQ(value, 0x1234);
}

TEST_F(NetPlayerInfoTest, AMemberVectorArgumentIsReadInEitherFormAndARefusedOneCallsNothing) {
  // Progression is applied on the host alone, and a new role manager stands for the host. It has
  // to live through the dispatches below.
  const test::RoleManager host;
  auto* info = Master<zyn::NetPlayerInfo>(kPlayerInfoId, 3);
  const std::vector<uint8_t> fixed = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
  std::vector<uint8_t> arguments = fixed;
  // Mode 1, a count of 2, then the elements 5 and 6 as four-byte integers. The journal after it
  // uses mode 0 with a count of 0, so one call covers both forms.
  for (uint8_t b : {1, 2, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0}) arguments.push_back(b);  // two collectibles
  for (uint8_t b : {0, 0, 0, 0, 0}) arguments.push_back(b);                             // an empty journal
  // Twelve zero bytes are the three closing floats.
  for (int i = 0; i < 12; ++i) arguments.push_back(0);
  EXPECT_EQ(Dispatch(*info, u"RMC_SetInitialProgression", arguments), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(info->m_dsStats.m_xp, 1);
  EXPECT_EQ(info->m_dsStats.m_salvage, 3);
  EXPECT_EQ(info->m_dsStats.m_collectibleVector.Elements(), (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(info->m_dsStats.m_noticeableActionVector.Size(), 0u);

  std::vector<uint8_t> tooMany = fixed;
  // The count reads as 0x0000FFFF, 65535 elements, and not one of them follows.
  for (uint8_t b : {1, 0xFF, 0xFF, 0, 0}) tooMany.push_back(b);
  // The first call left the xp at 1 and the refused one carries 1 as well. Starting from 0 makes
  // the check below able to tell that nothing was applied.
  info->m_dsStats.SetXp(0);
  EXPECT_EQ(Dispatch(*info, u"RMC_SetInitialProgression", tooMany), Corvane::kOutcomeErrorInvalidParameters);
  EXPECT_EQ(info->m_dsStats.m_xp, 0);
}

TEST_F(NetPlayerInfoTest, CreationTakesTheGamesIdAndATakenOneGivesNone) {
  zyn::NetPlayerInfo* info = Corvane::_DO_NetPlayerInfo::Create(5);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->PeekHandle(), Corvane::DOHandle::Make(kPlayerInfoId, 5));
  // The object is published before the second Create asks for the same id, 5, which then counts as
  // taken and gives null.
  ASSERT_TRUE(info->Publish(0));
  EXPECT_EQ(Corvane::_DO_NetPlayerInfo::Create(5), nullptr);
}

// Two things are pinned here: the order of the datasets in the class, and the bytes of a loadout
// update.
TEST_F(NetPlayerInfoTest, ThePreferencesHoldFourDatasetsTheLoadoutInNameOrder) {
  DOClass& preferences = *DOClass::FromClassID(kPreferencesId);
  const char16_t* const names[] = {u"NetPreferredCharacter", u"NetPlayerLoadout", u"NetPreferredTeam",
                                   u"NetPlayerInfoHandle"};
  for (uint8_t index = 1; index <= 4; ++index)
    EXPECT_EQ(std::u16string(preferences.GetDataSetName(index)), names[index - 1]) << int{index};
  EXPECT_EQ(std::u16string(preferences.GetDataSetName(5)), u"Invalid dataset index");

  auto* object = Master<zyn::NetPlayerPreferences>(kPreferencesId, 1);
  // New preferences point to no player info: the handle is 0 until they are bound.
  EXPECT_EQ(object->m_netPlayerInfoHandle.m_Handle.GetValue(), 0u);
  object->m_dsLoadout.m_bRefreshLoadout = true;
  // The nine ids get 1 to 9 in the order of their names, so the position of a value in the update
  // tells which member was written there.
  object->m_dsLoadout.m_iBoosterTrait = 1;
  object->m_dsLoadout.m_iPrimary = 2;
  object->m_dsLoadout.m_iPrimaryBarrelUpgrade = 3;
  object->m_dsLoadout.m_iPrimaryGripUpgrade = 4;
  object->m_dsLoadout.m_iRelicTrait = 5;
  object->m_dsLoadout.m_iSecondary = 6;
  object->m_dsLoadout.m_iSecondaryBarrelUpgrade = 7;
  object->m_dsLoadout.m_iSecondaryGripUpgrade = 8;
  object->m_dsLoadout.m_iThrown = 9;
  // One byte for the flag and nine four-byte ids make 1 + 9 * 4 = 37.
  const std::vector<unsigned char> update = UpdateBytes(*object, object->m_dsLoadout);
  ASSERT_EQ(update.size(), 37u);
  EXPECT_EQ(update[0], 1) << "the refresh flag first";
  // The low byte of id i stands at 1 + 4 * i; for the last one, i = 8, that is byte 33, and it
  // holds 9.
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(update[1 + 4 * i], i + 1) << i;
  // No method of its own: any call goes on to the object's root.
  EXPECT_EQ(Dispatch(*object, u"RMC_SetFlag", {}), 0x80060007u);
}

}  // namespace
