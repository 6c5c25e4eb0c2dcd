// 512 lights of every type and draw mode offered to one view: classification, shader
// choice, the 24 constants, the volume transforms and the bounding corners, with the spots
// put through the player-inside cone test; beside it the same constants and transforms
// computed with Eigen. Both print the lights per route and a checksum of what they made;
// the checksums agree to float rounding.

#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "game/render/lights/LightRenderer.h"
#include "tests/support/DeferredLightFakes.h"

namespace {

// Pushes one shared set of random lights through LightRenderer, and through a hand-written Eigen
// model of the same draws. The renderer reaches SummingDevice and InsidePlayer through service
// slots, so the constants, matrices and corners it submits end up in one checksum. Reference
// recomputes those values straight from each light's parameters and sums them in the same way.
// View installs the global device and opens a scene before the renderer is built, and closes both
// after it is gone. Totals restart with each pass, so the printed checksum and draw count describe
// a single pass.
constexpr int kLights = 512;
constexpr uint32_t kLowResMask = 1u << 20;
constexpr uint32_t kWetMask = 1u << 21;
// Modes cycled through (probe lights draw nothing in the base renderer).
constexpr int32_t kModes[] = {zyn::kLightModeStandard,    zyn::kLightModeDeferredOnly, zyn::kLightModeLowResAlpha,
                              zyn::kLightModeWet,         zyn::kLightModeProbe,        zyn::kLightModeLowResColor,
                              zyn::kLightModeSeparateBuffer};
// The names in Counters and the perMode vectors are indexed by position in kModes, so adding or
// moving a mode needs the same change there.
constexpr int kModeCount = sizeof(kModes) / sizeof(kModes[0]);

// Widening the first lane makes the whole chain of additions run in double.
double LaneSum(const zyn::Vector4& v) { return double(v.x) + v.y + v.z + v.w; }
double LaneSum(const zyn::Matrix& m) {
  double s = 0.0;
  for (const auto& row : m.m)
    for (float f : row) s += f;
  return s;
}

// Adds up what the renderer hands the device.
class SummingDevice final : public zyn::LightDrawDevice {
 public:
  void SetOnlyLight(zyn::IRenderLight*) override {}
  // Adds to the checksum but not to the draws: Reference likewise counts a volume matrix and its
  // box corners as one draw.
  void DrawVolumeModel(int32_t, const zyn::Matrix& matrix, const zyn::StencilRecord&, uint32_t, const zyn::Vector4&,
                       float) override {
    checksum += LaneSum(matrix);
  }
  void DrawLightingBox(const zyn::LightDrawParams& params, const zyn::Matrix&, const zyn::Vector4* corners) override {
    for (const zyn::Vector4& k : params.constants) checksum += LaneSum(k);
    for (int i = 0; i < 8; ++i) checksum += LaneSum(corners[i]);
    ++draws;
  }
  void DrawQuad(const zyn::LightDrawParams& params, const zyn::LightQuadVertex*) override {
    // The marking quad has no counterpart in Reference, so it is left out of both totals. Other
    // quads add their constants only, matching the fullScreen return in Reference::Draw.
    if (params.renderState == zyn::LightRenderer::kMarkQuadRenderState) return;
    for (const zyn::Vector4& k : params.constants) checksum += LaneSum(k);
    ++draws;
  }
  double checksum = 0.0;
  int64_t draws = 0;
};

// The fixed reference point lies inside the cube of +-100 in which the lights are placed. It is
// the only location this fake supplies, since the current position is reported as unavailable.
class InsidePlayer final : public zyn::LightPlayer {
 public:
  bool GetReferencePoint(zyn::Vector3* out) override {
    *out = {30.0f, 40.0f, 50.0f, 0.0f};
    return true;
  }
  void AddLightToPlayer(const zyn::ISceneLight&) override { ++listed; }
  bool GetCurrentPlayerPosition(zyn::Vector3*) override { return false; }
  int64_t listed = 0;
};

struct LightSet {
  std::vector<std::unique_ptr<test::LightUnderTest>> lights;
  LightSet() {
    // A fixed seed repeats the same lights on each run of one build. The distribution's algorithm
    // is left to the standard library, so checksums are comparable between the two benchmarks, not
    // between toolchains.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < kLights; ++i) {
      // The type changes with each light and the mode once per full round of types, so
      // kLightTypeCount * kModeCount lights cover all the pairs before the pattern repeats.
      const int32_t type = i % zyn::kLightTypeCount;
      const int32_t mode = kModes[(i / zyn::kLightTypeCount) % kModeCount];
      auto light = std::make_unique<test::LightUnderTest>(type, mode);
      zyn::LightParams& p = light->params;
      zyn::Matrix world;
      // The axis keeps z at 1, so it can never have zero length whatever the two random parts are.
      world.FromAxisAngle(zyn::Vector3{unit(random), unit(random), 1.0f, 0.0f}, 3.0f * unit(random));
      world.SetTranslation({100.0f * unit(random), 100.0f * unit(random), 100.0f * unit(random), 0.0f});
      // The translation was passed with w = 0; Reference sums whole matrix rows, so the corner has
      // to hold a definite 1.
      world.m[3][3] = 1.0f;
      p.world = world;
      p.intensity = 1.5f + unit(random);
      // The ranges overlap: inner runs from 0.3 to 0.9 and outer from 0.6 to 1.2, so some lights
      // have an outer angle below the inner one.
      p.innerAngle = 0.6f + 0.3f * unit(random);
      p.outerAngle = 0.9f + 0.3f * unit(random);
      p.nearDistance = 5.0f + 4.0f * unit(random);
      p.farDistance = 200.0f + 50.0f * unit(random);
      light->Apply();
      zyn::LightSettings& s = light->settings;
      s.radius = 150.0f + 100.0f * unit(random);
      s.rangeScale = 1.0f + 0.2f * unit(random);
      // Half lengths of 10 to 70 can exceed radii of 50 to 250, which brings the capsule clamps in
      // Reference::Draw into play.
      s.capsuleHalfLength = 40.0f + 30.0f * unit(random);
      for (float& e : s.extents) e = 30.0f + 20.0f * unit(random);
      // About half of the weights are negative, so the clamp to zero on weights 0 to 3 matters to
      // the checksum.
      s.weight0 = unit(random);
      s.weight1 = unit(random);
      s.weight2 = unit(random);
      s.weight3 = unit(random);
      s.weight4 = unit(random);
      s.hasProjection = static_cast<uint8_t>(i & 1);
      s.lowResIntensity = 0.5f;
      lights.push_back(std::move(light));
    }
  }
};

const LightSet& Lights() {
  // Built on first use and then shared, so both benchmarks see identical lights. The const stops
  // at the unique_ptr: callers still get mutable lights, and a change made by one would show in
  // the other.
  static LightSet set;
  return set;
}

// A device with one open scene whose camera is the identity (so the view is too).
struct View {
  // g_renderDevice points at this member, so a View has to stay in place for as long as anything
  // draws.
  zyn::NullRenderDevice device;
  View() {
    zyn::g_renderDevice = &device;
    device.BeginFrame(1.0f / 30.0f);
    zyn::SceneViewDesc view;
    // Fields not set below stay zero.
    std::memset(&view, 0, sizeof view);
    view.nearDistance = 1.0f;
    view.farDistance = 10000.0f;
    view.fieldOfView = 1.0f;
    view.aspect = 1.5f;
    // With an identity view, world-space and view-space values are equal, which lets Reference use
    // the rows of the world matrix without a view transform.
    view.camera.SetIdentity();
    device.BeginScene(&view, nullptr, nullptr, 0, 0, 0);
  }
  // Undoes the constructor in reverse; the global is cleared last because the device is still in
  // use until the frame ends.
  ~View() {
    device.EndScene();
    device.EndFrame();
    zyn::g_renderDevice = nullptr;
  }
};

// kept, draws and checksum are taken from the last pass, while the item count covers all passes,
// giving a rate in lights per second.
void Counters(benchmark::State& state, const std::vector<int64_t>& perMode, int64_t kept, int64_t draws,
              double checksum) {
  static const char* const names[] = {"standard", "deferred", "lowResAlpha", "wet", "probe", "lowResColor", "separate"};
  for (int m = 0; m < kModeCount; ++m) state.counters[names[m]] = static_cast<double>(perMode[m]);
  state.counters["kept"] = static_cast<double>(kept);
  state.counters["draws"] = static_cast<double>(draws);
  state.counters["checksum"] = checksum;
  state.SetItemsProcessed(state.iterations() * kLights);
}

void LightSetup_Engine(benchmark::State& state) {
  View view;
  SummingDevice sums;
  InsidePlayer player;
  // Declared after the objects they refer to, so the slots are released before sums and player are
  // destroyed.
  zyn::ScopedService<zyn::LightDrawDevice> useDevice(zyn::LightDrawDeviceSlot(), sums);
  zyn::ScopedService<zyn::LightPlayer> usePlayer(zyn::LightPlayerSlot(), player);
  static zyn::LightShaderSet set;
  zyn::LightRenderer renderer;
  renderer.shaderSet = &set;
  renderer.lowResPassMask = kLowResMask;
  renderer.wetPassMask = kWetMask;
  std::vector<int64_t> perMode(kModeCount, 0);
  int64_t kept = 0;
  for (auto _ : state) {
    // Without the reset the totals would grow with the iteration count, which the library picks,
    // and could not be compared with the Eigen run.
    sums.checksum = 0.0;
    sums.draws = 0;
    kept = 0;
    for (const auto& light : Lights().lights) kept += renderer.AddLight(light->light) ? 1 : 0;
    benchmark::ClobberMemory();  // the sums live in memory the device wrote
  }
  for (int i = 0; i < kLights; ++i) ++perMode[(i / zyn::kLightTypeCount) % kModeCount];
  Counters(state, perMode, kept, sums.draws, sums.checksum);
  // Not reset per pass, so this is the total over all iterations of the run.
  state.counters["playerListed"] = static_cast<double>(player.listed);
}
BENCHMARK(LightSetup_Engine);

// ---- The same numbers with Eigen's types (row vectors, as the engine's matrices).

using Row = Eigen::RowVector4f;
using Mat = Eigen::Matrix4f;

Mat ToEigen(const zyn::Matrix& m) {
  Mat out;
  // Copied by index because Eigen stores columns first by default; a raw memory copy would
  // transpose. Rows 0 to 2 stay the axes and row 3 the position.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out(r, c) = m.m[r][c];
  return out;
}

double SumRow(const Row& v) { return double(v(0)) + v(1) + v(2) + v(3); }
double SumMat(const Mat& m) {
  double s = 0.0;
  for (int r = 0; r < 4; ++r) s += SumRow(m.row(r));
  return s;
}

// One draw's constants and transforms, as the renderer builds them for its own route.
struct Reference {
  double checksum = 0.0;
  int64_t draws = 0;

  void Corners(const Row* corners) {
    for (int i = 0; i < 8; ++i) checksum += SumRow(corners[i]);
  }
  // Writes the four corners of a rectangle at depth z. yPlus and yMinus are both distances, the
  // second going downwards, so a face adds 2 * (yPlus - yMinus) + 4 * z to the checksum.
  static void Face(Row* f, float x, float yPlus, float yMinus, float z) {
    f[0] << x, yPlus, z, 0;
    f[1] << x, -yMinus, z, 0;
    f[2] << -x, yPlus, z, 0;
    f[3] << -x, -yMinus, z, 0;
  }

  // `mode` is the mode of this draw, which Route may choose differently from the light's own. It
  // affects only the intensity terms; the geometry follows from the type.
  void Draw(const test::LightUnderTest& light, int32_t mode, bool secondDraw) {
    const zyn::LightSettings& s = light.settings;
    const zyn::LightParams& p = light.params;
    const Mat world = ToEigen(p.world);
    const Row pos = world.row(3);
    const Row x = world.row(0), y = world.row(1), z = world.row(2);
    const float R = std::max(s.radius * s.rangeScale, 0.00001f);
    const float maxAngle = std::max(p.innerAngle, p.outerAngle);
    // Keeping the outer angle at least 0.001 above the inner one stops cosO - cosI from reaching
    // zero in k[0]. With inner 0.9 and outer 0.6 the outer becomes 0.901, and the reciprocal is
    // about -4600.
    const float cosO = std::cos(std::max(p.innerAngle + 0.001f, p.outerAngle) * 0.5f);
    const float cosI = std::cos(p.innerAngle * 0.5f);
    Row k[24];
    for (Row& r : k) r.setZero();
    Mat volume = Mat::Identity();
    Row corners[8];
    float rangeValue = R;
    // Scaling rows of a row-vector matrix scales along the light's own axes before rotation; the
    // position row is untouched.
    auto scaled = [&](float a, float b, float c) {
      Mat m = world;
      m.row(0) *= a;
      m.row(1) *= b;
      m.row(2) *= c;
      return m;
    };
    const bool fullScreen = s.type == zyn::kLightDirectional || s.type == zyn::kLightDeferredDirectional;
    switch (s.type) {
      case zyn::kLightPoint: {
        // A sphere needs no rotation. The multiplication also scales the w corner, so that is put
        // back to 1 after the position row is written.
        volume = Mat::Identity() * R;
        volume.row(3) = pos;
        volume(3, 3) = 1.0f;
        // The box is 7.5% larger than the sphere: R = 100 gives h = 107.5.
        const float h = 1.075f * R;
        Face(corners, h, h, h, h);
        Face(corners + 4, h, h, h, -h);
        k[1].head<3>() = pos.head<3>();
        k[2].head<3>() = z.head<3>();
        break;
      }
      case zyn::kLightSpot: {
        volume = world;
        // The far plane is pushed out by 2.5% and the half angle widened by 5% (0.525 rather than
        // 0.5). For angle 1.0, near 5 and far 200: l = 205, kw = 0.579, farHalf = 118.7 and
        // nearHalf = 2.9.
        const float l = p.farDistance * 1.025f, kw = std::tan(maxAngle * 0.525f);
        float farHalf = kw * l, nearHalf = kw * p.nearDistance;
        // Past a slope of 1 the cone turns into a box of half width l at both ends, which bounds
        // how wide the corners can get.
        if (farHalf > l) farHalf = nearHalf = l;
        Face(corners, farHalf, farHalf, farHalf, l);
        Face(corners + 4, nearHalf, nearHalf, nearHalf, p.nearDistance);
        k[1].head<3>() = pos.head<3>();
        k[2].head<3>() = z.head<3>();
        // A spot's range is the span between its near and far distances; the radius R plays no
        // part.
        rangeValue = p.farDistance - p.nearDistance;
        break;
      }
      case zyn::kLightDirectional:
      case zyn::kLightDeferredDirectional:
        // A directional light has no position, so its colour takes this row. The colour's w is
        // overwritten by the intensity further down.
        k[1] = Row(p.color.x, p.color.y, p.color.z, p.color.w);
        k[2].head<3>() = -z.head<3>();
        break;
      case zyn::kLightCapsule:
      case zyn::kLightHalfCapsule: {
        const float L = s.capsuleHalfLength * s.rangeScale;
        // R is the reach along the axis, r the thickness left after taking off the half length.
        // Radius 150 and half length 40 at scale 1 give r = 110, e = 40; radius 50 and half length
        // 70 give r = 0.01, e = 50.
        const float r = std::max(R - L, 0.01f), e = std::min(std::max(L, 0.01f), R);
        const bool half = s.type == zyn::kLightHalfCapsule;
        volume = scaled(r, half ? r * 0.5f : r, R);
        // Half the height, moved up by the same amount, makes y run from 0 to r, which is why the
        // corners below use 0 for yMinus.
        if (half) volume.row(3).head<3>() += y.head<3>() * (r * 0.5f);
        Face(corners, r, r, half ? 0.0f : r, R);
        Face(corners + 4, r, r, half ? 0.0f : r, -R);
        k[1].head<3>() = (pos - e * z).head<3>();
        k[2].head<3>() = y.head<3>();
        k[3] = z;
        // Replaces the w copied with the row: k[1] holds one end of the inner segment and this its
        // full length, 80 for e = 40.
        k[3](3) = 2.0f * e;
        rangeValue = r;
        break;
      }
      default: {
        float b[3];
        // The extents come in pairs per axis, and the box reaches to their sum: 30 and 20 at scale
        // 1 give 50. The floor keeps a box with zero extents from collapsing.
        for (int a = 0; a < 3; ++a) b[a] = std::max((s.extents[a * 2] + s.extents[a * 2 + 1]) * s.rangeScale, 0.01f);
        volume = scaled(b[0], b[1], b[2]);
        Face(corners, b[0], b[1], b[1], b[2]);
        Face(corners + 4, b[0], b[1], b[1], -b[2]);
        k[1].head<3>() = pos.head<3>();
        k[2].head<3>() = x.head<3>();
        k[3] = y;
        k[4] = z;
        for (int a = 0; a < 3; ++a) {
          // The first of each pair goes in as a distance, the second as a reciprocal: 30 and 20
          // become 30 and 0.05.
          k[5](a) = s.extents[a * 2] * s.rangeScale;
          k[6](a) = 1.0f / std::max(s.extents[a * 2 + 1] * s.rangeScale, 0.01f);
        }
        break;
      }
    }
    // Applied after the switch so that it also covers a spot whose near distance meets or passes
    // its far distance.
    rangeValue = std::max(rangeValue, 0.00001f);
    float intensity = p.intensity;
    // Only the alpha draw of a wet light passes secondDraw, so the low-resolution intensity is
    // used there and only with a projection.
    if (s.hasProjection != 0 && mode == zyn::kLightModeLowResAlpha && secondDraw) intensity = s.lowResIntensity;
    const bool unscaled = mode == zyn::kLightModeLowResAlpha || mode == zyn::kLightModeSeparateBuffer;
    k[0] << p.shadingValue, 1.0f / rangeValue, cosO, 1.0f / (cosO - cosI);
    k[1](3) = intensity * (unscaled ? 1.0f : zyn::LightRenderer::GetLightIntensityScale());
    // The reciprocal is of the intensity before the global scale. An intensity of 2 in standard
    // mode gives 0.5 here, whatever the scale is.
    k[2](3) = 1.0f / (mode == zyn::kLightModeSeparateBuffer ? 1.0f : std::max(intensity, 0.00001f));
    // weight0 goes last, after weights 1 to 3. weight4 in the next row is passed on unclamped.
    k[7] << std::max(s.weight1, 0.0f), std::max(s.weight2, 0.0f), std::max(s.weight3, 0.0f), std::max(s.weight0, 0.0f);
    k[8] << s.weight4, 0, 0, 0;
    // Rows that a type leaves unused are zero, so summing all 24 works for each type.
    for (const Row& r : k) checksum += SumRow(r);
    ++draws;
    if (fullScreen) return;
    checksum += SumMat(volume);
    Corners(corners);
  }

  // The modes of the draws a light of `mode` makes in the base renderer.
  void Route(const test::LightUnderTest& light) {
    // A wet light makes two draws and a probe none, so the draw count differs from the light
    // count. A low-resolution colour light is computed with the deferred-only mode.
    switch (light.settings.mode) {
      case zyn::kLightModeLowResAlpha:
        Draw(light, zyn::kLightModeLowResAlpha, false);
        return;
      case zyn::kLightModeWet:
        Draw(light, zyn::kLightModeLowResAlpha, true);
        Draw(light, zyn::kLightModeWet, false);
        return;
      case zyn::kLightModeProbe:
        return;
      case zyn::kLightModeLowResColor:
        Draw(light, zyn::kLightModeDeferredOnly, false);
        return;
      case zyn::kLightModeSeparateBuffer:
        Draw(light, zyn::kLightModeSeparateBuffer, false);
        return;
      default:
        Draw(light, light.settings.mode, false);
    }
  }
};

void LightSetup_Eigen(benchmark::State& state) {
  Reference reference;
  std::vector<int64_t> perMode(kModeCount, 0);
  int64_t kept = 0;
  for (auto _ : state) {
    reference.checksum = 0.0;
    reference.draws = 0;
    kept = 0;
    for (const auto& light : Lights().lights) {
      reference.Route(*light);
      const int32_t mode = light->settings.mode;
      const int32_t type = light->settings.type;
      // Relies on the enum order: types up to kLightDirectional count as forward lit. Together
      // with standard mode this predicts when AddLight returns true.
      const bool forwardLit = type <= zyn::kLightDirectional;
      kept += (mode == zyn::kLightModeStandard && forwardLit) ? 1 : 0;
    }
    benchmark::ClobberMemory();
  }
  for (int i = 0; i < kLights; ++i) ++perMode[(i / zyn::kLightTypeCount) % kModeCount];
  Counters(state, perMode, kept, reference.draws, reference.checksum);
}
BENCHMARK(LightSetup_Eigen);

}  // namespace

BENCHMARK_MAIN();
