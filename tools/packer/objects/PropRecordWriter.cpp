/*
 * Collects the masks of mesh-record lines and writes the prop's record, adding a mesh record list
 * behind it only when there are masks.
 */
#include "tools/packer/objects/PropRecordWriter.h"

#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/components/families/PropFamily.h"
#include "game/components/parts/MeshRecords.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace prop_writer {

constexpr uint8_t kNoAnimation = 255;
constexpr long long kLargestMask = 0xFFFFFFFFll;

}  // namespace prop_writer

uint32_t AppendPropRecord(ByteLayout& out, const PropContents& contents) {
  using zyn::PropRecord;
  const uint32_t record = out.Append(PropRecord::kBytes);
  out.Put(record, zyn::ObjectFamilyTag{0, static_cast<uint16_t>(zyn::kPropFamily), zyn::ObjectFamilyTag::kTag});
  // Both animation bytes are set explicitly, because 255, not zero, means no animation.
  out.Put<uint8_t>(record + PropRecord::kAlternativeAnim, prop_writer::kNoAnimation);
  out.Put<uint8_t>(record + PropRecord::kIdleAnim, prop_writer::kNoAnimation);
  // Without masks the record stands alone and its list word is not written.
  if (contents.meshMasks.empty()) return record;
  const uint32_t list = out.Append(sizeof(zyn::MeshRecordList));
  out.Put(list, zyn::MeshRecordList{zyn::kAppliedMeshRecords, static_cast<uint32_t>(contents.meshMasks.size())});
  // The masks follow the head directly: the list's head is 8 bytes, so no padding comes between.
  out.AppendArray(contents.meshMasks);
  out.Point(record + PropRecord::kMeshRecords, list);
  return record;
}

bool ReadPropLine(const std::string& keyword, std::istringstream& in, PropContents* contents, std::string* problem) {
  if (keyword != "mesh-record") return Fail(problem, "unknown statement " + keyword);
  uint32_t mask = 0;
  // The limit is a long long so that the full 32-bit range is accepted without turning negative.
  if (!Read(in, &mask, 0, prop_writer::kLargestMask) || !AtEnd(in)) return Fail(problem, "expected mesh-record MASK");
  // Masks keep the order of their lines, repeats included. Bit p stands for segment 31 - p, so a
  // mask of 3 chooses between segments 31 and 30.
  contents->meshMasks.push_back(mask);
  return true;
}

}  // namespace packer
