#pragma once
// Writes sound resources (design data, resource type 13) as the sound layer reads them in
// place: the root node record, the end type and use count, then every node's block, with
// each pointer word noted for relocation. Nodes are added bottom-up; each call returns the
// offset of its record, which later nodes take as a child.
//
//   packer::SoundResourceWriter sound(1001);
//   uint32_t wave = sound.Wave(7);
//   uint32_t env = sound.Envelope(wave, {{.target = 0, .points = {{0, 0}, {0.05f, 1}, {0.5f, 0}}}});
//   packer::ByteLayout data = sound.Finish(env);

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct SoundEnvelopePointSource {
  float time = 0.0f;
  float value = 0.0f;
  uint32_t flags = 0;  // bit 0 loop point, bit 1 release point
};

struct SoundEnvelopeCurveSource {
  uint16_t target = 0;  // 0 volume, 1 pitch, 2 level two, 3 level three
  uint16_t hold = 0;
  std::vector<SoundEnvelopePointSource> points;
};

struct SoundControllerSource {
  uint16_t control = 0;  // bits 0-7 source, 8-9 class, 10-11 input mode, 12-15 target
  uint8_t stopBits = 0;
  uint8_t disabled = 0;
  float inputLow = 0.0f, inputHigh = 1.0f;
  float outputLow = 0.0f, outputHigh = 1.0f;
  std::vector<std::pair<float, float>> curve;
};

struct SoundAssignmentSource {
  float delay[2] = {0.0f, 0.0f};
  float volume[2] = {1.0f, 0.0f};
  float pitch[2] = {0.0f, 0.0f};
  float levelThree = 1.0f;
  float lifetime[2] = {0.0f, 0.0f};
  float levels[2] = {-1.0f, -1.0f};
  int32_t entry = 0;
  uint8_t instanceLimit = 0;
  uint8_t limitBits = 0;
  float nearPan = -1.0f, lfeLevel = -1.0f;
  float maxDistance = -1.0f, minDistance = -1.0f;
  uint16_t curve = 0;
  uint16_t type = 0;
  float speakerLevels[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

struct SoundSelectorEntrySource {
  uint32_t resourceId = 0;
  uint32_t key = 0;
};

class SoundResourceWriter {
 public:
  explicit SoundResourceWriter(uint32_t resourceId);

  uint32_t Silence(float seconds);
  uint32_t Reference(uint32_t resourceId);
  uint32_t Indirection(uint32_t record);
  uint32_t Wave(uint32_t waveId, uint16_t priority = 0, bool fromStart = false);
  uint32_t Sequence(const std::vector<uint32_t>& entries, int8_t passes, bool overlapNext = false);
  uint32_t RandomList(const std::vector<uint32_t>& entries, int8_t mode, const std::vector<uint32_t>& weights = {},
                      uint32_t memory = 0);
  uint32_t Overlap(const std::vector<uint32_t>& layers, float duration, uint16_t stopReason = 4,
                   const std::vector<std::pair<float, float>>& delays = {});
  uint32_t Selector(uint16_t source, uint16_t symbol, const std::vector<SoundSelectorEntrySource>& entries);
  uint32_t MaterialList(const std::vector<SoundSelectorEntrySource>& entries);
  uint32_t Assignment(uint32_t child, const SoundAssignmentSource& source);
  uint32_t Envelope(uint32_t child, const std::vector<SoundEnvelopeCurveSource>& curves);
  uint32_t Reaction(uint32_t child, uint8_t flags, const std::vector<SoundControllerSource>& controllers);
  uint32_t Effect(uint32_t child, uint16_t kind, const std::vector<float>& parameters);
  uint32_t Oscillator(float rate, float duration, int8_t waveform);
  /// A stream of the in-game stream folder ("name" of "name.mul").
  uint32_t Stream(const std::string& name, uint32_t channels, uint8_t priority = 50, uint8_t playMode = 2,
                  bool cull = false);
  uint32_t Multiplex(uint32_t resourceId, uint32_t track);
  /// A record of any kind over a block of raw words (kinds the reader may not know).
  uint32_t Raw(int32_t kind, const std::vector<uint32_t>& words);

  /// The resource with `root`'s record copied to its start.
  ByteLayout Finish(uint32_t root, uint16_t endType = 0);

  ByteLayout layout;

 private:
  uint32_t Record(int32_t kind, uint32_t block);
  /// An array of pointers to records; its offset.
  uint32_t RecordArray(const std::vector<uint32_t>& records);

  uint32_t resourceId_;
};

/// A multiplexed stream's data: its stream and each track's channel count.
ByteLayout MultiplexResourceData(const std::string& name, const std::vector<uint32_t>& trackChannels,
                                 uint8_t priority = 50, uint8_t playMode = 2);

/// Reads a "sound" source: one node per line, "NAME KIND ARGS...", children named before
/// their parents, the last line's node the root. Kinds and arguments:
///   wave ID [PRIORITY]; silence SECONDS; reference ID; sequence PASSES NAME...;
///   random MODE NAME...; overlap DURATION NAME...; assign CHILD VOLUME VOLSPREAD PITCH PITCHSPREAD
///   [TYPE MAX MIN]; envelope CHILD TARGET T:V...; oscillator RATE DURATION WAVEFORM;
///   stream NAME CHANNELS [PRIORITY]; multiplex ID TRACK.
/// False with a problem when a line is wrong.
bool ReadSoundResource(const std::string& text, uint32_t resourceId, ByteLayout* out, std::string* problem);

}  // namespace packer
