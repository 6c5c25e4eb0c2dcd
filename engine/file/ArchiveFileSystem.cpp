/*
 * Serves paths from numbered archive part files that are opened through the file system below.
 * OpenArchive has to run first: it loads the header, hashes and entries into one buffer, opens the
 * parts and checks that the entries fit them. From then on a path is hashed, looked up under the
 * language mask and turned into an offset within one part. While the bypass count is above zero,
 * path queries go to the lower layer, though RequestRead still uses the archive when that layer
 * reports size 0.
 */
#include "engine/file/ArchiveFileSystem.h"

#include <cstdio>
#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/file/ArchivePath.h"
#include "engine/file/FileUserBufferReceiver.h"

namespace zyn {
namespace {

// "BIGFILE.000" -> "BIGFILE": cut at the last "." unless it is the first character.
size_t BaseLength(const char* name) {
  const char* dot = strrchr(name, '.');
  return dot != nullptr && dot != name ? static_cast<size_t>(dot - name) : strlen(name);
}

}  // namespace

// The table and the parts are owned here, while an ArchiveFile only borrows its entry and part, so
// it must not be used after this object is gone.
ArchiveFileSystem::~ArchiveFileSystem() {
  delete[] table_;
  for (File* part : parts_) delete part;
}

const LegacyEntry* ArchiveFileSystem::FindEntry(const char* path) const {
  // Before OpenArchive there are no entries and every path misses. Overlong paths are refused
  // because the hash covers only the first 255 characters, so two of them could share a key.
  if (entries_ == nullptr || !IsPathLengthValid(path)) return nullptr;
  const int32_t index = FindLegacyEntry(hashes_, entries_, entryCount_, HashArchivePath(path), languageMask_);
  return index >= 0 ? &entries_[index] : nullptr;
}

bool ArchiveFileSystem::OpenArchive(const char* name) {
  LockFileSystem();
  const int baseLength = static_cast<int>(BaseLength(name));
  char first[300];
  // "BIGFILE" and "BIGFILE.000" both lead to "BIGFILE.000".
  snprintf(first, sizeof(first), "%.*s.000", baseLength, name);
  File* presence = lower_->OpenFile(first);
  if (presence == nullptr) FatalError("Unable to open bigfile: %s", first);
  delete presence;

  const uint64_t firstSize = lower_->GetFileSize(first);
  uint8_t head[kLegacyLongHeaderSize] = {};
  // Capped at the file's size, so a file shorter than the long header is not read past its end.
  const uint32_t headSize = static_cast<uint32_t>(firstSize < sizeof(head) ? firstSize : sizeof(head));
  if (headSize > 0) ReadFileStart(lower_, first, head, headSize);
  LegacyTableLayout layout;
  // FatalError does not return, so the failing cases need no break.
  switch (ReadLegacyHeader(head, headSize, firstSize, &layout)) {
    case LegacyCheck::Ok:
      break;
    case LegacyCheck::UnterminatedName:
      FatalError("Archive %s has an unterminated name!", first);
    case LegacyCheck::TableOutsideFile:
      FatalError("Archive %s has a table of %u entries past its end!", first, layout.entryCount);
    default:
      FatalError("Archive %s is too short for its header!", first);
  }
  memcpy(name_, layout.name, sizeof(name_));
  entryCount_ = layout.entryCount;
  // The table is read from the start of the file: header, 4-byte hashes, then entries. With 10
  // entries the hashes take 40 bytes and the entries begin at headerSize + 40.
  const uint32_t tableSize = layout.headerSize + entryCount_ * kLegacyBytesPerEntry;
  table_ = new uint8_t[tableSize];
  ReadFileStart(lower_, first, table_, tableSize);
  // Both pointers lead into table_, which has to stay allocated as long as lookups are made.
  hashes_ = reinterpret_cast<const uint32_t*>(table_ + layout.headerSize);
  entries_ = reinterpret_cast<const LegacyEntry*>(table_ + layout.headerSize + entryCount_ * sizeof(uint32_t));

  uint32_t partCount = 0, bad = 0;
  if (PlanLegacyParts(entries_, entryCount_, &partCount, &bad) != LegacyCheck::Ok)
    FatalError("Archive %s: entry %u runs over the end of its part!", first, bad);
  parts_.Resize(partCount, nullptr);
  Array<uint64_t> partSizes;
  partSizes.Resize(partCount, 0);
  for (uint32_t part = 0; part < partCount; ++part) {
    char partName[300];
    // Part 12 of "BIGFILE.000" becomes "BIGFILE.012".
    snprintf(partName, sizeof(partName), "%.*s.%03u", baseLength, name, part);
    parts_[part] = lower_->OpenFile(partName);
    if (parts_[part] == nullptr) FatalError("Unable to open bigfile: %s", partName);
    partSizes[part] = parts_[part]->GetSize();
  }
  // Every entry must lie inside its part (the part arithmetic uses its position plus size).
  for (uint32_t i = 0; i < entryCount_; ++i) {
    const LegacyEntry& entry = entries_[i];
    // Widened to 64 bits so the sum cannot wrap: offset 4294965248 plus size 4096 gives
    // 4294969344, where 32 bits would give 2048 and pass the check.
    const uint64_t needed = static_cast<uint64_t>(entry.OffsetInPart()) + entry.size;
    if (partSizes[entry.Part()] < needed) {
      char partName[300];
      snprintf(partName, sizeof(partName), "%.*s.%03u", baseLength, name, entry.Part());
      FatalError("Archive %s isn't large enough! (should be at least %llu bytes)", partName,
                 static_cast<unsigned long long>(needed));
    }
  }
  UnlockFileSystem();
  return true;
}

FileRequest* ArchiveFileSystem::RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) {
  if (IsBypassed() && lower_->GetFileSize(path) != 0) return lower_->RequestRead(receiver, path, startOffset);
  const LegacyEntry* entry = FindEntry(path);
  if (entry == nullptr) FatalError("Can't open file %s\n", path);
  const uint64_t position = static_cast<uint64_t>(entry->OffsetInPart()) + startOffset;
  // The part takes a 32-bit offset, so a larger position would be cut down and read from the wrong
  // place.
  if (position > 0xFFFFFFFFu) FatalError("Read past the end of the archive part: %s\n", path);
  FileRequest* request = parts_[entry->Part()]->RequestRead(receiver, path, static_cast<uint32_t>(position));
  SetExactSize(request, entry->size);
  request->SetExtraWord(entry->extraWord);
  return request;
}

File* ArchiveFileSystem::OpenFile(const char* path) {
  if (IsBypassed()) return lower_->OpenFile(path);
  const LegacyEntry* entry = FindEntry(path);
  // The file keeps the entry chosen now; a later change of the language mask does not affect it.
  return entry != nullptr ? new ArchiveFile(entry, parts_[entry->Part()]) : nullptr;
}

bool ArchiveFileSystem::FileExists(const char* path) {
  if (IsBypassed()) return lower_->FileExists(path);
  return FindEntry(path) != nullptr;
}

uint32_t ArchiveFileSystem::GetFileSize(const char* path) {
  if (IsBypassed()) return lower_->GetFileSize(path);
  const LegacyEntry* entry = FindEntry(path);
  return entry != nullptr ? entry->size : 0;
}

void ArchiveFileSystem::Pause(int level, int argument) {
  // Bypass pauses are counted, so two calls need two Unpause calls before the archive answers
  // again.
  if (level == kPauseBypassArchives) ++pauseCount_;
  else lower_->Pause(level, argument);
}

void ArchiveFileSystem::Unpause(int level) {
  if (level == kPauseBypassArchives) --pauseCount_;
  else lower_->Unpause(level);
}

bool ArchiveFileSystem::IsPaused(int level, int argument) {
  if (level == kPauseBypassArchives) return pauseCount_ != 0;
  return lower_->IsPaused(level, argument);
}

FileRequest* ArchiveFile::RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) {
  const uint64_t position = static_cast<uint64_t>(entry_->OffsetInPart()) + startOffset;
  // Checked before the subtraction below, which would otherwise wrap. An entry of 100 bytes at
  // offset 2048, read from 40, gives position 2088 and 60 bytes; a start of exactly 100 gives an
  // empty read.
  if (startOffset > entry_->size || position > 0xFFFFFFFFu)
    FatalError("Read past the end of an archive file: %s\n", path != nullptr ? path : "");
  FileRequest* request = part_->RequestRead(receiver, path, static_cast<uint32_t>(position));
  // Only the entry's bytes: a size of 0 would read on to the end of the part.
  SetExactSize(request, entry_->size - startOffset);
  return request;
}

}  // namespace zyn
