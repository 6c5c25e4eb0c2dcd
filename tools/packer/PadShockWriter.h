#pragma once
// Writes pad-shock banks ("padshocklib.tfb") in the layout the engine reads
// (engine/padshock/PadShockBank.h): effects sorted by name ignoring case.
//
//   packer::PadShockWriter writer;
//   packer::PadShockEffectSource& boom = writer.AddEffect("boom");
//   boom.channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 1.0f}, {0.5f, 0.0f}}});
//   std::vector<uint8_t> bytes = writer.Write();

#include <cstdint>
#include <string>
#include <vector>

namespace packer {

struct PadShockPoint {
  float time;
  float value;
};

struct PadShockChannelSource {
  int32_t kind;    ///< 1 linear, 2 step
  float offset;
  float scale;
  std::vector<PadShockPoint> points;
};

struct PadShockEffectSource {
  std::string name;   ///< at most 63 bytes
  int32_t loopMode = 0;
  float loopStart = 0.0f;
  float loopEnd = 0.0f;
  std::vector<PadShockChannelSource> channels;
};

class PadShockWriter {
 public:
  /// Adds an effect; the reference stays valid until the next add.
  PadShockEffectSource& AddEffect(const std::string& name);
  /// The library's bytes.
  std::vector<uint8_t> Write() const;

 private:
  std::vector<PadShockEffectSource> effects_;
};

}  // namespace packer
