// The session manager's role natives read the network manager, and leaving the network game
// switches the main tracker unless it is at the main menu. A game object's value keeps
// parameters with a game mode; search-result indexes outside the results are refused; the
// session's player-infos are listed; events reach the object as (code, player slot).
#include "game/shell/scripts/net/SessionManagerNatives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/core/statics/Service.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/game/NsGameBase.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionParams.h"
#include "game/net/session/SessionEvent.h"
#include "game/player/script/NetPlayerInfoValue.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/shell/scripts/net/SessionManagerValue.h"
#include "game/shell/tracker/MainTracker.h"
#include "tests/engine/script/types/LoadedScriptTypes.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/game/player/StationFields.h"

namespace test {
namespace {

/// A text result slot must hold a text (or none) before the call: it starts empty.
uint32_t SessionCall(uint16_t position, uint32_t before = 0xEEEEEEEEu) {
  for (const zyn::BuiltNative& native : SessionManagerNatives()) {
    if (native.position != position) continue;
    uint32_t result = before;
    native.thunk(nullptr, 0, nullptr, &result);
    return result;
  }
  ADD_FAILURE() << "no native " << position;
  return 0;
}

TEST(SessionManagerNativesTest, TheRoleIsTheNetworkManagers) {
  // Compared with the manager's own answers rather than with fixed values, so the test does not
  // depend on the role the process happens to be in. The mask keeps the one byte a Bool native
  // writes.
  EXPECT_EQ(SessionCall(7) & 0xFF, zyn::NetManagerBase::IsHost() ? 1u : 0u);
  EXPECT_EQ(SessionCall(8) & 0xFF, zyn::NetManagerBase::IsClient() ? 1u : 0u);
  EXPECT_EQ(SessionCall(9) & 0xFF, zyn::NetManagerBase::IsOffline() ? 1u : 0u);
  EXPECT_EQ(SessionCall(17), 0u);
  const uint32_t text = SessionCall(18, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(zyn::ScriptAddress(text))), "");
  // The text comes back as a script heap block that belongs to the caller, even when it is empty.
  zyn::ScriptFree(zyn::ScriptAddress(text));
}

TEST(SessionManagerNativesTest, LeavingTheNetGameKeepsTheMainMenu) {
  zyn::MainTracker& tracker = zyn::GetMainTracker();
  tracker.Reset();
  // Set by hand after the reset, because this is the one state that leaving the network game must
  // not replace.
  tracker.currentState = zyn::MainTracker::kMainMenu;
  SessionCall(12);
  EXPECT_EQ(tracker.currentState, zyn::MainTracker::kMainMenu);
  tracker.Reset();
}

// Needs the class name to be in the type table, as nothing else ends the loop.
uint32_t SessionRow() {
  uint32_t row = 0;
  while (std::strcmp(zyn::NativeTypeRows()[row].className, "NtNetSessionManager") != 0) ++row;
  return row;
}

// A session of two players. The second number of each StationFields is the player slot, which the
// event cases expect back as 4 for a and 6 for b; an index past 1 gives null.
class TwoStations final : public zyn::LeastPlayerNetwork {
 public:
  uint32_t PlayerInfoCount() override { return 2; }
  zyn::NetPlayerInfoFields* PlayerInfoAt(uint32_t index) override { return index == 0 ? &a : index == 1 ? &b : nullptr; }
  StationFields a{1, 4};
  StationFields b{2, 6};
};

constexpr uint32_t kGameObjectType = 7851;

class SessionManagerValueTest : public ScriptTypeTest {
 protected:
  SessionManagerValueTest() {
    types.emplace(Assemble("type sessionowner " + std::to_string(kGameObjectType) +
                           "\n  package gpk \"test/session\"\n  membersize 4\nend\n"));
    value = static_cast<uint8_t*>(zyn::ScriptAlloc(sizeof(SessionManagerValue)));
    descriptor.Construct(value, nullptr);
  }
  // Destroy runs while the block is still allocated, and the owner object, referenced through
  // held, outlives the value attached to it. The types go last because the objects were created
  // from them.
  ~SessionManagerValueTest() override {
    descriptor.Destroy(value);
    zyn::ScriptFree(value);
    held.clear();
    types.reset();
  }
  // Answers go into a word that starts at 0 unless the caller supplies its own slot, as it must
  // for a text or a player-info value. An untouched word therefore reads as 0 or false here.
  uint32_t Call(uint16_t position, std::vector<uint32_t> arguments = {}, void* result = nullptr) {
    uint32_t word = 0;
    for (const zyn::BuiltNative& native : SessionManagerNatives())
      if (native.position == position)
        native.thunk(value, static_cast<uint32_t>(arguments.size()), arguments.data(), result != nullptr ? result : &word);
    return word;
  }
  zyn::ScriptObject* GameObject() {
    auto* object = new zyn::NsGameBase(types->Find(kGameObjectType));
    held.emplace_back(object);
    return object;
  }

  SessionManagerNativeType descriptor{SessionRow()};
  uint8_t* value = nullptr;
  std::optional<LoadedScriptTypes> types;
  std::vector<zyn::GCObjectRef> held;
};

TEST_F(SessionManagerValueTest, AGameObjectsValueKeepsParametersWithAGameMode) {
  EXPECT_EQ(ReadSessionManagerValue(value).mask, SessionManagerValue::kEveryEventMask);
  EXPECT_EQ(SessionParamsOf(value), nullptr);
  EXPECT_EQ(Call(0, {1}) & 0xFF, 0u) << "no parameters before it is attached";
  // Native 15 sets the game mode and native 16 reads it. Without parameters to keep it, the 3 is
  // dropped and 0 comes back, while the same pair answers 3 once attached.
  Call(15, {3});
  EXPECT_EQ(Call(16), 0u);

  descriptor.Attach(value, nullptr, nullptr);
  // Attaching without an owner leaves the value as it was, so the parameters exist only for a
  // value that belongs to an object.
  EXPECT_EQ(SessionParamsOf(value), nullptr) << "no owner: unattached";
  zyn::ScriptObject* owner = GameObject();
  descriptor.Attach(value, owner, nullptr);
  descriptor.Attach(value, owner, nullptr);  // once more: still one forwarder and one record
  ASSERT_NE(SessionParamsOf(value), nullptr);
  EXPECT_EQ(ReadSessionManagerValue(value).owner, zyn::Ptr32<zyn::ScriptObject>(owner).Word());
  EXPECT_FALSE(SessionParamsOf(value)->IsSet(zyn::NetSessionParams::kFlagPrivate));
  Call(15, {3});
  EXPECT_EQ(Call(16), 3u);
  // The argument 0 asks for a private session. The flag was clear before the call and is set after
  // it, so the parameters are written even though the call itself answers false.
  EXPECT_EQ(Call(0, {0}) & 0xFF, 0u) << "the least match layer refuses every session";
  EXPECT_TRUE(SessionParamsOf(value)->IsSet(zyn::NetSessionParams::kFlagPrivate)) << "asked for a private one";
  EXPECT_EQ(Call(1, {1}) & 0xFF, 0u);
}

TEST_F(SessionManagerValueTest, SearchResultsOutsideTheListAreRefused) {
  EXPECT_EQ(Call(3), 0u);
  // The list is empty, so even index 0 is outside; 0xFFFFFFFF checks that a word reading as -1 is
  // refused as well.
  for (const uint32_t index : {0u, 1u, 0xFFFFFFFFu}) {
    EXPECT_EQ(Call(2, {index}) & 0xFF, 0u) << index;
    // Has to be 0 and fresh for each index, since the native finds the old text in this slot and
    // the block it leaves is freed below.
    uint32_t text = 0;
    Call(4, {index}, &text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(zyn::ScriptAddress(text))), "") << index;
    zyn::ScriptFree(zyn::ScriptAddress(text));
  }
  EXPECT_EQ(Call(14) & 0xFF, 0u) << "no session: no match";
  Call(13, {0, 1});  // no name, no session: nothing
  Call(10);
  Call(11);
}

TEST_F(SessionManagerValueTest, TheSessionsPlayerInfosAreListed) {
  TwoStations network;
  // Installs the two stations for this scope only. The network is declared first so that it
  // outlives its registration.
  zyn::ScopedService<zyn::PlayerNetwork> useNetwork{zyn::PlayerNetworkSlot(), network};
  EXPECT_EQ(Call(5), 2u);
  auto* info = static_cast<uint8_t*>(zyn::ScriptAlloc(sizeof(zyn::NetPlayerInfoValue)));
  // The native writes into an existing value, so the block needs a defined state before the first
  // call.
  std::memset(info, 0, sizeof(zyn::NetPlayerInfoValue));
  // The same block is reused for every index, and the order matters: index 2 follows index 0, so
  // the null it expects proves that the old pointer to a was overwritten and not merely left out.
  for (const auto& [index, expected] : {std::pair<uint32_t, zyn::NetPlayerInfoFields*>{1, &network.b},
                                        {0, &network.a}, {2, nullptr}, {0xFFFFFFFFu, nullptr}}) {
    Call(6, {index}, info);
    EXPECT_EQ(zyn::ReadNetPlayerInfo(info).info, expected) << index;
  }
  zyn::ScriptFree(info);

  // Events: a player's event with her slot, or none without her; others with -1; code 0 none.
  struct Case {
    uint32_t event;
    const void* data;
    // False means the object is not told about the event at all; slot is then not compared.
    bool passed;
    int32_t slot;
  };
  // Player events take the slot from the info in data: b gives 6 and a gives 4. A removed info
  // yields -1 although a is passed, and a joined event without data is not sent for a player who
  // left. The last case passes the fixture's own address, which is not a listed info, and still
  // goes through with -1.
  for (const Case& c : {Case{dtp::kSessionPlayerJoined, &network.b, true, 6}, Case{dtp::kSessionPlayerLeft, nullptr, false, 0},
                        Case{0x40u, &network.a, true, 4}, Case{dtp::kSessionPlayerInfoRemoved, &network.a, true, -1},
                        Case{dtp::kSessionJoined, nullptr, true, -1}, Case{0, &network.a, false, 0},
                        Case{dtp::kSessionPlayerJoined, this, true, -1}}) {
    int32_t code = 0, slot = 0;
    EXPECT_EQ(SessionEventArguments(c.event, c.data, &code, &slot), c.passed) << c.event;
    // The arguments mean nothing for a refused event, so only the refusal is checked.
    if (!c.passed) continue;
    EXPECT_EQ(code, static_cast<int32_t>(c.event));
    EXPECT_EQ(slot, c.slot) << c.event;
  }
}

}  // namespace
}  // namespace test
