#pragma once
// The render objects that resource sections load into: render resources (textures, terrain,
// models), shader libraries, materials and light resources. The device creates them; the
// stand-ins here keep the bytes they are given, so loaded data can be read back until the
// back ends replace them.
//
//   zyn::RenderResource* texture = device->CreateRenderResource(kRenderResourceTexture, size);
//   texture->Fill(bytes, count, offset);   // as the section's bytes arrive
//   texture->Finish();                     // all bytes in
//   texture->Release();

#include <cstdint>

namespace zyn {

/// Render-resource sub-types of section types 5 and 12 that the device makes objects for.
enum RenderResourceKind : uint8_t {
  kRenderResourceTexture = 5,
  kRenderResourceTerrain = 24,
  kRenderResourceModel = 26,
  kRenderResourceNoObject = 27,  // the device answers no object
};

class RenderResource {
 public:
  /// Takes a set of bytes again (a refresh or a language change).
  virtual void PrepareForNewData() = 0;
  /// The next bytes at `offset`.
  virtual void Fill(const uint8_t* bytes, uint32_t count, uint32_t offset) = 0;
  /// Every byte is in.
  virtual void Finish() = 0;
  /// Frees the object.
  virtual void Release() = 0;
  /// The address that relocations in the resource's data are relative to.
  virtual void* GetDataAddress() = 0;

 protected:
  virtual ~RenderResource() = default;
};

class ShaderLibrary {
 public:
  /// The next bytes; `last` is set for the piece that ends the library.
  virtual void Fill(const uint8_t* bytes, uint32_t offset, uint32_t count, bool last) = 0;
  virtual void Release() = 0;

 protected:
  virtual ~ShaderLibrary() = default;
};

class Material {
 public:
  /// Builds the material from its loaded data block.
  virtual void Build(const void* data) = 0;
  virtual void Release() = 0;
  /// Sets the per-variant word of its first or second variant.
  void SetVariantWord(int32_t word, bool firstVariant) { variantWords_[firstVariant ? 0 : 1] = word; }
  int32_t GetVariantWord(bool firstVariant) const { return variantWords_[firstVariant ? 0 : 1]; }

 protected:
  virtual ~Material() = default;

 private:
  int32_t variantWords_[2] = {0, 0};
};

class LightResource {
 public:
  virtual void Release() = 0;

 protected:
  virtual ~LightResource() = default;
};

}  // namespace zyn
