// The station models of an extrapolated dataset: stations in step share one model, and any
// sequence of passes leaves each station's model as a model of its own would be (a pass that
// treats stations differently, a newcomer, a station that left), checked against plain
// per-station models fed the same outcomes.

#include "game/net/extrapolation/StationModelTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/random/Random.h"
#include "game/net/extrapolation/PHBDRModel.h"
#include "net/kit/objects/DOHandle.h"

namespace station_model_table_test {

using Corvane::DOHandle;
using Corvane::PHBDRModel;
using Corvane::PHBDRParams;
using Corvane::StationModelTable;
using Corvane::StationOutcome;
using Corvane::Time;

constexpr uint32_t kChannels = 2;

struct Model : PHBDRModel {
  Model() : PHBDRModel(kChannels) {}
};

DOHandle ReceiverHandle(uint32_t id) { return DOHandle::Make(1, id); }

/// The table beside one plain model per station, fed the same passes.
class Stations {
 public:
  /// A pass over `members` (in walk order) with one outcome each, at `time`.
  void Pass(const std::vector<uint32_t>& members, const std::vector<StationOutcome>& outcomes, uint64_t time) {
    const float values[kChannels] = {static_cast<float>(time) * 0.5f, -static_cast<float>(time)};
    const auto apply = [&](PHBDRModel& model, bool forced) {
      model.AddSample(Time{time}, values, false, 0, Time{time}, params_);
      model.MarkSent(forced);
    };
    for (uint32_t slot = 0; slot < members.size(); ++slot) table.Judged(ReceiverHandle(members[slot]), slot);
    table.Settle(outcomes, apply);
    for (uint32_t slot = 0; slot < members.size(); ++slot) {
      Model& own = OwnModel(members[slot]);
      if (outcomes[slot] != StationOutcome::kUntouched) apply(own, outcomes[slot] == StationOutcome::kSentForced);
    }
  }
  void Leave(uint32_t id) {
    table.KeepOnly([&](DOHandle station) { return station != ReceiverHandle(id); });
    for (size_t i = 0; i < ids_.size(); ++i)
      if (ids_[i] == id) {
        ids_.erase(ids_.begin() + static_cast<ptrdiff_t>(i));
        own_.erase(own_.begin() + static_cast<ptrdiff_t>(i));
      }
  }
  /// Every station's model says what its own says, at `time`.
  void ExpectInStep(uint64_t time) {
    ASSERT_EQ(table.Count(), ids_.size());
    for (size_t i = 0; i < ids_.size(); ++i) {
      const Model* shared = table.Find(ReceiverHandle(ids_[i]));
      ASSERT_NE(shared, nullptr) << ids_[i];
      Model copy = *shared;
      EXPECT_EQ(copy.GetLastSampleTime().value, own_[i].GetLastSampleTime().value) << ids_[i];
      EXPECT_EQ(copy.GetSentBits(), own_[i].GetSentBits()) << ids_[i];
      float got[kChannels] = {};
      float expected[kChannels] = {};
      Model own = own_[i];
      copy.ValuesAt(Time{time}, got, params_);
      own.ValuesAt(Time{time}, expected, params_);
      for (uint32_t c = 0; c < kChannels; ++c) EXPECT_EQ(got[c], expected[c]) << ids_[i] << " channel " << c;
    }
  }

  StationModelTable<Model> table;

 private:
  Model& OwnModel(uint32_t id) {
    for (size_t i = 0; i < ids_.size(); ++i)
      if (ids_[i] == id) return own_[i];
    ids_.push_back(id);
    own_.emplace_back();
    return own_.back();
  }

  PHBDRParams params_;
  std::vector<uint32_t> ids_;
  std::vector<Model> own_;
};

TEST(StationModelTableTest, StationsSentTheSameShareOneModelUntilAPassTreatsThemDifferently) {
  Stations s;
  const std::vector<uint32_t> members = {2, 3, 4};
  s.Pass(members, {StationOutcome::kSentForced, StationOutcome::kSentForced, StationOutcome::kSentForced}, 100);
  s.Pass(members, {StationOutcome::kUntouched, StationOutcome::kUntouched, StationOutcome::kUntouched}, 150);
  s.Pass(members, {StationOutcome::kSent, StationOutcome::kSent, StationOutcome::kSent}, 300);
  EXPECT_TRUE(s.table.IsShared(*s.table.Find(ReceiverHandle(2))));
  EXPECT_EQ(s.table.Find(ReceiverHandle(2)), s.table.Find(ReceiverHandle(4))) << "one model for all";
  s.ExpectInStep(400);

  // A keep-alive found at the second station forces the rest of the pass.
  s.Pass(members, {StationOutcome::kSent, StationOutcome::kSentForced, StationOutcome::kSentForced}, 2500);
  EXPECT_NE(s.table.Find(ReceiverHandle(2)), s.table.Find(ReceiverHandle(3)));
  s.ExpectInStep(2600);
  s.Pass(members, {StationOutcome::kUntouched, StationOutcome::kSent, StationOutcome::kUntouched}, 2700);
  s.ExpectInStep(2800);
}

TEST(StationModelTableTest, ANewcomerOrAStationLeftOutOfAPassGetsAModelOfItsOwn) {
  Stations fresh;
  fresh.Pass({2}, {StationOutcome::kUntouched}, 100);
  fresh.Pass({2, 3}, {StationOutcome::kSent, StationOutcome::kSent}, 200);
  EXPECT_TRUE(fresh.table.IsShared(*fresh.table.Find(ReceiverHandle(3)))) << "both had nothing before";
  fresh.ExpectInStep(300);

  Stations late;
  late.Pass({2, 3}, {StationOutcome::kSent, StationOutcome::kSent}, 100);
  late.Pass({2, 3, 4}, {StationOutcome::kSent, StationOutcome::kSent, StationOutcome::kSent}, 400);
  EXPECT_FALSE(late.table.IsShared(*late.table.Find(ReceiverHandle(4)))) << "the newcomer lacks the first sample";
  late.ExpectInStep(500);

  // A station the pass did not walk (it left the set before the housekeeping ran).
  Stations missed;
  missed.Pass({2, 3}, {StationOutcome::kSent, StationOutcome::kSent}, 100);
  missed.Pass({2}, {StationOutcome::kSent}, 400);
  missed.ExpectInStep(500);
  missed.Leave(3);
  missed.ExpectInStep(600);
  missed.Leave(2);
  EXPECT_TRUE(missed.table.IsEmpty());
}

TEST(StationModelTableTest, AnySequenceOfPassesLeavesEveryStationWithTheModelOfWhatItWasSent) {
  zyn::Random random{208, 0};
  for (int run = 0; run < 40; ++run) {
    Stations s;
    std::vector<uint32_t> members = {2, 3, 4, 5};
    uint64_t time = 100;
    for (int pass = 0; pass < 30; ++pass) {
      time += 50 + random.NextBelow(200);
      if (random.NextBelow(10) == 0 && members.size() > 1) {
        s.Leave(members.back());
        members.pop_back();
      } else if (random.NextBelow(10) == 0) {
        members.push_back(members.back() + 1);
      }
      // Mostly alike, as passes mostly are; now and then one station apart.
      const auto alike = static_cast<StationOutcome>(random.NextBelow(3));
      std::vector<StationOutcome> outcomes(members.size(), alike);
      if (random.NextBelow(4) == 0) outcomes[random.NextBelow(static_cast<uint32_t>(outcomes.size()))] = static_cast<StationOutcome>(random.NextBelow(3));
      s.Pass(members, outcomes, time);
      s.ExpectInStep(time + 40);
      if (HasFailure()) return;
    }
  }
}

}  // namespace station_model_table_test
