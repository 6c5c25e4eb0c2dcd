// Script spline values over a recording spline component: frames clamped to the end, play
// modes and clips (start 0 with end -1 leaves the clip), counted loops, direction, zones,
// attach and registration, and the two waits, which outlive the value they came from.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/instance/components/SplinePlayback.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "game/shell/scripts/natives/SplineNatives.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace {

// One spline component per instance id, with a 100-frame path.
class RecordingSplines final : public zyn::SplinePlayback {
 public:
  // The defaults describe an idle spline of 100 frames, standing at frame 0, playing forwards in
  // no mode, with no value registered.
  struct State {
    int32_t end = 100;
    int32_t frame = 0;
    uint32_t flags = 0;
    uint16_t repeat = 0;
    // No test passes -7, so a clip that still reads -7 afterwards was left alone by the native
    // under test.
    int32_t clipStart = -7, clipEnd = -7;
    std::map<uint32_t, std::pair<int32_t, int32_t>> zones;
    const void* registered = nullptr;
  };
  std::map<uint32_t, State> states;
  std::vector<std::string> events;

  // The lookup uses at(), which throws for an id without a state, so HasComponent has to be true
  // for the instance before the other calls are made on it.
  State& Of(const zyn::Instance& instance) { return states.at(instance.uniqueId); }
  bool HasComponent(const zyn::Instance& instance) override { return states.count(instance.uniqueId) != 0; }
  bool HasTrack(const zyn::Instance&) override { return true; }
  int32_t EndFrame(const zyn::Instance& instance) override { return Of(instance).end; }
  int32_t CurrentFrame(const zyn::Instance& instance) override { return Of(instance).frame; }
  void SetFrame(zyn::Instance& instance, int32_t frame) override { Of(instance).frame = frame; }
  uint32_t Flags(const zyn::Instance& instance) override { return Of(instance).flags; }
  void ChangeFlags(zyn::Instance& instance, uint32_t set, uint32_t clear) override {
    // Bits are set first and cleared second, so a bit named in both masks ends up clear.
    Of(instance).flags = (Of(instance).flags | set) & ~clear;
  }
  // Turns a mode number into its flag bits: 3 selects kSplineModeCounted, and a number outside 0
  // to 4 selects no bits. A mode that is already set returns before the log is written, so the
  // events show changes of mode and not calls.
  void SetPlayMode(zyn::Instance& instance, int32_t mode) override {
    static constexpr uint32_t kBits[] = {0, zyn::kSplineModeOnce, zyn::kSplineModeLoop, zyn::kSplineModeCounted,
                                         zyn::kSplineModeBackAndForth};
    const uint32_t bits = mode >= 0 && mode <= 4 ? kBits[mode] : 0;
    if ((Of(instance).flags & zyn::kSplineModeBits) == bits) return;
    // The old mode bits go before the new ones are added, which keeps the modes exclusive and
    // leaves the playing and direction flags as they were.
    Of(instance).flags = (Of(instance).flags & ~zyn::kSplineModeBits) | bits;
    events.push_back("mode " + std::to_string(mode));
  }
  // Logs the request and moves nothing, so a test that needs another frame has to set it itself.
  void PlayToFrame(zyn::Instance&, int32_t frame, int32_t direction) override {
    events.push_back("to " + std::to_string(frame) + " " + std::to_string(direction));
  }
  void SetDirection(zyn::Instance& instance, int32_t direction) override {
    // Just the sign counts: -1 and -3 both mean backwards, while 0 and above mean forwards.
    const uint32_t wanted = direction < 0 ? zyn::kSplineBackwards : 0;
    if ((Of(instance).flags & zyn::kSplineBackwards) == wanted) return;
    // Toggling gives the wanted direction because the check above has already returned when the
    // bit matched.
    Of(instance).flags ^= zyn::kSplineBackwards;
    events.push_back("direction " + std::to_string(direction));
  }
  uint16_t RepeatCount(const zyn::Instance& instance) override { return Of(instance).repeat; }
  void SetRepeatCount(zyn::Instance& instance, uint16_t count) override { Of(instance).repeat = count; }
  void SetClipRange(zyn::Instance& instance, int32_t start, int32_t end) override {
    Of(instance).clipStart = start;
    Of(instance).clipEnd = end;
  }
  void SetZone(zyn::Instance& instance, uint32_t key, int32_t first, int32_t last) override {
    // Assigning through the key replaces an earlier range, so a key has at most one zone.
    Of(instance).zones[key] = {first, last};
  }
  bool HasZone(const zyn::Instance& instance, uint32_t key) override { return Of(instance).zones.count(key) != 0; }
  void RemoveZone(zyn::Instance& instance, uint32_t key) override { Of(instance).zones.erase(key); }
  const void* RegisteredValue(const zyn::Instance& instance) override { return Of(instance).registered; }
  void RegisterValue(zyn::Instance& instance, const void* value) override { Of(instance).registered = value; }
};

// The row is looked up by class name, so the fixture does not depend on the order of the native
// type table.
uint32_t SplineRow() {
  const auto rows = zyn::NativeTypeRows();
  for (uint32_t row = 0; row < rows.size(); ++row)
    if (strcmp(rows[row].className, "NtSpline") == 0) return row;
  return 0;
}

// A chain of three types, each naming the one before as its base by id. Value() creates its owners
// from the last, 7923.
constexpr const char* kTypes = R"(
type corebase 7921
  package core "code/game/script/core/core"
end
type gamebase 7922
  package game "code/game/script/game/game"
  base 7921
end
type instance 7923
  package game "code/game/script/game/game"
  base 7922
end
)";

class SplineNativesTest : public ScriptTypeTest {
 protected:
  SplineNativesTest() {
    zyn::RegisterNativeScriptTypes();
    types_.emplace(Assemble(kTypes));
    // Indexing the map creates a default state, which gives instance 8001 its spline component.
    // Another id would have none.
    splines_.states[8001];
  }
  // The value blocks are freed by hand, since ScriptAlloc memory is paired with ScriptFree here.
  // The references in held_ are dropped before the full collection so that they no longer keep the
  // owner objects alive, and the native types are unregistered last.
  ~SplineNativesTest() override {
    for (uint8_t* value : values_) zyn::ScriptFree(value);
    held_.clear();
    types_.reset();
    gc.FullCollect();
    zyn::UnregisterNativeScriptTypes();
  }
  // A value held by an instance object bound to the instance.
  uint8_t* Value(zyn::Instance& instance) {
    auto* value = static_cast<uint8_t*>(zyn::ScriptAlloc(8));
    descriptor_.Construct(value, nullptr);
    values_.push_back(value);
    // The reference in held_ keeps the owner alive for the rest of the test, since the value is
    // just a raw block that nothing else here holds on to.
    held_.emplace_back(types_->Find(7923)->CreateObject());
    auto* owner = dynamic_cast<zyn::NsInstance*>(static_cast<zyn::ScriptObject*>(held_.back().Get()));
    // Attach is handed the owner and not the instance, so the owner must be bound first for the
    // value to find its spline.
    owner->BindInstance(&instance);
    descriptor_.Attach(value, owner, nullptr);
    return value;
  }
  // Runs the native built for a position. The result starts as 0x7EAD, which shows up when nothing
  // was written. Tests of yes/no natives mask with 0xFF because just the low byte is their answer;
  // the bytes above may still be those of the start value.
  int32_t Call(uint32_t position, uint8_t* value, std::vector<uint32_t> arguments = {}) {
    int32_t result = 0x7EAD;
    for (const zyn::BuiltNative& native : zyn::SplineNatives())
      if (native.position == position)
        native.thunk(value, static_cast<uint32_t>(arguments.size()), arguments.data(), &result);
    return result;
  }
  // Uses the native's latent entry instead of its thunk and hands back the sequence it creates.
  // The reference in waits_ keeps that sequence alive while the test steps it; a position with no
  // native gives null.
  zyn::ScriptSequence* Wait(uint32_t position, uint8_t* value, std::vector<uint32_t> arguments = {}) {
    for (const zyn::BuiltNative& native : zyn::SplineNatives())
      if (native.position == position) {
        waits_.emplace_back(native.latent(value, static_cast<uint32_t>(arguments.size()), arguments.data()));
        return static_cast<zyn::ScriptSequence*>(waits_.back().Get());
      }
    return nullptr;
  }
  // Negative arguments need this cast, as a braced list of uint32_t rejects a narrowing int32_t.
  // -1 travels as 0xFFFFFFFF.
  static uint32_t Word(int32_t value) { return static_cast<uint32_t>(value); }

  InstanceWorld world_;
  RecordingSplines splines_;
  // Takes splines_ by reference, so it has to be declared after it: members are built in order and
  // destroyed in reverse.
  zyn::ScopedService<zyn::SplinePlayback> use_{zyn::SplinePlaybackSlot(), splines_};
  zyn::SplineNativeType descriptor_{SplineRow()};
  std::optional<LoadedScriptTypes> types_;
  std::vector<zyn::GCObjectRef> held_;
  std::vector<zyn::GCObjectRef> waits_;
  std::vector<uint8_t*> values_;
};

TEST_F(SplineNativesTest, FramesOutsideThePathGoToItsEnd) {
  zyn::Instance& cart = world_.Add(8001);
  uint8_t* value = Value(cart);
  EXPECT_EQ(zyn::SplineInstanceOf(value), &cart);
  EXPECT_EQ(splines_.Of(cart).registered, value) << "the first value is the one the events carry";
  // A second value on the same instance must not take over the registration made by the first.
  Value(cart);
  EXPECT_EQ(splines_.Of(cart).registered, value);
  // A frame below the path goes to the end as well, not to 0: both -5 and 150 read back as 100.
  for (int32_t frame : {-5, 150}) {
    Call(2, value, {Word(frame)});
    EXPECT_EQ(Call(1, value), 100) << frame;
  }
  Call(2, value, {40});
  EXPECT_EQ(Call(1, value), 40);
  EXPECT_EQ(Call(0, value), 100);
}

TEST_F(SplineNativesTest, ClipsAndModes) {
  zyn::Instance& cart = world_.Add(8001);
  uint8_t* value = Value(cart);
  EXPECT_EQ(Call(13, value, {0, Word(-1)}), -1);
  EXPECT_EQ(splines_.Of(cart).clipStart, -7) << "start 0 with end -1 leaves the clip";
  EXPECT_EQ(Call(3, value), 2) << "the mode is set all the same";
  // With a start other than 0, an end of -1 stands for the last frame, so the clip becomes 10 to
  // 100 and 100 is returned.
  EXPECT_EQ(Call(13, value, {10, Word(-1)}), 100);
  EXPECT_EQ(splines_.Of(cart).clipStart, 10);
  EXPECT_EQ(splines_.Of(cart).clipEnd, 100);
  EXPECT_EQ(Call(17, value) & 0xFF, 1);
  Call(18, value);
  EXPECT_EQ(Call(17, value) & 0xFF, 0);
  // The arguments are count 3, start 5 and end 50. The end comes back, and position 11 then reads
  // the count from the component.
  EXPECT_EQ(Call(14, value, {3, 5, 50}), 50);
  EXPECT_EQ(Call(3, value), 3);
  EXPECT_EQ(Call(11, value), 3);
  Call(15, value);
  EXPECT_EQ(Call(3, value), 1);
  EXPECT_EQ(Call(16, value, {1, 2}), 2);
  EXPECT_EQ(Call(3, value), 4);
  // The second clip call adds no entry, because mode 2 was already set, and position 18 adds none
  // either.
  EXPECT_EQ(splines_.events, (std::vector<std::string>{"mode 2", "mode 3", "mode 1", "mode 4"}));
  // A zeroed block that was never attached has no instance behind it. It joins values_ so that the
  // destructor frees it too.
  uint8_t* stray = static_cast<uint8_t*>(zyn::ScriptAlloc(8));
  memset(stray, 0, 8);
  values_.push_back(stray);
  EXPECT_EQ(Call(3, stray), -1) << "no component";
}

TEST_F(SplineNativesTest, DirectionPlayingAndZones) {
  zyn::Instance& cart = world_.Add(8001);
  uint8_t* value = Value(cart);
  Call(10, value, {0});
  EXPECT_TRUE(splines_.events.empty()) << "0 is forwards, as it was";
  // The native passes on a direction of one step, so -3 is logged below as "direction -1".
  Call(10, value, {Word(-3)});
  EXPECT_EQ(Call(9, value), -1);
  Call(5, value);
  EXPECT_EQ(Call(7, value) & 0xFF, 1);
  Call(6, value);
  EXPECT_EQ(Call(7, value) & 0xFF, 0);
  Call(8, value, {30, 1});
  Call(19, value, {1, 5, 77});
  // Setting key 77 again replaces 1 to 5 with 20 to 30 and does not add a second zone.
  Call(19, value, {20, 30, 77});
  EXPECT_EQ(splines_.Of(cart).zones.size(), 1u);
  EXPECT_EQ(splines_.Of(cart).zones[77], std::make_pair(20, 30));
  EXPECT_EQ(Call(20, value, {77}) & 0xFF, 1);
  Call(21, value, {77});
  EXPECT_EQ(Call(20, value, {77}) & 0xFF, 0);
  EXPECT_EQ(splines_.events, (std::vector<std::string>{"direction -1", "to 30 1"}));
}

TEST_F(SplineNativesTest, WaitsOutliveTheirValue) {
  zyn::Instance& cart = world_.Add(8001);
  uint8_t* value = Value(cart);
  // Both waits are made while the value is still intact; from here on they have to rely on what
  // they took from it.
  zyn::ScriptSequence* forty = Wait(23, value, {40});
  zyn::ScriptSequence* end = Wait(22, value);
  // After this fill, a wait that went back to the value would read garbage. The block itself stays
  // allocated until the destructor frees it.
  memset(value, 0xCD, 8);  // the value goes (a local of a returned frame, say)
  splines_.Of(cart).flags |= zyn::kSplinePlaying;
  // The frame jumps from 39 to 41 between updates, so the wait never sees 40 itself and stays
  // pending.
  for (int32_t frame : {39, 41}) {
    splines_.Of(cart).frame = frame;
    forty->Update(1.0f / 30);
  }
  EXPECT_TRUE(forty->IsPending()) << "stepping over 40 does not end it";
  splines_.Of(cart).frame = 40;
  forty->Update(1.0f / 30);
  EXPECT_FALSE(forty->IsPending());
  end->Update(1.0f / 30);
  EXPECT_TRUE(end->IsPending()) << "still playing";
  // Clearing the playing flag is what ends this wait: the frame is still 40, far from the end at
  // 100.
  splines_.Of(cart).flags &= ~zyn::kSplinePlaying;
  end->Update(1.0f / 30);
  EXPECT_FALSE(end->IsPending());
}

}  // namespace
}  // namespace test
