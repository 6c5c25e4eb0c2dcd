#pragma once
// Assembles a patched archive section: its patch descriptor arrives in the section's batch and
// is gathered in the section's own memory, then the patch data is read on its own and its
// ranges and the descriptor's inline blocks are copied into the section.
//
//   SectionPatcher* patcher = new SectionPatcher(entry, relocations, relocationSize);
//   while (!patcher->CollectDescriptor(bytes, count, offset, &taken)) ...  // from the batch
//   ... Receive takes the patch data; Done copies the inline blocks, relocates and marks the
//   section loaded, then the patcher destroys itself ...
//   patcher->Cancel();              // the section was released meanwhile

#include <cstdint>

#include "engine/file/FileSystem.h"
#include "engine/resource/ArchiveSections.h"

namespace zyn {

class SectionPatcher final : public FileReceiver {
 public:
  /// Takes the entry and the section's relocation block (owned; null when none).
  SectionPatcher(ArchiveSection* entry, uint8_t* relocations, uint32_t relocationSize);
  ~SectionPatcher() override;

  /// Gathers descriptor bytes arriving at `offset` within the descriptor; `taken` gets the bytes
  /// used. True once the whole descriptor is in (the patch data read is then requested).
  bool CollectDescriptor(const uint8_t* bytes, uint32_t count, uint32_t offset, uint32_t* taken);
  /// The descriptor's byte size, 0 while its first word has not arrived.
  uint32_t DescriptorSize() const { return descriptorSize_; }
  /// The section was released: the entry forgets the patcher, which ends.
  void Cancel();

  uint32_t Receive(FileRequest* request, const uint8_t* data, uint32_t count, uint32_t streamOffset,
                   bool* hold) override;
  void Cancelled(FileRequest* request) override;
  void Done(FileRequest* request) override;

 private:
  // Copies the inline blocks, relocates, marks the section loaded and ends.
  void Finish();
  uint8_t* Base() const;

  ArchiveSection* entry_;
  uint8_t* relocations_;
  uint32_t relocationSize_;
  uint8_t* descriptor_ = nullptr;  // own copy once complete (the ranges overwrite the section)
  uint32_t descriptorSize_ = 0;
  uint32_t rangeIndex_ = 0;
  FileRequest* request_ = nullptr;
};

}  // namespace zyn
