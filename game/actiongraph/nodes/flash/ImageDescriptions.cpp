/*
 * Keeps the addresses of the live image descriptions in one list and turns a word back into a
 * description by comparing it with them. Owners must add a description once and remove it before
 * its memory goes, since the list holds bare pointers. The other functions read a texture id from
 * design data and check that an image's file exists.
 */
#include "game/actiongraph/nodes/flash/ImageDescriptions.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/log/Log.h"
#include "engine/file/FileSystem.h"
#include "engine/resource/DTPDataSection.h"
#include "game/ui/MenuManagerImpl.h"

namespace zyn::nodes {
namespace {

constexpr const char* kNoImage = "null";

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
  // The word is only compared, not followed, so a stale one is harmless.
  for (const ImageDescription* description : LiveDescriptions())
    if (Ptr32<const ImageDescription>(description).Word() == word) return description;
  return nullptr;
}

uint32_t ImageTextureId(uint32_t dtpId) {
  uint32_t size = 0;
  const void* data = FindDTPData(dtpId, &size);
  uint32_t texture = 0;
  // Data shorter than four bytes leaves the id at 0.
  if (data != nullptr && size >= sizeof texture) std::memcpy(&texture, data, sizeof texture);
  return texture;
}

// The null test must precede strcmp. When only the file is missing, path has already been written.
bool ImageFileExists(char* path, uint32_t size, const char* name) {
  if (name == nullptr || std::strcmp(name, kNoImage) == 0 || !MenuManagerImpl::FormatImageResourcePath(path, size, name))
    return false;
  FileSystem* files = GetFileSystem();
  if (files != nullptr && files->FileExists(path)) return true;
  Log("Action graphs: the image \"%s\" has no file; it is not loaded", name);
  return false;
}

}  // namespace zyn::nodes
