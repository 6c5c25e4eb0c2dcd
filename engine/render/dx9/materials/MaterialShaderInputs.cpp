/*
 * Converts a vertex-stream request into one heap block, a PCShaderInputs header with its entries
 * right behind it, and keeps the block in a map under the request's address. Get looks there
 * first, checks a hit against the request's hash and count, and builds a new block on a miss or a
 * mismatch. ShaderUsageCodeOf supplies the entries' codes from a table of semantic ids made on
 * first use. The returned pointer belongs to the map and dies with its map entry.
 */
#include "engine/render/dx9/materials/MaterialShaderInputs.h"

#include <array>
#include <cstring>

#include "engine/render/params/StreamRequestDecl.h"
#include "engine/render/params/VertexDecl.h"

namespace zyn {

namespace {

constexpr uint16_t kFirstExtraUsageCode = 13;
constexpr uint16_t kLastUsageCode = 16;
constexpr const char* kNamedSemantics[] = {"Position", "SkinWeights", "SkinIndices", "Normal",
                                           "Binormal", "Tangent",     "Color1",      "Color2",
                                           "Texcoord1", "Texcoord2",  "Texcoord3",   "Texcoord4"};
constexpr size_t kNamedCount = sizeof(kNamedSemantics) / sizeof(kNamedSemantics[0]);

const std::array<uint32_t, kNamedCount>& NamedIds() {
  static const std::array<uint32_t, kNamedCount> ids = [] {
    std::array<uint32_t, kNamedCount> made{};
    for (size_t i = 0; i < kNamedCount; ++i) made[i] = VertexDecl::SemanticId(kNamedSemantics[i]);
    return made;
  }();
  return ids;
}

}  // namespace

uint16_t ShaderUsageCodeOf(uint32_t semantic, uint32_t extraIndex) {
  const auto& ids = NamedIds();
  for (size_t i = 0; i < kNamedCount; ++i) {
    if (ids[i] == semantic) return static_cast<uint16_t>(i + 1);
  }
  // The named semantics take codes 1 to 12, so extras start at 13: index 2 gives 15, while index 5
  // gives 18 and is capped to 16.
  const uint32_t code = kFirstExtraUsageCode + extraIndex;
  return static_cast<uint16_t>(code < kLastUsageCode ? code : kLastUsageCode);
}

const PCShaderInputs* MaterialShaderInputs::Get(const StreamRequestDecl* request) {
  if (request == nullptr) return nullptr;
  const auto found = converted_.find(request);
  if (found != converted_.end()) {
    // Data that went may leave a new request at the same address: its hash tells them apart.
    const auto* kept = reinterpret_cast<const PCShaderInputs*>(found->second.get());
    if (kept->key == request->hashLow && kept->count == request->count) return kept;
    // Frees the old description, so a pointer returned earlier for this address is dead from here
    // on.
    converted_.erase(found);
  }
  const uint32_t count = request->count;
  const size_t bytes = sizeof(PCShaderInputs) + size_t{count} * sizeof(PCShaderInput);
  auto words = std::make_unique<uint32_t[]>(bytes / sizeof(uint32_t));
  auto* inputs = reinterpret_cast<PCShaderInputs*>(words.get());
  inputs->key = request->hashLow;
  inputs->count = count;
  auto* out = reinterpret_cast<PCShaderInput*>(inputs + 1);
  uint32_t extras = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const StreamRequestEntry& entry = request->Entries()[i];
    PCShaderInput& input = out[i];
    input.semantic = entry.semantic;
    input.alternative = PCShaderInput::kNoAlternative;
    input.usageCode = ShaderUsageCodeOf(entry.semantic, extras);
    // Only unnamed semantics advance the index, so their codes follow their order in the request.
    if (input.usageCode >= kFirstExtraUsageCode) ++extras;
    input.flags = 0;
    input.unused = 0;
    std::memcpy(input.defaultValue, entry.defaultValue, sizeof(input.defaultValue));
  }
  const PCShaderInputs* result = inputs;
  // Moving the unique_ptr leaves the block in place, so the pointer taken above stays valid.
  converted_.emplace(request, std::move(words));
  return result;
}

}  // namespace zyn
