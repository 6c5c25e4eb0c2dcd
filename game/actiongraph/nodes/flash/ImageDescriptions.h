#pragma once
// The image descriptions that image-resource nodes keep and send as 32-bit words, the one list
// of the live ones, and the test every image node makes before it asks for an image file: a node handed a word reads it only when it names a live description,
// so a stray number or a description whose node has gone is no image.
//
//   const ImageDescription* image = zyn::nodes::FindImageDescription(word);   // null: none

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn::nodes {

/// An image as graph data describes it (28 bytes).
struct ImageDescription {
  uint32_t dtpId = 0;               ///< the design data whose first word is the image's texture id
  Ptr32<const char> name = nullptr; ///< the image file's name (null: none)
  uint32_t numbers[4] = {};
  Ptr32<const char> clipPath = nullptr;
};
static_assert(sizeof(ImageDescription) == 28 && offsetof(ImageDescription, clipPath) == 24);

void AddImageDescription(const ImageDescription* description);
void RemoveImageDescription(const ImageDescription* description);
/// The live description a word names, or null.
const ImageDescription* FindImageDescription(uint32_t word);

/// The texture id of the image's design data (0 when it has none).
uint32_t ImageTextureId(uint32_t dtpId);

/// Writes the image file's path ("<data root>Design\Image Resources\<name>.drm") and says
/// whether the file is there to load: the loader stops the game for a file it cannot open, and
/// graph or objective data may name an image that was never packed (logged). "null" names no
/// image, quietly.
bool ImageFileExists(char* path, uint32_t size, const char* name);

}  // namespace zyn::nodes
