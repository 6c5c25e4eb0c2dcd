#pragma once
// The section handler interface: one handler per section type owns the resources of that
// type, keyed by resource id so that a resource named by several files is loaded once.
//
//   bool existed = false;
//   ResolveHandle h = handler->AllocateForOwner(object, id, subType, param, size, &existed);
//   if (!existed) { handler->Fill(h, bytes, count, 0); ...; handler->Loaded(h, record); }
//   handler->Construct(h, record);          // once the whole file is in
//   handler->OnConstructed(h);
//   ...
//   handler->Release(object, h);            // when the file is released
//
// A handle is the handler's 32-bit name of a loaded resource (an id, or a low block
// address); -1 means none. Every operation runs on the thread that updates the file system.

#include <cstdint>

#include "engine/resource/SectionFormat.h"

namespace zyn {

class ResolveObject;

/// A handler's name of one loaded resource; kNoResolveHandle for none.
using ResolveHandle = int32_t;
inline constexpr ResolveHandle kNoResolveHandle = -1;

class ResolveSection {
 public:
  virtual ~ResolveSection() = default;

  /// Takes a resource for `id` (or one more use of it: existed = true); base: -1.
  virtual ResolveHandle Allocate(uint32_t id, uint16_t param, uint32_t size, bool* existed);
  /// Allocate with the resource sub-type; base: Allocate.
  virtual ResolveHandle AllocateTyped(uint32_t id, uint8_t subType, uint16_t param, uint32_t size, bool* existed);
  /// AllocateTyped with the requesting file; base: AllocateTyped.
  virtual ResolveHandle AllocateForOwner(ResolveObject* owner, uint32_t id, uint8_t subType, uint16_t param,
                                         uint32_t size, bool* existed);
  /// Prepares a loaded resource to take its bytes again; base: existed = true, -1.
  virtual ResolveHandle Refresh(uint32_t id, uint16_t param, uint32_t size, bool* existed);
  /// A language change brings another record for the same resource; base: nothing.
  virtual void Replace(ResolveHandle handle, const ResolveSectionRecord& record);
  /// One use less; the last frees the resource. Base: nothing.
  virtual void ReleaseResource(ResolveHandle handle);
  /// Release on behalf of a file; base: ReleaseResource.
  virtual void Release(ResolveObject* owner, ResolveHandle handle);
  /// Takes the next bytes of the section at `offset`; returns the bytes taken.
  virtual uint32_t Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) = 0;
  /// Every byte is in and relocated.
  virtual void Loaded(ResolveHandle handle, const ResolveSectionRecord& record) = 0;
  /// Releases a resource whose bytes were cut off; base: ReleaseResource.
  virtual void ReleaseIncompleteResource(ResolveHandle handle);
  /// ReleaseIncompleteResource on behalf of a file; base: ReleaseIncompleteResource.
  virtual void ReleaseIncomplete(ResolveObject* owner, ResolveHandle handle);
  /// The whole file is in: build the resource. Base: nothing.
  virtual void Construct(ResolveHandle handle, const ResolveSectionRecord& record);
  /// After the requester's callbacks. Base: nothing.
  virtual void OnConstructed(ResolveHandle handle);
  /// Record predicates without callers in the loader; base: false.
  virtual bool MatchesFirstRecordKind(const ResolveSectionRecord& record);
  virtual bool MatchesSecondRecordKind(const ResolveSectionRecord& record);
  /// The resource's data address (null when none).
  virtual void* GetData(ResolveHandle handle) = 0;
  /// The address relocations are relative to; base: GetData.
  virtual void* GetBase(ResolveHandle handle);
  /// Byte size of the resource.
  virtual uint32_t GetSize(ResolveHandle handle) = 0;
  /// The bytes its section record gave, which bound the records read from it (an allocator's
  /// block may be larger); base: GetSize.
  virtual uint32_t GetRecordSize(ResolveHandle handle);
  /// Uses of the resource.
  virtual int32_t GetUseCount(ResolveHandle handle) = 0;
  /// Uses of the resource, 0 when absent.
  virtual int32_t GetUseCountOrZero(ResolveHandle handle) = 0;
  /// The record's handler parameter; base: 0.
  virtual uint16_t GetParam(ResolveHandle handle);
  /// The handle of a loaded resource, -1 when absent.
  virtual ResolveHandle Find(uint32_t id) = 0;
  /// The file that owns the resource (from the default completion callback); base: nothing.
  virtual void SetOwner(ResolveHandle handle, ResolveObject* owner);
  /// Hands the resource from one owning file to another; base: nothing.
  virtual void ReplaceOwner(ResolveHandle handle, ResolveObject* oldOwner, ResolveObject* newOwner);
  /// Handler-defined hooks without callers in the loader; base: nothing.
  virtual void SecondHook();
  virtual void ThirdHook();
  virtual void FourthHook(uint32_t first, uint32_t second);
  /// One more use when the resource is in use; base: false.
  virtual bool TryAddUse(ResolveHandle handle);
};

/// Told when a design-data resource of its resource type is loaded, constructed or released.
class ResourceTypeHandler {
 public:
  virtual ~ResourceTypeHandler() = default;
  /// The resource's bytes are in.
  virtual void OnLoaded(uint32_t id) = 0;
  /// The resource is ready; its data can be read.
  virtual void OnConstruct(uint32_t id) = 0;
  /// The resource is about to be freed.
  virtual void OnRelease(uint32_t id) = 0;
};

/// Resource types run from 0 to this count minus one.
inline constexpr uint32_t kResourceTypeCount = 128;

/// The handler of a section type; null for types without one (3, 4) and out of range.
ResolveSection* GetResolveSection(uint32_t sectionType);
/// Installs the handler of a section type (null empties the entry); the table does not own it.
void SetResolveSection(uint32_t sectionType, ResolveSection* handler);

/// The handler of a resource type, null when none.
ResourceTypeHandler* GetResourceTypeHandler(uint32_t resourceType);
/// Sets a resource type's handler (null empties it) and its flag byte.
void SetResourceTypeHandler(uint32_t resourceType, ResourceTypeHandler* handler, uint8_t flag);
/// The flag byte of a resource type (no reader in the engine; kept for the table's users).
uint8_t GetResourceTypeFlag(uint32_t resourceType);

}  // namespace zyn
