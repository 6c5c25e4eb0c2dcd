/*
 * Serves reads from an archive's part files by turning a path or direct location into a part and a
 * byte position, then requesting that range from the open part. Reads from the archive need a
 * successful OpenArchive, which checks the header, loads the table, opens the parts and checks the
 * entries; later path lookups rely on those checks instead of repeating them. Path reads, direct
 * reads and opened files all meet in ReadRange. While the bypass count is above zero, path queries
 * go to the layer below, though RequestRead can still fall back to the archive.
 */
#include "engine/file/VerodArchiveFileSystem.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/FatalError.h"
#include "engine/file/ArchivePath.h"
#include "engine/file/FileUserBufferReceiver.h"

namespace zyn {
namespace {

// Part i of "BASE.000" is "BASE.%03d.verod".
void FormPartName(const char* base, uint32_t part, char* out, size_t size) {
  // The last three characters of the base give way to the part number: "TITLE.000" with part 2
  // keeps "TITLE." and becomes "TITLE.002.verod". With at most 16 parts the result is as long as
  // part 0's name, so a buffer that held that name holds this one.
  const size_t length = strlen(base);
  snprintf(out, size, "%.*s%03u.verod", static_cast<int>(length >= 3 ? length - 3 : 0), base, part);
}

}  // namespace

// Entries point into the table and opened archive files keep such pointers, so those files must
// not be used after this.
VerodArchiveFileSystem::~VerodArchiveFileSystem() {
  delete[] table_;
  for (File* part : parts_) delete part;
}

// Null before an archive is open. The table holds hashes and no names, so a path is recognised by
// its hash alone.
const VerodEntry* VerodArchiveFileSystem::FindEntry(const char* path) const {
  if (entries_ == nullptr || !IsPathLengthValid(path)) return nullptr;
  return FindVerodEntry(entries_, entryCount_, HashArchivePath(path), languageMask_);
}

VerodCheck VerodArchiveFileSystem::CheckArchive(FileSystem* lower, const char* name) {
  char part0[300];
  // An snprintf result of the buffer size or more means the name was cut off; such a name is
  // refused like an absent file.
  if (lower == nullptr || snprintf(part0, sizeof(part0), "%s.verod", name) >= static_cast<int>(sizeof(part0)) ||
      !lower->FileExists(part0))
    return VerodCheck::HeaderMismatch;
  const uint64_t part0Size = lower->GetFileSize(part0);
  VerodHeader header{};
  if (part0Size < sizeof(header)) return VerodCheck::HeaderMismatch;
  ReadFileStart(lower, part0, reinterpret_cast<uint8_t*>(&header), sizeof(header));
  const VerodCheck headerCheck = CheckVerodHeader(header, part0Size);
  if (headerCheck != VerodCheck::Ok) return headerCheck;
  // The header check must come first: it limits partCount to 1 to 16, so element 0 exists, and
  // keeps the table allocated below within the size of part 0.
  std::vector<uint64_t> partSizes(header.partCount, 0);
  partSizes[0] = part0Size;
  for (uint32_t part = 1; part < header.partCount; ++part) {
    char partName[300];
    FormPartName(name, part, partName, sizeof(partName));
    // An absent part counts as 0 bytes, so any entry with bytes in it is reported as lying outside
    // its part.
    partSizes[part] = lower->FileExists(partName) ? lower->GetFileSize(partName) : 0;
  }
  // The read starts at the beginning of the file, so the buffer has room for the header too: 3
  // entries take 52 + 3 * 16 = 100 bytes.
  std::vector<uint8_t> table(sizeof(VerodHeader) + static_cast<size_t>(header.entryCount) * sizeof(VerodEntry));
  ReadFileStart(lower, part0, table.data(), static_cast<uint32_t>(table.size()));
  uint32_t bad = 0;
  return CheckVerodEntries(header, reinterpret_cast<const VerodEntry*>(table.data() + sizeof(VerodHeader)),
                           partSizes.data(), &bad);
}

// Returns false only when part 0 is absent or its name is too long; every later failure is fatal.
// The lock is held throughout, so each return has to release it.
bool VerodArchiveFileSystem::OpenArchive(const char* name) {
  LockFileSystem();
  char part0[300];
  if (snprintf(part0, sizeof(part0), "%s.verod", name) >= static_cast<int>(sizeof(part0)) ||
      !lower_->FileExists(part0)) {
    UnlockFileSystem();
    return false;
  }
  const uint64_t part0Size = lower_->GetFileSize(part0);
  VerodHeader header{};
  // A file shorter than a header is not read; the zeroed header then fails the size test in
  // CheckVerodHeader.
  if (part0Size >= sizeof(header)) ReadFileStart(lower_, part0, reinterpret_cast<uint8_t*>(&header), sizeof(header));
  // The failing cases need no break because FatalError stops the program. The default case is the
  // table that does not fit in part 0.
  switch (CheckVerodHeader(header, part0Size)) {
    case VerodCheck::Ok:
      break;
    case VerodCheck::HeaderMismatch:
      FatalError("VerodArchive header mismatch in %s!", part0);
    case VerodCheck::BadPartCount:
      FatalError("VerodArchive part count %u out of range in %s!", header.partCount, part0);
    case VerodCheck::BadArchiveId:
      FatalError("VerodArchive id %u out of range in %s!", header.archiveId, part0);
    case VerodCheck::UnterminatedName:
      FatalError("VerodArchive name not terminated in %s!", part0);
    default:
      FatalError("VerodArchive table of %u entries runs past the end of %s!", header.entryCount, part0);
  }
  parts_.Resize(header.partCount, nullptr);
  partSizes_.Resize(header.partCount, 0);
  entryCount_ = header.entryCount;
  archiveId_ = static_cast<int32_t>(header.archiveId);
  // The reported name comes from the header, not from the argument. The header check has already
  // found a terminator within these 32 bytes.
  memcpy(name_, header.name, sizeof(name_));

  parts_[0] = lower_->OpenFile(part0);
  if (parts_[0] == nullptr) FatalError("Failed to open %s\n", part0);
  partSizes_[0] = part0Size;
  // Fits in 32 bits because the header check held the table to part 0's size, which GetFileSize
  // returns as a 32-bit value.
  const uint32_t tableSize = static_cast<uint32_t>(sizeof(VerodHeader) + entryCount_ * sizeof(VerodEntry));
  table_ = new uint8_t[tableSize];
  ReadFileStart(lower_, parts_[0], part0, table_, tableSize);
  for (uint32_t part = 1; part < header.partCount; ++part) {
    char partName[300];
    FormPartName(name, part, partName, sizeof(partName));
    parts_[part] = lower_->OpenFile(partName);
    if (parts_[part] == nullptr) FatalError("Failed to open %s\n", partName);
    partSizes_[part] = parts_[part]->GetSize();
  }
  entries_ = reinterpret_cast<const VerodEntry*>(table_ + sizeof(VerodHeader));

  uint32_t bad = 0;
  // This has to wait until all parts are open, since each entry is compared with the size of the
  // part it names.
  switch (CheckVerodEntries(header, entries_, partSizes_.Data(), &bad)) {
    case VerodCheck::Ok:
      break;
    case VerodCheck::UnsortedTable:
      FatalError("VerodArchive entry table of %s is not sorted (entry %u)!", part0, bad);
    case VerodCheck::BadPartIndex:
      FatalError("VerodArchive entry %u of %s names part %u of %u!", bad, part0, entries_[bad].location & 15u,
                 header.partCount);
    default:
      FatalError("VerodArchive entry %u of %s lies outside its part!", bad, part0);
  }
  UnlockFileSystem();
  return true;
}

FileRequest* VerodArchiveFileSystem::ReadRange(FileReceiver* receiver, const char* path, uint32_t startOffset,
                                               uint32_t location, uint32_t size) {
  // Added in 64 bits so that a large startOffset cannot wrap round to a position near the start of
  // the part; an entry at 4096 read from 100 gives 4196.
  const uint64_t position = static_cast<uint64_t>(LocationOffset(location)) + startOffset;
  if (position > 0xFFFFFFFFu) FatalError("Read past the end of the archive part: %s\n", path);
  FileRequest* request =
      parts_[LocationPart(location)]->RequestRead(receiver, path, static_cast<uint32_t>(position));
  SetExactSize(request, size);  // an empty entry reads nothing, not the part from its offset on
  return request;
}

FileRequest* VerodArchiveFileSystem::RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) {
  // During a bypass a loose file wins only if it has bytes. An absent or empty one reports size 0,
  // and the read falls through to the archive, where an unknown path is fatal rather than null as
  // in OpenFile.
  if (IsBypassed() && lower_->GetFileSize(path) != 0) return lower_->RequestRead(receiver, path, startOffset);
  const VerodEntry* entry = FindEntry(path);
  if (entry == nullptr) FatalError("Can't open file %s\n", path);
  return ReadRange(receiver, path, startOffset, entry->location, entry->size);
}

FileRequest* VerodArchiveFileSystem::RequestReadDirect(FileReceiver* receiver, const DirectLocation& location,
                                                       uint32_t startOffset) {
  const uint32_t id = LocationArchiveId(location.location);
  // Before an archive is open archiveId_ is -1, which no 7-bit id equals, so the request stops
  // here before parts_ is indexed.
  if (static_cast<int32_t>(id) != archiveId_)
    FatalError("Verod read request doesn't belong to this archive (was %d, expected %d)", static_cast<int>(id),
               archiveId_);
  // The location comes from the caller and not from the checked table, so its range is tested
  // here. In 0x1832 the low four bits name part 2 and the next seven archive 3.
  if (!IsVerodRangeInside(location.location, location.byteCount, parts_.Count(), partSizes_.Data()))
    FatalError("Verod read request 0x%08x (%u bytes) lies outside archive %s", location.location,
               location.byteCount, name_);
  return ReadRange(receiver, name_, startOffset, location.location, location.byteCount);
}

bool VerodArchiveFileSystem::DirectLocationExists(const DirectLocation& location) {
  if (IsBypassed()) return lower_->DirectLocationExists(location);
  // Compares the id only; the byte range is tested when the read is requested.
  return directRecords_ && static_cast<int32_t>(LocationArchiveId(location.location)) == archiveId_;
}

File* VerodArchiveFileSystem::OpenFile(const char* path) {
  if (IsBypassed()) return lower_->OpenFile(path);
  const VerodEntry* entry = FindEntry(path);
  // The new file refers to this archive and to an entry in its table, so the archive must outlive
  // it.
  return entry != nullptr ? new VerodArchiveFile(this, entry) : nullptr;
}

bool VerodArchiveFileSystem::FileExists(const char* path) {
  if (IsBypassed()) return lower_->FileExists(path);
  return FindEntry(path) != nullptr;
}

uint32_t VerodArchiveFileSystem::GetFileSize(const char* path) {
  if (IsBypassed()) return lower_->GetFileSize(path);
  const VerodEntry* entry = FindEntry(path);
  // An absent file and an empty one both give 0; FileExists tells them apart.
  return entry != nullptr ? entry->size : 0;
}

void VerodArchiveFileSystem::Pause(int level, int argument) {
  // Counted, so two pauses need two unpauses before the archive answers again. The call is passed
  // down at every level, which lets archives stacked below follow the same bypass.
  if (level == kPauseBypassArchives) ++bypassCount_;
  lower_->Pause(level, argument);
}

void VerodArchiveFileSystem::Unpause(int level) {
  if (level == kPauseBypassArchives) --bypassCount_;
  lower_->Unpause(level);
}

bool VerodArchiveFileSystem::IsPaused(int level, int argument) {
  if (level == kPauseBypassArchives) return bypassCount_ != 0;
  return lower_->IsPaused(level, argument);
}

// Does not look at the bypass, so a file opened from the archive keeps reading from it during a
// pause. Without a path, the archive's name stands in.
FileRequest* VerodArchiveFile::RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) {
  return archive_->ReadRange(receiver, path != nullptr ? path : archive_->name_, startOffset, entry_->location,
                             entry_->size);
}

}  // namespace zyn
