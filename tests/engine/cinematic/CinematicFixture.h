#pragma once
// The cinematic tests' world: a stream whose position and kind the test sets, a host that
// records what the handler tells it, and the packer's cinematic writer to make the data.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/cinematic/CinematicHandlerImpl.h"
#include "engine/cinematic/CinematicHost.h"
#include "tools/packer/CinematicWriter.h"

namespace zyn::cinematic_test {

class ScriptedStream final : public MediaStream {
 public:
  float GetPosition() override { return position; }
  float GetLength() override { return length; }
  bool IsPrimaryCinematic() override { return primary; }
  bool HasCinematicData() override { return true; }
  int32_t GetKind() override { return kind; }
  void Play() override {}
  void Stop() override { ++stops; }

  float position = 0.0f;
  float length = 0.0f;
  bool primary = false;
  int32_t kind = CinematicHost::kStreamKindCinematic;
  int stops = 0;
};

class RecordingHost final : public CinematicHost {
 public:
  int32_t RunState() override { return runState; }
  bool FrameLocked() override { return frameLocked; }
  float FrameTime() override { return frameTime; }
  void ScaleFrameTime(float factor) override { frameTime *= factor; }
  float AspectRatio() override { return aspect; }
  int32_t SubtitleLanguageSetting() override { return subtitleSetting; }
  int32_t CurrentLanguage() override { return language; }
  void QueueSubtitle(const char* line) override { subtitles.emplace_back(line); }
  void NotifyAdrenalineInterrupt(bool start) override { interrupts.push_back(start); }
  void OnCinematicPlay() override { ++plays; }
  const CinematicRenderSettings* RenderSettings() override { return &settings; }
  void BlendDepthOfField(int32_t id, const CinematicDepthOfField& values) override {
    blends.push_back(id);
    lastDepthOfField = values;
  }
  void BlendPostProcess(int32_t id) override { blends.push_back(-1000 - id); }
  bool IsPlayerNotReady(const Instance&) override { return playerNotReady; }
  void NotifyCinematicState(int32_t value) override { states.push_back(value); }

  int32_t runState = 0;
  bool frameLocked = false;
  float frameTime = 1.0f / 30.0f;
  float aspect = 1.0f;
  int32_t subtitleSetting = -1;
  int32_t language = 0;
  bool playerNotReady = false;
  CinematicRenderSettings settings;
  std::vector<std::string> subtitles;
  std::vector<bool> interrupts;
  int plays = 0;
  std::vector<int32_t> blends;  ///< depth-of-field ids, and -1000 - id for plain blocks
  CinematicDepthOfField lastDepthOfField;
  std::vector<int32_t> states;
};

/// A scene of one camera whose frames hold `values[f]` in every channel but the flags.
inline packer::CinematicSource OneCamera(const std::vector<float>& values) {
  packer::CinematicSource source;
  source.cameras = {0};
  for (size_t f = 0; f < values.size(); ++f) {
    packer::CinematicFrameSource frame;
    frame.number = static_cast<int32_t>(f);
    frame.values.assign(16, values[f]);
    frame.values[CinematicHandlerImpl::kCameraFlags] = 0.0f;
    frame.values[CinematicHandlerImpl::kCameraTimeScale] = 1.0f;
    source.frames.push_back(frame);
  }
  return source;
}

class CinematicFixture : public ::testing::Test {
 protected:
  /// A handler attached to the stream, fed the bytes and playing.
  std::unique_ptr<CinematicHandlerImpl> Start(const std::vector<uint8_t>& bytes, uint32_t rate = 30,
                                              const CinematicSettings& settings = {}) {
    auto handler = std::make_unique<CinematicHandlerImpl>();
    handler->Attach(&stream, settings, rate);
    fed = handler->TakeData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    handler->OnPlay();
    return handler;
  }

  /// A handler playing `source` under `settings`, run once with the stream at `seconds`.
  std::unique_ptr<CinematicHandlerImpl> PlayTo(const packer::CinematicSource& source,
                                               const CinematicSettings& settings, float seconds) {
    auto handler = Start(packer::WriteCinematic(source), 30, settings);
    stream.position = seconds;
    handler->Update();
    return handler;
  }

  ScriptedStream stream;
  RecordingHost host;
  ScopedService<CinematicHost> useHost{CinematicHostSlot(), host};
  uint32_t fed = 0;
};

}  // namespace zyn::cinematic_test
