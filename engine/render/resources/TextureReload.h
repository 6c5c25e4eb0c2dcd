#pragma once
// Reloading the loaded textures after a change of "TextureQuality": the device manager asks
// for it once the render device is idle, and the holder of the texture sections reloads each
// at the new quality. Until a holder is installed there is no texture section table, and a
// reload does nothing.
//
//   zyn::ReloadTextures();                               // the device manager, after the wait
//
//   MyTextureSections sections;                          // the loader's texture table
//   zyn::ScopedTextureSections install(&sections);       // restored at scope end

namespace zyn {

/// What holds the loaded texture sections.
class ITextureSections {
 public:
  virtual ~ITextureSections() = default;
  /// Reloads every loaded texture section at the current "TextureQuality".
  virtual void ReloadAll() = 0;
};

/// The installed holder (one with no sections unless another is installed).
ITextureSections& GetTextureSections();
/// Reloads every loaded texture section; callers wait for the render device to be idle first.
void ReloadTextures();

/// Installs a holder for a scope and restores the previous one.
class ScopedTextureSections {
 public:
  explicit ScopedTextureSections(ITextureSections* sections);
  ~ScopedTextureSections();
  ScopedTextureSections(const ScopedTextureSections&) = delete;
  ScopedTextureSections& operator=(const ScopedTextureSections&) = delete;

 private:
  ITextureSections* previous_;
};

}  // namespace zyn
