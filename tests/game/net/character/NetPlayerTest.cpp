// The replicated player: its own datasets at 9 to 34 after the instance's (three dataset
// types named twice, three extrapolated ones sent unreliably at their send policies), the
// wire order of its datasets, its field trace, its twenty calls and its creation with the
// game's id.

#include "game/net/character/NetPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/text/String.h"
#include "net/objects/DOCore.h"
#include "net/objects/protocol/RMCContext.h"
#include "tests/game/net/NetInstanceWorld.h"
#include "tests/game/net/WireTestBytes.h"

namespace {

using Corvane::DOClass;
using Corvane::DOHandle;

// The class id expected for NetPlayer. It is unrelated to dataset index 34, which happens to be
// the same number.
constexpr uint32_t kPlayerId = 34;
// The player's file sees NetObject and NetInstance before its own class.
constexpr uint32_t kPlayerFileCounter = kPlayerId - 2;

// The base fixture registers the instance's classes first; the player's file is then added on top,
// since NetPlayer inherits the instance's datasets and calls.
class NetPlayerTest : public ::testing::Test, public test::NetInstanceWorld {
 protected:
  NetPlayerTest() { InitFileAt(Corvane::GetNetPlayer_DDLDeclarations(), kPlayerFileCounter); }
  // The lookup result is dereferenced without a test, so this may be used only once the
  // constructor has registered the class.
  DOClass& Player() { return *DOClass::FromClassID(kPlayerId); }
};

TEST_F(NetPlayerTest, OwnDatasetsAreNineToThirtyFourByMemberNameThreeTypesTwice) {
  // Position 0 stands for dataset index 9, so the 26 names cover 9 to 34. NetPlayerHandle,
  // NetPlayerStateControl and NetPlayerTraits appear twice because two members share each type.
  const char16_t* const names[] = {
      u"NetPlayerAnimGraphRTValues", u"NetCameraInformation",    u"NetCameraRotatedAim",
      u"NetPlayerCapturePointInfo",  u"NetPlayerCombatStatus",   u"NetPlayerCover",
      u"NetPlayerCoverTargetID",     u"NetPlayerCurrentUnit",    u"NetPlayerInSight",
      u"NetPlayerHandle",            u"NetPlayerInputActions",   u"NetPlayerInteractionProfile",
      u"NetPlayerHandle",            u"NetPlayerMarkupID",       u"NetPlayerMarkupT",
      u"NetInstanceHandle",          u"NetPlayerPotentialJumpTargetID", u"NetSpawnOnFriend",
      u"NetPlayerStateControl",      u"NetPlayerStateControl",   u"NetPlayerMarkupTargetID",
      u"NetMeleeMove",               u"NetMeleeStruggle",        u"NetPlayerTraits",
      u"NetPlayerTraits",            u"NetUIInfo"};
  for (uint8_t index = 9; index <= 34; ++index)
    EXPECT_EQ(std::u16string(Player().GetDataSetName(index)), names[index - 9]) << int{index};
  // Index 8 is the last inherited dataset and must give the same name through the player's class
  // as through the instance's.
  EXPECT_EQ(std::u16string(Player().GetDataSetName(8)), std::u16string(Class().GetDataSetName(8)))
      << "the instance's own";
  // An index past the end gives a readable text, not a null pointer.
  EXPECT_EQ(std::u16string(Player().GetDataSetName(35)), u"Invalid dataset index");
  EXPECT_TRUE(Player().IsAKindOf(kNetInstanceId));
  EXPECT_EQ(std::u16string(Player().GetClassName()), u"NetPlayer");
}

// Two datasets are updated at the same time to compare the wire forms: the camera goes as a timed
// sample, the current unit as its bare fields.
TEST_F(NetPlayerTest, TheExtrapolatedDatasetsGoAsSamplesAndThePlainOnesAsTheirFields) {
  auto* player = Master<zyn::NetPlayer>(kPlayerId, 3);
  player->m_dsCameraInformation.m_playerAimPitch = 5;
  player->m_dsCameraInformation.m_worldPitch = -6;
  player->m_dsCameraInformation.m_yawOffset = 7;
  player->m_dsCurrentUnit.m_CurrentUnitID = 0x01020304;
  ASSERT_TRUE(player->UpdateDataSet(&player->m_dsCameraInformation, Corvane::Time{1}));
  ASSERT_TRUE(player->UpdateDataSet(&player->m_dsCurrentUnit, Corvane::Time{1}));
  const std::vector<objects_test::SentMessage> updates = TakeUpdates();
  ASSERT_EQ(updates.size(), 2u);
  // The low byte of extra carries the dataset index, here 10 for the camera information.
  EXPECT_EQ(updates[0].extra & 0xFF, 10u);
  // A sample: the 8-byte time, the state byte, then the aim's pitch first; the update's
  // trailer after it. The first sample is forced and goes reliably, later ones do not.
  ASSERT_EQ(updates[0].bytes.size(), 12u + 1u);
  // The three channels follow the 8 time bytes and the state byte, one signed byte each: 5, -6 as
  // 0xFA, and 7.
  EXPECT_EQ(std::vector<uint8_t>(updates[0].bytes.begin() + 9, updates[0].bytes.begin() + 12),
            (std::vector<uint8_t>{0x05, 0xFA, 0x07}));
  EXPECT_TRUE(Corvane::_DS_NetCameraInformation::kUnreliable);
  EXPECT_TRUE(Corvane::_DS_NetCameraRotatedAim::kUnreliable);
  EXPECT_TRUE(Corvane::_DS_NetPlayerMarkupT::kUnreliable);
  EXPECT_EQ(updates[1].extra & 0xFF, 16u);
  EXPECT_TRUE(IsReliable(updates[1]));
  // A plain dataset has no time or state in front, just the 32-bit unit with its low byte first.
  EXPECT_EQ(updates[1].bytes, (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01}));
  // Every extrapolated type starts at 2000 ms and 150 ms.
  EXPECT_EQ(Corvane::EDataSetTemplate<zyn::NetCameraRotatedAim>::Policy().longestMs, 2000);
  EXPECT_EQ(Corvane::EDataSetTemplate<zyn::NetPlayerMarkupT>::Policy().shortestMs, 150);
}

TEST_F(NetPlayerTest, AnEightBitChannelComesBackTruncatedAndHeldToItsRange) {
  zyn::NetCameraInformation camera;
  const float channels[] = {300.0f, -300.0f, -7.9f};
  camera.SetChannels(channels);
  EXPECT_EQ(camera.m_playerAimPitch, 127);
  EXPECT_EQ(camera.m_worldPitch, -128);
  EXPECT_EQ(camera.m_yawOffset, -7);
}

// Both ends must agree on the field order, because the bytes carry no names. Capitals sort before
// small letters, so m_TValue comes before m_Tags and m_Traits before m_bTraitAdded.
TEST_F(NetPlayerTest, DatasetsTravelInNameOrderNotDeclarationOrder) {
  zyn::NetPlayerMarkupTargetID target;
  // Each field gets a distinct value so that it can be recognised in the 17 bytes: id 2, handle 4,
  // outcome 1, T 4, tags 2 and time 4.
  target.m_ID = 0x0102;
  target.m_IntroHandle = DOHandle(0x0A0B0C0D);
  target.m_MultiOutcomeResult = 3;
  target.m_TValue = 1.0f;
  target.m_Tags = 0x0405;
  target.m_TimeToTarget = 2.0f;
  Corvane::ByteStream out;
  ASSERT_TRUE(target.Write(out));
  EXPECT_EQ(test::StreamBytes(out),
            (std::vector<uint8_t>{0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A, 0x03, 0x00, 0x00, 0x80, 0x3F, 0x05, 0x04, 0x00,
                                  0x00, 0x00, 0x40}));

  zyn::NetPlayerTraits traits;
  traits.m_Traits.PushBack(9);
  traits.m_bTraitAdded = true;
  Corvane::ByteStream traitsOut;
  // After the leading byte come the count 1 in four bytes, trait 9 in two and the flag in one.
  ASSERT_TRUE(traits.Write(traitsOut, true));
  EXPECT_EQ(test::StreamBytes(traitsOut), (std::vector<uint8_t>{0x01, 0x01, 0x00, 0x00, 0x00, 0x09, 0x00, 0x01}))
      << "the traits whole, then the added flag";
}

// The trace turns one named field of one named member into text, and a false return means that the
// field has no text form.
TEST_F(NetPlayerTest, TheTraceNamesAHandlesClassAndAnswersFalseForContainers) {
  auto* player = Master<zyn::NetPlayer>(kPlayerId, 4);
  // The handle has the class id above bit 22 and the object id below: 34 << 22 is 0x8800000, plus
  // 4. The trace prints the class's name before that value.
  player->m_dsMarkupID.m_IntroHandle = DOHandle::Make(kPlayerId, 4);
  Corvane::String text;
  ASSERT_TRUE(Player().TraceMember(*player, u"m_dsMarkupID", u"m_IntroHandle", text));
  EXPECT_EQ(std::u16string(text.GetText()), u"NetPlayer 8800004");
  for (const auto& [member, field] : {std::pair{u"m_persistentTraits", u"m_Traits"}, std::pair{u"m_dsInSight", u"m_Bitset"},
                                      std::pair{u"m_dsInputActions", u"m_VecDirection"}}) {
    Corvane::String ignored;
    EXPECT_FALSE(Player().TraceMember(*player, member, field, ignored));
  }
}

// A stub packs its arguments without gaps or names, so order and width are all the receiver has to
// go by.
TEST_F(NetPlayerTest, StubsWriteTheArgumentsInDeclarationOrder) {
  auto* player = Master<zyn::NetPlayer>(kPlayerId, 5);
  zyn::NetVector3 position;
  position.m_x = 1.0f;
  position.m_y = 2.0f;
  position.m_z = 3.0f;
  zyn::NetEuler rotation;
  rotation.m_x = 0.0f;
  rotation.m_y = 0.5f;
  rotation.m_z = 0.0f;
  Corvane::RMCContext* call = OneWay();
  EXPECT_TRUE(player->RMC_RespawnPlayer(*call, position, rotation, 0x11, true));
  // The caller owns the call context and releases it once the stub has returned.
  call->Release();
  // Two vectors of 12 bytes, a 32-bit value and a one-byte flag make 29.
  const std::vector<unsigned char> respawn = SentArguments(29);
  ASSERT_EQ(respawn.size(), 29u);
  EXPECT_EQ(std::vector<unsigned char>(respawn.begin(), respawn.begin() + 4), (std::vector<unsigned char>{0, 0, 0x80, 0x3F}))
      << "the position first";
  // The last five bytes are 0x11 in four bytes, low byte first, and then true as a single byte.
  EXPECT_EQ(std::vector<unsigned char>(respawn.end() - 5, respawn.end()), (std::vector<unsigned char>{0x11, 0, 0, 0, 1}));

  call = OneWay();
  EXPECT_TRUE(player->RMC_RequestInteract(*call, 0x0A0B0C0D, 2, 0x0102030405060708ull));
  call->Release();
  // 13 bytes: a 32-bit value, one byte and a 64-bit value, the wide ones with their low byte
  // first.
  EXPECT_EQ(SentArguments(13), (std::vector<unsigned char>{0x0D, 0x0C, 0x0B, 0x0A, 0x02, 0x08, 0x07, 0x06, 0x05, 0x04,
                                                           0x03, 0x02, 0x01}));
}

// Dispatch looks a method up by name and unpacks its arguments; GetLastCall then shows which
// handler ran and with what.
TEST_F(NetPlayerTest, CallsTheProgramNeverSendsAreDispatchedAllTheSame) {
  auto* player = Master<zyn::NetPlayer>(kPlayerId, 6);
  EXPECT_EQ(Dispatch(*player, u"RMC_RequestDeath", {}), Corvane::kOutcomeCallSuccess);
  EXPECT_STREQ(player->GetLastCall().method, "RMC_RequestDeath");
  // The first eight bytes form the 64-bit argument and the last four the 32-bit one, both low byte
  // first.
  EXPECT_EQ(Dispatch(*player, u"RMC_RegisterLocalMeleeHit", {8, 7, 6, 5, 4, 3, 2, 1, 0x44, 0x33, 0x22, 0x11}),
            Corvane::kOutcomeCallSuccess);
  EXPECT_STREQ(player->GetLastCall().method, "RMC_RegisterLocalMeleeHit");
  EXPECT_EQ(player->GetLastCall().wide, 0x0102030405060708ull);
  EXPECT_EQ(player->GetLastCall().first, 0x11223344u);
  // The instance's calls still reach the instance's part.
  EXPECT_EQ(Dispatch(*player, u"RMC_Detach", {}), Corvane::kOutcomeCallSuccess);
  EXPECT_STREQ(player->GetLastCall().method, "RMC_Detach");
  // Three bytes are too few for the arguments, so the call is refused before its handler runs and
  // the last call recorded is still the detach.
  EXPECT_EQ(Dispatch(*player, u"RMC_PlayerDied", {1, 0, 0}), Corvane::kOutcomeErrorInvalidParameters) << "cut short";
  EXPECT_STREQ(player->GetLastCall().method, "RMC_Detach");
}

// The object id comes from the caller and is not assigned by the library, so the caller must
// handle a null result when the id is in use.
TEST_F(NetPlayerTest, CreationTakesTheGamesIdWithTheLocalStationAsMaster) {
  zyn::NetPlayer* player = Corvane::_DO_NetPlayer::Create(12);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->PeekHandle(), DOHandle::Make(kPlayerId, 12));
  // No station is passed in; the one that creates the player becomes its master.
  EXPECT_EQ(player->GetMasterStation().GetHandle(), Corvane::DOCore::GetLocalStation());
  ASSERT_TRUE(player->Publish(0));
  EXPECT_EQ(Corvane::_DO_NetPlayer::Create(12), nullptr) << "that handle is taken";
}

}  // namespace
