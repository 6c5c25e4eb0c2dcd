/*
 * Feeds chunks of texture data to a stream object and, once that reports completion, passes its
 * per-face blocks to Init. Separately, it keeps a CPU block for dynamic textures, which WriteData
 * fills and UploadData spreads over the levels. Creation can still be pending when a call returns,
 * so a restart waits for it before dropping the old texture and stream.
 */
#include "engine/render/dx11/textures/PCDX11Texture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/memory/MemorySystem.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/PCDX11TextureSizes.h"
#include "platform/d3d/D3DSystem.h"

namespace zyn {
namespace {

constexpr uint32_t kDynamicBgraFormat = 87;
constexpr uint32_t kDynamicA8Format = 65;
constexpr uint32_t kDynamicFormatKindKeep = 3;  // above: the current format

// Covers uncompressed formats only; UploadData sizes BC1 rows itself.
uint32_t BytesPerPixel(uint32_t format) { return format == kDynamicA8Format ? 1 : 4; }

}  // namespace

PCDX11Texture::PCDX11Texture(PCDX11RenderDevice* device) : PCDX11BitmapTexture(device) {}

PCDX11Texture::~PCDX11Texture() {
  if (writeBlock_ != nullptr) GameHeap().Free(writeBlock_);
}

const PCD9TextureHeader* PCDX11Texture::GetHeader() const {
  if (stream_ == nullptr || stream_->GetState() == PCD9TextureStream::State::Header) return nullptr;
  return &stream_->GetHeader();
}

// Forgets everything taken from the earlier data, so that the next chunk builds a new stream.
// ReceiveData waits for a pending creation first, because that may still be reading the stream's
// blocks.
void PCDX11Texture::StartAgain() {
  ReleaseDeviceTexture();
  SetKind(0);
  lodBias_ = 0;
  droppedBytes_ = 0;
  refused_ = false;
  stream_.reset();
}

void PCDX11Texture::ReceiveData(const uint8_t* source, uint32_t length, uint32_t offset) {
  const bool made = HasDeviceTexture() || IsCreatePending();
  if (made && offset >= sizeof(PCD9TextureHeader)) return;  // a later chunk of a texture already made
  // Offset 0 with a stream already past its header also means new data, even if no texture came of
  // the old one, as after a refusal or a load that stopped halfway.
  const bool newLoad = stream_ != nullptr && offset == 0 && stream_->GetState() != PCD9TextureStream::State::Header;
  if ((made && offset < sizeof(PCD9TextureHeader)) || newLoad) {
    // New data for a texture that may be drawn: the frame in flight ends first.
    WaitForCreate();
    GetManager()->WaitIfCreatorThread();
    StartAgain();
  }
  if (stream_ == nullptr) {
    platform::d3d::Device* device = GetManager()->GetDevice();
    const bool level11 = device != nullptr && device->GetFeatureLevel() >= platform::d3d::kFeatureLevel11_0;
    stream_ = std::make_unique<PCD9TextureStream>(GetManager()->GetSettings()->textureQuality,
                                                  level11 ? kMaxTextureSizeLevel11 : kMaxTextureSize);
  }
  // Comparing the states before and after makes each step below run once per load. A single chunk
  // holding the whole texture goes from Header to Complete in one call and takes both steps.
  const PCD9TextureStream::State before = stream_->GetState();
  const PCD9TextureStream::State state = stream_->Receive(source, length, offset);
  if (state == PCD9TextureStream::State::Refused) {
    refused_ = true;
    return;
  }
  if (before == PCD9TextureStream::State::Header && state != PCD9TextureStream::State::Header) {
    SetKind(stream_->GetHeader().kind);
    droppedBytes_ = stream_->GetDroppedBytes();
  }
  if (state != PCD9TextureStream::State::Complete || before == PCD9TextureStream::State::Complete) return;
  const uint8_t* faces[kMaxTextureFaces] = {};
  for (uint32_t face = 0; face < stream_->GetFaces(); ++face) {
    faces[face] = stream_->GetFaceBlock(face);
  }
  // Init gets pointers into the stream, not copies, so the stream must keep its blocks until
  // OnCreatedFromData.
  Init(stream_->GetFormat(), stream_->GetWidth(), stream_->GetHeight(), stream_->GetDepth(), stream_->GetFaces(),
       stream_->GetLevels(), faces, stream_->GetHeader().flags & kPCD9UsageMask);
}

void PCDX11Texture::OnCreatedFromData() {
  // Worker thread: the blocks were copied into the device texture. The stream goes with the
  // next restart or the texture; only its blocks are dropped here.
  if (stream_ != nullptr) stream_->ReleaseFaceBlocks();
}

void PCDX11Texture::CreateFromTexels(uint8_t kind, uint32_t format, uint32_t faces, const uint8_t* const* texels) {
  constexpr uint32_t kOneTexel = 1;
  constexpr uint32_t kOneLevel = 1;
  constexpr uint32_t kNotVolume = 0;
  constexpr uint32_t kUsageClass = 0;
  SetKind(kind);
  Init(format, kOneTexel, kOneTexel, kNotVolume, faces, kOneLevel, texels, kUsageClass);
  // The caller's texels are only borrowed, and the wait lets the caller free them on return.
  WaitForCreate();
}

void PCDX11Texture::CreateDynamic(uint32_t width, uint32_t height, uint32_t levels, uint32_t formatKind,
                                  bool frequent) {
  uint32_t format = GetFormat();
  // Kind 1 is also below kDynamicFormatKindKeep, so the BC1 test has to come first. Kinds above 3
  // fail both tests and keep the format read above.
  if (formatKind == kDynamicFormatKindBc1 || formatKind == kDynamicFormatKindKeep) {
    format = kFormatBC1;
  } else if (formatKind < kDynamicFormatKindKeep) {
    format = kDynamicBgraFormat;
  }
  writeCursor_ = 0;
  Init(format, width, height, 0, 1, levels, nullptr,
       frequent ? kDynamicUsageClassFrequent : kDynamicUsageClassOccasional);
}

void PCDX11Texture::WriteData(const void* source, uint32_t length) {
  if (writeBlock_ == nullptr) {
    // The block is sized at the first write from the current shape and holds all levels, so
    // CreateDynamic has to come before it. Zeroing means that parts never written upload as zeros.
    writeBlockBytes_ = TextureDataSize(GetTextureWidth(), GetTextureHeight(), 0, GetLevels(), GetFormat());
    writeBlock_ = static_cast<uint8_t*>(GameHeap().Alloc(std::max<uint64_t>(writeBlockBytes_, 1), kMemMisc));
    memset(writeBlock_, 0, writeBlockBytes_);
  }
  const uint64_t wanted = length == 0 ? writeBlockBytes_ : length;
  // The cursor is capped before the subtraction so that the unsigned result cannot wrap. With a
  // block of 1000 bytes and the cursor at 900, a write of 200 copies 100 and leaves the cursor at
  // 1000; a further write copies nothing.
  const uint64_t room = writeBlockBytes_ - std::min(writeCursor_, writeBlockBytes_);
  const uint64_t bytes = std::min(wanted, room);
  memcpy(writeBlock_ + writeCursor_, source, bytes);
  writeCursor_ += bytes;
  needsUpdate_ = true;
}

void PCDX11Texture::UploadData() {
  needsUpdate_ = false;
  if (writeBlock_ == nullptr) return;
  const uint32_t format = GetFormat();
  const uint8_t* source = writeBlock_;
  const uint8_t* end = writeBlock_ + writeBlockBytes_;
  for (uint32_t i = 0; i < GetLevels(); ++i) {
    const PCDX11TextureLevel& level = GetLevel(i);
    uint8_t* destination = GetLevelData(i);
    if (destination == nullptr) break;
    const bool blocks = format == kFormatBC1;
    // BC1 stores 4x4 texels in 8 bytes, so sides round up to whole blocks. A 10x6 level has 3
    // blocks by 2 rows, 24 bytes a row and 48 in all; the next, 5x3, has 2 blocks by 1 row, 16
    // bytes.
    const uint32_t width = blocks ? (std::max(1u, GetTextureWidth() >> i) + 3) / 4 : GetTextureWidth() >> i;
    const uint32_t rows = blocks ? (std::max(1u, GetTextureHeight() >> i) + 3) / 4 : GetTextureHeight() >> i;
    const uint32_t rowLength = blocks ? width * 8 : width * BytesPerPixel(format);
    const uint64_t levelBytes = uint64_t{rowLength} * rows;
    // Stops before a level that would read past the written block; the levels already copied stay
    // marked for upload.
    if (source + levelBytes > end) break;
    // The source rows are tightly packed, while the destination's may be padded; only equal
    // pitches allow one copy for the whole level.
    if (level.rowPitch == rowLength) {
      memcpy(destination, source, levelBytes);
    } else {
      for (uint32_t row = 0; row < rows; ++row) {
        memcpy(destination + size_t{row} * level.rowPitch, source + size_t{row} * rowLength,
               std::min(rowLength, level.rowPitch));
      }
    }
    source += levelBytes;
    MarkLevelDirty(i);
  }
}

}  // namespace zyn
