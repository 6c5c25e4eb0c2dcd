#pragma once
// A stream declaration: a vertex format bound to a vertex shader's inputs as an input
// layout. Inputs the format lacks are fed from input slot 1 by a small buffer of their
// default values (one row per instance, for up to 12 instances), and the shader's texture
// coordinate scales and normal decode come from a two-register constant buffer at vertex
// constant slot 3. The cache (StreamDeclCache) makes and owns them.
//
//   zyn::PCDX11StreamDecl* decl = cache.GetForShader(format, signature, &vertexShaderCode);
//   decl->Apply(states);   // layout, slot-1 defaults and constants, each when changed

#include <cstdint>

#include "engine/render/dx11/PCDX11InternalResource.h"
#include "engine/render/dx11/PCDX11Shader.h"
#include "engine/render/dx11/PCDX11SimpleBuffers.h"

namespace zyn {

class PCDX11RenderDevice;
class PCDX11StateManager;
class PCDX11StaticConstantBuffer;
class StreamDeclCache;

/// Input slot classes.
constexpr uint32_t kPerVertexData = 0;
constexpr uint32_t kPerInstanceData = 1;
/// Where the default values are bound, and how many instances their buffer covers.
constexpr uint32_t kDefaultsInputSlot = 1;
constexpr uint32_t kDefaultsInstanceRows = 12;
constexpr uint32_t kDefaultsConstantSlot = 3;
/// Bytes of one default value (four floats).
constexpr uint32_t kDefaultValueBytes = 16;

/// One input element of the layout.
struct PCDX11InputElementDesc {
  const char* semanticName;  // null: the usage code has none, and no layout can be made
  uint32_t semanticIndex;
  uint32_t format;
  uint32_t inputSlot;
  uint32_t alignedByteOffset;
  uint32_t inputSlotClass;
  uint32_t instanceDataStepRate;
};

/// Everything a declaration is made of; its blocks are the device's persistent memory and
/// the declaration frees them.
struct PCDX11StreamDeclParts {
  uint64_t key;
  PCDX11InputElementDesc* elements;
  uint32_t elementCount;
  ShaderBytecode shader;  // not owned
  uint32_t vertexStride;
  float texcoordScale[4];
  float normalDecode[4];
  uint8_t* defaultsData;  // kDefaultsInstanceRows rows, or null
  uint32_t defaultsCount;  // default values per row
  PCDX11StaticConstantBuffer* defaultsConstants;  // the cache's, or null
};

class PCDX11StreamDecl final : public PCDX11InternalResource {
 public:
  /// Makes the device objects at once when the device exists.
  PCDX11StreamDecl(PCDX11RenderDevice* device, StreamDeclCache* cache, const PCDX11StreamDeclParts& parts);
  /// Releases the device objects and frees the blocks to the device's persistent memory.
  ~PCDX11StreamDecl() override;

  bool OnCreateDevice() override;
  void OnDestroyDevice() override { ReleaseDeviceObjects(); }
  /// The input layout and the defaults buffer; false when the layout could not be made.
  bool CreateDeviceObjects();
  void ReleaseDeviceObjects();
  /// Binds through the state manager what it does not hold yet: the layout (none when it
  /// could not be made), the defaults at input slot 1 and the constants at vertex constant
  /// slot 3.
  void Apply(PCDX11StateManager* state);

  const PCDX11StreamDeclParts& Parts() const { return parts_; }
  uint64_t GetKey() const { return parts_.key; }
  platform::d3d::InputLayout* GetInputLayout() const { return inputLayout_; }
  PCDX11SimpleStaticVertexBuffer* GetDefaultsBuffer() const { return defaultsBuffer_; }
  StreamDeclCache* GetCache() const { return cache_; }

 private:
  PCDX11RenderDevice* device_;
  StreamDeclCache* cache_;
  PCDX11StreamDeclParts parts_;
  platform::d3d::InputLayout* inputLayout_ = nullptr;
  PCDX11SimpleStaticVertexBuffer* defaultsBuffer_ = nullptr;
};

}  // namespace zyn
