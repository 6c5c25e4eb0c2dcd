/*
 * Tracks image requests by name, from Add until Release, in an array sorted by name checksum. Add
 * stores a request with its receiver word, OnLoaded passes the texture to the receiver once per
 * word, and Release gives the resources back and deletes the request, which ends any pointer Find
 * returned.
 */
#include "game/ui/ImageRegistry.h"

#include <cstring>

#include "engine/core/Crc32.h"
#include "engine/resource/ResolveLoader.h"
#include "game/ui/UiImageTextures.h"

namespace zyn {
namespace {

uint32_t NameCrc(const char* name) { return Crc32(name, static_cast<uint32_t>(std::strlen(name))); }

}  // namespace

// Finds the first entry whose checksum is not below crc, or Count() if there is none: among 10,
// 20, 20, 30, searching 20 gives 1 and 40 gives 4.
uint32_t ImageRegistry::LowerBound(uint32_t crc) const {
  uint32_t low = 0, high = entries_.Count();
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    if (entries_[middle].crc < crc)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

ImageRegistry::Request* ImageRegistry::Find(const char* name) const {
  if (name == nullptr) return nullptr;
  const uint32_t crc = NameCrc(name);
  // Names whose checksums agree are told apart by the name itself.
  for (uint32_t i = LowerBound(crc); i < entries_.Count() && entries_[i].crc == crc; ++i)
    if (std::strcmp(entries_[i].request->name, name) == 0) return entries_[i].request;
  return nullptr;
}

uint8_t ImageRegistry::GetLoadedFlag(const char* name) const {
  const Request* request = Find(name);
  return request != nullptr && request->loaded ? 1 : 0;
}

bool ImageRegistry::Add(const char* name, ResolveObject* image, const MenuImageData& data, uintptr_t receiverWord,
                        bool loaded) {
  // The length must stay below kNameSize to leave room for the terminator strcpy writes. On false
  // nothing is stored and the image is left untouched.
  if (name == nullptr || std::strlen(name) >= MenuImageData::kNameSize || Has(name)) return false;
  Request* request = new Request();
  request->image = image;
  request->data = data;
  request->receivers.PushBack(receiverWord);
  request->loaded = loaded;
  std::strcpy(request->name, name);
  const uint32_t crc = NameCrc(name);
  const Entry entry{crc, request};
  const uint32_t at = LowerBound(crc);
  // Inserting at the lower bound keeps the order that the binary search relies on.
  entries_.Insert(entries_.begin() + at, &entry, &entry + 1);
  return true;
}

void ImageRegistry::OnLoaded(const char* name) {
  Request* request = Find(name);
  if (request == nullptr) return;
  request->loaded = true;
  request->texture = GetUiImageTextures().TextureIdOf(request->image);
  // With a null image the request still counts as loaded, but no receiver is told.
  if (request->image == nullptr) return;
  // The receiver may release images while it is told; copy the words first.
  const Array<uintptr_t> words = request->receivers;
  // Release deletes the request, so the loop reads only local copies.
  const MenuImageData data = request->data;
  const uint32_t texture = request->texture;
  for (uintptr_t word : words) receiver_.OnImageArrived(data, texture, word);
}

void ImageRegistry::Release(Request* request) {
  if (request == nullptr) return;
  for (uint32_t i = 0; i < entries_.Count(); ++i)
    if (entries_[i].request == request) {
      // The entry goes first, so the name can no longer be found when the receivers are told.
      entries_.EraseAt(i);
      break;
    }
  if (request->texture != UiImageTextures::kNoTexture) GetUiImageTextures().ReleaseFlashTexture(request->texture);
  // Only the registry's own use goes: the file may be held by others too.
  ResolveRelease(&request->image);
  // The request is deleted only after this loop, which still reads its data and words.
  for (uintptr_t word : request->receivers) receiver_.OnImageReleased(request->data, word);
  delete request;
}

// Taking the last entry avoids shifting the others.
void ImageRegistry::ReleaseAll() {
  while (entries_.Count() > 0) Release(entries_.Back().request);
}

}  // namespace zyn
