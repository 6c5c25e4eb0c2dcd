// The game object's generated calls and actions: the logout's nine argument bytes and its
// one-byte answer after the outcome, the actions that reach ExecuteAction and answer
// nothing, and its one dataset.

#include "game/net/objects/NetGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOOperations.h"
#include "net/objects/protocol/RMCContext.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/game/net/WireTestBytes.h"

namespace {

using Corvane::DOClass;

constexpr uint32_t kGameRootId = 39;
constexpr uint32_t kNetGameId = 106;
// The game's file sees 29 classes before its own.
constexpr uint32_t kNetGameFileCounter = kNetGameId - 29;

class NetGameCallsTest : public ::testing::Test, public test::GeneratedClassWorld {
 protected:
  // The counter for the game's file is 106 - 29 = 77, which makes its own class come out as 106.
  // Game() and Master look the class up by that id, so the two constants must change together.
  NetGameCallsTest() {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kGameRootId);
    InitFileAt(Corvane::GetNetGame_DDLDeclarations(), kNetGameFileCounter);
  }
  // Dereferences the lookup directly, so it may be used only once the constructor has registered
  // the class.
  DOClass& Game() { return *DOClass::FromClassID(kNetGameId); }
};

TEST_F(NetGameCallsTest, ALogoutCarriesNineBytesAndItsAnswerOneAfterTheOutcome) {
  auto* game = Master<zyn::NetGame>(kNetGameId, 1);
  bool acted = true;
  Corvane::RMCContext* call = OneWay();
  EXPECT_TRUE(game->RMC_Logout(*call, Corvane::DOHandle(0x01020304), Corvane::DOHandle(0x05060708), 3, &acted));
  call->Release();
  // Two 4-byte handles, low byte first, and one byte for the reason make nine: 0x01020304 travels
  // as 4, 3, 2, 1.
  EXPECT_EQ(SentArguments(9), (std::vector<unsigned char>{4, 3, 2, 1, 8, 7, 6, 5, 3}));

  // The receiving side is tested by building the operation by hand, as if station 2 had sent it,
  // with the same nine bytes the sending side produced above.
  Corvane::CallMethodOperation logout(game, Corvane::MethodIDGenerator::GetID(u"RMC_Logout"),
                                      objects_test::StationHandle(2), 1);
  test::FillStream(logout.GetArguments(), {4, 3, 2, 1, 8, 7, 6, 5, 3});
  Game().DispatchRMCCall(logout);
  EXPECT_EQ(logout.GetResult(), Corvane::kOutcomeCallSuccess);
  const std::vector<uint8_t> response = test::StreamBytes(logout.GetResponseStream());
  ASSERT_EQ(response.size(), 4u + 1u);
  // The first four bytes hold the outcome, so the answer is at index 4. The call itself succeeds
  // even though the logout is refused.
  EXPECT_EQ(response[4], 0) << "no station of that handle: the master does nothing";
}

TEST_F(NetGameCallsTest, AnActionReachesExecuteActionAndAnswersNothing) {
  auto* game = Master<zyn::NetGame>(kNetGameId, 2);
  const uint16_t load = Corvane::MethodIDGenerator::GetID(u"LoadUnit");
  Corvane::ByteStream unit;
  test::FillStream(unit, {0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_TRUE(Game().ExecuteAction(*game, load, unit)) << "an index no entry has loads nothing";
  Corvane::ByteStream cut;
  test::FillStream(cut, {1, 0});
  // Two bytes cannot fill the 4-byte unit index, so the action fails. The result therefore tells
  // whether the arguments could be read, not whether a unit was found: the unknown index above
  // still gave true.
  EXPECT_FALSE(Game().ExecuteAction(*game, Corvane::MethodIDGenerator::GetID(u"UnloadUnit"), cut));
  EXPECT_TRUE(world.outbox.Sent("MESSAGE").empty()) << "no response";
  // As a remote call the id is no method of the class.
  EXPECT_EQ(Dispatch(*game, load, {0, 0, 0, 0}), 0x80060007u);
}

TEST_F(NetGameCallsTest, OneDatasetTheGameOverFlag) {
  EXPECT_EQ(std::u16string(Game().GetDataSetName(1)), u"NetGameInfo");
  // An index past the last dataset yields a placeholder text, not null, which is why a string can
  // be built from it here.
  EXPECT_EQ(std::u16string(Game().GetDataSetName(2)), u"Invalid dataset index");
}

}  // namespace
