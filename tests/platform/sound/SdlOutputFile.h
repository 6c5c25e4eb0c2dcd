#pragma once
// The tests of the real output: SDL's file-writing audio driver ("disk") pointed at a
// temporary file, and what the tests measure in that file (48 kHz stereo float, as the kit
// opens the device).
//
//   class MyTest : private DiskDriverFile, public SomeFixture { ... };  // set before the kit starts
//   std::vector<float> left = ReadLeftChannel(path);
//   ToneMeasure tone = MeasureTone(left, SoundOnset(left, 0), 24000);

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace zyn::test {

inline constexpr int32_t kDeviceRate = 48000;
inline constexpr int32_t kDeviceChannels = 2;
// Pitch within half a percent, level within two.
inline constexpr float kPitchTolerance = 0.005f;
inline constexpr float kLevelTolerance = 0.02f;

/// SDL's disk driver writing to a temporary file; a base listed before the fixture that
/// starts the kit, as SDL reads the variables when the output opens.
struct DiskDriverFile {
  ::test::TempFolder folder;
  std::string path = folder.Path() + "/mix.raw";
  ::test::ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
  ::test::ScopedEnv file{"SDL_DISKAUDIOFILE", path.c_str()};
};

/// The file's left channel as far as the driver has written it.
inline std::vector<float> ReadLeftChannel(const std::string& path) {
  std::vector<float> left;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return left;
  float frame[kDeviceChannels];
  while (std::fread(frame, sizeof(frame), 1, file) == 1) left.push_back(frame[0]);
  std::fclose(file);
  return left;
}

/// Where a sound first rises above the floor at or after `from`, else the size.
inline size_t SoundOnset(const std::vector<float>& left, size_t from) {
  while (from < left.size() && std::fabs(left[from]) < 0.01f) ++from;
  return from;
}

struct ToneMeasure {
  float hertz;  // from the zero crossings
  float rms;
};

/// The pitch and level of `frames` frames from `from`.
inline ToneMeasure MeasureTone(const std::vector<float>& left, size_t from, size_t frames) {
  uint32_t crossings = 0;
  double power = 0.0;
  for (size_t i = from; i < from + frames; ++i) {
    if (i > from && (left[i - 1] < 0.0f) != (left[i] < 0.0f)) ++crossings;
    power += static_cast<double>(left[i]) * left[i];
  }
  return ToneMeasure{static_cast<float>(crossings) / 2.0f * kDeviceRate / static_cast<float>(frames),
                     static_cast<float>(std::sqrt(power / static_cast<double>(frames)))};
}

struct FileLevels {
  float peak = 0.0f;
  size_t fullScale = 0;  // samples of magnitude 1 or more
};

inline FileLevels MeasureFile(const std::vector<float>& samples) {
  FileLevels levels;
  for (float sample : samples) {
    levels.peak = std::fmax(levels.peak, std::fabs(sample));
    if (std::fabs(sample) >= 1.0f) ++levels.fullScale;
  }
  return levels;
}

}  // namespace zyn::test
