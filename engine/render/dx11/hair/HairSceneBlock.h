#pragma once
// The per-object constant block `cbPerScene` (480 bytes) every hair pass rewrites from a
// zeroed block before it draws: matrices, shading parameters, the eye, window and fibre
// values, the depth the resolve writes and the beauty light.

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Matrix.h"

namespace zyn {

struct HairBeautyLight {
  float position[4];
  float direction[3];
  float padding;
  float attParams[4];
  float spotParams[4];
  float diffuseColor[4];
  float shadowFadeParams[4];
};
static_assert(sizeof(HairBeautyLight) == 96);

struct HairSceneBlock {
  Matrix viewProjection;
  Matrix inverseViewProjection;
  Matrix modelTransformForHead;
  float modelRotateForHead[4];
  float modelInverseRotateForHead[4];
  float hairParams1[4];
  float hairParams2[4];
  float hairParams3[4];
  float hairParams4[4];
  float hairFiberColor[4];
  float eye[3];
  float fiberAlpha;
  float windowSize[2];
  float fiberSpacing;
  float fiberRadius;
  float useCoverage;
  float hairKs2;
  float hairEx2;
  float fieldOfView;
  float expandPixels;
  float zWriteValue;
  float zMinMax[2];
  float normalSourcePos[3];
  float padding;
  HairBeautyLight beautyLight;
};
static_assert(sizeof(HairSceneBlock) == 480);
static_assert(offsetof(HairSceneBlock, eye) == 304 && offsetof(HairSceneBlock, windowSize) == 320 &&
              offsetof(HairSceneBlock, fieldOfView) == 348 && offsetof(HairSceneBlock, zMinMax) == 360 &&
              offsetof(HairSceneBlock, normalSourcePos) == 368 && offsetof(HairSceneBlock, beautyLight) == 384);

}  // namespace zyn
