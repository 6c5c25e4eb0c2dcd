#pragma once
// What drawables of level geometry need of the render core: a render model instance made
// from a model resource (its mesh box, range, kind word and draws) and a matrix state to
// draw it with. The render core installs the real factory; the least one makes objects
// without a mesh that draw nothing.
//
//   std::unique_ptr<zyn::PlacedModelInstance> model = zyn::GetRenderModelFactory().CreateModelInstance(resource);

#include <cstdint>
#include <memory>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

/// The fade a model draws at when nothing fades it.
inline constexpr float kFullModelFade = 1.0f;

/// The scene's kind flags of a drawable from its model's kind word: 0x40 when the word is
/// negative, bit 30 moved to bit 0, 0x80 for bit 0.
uint32_t ModelKindFlags(int32_t kindWord);

class RenderMatrixState {
 public:
  virtual ~RenderMatrixState() = default;
  virtual bool IsValid() const = 0;
  virtual void Reset() = 0;
  /// `count` matrices; the state becomes valid.
  virtual void SetMatrices(const Matrix* matrices, int count) = 0;
  virtual void Commit() = 0;
  /// The per-slot vector of matrix slot `slot`.
  virtual void SetSlotVector(int slot, const Vector4& value) = 0;
};

/// A render model instance the world places itself (IMF objects, effect emitters), drawn
/// through a matrix state rather than through an instance's drawable.
class PlacedModelInstance {
 public:
  virtual ~PlacedModelInstance() = default;
  /// The mesh's box; false when the mesh has none.
  virtual bool GetMeshBox(Vector3& minimum, Vector3& maximum) const = 0;
  /// The two range floats (near, far).
  virtual void GetRange(float range[2]) const = 0;
  /// The kind word the drawable's kind flags come from.
  virtual int32_t GetKindWord() const = 0;
  /// Draws with the matrix state at `fade`.
  virtual void Draw(RenderMatrixState& state, float fade) = 0;
  /// The drawing operation of a pass mode.
  virtual void DrawWithMode(uint32_t mode, RenderMatrixState& state) = 0;
  /// The matrices the model draws with.
  virtual int GetMatrixCount() const = 0;
  /// The model's fade parameter.
  virtual void SetFade(float fade) = 0;
  /// Switches the groups of `mask` (bit b: group b + 1) to `value`.
  virtual void SetGroupSwitch(uint32_t mask, uint32_t value) = 0;
  /// The uniform scale and offset of placed geometry.
  virtual void SetScaleOffset(float scale, float offset) = 0;
  /// Draws material `materialKey` with `replacement`.
  virtual void SwapMaterial(uint32_t materialKey, uint32_t replacement) = 0;
  /// Four texture words, four parameter vectors (16 floats, or null), two vectors (four
  /// floats) and the pass word.
  virtual void SetShaderInputs(const uint32_t (&textures)[4], const float* parameterVectors,
                               const float (&vectors)[4], uint32_t passWord) = 0;
  virtual uint32_t GetPassMask() const = 0;
  virtual void SetPassMask(uint32_t mask) = 0;
  /// Parameter vector 1.
  virtual Vector4 GetHighlightVector() const = 0;
  virtual void SetHighlightVector(const Vector4& value) = 0;
  virtual void SetOverlayValue(float value) = 0;
};

class RenderModelFactory {
 public:
  virtual ~RenderModelFactory() = default;
  /// The render model instance of a model resource; never null.
  virtual std::unique_ptr<PlacedModelInstance> CreateModelInstance(const void* modelResource) = 0;
  /// A fresh matrix state; never null.
  virtual std::unique_ptr<RenderMatrixState> CreateMatrixState() = 0;
};

/// The factory in force.
ServiceSlot<RenderModelFactory>& RenderModelFactorySlot();
/// RenderModelFactorySlot().Get().
RenderModelFactory& GetRenderModelFactory();

}  // namespace zyn
