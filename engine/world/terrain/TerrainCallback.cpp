/*
 * Answers the scene's per-node terrain questions from the node's unit data and forwards the
 * resulting state to the render services. PrepareNode decides on drawing and fills the draw
 * record, PrepareNodeBlend keeps a distance-driven blend texture up to date, and BindNodeMaterial
 * sends textures and constants. The callback object has no fields; the state that lasts is the
 * offset flag, the blend records' texture pointers and whatever the services hold.
 */
#include <algorithm>
#include <cmath>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/terrain/SceneTerrainCallback.h"
#include "engine/world/terrain/TerrainRenderServices.h"
#include "engine/world/units/UnitView.h"

namespace zyn {
namespace {

constexpr int kBlendTransformConstant = 4;
constexpr float kHalf = 0.5f;

void SetBit(uint8_t& byte, uint8_t bit, bool on) { byte = on ? (byte | bit) : (byte & ~bit); }

bool IsSubUnit(int32_t unitId) {
  const StreamUnit* unit = FindStreamUnit(unitId);
  return unit != nullptr && unit->isSubUnit != 0;
}

}  // namespace

bool& TerrainOffsetUsed() {
  static bool used = false;
  return used;
}

TerrainCallback& GetTerrainCallback() {
  static TerrainCallback callback;
  return callback;
}

bool TerrainCallback::PrepareNode(const TerrainCallbackQuery& node, TerrainDrawRecord& draw) {
  const TerrainNodeData* data = node.data;
  // A node without data is drawn with the record as the caller left it, whereas data without
  // settings is not drawn.
  if (data == nullptr) return true;
  const int32_t unitId = data->block != nullptr ? data->block->unitId : -1;
  const TerrainNodeSettings* settings = data->settings;
  if (settings == nullptr) return false;
  // Set before the hidden test, so the material is filled even when the node is then refused.
  draw.material = settings->material;
  if ((settings->flags & kTerrainNodeHidden) != 0 || IsSubUnit(unitId)) return false;

  GetTerrainRenderServices().SetDrawContext((settings->flags & kTerrainNodeContextMode) != 0, settings->contextValue);
  SetBit(draw.flagByte, TerrainDrawRecord::kByteContextMode, (settings->flags & kTerrainNodeContextMode) != 0);
  SetBit(draw.flagByte, TerrainDrawRecord::kByteFlag5, (settings->flags & kTerrainNodeFlagBit5) != 0);
  // From here the four masks can just clear bits: what the caller put in the record survives when
  // the matching setting is on, and a clear bit is not raised.
  if ((settings->flags & kTerrainNodeKeepByteBit0) == 0) draw.flagByte &= ~TerrainDrawRecord::kByteBit0;
  if ((settings->flags & kTerrainNodeKeepWordBit0) == 0) draw.flagWord &= ~TerrainDrawRecord::kWordBit0;
  if ((settings->flags & kTerrainNodeKeepWordBit31) == 0) draw.flagWord &= ~TerrainDrawRecord::kWordBit31;
  if ((settings->flags & kTerrainNodeFlagBit5) == 0) draw.flagWord &= ~TerrainDrawRecord::kWordBit1;

  if ((settings->flags & kTerrainNodeViewRelative) == 0) return true;
  if (unitId != GetCurrentViewUnitId()) return false;
  TerrainOffsetUsed() = true;
  const Vector3 view = GetTerrainRenderServices().ViewTranslation();
  const Vector3& origin = data->block->origin;
  // The node keeps its distance from the block origin plus offset, moved to the view: view 1000,
  // position 500, origin 300 and offset 50 give 1150.
  draw.position.x = view.x + data->position.x - origin.x - data->offset.x;
  draw.position.y = view.y + data->position.y - origin.y - data->offset.y;
  draw.position.z = view.z + data->position.z - origin.z - data->offset.z;
  return true;
}

bool TerrainCallback::PrepareNodeBlend(const TerrainCallbackQuery& node) {
  TerrainRenderServices& services = GetTerrainRenderServices();
  const TerrainNodeData* data = node.data;
  if (!services.IsViewReady() || data == nullptr || data->settings == nullptr || data->block == nullptr) return true;
  TerrainBlendRecord* blend = data->settings->blend;
  if (blend == nullptr || (blend->flags & TerrainBlendRecord::kEnabled) == 0 ||
      blend->placementId == TerrainBlendRecord::kNoPlacement)
    return true;
  TerrainBlendSource source;
  // A placement whose instance is gone leaves the blend state as it was.
  if (!services.FindBlendSource(data->block->unitId, blend->placementId, source)) return true;

  const float scaleX = 1.0f / (2.0f * source.halfSize[0]);
  const float scaleY = 1.0f / (2.0f * source.halfSize[1]);
  // Scale in the first two parts, offset in the last two, mapping the source's rectangle to 0 to
  // 1. Half size 200 and centre 1000 give scale 0.0025 and offset -2, so 800 maps to 0 and 1200 to
  // 1.
  const Vector4 transform = {scaleX, scaleY, kHalf - scaleX * source.centre[0], kHalf - scaleY * source.centre[1]};
  // The call that creates the texture stops here; the constant and drawing start with a later call
  // that finds it. A null result is tried again next time.
  if (blend->texture == nullptr) {
    blend->texture = services.CreateBlendTexture(*blend);
    return true;
  }
  services.SetMaterialConstant(kBlendTransformConstant, transform);
  const Vector3 view = services.ViewTranslation();
  const float distance = std::hypot(view.x - source.centre[0], view.y - source.centre[1]);
  // 0 at nearDistance or closer, 1 at farDistance or beyond: with 100 and 500, a distance of 300
  // gives 0.5. Below 1 the texture is redrawn on each call.
  const float factor =
      std::clamp((distance - blend->nearDistance) / (blend->farDistance - blend->nearDistance), 0.0f, 1.0f);
  if (factor < 1.0f)
    services.RedrawBlendTexture(*blend, factor, source);
  else
    services.BindFinishedBlendTexture(*blend);
  return true;
}

void TerrainCallback::BindNodeMaterial(const TerrainCallbackQuery& node) {
  const TerrainMaterial* first = node.materials;
  if (first == nullptr) return;
  TerrainRenderServices& services = GetTerrainRenderServices();
  bool hasEntries = false;
  for (const TerrainMaterial* material = first; material != nullptr; material = material->next)
    hasEntries = hasEntries || (material->entries != nullptr && material->entryCount != 0);
  if (hasEntries) {
    // The last entry without a texture and a target names the base value; it goes first.
    uint32_t baseValue = 0;
    for (const TerrainMaterial* material = first; material != nullptr; material = material->next)
      for (uint32_t i = 0; material->entries != nullptr && i < material->entryCount; ++i)
        if (material->entries[i].target == TerrainTextureEntry::kNoTarget && material->entries[i].textureId == 0)
          baseValue = material->entries[i].value;
    // If the last such entry holds 0, no base value is sent, even when an earlier one was not 0.
    if (baseValue != 0) services.SetBaseTextureValue(baseValue);
    for (const TerrainMaterial* material = first; material != nullptr; material = material->next)
      for (uint32_t i = 0; material->entries != nullptr && i < material->entryCount; ++i)
        if (material->entries[i].target == TerrainTextureEntry::kNoTarget && material->entries[i].textureId != 0)
          services.BindMaterialTexture(material->entries[i].textureId, material->entries[i].value);
  }
  // Slots and constants come from the first material alone, unlike the entries, which are gathered
  // from the whole chain.
  for (int slot = 0; slot < TerrainMaterial::kTextureSlots; ++slot)
    if (first->textureIds[slot] != 0) services.BindTextureSlot(slot, first->textureIds[slot]);
  // Reads elements 0 to 13, so a non-null block must hold at least 14 floats.
  if (const float* w = first->constants) {
    services.SetMaterialConstant(0, {w[0], w[1], w[2], w[3]});
    services.SetMaterialConstant(1, {w[2], w[3], w[4], w[5]});
    services.SetMaterialConstant(2, {w[6], w[7], w[8], w[9]});
    services.SetMaterialConstant(3, {w[10], w[11], w[12], w[13]});
  }
}

}  // namespace zyn
