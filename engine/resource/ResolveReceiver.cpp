/*
 * Parses a section file as its bytes arrive and turns its sections into resources. Receive runs a
 * state machine: the header is parsed once it is complete, dependencies are loaded, storage is
 * allocated for every present section, and then relocations and data are taken section by section.
 * In loose-file mode a file with unfinished dependencies abandons its read and hands its callbacks
 * to a fresh receiver, which StartDependents starts later. Done leads to Finish, which constructs
 * the resources, calls back and wakes waiting files; in archive mode the section loader calls
 * Finish instead. A receiver deletes itself in Done, Cancelled or Finish, so nothing may touch it
 * after those.
 */
#include <cstdio>
#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/resource/ArchiveSections.h"
#include "engine/resource/Relocations.h"
#include "engine/resource/ResolveObject.h"
#include "engine/resource/ResolveState.h"

namespace zyn {

namespace {

// True when `target` is reachable from `from` through files that are still being read:
// `from` (directly or through others) waits for `target`.
bool WaitsFor(ResolveObject* from, ResolveObject* target, Array<ResolveObject*>& visited) {
  // Follow-ups can close loops in dependsOn, so a file already seen is not searched again.
  for (ResolveObject* seen : visited)
    if (seen == from) return false;
  visited.PushBack(from);
  for (ResolveObject* next : from->dependsOn) {
    if (next == target) return true;
    // A file that has finished reading waits for nothing, so the search does not go through it.
    if (next->receiver != nullptr && WaitsFor(next, target, visited)) return true;
  }
  return false;
}

}  // namespace

// With the root "pc-w\", the name "door" gives "pc-w\door.drm" and "door.bin" gives
// "pc-w\door.bin". A dot anywhere counts, so "v1.2/door" gets no extension either.
void BuildResolveNamePath(const char* name, const char* file, char* out, uint32_t outSize) {
  // Names come from the file: they may only reach below the data root.
  const bool absolute = name[0] == '/' || name[0] == '\\' || (name[0] != '\0' && name[1] == ':');
  bool parentPart = false;
  // Splits at both kinds of slash and compares whole parts: "a/../b" is refused, while "a..b"
  // passes.
  for (const char* part = name; *part != '\0';) {
    const size_t length = strcspn(part, "/\\");
    if (length == 2 && part[0] == '.' && part[1] == '.') parentPart = true;
    part += length;
    if (*part != '\0') ++part;
  }
  if (absolute || parentPart) FatalError("Section file %s names %s outside the data root\n", file, name);
  const char* format = strchr(name, '.') != nullptr ? "%s%s" : "%s%s.drm";
  const int written = snprintf(out, outSize, format, GetResolveDataRoot(), name);
  // snprintf returns the length it wanted to write, so a value of outSize or more means the path
  // was cut short.
  if (written < 0 || static_cast<uint32_t>(written) >= outSize || !IsPathLengthValid(out))
    FatalError("Section file %s names %s, whose path is too long\n", file, name);
}

ResolveReceiver::ResolveReceiver(ResolveObject* object, uint8_t refreshType)
    : object_(object), refreshType_(refreshType), archive_(IsArchiveSectionMode()) {}

ResolveReceiver::~ResolveReceiver() {
  Reset();
  EndArchiveLoad();
  delete[] archiveTable_;
  delete[] records_;
  delete[] handles_;
  delete[] followUps_;
  delete oldEntries_;
}

// Has to come before StartReading, because the header is parsed differently in this mode: name
// lists are ignored and old handles are reused.
void ResolveReceiver::SetLanguageReload(Array<ResolveEntry>* oldEntries, uint32_t oldMask) {
  languageReload_ = true;
  oldEntries_ = oldEntries;
  oldMask_ = oldMask;
}

// The receiver owns the request and drops it in ReleaseRequest; the object's pointer is there so
// that ResolveObject::Release can cancel the read.
void ResolveReceiver::StartReading(int priority) {
  request_ = GetFileSystem()->RequestRead(this, object_->path, 0);
  object_->request = request_;
  request_->Submit(priority);
}

bool ResolveReceiver::HasLiveRequest() const {
  return request_ != nullptr && request_->GetState() != FileRequestState::Cancelled;
}

void ResolveReceiver::CountAsArchiveLoad() {
  countsLoad_ = true;
  BeginArchiveLoad();
}

// Done, Cancelled and the destructor all come here; the flag makes the load count down once.
void ResolveReceiver::EndArchiveLoad() {
  if (!countsLoad_) return;
  countsLoad_ = false;
  FinishArchiveLoad();
}

// Called on release of the object and again by the destructor, so each part must stand a second
// call: the flag guards the loader, and the null pointer guards the list. After Finish the list
// belongs to the object and entries_ is null.
void ResolveReceiver::Reset() {
  if (archive_ && !sectionsReleased_ && IsNormalLoad()) {
    sectionsReleased_ = true;
    loader_.ReleaseSections();
  }
  started_ = false;
  delete entries_;
  entries_ = nullptr;
}

void ResolveReceiver::ReleaseRequest() {
  if (object_ != nullptr && object_->request == request_) object_->request = nullptr;
  if (request_ != nullptr) request_->Release();
  request_ = nullptr;
}

void ResolveReceiver::Start(FileRequest*, uint32_t totalSize) {
  started_ = true;
  totalSize_ = totalSize;
}

// Null for a type without a handler; ParseHeader rejects such files before any other use.
ResolveSection* ResolveReceiver::HandlerOf(uint32_t index) const { return GetResolveSection(records_[index].sectionType); }

// Zero bytes are allowed: the skip state then moves straight on to the next one.
void ResolveReceiver::SkipThen(uint32_t bytes, State next) {
  skipLeft_ = bytes;
  afterSkip_ = next;
  state_ = kSkip;
}

// Returns how many bytes were consumed. Less than count means the rest is delivered again, more
// than count skips ahead in the file. streamOffset is the file position of data[0], so
// streamOffset + used is the position that padding is computed from.
uint32_t ResolveReceiver::Receive(FileRequest* request, const uint8_t* data, uint32_t count, uint32_t streamOffset,
                                  bool*) {
  if (object_ == nullptr) return count;  // released while reading: the cancel is on its way
  uint32_t used = 0;
  for (;;) {
    const uint32_t left = count - used;
    switch (state_) {
      case kHeader: {
        used = ParseHeader(request, data, count);
        // Either the header is incomplete or the object has moved to a fresh receiver. In the
        // second case object_ is null, so the loop must not go on.
        if (used == 0) return 0;
        break;
      }
      case kSkip: {
        // A skip may span deliveries: with 10 bytes left and 14 to skip, 10 are consumed and 4
        // remain for the next call.
        const uint32_t step = left < skipLeft_ ? left : skipLeft_;
        used += step;
        skipLeft_ -= step;
        if (skipLeft_ != 0) return used;
        state_ = afterSkip_;
        break;
      }
      case kNextSection: {
        // Passes over the run of sections that are not read, without asking for their bytes.
        const uint64_t start = static_cast<uint64_t>(streamOffset) + used;
        uint64_t position = start;
        uint32_t index = current_;
        for (; index < sectionCount_ && (records_[index].flags & ResolveSectionRecord::kDoNotRead) != 0; ++index) {
          // From position 100 in an aligned file, 20 bytes of relocations lead to 120, padding to
          // 128, 40 bytes of data to 168, and padding to 176 if another section follows. The run
          // is then 76 bytes.
          position += records_[index].RelocationSize();
          if (aligned_) position += PaddingTo16(position);
          position += records_[index].dataSize;
          if (aligned_ && index + 1 < sectionCount_) position += PaddingTo16(position);
        }
        if (index == sectionCount_) {
          state_ = kFinished;
          break;
        }
        // Stored before a possible return below, since the next delivery then begins at this
        // section's relocations.
        current_ = index;
        state_ = kRelocationSize;
        const uint64_t run = position - start;
        if (run > left) {
          return static_cast<uint32_t>(used + run);  // a skip beyond the delivery
        }
        used += static_cast<uint32_t>(run);
        break;
      }
      case kRelocationSize: {
        relocations_.Start(records_[current_].RelocationSize());
        state_ = kRelocations;
        break;
      }
      case kRelocations: {
        used += relocations_.Gather(data + used, left);
        // Relocations precede the data they patch, so they are gathered whole and kept until
        // FinishSection.
        if (!relocations_.Complete()) return used;
        dataLeft_ = records_[current_].dataSize;
        const uint32_t padding = aligned_ ? PaddingTo16(static_cast<uint64_t>(streamOffset) + used) : 0;
        if (padding != 0) {
          SkipThen(padding, kData);
        } else {
          state_ = kData;
        }
        break;
      }
      case kData: {
        const uint32_t offer = left < dataLeft_ ? left : dataLeft_;
        if (offer != 0) {
          // How far into the section these bytes belong: with dataSize 100 and 60 left, the offset
          // is 40.
          const uint32_t offset = records_[current_].dataSize - dataLeft_;
          uint32_t taken = HandlerOf(current_)->Fill(handles_[current_], data + used, offer, offset);
          // Keeps used within the delivery and dataLeft_ from wrapping below zero, whatever the
          // handler reports.
          if (taken > offer) taken = offer;
          used += taken;
          dataLeft_ -= taken;
          if (taken < offer) return used;  // the rest is delivered again
        }
        // A section without data gets here with nothing offered and is finished at once.
        if (dataLeft_ != 0) return used;
        FinishSection();
        // Advanced only after FinishSection, which works on current_. Cancelled relies on this
        // too: sections below current_ are complete.
        if (++current_ == sectionCount_) {
          state_ = kFinished;
          break;
        }
        const uint32_t padding = aligned_ ? PaddingTo16(static_cast<uint64_t>(streamOffset) + used) : 0;
        SkipThen(padding, kNextSection);
        break;
      }
      default:
        return count > used ? count : used;  // finished: whatever follows is not read
    }
  }
}

// Consumes nothing until the whole fixed part lies in one delivery, because the lists are read
// through pointers into data. It may therefore run several times from the start, and members are
// changed only once all the bytes are there.
uint32_t ResolveReceiver::ParseHeader(FileRequest* request, const uint8_t* data, uint32_t count) {
  request->SetChunkSize(0);
  if (count >= 4) {
    uint32_t version;
    memcpy(&version, data, sizeof(version));
    if (version != kSectionFileVersion) {
      FatalError("Wrong DRM version data %x, code %x\nrebuild of %s needed\n", version, kSectionFileVersion,
                 object_->path);
    }
  }
  if (count < sizeof(SectionFileHeader)) {
    // Waiting would be pointless: a file this short can never deliver a full header.
    if (totalSize_ < sizeof(SectionFileHeader)) SectionFileBroken(object_->path, "shorter than its header");
    return 0;
  }
  SectionFileHeader header;
  memcpy(&header, data, sizeof(header));
  // Summed in 64 bits so that a huge section count cannot wrap to a small size and pass the test
  // below.
  const uint64_t fixedSize = sizeof(SectionFileHeader) +
                             static_cast<uint64_t>(header.sectionCount) *
                                 (sizeof(ResolveSectionRecord) + (archive_ ? sizeof(ArchiveTableEntry) : 0)) +
                             header.dependencyListSize + header.followUpListSize;
  // Tested before waiting for more bytes, since a fixed part larger than the file would never
  // arrive.
  if (fixedSize > totalSize_) SectionFileBroken(object_->path, "records and name lists run past the end of the file");
  // -1 means no primary section; any other value is used as an index into the records and handles
  // later.
  if (header.primarySection < -1 || (header.primarySection >= 0 && static_cast<uint32_t>(header.primarySection) >= header.sectionCount))
    SectionFileBroken(object_->path, "primary section index outside the file");
  if (count < fixedSize) return 0;

  sectionCount_ = header.sectionCount;
  aligned_ = (header.flags & kSectionFileAligned) != 0;
  object_->primarySection = header.primarySection;
  // The fixed part is laid out as header, records, follow-up names, dependency names and, in
  // archive mode, the archive table.
  const uint8_t* recordBytes = data + sizeof(SectionFileHeader);
  const uint8_t* followUps = recordBytes + sectionCount_ * sizeof(ResolveSectionRecord);
  const uint8_t* dependencies = followUps + header.followUpListSize;
  // The lists are walked with strlen, and a final NUL keeps the last name from running past its
  // list.
  const bool followUpsEnd = header.followUpListSize == 0 || followUps[header.followUpListSize - 1] == '\0';
  const bool dependenciesEnd = header.dependencyListSize == 0 || dependencies[header.dependencyListSize - 1] == '\0';
  if (!followUpsEnd || !dependenciesEnd) SectionFileBroken(object_->path, "name list without its final NUL");

  // Copied because the names are needed in Finish, when this delivery is gone. A refresh or
  // language reload skips both lists, as the object holds those files already.
  if (header.followUpListSize != 0 && IsNormalLoad()) {
    followUps_ = new char[header.followUpListSize];
    memcpy(followUps_, followUps, header.followUpListSize);
    followUpSize_ = header.followUpListSize;
  }
  // When this returns true, object_ is null and a fresh receiver has taken over, so nothing more
  // may be done here.
  if (IsNormalLoad() && LoadDependencies(dependencies, header.dependencyListSize)) return 0;

  records_ = new ResolveSectionRecord[sectionCount_ != 0 ? sectionCount_ : 1];
  // A private copy: it outlives the delivery, and AllocateSections changes its flags.
  memcpy(records_, recordBytes, sectionCount_ * sizeof(ResolveSectionRecord));
  for (uint32_t i = 0; i < sectionCount_; ++i)
    if (HandlerOf(i) == nullptr) SectionFileBroken(object_->path, "section type without a handler");
  handles_ = new ResolveHandle[sectionCount_ != 0 ? sectionCount_ : 1];
  handles_[0] = kNoResolveHandle;
  if (archive_) {
    // The file ends with its fixed part: the sections come from the archive.
    archiveTable_ = new ArchiveTableEntry[sectionCount_ != 0 ? sectionCount_ : 1];
    memcpy(archiveTable_, dependencies + header.dependencyListSize, sectionCount_ * sizeof(ArchiveTableEntry));
    AllocateSections();
    // Done does not call Finish in this mode; the section loader does, once the sections are in.
    state_ = kFinished;
    return static_cast<uint32_t>(fixedSize);
  }

  uint32_t skip = header.skippedSize;
  // The skip ends on a 16-byte file position: a fixed part of 100 bytes and 20 skipped ones need 8
  // more, so 28 are skipped.
  if (aligned_) skip += PaddingTo16(fixedSize + skip);
  // Nothing is allocated for sections the file cannot hold.
  uint64_t end = fixedSize + skip;
  // Follows the same layout rules as the kNextSection, kRelocations and kData states of Receive; a
  // change to one has to be made in the other.
  for (uint32_t i = 0; i < sectionCount_; ++i) {
    end += records_[i].RelocationSize();
    if (aligned_) end += PaddingTo16(end);
    end += records_[i].dataSize;
    if (aligned_ && i + 1 < sectionCount_) end += PaddingTo16(end);
  }
  if (end > totalSize_) SectionFileBroken(object_->path, "sections run past the end of the file");
  // Must run before reading goes on, because kNextSection goes by the kDoNotRead flags set here.
  AllocateSections();
  SkipThen(skip, kNextSection);
  return static_cast<uint32_t>(fixedSize);
}

// Each step goes past one name and its NUL: for "a", "bc" in 5 bytes, at takes the values 0, 2 and
// 5. A name listed twice is entered twice in dependsOn and waiting and counted twice in pending,
// so the counts still match.
bool ResolveReceiver::LoadDependencies(const uint8_t* names, uint32_t size) {
  uint32_t pending = 0;
  char path[kMaxPathLength + 1];
  for (uint32_t at = 0; at < size; at += static_cast<uint32_t>(strlen(reinterpret_cast<const char*>(names + at))) + 1) {
    BuildResolveNamePath(reinterpret_cast<const char*>(names + at), object_->path, path, sizeof(path));
    // In loose-file mode this file cannot go on without its dependencies, so they are read at
    // priority 1.
    ResolveRequest request{.path = path, .callback = &DefaultResolveCallback, .priority = archive_ && !urgent ? 3 : 1};
    ResolveObject* dependency = ResolveLoad(request);
    // The path is already in the table, so ResolveLoad returned this very object with one use
    // more.
    if (dependency == object_) {
      --object_->useCount;  // a file naming itself holds no use of itself
      continue;
    }
    // The use is held even if the dependency is already loaded. A file that had to wait comes
    // through here again on its second reading and adds further uses; DestroyObject drops one per
    // list element, so they balance.
    object_->dependsOn.PushBack(dependency);
    if (!IsResolveLoaded(dependency)) {
      Array<ResolveObject*> visited;
      // Two files waiting for each other would never finish. The loop shows when the last of them
      // parses its list, since a file's dependencies are unknown before that.
      if (WaitsFor(dependency, object_, visited))
        FatalError("Section files %s and %s depend on each other\n", object_->path, dependency->path);
      dependency->waiting.PushBack(object_);
      if (archive_) {
        loader_.AddDependency();  // the sections are registered meanwhile
      } else {
        ++pending;
      }
    }
  }
  // Archive mode leaves pending at 0, so such a file carries on at once.
  if (pending == 0) return false;

  // Reading stops here and starts again from the beginning once the last dependency is in.
  ResolveReceiver* fresh = new ResolveReceiver(object_, refreshType_);
  // Everything the requester supplied moves over; the fresh receiver parses the header again and
  // copies the follow-up names itself.
  fresh->completion = completion;
  fresh->primaryOut = primaryOut;
  fresh->extraCompletions = static_cast<Array<Completion>&&>(extraCompletions);
  fresh->cancelCallback = cancelCallback;
  fresh->cancelUser = cancelUser;
  fresh->urgent = urgent;
  object_->pendingDependencies = pending;
  object_->receiver = fresh;
  object_->waitingForDependencies = true;
  // With no request on the object, a release during the wait deletes the fresh receiver directly.
  object_->request = nullptr;
  delete[] followUps_;
  followUps_ = nullptr;
  followUpSize_ = 0;
  object_ = nullptr;  // this receiver only waits for its Cancelled now
  // Comes last, when nothing ties this receiver to the object. No records have been copied yet, so
  // its Cancelled has no handles to release.
  request_->Cancel();
  return true;
}

// The first pass works out which sections are present now and, for a language reload, which were
// present before. Handles of vanished sections are then passed on or released, and the last pass
// gives every present section a handle and an entry. Sections stay marked as not to be read unless
// they get new storage to fill.
void ResolveReceiver::AllocateSections() {
  const uint32_t mask = GetFileSystem()->GetLanguageMask();
  ResolveObject* object = object_;
  object->languageAndMask = 0xFFFFFFFFu;
  uint32_t present = 0;
  // Language reload: old sections that are gone now, by their position in the old entry list.
  Array<uint32_t> goneSections;
  Array<uint32_t> goneEntries;
  uint32_t oldEntryIndex = 0;
  for (uint32_t i = 0; i < sectionCount_; ++i) {
    ResolveSectionRecord& record = records_[i];
    object->languageAndMask &= record.languageMask;
    // A section is present when its mask has all bits of the current one: for mask 2, a record
    // with 6 is present and one with 4 is not.
    const bool isPresent = (record.languageMask & mask) == mask;
    const bool wasPresent = languageReload_ && (record.languageMask & oldMask_) == oldMask_;
    handles_[i] = kNoResolveHandle;
    record.flags |= ResolveSectionRecord::kDoNotRead;
    if (isPresent) ++present;
    if (wasPresent && !isPresent) {
      goneSections.PushBack(i);
      // Entries were made for present sections in record order, so counting the formerly present
      // ones gives the entry's position. If sections 0, 2 and 3 were present and 2 is gone, its
      // old entry is number 1.
      goneEntries.PushBack(oldEntryIndex);
    }
    if (wasPresent) ++oldEntryIndex;
  }
  if (archive_) {
    AddArchiveSections(mask);
    return;
  }
  // The old list is indexed by the count just made, so a shorter list means the file no longer
  // matches it.
  if (languageReload_ && (oldEntries_ == nullptr || oldEntries_->Count() < oldEntryIndex))
    SectionFileBroken(object->path, "changed since it was loaded");

  // Sections that took over the handle of a gone section with the same type and id.
  Array<ResolveHandle> takenOver;
  takenOver.Resize(sectionCount_, kNoResolveHandle);
  for (uint32_t g = 0; g < goneSections.Count(); ++g) {
    const ResolveSectionRecord& old = records_[goneSections[g]];
    const ResolveEntry& oldEntry = (*oldEntries_)[goneEntries[g]];
    uint32_t match = sectionCount_;
    // Looks for a section that is new in this language with the same id and type. One already
    // claimed is passed over, so two vanished sections cannot share a successor.
    for (uint32_t i = 0; i < sectionCount_ && match == sectionCount_; ++i) {
      const ResolveSectionRecord& record = records_[i];
      const bool isNew = (record.languageMask & mask) == mask && (record.languageMask & oldMask_) != oldMask_;
      if (isNew && record.resourceId == old.resourceId && record.sectionType == old.sectionType &&
          takenOver[i] == kNoResolveHandle)
        match = i;
    }
    if (oldEntry.handle == kNoResolveHandle || oldEntry.sectionType == 1) continue;
    if (match != sectionCount_) {
      // The handle stays the same and only its content is replaced, so those who kept the handle
      // reach the new language's data.
      HandlerOf(match)->Replace(oldEntry.handle, records_[match]);
      takenOver[match] = oldEntry.handle;
    } else {
      GetResolveSection(oldEntry.sectionType)->Release(object, oldEntry.handle);
    }
  }

  entries_ = new Array<ResolveEntry>();
  entries_->Reserve(present);
  Array<ResolveEntry>* existing = refreshType_ != kSectionTypeCount ? object->entries : nullptr;
  uint32_t presentIndex = 0;
  oldEntryIndex = 0;
  for (uint32_t i = 0; i < sectionCount_; ++i) {
    ResolveSectionRecord& record = records_[i];
    const bool isPresent = (record.languageMask & mask) == mask;
    const bool wasPresent = languageReload_ && (record.languageMask & oldMask_) == oldMask_;
    // Read before the test below so that the index also advances past sections that are gone;
    // otherwise later sections would get a neighbour's handle.
    const ResolveHandle oldEntryHandle = wasPresent ? (*oldEntries_)[oldEntryIndex++].handle : kNoResolveHandle;
    if (!isPresent) continue;
    ResolveSection* handler = HandlerOf(i);
    ResolveHandle handle;
    bool existed = true;
    if (wasPresent) {
      // Present in both languages: the resource stays as it is, and existed remains true so its
      // bytes are not read.
      handle = oldEntryHandle;
    } else if (takenOver[i] != kNoResolveHandle) {
      handle = takenOver[i];
      // The replaced resource still needs its new bytes.
      existed = false;
    } else if (refreshType_ == kSectionTypeCount) {
      // The handler reports through existed whether the resource is there already; if so, the
      // file's copy of its bytes is passed over.
      handle = handler->AllocateForOwner(object, record.resourceId, record.SubType(), record.param, record.dataSize,
                                         &existed);
    } else if (record.sectionType == refreshType_) {
      handle = handler->Refresh(record.resourceId, record.param, record.dataSize, &existed);
    } else {
      // Not refreshed: the loaded resource keeps its bytes; relocations still need its base.
      handle = existing != nullptr && presentIndex < existing->Count() ? (*existing)[presentIndex].handle
                                                                       : kNoResolveHandle;
    }
    ++presentIndex;
    // Recorded for unread sections too, because relocations of other sections may refer to them.
    handles_[i] = handle;
    // A refused allocation (-1) has nowhere to put its bytes: it is not read either.
    if (!existed && handle != kNoResolveHandle) record.flags &= static_cast<uint8_t>(~ResolveSectionRecord::kDoNotRead);
    // Entered even without a handle: refreshes and language reloads find entries by position, so a
    // gap would shift those after it.
    entries_->PushBack({handle, record.sectionType, record.resourceId});
  }

  if (languageReload_) {
    // Every old handle has been carried over, replaced or released by now. Only the list is freed,
    // and the null pointer keeps Cancelled from releasing the handles again.
    delete oldEntries_;
    oldEntries_ = nullptr;
  } else if (IsNormalLoad()) {
    const int32_t primary = object->primarySection;
    object->primaryHandle = primary >= 0 ? handles_[primary] : kNoResolveHandle;
    object->primaryType = primary >= 0 ? records_[primary].sectionType : 0;
    object->primarySize = primary >= 0 ? records_[primary].dataSize : 0;
    // Written before the bytes have arrived; Finish writes it again.
    if (primaryOut != nullptr) *primaryOut = GetResolvePrimaryData(object);
  }
}

void ResolveReceiver::AddArchiveSections(uint32_t mask) {
  ResolveObject* object = object_;
  entries_ = new Array<ResolveEntry>();
  uint32_t present = 0;
  for (uint32_t i = 0; i < sectionCount_; ++i) present += (records_[i].languageMask & mask) == mask ? 1 : 0;
  entries_->Reserve(present);
  loader_.Reserve(present);
  for (uint32_t i = 0; i < sectionCount_; ++i) {
    const ResolveSectionRecord& record = records_[i];
    if ((record.languageMask & mask) != mask) continue;
    ResolveHandle handle = kNoResolveHandle;
    // A section whose allocation waits for the hold joins the entries in AddArchiveEntry.
    if (loader_.AddSection(record, archiveTable_[i], &handle, urgent)) continue;
    handles_[i] = handle;
    entries_->PushBack({handle, record.sectionType, archiveTable_[i].key});
  }
  const int32_t primary = object->primarySection;
  // May still be none here if the primary section's allocation waits; Finish stores the handle
  // again.
  object->primaryHandle = primary >= 0 ? handles_[primary] : kNoResolveHandle;
  object->primaryType = primary >= 0 ? records_[primary].sectionType : 0;
  object->primarySize = primary >= 0 ? records_[primary].dataSize : 0;
  // Comes after every section is registered and the primary fields are set.
  loader_.Begin();
}

void ResolveReceiver::AddArchiveEntry(const ResolveSectionRecord& record, uint32_t key, ResolveHandle handle, bool) {
  // Entered even when skipped: the file holds its use of the section until it is released.
  if (entries_ == nullptr) return;
  entries_->PushBack({handle, record.sectionType, key});
  // Fills the first section with this key that has no handle, so a key listed twice is served one
  // section per call.
  for (uint32_t i = 0; i < sectionCount_; ++i) {
    if (archiveTable_[i].key == key && handles_[i] == kNoResolveHandle) {
      handles_[i] = handle;
      break;
    }
  }
}

const char* ResolveReceiver::GetPath() { return object_ != nullptr ? object_->path : nullptr; }

// Runs once the section's last byte is in. All handles were assigned before the first section was
// read, so relocations can name sections further on in the file. They are applied before the
// handler's Loaded.
void ResolveReceiver::FinishSection() {
  const ResolveSectionRecord& record = records_[current_];
  if (relocations_.Bytes() != nullptr) {
    const RelocationContext context{records_, handles_, sectionCount_, current_, object_->path};
    ApplyRelocations(context, relocations_.Bytes(), relocations_.Size());
    relocations_.Clear();
  }
  HandlerOf(current_)->Loaded(handles_[current_], record);
}

void ResolveReceiver::Done(FileRequest*) {
  // Clears request_ first, which is how Finish knows that the read has ended and that it must
  // delete this receiver.
  ReleaseRequest();
  EndArchiveLoad();
  if (object_ == nullptr || finished_) {
    delete this;
    return;
  }
  if (state_ != kFinished) SectionFileBroken(object_->path, "the file ends inside its sections");
  // Archive mode: the sections are still on their way; the loader has the file finish.
  if (!archive_) Finish();
}

// Hands over the entries, constructs, loads the follow-ups, calls back and then wakes waiting
// files. A refresh leaves the object's own entries in place, and its temporary list goes with the
// receiver.
void ResolveReceiver::Finish() {
  ResolveObject* object = object_;
  started_ = false;
  if (refreshType_ == kSectionTypeCount) {
    delete object->entries;
    object->entries = entries_;
    entries_ = nullptr;
  }
  if (!archive_) {
    // Construction starts only after all sections are loaded and relocated, so it does not meet a
    // half-read neighbour. Sections that were not read here are left out.
    for (uint32_t i = 0; i < sectionCount_; ++i)
      if ((records_[i].flags & ResolveSectionRecord::kDoNotRead) == 0) HandlerOf(i)->Construct(handles_[i], records_[i]);
  } else if (object->primarySection >= 0) {
    object->primaryHandle = handles_[object->primarySection];
  }
  RunResolvePendingLinkStep();
  // Cleared before the callbacks, so they see the file as loaded and a release from one of them is
  // not taken for a cancelled read.
  object->receiver = nullptr;
  // The callbacks may release the file: one use is held until this receiver is done with it.
  ++object->useCount;

  // Follow-ups are started but not waited for. Their uses go into dependsOn and are dropped
  // together with this object.
  if (followUps_ != nullptr) {
    char path[kMaxPathLength + 1];
    for (uint32_t at = 0; at < followUpSize_; at += static_cast<uint32_t>(strlen(followUps_ + at)) + 1) {
      BuildResolveNamePath(followUps_ + at, object->path, path, sizeof(path));
      ResolveRequest request{.path = path, .callback = &DefaultResolveCallback, .priority = 3};
      ResolveObject* followUp = ResolveLoad(request);
      if (followUp == object) {
        // A file naming itself gives back the use ResolveLoad just added; the use held above keeps
        // the count over 0.
        --object->useCount;
      } else {
        object->dependsOn.PushBack(followUp);
      }
    }
  }

  // A language reload is not a new load for the requester, so no completion is called.
  if (!languageReload_) {
    void* primaryData = GetResolvePrimaryData(object);
    if (primaryOut != nullptr) *primaryOut = primaryData;
    if (completion.callback != nullptr) completion.callback(primaryData, completion.user1, completion.user2, object);
    for (const Completion& extra : extraCompletions) extra.callback(primaryData, extra.user1, extra.user2, object);
  }
  if (archive_) {
    for (const ResolveEntry& entry : *object->entries)
      if (entry.handle != kNoResolveHandle) GetResolveSection(entry.sectionType)->OnConstructed(entry.handle);
  } else {
    for (uint32_t i = 0; i < sectionCount_; ++i)
      if ((records_[i].flags & ResolveSectionRecord::kDoNotRead) == 0) HandlerOf(i)->OnConstructed(handles_[i]);
  }
  // Files waiting for this one start after its resources are constructed and its callbacks have
  // run.
  StartDependents();
  if (request_ != nullptr) {
    // Archive mode: finished before the file's own read ended; Done or Cancelled destroy it.
    if (object->request == request_) object->request = nullptr;
    object_ = nullptr;
    finished_ = true;
  } else {
    // The code below works on the local object pointer, since the members are gone after this.
    delete this;
  }
  // Drops the use held over the callbacks; if they released the file, it is destroyed here.
  object->Release();
}

void ResolveReceiver::StartDependents() {
  for (ResolveObject* waiter : object_->waiting) {
    if (archive_) {
      if (waiter->receiver != nullptr) waiter->receiver->DropArchiveDependency();
      continue;
    }
    // A waiter with two pending files goes from 2 to 1 at the first and to 0 at the second, and
    // only then does its fresh receiver begin to read.
    if (waiter->pendingDependencies != 0 && --waiter->pendingDependencies == 0 && waiter->waitingForDependencies) {
      waiter->waitingForDependencies = false;
      waiter->receiver->StartReading(1);
    }
  }
  // Emptied so that a later refresh or language reload of this file does not count the waiters
  // down again.
  object_->waiting.Clear();
}

// The last call for a cancelled read. object_ is null here if the object was released or moved to
// a fresh receiver, so the handlers may be given a null owner.
void ResolveReceiver::Cancelled(FileRequest*) {
  relocations_.Clear();
  // A refresh holds no uses of its own: the object's entries keep them.
  if (!archive_ && state_ != kHeader && records_ != nullptr && refreshType_ == kSectionTypeCount) {
    for (uint32_t i = 0; i < sectionCount_; ++i) {
      if (handles_[i] == kNoResolveHandle) continue;
      // With current_ at 2, sections 0 and 1 are complete and released normally, while 2 and later
      // ones still to be read are released as incomplete. A later section marked kDoNotRead refers
      // to a resource that was there already, so it is released normally too.
      const bool cutOff = i >= current_ && (records_[i].flags & ResolveSectionRecord::kDoNotRead) == 0;
      if (cutOff) {
        HandlerOf(i)->ReleaseIncomplete(object_, handles_[i]);
      } else {
        HandlerOf(i)->Release(object_, handles_[i]);
      }
    }
  }
  if (oldEntries_ != nullptr) {
    // A language reload cut off before its header: the old resources are still held here.
    for (const ResolveEntry& entry : *oldEntries_)
      if (entry.handle != kNoResolveHandle && entry.sectionType != 1)
        GetResolveSection(entry.sectionType)->Release(object_, entry.handle);
  }
  state_ = kHeader;
  ReleaseRequest();
  EndArchiveLoad();
  // Without this the object would keep a pointer to the receiver deleted below.
  if (object_ != nullptr && object_->receiver == this) object_->receiver = nullptr;
  delete this;
}

}  // namespace zyn
