/*
 * Builds a texture's bytes from a description that is itself read from text, one line at a time.
 * ReadPCD9TextureLine stores the values of one line in the source, so a caller runs it over the
 * lines first and hands the finished source to WritePCD9Texture. The writer puts down the header,
 * the optional block and then as many pattern bytes as PCD9DataBytes counts. Header and byte count
 * both take the number of levels from StoredLevels, which keeps them in step.
 */
#include "tools/packer/textures/PCD9TextureWriter.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>

#include "engine/render/dx11/PCD9TextureStream.h"
#include "engine/render/dx11/PCDX11Formats.h"
#include "engine/render/dx11/PCDX11TextureSizes.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace {

// Odd, so the numbered pattern runs through all 256 byte values before it repeats.
constexpr uint32_t kNumberedStep = 7;
constexpr uint32_t kCubeFaces = 6;
constexpr long long kMaxSide = 0xFFFF;
// A side of 65535 halves down to 1 in 16 levels, so this bound also covers the longest default
// chain.
constexpr long long kMaxLevels = 16;

// Counts the halvings of the shorter side: 64 x 16 gives 16, 8, 4, 2, 1, so 5 levels, the last of
// them 4 x 1.
uint32_t ChainLevels(uint32_t width, uint32_t height) {
  uint32_t levels = 1;
  for (uint32_t side = std::min(width, height); side > 1; side /= 2) ++levels;
  return levels;
}

uint32_t StoredLevels(const PCD9TextureSource& source) {
  return source.levels != 0 ? source.levels : ChainLevels(source.width, source.height);
}

}  // namespace

bool ReadPCD9TextureLine(const std::string& line, PCD9TextureSource* source, std::string* problem) {
  std::istringstream tokens(line);
  std::string word;
  tokens >> word;
  if (word == "size") {
    if (!Read(tokens, &source->width, 1, kMaxSide) || !Read(tokens, &source->height, 1, kMaxSide)) {
      return Fail(problem, "size W H");
    }
  } else if (word == "format") {
    std::string name;
    tokens >> name;
    if (name == "code") {
      if (!Read(tokens, &source->formatCode, 0, 0xFFFFFFFFll)) return Fail(problem, "format code N");
    } else if (name.size() == 4 && name.compare(0, 3, "DXT") == 0 && name[3] >= '1' && name[3] <= '5') {
      const char code[5] = {name[0], name[1], name[2], name[3], 0};
      source->formatCode = zyn::FourCC(code);
    } else {
      return Fail(problem, "format DXT1..DXT5 or code N");
    }
  } else if (word == "levels") {
    if (!Read(tokens, &source->levels, 1, kMaxLevels)) return Fail(problem, "levels 1..16");
  } else if (word == "drops") {
    if (!Read(tokens, &source->dropCount, 0, kMaxLevels)) return Fail(problem, "drops 0..16");
  } else if (word == "droplimit") {
    source->dropLimit = true;
  } else if (word == "cube") {
    source->cube = true;
  } else if (word == "volume") {
    if (!Read(tokens, &source->depth, 0, kMaxSide)) return Fail(problem, "volume D");
    source->volume = true;
  } else if (word == "extra") {
    source->extraBytes = true;
  } else if (word == "pattern") {
    std::string kind;
    tokens >> kind;
    if (kind == "numbered") {
      source->pattern = PCD9Pattern::Numbered;
    } else if (kind == "fill" && Read(tokens, &source->fill, 0, 0xFF)) {
      source->pattern = PCD9Pattern::Fill;
    } else {
      return Fail(problem, "pattern numbered or pattern fill B");
    }
  } else {
    return Fail(problem, "unknown line \"" + word + "\"");
  }
  // Values read before a surplus word is met are already in the source, so a failed line can leave
  // it changed.
  return AtEnd(tokens) || Fail(problem, "more than the line's values");
}

uint64_t PCD9DataBytes(const PCD9TextureSource& source) {
  const uint32_t format = zyn::TextureFormatToDxgi(source.formatCode);
  const uint32_t depth = source.volume ? source.depth : 0;
  uint64_t bytes = 0;
  for (uint32_t level = 0; level < StoredLevels(source); ++level) {
    // The stored depth is slices - 1 and is shifted before the 1 is added: depth 7 gives 8, 4, 2
    // and 1 slices. Without a volume the depth is 0, so a level counts as one slice.
    bytes += zyn::TextureLevelSize(format, source.width >> level, source.height >> level) *
             ((uint64_t{depth} >> level) + 1);
  }
  return bytes * (source.cube ? kCubeFaces : 1);
}

std::vector<uint8_t> WritePCD9Texture(const PCD9TextureSource& source) {
  zyn::PCD9TextureHeader header{};
  header.magic = zyn::kPCD9Magic;
  header.formatCode = source.formatCode;
  header.dropCount = source.dropCount;
  header.width = source.width;
  header.height = source.height;
  header.depth = source.volume ? source.depth : 0;
  header.levelCountMinusOne = static_cast<uint8_t>(StoredLevels(source) - 1);
  header.flags = static_cast<uint16_t>((source.cube ? zyn::kPCD9FlagCube : 0) |
                                       (source.volume ? zyn::kPCD9FlagVolume : 0) |
                                       (source.extraBytes ? zyn::kPCD9FlagExtraBytes : 0) |
                                       (source.dropLimit ? zyn::kPCD9FlagDropLimit : 0));
  header.kind = source.cube ? zyn::kPCD9KindCube : source.volume ? zyn::kPCD9KindVolume : 0;
  std::vector<uint8_t> bytes(sizeof(header));
  memcpy(bytes.data(), &header, sizeof(header));
  if (source.extraBytes) bytes.resize(bytes.size() + zyn::kPCD9ExtraBytes, 0);
  const uint64_t data = PCD9DataBytes(source);
  bytes.reserve(bytes.size() + data);
  for (uint64_t i = 0; i < data; ++i) {
    // The cast keeps the low byte: byte 36 is 253, and byte 37 is 260 - 256 = 4.
    bytes.push_back(source.pattern == PCD9Pattern::Fill ? source.fill
                                                        : static_cast<uint8_t>(i * kNumberedStep + 1));
  }
  return bytes;
}

}  // namespace packer
