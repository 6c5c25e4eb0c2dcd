#pragma once
// The device's draw-immediate call as the drawables that draw through it see it: vertices
// the caller hands over, drawn this frame with a matrix, a texture and primitive flags. The
// device answers it itself; a test may put another in its place.
//
//   class MyDraws final : public zyn::PCImmediateDraws { ... };
//   device->SetImmediateDraws(&draws);   // null: the device's own again
//   device->GetImmediateDraws().DrawImmediate(identity, texture, quad, 1, flags, 0.0f);

#include <cstdint>

namespace zyn {

class PCTexture;
struct Matrix;

class PCImmediateDraws {
 public:
  /// Draws `count` primitives of the flags' kind from `vertices` (in the first built-in
  /// format: position, colour, two texture coordinates; 32 bytes a vertex) with `texture` (may be null), sorted by `sortKey`.
  virtual void DrawImmediate(const Matrix& matrix, PCTexture* texture, const void* vertices, uint32_t count,
                             uint32_t flags, float sortKey) = 0;

 protected:
  ~PCImmediateDraws() = default;
};

}  // namespace zyn
