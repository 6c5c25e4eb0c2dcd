#pragma once
// The triangles of world geometry inside a projection volume, clipped to it, with texture
// coordinates projected from the volume's camera: what a projected decal or shadow is drawn
// with.
//
//   zyn::CapturedModel* model = device->CreateCapturedModel();
//   model->SetProjection(camera, fov, nearZ, farZ, 0);
//   instance->Capture(model, placement);          // each drawable adds its triangles
//   model->ComputeBounds();
//   ... draw model->GetVertices() ...
//   model->Release();                             // deletes it at once

#include <cstdint>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/resources/RenderResource.h"

namespace zyn {

class VertexDecl;

/// One captured vertex; every three form a triangle.
struct CapturedVertex {
  static constexpr uint32_t kWhite = 0xFFFFFFFF;
  float x, y, z;
  uint32_t color;
  float u, v;
  uint32_t zero[2];
};
static_assert(sizeof(CapturedVertex) == 32);

/// A corner in projected texture space with its world position and clip outcode.
struct CaptureCorner {
  Vector4 world;
  Vector4 projected;
  uint32_t outcode;
};

/// Bits of a projected point outside the capture volume: x < 0, y < 0, z < 0, x > w, y > w, z > w.
uint32_t ClipOutcode(const Vector4& projected);

/// A batch of indexed triangles to capture.
struct CaptureBatch {
  uint32_t triangleCount;
  const uint16_t* indices;
  uint32_t vertexStride;   ///< bytes; a vertex begins with its three position floats
  uint32_t vertexCount;    ///< indices at or past it are skipped
  const uint8_t* vertices;
  const Matrix* world;     ///< null for the identity
};

class CapturedModel : public RenderResource {
 public:
  /// The vertex count past which a batch's indices are not followed.
  static constexpr uint32_t kMaxBatchVertices = 65535;
  /// Corners of one clipped polygon at most (a triangle cut by six planes).
  static constexpr uint32_t kMaxClippedCorners = 9;

  CapturedModel();
  /// Deletes the model at once.
  void Release() override { delete this; }

  /// Capture space: the view of `camera`, the centred perspective (aspect 1) and the bias
  /// that maps x and y from -w..w to 0..w.
  void SetProjection(const Matrix& camera, float fieldOfView, float nearZ, float farZ, uint32_t word);
  /// Adds the triangles of a batch whose three indices differ, clipped to the volume.
  void AddTriangles(const CaptureBatch& batch);
  /// Adds one triangle: dropped when all three corners are outside one plane, else clipped
  /// against the planes its corners cross and added as a fan.
  void AddClippedTriangle(const CaptureCorner& a, const CaptureCorner& b, const CaptureCorner& c);
  void AddVertex(const Vector4& world, const Vector4& projected);
  /// With three or more vertices: the triangle count and the box's centre and diagonal.
  void ComputeBounds();

  const Matrix& GetCaptureMatrix() const { return captureMatrix_; }
  const std::vector<CapturedVertex>& GetVertices() const { return vertices_; }
  uint32_t GetTriangleCount() const { return triangleCount_; }
  uint32_t GetProjectionWord() const { return projectionWord_; }
  const Vector4& GetBoundsCentre() const { return boundsCentre_; }
  float GetBoundsSize() const { return boundsSize_; }

 protected:
  ~CapturedModel() override = default;

 private:
  Matrix captureMatrix_;
  std::vector<CapturedVertex> vertices_;
  uint32_t triangleCount_ = 0;
  VertexDecl* declaration_ = nullptr;
  uint32_t projectionWord_ = 0;
  Vector4 boundsCentre_ = {};
  float boundsSize_ = 0.0f;
};

}  // namespace zyn
