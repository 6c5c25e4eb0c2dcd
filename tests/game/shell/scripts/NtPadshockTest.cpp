// Script vibration values: raw motor commands with their truncation, named effects with
// their duration and strength, the end reported once to the owner's event, waits, sharing
// copies, and the names of unknown effects.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/padshock/PadShock.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "game/shell/scripts/natives/GameNatives.h"
#include "game/shell/scripts/natives/NtPadshock.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/game/shell/scripts/NativeWords.h"
#include "tools/packer/PadShockWriter.h"

namespace test {
namespace {

using zyn::NtPadshockInst;

// Finds the index of the padshock row by its class name. It runs from the initialiser of
// descriptor_, before the fixture's constructor body installs the natives, so the row has to be
// listed by then. A miss records a failure and falls back to row 0.
uint32_t PadshockRow() {
  const auto rows = zyn::NativeTypeRows();
  for (uint32_t row = 0; row < rows.size(); ++row)
    if (strcmp(rows[row].className, "NtPadshock") == 0) return row;
  ADD_FAILURE() << "no padshock row";
  return 0;
}

zyn::BuiltNative PadshockNative(uint32_t position) { return ::test::BuiltNativeAt(zyn::PadshockNatives(), position); }

// The game base with its natives and events up to the vibration-ended event (46), which
// counts into a member of an owner class.
std::string OwnerTypes() {
  // The owner's one int sits at offset 4 of its 8 member bytes, which is where Ended reads it.
  std::string text = R"(
type corebase 7971
  package core "code/game/script/core/core"
end
type padshock 7972
  package game "code/game/script/game/game"
  nativevalue
end
type gamebase 7973
  package game "code/game/script/game/game"
  base 7971
  membersize 8
  member int ended 4
  handler OnShockEnded
)";
  // Empty methods M0 to M45 take the first 46 places, and corebase adds none, so OnShockEnded
  // lands on number 46. One filler more or less would move the handler off the event.
  for (int k = 0; k < 46; ++k) text += "  method M" + std::to_string(k) + "\n  endmethod\n";
  // The body computes ended = ended + 1: the member's address, its current value, the constant 1,
  // the sum, then the store. A second event would therefore leave 2, not 1.
  text += R"(  method OnShockEnded handler 0 locals 8
    arg native@7972:padshock which 4
    member.addr 4
    member.w 4
    int 1
    iadd
    store.w
    ret
  endmethod
end
)";
  return text;
}

class NtPadshockTest : public ScriptTypeTest {
 protected:
  // Natives are installed and registered before the types are assembled, and the destructor undoes
  // this in the opposite order.
  NtPadshockTest() {
    zyn::InstallGameNatives();
    zyn::RegisterNativeScriptTypes();
    types_.emplace(Assemble(OwnerTypes()));
    packer::PadShockWriter writer;
    writer.AddEffect("Pulse").channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 0.6f}, {0.5f, 0.0f}}});
    // Hum loops between 0.25 and 0.75, so it never runs out by itself and suits the tests on waits
    // and sustain. Pulse has no loop.
    packer::PadShockEffectSource& hum = writer.AddEffect("Hum");
    hum.loopMode = 1;
    hum.loopStart = 0.25f;
    hum.loopEnd = 0.75f;
    hum.channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 0.4f}, {1.0f, 0.4f}}});
    // The bytes stay in a member so that they last until the destructor body has called
    // PadShock::Reset.
    bank_ = writer.Write();
    const char* error = nullptr;
    EXPECT_NE(zyn::PadShock::AddBank(bank_.data(), bank_.size(), true, &error), nullptr) << error;
  }
  // Values are destroyed while the natives and the script heap are still in place. The owner
  // reference and the types are dropped before the full collection, so the fixture no longer holds
  // them when it runs.
  ~NtPadshockTest() override {
    for (uint8_t* value : values_) {
      descriptor_.Destroy(value);
      zyn::ScriptFree(value);
    }
    zyn::RealScriptManager().Update(0.0f);  // the threads of the freed vibrations end
    owner_.Assign(nullptr);
    types_.reset();
    zyn::PadShock::Reset();
    gc.FullCollect();
    zyn::UnregisterNativeScriptTypes();
    zyn::UninstallGameNatives();
  }

  // A value in the game heap made from an initialiser.
  uint8_t* Value(const char* name, std::vector<float> parameters) {
    // The initialiser names its text by a 32-bit word, so the name is copied into the script heap
    // instead of passing the literal's address.
    auto* text = static_cast<char*>(zyn::ScriptAlloc(strlen(name) + 1));
    strcpy(text, name);
    uint32_t initial[7] = {zyn::Ptr32<char>(text).Word(), 0, 0, 0, 0, 0, 0};
    // Word 0 is the name, word 1 stays zero, and the parameters fill words 2 to 6, duration first.
    // With {2, 0.5, 1, 1, 1} word 2 holds 2.0 and word 3 holds 0.5. Parameters past the fifth are
    // ignored, and absent ones stay 0.
    for (size_t k = 0; k < parameters.size() && k < 5; ++k) initial[2 + k] = FloatWord(parameters[k]);
    auto* value = static_cast<uint8_t*>(zyn::ScriptAlloc(sizeof(uint32_t)));
    descriptor_.Construct(value, initial);
    // The text goes right after Construct, so the value cannot lean on the initialiser's memory
    // later on.
    zyn::ScriptFree(text);
    values_.push_back(value);
    return value;
  }
  uint32_t Call(uint32_t position, uint8_t* value, std::vector<uint32_t> arguments = {}) {
    // The fill shows when a native wrote no result. Boolean answers are compared through their low
    // byte, since the upper bytes may still hold the fill.
    uint32_t result = 0xDEAD;
    PadshockNative(position).thunk(value, static_cast<uint32_t>(arguments.size()), arguments.data(), &result);
    return result;
  }
  // Makes an object of the owner class and keeps it in owner_, which guards it from collection. A
  // second call replaces that reference, so a test has one guarded owner at a time. Members are
  // initialised here so that the count starts from a known state.
  zyn::ScriptObject* Owner() {
    zyn::ScriptType* type = types_->Find(7973);
    EXPECT_NE(type, nullptr) << "the owner class links";
    if (type == nullptr) return nullptr;
    owner_.Assign(type->CreateObject());
    auto* object = static_cast<zyn::ScriptObject*>(owner_.Get());
    object->InitMembers();
    return object;
  }
  static int32_t Ended(zyn::ScriptObject* owner) {
    int32_t ended = 0;
    memcpy(&ended, owner->Members() + 4, sizeof ended);
    return ended;
  }

  zyn::PadshockNativeType descriptor_{PadshockRow()};
  std::optional<LoadedScriptTypes> types_;
  zyn::GCObjectRef owner_;
  std::vector<uint8_t> bank_;
  std::vector<uint8_t*> values_;
  // Bound before the constructor body runs, so player 0 has to exist before the bank is added.
  zyn::PadShockPlayer& player_ = *zyn::PadShock::GetPlayer(0);
};

TEST_F(NtPadshockTest, RawCommandsTruncateTheirFloats) {
  struct Case {
    const char* name;
    std::vector<float> parameters;  // duration, p1..p4
    float low, lowSeconds;
  };
  // The floats are cut to whole numbers first. A strength of 0.5 becomes 0, yet its timer still
  // gets 30 / 30 = 1 second; a time of 15.9 becomes 15, and 15 / 30 = 0.5 seconds; a strength of 2
  // comes out as 1.
  const Case cases[] = {{"shock", {1, 0.5f, 30, 0, 0}, 0.0f, 1.0f},
                        {"shock", {1, 1.0f, 15.9f, 0, 0}, 1.0f, 0.5f},
                        {"shock0", {1, 2.0f, 30, 0, 0}, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    // Clears what the previous case left in the rows, so a command that wrote nothing would not
    // pass on old values.
    player_.ClearDirectRows();
    uint8_t* value = Value(c.name, c.parameters);
    Call(1, value);
    EXPECT_EQ(player_.GetDirectRow(0).value[0], c.low) << c.name << " " << c.parameters[1];
    EXPECT_FLOAT_EQ(player_.GetDirectRow(0).timer[0], c.lowSeconds);
    EXPECT_EQ(zyn::PadshockOf(value)->playing, 0) << "raw commands never play";
  }
}

TEST_F(NtPadshockTest, ANamedEffectsEndIsReportedOnceToItsOwner) {
  zyn::ScriptObject* owner = Owner();
  uint8_t* value = Value("Pulse", {2.0f, 0.5f, 1, 1, 1});
  // Attaching ties the value to the object whose handler will hear of the end, so it comes before
  // the play.
  descriptor_.Attach(value, owner, nullptr);
  Call(1, value);
  NtPadshockInst* shock = zyn::PadshockOf(value);
  ASSERT_NE(shock->effect, 0u);
  const zyn::PadShockSlot* slot = player_.FindSlot(shock->effect);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->running, 1);
  // The rate is the effect's one-second length over the wanted duration: 1 / 2 = 0.5.
  EXPECT_FLOAT_EQ(slot->rate, 0.5f) << "two seconds: half speed";
  EXPECT_FLOAT_EQ(slot->gain, 0.5f);
  EXPECT_EQ(Call(6, value) & 0xFF, 1u);
  zyn::RealScriptManager().Update(1.0f / 30);
  EXPECT_EQ(Ended(owner), 0) << "still playing";
  Call(5, value);  // ends at once
  EXPECT_EQ(Call(6, value) & 0xFF, 0u);
  // The first update delivers the end event and the second gives a repeated one the chance to
  // show, which is why the count is read after both.
  zyn::RealScriptManager().Update(1.0f / 30);
  zyn::RealScriptManager().Update(1.0f / 30);
  EXPECT_EQ(Ended(owner), 1) << "once";
  EXPECT_EQ(shock->playing, 0);
}

TEST_F(NtPadshockTest, AnUnknownNameStillPlaysAndEndsOnTheNextFrame) {
  zyn::ScriptObject* owner = Owner();
  uint8_t* value = Value("NoSuchEffect", {1, 1, 1, 1, 1});
  descriptor_.Attach(value, owner, nullptr);
  Call(1, value);
  // The value counts as playing although its handle is 0, so the end still reaches the owner
  // through the normal path and a script waiting for the event is not left hanging.
  EXPECT_EQ(zyn::PadshockOf(value)->playing, 1);
  EXPECT_EQ(zyn::PadshockOf(value)->effect, 0u);
  zyn::RealScriptManager().Update(1.0f / 30);
  EXPECT_EQ(Ended(owner), 1);
}

TEST_F(NtPadshockTest, DurationsOfZeroOrLessAreOneSecond) {
  // Both durations are taken as 1 second, which gives rate 1 / 1. Position 8 then changes the
  // duration of the running effect to 4 seconds, and the rate follows as 1 / 4 = 0.25.
  for (float duration : {0.0f, -3.0f}) {
    uint8_t* value = Value("Pulse", {duration, 1, 1, 1, 1});
    Call(1, value);
    EXPECT_FLOAT_EQ(player_.FindSlot(zyn::PadshockOf(value)->effect)->rate, 1.0f);
    Call(8, value, {FloatWord(4.0f)});
    EXPECT_FLOAT_EQ(player_.FindSlot(zyn::PadshockOf(value)->effect)->rate, 0.25f);
  }
}

TEST_F(NtPadshockTest, WaitsFollowTheCurrentEffect) {
  uint8_t* value = Value("Hum", {1, 1, 1, 1, 1});
  // Position 2 only waits on what is already playing, so its sequence is finished from the start.
  // Position 3 below plays the effect and waits on it. The references keep both sequences from
  // being collected while the test looks at them.
  zyn::GCObjectRef before(PadshockNative(2).latent(value, 0, nullptr));
  EXPECT_FALSE(static_cast<zyn::ScriptSequence*>(before.Get())->IsPending()) << "nothing plays yet";
  zyn::GCObjectRef during(PadshockNative(3).latent(value, 0, nullptr));
  auto* wait = static_cast<zyn::ScriptSequence*>(during.Get());
  EXPECT_TRUE(wait->IsPending());
  EXPECT_EQ(Call(7, value) & 0xFF, 1u) << "a looping effect sustains";
  const uint32_t first = zyn::PadshockOf(value)->effect;
  Call(1, value);
  EXPECT_NE(zyn::PadshockOf(value)->effect, first) << "a second play replaces the handle";
  EXPECT_NE(player_.FindSlot(first), nullptr) << "the first plays on untracked";
  // Stops the effect the value currently names, the second one, and that is enough to end the wait
  // begun with the first.
  Call(5, value);
  EXPECT_FALSE(wait->IsPending());
  // The first Hum loops and the value no longer names it, so it is stopped through the player.
  player_.StopAll(false);
}

TEST_F(NtPadshockTest, CopiesShareTheirVibration) {
  uint8_t* value = Value("Pulse", {1, 1, 1, 1, 1});
  uint8_t* other = Value("Pulse", {1, 1, 1, 1, 1});
  const uint32_t valueWord = zyn::Ptr32<uint8_t>(value).Word();
  // Equal initialisers do not make equal values: the comparison is about sharing one vibration,
  // and these two cells hold one each until the Assign.
  EXPECT_EQ(Call(0, other, {valueWord}) & 0xFF, 0u);
  descriptor_.Assign(other, value);
  EXPECT_EQ(Call(0, other, {valueWord}) & 0xFF, 1u);
  EXPECT_EQ(Call(0, other, {}), 0xDEADu) << "no argument, no answer";
}

}  // namespace
}  // namespace test
