#pragma once
// Direct3D 9 vertex declarations made from the engine's vertex formats, and the cache that
// converts each (format, shader inputs) pair once. A declaration fitted to a shader feeds
// the inputs the format lacks from a second, constant stream whose one vertex holds their
// default values, and tells the shader how to decode packed texture coordinates (vertex
// register 254) and normals (register 21).
//
//   zyn::PCStreamDeclCache cache(manager);
//   zyn::PCStreamDecl* decl = cache.GetForShader(format, inputs);   // or cache.Get(format)
//   decl->Apply();                                                  // before drawing

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/dx9/PCInternalResource.h"
#include "platform/d3d/RecordingDeclaration9.h"

namespace zyn {

class PCStaticVertexBuffer;
class PCStreamDeclCache;
class VertexDecl;
struct PCShaderInputs;

/// Vertex registers the declarations upload.
constexpr uint32_t kTexcoordScaleRegister = 254;
constexpr uint32_t kNormalDecodeRegister = 21;
/// The scale of texture coordinates stored as integer shorts.
constexpr float kShortTexcoordScale = 1.0f / 2048.0f;

/// The Direct3D 9 element type of an engine element type code.
uint8_t MapDeclType(uint8_t typeCode);

class PCStreamDecl final : public PCInternalResource {
 public:
  struct Key {
    uint32_t hashLow;
    uint32_t hashHigh;
    uint32_t shaderKey;
    uint32_t spare;
    bool operator==(const Key&) const = default;
  };

  /// Takes the elements (without the end element), links itself at the head of the cache
  /// and creates when the device is ready.
  PCStreamDecl(std::vector<platform::d3d::VertexElement9> elements, PCStreamDeclCache* cache, uint32_t stride,
               const Key& key);
  ~PCStreamDecl() override;

  /// Binds the declaration, the constant stream and the decode vectors.
  void Apply();

  /// Set by the cache for declarations fitted to a shader.
  void SetVectors(const float scale[4], const float normal[4]);
  /// The default values (four floats per constant input) become the constant stream.
  void SetConstantStream(std::vector<float> defaults);

  const Key& GetKey() const { return key_; }
  const std::vector<platform::d3d::VertexElement9>& GetElements() const { return elements_; }
  platform::d3d::Declaration9* GetD3DDeclaration() const { return declaration_; }
  uint32_t GetStride() const { return stride_; }
  const float* GetTexcoordScale() const { return scale_; }
  const float* GetNormalDecode() const { return normal_; }
  const PCStaticVertexBuffer* GetConstantStream() const { return constants_.get(); }
  PCStreamDecl* GetNext() const { return next_; }

  bool OnCreateDevice() override;
  void OnReleaseDevice() override;

 private:
  friend class PCStreamDeclCache;

  Key key_;
  std::vector<platform::d3d::VertexElement9> elements_;  // ends with the end element
  platform::d3d::Declaration9* declaration_ = nullptr;
  uint32_t stride_;
  std::vector<float> defaults_;
  std::unique_ptr<PCStaticVertexBuffer> constants_;
  float scale_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float normal_[4] = {2.0f, -1.0f, 0.0f, 0.0f};
  PCStreamDecl* next_ = nullptr;
  PCStreamDeclCache* cache_;
};

class PCStreamDeclCache {
 public:
  explicit PCStreamDeclCache(PCDeviceManager* manager) : manager_(manager) {}
  ~PCStreamDeclCache() { Clear(); }
  PCStreamDeclCache(const PCStreamDeclCache&) = delete;
  PCStreamDeclCache& operator=(const PCStreamDeclCache&) = delete;

  /// The declaration of the key, or none.
  PCStreamDecl* Find(uint32_t hashLow, uint32_t hashHigh, uint32_t shaderKey, uint32_t spare) const;
  /// The plain declaration of a format.
  PCStreamDecl* Get(const VertexDecl& format);
  /// The declaration of a format fitted to a shader's inputs.
  PCStreamDecl* GetForShader(const VertexDecl& format, const PCShaderInputs& inputs);
  /// Destroys every declaration.
  void Clear();

  PCDeviceManager* GetManager() const { return manager_; }
  PCStreamDecl* GetFirst() const { return first_; }

 private:
  friend class PCStreamDecl;

  PCDeviceManager* manager_;
  PCStreamDecl* first_ = nullptr;
};

}  // namespace zyn
