// 256 replicated instances, each with its position, rotation and minimal rotation moving
// every frame, put through one update pass per dataset per frame (33 ms of session time)
// to the 8 stations of their duplication sets through a counting outbox: once with a
// constant tolerance (degree 0: one decision per pass, no station models) and once with a
// tolerance of degree 4 (each station judged against a model of its own). Beside them a
// plain reference written here: per dataset and station the last two samples sent, a linear
// prediction from them, a threshold on the squared distance, the first three passes and the
// keep-alives forced, the same sample bytes written once per pass and counted per station.
// Counters: passes, samples sent unreliably and reliably, station models and bytes per frame.
// Every case runs the same frames: most samples go out in the first seconds (the forced
// passes of new datasets, the keep-alives), so counters per frame agree only over one span.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/net/instances/NetInstance.h"
#include "net/kit/calls/CallContext.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOEnvironment.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOOutbox.h"
#include "net/objects/builtin/Station.h"
#include "tests/support/ConnectedDOEnvironment.h"
#include "tests/support/DeclaredClasses.h"
#include "tests/support/DuplicaStations.h"
#include "tests/support/SilentOutbox.h"

namespace {

constexpr uint32_t kInstances = 256;
constexpr uint32_t kStations = 8;
constexpr uint32_t kDatasets = 3;
constexpr uint64_t kFrameMs = 33;
// 99 s of session time: the forced start, the keep-alives after it and the quiet that follows.
constexpr benchmark::IterationCount kFrames = 3000;
// NetObject's file runs at 39 in the game's order; NetInstance takes 45.
constexpr uint32_t kObjectFileCounter = 39;
constexpr uint32_t kInstanceFileCounter = 44;
constexpr uint32_t kInstanceClass = 45;
// The tolerances: a constant (a², degree 0) and (a + b·d + c·d²)² at the default distance 0.
constexpr float kToleranceA = 0.1f;
constexpr float kToleranceB = 0.01f;
constexpr float kToleranceC = 0.001f;
// How far each field moves per frame.
constexpr float kStep = 0.02f;
constexpr int16_t kRotationStep = 1;
constexpr uint32_t kSampleHeaderBytes = 9;
constexpr uint32_t kTrailerBytes = 1;
constexpr int64_t kShortestMs = 150;

struct Tally {
  uint64_t passes = 0;
  uint64_t unreliable = 0;
  uint64_t reliable = 0;
  uint64_t bytes = 0;
};

// Counts the updates each pass sends; everything else goes nowhere.
class CountingOutbox final : public test::SilentOutbox {
 public:
  explicit CountingOutbox(Tally& tally) : tally_(tally) {}
  void SendUpdate(Corvane::DOHandle, uint8_t, const Corvane::Buffer& fields, const Corvane::Selection& stations,
                  uint32_t flags) override {
    const uint32_t length = const_cast<Corvane::Buffer&>(fields).GetLength();
    ((flags & kSendReliable) != 0 ? tally_.reliable : tally_.unreliable) += stations.Size();
    tally_.bytes += uint64_t{length} * stations.Size();
  }

 private:
  Tally& tally_;
};

void Report(benchmark::State& state, const Tally& tally, uint64_t frames, uint64_t models) {
  state.counters["passes"] = static_cast<double>(tally.passes / frames);
  state.counters["unreliable"] = static_cast<double>(tally.unreliable) / static_cast<double>(frames);
  state.counters["reliable"] = static_cast<double>(tally.reliable) / static_cast<double>(frames);
  state.counters["station_models"] = static_cast<double>(models);
  state.counters["bytes"] = static_cast<double>(tally.bytes) / static_cast<double>(frames);
}

using Pos = Corvane::EDataSetTemplate<zyn::NetExtrapolatedPos>;
using Rot = Corvane::EDataSetTemplate<zyn::NetExtrapolatedRot>;
using RotMin = Corvane::EDataSetTemplate<zyn::NetExtrapolatedRotMin>;

void SetTolerances(bool distance) {
  for (Corvane::ExtrapolationTolerance* tolerance : {&Pos::Tolerance(), &Rot::Tolerance(), &RotMin::Tolerance()}) {
    if (distance)
      tolerance->Set(kToleranceA, kToleranceB, kToleranceC, Corvane::ExtrapolationTolerance::kNoMaximum);
    else
      tolerance->SetConstant(kToleranceA);
  }
}

void RunGenerated(benchmark::State& state, bool distance) {
  Corvane::SetThreadedMode(false);
  Tally tally;
  ::test::ConnectedDOEnvironment env;
  CountingOutbox outbox(tally);
  zyn::ScopedService<Corvane::DOEnvironment> useEnv(Corvane::DOEnvironmentSlot(), env);
  zyn::ScopedService<Corvane::DOOutbox> useOutbox(Corvane::DOOutboxSlot(), outbox);
  Corvane::_DOC_Station stationClass(Corvane::Station::kClassId);
  test::DeclaredClasses classes;
  classes.InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kObjectFileCounter);
  classes.InitFileAt(Corvane::GetNetInstance_DDLDeclarations(), kInstanceFileCounter);
  SetTolerances(distance);
  {
    Corvane::DOCore core;
    const Corvane::DOHandle local = Corvane::DOHandle::Make(Corvane::Station::kClassId, 1);
    core.SetLocalStation(local);
    const std::vector<Corvane::DuplicatedObject*> stations = ::test::AddDuplicaStations(kStations);
    std::vector<zyn::NetInstance*> instances;
    for (uint32_t i = 0; i < kInstances; ++i) {
      auto* instance =
          static_cast<zyn::NetInstance*>(Corvane::DuplicatedObject::CreateWithID(local, kInstanceClass, i + 1));
      instance->Publish(0);
      for (Corvane::DuplicatedObject* station : stations) instance->GetDuplicationSet().Add(*station);
      instance->m_dsPos.m_x = instance->m_dsPos.m_y = instance->m_dsPos.m_z = static_cast<float>(i);
      instance->m_dsRotMin.m_z = 0.0f;
      instances.push_back(instance);
    }
    uint64_t time = 1;
    uint64_t frames = 0;
    for (auto _ : state) {
      time += kFrameMs;
      for (zyn::NetInstance* instance : instances) {
        instance->m_dsPos.m_x += kStep;
        instance->m_dsPos.m_z -= kStep;
        instance->m_dsRot.m_z = static_cast<int16_t>(instance->m_dsRot.m_z + kRotationStep);
        instance->m_dsRotMin.m_z += kStep;
        for (Corvane::DataSet* dataset : {static_cast<Corvane::DataSet*>(&instance->m_dsPos),
                                          static_cast<Corvane::DataSet*>(&instance->m_dsRot),
                                          static_cast<Corvane::DataSet*>(&instance->m_dsRotMin)})
          instance->UpdateDataSet(dataset, Corvane::Time{time});
        tally.passes += kDatasets;
      }
      ++frames;
    }
    uint64_t models = 0;
    for (zyn::NetInstance* instance : instances)
      models += instance->m_dsPos.GetStationModelCount() + instance->m_dsRot.GetStationModelCount() +
                instance->m_dsRotMin.GetStationModelCount();
    Report(state, tally, frames, models);
    for (zyn::NetInstance* instance : instances) instance->Delete();
    for (Corvane::DuplicatedObject* station : stations) station->DeleteMain();
  }
  SetTolerances(false);
  Pos::Tolerance() = Corvane::ExtrapolationTolerance();
  Rot::Tolerance() = Corvane::ExtrapolationTolerance();
  RotMin::Tolerance() = Corvane::ExtrapolationTolerance();
}

void BM_GeneratedConstantTolerance(benchmark::State& state) { RunGenerated(state, false); }
void BM_GeneratedDistanceTolerance(benchmark::State& state) { RunGenerated(state, true); }

// The reference: the last two samples sent, per dataset and (with distance) per station.
struct PlainSent {
  std::array<float, 3> values{};
  std::array<float, 3> previous{};
  uint64_t time = 0;
  uint64_t previousTime = 0;
  uint32_t count = 0;
  uint32_t forcedBits = 0;

  float Predict(uint32_t c, uint64_t at) const {
    if (count < 2 || time == previousTime) return values[c];
    const float slope = (values[c] - previous[c]) / static_cast<float>(time - previousTime);
    return values[c] + slope * static_cast<float>(static_cast<int64_t>(at - time));
  }
  void Add(const std::array<float, 3>& fields, uint64_t at, bool forced) {
    previous = count == 0 ? fields : values;
    previousTime = count == 0 ? at : time;
    values = fields;
    time = at;
    ++count;
    forcedBits = (forcedBits << 1) | (forced ? 1u : 0u);
  }
};
struct PlainDataset {
  std::array<float, 3> fields{};
  uint32_t channels = 0;
  uint32_t fieldBytes = 0;
  // A new dataset's first sample is a reset: it and the two after it are forced.
  uint32_t forcedPasses = 3;
  PlainSent own;
  std::array<PlainSent, kStations> stations{};
};

constexpr int64_t kLongestMs = 2000;
constexpr uint32_t kLastThree = 0x7;

enum class PlainDecision { kNone, kSend, kForce };

PlainDecision PlainDue(const PlainSent& sent, const PlainDataset& dataset, uint64_t time, float threshold) {
  if (sent.count == 0) return PlainDecision::kSend;
  const int64_t since = static_cast<int64_t>(time - sent.time);
  if (since >= kShortestMs) {
    float error = 0.0f;
    for (uint32_t c = 0; c < dataset.channels; ++c) {
      const float off = dataset.fields[c] - sent.Predict(c, time);
      error += off * off;
    }
    if (error > threshold) return PlainDecision::kSend;
  }
  if (since > kLongestMs && (sent.forcedBits & kLastThree) != kLastThree) return PlainDecision::kForce;
  return PlainDecision::kNone;
}

uint32_t PlainWrite(std::vector<uint8_t>& out, const PlainDataset& dataset, uint64_t time) {
  out.clear();
  out.resize(kSampleHeaderBytes + dataset.fieldBytes + kTrailerBytes);
  std::memcpy(out.data(), &time, sizeof(time));
  out[8] = 0;
  uint8_t* at = out.data() + kSampleHeaderBytes;
  for (uint32_t c = 0; c < dataset.channels; ++c) {
    if (dataset.fieldBytes == dataset.channels * sizeof(int16_t)) {
      const auto value = static_cast<int16_t>(dataset.fields[c]);
      std::memcpy(at, &value, sizeof(value));
      at += sizeof(value);
    } else {
      std::memcpy(at, &dataset.fields[c], sizeof(float));
      at += sizeof(float);
    }
  }
  out.back() = 0;
  return static_cast<uint32_t>(out.size());
}

void RunPlain(benchmark::State& state, bool distance) {
  // The same thresholds the generated side evaluates at the default distance 0: a², both ways.
  const float threshold = kToleranceA * kToleranceA;
  std::vector<PlainDataset> datasets(kInstances * kDatasets);
  for (uint32_t i = 0; i < kInstances; ++i) {
    PlainDataset& pos = datasets[i * kDatasets];
    pos.channels = 3;
    pos.fieldBytes = 12;
    pos.fields = {static_cast<float>(i), static_cast<float>(i), static_cast<float>(i)};
    PlainDataset& rot = datasets[i * kDatasets + 1];
    rot.channels = 3;
    rot.fieldBytes = 6;
    PlainDataset& rotMin = datasets[i * kDatasets + 2];
    rotMin.channels = 1;
    rotMin.fieldBytes = 4;
  }
  Tally tally;
  std::vector<uint8_t> message;
  uint64_t time = 1;
  uint64_t frames = 0;
  for (auto _ : state) {
    time += kFrameMs;
    for (uint32_t i = 0; i < kInstances; ++i) {
      PlainDataset* instance = &datasets[i * kDatasets];
      instance[0].fields[0] += kStep;
      instance[0].fields[2] -= kStep;
      instance[1].fields[2] += kRotationStep;
      instance[2].fields[0] += kStep;
      for (uint32_t d = 0; d < kDatasets; ++d) {
        PlainDataset& dataset = instance[d];
        ++tally.passes;
        bool forced = dataset.forcedPasses != 0;
        if (forced) --dataset.forcedPasses;
        uint32_t receivers = 0;
        if (!distance) {
          if (!forced) {
            const PlainDecision decision = PlainDue(dataset.own, dataset, time, threshold);
            if (decision == PlainDecision::kNone) continue;
            forced = decision == PlainDecision::kForce;
          }
          receivers = kStations;
        } else {
          for (PlainSent& sent : dataset.stations) {
            const PlainDecision decision = forced ? PlainDecision::kForce : PlainDue(sent, dataset, time, threshold);
            if (decision == PlainDecision::kNone) continue;
            // A keep-alive forces the rest of the pass.
            forced = forced || decision == PlainDecision::kForce;
            sent.Add(dataset.fields, time, forced);
            ++receivers;
          }
        }
        dataset.own.Add(dataset.fields, time, forced);
        if (receivers == 0) continue;
        const uint32_t length = PlainWrite(message, dataset, time);
        benchmark::DoNotOptimize(message.data());
        (forced ? tally.reliable : tally.unreliable) += receivers;
        tally.bytes += uint64_t{length} * receivers;
      }
    }
    ++frames;
  }
  Report(state, tally, frames, distance ? uint64_t{kInstances} * kDatasets * kStations : 0);
}

void BM_PlainConstantTolerance(benchmark::State& state) { RunPlain(state, false); }
void BM_PlainDistanceTolerance(benchmark::State& state) { RunPlain(state, true); }

BENCHMARK(BM_GeneratedConstantTolerance)->Iterations(kFrames);
BENCHMARK(BM_PlainConstantTolerance)->Iterations(kFrames);
BENCHMARK(BM_GeneratedDistanceTolerance)->Iterations(kFrames);
BENCHMARK(BM_PlainDistanceTolerance)->Iterations(kFrames);

}  // namespace

BENCHMARK_MAIN();
