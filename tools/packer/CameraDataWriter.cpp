/*
 * Copies the source's fields into a header struct and returns its bytes with the kind's block
 * appended as given. Nothing ties kind to kindBlock here, so the caller keeps the two matching.
 */
#include "tools/packer/CameraDataWriter.h"

#include <cstring>

#include "engine/camera/CameraData.h"

namespace packer {

std::vector<uint8_t> WriteCameraData(const CameraDataSource& source) {
  zyn::CameraDataHeader header;
  std::memset(&header, 0, sizeof header);
  header.showInView = source.showInView ? 1 : 0;
  header.exclusive = source.exclusive ? 1 : 0;
  header.deferred = source.deferred ? 1 : 0;
  header.realTimeFactor = source.realTimeFactor;
  header.viewKey = source.viewKey;
  header.pad = source.pad;
  header.ownControls = source.ownControls;
  header.kind = source.kind;
  header.category = source.category;
  std::vector<uint8_t> bytes(sizeof header + source.kindBlock.size());
  std::memcpy(bytes.data(), &header, sizeof header);
  // An empty vector's data() may be null, and memcpy must not be given null even for zero bytes.
  if (!source.kindBlock.empty()) std::memcpy(bytes.data() + sizeof header, source.kindBlock.data(), source.kindBlock.size());
  return bytes;
}

}  // namespace packer
