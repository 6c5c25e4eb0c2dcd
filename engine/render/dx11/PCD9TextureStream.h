#pragma once
// Streamed texture data ("PCD9") received in chunks, as the resource loader hands them over:
// the 28-byte header, the optional 256 bytes, then the levels from the largest, each level
// holding its faces in turn. Top levels are dropped by the texture quality setting and the
// device's size limit; every kept byte is copied into its face's block (the face's levels one
// after the other). The header is untrusted: a texture whose sizes, level count or format
// cannot be made, or whose data would be too large, is refused and its bytes ignored; a
// wrong magic is fatal.
//
//   zyn::PCD9TextureStream stream(quality, 16384);
//   for (each chunk at offset) stream.Receive(chunk, length, offset);
//   if (stream.GetState() == zyn::PCD9TextureStream::State::Complete) ...make the texture

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zyn {

/// The header's layout, little-endian.
struct PCD9TextureHeader {
  uint32_t magic;
  uint32_t formatCode;
  uint32_t unused0;
  int32_t dropCount;  // top levels that may be dropped
  uint16_t width;
  uint16_t height;
  uint16_t depth;  // with the volume flag only
  uint8_t unused1;
  uint8_t levelCountMinusOne;
  uint16_t flags;
  uint8_t kind;
  uint8_t unused2;
};
static_assert(sizeof(PCD9TextureHeader) == 28);

constexpr uint32_t kPCD9Magic = 0x39444350;  // "PCD9"
constexpr uint16_t kPCD9FlagCube = 0x8000;
constexpr uint16_t kPCD9FlagVolume = 0x4000;
constexpr uint16_t kPCD9FlagExtraBytes = 0x2000;
constexpr uint16_t kPCD9FlagDropLimit = 0x0008;
constexpr uint16_t kPCD9UsageMask = 0x0007;
constexpr uint32_t kPCD9ExtraBytes = 256;
constexpr uint8_t kPCD9KindVolume = 2;
constexpr uint8_t kPCD9KindCube = 3;
/// Levels are not dropped below this size.
constexpr uint32_t kPCD9SmallestDropSize = 32;
/// The largest texture side at feature level 11_0, and below it.
constexpr uint32_t kMaxTextureSizeLevel11 = 16384;
constexpr uint32_t kMaxTextureSize = 8192;
/// Most levels a texture can have (a side of at most 16384).
constexpr uint32_t kMaxTextureLevels = 15;
/// Kept texel bytes above which a texture is refused.
constexpr uint64_t kMaxTextureDataBytes = 256ull << 20;

class PCD9TextureStream {
 public:
  enum class State { Header, Data, Complete, Refused };

  /// `textureQuality` adds to the header's drop count; `maxSize` is the device's side limit.
  PCD9TextureStream(int32_t textureQuality, uint32_t maxSize);
  ~PCD9TextureStream();
  PCD9TextureStream(const PCD9TextureStream&) = delete;
  PCD9TextureStream& operator=(const PCD9TextureStream&) = delete;

  /// Takes the chunk of `length` bytes at `offset` from the first header byte. Chunks come in
  /// order; bytes past the texture's data are ignored.
  State Receive(const uint8_t* data, size_t length, size_t offset);
  State GetState() const { return state_; }

  /// The header as received (its drop count lowered by the levels dropped).
  const PCD9TextureHeader& GetHeader() const { return header_; }
  /// What is kept, known once the header is read.
  uint32_t GetFormat() const { return format_; }  // DXGI
  uint32_t GetWidth() const { return width_; }
  uint32_t GetHeight() const { return height_; }
  uint32_t GetDepth() const { return depth_; }
  uint32_t GetFaces() const { return faces_; }
  uint32_t GetLevels() const { return levels_; }
  uint64_t GetLevelSize(uint32_t level) const { return levelSizes_[level]; }
  /// The bytes of one face's levels.
  uint64_t GetFaceBytes() const { return faceBytes_; }
  uint64_t GetDroppedBytes() const { return droppedBytes_; }
  const uint8_t* GetFaceBlock(uint32_t face) const { return faceBlocks_[face].get(); }
  /// Frees the face blocks once their data is elsewhere (the header and sizes stay).
  void ReleaseFaceBlocks() {
    for (auto& block : faceBlocks_) block.reset();
  }

 private:
  bool ReadHeader();
  void DropTopLevel();
  void Place(const uint8_t* data, size_t length, uint64_t position);

  int32_t textureQuality_;
  uint32_t maxSize_;
  State state_ = State::Header;
  PCD9TextureHeader header_{};
  uint32_t format_ = 0;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t depth_ = 0;
  uint32_t faces_ = 1;
  uint32_t levels_ = 0;
  uint64_t levelSizes_[kMaxTextureLevels] = {};
  uint64_t faceBytes_ = 0;
  uint64_t droppedBytes_ = 0;
  uint64_t dataStart_ = 0;  // stream offset of the first kept byte
  uint64_t received_ = 0;   // kept bytes placed
  std::unique_ptr<uint8_t[]> faceBlocks_[6];
};

}  // namespace zyn
