// The extrapolated datasets of a replicated instance: the sample's wire form, the update
// pass's decisions (tolerance, shortest and longest interval, forced samples and the state
// byte), per-station models, the duplica's model and its refresh, and a cut sample.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/net/extrapolation/ExtrapolationTolerance.h"
#include "game/net/extrapolation/PHBDRModel.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/wire/GeneratedCalls.h"
#include "net/objects/DOOperations.h"
#include "tests/game/net/NetInstanceWorld.h"
#include "tests/game/net/WireTestBytes.h"

namespace {

using Corvane::Time;

constexpr uint8_t kPosIndex = 6;
constexpr uint8_t kRotIndex = 7;
constexpr uint8_t kRotMinIndex = 8;

uint64_t SampleTime(const std::vector<unsigned char>& bytes) {
  uint64_t time = 0;
  std::memcpy(&time, bytes.data(), sizeof(time));
  return time;
}
float SampleFloat(const std::vector<unsigned char>& bytes, size_t at) {
  float value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof(value));
  return value;
}

class ExtrapolationTest : public ::testing::Test, public test::NetInstanceWorld {
 protected:
  /// A master whose duplicas' creations left the state byte at 1; here it is cleared, as
  /// if the forced passes had gone by, and nothing has gone out.
  zyn::NetInstance* Settled() {
    zyn::NetInstance* instance = MasterInstance();
    EXPECT_EQ(instance->m_dsPos.GetExtrapolationState(), 1);
    instance->m_dsPos.ApplyExtrapolationState(0);
    instance->m_dsRot.ApplyExtrapolationState(0);
    instance->m_dsRotMin.ApplyExtrapolationState(0);
    TakeUpdates();
    return instance;
  }
  /// A master whose position is (x, 0, 0) and has gone out once at `time`.
  zyn::NetInstance* SentOnce(float x, uint64_t time) {
    zyn::NetInstance* instance = Settled();
    SetPos(*instance, x);
    EXPECT_TRUE(instance->UpdateDataSet(&instance->m_dsPos, Time{time}));
    EXPECT_EQ(TakeUpdates().size(), 2u);
    return instance;
  }
  static void SetPos(zyn::NetInstance& instance, float x) {
    instance.m_dsPos.m_x = x;
    instance.m_dsPos.m_y = 0.0f;
    instance.m_dsPos.m_z = 0.0f;
  }
  /// The number of UPDATE messages one pass at `time` sends, and whether all are reliable.
  size_t Pass(zyn::NetInstance& instance, uint64_t time, bool* reliable = nullptr) {
    instance.UpdateDataSet(&instance.m_dsPos, Time{time});
    const std::vector<objects_test::SentMessage> updates = TakeUpdates();
    if (reliable != nullptr) {
      *reliable = !updates.empty();
      for (const objects_test::SentMessage& update : updates) *reliable = *reliable && IsReliable(update);
    }
    return updates.size();
  }
};

TEST_F(ExtrapolationTest, SamplesAre21And15And13BytesWithOneZeroByteAfterThem) {
  zyn::NetInstance* instance = Settled();
  SetPos(*instance, 1.5f);
  instance->m_dsRot.m_x = -2;
  instance->m_dsRotMin.m_z = 0.25f;
  for (Corvane::DataSet* dataset : {static_cast<Corvane::DataSet*>(&instance->m_dsPos),
                                    static_cast<Corvane::DataSet*>(&instance->m_dsRot),
                                    static_cast<Corvane::DataSet*>(&instance->m_dsRotMin)})
    EXPECT_TRUE(instance->UpdateDataSet(dataset, Time{0x0102030405}));
  const std::vector<objects_test::SentMessage> updates = TakeUpdates();
  ASSERT_EQ(updates.size(), 6u);  // three datasets, two stations each
  struct Case {
    uint8_t index;
    size_t sampleBytes;
  };
  const Case cases[] = {{kPosIndex, 21}, {kRotIndex, 15}, {kRotMinIndex, 13}};
  for (size_t i = 0; i < 3; ++i) {
    const objects_test::SentMessage& update = updates[2 * i];
    SCOPED_TRACE(int{cases[i].index});
    EXPECT_EQ(update.extra & 0xFF, cases[i].index);
    ASSERT_EQ(update.bytes.size(), cases[i].sampleBytes + 1);
    EXPECT_EQ(update.bytes.back(), 0x00);
    EXPECT_EQ(SampleTime(update.bytes), 0x0102030405u);
    EXPECT_EQ(update.bytes[8], 0x00);  // the state byte
    EXPECT_FALSE(IsReliable(update));
  }
  EXPECT_EQ(SampleFloat(updates[0].bytes, 9), 1.5f);
  EXPECT_EQ(updates[2].bytes[9], 0xFE);  // -2 as int16, little-endian
  EXPECT_EQ(updates[2].bytes[10], 0xFF);
  EXPECT_EQ(SampleFloat(updates[4].bytes, 9), 0.25f);
}

TEST_F(ExtrapolationTest, State129SendsThreeForcedSamplesOfTheModelAtTAndTwoMillisecondsOnAndEndsAt0) {
  zyn::NetInstance* instance = SentOnce(1.0f, 1000);
  SetPos(*instance, 5.0f);  // the model still holds 1
  instance->m_dsPos.SetExtrapolationState(129);
  instance->UpdateDataSet(&instance->m_dsPos, Time{2000});
  const std::vector<objects_test::SentMessage> updates = TakeUpdates();
  ASSERT_EQ(updates.size(), 6u);
  const uint8_t states[] = {129, 132, 5};
  for (size_t pass = 0; pass < 3; ++pass) {
    for (size_t station = 0; station < 2; ++station) {
      const objects_test::SentMessage& update = updates[2 * pass + station];
      EXPECT_EQ(SampleTime(update.bytes), 2000 + pass);
      EXPECT_EQ(update.bytes[8], states[pass]);
      EXPECT_EQ(SampleFloat(update.bytes, 9), 1.0f);  // what a receiver extrapolates
      EXPECT_TRUE(IsReliable(update));
    }
  }
  EXPECT_EQ(instance->m_dsPos.GetExtrapolationState(), 0);
}

TEST_F(ExtrapolationTest, State1ForcesTheNextThreeUpdatesReliablyThenTheToleranceDecides) {
  zyn::NetInstance* instance = SentOnce(1.0f, 1000);
  instance->m_dsPos.SetExtrapolationState(1);
  bool reliable = false;
  for (uint64_t pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(Pass(*instance, 1010 + pass, &reliable), 2u) << pass;  // unchanged, well within the shortest interval
    EXPECT_TRUE(reliable);
  }
  EXPECT_EQ(instance->m_dsPos.GetExtrapolationState(), 0);
  EXPECT_EQ(Pass(*instance, 1020), 0u);
}

TEST_F(ExtrapolationTest, AWholeObjectCarriesState1AndForcesTheMastersNextThreePassesToEveryStation) {
  zyn::NetInstance* instance = SentOnce(1.0f, 1000);
  Corvane::Buffer buffer;
  Corvane::ByteStream stream(&buffer);
  Class().GetDataSetDescriptor(kPosIndex)->WriteForStation(*instance, instance->m_dsPos, kPosIndex, stream, Time{1001});
  const std::vector<uint8_t> bytes = test::StreamBytes(stream);
  ASSERT_EQ(bytes.size(), 1u + 21u);  // presence, then the sample with no trailing byte
  EXPECT_EQ(bytes[0], 0x01);
  EXPECT_EQ(bytes[9], 0x01);  // the state byte
  EXPECT_EQ(instance->m_dsPos.GetExtrapolationState(), 1);
  bool reliable = false;
  for (uint64_t pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(Pass(*instance, 1002 + pass, &reliable), 2u);
    EXPECT_TRUE(reliable);
  }
  EXPECT_EQ(Pass(*instance, 1005), 0u);
}

TEST_F(ExtrapolationTest, WithTolerance0AChangeWaitsForTheShortestIntervalAndKeepAlivesStopAfterThreeInARow) {
  // The start policy: 2000 ms longest, 150 ms shortest.
  zyn::NetInstance* instance = SentOnce(1.0f, 10000);
  bool reliable = true;
  SetPos(*instance, 1.01f);
  // Only a pass that sent counts among the updates that triggered messages.
  const uint32_t counted = Pos::Statistics().GetUpdates()->GetTotal();
  EXPECT_EQ(Pass(*instance, 10149), 0u);
  EXPECT_EQ(Pos::Statistics().GetUpdates()->GetTotal(), counted);
  EXPECT_EQ(Pass(*instance, 10150, &reliable), 2u);
  EXPECT_EQ(Pos::Statistics().GetUpdates()->GetTotal(), counted + 1);
  EXPECT_FALSE(reliable);
  // The model goes on along the change; a position that stays off that line goes out, and
  // two equal samples hold the model still.
  EXPECT_EQ(Pass(*instance, 10300, &reliable), 2u);
  EXPECT_FALSE(reliable);
  // Unchanged: only after more than the longest interval, and forced.
  EXPECT_EQ(Pass(*instance, 12300), 0u);
  uint64_t time = 12301;
  for (int keepAlive = 0; keepAlive < 3; ++keepAlive, time += 2001) {
    EXPECT_EQ(Pass(*instance, time, &reliable), 2u) << keepAlive;
    EXPECT_TRUE(reliable);
  }
  EXPECT_EQ(Pass(*instance, time), 0u);  // three forced in a row
  SetPos(*instance, 2.0f);
  EXPECT_EQ(Pass(*instance, time + 1, &reliable), 2u);
  EXPECT_FALSE(reliable);
  EXPECT_EQ(Pass(*instance, time + 151, &reliable), 2u);
  EXPECT_EQ(Pass(*instance, time + 151 + 2001, &reliable), 2u);  // keep-alives again
  EXPECT_TRUE(reliable);
}

// A master that took an object over keeps the converging segments of the samples it had
// received: a pass judges against such a segment while it holds, and once it has run out
// against the samples' own line it gives way to, not against the segment's continuation.
TEST_F(ExtrapolationTest, AMastersConvergingSegmentIsJudgedWhileItHoldsAndGivesWayOnceItRanOut) {
  zyn::NetInstance* instance = Settled();
  Corvane::PHBDRModel& own = instance->m_dsPos.GetModel();
  const float first[] = {0.0f, 0.0f, 0.0f};
  const float second[] = {10.0f, 0.0f, 0.0f};
  own.AddSample(Time{1000}, first, true, Corvane::UpdateKind::kReset, Time{1000}, Pos::Parameters());
  own.AddSample(Time{1100}, second, true, Corvane::UpdateKind::kOrdinary, Time{1100}, Pos::Parameters());
  ASSERT_EQ(own.GetChannel(0).endTime.value, 1350u);

  SetPos(*instance, own.GetChannel(0).SegmentAt(Time{1250}));
  EXPECT_EQ(Pass(*instance, 1250), 0u) << "on the converging segment";
  EXPECT_EQ(own.GetChannel(0).endTime.value, 1350u) << "a segment that holds stays";

  Corvane::PHBDRModel line = own;
  float onLine[3] = {};
  line.ValuesAt(Time{1400}, onLine, Pos::Parameters());
  ASSERT_FALSE(own.SegmentsOpenAt(Time{1400}, 3));
  ASSERT_NE(onLine[0], own.GetChannel(0).SegmentAt(Time{1400})) << "the run-out segment goes elsewhere";
  SetPos(*instance, onLine[0]);
  EXPECT_EQ(Pass(*instance, 1400), 0u) << "on the samples' line";
  EXPECT_TRUE(own.SegmentsOpenAt(Time{1400}, 3));
  EXPECT_FLOAT_EQ(own.OpenSquaredDistanceOf(onLine, Time{1400}, 3), 0.0f);
  SetPos(*instance, onLine[0] + 1.0f);
  EXPECT_EQ(Pass(*instance, 1400), 2u) << "off it";
}

TEST_F(ExtrapolationTest, OnlyADistanceTolerancePutsAModelBesideEveryStation) {
  zyn::NetInstance* instance = Settled();
  Pos::Tolerance().SetConstant(0.5f);
  SetPos(*instance, 1.0f);
  EXPECT_EQ(Pass(*instance, 1000), 2u);
  SetPos(*instance, 1.2f);  // a squared distance within 0.5² of the model
  EXPECT_EQ(Pass(*instance, 2000), 0u);
  SetPos(*instance, 1.6f);
  EXPECT_EQ(Pass(*instance, 3000), 2u);  // every station of the set
  EXPECT_EQ(instance->m_dsPos.GetStationModelCount(), 0u);

  Pos::Tolerance().Set(0.5f, 1.0f, 0.0f, Corvane::ExtrapolationTolerance::kNoMaximum);
  EXPECT_EQ(Pass(*instance, 4000), 2u);  // new models have no sample: both stations pass
  EXPECT_EQ(instance->m_dsPos.GetStationModelCount(), 2u);
  ASSERT_NE(instance->m_dsPos.FindStationModel(objects_test::StationHandle(2)), nullptr);
  EXPECT_EQ(instance->m_dsPos.FindStationModel(objects_test::StationHandle(2))->GetLastSampleTime().value, 4000u);
  // The stations' observers do not resolve: each is judged at the default distance, 0.
  SetPos(*instance, 1.4f);
  EXPECT_EQ(Pass(*instance, 5000), 0u);
  SetPos(*instance, 2.2f);
  EXPECT_EQ(Pass(*instance, 6000), 2u);
}

TEST_F(ExtrapolationTest, TheHousekeepingDropsTheModelsOfStationsThatLeftAndAllOfThemOnAChangeOfMaster) {
  zyn::NetInstance* instance = Settled();
  Pos::Tolerance().Set(1.0f, 1.0f, 1.0f, 2.0f);
  SetPos(*instance, 1.0f);
  EXPECT_EQ(Pass(*instance, 1000), 2u);
  ASSERT_EQ(instance->m_dsPos.GetStationModelCount(), 2u);
  Corvane::ChangeDupSetOperation leave(instance, objects_test::StationHandle(3), false, 0, false);
  Corvane::ExecuteOperation(*instance, leave);
  Corvane::UpdateDataSetOperation update(instance, world.local, false, kPosIndex, nullptr);
  instance->DataSetOperationHook(update, Corvane::kHookBefore);
  EXPECT_EQ(instance->m_dsPos.GetStationModelCount(), 1u);
  EXPECT_EQ(instance->m_dsPos.FindStationModel(objects_test::StationHandle(3)), nullptr);
  Corvane::ChangeMasterStationOperation change(instance, world.local, objects_test::StationHandle(2),
                                               Corvane::MasterStationRef(world.local, 3), {}, 0);
  instance->DataSetOperationHook(change, Corvane::kHookBefore);
  EXPECT_EQ(instance->m_dsPos.GetStationModelCount(), 0u);
}

TEST_F(ExtrapolationTest, ADuplicasFieldsFollowItsModelOnlyWhenRefreshedAndACutSampleIsIgnored) {
  zyn::NetInstance* duplica = Duplica();
  SetPos(*duplica, 9.0f);
  const std::vector<uint8_t> sample = {0xB8, 0x0B, 0, 0, 0, 0, 0, 0,  // time 3000
                                       0x00,                          // state
                                       0x00, 0x00, 0x80, 0x3F,        // 1.0
                                       0x00, 0x00, 0x00, 0x40,        // 2.0
                                       0x00, 0x00, 0x40, 0x40,        // 3.0
                                       0x00};                         // the byte after, unread
  Corvane::Buffer buffer;
  Corvane::ByteStream stream(&buffer);
  test::FillStream(stream, sample);
  EXPECT_TRUE(Class().ReadDataSet(*duplica, stream, kPosIndex));
  EXPECT_EQ(stream.GetPosition(), sample.size() - 1);
  EXPECT_EQ(duplica->m_dsPos.m_x, 9.0f);
  EXPECT_TRUE(Class().RefreshDataSets(*duplica, &duplica->m_dsPos, Time{3100}));
  EXPECT_EQ(duplica->m_dsPos.m_x, 1.0f);
  EXPECT_EQ(duplica->m_dsPos.m_y, 2.0f);
  EXPECT_EQ(duplica->m_dsPos.m_z, 3.0f);

  // Cut before the time, the state byte or the last field: ignored, the model unchanged.
  for (size_t length : {size_t{4}, size_t{8}, size_t{9}, size_t{20}}) {
    SCOPED_TRACE(length);
    Corvane::Buffer cutBuffer;
    Corvane::ByteStream cut(&cutBuffer);
    std::vector<uint8_t> bytes(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(length));
    bytes[0] = 0x00;  // another time, were it read
    test::FillStream(cut, bytes);
    EXPECT_FALSE(Class().ReadDataSet(*duplica, cut, kPosIndex));
    EXPECT_EQ(duplica->m_dsPos.GetModel().GetLastSampleTime().value, 3000u);
  }
  // Refreshing every dataset goes through the three extrapolated ones.
  SetPos(*duplica, 9.0f);
  Class().RefreshDataSets(*duplica, nullptr, Time{3200});
  EXPECT_EQ(duplica->m_dsPos.m_x, 1.0f);
  EXPECT_FALSE(Class().RefreshDataSets(*duplica, &duplica->m_dsBirth, Time{3200}));
  duplica->DeleteMain();
}

TEST(ExtrapolationToleranceTest, CoefficientsAreThoseOfTheSquareAndTheMaximumIsSquared) {
  Corvane::ExtrapolationTolerance tolerance;
  EXPECT_EQ(tolerance.GetDegree(), 0);
  EXPECT_EQ(tolerance.Evaluate(Corvane::ExtrapolationTolerance::kNoDistance), 0.0f);
  tolerance.SetConstant(15.0f);
  EXPECT_EQ(tolerance.GetCoefficient(0), 225.0f);
  EXPECT_EQ(tolerance.GetDegree(), 0);
  EXPECT_FALSE(tolerance.DependsOnDistance());
  EXPECT_EQ(tolerance.Evaluate(100.0f), 225.0f);

  struct Case {
    float a, b, c, maximum;
    int32_t degree;
    float atTwo;  // (a + 2b + 4c)², capped
  };
  const Case cases[] = {
      {1.0f, 2.0f, 0.0f, -1.0f, 2, 25.0f},
      {1.0f, 0.0f, 1.0f, -1.0f, 4, 25.0f},
      {1.0f, 1.0f, 1.0f, 3.0f, 4, 9.0f},
      {0.0f, 0.0f, 0.0f, -1.0f, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degree);
    tolerance.Set(c.a, c.b, c.c, c.maximum);
    EXPECT_EQ(tolerance.GetDegree(), c.degree);
    EXPECT_EQ(tolerance.DependsOnDistance(), c.degree >= 2);
    EXPECT_FLOAT_EQ(tolerance.Evaluate(2.0f), c.atTwo);
    EXPECT_EQ(tolerance.GetMaximum(), c.maximum == -1.0f ? -1.0f : c.maximum * c.maximum);
  }
  // The default distance (0) stands in for -1.
  tolerance.Set(2.0f, 1.0f, 0.0f, -1.0f);
  EXPECT_EQ(tolerance.Evaluate(-1.0f), 4.0f);
}

TEST(PHBDRModelTest, TheStateStepGivesThreeForcedPassesForOneAndOneThreeTimeUpdateFor129) {
  const uint8_t table[][2] = {{0, 0},   {1, 4},   {3, 4},   {4, 5},   {132, 5}, {2, 0},
                              {5, 0},   {129, 132}, {131, 132}, {7, 7}, {200, 200}};
  for (const auto& row : table) EXPECT_EQ(Corvane::PHBDRModel::StepState(row[0]), row[1]) << int{row[0]};
}

}  // namespace
