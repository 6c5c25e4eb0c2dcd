// Script sounds: plays tracked to their end with one callback each, untracked copies, moves
// instead of second sounds, cue timers, waits, and the resource's uses given back only by
// the owner cell.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/IdentifierNativeType.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/instances/AnchorValues.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "game/shell/scripts/natives/GameNatives.h"
#include "game/shell/scripts/natives/NtSound.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/engine/sound/SoundPlayFixture.h"
#include "tests/game/shell/scripts/NativeWords.h"

namespace test {
namespace sound_natives {

using zyn::NtSoundInst;

// The sound system with resources placed, as a member of a script fixture.
struct SoundHarness final : zyn::test::SoundPlayTest {
  using SoundPlayTest::Frame;
  using SoundPlayTest::LoadWave;
  using SoundPlayTest::Place;
  // Makes the sound fixture a concrete class so it can be a member; nothing runs this body as a
  // test.
  void TestBody() override {}
};

// Turns a class name into its index in the native type table. The fixture calls it while
// initialising descriptor_, before its constructor body has installed anything, so the rows must
// not depend on that step. A miss fails the test and gives row 0.
uint32_t RowOf(const char* className) {
  const auto rows = zyn::NativeTypeRows();
  for (uint32_t row = 0; row < rows.size(); ++row)
    if (strcmp(rows[row].className, className) == 0) return row;
  ADD_FAILURE() << "no row " << className;
  return 0;
}

// A place whose clones all read one shared point, so a test can move what a sound follows.
class MovingAnchor final : public zyn::IAnchor {
 public:
  explicit MovingAnchor(const zyn::Vector3* at) : at_(at) {}
  // The clone copies the pointer, not the point, so moving the point moves the original and its
  // clones together. The caller owns the new object.
  IAnchor* Clone() const override { return new MovingAnchor(at_); }
  void GetPosition(zyn::Vector3* out) override { *out = *at_; }
  void GetRotation(zyn::Euler* out) override { *out = {}; }
  uint32_t GetStreamUnitID() override { return 0; }
  void AttachKeepingPosition(zyn::Instance*) override {}
  void Attach(zyn::Instance*) override {}

 private:
  // Not owned: the point has to outlive this anchor and the clones made from it.
  const zyn::Vector3* at_;
};

zyn::BuiltNative SoundNative(uint32_t position) { return ::test::BuiltNativeAt(zyn::SoundNatives(), position); }

// The game base whose sound methods (43 started, 44 ended, 45 cue point) count into members
// 4, 8 and 12 of an owner.
std::string OwnerTypes() {
  std::string text = R"(
type corebase 7981
  package core "code/game/script/core/core"
end
type sound 7982
  package game "code/game/script/game/game"
  nativevalue
end
type gamebase 7983
  package game "code/game/script/game/game"
  base 7981
  membersize 16
  member int started 4
  member int ended 8
  member int cued 12
  handler OnStarted
  handler OnEnded
  handler OnCued
)";
  // The 43 empty methods M0 to M42 put the three handlers on numbers 43, 44 and 45, where the
  // sound events look for them.
  for (int k = 0; k < 43; ++k) text += "  method M" + std::to_string(k) + "\n  endmethod\n";
  const char* names[] = {"OnStarted", "OnEnded", "OnCued"};
  for (int k = 0; k < 3; ++k) {
    // Handler k counts at offset 4 + 4 * k, so OnEnded, with k = 1, counts at 8. The tests pass
    // these offsets to Count.
    const std::string member = std::to_string(4 + 4 * k);
    text += "  method " + std::string(names[k]) + " handler " + std::to_string(k) + " locals 8\n";
    text += "    arg native@7982:sound which 4\n    member.addr " + member + "\n    member.w " + member +
            "\n    int 1\n    iadd\n    store.w\n    ret\n  endmethod\n";
  }
  return text + "end\n";
}

class NtSoundTest : public ScriptTypeTest {
 protected:
  NtSoundTest() {
    zyn::InstallGameNatives();
    zyn::RegisterNativeScriptTypes();
    types_.emplace(Assemble(OwnerTypes()));
    packer::SoundResourceWriter quiet(501);
    quiet_ = sound_.Place(501, quiet.Finish(quiet.Silence(kQuietSeconds)));
    // The wave is loaded before the tone that refers to it by the same number, 77, is placed.
    sound_.LoadWave(77);
    packer::SoundResourceWriter tone(502);
    tone_ = sound_.Place(502, tone.Finish(tone.Wave(77)));
  }
  // Values go first, while the natives and the sound system still work. The owner and the types
  // are let go before the collection, and the natives are unregistered last.
  ~NtSoundTest() override {
    for (uint8_t* value : values_) {
      descriptor_.Destroy(value);
      zyn::ScriptFree(value);
    }
    zyn::RealScriptManager().Update(0.0f);  // the threads of the freed records end
    owner_.Assign(nullptr);
    types_.reset();
    gc.FullCollect();
    zyn::UnregisterNativeScriptTypes();
    zyn::UninstallGameNatives();
  }

  // A value in the game heap, the owner cell of its resource.
  uint8_t* Value(const zyn::SoundDefinition* resource) {
    // The initialiser is a single word naming the resource. Constructing from it takes one use of
    // that resource, and the cell gives it back when destroyed.
    const uint32_t initial[1] = {zyn::Ptr32<const zyn::SoundDefinition>(resource).Word()};
    auto* value = static_cast<uint8_t*>(zyn::ScriptAlloc(sizeof(uint32_t)));
    descriptor_.Construct(value, initial);
    values_.push_back(value);
    return value;
  }
  // A copy of a value, in its own cell.
  uint8_t* Copy(const uint8_t* of) {
    auto* value = static_cast<uint8_t*>(zyn::ScriptAlloc(sizeof(uint32_t)));
    // The cell starts as null, so Assign cannot take leftover bytes for a record the cell already
    // holds.
    zyn::StoreWord(value, 0);
    descriptor_.Assign(value, of);
    values_.push_back(value);
    return value;
  }
  // Does for one value what the destructor does for the rest, and takes it off the list so that it
  // is not destroyed and freed twice.
  void Forget(uint8_t* value) {
    descriptor_.Destroy(value);
    zyn::ScriptFree(value);
    std::erase(values_, value);
  }
  uint32_t Call(uint32_t position, uint8_t* value, std::vector<uint32_t> arguments = {}) {
    // A recognisable fill: a native that gives no answer leaves it in place.
    uint32_t result = 0xDEAD;
    SoundNative(position).thunk(value, static_cast<uint32_t>(arguments.size()), arguments.data(), &result);
    return result;
  }
  bool Playing(uint8_t* value) { return (Call(11, value) & 0xFF) != 0; }
  zyn::ScriptObject* Owner(uint8_t* value) {
    zyn::ScriptType* type = types_->Find(7983);
    EXPECT_NE(type, nullptr) << "the owner class links";
    if (type == nullptr) return nullptr;
    // Only the newest owner is kept from collection, so counts should be read before another owner
    // is made. The value is attached last, once the object's members are initialised and ready to
    // count.
    owner_.Assign(type->CreateObject());
    auto* object = static_cast<zyn::ScriptObject*>(owner_.Get());
    object->InitMembers();
    descriptor_.Attach(value, object, nullptr);
    return object;
  }
  static int32_t Count(zyn::ScriptObject* owner, uint32_t at) {
    int32_t count = 0;
    memcpy(&count, owner->Members() + at, sizeof count);
    return count;
  }
  // One game frame: the sound update, then the script threads.
  void Step(float dt) {
    // The sound goes first so that the script threads, which watch for its end, already see this
    // frame's state.
    sound_.Frame(dt);
    zyn::RealScriptManager().Update(dt);
  }

  static constexpr float kQuietSeconds = 0.25f;
  static constexpr float kFrame = 0.1f;
  // Holds the placed resources that quiet_ and tone_ point to. Being declared before the values
  // and the owner, it is destroyed after them.
  SoundHarness sound_;
  zyn::SoundNativeType descriptor_{RowOf("NtSound")};
  std::optional<LoadedScriptTypes> types_;
  zyn::GCObjectRef owner_;
  std::vector<uint8_t*> values_;
  const zyn::SoundDefinition* quiet_ = nullptr;
  const zyn::SoundDefinition* tone_ = nullptr;
};

TEST_F(NtSoundTest, APlayIsTrackedToItsEndWithOneCallbackPerPlay) {
  uint8_t* value = Value(quiet_);
  zyn::ScriptObject* owner = Owner(value);
  // The second round shows that a finished record can be played and tracked afresh: the end count
  // goes from 1 to 2.
  for (int play = 1; play <= 2; ++play) {
    Call(5, value);
    ASSERT_TRUE(Playing(value));
    zyn::SoundOwner* sound = zyn::SoundOf(value)->Live();
    EXPECT_FALSE(sound->params.flags & zyn::kSoundOwnerFrozen) << "a play runs at once";
    // Six frames of 0.1 make 0.6 seconds against 0.25 seconds of silence. The spare frames would
    // bring out a second callback for the same play.
    for (int frame = 0; frame < 6; ++frame) Step(kFrame);
    EXPECT_FALSE(Playing(value));
    EXPECT_EQ(Count(owner, 8), play) << "one end callback per play";
    EXPECT_EQ(zyn::SoundOf(value)->tracking, 0);
  }
  EXPECT_EQ(Count(owner, 4), 0) << "only a cue reports a start";
}

TEST_F(NtSoundTest, PlayingALiveSoundAgainAddsAnUntrackedCopy) {
  uint8_t* value = Value(quiet_);
  Call(5, value);
  zyn::SoundOwner* first = zyn::SoundOf(value)->Live();
  // The sound is still live, so this starts a second one beside it and leaves the record on the
  // first. Waits and the end callback therefore keep following the first play.
  Call(5, value);
  EXPECT_EQ(zyn::SoundOwnerCount(), 2u);
  EXPECT_EQ(zyn::SoundOf(value)->Live(), first) << "the first one stays tracked";
}

TEST_F(NtSoundTest, PlayingAtAPointMovesTheLiveSound) {
  uint8_t* value = Value(quiet_);
  Call(5, value);
  auto* point = static_cast<float*>(zyn::ScriptAlloc(4 * sizeof(float)));
  const float at[4] = {3.0f, -2.0f, 7.5f, 0.0f};
  memcpy(point, at, sizeof at);
  Call(4, value, {zyn::Ptr32<float>(point).Word()});
  // The point is freed before the position is checked, so the sound must hold its own copy of the
  // coordinates.
  zyn::ScriptFree(point);
  EXPECT_EQ(zyn::SoundOwnerCount(), 1u) << "no second sound";
  zyn::SoundOwner* sound = zyn::SoundOf(value)->Live();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->props.positional, 1u);
  EXPECT_EQ(sound->props.position[0], 3.0f);
  EXPECT_EQ(sound->props.position[2], 7.5f);
}

TEST_F(NtSoundTest, CueTimersStopAHeldSoundUnlessItIsPlayed) {
  struct Case {
    float seconds;
    bool playMeanwhile;
    bool aliveAfter;
  };
  // Five frames of 0.1 make 0.5 seconds, enough for the 0.3 second timer to run out. A time of 0
  // sets no timer, so that sound stays held. A play during the wait releases the hold, and the
  // timer then no longer stops the sound.
  const Case cases[] = {{0.3f, false, false}, {0.0f, false, true}, {0.3f, true, true}};
  for (const Case& c : cases) {
    uint8_t* value = Value(tone_);
    zyn::ScriptObject* owner = Owner(value);
    Call(9, value, {FloatWord(c.seconds)});
    EXPECT_EQ(Count(owner, 4), 1) << "the cue reports its start";
    ASSERT_TRUE(Playing(value));
    EXPECT_TRUE(zyn::SoundOf(value)->Live()->params.flags & zyn::kSoundOwnerFrozen) << "cued sounds are held";
    if (c.playMeanwhile) Call(5, value);
    for (int frame = 0; frame < 5; ++frame) Step(kFrame);
    EXPECT_EQ(Playing(value), c.aliveAfter) << c.seconds << " " << c.playMeanwhile;
    // The tone may still be alive here, so it is stopped and given a frame to end before its value
    // goes and the next case begins.
    Call(10, value);
    Step(kFrame);
    Forget(value);
  }
}

TEST_F(NtSoundTest, AWaitLastsWhileItsSoundLives) {
  uint8_t* value = Value(quiet_);
  // Position 7 waits only on a sound that is already live, so it returns a finished sequence here.
  // Position 2 below starts the sound itself and stays pending.
  zyn::GCObjectRef none(SoundNative(7).latent(value, 0, nullptr));
  EXPECT_FALSE(static_cast<zyn::ScriptSequence*>(none.Get())->IsPending()) << "nothing plays yet";
  zyn::GCObjectRef wait(SoundNative(2).latent(value, 0, nullptr));
  auto* sequence = static_cast<zyn::ScriptSequence*>(wait.Get());
  EXPECT_TRUE(sequence->IsPending());
  Call(10, value);
  // The wait is checked after a full frame, in which the stopped sound ends and the script threads
  // run.
  Step(kFrame);
  EXPECT_FALSE(sequence->IsPending());
  // This gives no sequence at all, unlike the finished one from position 7, so a caller has to
  // check for null.
  EXPECT_EQ(SoundNative(1).latent(value, 0, nullptr), nullptr) << "no anchor, no wait";
}

TEST_F(NtSoundTest, OnlyTheOwnerCellGivesTheResourceUseBack) {
  uint8_t* value = Value(quiet_);
  uint8_t* other = Value(quiet_);
  // Two cells were built from the resource, so it has two uses. The copy made below shares a
  // record and adds none.
  EXPECT_EQ(quiet_->useCount, 2);
  Call(5, value);
  uint8_t* copy = Copy(value);
  EXPECT_EQ(Call(0, copy, {zyn::Ptr32<uint8_t>(value).Word()}) & 0xFF, 1u);
  EXPECT_EQ(Call(0, copy, {}), 0xDEADu) << "no argument, no answer";
  Forget(copy);
  EXPECT_TRUE(Playing(value)) << "a copy going neither stops the sound";
  EXPECT_EQ(quiet_->useCount, 2) << "nor gives a use back";
  Call(5, other);
  // The handle is taken out beforehand, because the record can no longer be reached through the
  // cell once it is forgotten.
  zyn::SoundHandle kept = zyn::SoundOf(other)->Sound();
  Forget(other);
  EXPECT_EQ(quiet_->useCount, 1);
  // No frame has run since the stop, so the handle still finds the sound, which is ending but not
  // yet removed.
  ASSERT_NE(kept.Get(), nullptr);
  EXPECT_GE(kept.Get()->GetState(), zyn::kSoundEnding) << "stopped with the resource's end type";
  // This is the last use, so forgetting the cell takes the count from 1 to 0 and ends what still
  // plays of the resource.
  zyn::SoundHandle last = zyn::SoundOf(value)->Sound();
  Forget(value);
  EXPECT_EQ(quiet_->useCount, 0);
  ASSERT_NE(last.Get(), nullptr);
  EXPECT_GE(last.Get()->GetState(), zyn::kSoundEnding) << "the last use stops every sound of the resource";
}

TEST_F(NtSoundTest, AnAnchoredSoundFollowsItsAnchor) {
  uint8_t* value = Value(tone_);
  zyn::Vector3 at{1.0f, 2.0f, 3.0f, 0.0f};
  auto* anchor = static_cast<uint8_t*>(zyn::ScriptAlloc(sizeof(uint32_t)));
  // The cell is cleared first, so that setting the anchor does not treat stray bytes as an earlier
  // one to release.
  zyn::StoreWord(anchor, 0);
  zyn::SetAnchorValue(anchor, new MovingAnchor(&at));
  Call(3, value, {zyn::Ptr32<uint8_t>(anchor).Word()});
  // The test's own anchor goes before the checks, so from here on the sound can follow only the
  // clone held by its record.
  zyn::SetAnchorValue(anchor, nullptr);
  zyn::ScriptFree(anchor);
  zyn::SoundOwner* sound = zyn::SoundOf(value)->Live();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->props.position[1], 2.0f);
  // Only the shared point changes and no native is called. The new position reaches the sound
  // through the next frame.
  at = {-4.0f, 5.0f, 6.0f, 0.0f};
  Step(kFrame);
  EXPECT_EQ(sound->props.position[0], -4.0f) << "the record keeps its own clone of the anchor";
  EXPECT_EQ(sound->props.position[2], 6.0f);
}

TEST_F(NtSoundTest, EndTypesTakeTheirInitialisersSixteenBits) {
  const zyn::IdentifierRules* rules = zyn::IdentifierRulesOf("NtSoundEndType");
  ASSERT_NE(rules, nullptr);
  zyn::IdentifierNativeType endType(RowOf("NtSoundEndType"), *rules);
  uint32_t value = 0x1234;
  endType.Construct(reinterpret_cast<uint8_t*>(&value), nullptr);
  EXPECT_EQ(value, 0x1234u) << "left as stored without an initialiser";
  // Only the low half counts: 0xBEEF0006 leaves 0x0006, which is 6. The upper bits are set to show
  // that they are dropped, and none of the earlier 0x1234 remains.
  const uint32_t initial = 0xBEEF0006u;
  endType.Construct(reinterpret_cast<uint8_t*>(&value), &initial);
  EXPECT_EQ(value, 6u);
}

}  // namespace sound_natives
}  // namespace test
