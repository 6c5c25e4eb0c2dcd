// The host's interaction arbitration over a real interact component: a contested profile with
// nobody near is granted at once, two requests for one place go by request time after the
// window (the later refused as soon as the places cannot take it), an exclusive grant refuses
// the requests waiting on the other exclusive profiles, a profile disabled on the host refuses,
// bad indices are ignored, and profile records beyond the component's profiles are not applied.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractData.h"
#include "game/net/components/InteractArbitration.h"
#include "game/net/components/InteractProfileRules.h"
#include "game/net/components/NetInteractComponent.h"
#include "game/net/components/NetInteractNetwork.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/character/NetPlayer.h"
#include "tests/game/components/interact/InteractFixtures.h"
#include "tests/game/net/GeneratedClassWorld.h"

namespace net_interact_arbitration {

constexpr uint32_t kObjectRootId = 39;
constexpr uint32_t kNetInstanceFileId = 44;
constexpr uint32_t kInteractId = 65;
constexpr uint32_t kPlayerId = 90;
constexpr uint64_t kWindow = zyn::InteractProfileRules::kArbitrationWindowMs;

// The players the arbitration sees, and the grants and refusals it hands out.
class FakeArbitration final : public zyn::InteractArbitration {
 public:
  uint32_t PlayerCount() override { return static_cast<uint32_t>(players.size()); }
  bool PlayerAt(uint32_t index, zyn::ArbitrationPlayer& out) override {
    out = players[index];
    return true;
  }
  void Grant(uint32_t netPlayer, zyn::Instance& owner, int32_t index) override {
    granted.push_back(netPlayer);
    // The granted player now uses the profile.
    for (zyn::ArbitrationPlayer& player : players) {
      if (player.netPlayer != netPlayer) continue;
      player.profileActive = true;
      player.profileOwner = owner.netHandle;
      player.profileIndex = index;
    }
  }
  void Refuse(uint32_t netPlayer) override { refused.push_back(netPlayer); }

  std::vector<zyn::ArbitrationPlayer> players;
  std::vector<uint32_t> granted;
  std::vector<uint32_t> refused;
};

class NetInteractArbitrationTest : public interact_test::InteractWorld, public test::GeneratedClassWorld {
 protected:
  using test::GeneratedClassWorld::world;
  NetInteractArbitrationTest() {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kObjectRootId);
    InitFileAt(Corvane::GetNetInstance_DDLDeclarations(), kNetInstanceFileId);
    InitFileAt(Corvane::GetNetComponent_DDLDeclarations(), kInteractId - 7);
    InitFileAt(Corvane::GetNetPlayer_DDLDeclarations(), kPlayerId - 1);
    network.inSession = true;
    network.host = true;
  }

  /// A lever at the origin whose profiles have the given flags and places; its twin is the
  /// host's, created through the network.
  zyn::NetInteractComponent* Lever(std::vector<uint8_t> flags, uint8_t places = 1) {
    packer::InteractBlockContents contents;
    for (size_t i = 0; i < flags.size(); ++i) {
      packer::InteractProfileContents profile = Profile("use" + std::to_string(i), 200.0f);
      profile.flags = flags[i];
      profile.placeCount = places;
      contents.profiles.push_back(profile);
    }
    zyn::InteractComponent& lever = Object(10, 0.0f, 0.0f, contents);
    lever.owner->netHandle = BoundInstance(*lever.owner, 3);
    lever.netHandle = net.CreateNetInteract(lever.owner->netHandle, *lever.block);
    auto* twin = zyn::NetInteractNetwork::TwinOf(*lever.owner);
    EXPECT_NE(twin, nullptr);
    twin->OnSetUp();
    world.outbox.sent.clear();
    return twin;
  }
  /// A replicated instance bound to the game instance; its handle.
  uint32_t BoundInstance(zyn::Instance& instance, uint32_t objectId) {
    auto* twin = Master<zyn::NetInstance>(kNetObjectInstanceId(), objectId);
    twin->SetGameInstance(&instance);
    return twin->GetHandle().GetValue();
  }
  static uint32_t kNetObjectInstanceId() { return Corvane::_DO_NetInstance::StaticClassId(); }
  /// A player standing at x with its replicated player; the arbitration lists it.
  zyn::NetPlayer* Requester(uint32_t id, float x) {
    zyn::Instance& body = Thing(id, x, 0.0f);
    auto* player = Master<zyn::NetPlayer>(Corvane::_DO_NetPlayer::StaticClassId(), id);
    player->SetGameInstance(&body);
    body.netHandle = player->GetHandle().GetValue();
    zyn::ArbitrationPlayer seen;
    seen.netPlayer = body.netHandle;
    seen.position = body.position;
    arbitration.players.push_back(seen);
    return player;
  }
  static uint32_t HandleOf(const zyn::NetPlayer* player) { return player->GetHandle().GetValue(); }

  FakeArbitration arbitration;
  zyn::ScopedService<zyn::InteractArbitration> useArbitration{zyn::InteractArbitrationSlot(), arbitration};
  zyn::NetInteractNetwork net{zyn::NetComponentNeighbourSlot().Get()};
  zyn::ScopedService<zyn::NetComponentNeighbour> useNet{zyn::NetComponentNeighbourSlot(), net};
};

TEST_F(NetInteractArbitrationTest, AContestedProfileWithNobodyNearIsGrantedAtOnce) {
  zyn::NetInteractComponent* lever = Lever({zyn::InteractProfile::kContested});
  ASSERT_EQ(lever->ProfileCount(), 1u);
  EXPECT_TRUE(lever->Profile(0).m_enabled) << "as the profile starts";
  zyn::NetPlayer* near = Requester(20, 50.0f);
  zyn::NetPlayer* far = Requester(21, 5000.0f);
  // A blocked player beside the lever does not contest it either.
  Requester(22, 10.0f);
  arbitration.players.back().blocked = true;
  (void)far;
  EXPECT_TRUE(lever->RequestInteract(0, near, 1000));
  EXPECT_EQ(arbitration.granted, std::vector<uint32_t>{HandleOf(near)});
  EXPECT_EQ(lever->Profile(0).m_timedEntries.Count(), 0u);
  EXPECT_EQ(lever->FreeSlots(0), 0);
  EXPECT_TRUE(zyn::NetInteractComponent::IsProfileFull(*lever->FindOwner(), 0));
}

TEST_F(NetInteractArbitrationTest, TwoRequestsForOnePlaceGoByRequestTimeAfterTheWindow) {
  zyn::NetInteractComponent* lever = Lever({zyn::InteractProfile::kContested});
  zyn::NetPlayer* early = Requester(20, 50.0f);
  zyn::NetPlayer* late = Requester(21, 60.0f);
  // The later request arrives first; the queue orders them by request time.
  EXPECT_TRUE(lever->RequestInteract(0, late, 1200));
  EXPECT_TRUE(lever->RequestInteract(0, early, 1100));
  ASSERT_EQ(lever->Profile(0).m_timedEntries.Count(), 2u);
  EXPECT_EQ(static_cast<uint32_t>(lever->Profile(0).m_timedEntries[0].key), HandleOf(early));

  // One place for two: the latest is refused at once, the earliest waits out its window.
  lever->ArbitrateQueues(1100 + kWindow - 1);
  EXPECT_EQ(arbitration.refused, std::vector<uint32_t>{HandleOf(late)});
  EXPECT_TRUE(arbitration.granted.empty());
  lever->ArbitrateQueues(1100 + kWindow);
  EXPECT_EQ(arbitration.granted, std::vector<uint32_t>{HandleOf(early)});
  EXPECT_EQ(lever->Profile(0).m_timedEntries.Count(), 0u);
  // A full profile refuses a new request at once.
  EXPECT_FALSE(lever->RequestInteract(0, late, 2000));
}

TEST_F(NetInteractArbitrationTest, AnExclusiveGrantRefusesTheRequestsWaitingOnTheOtherExclusiveProfiles) {
  const uint8_t contestedExclusive = zyn::InteractProfile::kContested | zyn::InteractProfile::kExclusive;
  zyn::NetInteractComponent* door = Lever({contestedExclusive, contestedExclusive, zyn::InteractProfile::kContested});
  zyn::NetPlayer* a = Requester(20, 10.0f);
  zyn::NetPlayer* b = Requester(21, 20.0f);
  zyn::NetPlayer* c = Requester(22, 30.0f);
  EXPECT_TRUE(door->RequestInteract(0, a, 100));
  EXPECT_TRUE(door->RequestInteract(1, b, 110));
  EXPECT_TRUE(door->RequestInteract(2, c, 120));
  door->ArbitrateQueues(100 + kWindow);
  EXPECT_EQ(arbitration.granted, std::vector<uint32_t>{HandleOf(a)});
  EXPECT_EQ(arbitration.refused, std::vector<uint32_t>{HandleOf(b)}) << "the other exclusive profile's request";
  EXPECT_EQ(door->Profile(1).m_timedEntries.Count(), 0u);
  EXPECT_EQ(door->Profile(2).m_timedEntries.Count(), 1u) << "a profile that is not exclusive keeps waiting";
  // While profile 0 is used, exclusive profile 1 is blocked.
  EXPECT_TRUE(door->IsBlockedByExclusive(1));
  EXPECT_FALSE(door->IsBlockedByExclusive(2));
  EXPECT_FALSE(door->RequestInteract(1, b, 200));
}

TEST_F(NetInteractArbitrationTest, DisabledProfilesAndBadIndicesAreRefusedAndIgnored) {
  zyn::NetInteractComponent* lever = Lever({0, 0});
  zyn::NetPlayer* player = Requester(20, 50.0f);
  zyn::Instance& owner = *lever->FindOwner();
  // Disabled on the host through the interact component: the twin follows, the request fails.
  ASSERT_TRUE(Registry().SetProfileEnabledByIndex(false, owner, 1, false));
  EXPECT_FALSE(lever->Profile(1).m_enabled);
  EXPECT_FALSE(lever->RequestInteract(1, player, 10));
  for (const int32_t bad : {-1, 2, 100}) EXPECT_FALSE(lever->RequestInteract(bad, player, 10)) << bad;
  EXPECT_FALSE(lever->RequestInteract(0, nullptr, 10));

  // "RMC_EnableProfile" with an index outside the profiles changes nothing.
  lever->RMC_EnableProfile(true, 7);
  lever->RMC_EnableProfile(true, -3);
  EXPECT_FALSE(lever->Profile(1).m_enabled);
  lever->RMC_EnableProfile(true, 1);
  EXPECT_TRUE(lever->Profile(1).m_enabled);

  // Users follow the component's list; records past the component's profiles are not applied.
  zyn::Instance& user = Thing(30, 0.0f, 0.0f);
  user.netHandle = 0x77;
  lever->SetProfileUser(true, 0, user);
  lever->SetProfileUser(true, 0, user);
  EXPECT_EQ(lever->Profile(0).m_identifiers.Count(), 1u);
  lever->SetProfileUser(false, 0, user);
  EXPECT_EQ(lever->Profile(0).m_identifiers.Count(), 0u);
  lever->m_Data.m_profiles.PushBack(zyn::NetProfileData{});
  lever->ApplyProfiles();  // three records over two profiles: no crash, the extra one ignored
  EXPECT_TRUE(Registry().SetProfileEnabledByIndex(true, owner, 0, true));
}

}  // namespace net_interact_arbitration
