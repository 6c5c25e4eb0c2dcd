/*
 * Gives the deferred light renderer a light it can read and a device that remembers each draw
 * handed to it. LightUnderTest owns the settings record, the light parameters and the two light
 * fakes, and joins them by pointer, so code given only the scene light reaches the rest through
 * its getters. Parameter edits are made on an outer copy and reach the render light through Apply.
 * RecordingLightDevice takes the light draw device slot while it lives and appends one record per
 * draw call, in call order.
 */
#pragma once
// A scene light with its settings record and render light as the deferred light renderer
// reads them, and a light draw device that records what the renderer hands it.
//
//   test::LightUnderTest light(zyn::kLightSpot, zyn::kLightModeStandard);
//   light.params.farDistance = 400.0f;
//   test::RecordingLightDevice draws;   // installed for its scope

#include <cstdint>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/render/lights/LightParams.h"
#include "engine/render/resources/IRenderLight.h"
#include "engine/world/lights/LightScene.h"
#include "game/render/lights/LightDrawServices.h"
#include "game/render/lights/LightTypes.h"

namespace test {

// Apart from the shadow bias, what is set through the interface is dropped; a test scripts the
// getters through the public fields instead.
class FakeRenderLight final : public zyn::IRenderLight {
 public:
  zyn::LightResource* GetResource() const override { return nullptr; }
  void ApplyResourceParams(uint32_t) override {}
  uintptr_t GetUserWord() const override { return 0; }
  void SetUserWord(uintptr_t) override {}
  void SetIntensity(float) override {}
  void SetColor(const zyn::Vector4&) override {}
  void SetMatrix(const zyn::Matrix&) override {}
  void SetPreviousMatrix(const zyn::Matrix&) override {}
  void SetRange(float) override {}
  void SetFade(bool, float, float) override {}
  void SetSpotAngles(float, float) override {}
  // The depth bias alone is kept. It starts at -1, so a test that expects some other value can
  // tell that no call came.
  void SetShadowBias(bool, float depthBias, float, float) override { lastBias = depthBias; }
  void SetShadowsEnabled(bool) override {}
  void SetFadeOut(bool, float, float, float) override {}
  void SetLocalShadowCasting(bool) override {}
  void AddReceiverBounds(const zyn::Vector4&, const zyn::Vector4&) override {}
  bool HasShadowMapThisFrame() const override { return false; }
  bool AreShadowsActive() const override { return shadows; }
  bool CastsLocalShadows() const override { return false; }
  uintptr_t GetDrawRecordWord() const override { return 0; }
  void ComputeCascadeBounds(const zyn::IRenderScene*, zyn::Vector4*) override {}
  void SetName(const char*) override {}
  void ReloadFromResource() override {}
  uint32_t GetObjectSize() const override { return 0; }
  void Release() override {}
  // Hands out the address of the member, so a caller that holds the pointer sees later changes to
  // params. Clearing withParams makes the light report none.
  const zyn::LightParams* GetLightParams() const override { return withParams ? &params : nullptr; }
  zyn::Matrix GetShadowProjection(const zyn::Matrix& inverse, float range) const override {
    zyn::Matrix out = inverse;
    // An identity inverse and a range of 100 give the identity with 100 as its last element; the
    // inverse's own value there is lost.
    out.m[3][3] = range;  // so a test sees both inputs
    return out;
  }

  zyn::LightParams params;
  bool withParams = true;
  bool shadows = false;
  float lastBias = -1.0f;
};

// Neither pointer is owned. Both start null, so a fake built outside LightUnderTest has no
// settings record and no render light until a test sets them.
class FakeOfferedLight final : public zyn::ISceneLight {
 public:
  void SetTransform(const zyn::Matrix&) override {}
  void Move(const zyn::Vector3&) override {}
  void SetActive(bool) override {}
  bool IsActive() const override { return true; }
  void SetRange(float) override {}
  void SetIntensity(float) override {}
  void SetColour(const zyn::Vector4&) override {}
  void SetView(const void*) override {}
  float ShapeDistance(const zyn::Vector3&) const override { return 0.0f; }
  void PlaceInCellGroup(void*) override {}
  void SetParameters(const zyn::SceneLightParameters&) override {}
  void SetDescription(const zyn::LightDescription&) override {}
  zyn::LightRecord* GetLightSettings() const override { return settings; }
  zyn::IRenderLight* GetRenderLight() const override { return renderLight; }
  uint32_t GetSceneLightFlags() const override { return flags; }
  // The argument is ignored, so one light cannot be a forward light for one value and not for
  // another.
  bool IsForwardLightFor(int32_t) const override { return forwardAnswer; }

  zyn::LightRecord* settings = nullptr;
  zyn::IRenderLight* renderLight = nullptr;
  uint32_t flags = kSceneLightDrawnQueued;
  bool forwardAnswer = true;
};

/// A light of a type and mode at the origin looking along +z: radius 100, scale 1,
/// intensity 2, white, a linear falloff curve, weights (1, 1, 0, 0, 0).
struct LightUnderTest {
  // Value-initialises the record; the weights that the body leaves out count on this for their
  // zeros.
  LightUnderTest(int32_t type, int32_t mode) : settings() {
    settings.type = type;
    settings.mode = mode;
    settings.radius = 100.0f;
    settings.rangeScale = 1.0f;
    // Step 0 holds 255 and step 10 holds 245. The cast would wrap for i above 255, so the curve
    // falls throughout only while there are at most 256 steps.
    for (uint32_t i = 0; i < zyn::LightRecord::kFalloffSteps; ++i) settings.falloff[i] = static_cast<uint8_t>(255 - i);
    settings.weight0 = 1.0f;
    settings.weight1 = 1.0f;
    params.intensity = 2.0f;
    params.color = {1.0f, 0.5f, 0.25f, 1.0f};
    params.farDistance = 100.0f;
    params.nearDistance = 0.0f;
    params.innerAngle = 0.5f;
    params.outerAngle = 1.0f;
    params.world.SetIdentity();
    // Copied once here so that the light is usable before any call to Apply.
    renderLight.params = params;
    light.settings = &settings;
    light.renderLight = &renderLight;
  }
  // A copy's light would still point at the settings and render light of the object it was copied
  // from.
  LightUnderTest(const LightUnderTest&) = delete;
  LightUnderTest& operator=(const LightUnderTest&) = delete;
  /// Copies `params` into the render light after a test changed them.
  void Apply() { renderLight.params = params; }

  // The light points straight at this record, so edits to it count at once, without Apply.
  zyn::LightRecord settings;
  zyn::LightParams params;
  FakeRenderLight renderLight;
  FakeOfferedLight light;
};

// One record type serves all three draw calls; fields that a call does not supply keep their
// defaults. A volume leaves params and corners alone, a quad leaves the matrix alone, and c0 is
// filled for volumes only.
struct RecordedLightDraw {
  enum Kind { kVolume, kBox, kQuad };
  Kind kind = kVolume;
  // Stays -1 for boxes and quads, which have no model.
  int32_t model = -1;
  zyn::StencilRecord stencil = {};
  uint32_t passMask = 0;
  zyn::LightDrawParams params;
  zyn::Matrix matrix = {};
  zyn::Vector4 c0 = {};
  zyn::Vector4 corners[zyn::kLightBoxCorners] = {};
  zyn::LightQuadVertex quad[4] = {};
};

class RecordingLightDevice final : public zyn::LightDrawDevice {
 public:
  RecordingLightDevice() : use_(zyn::LightDrawDeviceSlot(), *this) {}
  void SetOnlyLight(zyn::IRenderLight*) override {}
  void DrawVolumeModel(int32_t model, const zyn::Matrix& matrix, const zyn::StencilRecord& stencil, uint32_t passMask,
                       const zyn::Vector4& c0, float) override {
    RecordedLightDraw draw;
    draw.kind = RecordedLightDraw::kVolume;
    draw.model = model;
    draw.matrix = matrix;
    draw.stencil = stencil;
    draw.passMask = passMask;
    draw.c0 = c0;
    draws.push_back(draw);
  }
  void DrawLightingBox(const zyn::LightDrawParams& params, const zyn::Matrix& world,
                       const zyn::Vector4* corners) override {
    RecordedLightDraw draw;
    draw.kind = RecordedLightDraw::kBox;
    draw.params = params;
    // The stencil and pass mask are lifted out of params, so a test can compare them across kinds
    // without asking which call made the record.
    draw.stencil = params.stencil;
    draw.passMask = params.passMask;
    draw.matrix = world;
    // Copied by value, as the caller's array need not outlive the call. It must hold
    // kLightBoxCorners entries.
    for (uint32_t i = 0; i < zyn::kLightBoxCorners; ++i) draw.corners[i] = corners[i];
    draws.push_back(draw);
  }
  void DrawQuad(const zyn::LightDrawParams& params, const zyn::LightQuadVertex* vertices) override {
    RecordedLightDraw draw;
    draw.kind = RecordedLightDraw::kQuad;
    draw.params = params;
    draw.stencil = params.stencil;
    draw.passMask = params.passMask;
    for (int i = 0; i < 4; ++i) draw.quad[i] = vertices[i];
    draws.push_back(draw);
  }
  /// The pass masks of the lighting draws (boxes and lighting quads), in order.
  std::vector<uint32_t> LightingPasses() const {
    // Volumes are skipped, and so are quads with the one render state excluded below. A box with
    // mask 1, a volume and then a quad with mask 2 and another state give {1, 2}.
    std::vector<uint32_t> out;
    for (const RecordedLightDraw& d : draws)
      if (d.kind == RecordedLightDraw::kBox ||
          (d.kind == RecordedLightDraw::kQuad && d.params.renderState != 0x90020240u))
        out.push_back(d.passMask);
    return out;
  }

  std::vector<RecordedLightDraw> draws;

 private:
  // Declared last so that it is destroyed first: the slot lets go of this device while the list of
  // draws still exists.
  zyn::ScopedService<zyn::LightDrawDevice> use_;
};

}  // namespace test
