#pragma once
// The Direct3D 9 face of the recording device: format checks against the machine's adapter,
// and textures (two-dimensional, cube and volume) whose levels keep their bytes across locks.
// Row pitches are the level's row of blocks rounded up to the machine's row alignment.
//
//   platform::d3d::Texture9* texture = nullptr;
//   platform::d3d::CreateTexture9({platform::d3d::kResourceType9Texture, 256, 256, 1, 0, format}, &texture);
//   platform::d3d::LockedRect9 locked{};
//   if (platform::d3d::Succeeded(texture->LockRect(0, &locked, nullptr, 0))) { ...; texture->UnlockRect(0); }
//   texture->Release();

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/DefaultPoolTally9.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/RecordedObject.h"
#include "platform/d3d/RecordingSurface9.h"
#include "platform/d3d/ResultCodes.h"

namespace platform::d3d {

/// Faces of a cube texture.
constexpr uint32_t kCubeFaces9 = 6;

struct TextureDescription9 {
  uint32_t type;  // kResourceType9Texture, kResourceType9CubeTexture or kResourceType9VolumeTexture
  uint32_t width;
  uint32_t height;
  uint32_t depth;   // 1 unless a volume
  uint32_t levels;  // 0: the whole chain down to 1 x 1
  uint32_t format;
  uint32_t usage = 0;
  uint32_t pool = kPool9Managed;
};

struct LevelDescription9 {
  uint32_t width;
  uint32_t height;
  uint32_t depth;
  uint32_t format;
};

struct LockedRect9 {
  int32_t pitch;
  void* bits;
};

struct LockedBox9 {
  int32_t rowPitch;
  int32_t slicePitch;
  void* bits;
};

class Texture9 final : public RecordedObject {
 public:
  explicit Texture9(const TextureDescription9& description);

  uint32_t GetType() const { return description_.type; }
  uint32_t GetLevelCount() const { return description_.levels; }
  uint32_t GetFormat() const { return description_.format; }
  uint32_t GetPool() const { return description_.pool; }
  uint32_t GetUsage() const { return description_.usage; }
  /// A device's default-pool texture counts in its tally until the last release.
  void CountIn(const DefaultPoolTally9& tally);
  /// A level's size; kError9InvalidCall out of range.
  Result GetLevelDescription(uint32_t level, LevelDescription9* description) const;
  /// A two-dimensional texture's level.
  Result LockRect(uint32_t level, LockedRect9* locked, const void* rect, uint32_t flags);
  /// A cube texture's face and level.
  Result LockRect(uint32_t face, uint32_t level, LockedRect9* locked, const void* rect, uint32_t flags);
  /// A volume texture's level.
  Result LockBox(uint32_t level, LockedBox9* locked, const void* box, uint32_t flags);
  Result UnlockRect(uint32_t level);
  Result UnlockRect(uint32_t face, uint32_t level);
  Result UnlockBox(uint32_t level);

  /// The bytes of a level (every slice, at the level's pitches); empty out of range.
  const std::vector<uint8_t>& GetLevelBytes(uint32_t face, uint32_t level) const;
  uint32_t GetRowPitch(uint32_t level) const;
  /// A two-dimensional texture's level as a surface, with a reference added; the texture
  /// keeps it until its own last release. kError9InvalidCall out of range or for other types.
  Result GetSurfaceLevel(uint32_t level, Surface9** surface);
  uint32_t GetSlicePitch(uint32_t level) const;

 protected:
  void OnLastRelease() override;

 private:
  struct Level {
    std::vector<uint8_t> bytes;
    bool locked = false;
  };
  Level* Find(uint32_t type, uint32_t face, uint32_t level);
  Result Lock(uint32_t type, uint32_t face, uint32_t level, int32_t* rowPitch, int32_t* slicePitch, void** bits);
  Result Unlock(uint32_t type, uint32_t face, uint32_t level);
  uint32_t LevelSize(uint32_t level, uint32_t size) const;

  TextureDescription9 description_;
  std::optional<DefaultPoolTally9> tally_;
  std::vector<Level> levels_;  // face-major
  std::vector<Surface9*> surfaces_;  // per level, made on first request
};

/// Whether the adapter accepts the format for the resource type with the usage bits: kOk, or
/// kError9NotAvailable for a refused use.
Result CheckDeviceFormat9(const Adapter& adapter, uint32_t format, uint32_t resourceType, uint32_t usage);
/// Makes a texture (an injected CreateTexture failure, a zero size or an unknown type make none).
Result CreateTexture9(const TextureDescription9& description, Texture9** texture);

}  // namespace platform::d3d
