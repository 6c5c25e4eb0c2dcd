#pragma once
// The render objects that resource sections load into besides render resources
// (RenderResource.h): shader libraries, materials and light resources, and the section
// sub-types of render resources. The device creates them.
//
//   zyn::Material* material = device->CreateMaterial();
//   if (!material->Build(data, size)) device->FreeMaterialData(data);
//   material->Release();

#include <cstdint>

#include "engine/render/resources/RenderResource.h"

namespace zyn {

/// Render-resource sub-types of section types 5 and 12 that the device makes objects for.
enum RenderResourceKind : uint8_t {
  kRenderResourceTexture = 5,
  kRenderResourceTerrain = 24,
  kRenderResourceModel = 26,
  kRenderResourceNoObject = 27,  // the device answers no object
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
  /// Builds the material from its loaded data block of `size` bytes (from the device's
  /// AllocMaterialData); true when the material keeps the block and gives it back itself.
  virtual bool Build(void* data, uint32_t size) = 0;
  virtual void Release() = 0;
  /// Sets the per-variant word of its first or second variant.
  void SetVariantWord(int32_t word, bool firstVariant) { variantWords_[firstVariant ? 0 : 1] = word; }
  int32_t GetVariantWord(bool firstVariant) const { return variantWords_[firstVariant ? 0 : 1]; }

 protected:
  virtual ~Material() = default;

 private:
  int32_t variantWords_[2] = {0, 0};
};

/// The words of a light resource that the scene reads.
struct LightResourceParameters {
  /// 1 spot, 2 directional, 0 and 3 to 6 lights with a sphere volume.
  uint32_t kind = 0;
  float range = 0.0f;
  uint32_t words[2] = {};
  /// Radians.
  float coneAngle = 0.0f;
  /// The near radius of a spot, the inner radius of kinds 3 and 4.
  float innerRadius = 0.0f;
  /// The light's data says it casts shadows.
  bool castsShadows = false;
};

class LightResource {
 public:
  virtual void Release() = 0;
  virtual const LightResourceParameters& GetParameters() const = 0;

 protected:
  virtual ~LightResource() = default;
};

}  // namespace zyn
