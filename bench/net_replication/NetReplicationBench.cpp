// 2,000 replicated instances mastered by one station, each bound to a game instance that
// moves, turns, stops and starts again, put through the masters' pass every frame (the
// position update with its send decision, the rotation encoding with its dead band and
// reset, the dataset updates to the two stations of their duplication sets, counted by an
// outbox that sends nothing). Beside it a plain reference written here: arrays of positions
// and rotations with the same dead bands and motion rules, the samples written into one
// byte buffer and a linear predictor per instance. Both run under the game's position tuning
// (150 to 1000 ms between samples, an error of 15 world units). Counters: datasets sent,
// bytes and instances moved per frame, and the largest error of the position a duplica
// would extrapolate (the master's model of what it sent; the reference's predictor).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/net/extrapolation/EDataSetTemplate.h"
#include "game/net/instances/NetInstance.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOEnvironment.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOOutbox.h"
#include "net/objects/builtin/SessionTimeHooks.h"
#include "net/objects/builtin/Station.h"
#include "platform/processor/PortableMath.h"
#include "tests/support/ConnectedDOEnvironment.h"
#include "tests/support/DeclaredClasses.h"
#include "tests/support/DuplicaStations.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/SilentOutbox.h"

namespace {

constexpr uint32_t kInstances = 2000;
constexpr uint32_t kStations = 2;
constexpr benchmark::IterationCount kFrames = 600;
constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr uint64_t kFrameMs = 33;
// The game's position tuning (the network manager's).
constexpr int64_t kShortestMs = 150;
constexpr int64_t kLongestMs = 1000;
constexpr float kPositionError = 15.0f;
// NetObject's file runs at 39 in the game's order; NetInstance takes 45.
constexpr uint32_t kObjectFileCounter = 39;
constexpr uint32_t kInstanceFileCounter = 44;
constexpr uint32_t kInstanceClass = 45;
// Each instance runs for 90 frames, stands for 30, and turns a little every frame it runs.
constexpr uint32_t kCycleFrames = 120;
constexpr uint32_t kRunFrames = 90;
constexpr float kSpeed = 3.0f;       // world units a frame
constexpr float kTurnRate = 0.03f;   // radians a frame
// The reference's rules, as the replicated instance's.
constexpr int64_t kDeadBandSquared = 7569;
constexpr int64_t kResetSquared = 190096;
constexpr float kStill = 1.0f / 16384.0f;
constexpr float kTurnCosine = 0.64278761f;
constexpr uint32_t kSampleBytes = 12;
constexpr uint32_t kRotationBytes = 6;

// The session time the dataset updates are stamped with.
uint64_t gSessionMs = 1;
Corvane::Time SessionTime() { return Corvane::Time{gSessionMs}; }

using Pos = Corvane::EDataSetTemplate<zyn::NetExtrapolatedPos>;

struct Tally {
  uint64_t sent = 0;
  uint64_t bytes = 0;
  uint64_t moved = 0;
};

class CountingOutbox final : public test::SilentOutbox {
 public:
  explicit CountingOutbox(Tally& tally) : tally_(tally) {}
  void SendUpdate(Corvane::DOHandle, uint8_t, const Corvane::Buffer& fields, const Corvane::Selection& stations,
                  uint32_t) override {
    tally_.sent += stations.Size();
    tally_.bytes += uint64_t{const_cast<Corvane::Buffer&>(fields).GetLength()} * stations.Size();
  }

 private:
  Tally& tally_;
};

// Where instance i is in frame f: running along its heading, which turns, or standing.
struct Motion {
  float x = 0.0f;
  float y = 0.0f;
  float heading = 0.0f;
};
bool Running(uint32_t i, uint64_t frame) { return (frame + i) % kCycleFrames < kRunFrames; }
void Step(Motion& m, uint32_t i, uint64_t frame) {
  if (!Running(i, frame)) return;
  m.heading += kTurnRate;
  if (m.heading > 3.0f) m.heading -= 6.0f;
  m.x += kSpeed * zyn::Cos(m.heading);
  m.y += kSpeed * zyn::Sin(m.heading);
}

void Report(benchmark::State& state, const Tally& tally, uint64_t frames, float largestError) {
  const auto perFrame = [frames](uint64_t n) { return static_cast<double>(n) / static_cast<double>(frames); };
  state.counters["datasets_sent"] = perFrame(tally.sent);
  state.counters["bytes"] = perFrame(tally.bytes);
  state.counters["instances_moved"] = perFrame(tally.moved);
  state.counters["largest_error"] = largestError;
}

void BM_MastersPass(benchmark::State& state) {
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
  const Corvane::ExtrapolationSendPolicy policy = Pos::Policy();
  const Corvane::ExtrapolationTolerance tolerance = Pos::Tolerance();
  Pos::Policy().shortestMs = kShortestMs;
  Pos::Policy().longestMs = kLongestMs;
  Pos::Tolerance().SetConstant(kPositionError);
  Corvane::SetSessionTimeHooks(&SessionTime, &SessionTime);
  float largestError = 0.0f;
  {
    ::test::InstanceWorld world;
    Corvane::DOCore core;
    const Corvane::DOHandle local = Corvane::DOHandle::Make(Corvane::Station::kClassId, 1);
    core.SetLocalStation(local);
    const std::vector<Corvane::DuplicatedObject*> stations = ::test::AddDuplicaStations(kStations);
    std::vector<zyn::NetInstance*> objects;
    std::vector<zyn::Instance*> instances;
    std::vector<Motion> motion(kInstances);
    for (uint32_t i = 0; i < kInstances; ++i) {
      auto* object = static_cast<zyn::NetInstance*>(Corvane::DuplicatedObject::CreateWithID(local, kInstanceClass, i + 1));
      object->Publish(0);
      for (Corvane::DuplicatedObject* station : stations) object->GetDuplicationSet().Add(*station);
      zyn::Instance& instance = world.Add(1000 + i);
      object->SetGameInstance(&instance);
      objects.push_back(object);
      instances.push_back(&instance);
    }
    uint64_t frame = 0;
    for (auto _ : state) {
      gSessionMs += kFrameMs;
      for (uint32_t i = 0; i < kInstances; ++i) {
        Step(motion[i], i, frame);
        zyn::Instance& instance = *instances[i];
        tally.moved += Running(i, frame) ? 1 : 0;
        instance.position = {motion[i].x, motion[i].y, 0.0f, 0.0f};
        instance.rotation.z = motion[i].heading;
        objects[i]->Update(kFrameSeconds);
        objects[i]->PostUpdate();
      }
      ++frame;
    }
    // What a duplica extrapolates now from the samples it was sent.
    for (uint32_t i = 0; i < kInstances; ++i) {
      float values[3];
      objects[i]->m_dsPos.GetModel().ValuesOf(SessionTime(), values, Pos::Parameters(), 3);
      largestError = std::max({largestError, std::fabs(values[0] - motion[i].x), std::fabs(values[1] - motion[i].y)});
    }
    Report(state, tally, frame, largestError);
    for (zyn::NetInstance* object : objects) object->Delete();
    for (Corvane::DuplicatedObject* station : stations) station->DeleteMain();
  }
  Corvane::SetSessionTimeHooks(nullptr, nullptr);
  Pos::Policy() = policy;
  Pos::Tolerance() = tolerance;
}

// The reference: per instance the last sent position, velocity and time for a linear
// predictor, the stored milliradians with the dead band, and one shared byte buffer.
struct PlainInstance {
  float sent[3] = {0.0f, 0.0f, 0.0f};
  float sentVelocity[3] = {0.0f, 0.0f, 0.0f};
  uint64_t sentFrame = 0;
  float previous[3] = {0.0f, 0.0f, 0.0f};
  float velocity[3] = {0.0f, 0.0f, 0.0f};
  int16_t milliradians = 0;
  bool rotating = false;
};

float Length(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void BM_PlainReference(benchmark::State& state) {
  std::vector<PlainInstance> plain(kInstances);
  std::vector<Motion> motion(kInstances);
  std::vector<uint8_t> buffer;
  buffer.reserve(size_t{kInstances} * (kSampleBytes + kRotationBytes));
  Tally tally;
  float largestError = 0.0f;
  uint64_t frame = 0;
  for (auto _ : state) {
    buffer.clear();
    for (uint32_t i = 0; i < kInstances; ++i) {
      Step(motion[i], i, frame);
      tally.moved += Running(i, frame) ? 1 : 0;
      PlainInstance& p = plain[i];
      const float position[3] = {motion[i].x, motion[i].y, 0.0f};
      float v[3];
      for (int c = 0; c < 3; ++c) v[c] = (position[c] - p.previous[c]) / kFrameSeconds;
      const float speed = Length(v);
      const float previousSpeed = Length(p.velocity);
      bool send = false;
      const float dot = v[0] * p.velocity[0] + v[1] * p.velocity[1] + v[2] * p.velocity[2];
      if (speed > 0.01f && previousSpeed > 0.0f && dot <= kTurnCosine * speed * previousSpeed) send = true;
      const bool still = std::fabs(v[0]) < kStill && std::fabs(v[1]) < kStill && std::fabs(v[2]) < kStill;
      if (still && previousSpeed > 0.1f) send = true;
      if (!still && speed - previousSpeed >= 0.1f && previousSpeed == 0.0f) send = true;
      // The predictor the receivers run from the last sample, its error and the intervals.
      const float age = static_cast<float>(frame - p.sentFrame) * kFrameSeconds;
      float error = 0.0f;
      for (int c = 0; c < 3; ++c) error = std::max(error, std::fabs(p.sent[c] + p.sentVelocity[c] * age - position[c]));
      const uint64_t sinceMs = (frame - p.sentFrame) * kFrameMs;
      if (sinceMs >= static_cast<uint64_t>(kShortestMs) && (error > kPositionError || sinceMs >= static_cast<uint64_t>(kLongestMs))) send = true;
      if (send) {
        std::memcpy(p.sent, position, sizeof(p.sent));
        std::memcpy(p.sentVelocity, v, sizeof(p.sentVelocity));
        p.sentFrame = frame;
        const auto* bytes = reinterpret_cast<const uint8_t*>(position);
        buffer.insert(buffer.end(), bytes, bytes + kSampleBytes);
        tally.sent += kStations;
        tally.bytes += uint64_t{kSampleBytes} * kStations;
      } else if (frame + 1 == static_cast<uint64_t>(kFrames)) {
        largestError = std::max(largestError, error);  // the last frame, as the masters' pass
      }
      std::memcpy(p.previous, position, sizeof(p.previous));
      std::memcpy(p.velocity, v, sizeof(p.velocity));
      // The heading in milliradians with the dead band and the reset.
      const int32_t target = static_cast<int32_t>(motion[i].heading * 1000.0f);
      const int64_t delta = target - p.milliradians;
      if (delta == 0) {
        p.rotating = false;
      } else if (delta * delta >= kDeadBandSquared || p.rotating) {
        p.rotating = true;
        p.milliradians = static_cast<int16_t>(target);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&p.milliradians);
        buffer.insert(buffer.end(), bytes, bytes + sizeof(p.milliradians));
        tally.sent += kStations;
        tally.bytes += uint64_t{kRotationBytes} * kStations * (delta * delta > kResetSquared ? 2 : 1);
      }
    }
    benchmark::DoNotOptimize(buffer.data());
    ++frame;
  }
  Report(state, tally, frame, largestError);
}

BENCHMARK(BM_MastersPass)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainReference)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
