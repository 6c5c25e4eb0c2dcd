/*
 * Feeds HUD events by name into the menu manager and checks the effect flags, wind storm state,
 * map marker and highlight flags that come of them. The shared fixture files two player characters
 * under their ids, gives each a network handle in a fake match service and ties the HUD record to
 * the first one. Most tests go through a helper that calls the listener's handler directly, while
 * the tests of the manager's registered listeners send through the event manager. Effect flags are
 * read back by network handle rather than by instance id, so a player needs both her filed
 * instance and her handle before an event about her is sent.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/player/Player.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/MenuManagerListener.h"
#include "game/ui/UiMatchServices.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"
#include "tests/game/ui/UiServiceFakes.h"

namespace zyn::test {
namespace {

constexpr uint32_t kRecordPlayerId = 400;
constexpr uint32_t kOtherPlayerId = 501;
constexpr uint32_t kRecordNetPlayer = 0x00400001u, kOtherNetPlayer = 0x00400002u;

/// A player character the events can name by intro id.
struct FiledPlayer {
  explicit FiledPlayer(uint32_t id) {
    instance.uniqueId = id;
    instance.flags |= Instance::kPlayerFlag;
    instance.userData = new UserDataComponent(&instance);  // the instance owns it
    player = new Player(&instance);
    instance.userData->Push(player);  // owned by the list
    // Filed last, so a lookup by id finds an instance that already has its flag, its user data and
    // its player.
    InsertUniqueId(instance);
  }
  // The id leaves the index before the members are destroyed, so no later lookup can reach a dead
  // instance.
  ~FiledPlayer() { EraseUniqueId(instance); }
  Instance instance;
  Player* player;
};

class HudEventsTest : public ::testing::Test {
 protected:
  // The members below are already built when this body runs. Each player gets her handle before an
  // event can ask for it, and the record is then keyed by id, so later calls to GetPlayerHud with
  // that id find it.
  HudEventsTest() {
    InitEventSystem();
    match_.online = true;
    match_.handles[record_.player] = kRecordNetPlayer;
    match_.handles[other_.player] = kOtherNetPlayer;
    HudPlayerRecord& record = menus_.GetPlayerHud(kRecordPlayerId);
    record.playerInstanceId = kRecordPlayerId;
    record.player = record_.player;
  }
  // Runs one event system update while the manager, the players and the fake service are still
  // alive, since members are destroyed only after this body.
  ~HudEventsTest() override { UpdateEventSystem(0.0f, 0.0f); }
  /// Sends the event as its listener hears it: to the record's player, with an instance
  /// payload naming `payloadPlayer` (0: no payload) and a flashed byte.
  void Send(const char* event, uint32_t payloadPlayer, uint8_t flashed = 0) {
    // The payload is two words: the type 5, which marks an instance payload, and then the id.
    SafePayloadBlock16 block;
    uint32_t words[2] = {5, payloadPlayer};
    std::memcpy(block.GetPayload(), words, sizeof words);
    // The flashed byte shares its place with the first byte of the id. Send(event, 0, 1) therefore
    // lays out 5,0,0,0,1,0,0,0.
    if (flashed != 0) static_cast<uint8_t*>(block.GetPayload())[4] = flashed;  // the flashed state
    Msg msg;
    msg.instanceId = kRecordPlayerId;
    // With neither an id nor a flashed state the message carries a null payload, which is a
    // different case from a payload full of zeros.
    msg.payload = payloadPlayer != 0 || flashed != 0 ? &block : nullptr;
    // The listener lives for this one call and its handler is called directly, so the effect can
    // be checked as soon as Send returns.
    MenuManagerListener listener(menus_, event, kRecordPlayerId);
    listener.HandleEvent(MakeEventId(event), &msg);
  }
  uint32_t FlagsOf(uint32_t netPlayer) const { return menus_.PlayerEffectFlags(kRecordPlayerId, netPlayer); }

  // The declaration order counts: the fake must exist before the scope puts it into the service
  // slot, and the manager comes last, so that it is built after the service and the players and
  // destroyed before them.
  FakeUiMatchServices match_;
  ScopedService<UiMatchServices> matchScope_{UiMatchServicesSlot(), match_};
  FiledPlayer record_{kRecordPlayerId};
  FiledPlayer other_{kOtherPlayerId};
  MenuManagerImpl menus_;
};

TEST_F(HudEventsTest, SmokeFlareAndFlashEventsKeepEachNetworkPlayersEffectFlags) {
  Send("evMPOnSmokeEntered", kOtherPlayerId);
  EXPECT_EQ(FlagsOf(kOtherNetPlayer), MenuManagerImpl::kEffectInSmoke);
  // Sets the two owner bits by hand beside the smoke bit 0x04, so that leaving the smoke has
  // something more to clear. With the flare's 0x20 the sum becomes 0x3C, and the smoke's end takes
  // 0x04, 0x08 and 0x10 away, leaving 0x20.
  menus_.SetPlayerEffectFlags(menus_.GetPlayerHud(kRecordPlayerId), 0x08 | 0x10, other_.player, true);
  Send("evMPOnFlareEntered", kOtherPlayerId);
  EXPECT_EQ(FlagsOf(kOtherNetPlayer), 0x04u | 0x08u | 0x10u | 0x20u);
  Send("evMPOnSmokeExited", kOtherPlayerId);
  EXPECT_EQ(FlagsOf(kOtherNetPlayer), 0x20u) << "the owner marks go with the smoke";
  Send("evMPOnFlareEntered", kRecordPlayerId);
  // Both players carry the flare bit at this point. The event names nobody, yet it clears the bit
  // on both.
  Send("evMPOnFlareFinished", 0);
  EXPECT_EQ(FlagsOf(kOtherNetPlayer), 0u) << "every player's flare ends";
  EXPECT_EQ(FlagsOf(kRecordNetPlayer), 0u);
  Send("evMPOnFlash", 0, 1);
  EXPECT_EQ(FlagsOf(kRecordNetPlayer), MenuManagerImpl::kEffectFlashed) << "the record's own player";
  Send("evMPOnFlash", 0, 0);
  EXPECT_EQ(FlagsOf(kRecordNetPlayer), MenuManagerImpl::kEffectFlashed) << "no payload: the flash stays";
  // As a little-endian word 0x100 is the bytes 0,1,0,0, so the payload is present while its byte 4
  // is 0. That ends the flash, where the null payload before it changed nothing.
  Send("evMPOnFlash", 0x100);  // a payload whose flashed byte is 0
  EXPECT_EQ(FlagsOf(kRecordNetPlayer), 0u);
  Send("evMPOnSmokeEntered", 0);
  Send("evMPOnSmokeEntered", 999);  // names no player
  EXPECT_EQ(FlagsOf(kRecordNetPlayer), 0u);
  // Ten sends, ten counted: an event counts as handled even when it names no player and changes no
  // flag.
  EXPECT_EQ(menus_.Statistics().eventsHandled, 10u);
}

TEST_F(HudEventsTest, AWindStormMarksTheCallersFriendsAndFoesUntilItEnds) {
  FiledPlayer third(502);
  constexpr uint32_t kThirdNetPlayer = 0x00400003u;
  match_.handles[third.player] = kThirdNetPlayer;
  match_.players = {record_.player, other_.player, third.player};
  // Alliances 2, 2 and 3 make the record's player a friend of the caller and the third player a
  // foe.
  record_.player->alliance = 2;
  other_.player->alliance = 2;
  third.player->alliance = 3;
  Send("evMPOnWindStormActivated", kOtherPlayerId);
  EXPECT_TRUE(menus_.IsWindStormActive());
  EXPECT_EQ(FlagsOf(kThirdNetPlayer), 0u) << "no caller yet: nobody to mark";
  // The bell stores who called the storm. The marks are handed out when a storm is activated, so
  // the activation has to be sent again after it.
  Send("evMPOnPlayerRangABell", kOtherPlayerId);
  ASSERT_EQ(menus_.WindStormCaller(), kOtherNetPlayer);
  Send("evMPOnWindStormActivated", kOtherPlayerId);
  EXPECT_EQ(FlagsOf(kRecordNetPlayer), MenuManagerImpl::kEffectWindStormAlly) << "the caller's alliance";
  EXPECT_EQ(FlagsOf(kThirdNetPlayer), MenuManagerImpl::kEffectWindStormFoe);
  EXPECT_EQ(FlagsOf(kOtherNetPlayer), 0u) << "the caller is not marked";
  // Gives the foe a flag that is not the storm's, to show that the end of the storm clears its own
  // bits and not the whole word.
  Send("evMPOnSmokeEntered", 502);
  Send("evMPOnWindStormDeactivated", kOtherPlayerId);
  EXPECT_FALSE(menus_.IsWindStormActive());
  EXPECT_EQ(FlagsOf(kRecordNetPlayer), 0u);
  EXPECT_EQ(FlagsOf(kThirdNetPlayer), MenuManagerImpl::kEffectInSmoke) << "only the storm's marks go";
  // The end of the storm also forgets the caller, so a later activation needs a new bell before it
  // can mark players.
  EXPECT_EQ(menus_.WindStormCaller(), UiMatchServices::kNoNetPlayer);
}

TEST_F(HudEventsTest, TheSmokesOwnerIsMarkedWhileTheRecordsPlayerSeesIt) {
  Send("evMPOnSmokeEnteredOwner", kOtherPlayerId);
  EXPECT_EQ(FlagsOf(kOtherNetPlayer), MenuManagerImpl::kEffectSmokeOwnerMarks);
  // Adds the plain smoke flag beside the owner marks. The owner's exit must then clear its marks
  // and leave this one.
  Send("evMPOnSmokeEntered", kOtherPlayerId);
  Send("evMPOnSmokeExitedOwner", kOtherPlayerId);
  EXPECT_EQ(FlagsOf(kOtherNetPlayer), MenuManagerImpl::kEffectInSmoke) << "only the owner marks go";
  Send("evMPOnSmokeEnteredOwner", 0);  // no owner
  EXPECT_EQ(FlagsOf(kOtherNetPlayer), MenuManagerImpl::kEffectInSmoke);
  // The flags sit in the record by network handle and can still be read once its player is gone,
  // but the owner event then adds no marks.
  menus_.GetPlayerHud(kRecordPlayerId).player = nullptr;  // a record without its player
  Send("evMPOnSmokeEnteredOwner", kOtherPlayerId);
  EXPECT_EQ(FlagsOf(kOtherNetPlayer), MenuManagerImpl::kEffectInSmoke);
}

TEST_F(HudEventsTest, CombatEventsChangeNothingAndAWindStormOfANetworkPlayersRecordIsIgnored) {
  // A copy and not a reference, so the count from before the events is still there to compare
  // with.
  const HudPlayerRecord before = menus_.GetPlayerHud(kRecordPlayerId);
  Send("combat_status_enter_combat", kOtherPlayerId);
  Send("combat_status_exit_combat", kOtherPlayerId);
  EXPECT_EQ(menus_.GetPlayerHud(kRecordPlayerId).effectFlags.Count(), before.effectFlags.Count());
  EXPECT_EQ(menus_.Statistics().eventsHandled, 2u) << "both reach the handler";

  // Each refused activation is followed by one that lacks the obstacle. The last one differs from
  // the first only in the network control, so that control is what held the storm back.
  match_.networkControlled.insert(record_.player);
  Send("evMPOnWindStormActivated", kOtherPlayerId);
  EXPECT_FALSE(menus_.IsWindStormActive()) << "the network controls the record's player";
  match_.networkControlled.clear();
  Send("evMPOnWindStormActivated", 0);
  EXPECT_FALSE(menus_.IsWindStormActive()) << "no payload";
  Send("evMPOnWindStormActivated", kOtherPlayerId);
  EXPECT_TRUE(menus_.IsWindStormActive());
  Send("evMPOnPlayerRangABell", kOtherPlayerId);
  EXPECT_EQ(menus_.WindStormCaller(), kOtherNetPlayer);

  HudPlayerRecord& record = menus_.GetPlayerHud(kRecordPlayerId);
  // The event clears this flag rather than setting it, so it is set by hand first.
  record.challengeComplete = true;
  Send("uiplus_challenge_complete", 0);
  EXPECT_FALSE(record.challengeComplete);
}

TEST_F(HudEventsTest, AnEventPlayerIsAPlayerCharacterNamedByAnInstancePayload) {
  uint32_t payload[2] = {5, kOtherPlayerId};
  EXPECT_EQ(MenuManagerListener::GetEventPlayer(payload), other_.player);
  payload[0] = 4;
  EXPECT_EQ(MenuManagerListener::GetEventPlayer(payload), nullptr) << "not an instance payload";
  payload[0] = 5;
  // The instance stays filed under its id and is still found. The null result therefore comes from
  // the missing player flag and not from a failed lookup.
  other_.instance.flags &= ~Instance::kPlayerFlag;
  EXPECT_EQ(MenuManagerListener::GetEventPlayer(payload), nullptr) << "not a player character";
  EXPECT_EQ(MenuManagerListener::GetEventPlayer(nullptr), nullptr);
}

TEST_F(HudEventsTest, ANetworkRecordKeepsTwelveListenersOnItsPlayerUntilItIsReset) {
  HudPlayerRecord& record = menus_.GetPlayerHud(kRecordPlayerId);
  // Fills the record's twelve listener slots, each bound to the record's player. The flash
  // listener takes the last slot, index 11.
  menus_.CreateNetworkListeners(record);
  for (MenuManagerListener* listener : record.networkListeners) {
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->instanceId, kRecordPlayerId);
  }
  EXPECT_EQ(record.networkListeners[11]->eventId, MakeEventId("evMPOnFlash"));
  // Heard through the event manager: the flash on the record's player.
  const uint8_t flash[8] = {0, 0, 0, 0, 1, 0, 0, 0};
  // The first word of this payload is 0 and not 5, yet the flash is taken: the event reads byte 4
  // and applies to the record's own player, so it needs no instance payload. The flag is there
  // once the send returns, without an update in between.
  GetEventManager()->SendByName("evMPOnFlash", &record_.instance, sizeof flash, flash, 0);
  EXPECT_EQ(FlagsOf(kRecordNetPlayer), MenuManagerImpl::kEffectFlashed);
  menus_.ResetHudRecord(record);
  for (MenuManagerListener* listener : record.networkListeners) EXPECT_EQ(listener, nullptr);
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {
namespace {

TEST_F(HudEventsTest, TheManagersOwnListenersHearCombatEventsSentToNoInstance) {
  menus_.CreateManagerListeners();
  GetEventManager()->SendByName("combat_status_enter_combat", nullptr, 0, nullptr, 0);
  GetEventManager()->SendByName("combat_status_exit_combat", nullptr, 0, nullptr, 0);
  // The manager has no listener for this third event, so the count stays at 2.
  GetEventManager()->SendByName("combat_status_enter_threatened", nullptr, 0, nullptr, 0);
  EXPECT_EQ(menus_.Statistics().eventsHandled, 2u) << "only the events it listens for";
  menus_.DestroyManagerListeners();
  // Sent once more after the listeners are gone: the unchanged count shows that they no longer
  // hear the event manager.
  GetEventManager()->SendByName("combat_status_enter_combat", nullptr, 0, nullptr, 0);
  EXPECT_EQ(menus_.Statistics().eventsHandled, 2u);
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {
namespace {

class MapMarkerTest : public HudEventsTest {
 protected:
  MapMarkerTest() : placed_(packer::GlobalUiInfoRecord(packer::GlobalUiInfoSource{})) {}
  // The current information is built on a pointer into placed_, so an empty one takes its place
  // before those bytes are destroyed.
  ~MapMarkerTest() override { GlobalUiInfo::SetCurrent(GlobalUiInfo()); }
  void UseUiInfo() { GlobalUiInfo::SetCurrent(GlobalUiInfo(placed_.data(), static_cast<uint32_t>(placed_.size()))); }
  ::test::PlacedLayout placed_;
};

TEST_F(MapMarkerTest, AMarkerIsPlacedOnceForAnItemAndGoesWhenTheItemIsPickedUp) {
  const float at[4] = {10.0f, 20.0f, 30.0f, 1.0f};
  // The same arguments succeed further down once the information is set, so its absence alone
  // makes this call fail.
  EXPECT_FALSE(menus_.PlaceMapMarker(kOtherPlayerId, at, 3, 77, true)) << "no global UI information";
  UseUiInfo();
  EXPECT_FALSE(menus_.PlaceMapMarker(kOtherPlayerId, at, 3, MapMarker::kNoItem, true)) << "item 0";
  ASSERT_TRUE(menus_.PlaceMapMarker(kOtherPlayerId, at, 3, 77, true));
  EXPECT_TRUE(menus_.Marker().IsPlaced());
  EXPECT_EQ(menus_.GetMarkedItemId(), 77);
  EXPECT_EQ(menus_.Marker().Unit(), 3u) << "the given unit";
  EXPECT_FALSE(menus_.PlaceMapMarker(kOtherPlayerId, at, 4, 78, true)) << "one marker at a time";

  // Moves the instance away from the marker's first position, so the x value tells the two apart:
  // 10 is the placed point and 5 is the target's.
  other_.instance.position = Vector3{5.0f, 6.0f, 7.0f, 0.0f};
  menus_.ReplaceMapMarker(kOtherPlayerId, nullptr);
  EXPECT_EQ(menus_.Marker().Position()[0], 10.0f) << "no target: nothing";
  menus_.ReplaceMapMarker(kOtherPlayerId, &other_.instance);
  EXPECT_TRUE(menus_.Marker().IsPlaced());
  EXPECT_EQ(menus_.Marker().Position()[0], 5.0f);
  EXPECT_EQ(menus_.GetMarkedItemId(), 77) << "the item stays";

  // For this event the second payload word is the item's number, not a player id. Item 78 was
  // refused a marker above, and picking it up must leave the marker of item 77 alone.
  Send("collectible_picked_up", 78);
  EXPECT_TRUE(menus_.Marker().IsPlaced()) << "another item";
  Send("collectible_picked_up", 77);
  EXPECT_FALSE(menus_.Marker().IsPlaced()) << "its item is found";
  EXPECT_EQ(menus_.GetMarkedItemId(), MapMarker::kNoItem);
  menus_.ReplaceMapMarker(kOtherPlayerId, &other_.instance);
  EXPECT_FALSE(menus_.Marker().IsPlaced()) << "none placed: nothing to move";
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {
namespace {

TEST_F(HudEventsTest, HighlightFlagsAreSetAndClearedPerPlayerInTheLocalRecord) {
  menus_.SetHudHighlight(kOtherPlayerId, true);
  // The HUD highlight is bit 0x40, so with 0x21 the flags read 0x61. Clearing bit 5 (0x20) leaves
  // 0x41, and switching the HUD highlight off leaves 0x01.
  menus_.SetHighlightFlag(kOtherPlayerId, 0x21, true);
  EXPECT_EQ(menus_.HighlightFlagsOf(kOtherPlayerId), 0x61u);
  menus_.ClearHighlightBit5();
  EXPECT_EQ(menus_.HighlightFlagsOf(kOtherPlayerId), 0x41u);
  menus_.SetHudHighlight(kOtherPlayerId, false);
  EXPECT_EQ(menus_.HighlightFlagsOf(kOtherPlayerId), 0x01u) << "only the HUD highlight goes";
  EXPECT_EQ(menus_.HighlightFlagsOf(999), 0u);
  menus_.ResetHudRecord(menus_.GetPlayerHud(kRecordPlayerId));
  EXPECT_EQ(menus_.HighlightFlagsOf(kOtherPlayerId), 0u) << "the record's reset drops them";
  // After the reset no local record is left to hold the flags, so this call is dropped without an
  // error.
  menus_.SetHudHighlight(kOtherPlayerId, true);
  EXPECT_EQ(menus_.HighlightFlagsOf(kOtherPlayerId), 0u) << "no local record: nothing is kept";
}

}  // namespace
}  // namespace zyn::test
