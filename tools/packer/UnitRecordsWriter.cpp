/*
 * Appends a unit's intro records and IMF records to a layout that the caller is building. Each
 * kind gets a list of pointer words, then the records those words point at, with any links or file
 * name behind their own record. Everything is addressed by offset into the layout, which stays
 * good while the layout grows. The counts and list offsets are returned so that the caller can
 * refer to the lists from its own records.
 */
#include "tools/packer/UnitRecordsWriter.h"

#include <cstddef>

#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/UnitImfRecord.h"

namespace packer {

UnitRecordListOffsets AppendUnitRecordLists(ByteLayout& out, const std::vector<IntroSource>& intros,
                                            const std::vector<ImfSource>& imfs) {
  UnitRecordListOffsets at;
  at.introCount = static_cast<uint32_t>(intros.size());
  // The whole list is reserved before any record, because its words must lie side by side while
  // the records vary in what follows them.
  at.introList = out.Append(intros.size() * sizeof(uint32_t));
  for (size_t i = 0; i < intros.size(); ++i) {
    const IntroSource& source = intros[i];
    const uint32_t record = out.Append(sizeof(zyn::IntroRecord), true);
    out.Point(at.introList + static_cast<uint32_t>(i * sizeof(uint32_t)), record);
    for (int axis = 0; axis < 3; ++axis) {
      out.Put<float>(record + offsetof(zyn::IntroRecord, position) + axis * sizeof(float), source.position[axis]);
    }
    // The fourth component of the position is always 1; the source gives only three.
    out.Put<float>(record + offsetof(zyn::IntroRecord, position) + 3 * sizeof(float), 1.0f);
    out.Put<uint16_t>(record + offsetof(zyn::IntroRecord, objectId), source.objectId);
    out.Put<uint32_t>(record + offsetof(zyn::IntroRecord, uniqueId), source.uniqueId);
    out.Put<uint8_t>(record + offsetof(zyn::IntroRecord, birthFlags), source.birthFlags);
    out.Put<uint8_t>(record + offsetof(zyn::IntroRecord, introFlags), source.introFlags);
    out.Put<int32_t>(record + offsetof(zyn::IntroRecord, part), source.part);
    // An intro without links gets neither a count nor a pointer written.
    if (!source.linkedIntros.empty()) {
      // Two words per link; the second is the linked intro's index.
      const uint32_t links = out.Append(source.linkedIntros.size() * 2 * sizeof(uint32_t));
      for (size_t link = 0; link < source.linkedIntros.size(); ++link) {
        // The index of link 1 goes to byte (1 * 2 + 1) * 4 = 12 of the block; the first word of
        // each pair is not written here.
        out.Put<int32_t>(links + static_cast<uint32_t>((link * 2 + 1) * sizeof(uint32_t)), source.linkedIntros[link]);
      }
      out.Put<uint32_t>(record + offsetof(zyn::IntroRecord, placementLinkCount),
                        static_cast<uint32_t>(source.linkedIntros.size()));
      out.Point(record + offsetof(zyn::IntroRecord, placementLinks), links);
    }
  }
  at.imfCount = static_cast<uint32_t>(imfs.size());
  at.imfList = out.Append(imfs.size() * sizeof(uint32_t));
  for (size_t i = 0; i < imfs.size(); ++i) {
    const ImfSource& source = imfs[i];
    const uint32_t record = out.Append(sizeof(zyn::UnitImfRecord), true);
    out.Point(at.imfList + static_cast<uint32_t>(i * sizeof(uint32_t)), record);
    out.Put<int32_t>(record + offsetof(zyn::UnitImfRecord, part), source.part);
    out.Put<uint32_t>(record + offsetof(zyn::UnitImfRecord, word136), source.word136);
    out.Put<float>(record + offsetof(zyn::UnitImfRecord, streamingRadius), source.streamingRadius);
    // The pointer word is left alone when there is no name, so no empty text is appended.
    if (!source.modelFileName.empty()) {
      out.Point(record + offsetof(zyn::UnitImfRecord, modelFileName), out.AppendText(source.modelFileName));
    }
  }
  return at;
}

}  // namespace packer
