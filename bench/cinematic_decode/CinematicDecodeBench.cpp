// Per frame: the handler's run-length decode of every channel of a scene of 8 actors of 60
// bones (mixed run lengths: held, short and long runs of new values), beside a plain loop that
// moves the same values from a flat array into the same previous/next pairs, and a plain loop
// that decodes the same run-length frames straight from the scene's bytes. Counters: frames
// decoded and a checksum of the channels' next values, equal for both when the decode is right.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/cinematic/CinematicHandlerImpl.h"
#include "engine/cinematic/CinematicIdTable.h"
#include "tools/packer/CinematicWriter.h"

namespace zyn::bench_cinematic {

constexpr int32_t kActors = 8;
constexpr int32_t kBones = 60;
constexpr int32_t kFrames = 30;

class PrimaryStream final : public MediaStream {
 public:
  float GetPosition() override { return position; }
  float GetLength() override { return 0.0f; }
  bool IsPrimaryCinematic() override { return true; }
  bool HasCinematicData() override { return true; }
  int32_t GetKind() override { return 1; }
  void Play() override {}
  void Stop() override {}
  float position = 0.0f;
};

struct Scene {
  packer::CinematicSource source;
  std::vector<uint8_t> bytes;
  std::vector<float> flat;  ///< frames x channels
  int32_t channels = 0;
};

// Channel c's value at frame f: a third held, a third changing every frame, a third in runs of 4.
float ValueAt(int32_t c, int32_t f) {
  switch (c % 3) {
    case 0: return static_cast<float>(c);
    case 1: return static_cast<float>(c + f);
    default: return static_cast<float>(c + f / 4);
  }
}

const Scene& GetScene() {
  static const Scene scene = [] {
    Scene s;
    s.source.cameras = {0};
    int32_t next = 16;
    for (int32_t a = 0; a < kActors; ++a) {
      packer::CinematicActorSource actor;
      actor.id = -2 - a;
      actor.firstChannel = next;
      actor.bindMatrices.assign(kBones, std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
      next += 3 + 14 * kBones;
      s.source.actors.push_back(actor);
    }
    s.channels = packer::CinematicChannelCount(s.source);
    for (int32_t f = 0; f < kFrames; ++f) {
      packer::CinematicFrameSource frame;
      frame.number = f;
      for (int32_t c = 0; c < s.channels; ++c) frame.values.push_back(ValueAt(c, f));
      frame.values[CinematicHandlerImpl::kCameraFlags] = 0.0f;
      s.source.frames.push_back(frame);
    }
    for (const auto& frame : s.source.frames) s.flat.insert(s.flat.end(), frame.values.begin(), frame.values.end());
    s.source.endMarker = false;
    s.bytes = packer::WriteCinematic(s.source);
    return s;
  }();
  return scene;
}

const CinematicIdTable& EmptyTable() {
  static const uint32_t block[] = {4, 0};
  static const auto table = CinematicIdTable::Build(reinterpret_cast<const uint8_t*>(block), sizeof block, nullptr);
  return *table;
}

void BM_HandlerDecode(benchmark::State& state) {
  const Scene& scene = GetScene();
  PrimaryStream stream;
  double checksum = 0.0;
  uint32_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto handler = std::make_unique<CinematicHandlerImpl>();
    handler->SetIdTable(&EmptyTable());
    handler->Attach(&stream, CinematicSettings{}, 30);
    handler->TakeData(scene.bytes.data(), static_cast<uint32_t>(scene.bytes.size()));
    stream.position = 0.0f;
    handler->Update();  // the header alone: nothing decodes before play
    handler->OnPlay();
    stream.position = static_cast<float>(kFrames - 2) + 0.5f;
    state.ResumeTiming();
    handler->Update();
    state.PauseTiming();
    frames = handler->FramesDecoded();
    checksum = 0.0;
    for (const CinematicChannel& c : handler->Channels()) checksum += c.next;
    handler->OnStop();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["checksum"] = checksum;
  state.counters["channels"] = scene.channels;
}

void BM_PlainLoop(benchmark::State& state) {
  const Scene& scene = GetScene();
  std::vector<CinematicChannel> channels(static_cast<size_t>(scene.channels));
  double checksum = 0.0;
  uint32_t frames = 0;
  for (auto _ : state) {
    frames = 0;
    for (int32_t f = 0; f < kFrames; ++f, ++frames) {
      const float* row = scene.flat.data() + static_cast<size_t>(f) * static_cast<size_t>(scene.channels);
      for (size_t c = 0; c < channels.size(); ++c) {
        channels[c].previous = channels[c].next;
        channels[c].next = row[c];
      }
    }
    benchmark::DoNotOptimize(channels.data());
    checksum = 0.0;
    for (const CinematicChannel& c : channels) checksum += c.next;
  }
  state.counters["frames"] = frames;
  state.counters["checksum"] = checksum;
  state.counters["channels"] = scene.channels;
}

// Where the first frame starts in the scene's bytes: after the header, padded as frames are.
size_t FirstFrameOffset(const Scene& scene) {
  const size_t header = packer::WriteCinematicHeader(scene.source).size();
  const size_t align = CinematicHandlerImpl::kFrameAlign;
  return (header + align - 1) / align * align;
}

// The reference doing the decode's work: the same run-length frames, read by a plain loop
// straight from the scene's bytes (no ring, no handler, no bounds beyond the data's own).
void BM_PlainRunLengthLoop(benchmark::State& state) {
  const Scene& scene = GetScene();
  const uint8_t* const first = scene.bytes.data() + FirstFrameOffset(scene);
  std::vector<CinematicChannel> channels(static_cast<size_t>(scene.channels));
  double checksum = 0.0;
  uint32_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::fill(channels.begin(), channels.end(), CinematicChannel{});
    state.ResumeTiming();
    const uint8_t* frame = first;
    for (frames = 0; frames < kFrames; ++frames) {
      uint32_t size = 0;
      std::memcpy(&size, frame, sizeof size);
      const uint8_t* at = frame + 2 * sizeof(uint32_t);  // past the size and the frame number
      for (CinematicChannel& c : channels) {
        float value = c.next;
        if (c.run == 0) {
          uint32_t header = 0;
          std::memcpy(&header, at, sizeof header);
          std::memcpy(&value, at + sizeof header, sizeof value);
          at += sizeof header + sizeof value;
          c.run = header & CinematicChannel::kRunMask;
          c.flags = header >> CinematicChannel::kFlagShift;
        } else if (c.flags != 0) {
          std::memcpy(&value, at, sizeof value);
          at += sizeof value;
        }
        c.run -= c.run != 0 ? 1 : 0;
        c.previous = c.next;
        c.next = value;
      }
      frame += sizeof size + size;
    }
    benchmark::DoNotOptimize(channels.data());
    state.PauseTiming();
    checksum = 0.0;
    for (const CinematicChannel& c : channels) checksum += c.next;
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["checksum"] = checksum;
  state.counters["channels"] = scene.channels;
}

void BM_PoseGroups(benchmark::State& state) {
  const Scene& scene = GetScene();
  PrimaryStream stream;
  CinematicHandlerImpl handler;
  handler.SetIdTable(&EmptyTable());
  handler.Attach(&stream, CinematicSettings{}, 30);
  handler.TakeData(scene.bytes.data(), static_cast<uint32_t>(scene.bytes.size()));
  handler.OnPlay();
  handler.Update();
  stream.position = 3.5f;
  handler.Update();
  double checksum = 0.0;
  for (auto _ : state) {
    Matrix m;
    checksum = 0.0;
    for (const CinematicActor& actor : handler.Scene().actors)
      for (int32_t g = 0; g < actor.boneCount; ++g) {
        handler.GroupTransform(actor.GroupChannel(g), false, &m);
        checksum += m.m[3][0];
      }
    benchmark::DoNotOptimize(checksum);
  }
  state.counters["bones"] = kActors * kBones;
  state.counters["checksum"] = checksum;
  handler.OnStop();
}

BENCHMARK(BM_HandlerDecode);
BENCHMARK(BM_PlainLoop);
BENCHMARK(BM_PlainRunLengthLoop);
BENCHMARK(BM_PoseGroups);

}  // namespace zyn::bench_cinematic

BENCHMARK_MAIN();
