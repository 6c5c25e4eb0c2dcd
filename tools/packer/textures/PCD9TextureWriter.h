#pragma once
// Writes streamed texture data ("PCD9") as the Direct3D 11 device reads it: the 28-byte
// header, the optional 256 bytes, then the levels from the largest, each level holding its
// faces one after the other, every byte from a generated pattern. The readable source
// (*.texture.txt, converted by PackToolConverters) names the size, the format and the pattern:
//
//   size 64 64            width and height of level 0
//   format DXT1           DXT1 ... DXT5, or "code N" for a numbered format (21: 8-bit RGBA)
//   levels 7              levels stored (default: the whole chain)
//   drops 1               top levels that may be dropped; "droplimit" caps quality drops there
//   cube | volume D       six faces, or a volume of D + 1 slices
//   extra                 256 bytes follow the header
//   pattern numbered      byte i of the data is i x 7 + 1; "pattern fill B" repeats byte B
//
//   packer::PCD9TextureSource source{.width = 64, .height = 64, .formatCode = 21};
//   std::vector<uint8_t> bytes = packer::WritePCD9Texture(source);

#include <cstdint>
#include <string>
#include <vector>

namespace packer {

enum class PCD9Pattern : uint8_t { Numbered, Fill };

struct PCD9TextureSource {
  uint16_t width = 1;
  uint16_t height = 1;
  uint32_t formatCode = 21;
  uint32_t levels = 0;  // 0: the whole chain
  int32_t dropCount = 0;
  bool dropLimit = false;
  bool cube = false;
  bool volume = false;
  uint16_t depth = 0;  // slices - 1, with `volume`
  bool extraBytes = false;
  PCD9Pattern pattern = PCD9Pattern::Numbered;
  uint8_t fill = 0;
};

/// The texture data of the source.
std::vector<uint8_t> WritePCD9Texture(const PCD9TextureSource& source);
/// Bytes of the levels after the header (and the 256 bytes), every face of every level.
uint64_t PCD9DataBytes(const PCD9TextureSource& source);
/// Reads one line of a *.texture.txt source into `source`; false with the problem.
bool ReadPCD9TextureLine(const std::string& line, PCD9TextureSource* source, std::string* problem);

}  // namespace packer
