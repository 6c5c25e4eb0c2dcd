/*
 * Checks how an emitter record inside a loaded effect set becomes a runtime definition, and how
 * that definition is shared and freed. Build places a set and acquires the definition; the tests
 * then compare its tracks, options, vectors and colours with the source fields. Acquiring again
 * gives the same definition with one more use, and the last release frees it and clears the
 * record's runtime word. Records that are disabled, barred from network games or reach outside
 * their set give null. The counters are shared between tests, so they are compared with values
 * taken beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/statics/Service.h"
#include "engine/fx/EffectsNetwork.h"
#include "engine/fx/EmitterDefinitions.h"
#include "tests/engine/fx/EffectSetFixture.h"

namespace zyn::test {
namespace {

// Stands in for the network service and reports a game that is not offline, which makes acquiring
// depend on the record's network flag.
class OnlineNetwork final : public EffectsNetwork {
 public:
  bool IsOffline() override { return false; }
};

class EmitterDefinitionTest : public EffectSetTest {
 protected:
  // Keeps only the latest record and definition, so a test that builds twice must have got null
  // from the first call or have released it; teardown would not give the earlier one back.
  EmitterDefinition* Build(const packer::EffectEmitterSource& emitter, uint32_t id = 700) {
    record_ = PlaceEmitter(id, emitter);
    definition_ = AcquireEmitterDefinition(record_, static_cast<int32_t>(id));
    return definition_;
  }
  // Gives back whatever uses a test left, up to 2047 of them, before the base class takes the sets
  // away. The use count is read before the release because the last release frees the definition.
  // A test that makes the last release itself must set definition_ to null, or this loop would
  // read freed memory.
  ~EmitterDefinitionTest() override {
    while (definition_ != nullptr && definition_->dtpId != 0) {
      const bool last = definition_->UseCount() == 1;
      ReleaseEmitterDefinition(definition_);
      if (last) break;
    }
  }
  EmitterDataRecord* record_ = nullptr;
  EmitterDefinition* definition_ = nullptr;
};

TEST_F(EmitterDefinitionTest, TracksAreConstantOnlyWhenAllSixteenKeysAgree) {
  packer::EffectEmitterSource emitter = EnabledEmitter();
  emitter.tracks[3] = packer::ConstantTrack(128);
  packer::EmitterTrackKeys differing = packer::ConstantTrack(128);
  // One key of sixteen differs by a single step, which is enough to make the track vary; its
  // constant value then reads -1, outside the 0 to 1 range of real values.
  differing[9] = 127;
  emitter.tracks[4] = differing;
  const EmitterDefinition* d = Build(emitter);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->tracks[3].constant, 1u);
  EXPECT_FLOAT_EQ(d->tracks[3].constantValue, 128.0f / 255.0f);
  EXPECT_EQ(d->tracks[4].constant, 0u);
  EXPECT_EQ(d->tracks[4].constantValue, -1.0f);
  EXPECT_EQ(d->tracks[4].keys[9], 127);
  // A track without keys is sixteen zeros, constant at 0.
  EXPECT_EQ(d->tracks[7].constant, 1u);
  EXPECT_EQ(d->tracks[7].constantValue, 0.0f);
}

TEST_F(EmitterDefinitionTest, TracksAreReadFromTheirScatteredOffsets) {
  packer::EffectEmitterSource emitter = EnabledEmitter();
  // Each track gets its own number plus 1, so a swapped track shows up and a missing one, which
  // would read 0, cannot pass for track 0.
  for (int t = 0; t < EmitterDataRecord::kTrackCount; ++t) emitter.tracks[t] = packer::ConstantTrack(static_cast<uint8_t>(t + 1));
  const EmitterDefinition* d = Build(emitter);
  ASSERT_NE(d, nullptr);
  for (int t = 0; t < EmitterDataRecord::kTrackCount; ++t) EXPECT_EQ(d->tracks[t].keys[0], t + 1) << "track " << t;
  const auto* bytes = reinterpret_cast<const uint8_t*>(record_);
  uint32_t word2 = 0;
  std::memcpy(&word2, bytes + 440, 4);
  // The record stores the address as a 32-bit word, so it is widened before use; the first key
  // behind it is 2 + 1 = 3.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(word2))[0], 3) << "track 2 sits at offset 440";
}

TEST_F(EmitterDefinitionTest, ShapePointsAndEventListsAreClampedToWhatTheDefinitionHolds) {
  packer::EffectEmitterSource emitter = EnabledEmitter();
  // The 70 points and 40 events exceed the 64 and 32 the definition holds. The surplus is dropped
  // from the end, so the last kept entries are number 63 and number 31.
  for (int i = 0; i < 70; ++i) emitter.shapePoints.push_back({static_cast<float>(i), -static_cast<float>(i)});
  for (int i = 0; i < 40; ++i) emitter.events[1].push_back({i / 40.0f, static_cast<float>(i)});
  const EmitterDefinition* d = Build(emitter);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->shapePoints[63].x, 63.0f);
  EXPECT_EQ(d->shapePoints[63].y, -63.0f);
  EXPECT_EQ(d->eventCounts[0], 0);
  EXPECT_EQ(d->eventCounts[1], 32);
  EXPECT_EQ(d->events[1][31].value, 31.0f);
}

TEST_F(EmitterDefinitionTest, FramesAreZeroBasedAndClampedToTheSheet) {
  struct Case {
    uint8_t first, last, columns, rows;
    uint8_t option17, option18;
  };
  // Source frames count from 1 and a 2 by 2 sheet ends at index 3, so a first frame of 9 becomes
  // 3. With 3 and 2 the last frame is raised to the first, giving 2 and 2, while a last frame of 0
  // stays 0 even when the first is 3. A sheet without columns or rows gives 0 for both.
  const Case cases[] = {
      {0, 0, 2, 2, 0, 0}, {3, 2, 2, 2, 2, 2}, {9, 0, 2, 2, 3, 0}, {2, 9, 2, 2, 1, 3}, {1, 4, 0, 0, 0, 0},
  };
  uint32_t id = 710;
  for (const Case& c : cases) {
    packer::EffectEmitterSource emitter = EnabledEmitter();
    emitter.record.firstFrame = c.first;
    emitter.record.lastFrame = c.last;
    emitter.record.sheetColumns = c.columns;
    emitter.record.sheetRows = c.rows;
    EmitterDataRecord* record = PlaceEmitter(id, emitter);
    EmitterDefinition* d = AcquireEmitterDefinition(record, static_cast<int32_t>(id));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->options[17], c.option17) << int(c.first) << "-" << int(c.last);
    EXPECT_EQ(d->options[18], c.option18) << int(c.first) << "-" << int(c.last);
    ReleaseEmitterDefinition(d);
    ++id;
  }
}

TEST_F(EmitterDefinitionTest, ParametersOptionsVectorsAndColoursComeFromTheirFields) {
  packer::EffectEmitterSource emitter = EnabledEmitter();
  // This one field feeds two parameters, 38 and 40.
  packer::RecordFloat(emitter.record, 256) = 7.5f;
  packer::RecordFloat(emitter.record, 248) = 3000.0f;
  packer::RecordFloat(emitter.record, 120) = 0.25f;
  emitter.record.kindBits = (6 << 3) | 5;   // kind 6, option 22 = 5
  // The byte is 0x39: the low two bits give mode 1, the next two give placement class 2, and the
  // bits from 4 up give 3.
  emitter.record.modeBits = 0x31 | (2 << 2);  // mode 1, placement class 2, option 9 = 3
  emitter.record.collisionBits = 2;
  emitter.record.flagsF = 0x08;  // a ray option: collisions on
  emitter.record.flagsD = 0xC0;  // definition flags 18 and 19
  emitter.record.flag22 = 1;
  emitter.record.probeCount = 12;
  emitter.record.baseColour = 0x80FF4000;  // red 0, green 0x40, blue 0xFF, alpha 0x80
  emitter.record.vectors[9][0] = 180.0f;   // vector 3, degrees
  emitter.record.vectors[0][2] = 10.0f;    // vector 0
  // Track 2 is constant at 51 / 255 = 0.2, so vector 0 is also stored already scaled as vector 4:
  // 10 * 0.2 = 2.
  emitter.tracks[2] = packer::ConstantTrack(51);
  // Each gradient word splits into four channels, from the top byte in channel 0 to the low byte
  // in channel 3. Key 5 is 0xFF102031, so channel 3 holds 0x31 there. The second gradient starts
  // at channel 4.
  for (uint32_t& colour : emitter.record.gradients[0]) colour = 0xFF000000;
  emitter.record.gradients[0][0] = 0xFF102030;
  emitter.record.gradients[0][5] = 0xFF102031;
  const EmitterDefinition* d = Build(emitter);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->params[38], 7.5f);
  EXPECT_EQ(d->params[40], 7.5f);
  EXPECT_EQ(d->params[2], 3000.0f);
  EXPECT_EQ(d->params[32], 0.25f);
  EXPECT_EQ(d->Kind(), 6);
  EXPECT_TRUE(IsKind6Or7(*d));
  EXPECT_EQ(d->options[22], 5);
  EXPECT_EQ(d->options[8], 1);
  EXPECT_EQ(d->options[3], 2);
  EXPECT_EQ(d->options[9], 3);
  EXPECT_EQ(d->options[4], 1);
  EXPECT_EQ(d->options[27], 8);
  // The mask covers flags 18 to 22, so this also checks that 20 and 21 stay clear.
  EXPECT_EQ(d->flags & (0x1Fu << 18), (1u << 18) | (1u << 19) | (1u << 22));
  EXPECT_FLOAT_EQ(d->baseColour[1], 0x40 / 255.0f);
  EXPECT_FLOAT_EQ(d->baseColour[2], 1.0f);
  EXPECT_FLOAT_EQ(d->baseColour[3], 0x80 / 255.0f);
  EXPECT_FLOAT_EQ(d->vectors[3].x, 180.0f * 0.017453292f);
  EXPECT_NE(d->flags & EmitterDefinition::kFlagVector3NonZero, 0u);
  EXPECT_NE(d->flags & EmitterDefinition::kFlagTrack2Constant, 0u);
  EXPECT_FLOAT_EQ(d->vectors[4].z, 10.0f * 51.0f / 255.0f);
  EXPECT_EQ(d->gradients[0].constant, 1u) << "alpha is 0xFF throughout";
  EXPECT_EQ(d->gradients[1].constant, 0u) << "red differs at key 0";
  EXPECT_EQ(d->gradients[3].keys[5], 0x31);
  EXPECT_EQ(d->gradients[4].constantValue, 0.0f) << "gradient 1 is all zero";
}

TEST_F(EmitterDefinitionTest, ScaleBlocksTakeAnEnabledSourceAndDefaultOtherwise) {
  EmitterScaleBlock block;
  // A value other than the default is put in first, so the 1.0 below shows that the block was
  // really overwritten.
  block.scales[0] = 5.0f;
  BuildScaleBlock(block, nullptr);
  EXPECT_EQ(block.flags, EmitterScaleBlock::kFlagScalesParticles);
  EXPECT_EQ(block.scales[0], 1.0f);
  EXPECT_EQ(block.hasVectorA, 0);

  EmitterScaleSource source{};
  source.scales[2] = 2.0f;
  source.vectorB[1] = -1.0f;
  BuildScaleBlock(block, &source);
  EXPECT_EQ(block.scales[2], 1.0f) << "a source that is not enabled gives the defaults";

  source.enabled = 1;
  packer::EffectEmitterSource emitter = EnabledEmitter();
  emitter.scaleSource = source;
  const EmitterDefinition* d = Build(emitter);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->scaleBlock.flags, 0u);
  EXPECT_EQ(d->scaleBlock.scales[2], 2.0f);
  // An enabled source is taken as it stands: a scale it leaves at 0 stays 0 and is not replaced by
  // the default of 1.
  EXPECT_EQ(d->scaleBlock.scales[0], 0.0f);
  EXPECT_EQ(d->scaleBlock.hasVectorA, 0);
  EXPECT_EQ(d->scaleBlock.hasVectorB, 1);
  EXPECT_EQ(d->scaleBlock.vectorB.y, -1.0f);
}

TEST_F(EmitterDefinitionTest, OneDefinitionIsSharedUpToItsMostUses) {
  const uint32_t liveBefore = GetEmitterDefinitionCounters().live;
  const int32_t usesBefore = GetEmitterDefinitionCounters().placementClass0;
  EmitterDefinition* first = Build(EnabledEmitter());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(record_->runtime.Get(), first);
  // Build already took the first use, so the loop starts at 2 and ends with exactly 2047 uses.
  for (uint32_t use = 2; use <= EmitterDefinition::kMostUses; ++use)
    ASSERT_EQ(AcquireEmitterDefinition(record_, 700), first) << use;
  EXPECT_EQ(first->UseCount(), 2047u);
  EXPECT_EQ(AcquireEmitterDefinition(record_, 700), nullptr);
  // The placement class counter counts uses, not definitions: it grows by 2047 while the live
  // count grows by 1.
  EXPECT_EQ(GetEmitterDefinitionCounters().placementClass0, usesBefore + 2047);
  ReleaseEmitterDefinition(first);
  EXPECT_EQ(AcquireEmitterDefinition(record_, 700), first);
  EXPECT_EQ(GetEmitterDefinitionCounters().live, liveBefore + 1);
}

TEST_F(EmitterDefinitionTest, TheLastReleaseFreesTheDefinitionAndClearsTheRecord) {
  // The counters are copied here, not referenced, so later changes cannot alter the values
  // compared against.
  const EmitterDefinitionCounters before = GetEmitterDefinitionCounters();
  EmitterDefinition* d = Build(EnabledEmitter());
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(AcquireEmitterDefinition(record_, 700), d);
  EXPECT_EQ(GetEmitterDefinitionCounters().head, d);
  ReleaseEmitterDefinition(d);
  // One use remains after the first of two releases, so the record must still name the definition.
  EXPECT_EQ(record_->runtime.Get(), d);
  ReleaseEmitterDefinition(d);
  definition_ = nullptr;
  EXPECT_EQ(record_->runtime.Word(), 0u);
  EXPECT_EQ(GetEmitterDefinitionCounters().live, before.live);
  EXPECT_EQ(GetEmitterDefinitionCounters().head, before.head);
  EXPECT_EQ(GetEmitterDefinitionCounters().placementClass0, before.placementClass0);
  // Releasing null is allowed and does nothing.
  ReleaseEmitterDefinition(nullptr);
}

TEST_F(EmitterDefinitionTest, RecordsThatCannotRunGiveNoDefinition) {
  packer::EffectEmitterSource disabled;
  EXPECT_EQ(Build(disabled, 720), nullptr);

  EmitterDataRecord* record = PlaceEmitter(721, EnabledEmitter());
  EXPECT_EQ(AcquireEmitterDefinition(record, 722), nullptr) << "no resource under the id";
  EXPECT_EQ(AcquireEmitterDefinition(nullptr, 721), nullptr);
}

TEST_F(EmitterDefinitionTest, ARecordOutsideTheNamedResourceIsRefusedBeforeItIsRead) {
  // The record of set 760 already carries a definition; named with set 761, whose resource it
  // does not lie in, neither its flags nor that definition word may be trusted.
  EmitterDefinition* d = Build(EnabledEmitter(), 760);
  ASSERT_NE(d, nullptr);
  // PlaceEmitter is used and not Build, so record_ and definition_ still belong to set 760.
  PlaceEmitter(761, EnabledEmitter());
  const uint32_t refusedBefore = GetEmitterDefinitionCounters().refused;
  EXPECT_EQ(AcquireEmitterDefinition(record_, 761), nullptr);
  EXPECT_EQ(d->UseCount(), 1u) << "the definition it names is not taken";
  EXPECT_EQ(GetEmitterDefinitionCounters().refused, refusedBefore + 1);
  EXPECT_EQ(AcquireEmitterDefinition(record_, 760), d) << "named with its own set it is taken";
  ReleaseEmitterDefinition(d);
}

TEST_F(EmitterDefinitionTest, OnlyRecordsAllowedOnlineRunInANetworkGame) {
  OnlineNetwork online;
  // Declared after the network object, so it is destroyed first and the service slot never points
  // at a dead object.
  ScopedService<EffectsNetwork> use(EffectsNetworkSlot(), online);
  EXPECT_EQ(Build(EnabledEmitter(), 730), nullptr);
  packer::EffectEmitterSource allowed = EnabledEmitter();
  allowed.record.flagsA |= EmitterDataRecord::kAllowedInNetworkGames;
  EXPECT_NE(Build(allowed, 731), nullptr);
}

TEST_F(EmitterDefinitionTest, PointerWordsOutsideTheEffectSetAreRefused) {
  packer::EffectEmitterSource emitter = EnabledEmitter();
  emitter.tracks[0] = packer::ConstantTrack(1);
  emitter.events[0] = {{0.5f, 1.0f}};
  emitter.shapePoints = {{1.0f, 2.0f}};
  const uint32_t refusedBefore = GetEmitterDefinitionCounters().refused;
  struct Case {
    uint32_t offset;
    int32_t delta;  // moves the word this far
  };
  // A track word past the end, an event list that runs over the end, a word before the start,
  // shape points off their floats' alignment.
  uint32_t id = 740;
  // Every case damages a fresh set under its own id, so a refusal comes from that one change
  // alone.
  for (const Case& c : {Case{412, 100000}, Case{820, 0}, Case{412, -4096}, Case{812, 2}}) {
    EmitterDataRecord* record = PlaceEmitter(id, emitter);
    auto* bytes = reinterpret_cast<uint8_t*>(record);
    if (c.offset == 820) {
      // Even when cut to the 32 entries a definition can hold, this count runs past the end,
      // because the list was written with a single entry.
      record->events[0].count = 30000;
    } else {
      uint32_t word = 0;
      std::memcpy(&word, bytes + c.offset, 4);
      // A negative delta wraps when made unsigned, and adding it wraps back, so -4096 moves the
      // word 4096 bytes down.
      word += static_cast<uint32_t>(c.delta);
      std::memcpy(bytes + c.offset, &word, 4);
    }
    EXPECT_EQ(AcquireEmitterDefinition(record, static_cast<int32_t>(id)), nullptr) << c.offset;
    EXPECT_EQ(record->runtime.Word(), 0u);
    ++id;
  }
  EXPECT_EQ(GetEmitterDefinitionCounters().refused, refusedBefore + 4);
  // Forty events with a count of 40 read only 32 entries: inside.
  packer::EffectEmitterSource many = EnabledEmitter();
  for (int i = 0; i < 40; ++i) many.events[0].push_back({0.0f, 0.0f});
  EXPECT_NE(Build(many, 750), nullptr);
}

TEST_F(EmitterDefinitionTest, AnUnloadedResourceLeavesTheDefinitionAliveUntilItsLastRelease) {
  EmitterDefinition* d = Build(EnabledEmitter(), 760);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(IsLoaded(*d));
  // The record goes away with the resource, so record_ must not be read after this. The definition
  // is separate memory and keeps its data, and its last release has to work without the record.
  Unload(760);
  EXPECT_FALSE(IsLoaded(*d));
  EXPECT_TRUE(HasData(*d));
  ReleaseEmitterDefinition(d);
  definition_ = nullptr;
}

}  // namespace
}  // namespace zyn::test
