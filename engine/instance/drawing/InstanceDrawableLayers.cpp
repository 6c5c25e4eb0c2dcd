// The material layers of an instance drawable: a list created by the first layer set, whose
// first layer a look (such as the adrenaline mode) switches on, tunes and off again.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/instance/drawing/InstanceDrawable.h"

namespace zyn {

void InstanceDrawable::SetLayer(uint32_t material, uint32_t value, uint32_t firstWord, uint32_t secondWord,
                                int32_t index) {
  if (materialLayers_ == nullptr) materialLayers_ = std::make_unique<std::vector<DrawableMaterialLayer>>();
  std::vector<DrawableMaterialLayer>& layers = *materialLayers_;
  const size_t at = index < 0 ? 0 : static_cast<size_t>(index);
  DrawableMaterialLayer& layer = at < layers.size() ? layers[at] : layers.emplace_back();
  layer.material = material;
  layer.value = value;
  layer.firstWord = firstWord;
  layer.secondWord = secondWord;
  layer.on = true;
  MarkVisibilityDirty();
}

void InstanceDrawable::ClearLayer(int32_t index) {
  if (materialLayers_ == nullptr || materialLayers_->empty()) return;
  std::vector<DrawableMaterialLayer>& layers = *materialLayers_;
  if (index == kFirstLayer) {
    layers.front().on = false;
  } else if (index >= 0 && static_cast<size_t>(index) < layers.size()) {
    layers.erase(layers.begin() + index);
  } else {
    return;
  }
  MarkVisibilityDirty();
}

const Vector4* InstanceDrawable::SetFirstLayerParams(float x, float y, float z, float w) {
  if (materialLayers_ == nullptr || materialLayers_->empty()) return nullptr;
  Vector4& params = materialLayers_->front().params;
  params = {x, y, z, w};
  return &params;
}

const DrawableMaterialLayer* InstanceDrawable::LayerAt(uint32_t index) const {
  if (materialLayers_ == nullptr || index >= materialLayers_->size()) return nullptr;
  return &(*materialLayers_)[index];
}

}  // namespace zyn
