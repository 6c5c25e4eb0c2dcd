#include "game/actiongraph/nodes/flash/ImageDescriptions.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/resource/DTPDataSection.h"

namespace zyn::nodes {
namespace {

std::vector<const ImageDescription*>& LiveDescriptions() {
  static std::vector<const ImageDescription*> live;
  return live;
}

}  // namespace

void AddImageDescription(const ImageDescription* description) { LiveDescriptions().push_back(description); }

void RemoveImageDescription(const ImageDescription* description) {
  std::vector<const ImageDescription*>& live = LiveDescriptions();
  live.erase(std::remove(live.begin(), live.end(), description), live.end());
}

const ImageDescription* FindImageDescription(uint32_t word) {
  if (word == 0) return nullptr;
  for (const ImageDescription* description : LiveDescriptions())
    if (Ptr32<const ImageDescription>(description).Word() == word) return description;
  return nullptr;
}

uint32_t ImageTextureId(uint32_t dtpId) {
  uint32_t size = 0;
  const void* data = FindDTPData(dtpId, &size);
  uint32_t texture = 0;
  if (data != nullptr && size >= sizeof texture) std::memcpy(&texture, data, sizeof texture);
  return texture;
}

}  // namespace zyn::nodes
