#pragma once
// The device's stream declarations, one per (vertex format, shader input signature) pair and
// one per format used alone, kept until the device goes; and the small static constant
// buffers of texture-coordinate scales and normal decodes that the declarations share.
// Used on the device threads only; no lock.
//
//   zyn::StreamDeclCache cache(device);
//   zyn::PCDX11StreamDecl* decl = cache.GetForShader(format, signature, &shaderCode);
//   decl->Apply(states);
//   ...
//   cache.Destroy();   // device destruction

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/render/dx11/streams/PCDX11StreamDecl.h"

namespace zyn {

class PCDX11RenderDevice;
class StreamRequestDecl;
class VertexDecl;

/// The texture-coordinate scale of the packed types 19 and 20.
constexpr float kPackedTexcoordScale = 15.999512f;

class StreamDeclCache {
 public:
  explicit StreamDeclCache(PCDX11RenderDevice* device) : device_(device) {}
  ~StreamDeclCache() { Destroy(); }
  StreamDeclCache(const StreamDeclCache&) = delete;
  StreamDeclCache& operator=(const StreamDeclCache&) = delete;

  /// The declaration feeding the shader's inputs from the format, made on first use. An
  /// input the format lacks (after its chain of alternatives) takes its default value.
  PCDX11StreamDecl* GetForShader(const VertexDecl* format, const StreamRequestDecl* signature,
                                 const ShaderBytecode* shader);
  /// The declaration of the format's own elements, made on first use.
  PCDX11StreamDecl* GetForFormat(const VertexDecl* format, const ShaderBytecode* shader);
  /// The shared two-register buffer (register 0 the normal decode, 1 the scales), made and
  /// queued for creation on first use.
  PCDX11StaticConstantBuffer* GetDefaultsBuffer(const float texcoordScale[4], const float normalDecode[4]);
  /// Destroys every declaration, then every two-register buffer.
  void Destroy();

  size_t GetDeclCount() const { return decls_.size(); }
  size_t GetDefaultsBufferCount() const;

 private:
  struct DefaultsEntry {
    float texcoordScale[4];
    float normalDecode[4];
    PCDX11StaticConstantBuffer* buffer;
    DefaultsEntry* next;
  };
  PCDX11StreamDecl* Insert(const PCDX11StreamDeclParts& parts);

  PCDX11RenderDevice* device_;
  std::unordered_map<uint64_t, PCDX11StreamDecl*> decls_;
  DefaultsEntry* defaults_ = nullptr;  // newest first
};

}  // namespace zyn
