// 4,096 three-channel dead-reckoning models of duplicas fed irregular samples (50 to 300 ms
// apart, some arriving late inside the window, some stops and resets) and read every 33 ms
// for 60 s of session clock, beside a plain reference written here: fixed arrays, a linear
// prediction from the last two samples and the same 250 to 1000 ms blend from the value
// shown. Counters: samples added, values read, and the largest difference between the two
// paths' values over the whole run.
//
// Samples are handed over in delivery order, as a receive path sees them, so the run
// streams through them instead of looking into every model's own list each frame. Each
// side runs once untimed before it is measured, rebuilds its state outside the clock, and
// both sides' repetitions are interleaved so that a change in the machine's load falls on
// both alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/net/extrapolation/PHBDRModel.h"

namespace {

/// The run's model count; the reference's arrays hold the most.
constexpr uint32_t kModels = 4096;
constexpr uint32_t kSmokeModels = 256;
constexpr uint32_t kChannels = 3;
constexpr uint64_t kFrameMs = 33;
constexpr uint64_t kRunMs = 60000;
constexpr uint64_t kStartMs = 1000;
constexpr uint32_t kShortestGap = 50;
constexpr uint32_t kLongestGap = 300;
constexpr uint32_t kLatencyMs = 40;
// Out of 100 samples: late ones, stops and resets.
constexpr uint32_t kLatePercent = 6;
constexpr uint32_t kStopPercent = 3;
constexpr uint32_t kResetPercent = 2;
constexpr float kMinConverge = 250.0f;
constexpr float kMaxConverge = 1000.0f;
/// Repetitions of each case, interleaved with the other side's.
constexpr int kRepetitions = 5;

struct Sample {
  uint64_t time;
  uint64_t delivery;
  float values[kChannels];
  uint8_t kind;
  uint32_t model;
};

/// A fixed pseudo-random stream, the same in every run.
struct Random {
  uint64_t state;
  uint32_t Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33);
  }
  uint32_t Below(uint32_t n) { return Next() % n; }
  float Signed() { return static_cast<float>(Below(2001)) / 1000.0f - 1.0f; }
};

/// Every model's samples, models one after the other, each model's in delivery order.
std::vector<Sample> MakeSamples() {
  std::vector<Sample> made;
  Random random{12345};
  for (uint32_t model = 0; model < kModels; ++model) {
    float position[kChannels] = {random.Signed() * 100, random.Signed() * 100, random.Signed() * 100};
    float velocity[kChannels] = {random.Signed() * 0.01f, random.Signed() * 0.01f, random.Signed() * 0.01f};
    uint64_t previous = 0;
    uint64_t last = kStartMs + random.Below(kLongestGap);
    uint64_t delivered = 0;
    Sample start{last, last + kLatencyMs, {position[0], position[1], position[2]}, Corvane::UpdateKind::kReset, model};
    made.push_back(start);
    delivered = start.delivery;
    while (last < kStartMs + kRunMs) {
      const uint32_t roll = random.Below(100);
      const uint32_t gapToLast = previous != 0 ? static_cast<uint32_t>(last - previous) : 0;
      if (roll < kLatePercent && gapToLast >= 2) {
        // Between the two newest: the reference's previous sample, the model's middle one.
        const uint64_t time = last - 1 - random.Below(gapToLast - 1);
        Sample late{time, delivered, {}, Corvane::UpdateKind::kOrdinary, model};
        for (uint32_t c = 0; c < kChannels; ++c) late.values[c] = position[c] - velocity[c] * static_cast<float>(last - time);
        made.push_back(late);
        previous = time;
        continue;
      }
      const uint64_t time = last + kShortestGap + random.Below(kLongestGap - kShortestGap + 1);
      for (uint32_t c = 0; c < kChannels; ++c) {
        velocity[c] += random.Signed() * 0.002f;
        position[c] += velocity[c] * static_cast<float>(time - last);
      }
      uint8_t kind = Corvane::UpdateKind::kOrdinary;
      if (roll < kLatePercent + kStopPercent) {
        kind = Corvane::UpdateKind::kStop;
      } else if (roll < kLatePercent + kStopPercent + kResetPercent) {
        kind = Corvane::UpdateKind::kReset;
        for (uint32_t c = 0; c < kChannels; ++c) position[c] += random.Signed() * 50.0f;
      }
      delivered = std::max(delivered, time + random.Below(kLatencyMs));
      made.push_back({time, delivered, {position[0], position[1], position[2]}, kind, model});
      previous = kind == Corvane::UpdateKind::kOrdinary ? last : 0;
      last = time;
    }
  }
  return made;
}

/// The samples of the first `models` models in the order they are delivered: by delivery
/// time, each model's in its own order.
const std::vector<Sample>& Deliveries(uint32_t models) {
  static std::map<uint32_t, std::vector<Sample>> made;
  std::vector<Sample>& deliveries = made[models];
  if (deliveries.empty()) {
    static const std::vector<Sample> all = MakeSamples();
    for (const Sample& sample : all) {
      if (sample.model < models) deliveries.push_back(sample);
    }
    std::stable_sort(deliveries.begin(), deliveries.end(),
                     [](const Sample& a, const Sample& b) { return a.delivery < b.delivery; });
  }
  return deliveries;
}

/// The plain reference: per model the last two samples and one line per channel, in arrays.
class PlainReference {
 public:
  PlainReference() { Reset(); }
  void Reset() {
    std::fill(std::begin(lastTime_), std::end(lastTime_), 0);
    std::fill(std::begin(previousTime_), std::end(previousTime_), 0);
  }

  void Add(uint32_t m, const Sample& sample, uint64_t now) {
    const uint64_t t = sample.time;
    if (sample.kind == Corvane::UpdateKind::kReset || lastTime_[m] == 0) {
      previousTime_[m] = t;
      lastTime_[m] = t;
      for (uint32_t c = 0; c < kChannels; ++c) {
        previous_[m][c] = last_[m][c] = sample.values[c];
        Line(m, c) = {sample.values[c], 0.0f, t, 0};
      }
      return;
    }
    float shown[kChannels];
    for (uint32_t c = 0; c < kChannels; ++c) shown[c] = Evaluate(m, c, now);
    float gap;
    if (sample.kind == Corvane::UpdateKind::kStop) {
      previousTime_[m] = lastTime_[m] = t;
      for (uint32_t c = 0; c < kChannels; ++c) previous_[m][c] = last_[m][c] = sample.values[c];
      gap = 0.0f;
    } else if (t > lastTime_[m]) {
      previousTime_[m] = lastTime_[m];
      lastTime_[m] = t;
      for (uint32_t c = 0; c < kChannels; ++c) {
        previous_[m][c] = last_[m][c];
        last_[m][c] = sample.values[c];
      }
      gap = static_cast<float>(t - previousTime_[m]);
    } else {
      previousTime_[m] = t;
      for (uint32_t c = 0; c < kChannels; ++c) previous_[m][c] = sample.values[c];
      gap = static_cast<float>(lastTime_[m] - t);
    }
    const float span = std::clamp(gap, kMinConverge, kMaxConverge);
    const uint64_t end = now + static_cast<uint64_t>(span);
    for (uint32_t c = 0; c < kChannels; ++c) {
      const Segment direct = Direct(m, c);
      const float target = direct.base + direct.velocity * static_cast<float>(static_cast<int64_t>(end - direct.baseTime));
      Line(m, c) = {shown[c], (target - shown[c]) / span, now, end};
    }
  }

  float Read(uint32_t m, uint32_t c, uint64_t t) {
    if (Line(m, c).end != 0 && t >= Line(m, c).end) Line(m, c) = Direct(m, c);
    return Evaluate(m, c, t);
  }

 private:
  struct Segment {
    float base;
    float velocity;
    uint64_t baseTime;
    uint64_t end;
  };
  Segment& Line(uint32_t m, uint32_t c) { return lines_[m * kChannels + c]; }
  float Evaluate(uint32_t m, uint32_t c, uint64_t t) {
    const Segment& line = Line(m, c);
    return line.base + line.velocity * static_cast<float>(static_cast<int64_t>(t - line.baseTime));
  }
  Segment Direct(uint32_t m, uint32_t c) const {
    const uint64_t gap = lastTime_[m] - previousTime_[m];
    if (gap == 0 || last_[m][c] == previous_[m][c]) return {last_[m][c], 0.0f, lastTime_[m], 0};
    return {last_[m][c], (last_[m][c] - previous_[m][c]) / static_cast<float>(gap), lastTime_[m], 0};
  }

  uint64_t lastTime_[kModels];
  uint64_t previousTime_[kModels];
  float last_[kModels][kChannels];
  float previous_[kModels][kChannels];
  Segment lines_[kModels * kChannels];
};

struct RunCounts {
  uint64_t samples = 0;
  uint64_t reads = 0;
  uint32_t checksum = 0;
};

/// One run of the whole clock over the first `models` models through `add` and `read`;
/// `seen` gets each value read. Each frame adds the samples delivered by then, then reads
/// every model that has received one.
template <typename Add, typename Read, typename Seen>
RunCounts Run(uint32_t models, Add add, Read read, Seen seen) {
  const std::vector<Sample>& deliveries = Deliveries(models);
  // Locals, not the returned record, and the values summed by their bits: both sides keep
  // them in registers whatever the paths call (no float register survives a call), so the
  // sum costs each side the same.
  uint64_t samples = 0;
  uint64_t reads = 0;
  uint32_t checksum = 0;
  std::vector<uint8_t> received(models, 0);
  size_t next = 0;
  for (uint64_t now = kStartMs; now <= kStartMs + kRunMs; now += kFrameMs) {
    for (; next < deliveries.size() && deliveries[next].delivery <= now; ++next) {
      const Sample& sample = deliveries[next];
      add(sample.model, sample, now);
      received[sample.model] = 1;
      ++samples;
    }
    for (uint32_t m = 0; m < models; ++m) {
      if (received[m] == 0) continue;
      float values[kChannels];
      read(m, now, values);
      for (uint32_t c = 0; c < kChannels; ++c) {
        seen(m, c, now, values[c]);
        checksum += std::bit_cast<uint32_t>(values[c]);
      }
      reads += kChannels;
    }
  }
  return {samples, reads, checksum};
}

/// The largest difference between the two paths over one run of `count` models.
float LargestDifference(uint32_t count) {
  std::vector<Corvane::PHBDRModel> models(count, Corvane::PHBDRModel(kChannels));
  auto reference = std::make_unique<PlainReference>();
  const Corvane::PHBDRParams params;
  float worst = 0.0f;
  Run(
        count,
        [&](uint32_t m, const Sample& s, uint64_t now) {
          models[m].AddSample(Corvane::Time{s.time}, s.values, true, s.kind, Corvane::Time{now}, params);
          reference->Add(m, s, now);
        },
        [&](uint32_t m, uint64_t now, float* values) { models[m].ValuesOf(Corvane::Time{now}, values, params, kChannels); },
        [&](uint32_t m, uint32_t c, uint64_t now, float value) {
          worst = std::max(worst, std::fabs(value - reference->Read(m, c, now)));
        });
  return worst;
}

void Report(benchmark::State& state, const RunCounts& counts, uint32_t count) {
  state.counters["samples_added"] = static_cast<double>(counts.samples);
  state.counters["values_read"] = static_cast<double>(counts.reads);
  state.counters["largest_difference"] = LargestDifference(count);
}

/// Runs one side: `reset` (untimed) before each run, one untimed run first to warm the
/// caches and the allocator, then the timed runs.
template <typename Reset, typename Add, typename Read>
void Measure(benchmark::State& state, Reset reset, Add add, Read read) {
  const uint32_t count = static_cast<uint32_t>(state.range(0));
  Deliveries(count);
  const auto run = [&] { return Run(count, add, read, [](uint32_t, uint32_t, uint64_t, float) {}); };
  reset(count);
  RunCounts counts = run();
  for (auto _ : state) {
    state.PauseTiming();
    reset(count);
    state.ResumeTiming();
    counts = run();
    benchmark::DoNotOptimize(counts.checksum);
  }
  Report(state, counts, count);
}

void BM_DeadReckoningModels(benchmark::State& state) {
  const Corvane::PHBDRParams params;
  std::vector<Corvane::PHBDRModel> models;
  Measure(
      state, [&](uint32_t count) { models.assign(count, Corvane::PHBDRModel(kChannels)); },
      [&](uint32_t m, const Sample& s, uint64_t now) {
        models[m].AddSample(Corvane::Time{s.time}, s.values, true, s.kind, Corvane::Time{now}, params);
      },
      [&](uint32_t m, uint64_t now, float* values) { models[m].ValuesOf(Corvane::Time{now}, values, params, kChannels); });
}
BENCHMARK(BM_DeadReckoningModels)
    ->Arg(kModels)
    ->Arg(kSmokeModels)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMillisecond);

void BM_PlainReference(benchmark::State& state) {
  auto reference = std::make_unique<PlainReference>();
  Measure(
      state, [&](uint32_t) { reference->Reset(); },
      [&](uint32_t m, const Sample& s, uint64_t now) { reference->Add(m, s, now); },
      [&](uint32_t m, uint64_t now, float* values) {
        for (uint32_t c = 0; c < kChannels; ++c) values[c] = reference->Read(m, c, now);
      });
}
BENCHMARK(BM_PlainReference)->Arg(kModels)->Arg(kSmokeModels)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);

}  // namespace

// The two sides' repetitions run interleaved unless the command line says otherwise.
int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
