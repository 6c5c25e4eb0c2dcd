#pragma once
// Pixel shaders drawn once, off to the side of a frame, before a real draw needs them: the
// driver builds a shader's code for each pixel boolean mask (light-slot set) it meets, and a
// first draw that waits for that build stalls the frame. Each request names a shader, the
// samplers that hold cube maps in it and the light-mask values to draw it with; the frame
// routine serves the newest pending request before each scene.
//
//   zyn::PCShaderWarmUp warmUp;
//   warmUp.Request(shader, /*cubeSamplers=*/0, zyn::PCShaderWarmUp::AllLightMasks());
//   while (warmUp.HasPending()) {
//     const zyn::PCWarmUpRequest request = warmUp.PopNewest();
//     ...  // bind, then one triangle per light-mask value in request.lightMasks
//   }
//
// Main thread only.
#include <bitset>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zyn {

class PCPixelShader;

/// The light-mask values a pixel shader can be drawn with: seven light slots, one pixel
/// boolean constant each.
inline constexpr uint32_t kWarmUpLightMaskValues = 128;
/// Samplers 0-13 get a warm-up texture; 14 and 15 belong to the shadow atlas and light table.
inline constexpr uint32_t kWarmUpSamplers = 14;

using PCWarmUpLightMasks = std::bitset<kWarmUpLightMaskValues>;

/// What one served request draws.
struct PCWarmUpRequest {
  PCPixelShader* shader = nullptr;
  /// Bit n: sampler n gets the cube warm-up texture, else the 2D one.
  uint32_t cubeSamplers = 0;
  PCWarmUpLightMasks lightMasks;
};

class PCShaderWarmUp {
 public:
  static PCWarmUpLightMasks AllLightMasks() { return PCWarmUpLightMasks().set(); }
  static PCWarmUpLightMasks NoLightsMask() { return PCWarmUpLightMasks().set(0); }

  /// Adds the light masks not drawn yet to the shader's bucket and queues the bucket unless
  /// it already waits; the cube samplers join the bucket's. False, queuing nothing, for no
  /// shader or when every mask asked for was drawn or waits already.
  bool Request(PCPixelShader* shader, uint32_t cubeSamplers, const PCWarmUpLightMasks& lightMasks);
  /// Drops the shader's bucket and any request of it, for a shader that may go.
  void Forget(PCPixelShader* shader);
  bool HasPending() const { return !pending_.empty(); }
  size_t CountPending() const { return pending_.size(); }
  /// Takes the newest waiting bucket off the queue; its masks count as drawn from now on.
  /// An empty request (no shader) when nothing waits.
  PCWarmUpRequest PopNewest();

 private:
  struct Bucket {
    uint32_t cubeSamplers = 0;
    PCWarmUpLightMasks waiting;
    PCWarmUpLightMasks drawn;
    bool queued = false;
  };
  std::unordered_map<PCPixelShader*, Bucket> buckets_;
  std::vector<PCPixelShader*> pending_;
};

}  // namespace zyn
