// The game base's natives: the script time-scale channel, the game clock, event sends with
// their payloads (to no instance, to an instance, to a composite's parts), global named
// variables, the post-game text, render colours, checkpoint and completion requests, the
// expansion value and look-ups by intro id.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/variables/VariableTable.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/game/NsGameBase.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/sound/SoundModeRequests.h"
#include "engine/core/events/ActionGraphValue.h"
#include "game/player/aim/LedgeGrabPrompt.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/shell/loop/GameProfileServices.h"
#include "game/render/GlobalRenderColours.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/save/CheckpointPlaces.h"
#include "game/shell/save/SaveRequests.h"
#include "game/shell/scripts/natives/GameBaseNatives.h"
#include "game/shell/scripts/natives/PostGameMessage.h"
#include "game/shell/timing/TimeScaleManager.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/game/shell/scripts/NativeWords.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace {

using zyn::BuiltNative;
using zyn::NativeThunk;

// Searches by the position field and not by index, because the positions have a gap: 42 is
// followed by 66, so the entry at index 43 is native 66.
NativeThunk GameNative(uint32_t position) {
  for (const BuiltNative& native : zyn::GameBaseNatives())
    if (native.position == position) return native.thunk;
  ADD_FAILURE() << "no game-base native " << position;
  return nullptr;
}

// A script type of each native base the natives meet: a plain game object and an instance.
constexpr const char* kGameTypes = R"(
type corebase 7901
  package core "code/game/script/core/core"
end
type gamebase 7902
  package game "code/game/script/game/game"
  base 7901
end
type instance 7903
  package game "code/game/script/game/game"
  base 7902
end
type door 7904
  package game "code/game/script/game/game"
  base 7903
  membersize 8
  member int opened 4
end
)";

// Values handed by address live in the game heap, as script values do.
class GameBaseNativesTest : public ScriptTypeTest {
 protected:
  // The flow state, the time scales, the save requests and the variable table are shared by the
  // whole process, so each test starts by resetting them and does not see what an earlier one
  // left.
  GameBaseNativesTest() {
    zyn::RegisterNativeScriptTypes();
    zyn::InitEventSystem();
    zyn::CreateGlobalVariableTable();
    zyn::ResetGameFlowState();
    zyn::GetTimeScaleManager().Reset();
    zyn::ClearSaveRequests();
  }
  // The collection comes after the tests' own references have gone and before the native types are
  // unregistered, so objects are destroyed while their native classes are still known.
  ~GameBaseNativesTest() override {
    for (void* block : blocks_) zyn::ScriptFree(block);
    zyn::DestroyGlobalVariableTable();
    zyn::GetTimeScaleManager().Reset();
    zyn::ResetGameFlowState();
    zyn::ClearSaveRequests();
    gc.FullCollect();
    zyn::UnregisterNativeScriptTypes();
  }

  // A value of words in the game heap, freed with the fixture; answers its address word.
  uint32_t Value(std::vector<uint32_t> words) {
    // The 16 extra bytes keep a native that reads a few words past a short list inside the block.
    // They are not set, so a test must pass every word whose value matters.
    auto* block = static_cast<uint32_t*>(zyn::ScriptAlloc(words.size() * sizeof(uint32_t) + 16));
    memcpy(block, words.data(), words.size() * sizeof(uint32_t));
    blocks_.push_back(block);
    return zyn::Ptr32<uint32_t>(block).Word();
  }
  // The copy includes the terminator and lives until the fixture ends, so a native may still read
  // the text after its call has returned.
  uint32_t Text(const char* text) {
    auto* copy = static_cast<char*>(zyn::ScriptAlloc(strlen(text) + 1));
    strcpy(copy, text);
    blocks_.push_back(copy);
    return zyn::Ptr32<char>(copy).Word();
  }
  // Answers only the first result word; a native that answers a vector has to be called through
  // its thunk. The holder starts as 0xDEAD, so an unwritten result masked with 0xFF gives 0xAD,
  // which is neither 0 nor 1. Tests of bool natives mask it that way and compare the low byte
  // alone.
  uint32_t Call(uint32_t position, std::vector<uint32_t> arguments, void* self = nullptr) {
    uint32_t result[4] = {0xDEAD, 0, 0, 0};
    GameNative(position)(self, static_cast<uint32_t>(arguments.size()), arguments.data(), result);
    return result[0];
  }

  std::vector<void*> blocks_;
};

TEST_F(GameBaseNativesTest, EveryNativeOfTheGameBaseIsBuiltOnce) {
  std::vector<uint32_t> positions;
  for (const BuiltNative& native : zyn::GameBaseNatives()) positions.push_back(native.position);
  std::vector<uint32_t> expected;
  for (uint32_t p = 0; p <= 42; ++p) expected.push_back(p);
  for (uint32_t p = 66; p <= 90; ++p) expected.push_back(p);
  // Expects 43 + 25 = 68 entries in rising order. A missing, doubled or misplaced native fails the
  // comparison.
  EXPECT_EQ(positions, expected);
}

TEST_F(GameBaseNativesTest, TheScriptChannelIsSetOrResetAsItsFactorsSay) {
  zyn::GetGameFlowState().worldClockMs = 4000;
  struct Case {
    uint32_t native;
    std::vector<float> arguments;
    int32_t kind;
    float factorA, factorB, channelMs;
  };
  // Native 3 sets factor A, 4 sets B and 7 sets both; a factor not given is 1. Natives 67 to 69 do
  // the same with a blend time in seconds as their last number, so 2.5 becomes 2500 ms, where the
  // others use 33 ms. When both factors come out as 1 the channel gets kind 9 in place of 6, even
  // if a time was given.
  const Case cases[] = {
      {3, {0.5f}, 6, 0.5f, 1.0f, 33.0f},          {4, {0.25f}, 6, 1.0f, 0.25f, 33.0f},
      {7, {1.0f, 0.5f}, 6, 1.0f, 0.5f, 33.0f},    {67, {0.5f, 2.5f}, 6, 0.5f, 1.0f, 2500.0f},
      {68, {2.0f, 2.5f}, 6, 1.0f, 2.0f, 2500.0f}, {69, {0.5f, 0.75f, 2.5f}, 6, 0.5f, 0.75f, 2500.0f},
      {3, {1.0f}, 9, 1.0f, 1.0f, 0.0f},           {7, {1.0f, 1.0f}, 9, 1.0f, 1.0f, 0.0f},
      {68, {1.0f, 4.0f}, 9, 1.0f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // Without this reset a native that did nothing could pass on the values of the case before it.
    zyn::GetTimeScaleManager().Reset();
    std::vector<uint32_t> words;
    for (float f : c.arguments) words.push_back(FloatWord(f));
    // The text comes last for all of these natives, after the factors and the time.
    words.push_back(Text("why"));
    Call(c.native, words);
    // This 6 is the channel's index in the manager and has nothing to do with the kind 6 in the
    // table.
    const zyn::TimeScaleChannel& channel = zyn::GetTimeScaleManager().channels[6];
    SCOPED_TRACE("native " + std::to_string(c.native));
    EXPECT_EQ(channel.kind, c.kind);
    EXPECT_EQ(channel.factorA, c.factorA);
    EXPECT_EQ(channel.factorB, c.factorB);
    // The blend fields are compared only for a channel that was set; the 0 ms in the kind 9 rows
    // is a filler.
    if (c.kind == 6) {
      EXPECT_EQ(channel.blendDuration, c.channelMs);
      EXPECT_EQ(channel.startTime, 4000.0f);
      EXPECT_EQ(channel.active, 0);
    }
  }
}

TEST_F(GameBaseNativesTest, TheGameClockAndTimeScaleAreRead) {
  zyn::GetGameFlowState().worldClockMs = 90500;
  // The clock counts milliseconds and the native answers seconds: 90500 / 1000 = 90.5.
  EXPECT_EQ(WordFloat(Call(8, {})), 90.5f);
  EXPECT_EQ(WordFloat(Call(5, {})), 1.0f);
  EXPECT_EQ(Call(2, {7}) & 0xFF, 0u);
}

TEST_F(GameBaseNativesTest, SoundModesOutsideTheTenBecomeModeZero) {
  zyn::LeastSoundModeRequests requests;
  zyn::ScopedService<zyn::SoundModeRequests> use(zyn::SoundModeRequestsSlot(), requests);
  // The level is cut to a whole number, towards zero: 75.9 becomes 75, and below -3.5 becomes -3
  // and not -4.
  Call(9, {4, FloatWord(75.9f)});
  EXPECT_EQ(requests.lastMode, 4);
  EXPECT_EQ(requests.lastLevel, 75);
  // Mode 12 lies outside 0 to 9 and turns into 0, but the request is still made and carries its
  // level.
  Call(9, {12, FloatWord(-3.5f)});
  EXPECT_EQ(requests.lastMode, 0);
  EXPECT_EQ(requests.lastLevel, -3);
}

// Records the payloads of one event, as immediate listeners see them during the send.
class PayloadRecorder final : public zyn::EventListener {
 public:
  // Hears every immediate send and keeps those of its event.
  PayloadRecorder(zyn::EventId id, bool keepStrings) : event(id), keep(keepStrings) {
    flags = kRegistered;
    zyn::GetEventManager()->Register(id, this, true, true);
  }
  // Gives back the references HandleEvent took, one Release for each AddRef.
  ~PayloadRecorder() override {
    for (zyn::AGRCString* string : kept) string->Release();
  }
  void HandleEvent(zyn::EventId id, zyn::Msg* msg) override {
    // The recorder hears every immediate send, so other events have to be dropped here before
    // their payload is read.
    if (id != event) return;
    zyn::AGValue value;
    memcpy(&value, msg->GetPayload(), sizeof value);
    kinds.push_back(value.kind);
    instances.push_back(msg->instanceId);
    // Only a string payload adds to texts and referencesDuringSend, so these lists can be shorter
    // than kinds.
    if (value.string != nullptr) {
      texts.push_back(value.string->Text());
      // The count is read before the recorder takes its own reference, so it shows what the sender
      // alone holds during the send.
      referencesDuringSend.push_back(value.string->GetRefCount());
      if (keep) {
        value.string->AddRef();
        kept.push_back(value.string);
      }
    }
  }
  zyn::EventId event;
  bool keep;
  std::vector<uint32_t> kinds;
  std::vector<uint32_t> instances;
  std::vector<std::string> texts;
  std::vector<uint32_t> referencesDuringSend;
  std::vector<zyn::AGRCString*> kept;
};

TEST_F(GameBaseNativesTest, BroadcastsCarryThePayloadOfTheirKind) {
  const zyn::EventId id = zyn::MakeEventId("GateOpened");
  PayloadRecorder recorder(id, false);
  Call(13, {id});
  Call(14, {id, 1});
  Call(15, {id, 42});
  Call(16, {id, FloatWord(0.5f)});
  Call(17, {id, Value({FloatWord(1), FloatWord(2), FloatWord(3), 0})});
  Call(18, {id, Text("open")});
  // One kind for each of the natives 13 to 18, in call order: no value, bool, int, float, vector
  // and string.
  EXPECT_EQ(recorder.kinds, (std::vector<uint32_t>{1, 2, 3, 4, 6, 8}));
  EXPECT_EQ(recorder.texts, (std::vector<std::string>{"open"}));
  EXPECT_EQ(recorder.referencesDuringSend, (std::vector<uint32_t>{1}));
}

TEST_F(GameBaseNativesTest, AListenerThatKeepsTheStringKeepsItAlive) {
  const zyn::EventId id = zyn::MakeEventId("Shout");
  PayloadRecorder recorder(id, true);
  // During the send the count goes from 1 to 2 with the listener's AddRef. The sender then
  // releases its own reference, which leaves 1.
  Call(18, {id, Text("hello")});
  ASSERT_EQ(recorder.kept.size(), 1u);
  EXPECT_EQ(recorder.kept[0]->GetRefCount(), 1u) << "the sender's reference is gone, the listener's is left";
  EXPECT_STREQ(recorder.kept[0]->Text(), "hello");
}

TEST_F(GameBaseNativesTest, InstanceSendsReachTheObjectsInstanceAndEveryCompositePart) {
  InstanceWorld world;
  LoadedScriptTypes types(Assemble(kGameTypes));
  zyn::ScriptType* door = types.Find(7904);
  ASSERT_NE(door, nullptr);
  zyn::Instance& parent = world.Add(500);
  zyn::Instance& self = world.Add(501);
  // The composite hangs on the parent and not on self, so native 25 has to get from the object's
  // instance to its parent to find the parts.
  self.parent = &parent;
  auto* composite = new zyn::UberObjectComposite(parent, true);
  composite->sections = {zyn::HandleOf(&world.Add(510)), zyn::HandleOf(&world.Add(511)), zyn::HandleOf(&world.Add(512))};
  zyn::GCObjectRef object(door->CreateObject());
  // The reference answers the general object type. The dynamic cast then checks that the type
  // system really made an instance object and did not fall back to a plainer class.
  auto* native = dynamic_cast<zyn::NsInstance*>(static_cast<zyn::ScriptObject*>(object.Get()));
  ASSERT_NE(native, nullptr) << "a class of the instance base makes instance objects";
  native->BindInstance(&self);
  // The word is taken from the address as a ScriptObject, the same type the other tests use for
  // object words. With several base classes the address as an NsInstance could differ.
  const uint32_t word = zyn::Ptr32<zyn::ScriptObject>(native).Word();

  const zyn::EventId id = zyn::MakeEventId("Shake");
  PayloadRecorder recorder(id, false);
  Call(21, {word, id, 7});
  // The argument after the event is the payload; 501 is the instance bound to the object.
  EXPECT_EQ(recorder.instances, (std::vector<uint32_t>{501}));
  recorder.instances.clear();
  Call(25, {word, id});
  // The parent, 500, gets no send of its own, although the composite belongs to it.
  EXPECT_EQ(recorder.instances, (std::vector<uint32_t>{510, 511, 512, 501})) << "each part, then the instance";
  recorder.instances.clear();
  Call(19, {0, id});
  Call(25, {0, id});
  EXPECT_TRUE(recorder.instances.empty()) << "no instance object, no send";
  // Empties the part list while the world that holds the parts still exists.
  composite->sections.clear();
}

TEST_F(GameBaseNativesTest, GlobalVariablesUseTheWholeTextAsTheirName) {
  Call(31, {Text("counter"), 5});
  EXPECT_EQ(Call(35, {Text("counter")}), 5u);
  Call(31, {Text("global.counter"), 9});
  EXPECT_EQ(Call(35, {Text("counter")}), 5u) << "a prefix is part of the name";
  EXPECT_EQ(Call(35, {Text("global.counter")}), 9u);
  // A name that was never set reads as 0 and is not an error.
  EXPECT_EQ(Call(35, {Text("never-set")}), 0u);

  Call(32, {Text("speed"), FloatWord(2.5f)});
  EXPECT_EQ(WordFloat(Call(36, {Text("speed")})), 2.5f);
  EXPECT_EQ(WordFloat(Call(36, {Text("speed")})), 2.5f) << "reading twice changes nothing";
  Call(33, {Text("armed"), 1});
  EXPECT_EQ(Call(37, {Text("armed")}) & 0xFF, 1u);
  // Native 39 takes only the name, and the bool reads 0 afterwards, the same as a variable that
  // was never set.
  Call(39, {Text("armed")});
  EXPECT_EQ(Call(37, {Text("armed")}) & 0xFF, 0u);

  Call(34, {Text("spot"), Value({FloatWord(1), FloatWord(2), FloatWord(3), 0})});
  Call(34, {Text("spot"), 0});  // a null vector does nothing
  uint32_t vector[4] = {};
  std::vector<uint32_t> name = {Text("spot")};
  // Calls the thunk directly because the answer is a vector: Call would hand back only its first
  // word. The null call before it must have left 1, 2, 3 in place.
  GameNative(38)(nullptr, 1, name.data(), vector);
  EXPECT_EQ(WordFloat(vector[0]), 1.0f);
  EXPECT_EQ(WordFloat(vector[2]), 3.0f);
}

TEST_F(GameBaseNativesTest, ObjectsWithoutMembersAndLookUpsByIntroId) {
  InstanceWorld world;
  LoadedScriptTypes types(Assemble(kGameTypes));
  zyn::GCObjectRef object(types.Find(7904)->CreateObject());
  auto* door = static_cast<zyn::ScriptObject*>(object.Get());
  // Native 10 answers 1 both for no object and for an object without members. The members are made
  // here so that the plain 0 can be seen first.
  door->InitMembers();
  const uint32_t word = zyn::Ptr32<zyn::ScriptObject>(door).Word();
  EXPECT_EQ(Call(10, {0}) & 0xFF, 1u) << "none";
  EXPECT_EQ(Call(10, {word}) & 0xFF, 0u);
  door->ReleaseMembers();
  EXPECT_EQ(Call(10, {word}) & 0xFF, 1u) << "members released";

  zyn::Instance& crate = world.Add(900);
  EXPECT_EQ(Call(89, {900}), 0u) << "an instance without a script object";
  EXPECT_EQ(Call(89, {901}), 0u) << "no instance";
  crate.flags |= zyn::Instance::kQueuedForRemoval;
  EXPECT_EQ(Call(89, {900}), 0u) << "queued for removal";
}

TEST_F(GameBaseNativesTest, TheExpansionValueTakesFourWords) {
  LoadedScriptTypes types(Assemble(kGameTypes));
  zyn::GCObjectRef object(types.Find(7904)->CreateObject());
  auto* self = static_cast<zyn::ScriptObject*>(object.Get());
  // The expansion belongs to the object and is reached through a general pointer; the cast checks
  // that it is the kind that holds the four-word value.
  auto* expansion = dynamic_cast<zyn::NeGameBase*>(self->Expansion());
  ASSERT_NE(expansion, nullptr);
  // The last word starts as 1, so the 4 found there after the call must come from the native.
  EXPECT_EQ(expansion->value[3], 1.0f);
  // Native 84 works on the object it is called on, so self is passed as well as the address of the
  // four words.
  Call(84, {Value({FloatWord(1), FloatWord(2), FloatWord(3), FloatWord(4)})}, self);
  EXPECT_EQ(expansion->value[0], 1.0f);
  EXPECT_EQ(expansion->value[3], 4.0f);
}

// Keeps what the natives ask of the global colours.
class RecordingRenderColours final : public zyn::GlobalRenderColours {
 public:
  void SetTarget(int32_t slot, const zyn::Vector4& colour, float seconds) override {
    // The slot indexes both arrays, and the test below also asks for slots 2 and -1, which would
    // write outside them without this check.
    if (slot < 0 || slot >= zyn::kGlobalRenderColourSlots) return;
    targets[slot] = colour;
    fadeSeconds[slot] = seconds;
  }
  void SetOverride(const zyn::Vector4& colour) override {
    overrideColour = colour;
    overriding = true;
  }
  // Only the flag falls; the last override colour stays readable.
  void ReleaseOverride() override { overriding = false; }

  // Both slots start white, so a black colour sent to a wrong slot would show as a change.
  zyn::Vector4 targets[zyn::kGlobalRenderColourSlots] = {{1, 1, 1, 1}, {1, 1, 1, 1}};
  float fadeSeconds[zyn::kGlobalRenderColourSlots] = {0, 0};
  zyn::Vector4 overrideColour = {1, 1, 1, 1};
  bool overriding = false;
};

TEST_F(GameBaseNativesTest, RenderColoursKeepTwoSlotsAndIgnoreOthers) {
  RecordingRenderColours colours;
  zyn::ScopedService<zyn::GlobalRenderColours> use(zyn::GlobalRenderColoursSlot(), colours);
  // The arguments are the slot, red, green, blue and the fade in seconds. There is no alpha among
  // them; the native supplies 1.
  Call(70, {1, FloatWord(0.5f), FloatWord(0.25f), FloatWord(0.0f), FloatWord(2.0f)});
  EXPECT_EQ(colours.targets[1].x, 0.5f);
  EXPECT_EQ(colours.targets[1].w, 1.0f);
  EXPECT_EQ(colours.fadeSeconds[1], 2.0f);
  Call(70, {2, FloatWord(0.0f), FloatWord(0.0f), FloatWord(0.0f), FloatWord(1.0f)});
  Call(70, {static_cast<uint32_t>(-1), FloatWord(0.0f), FloatWord(0.0f), FloatWord(0.0f), FloatWord(1.0f)});
  EXPECT_EQ(colours.targets[0].x, 1.0f) << "slots other than 0 and 1 are ignored";
  Call(71, {Value({FloatWord(0.1f), FloatWord(0.2f), FloatWord(0.3f), 0})});
  EXPECT_TRUE(colours.overriding);
  // The vector passed in has 0 as its fourth word, so the 1 comes from the native.
  EXPECT_EQ(colours.overrideColour.w, 1.0f);
  Call(72, {});
  EXPECT_FALSE(colours.overriding);
}

TEST_F(GameBaseNativesTest, ClearingLedgeGrabPromptsEndsEveryListedPrompt) {
  zyn::LedgeGrabPrompt first, second;
  first.prompt = {4, 21};  // no longer live: ending it only clears it
  second.second = {5, 22};
  first.Register();
  second.Register();
  // The records live on the stack while the list of prompts is static. This guard is declared
  // after them and so destroyed before them, which empties the list even if the test stops early.
  struct Unlisted {
    ~Unlisted() { zyn::LedgeGrabPrompt::EndAll(); }  // the records never outlive the list
  } unlisted;
  // The first record has only its prompt set and the second only its second handle, so the checks
  // below cover both fields.
  Call(73, {});
  EXPECT_EQ(zyn::LedgeGrabPrompt::RegisteredCount(), 0u);
  EXPECT_FALSE(first.prompt.IsSet());
  EXPECT_FALSE(second.second.IsSet());
}

TEST_F(GameBaseNativesTest, CheckpointRequestsNeedBothMarkerAndUnit) {
  zyn::LeastCheckpointPlaces places;
  zyn::ScopedService<zyn::CheckpointPlaces> use(zyn::CheckpointPlacesSlot(), places);
  // The marker is given but the unit's address is 0. The native then does nothing at all: no save
  // is requested and the pending marker keeps its -1.
  Call(40, {Value({17, 0}), 0, Text("camp")});
  EXPECT_FALSE(zyn::IsGameSaveRequested());
  EXPECT_EQ(places.pendingMarker, -1);
  // The first word of each value is what counts: 17 for the marker and 3 for the unit.
  Call(40, {Value({17, 0}), Value({3, 0, 0}), Text("camp")});
  EXPECT_TRUE(zyn::IsGameSaveRequested());
  EXPECT_EQ(places.pendingMarker, 17);
  EXPECT_EQ(places.pendingUnit, 3);
  EXPECT_EQ(places.pendingText, "camp");
  EXPECT_EQ(static_cast<int32_t>(Call(12, {})), -1) << "no loaded unit in focus";
}

TEST_F(GameBaseNativesTest, CompletingTheGameSavesTheProfileOnlyWhenTheFlagChanges) {
  zyn::ScopedService<zyn::ProfileServices> useGame(zyn::ProfileServicesSlot(), zyn::GetGameProfileServices());
  zyn::PlayerProfileManager::GetCurrentProfile().SetGameComplete(false);
  // Clears the requests after the flag is put back, so a save request seen later can only come
  // from native 41.
  zyn::ClearSaveRequests();
  Call(41, {});
  EXPECT_TRUE(zyn::PlayerProfileManager::GetCurrentProfile().IsGameComplete());
  EXPECT_TRUE(zyn::IsProfileSaveRequested());
  zyn::ClearSaveRequests();
  // The flag is already true here, so nothing changes and no second save is asked for.
  Call(41, {});
  EXPECT_FALSE(zyn::IsProfileSaveRequested());
  // The current profile is shared by the process, so it is destroyed here and the completed flag
  // does not reach other tests.
  zyn::PlayerProfileManager::Destroy();
}

TEST(PostGameMessageTest, OneIntegerIsSubstitutedAndEveryOtherPercentStands) {
  struct Case {
    const char* format;
    int32_t value;
    const char* expected;
  };
  // Only the first integer conversion is replaced, with its flags and width: "[%5d]" with -12
  // gives two spaces and -12. A conversion that is not d, i or u is passed over, so in "%s then
  // %d" the number goes to the %d. A double percent stays double, unlike with printf. With %u the
  // -1 is read as unsigned, which is 2^32 - 1 = 4294967295.
  const Case cases[] = {
      {"Completed %d", 87, "Completed 87"},
      {"%i%% done", 42, "42%% done"},
      {"%s then %d", 5, "%s then 5"},
      {"%d and %d", 5, "5 and %d"},
      {"[%5d]", -12, "[  -12]"},
      {"[%-4d]", 7, "[7   ]"},
      {"[%03d]", 7, "[007]"},
      {"[%+d]", 7, "[+7]"},
      {"%u", -1, "4294967295"},
      {"no number", 3, "no number"},
      {"100%", 3, "100%"},
      {"%n%x%p", 3, "%n%x%p"},
  };
  for (const Case& c : cases) {
    char text[64];
    zyn::FormatWithOneInteger(c.format, c.value, text, sizeof text);
    EXPECT_STREQ(text, c.expected) << c.format;
  }
  char small[6];
  // Six bytes hold five characters and the terminator, so "Completed 87" is cut to "Compl" and
  // still ends properly.
  zyn::FormatWithOneInteger("Completed %d", 87, small, sizeof small);
  EXPECT_STREQ(small, "Compl");
}

}  // namespace
}  // namespace test
