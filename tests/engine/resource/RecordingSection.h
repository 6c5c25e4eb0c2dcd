#pragma once
// A section handler for the loader's tests: resources are blocks keyed by id with use
// counts, and every call the loader makes is recorded in order.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/resource/ResolveSection.h"

namespace zyn::test {

class RecordingSection : public ResolveSection {
 public:
  struct Resource {
    uint8_t* block;  // section data allocator: low addresses that fit data words
    uint32_t size;
    int32_t uses;
    uint16_t param;
  };

  ResolveHandle AllocateForOwner(ResolveObject* owner, uint32_t id, uint8_t subType, uint16_t param, uint32_t size,
                                 bool* existed) override;
  ResolveHandle Refresh(uint32_t id, uint16_t param, uint32_t size, bool* existed) override;
  void ReleaseResource(ResolveHandle handle) override;
  void ReleaseIncompleteResource(ResolveHandle handle) override;
  uint32_t Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) override;
  void Loaded(ResolveHandle handle, const ResolveSectionRecord& record) override;
  void Construct(ResolveHandle handle, const ResolveSectionRecord& record) override;
  void OnConstructed(ResolveHandle handle) override;
  void* GetData(ResolveHandle handle) override;
  uint32_t GetSize(ResolveHandle handle) override;
  int32_t GetUseCount(ResolveHandle handle) override;
  int32_t GetUseCountOrZero(ResolveHandle handle) override;
  ResolveHandle Find(uint32_t id) override;
  void SetOwner(ResolveHandle handle, ResolveObject* owner) override;
  bool TryAddUse(ResolveHandle handle) override;
  ~RecordingSection() override;

  /// A copy of a resource's bytes.
  std::vector<uint8_t> BytesOf(uint32_t id) const;

  std::map<uint32_t, Resource> resources;
  std::vector<std::string> calls;  // "Allocate 7", "Fill 7 0+16", "Loaded 7", "Release 7" ...
  ResolveHandle refuseId = -2;     // Allocate answers -1 for this id
  uint32_t fillLimit = 0;          // Fill takes at most this many bytes per call (0: all)
};

/// Installs a handler for a section type for the scope, restoring the previous one after.
class ScopedSectionHandler {
 public:
  ScopedSectionHandler(uint32_t type, ResolveSection* handler) : type_(type), previous_(GetResolveSection(type)) {
    SetResolveSection(type, handler);
  }
  ~ScopedSectionHandler() { SetResolveSection(type_, previous_); }

 private:
  uint32_t type_;
  ResolveSection* previous_;
};

}  // namespace zyn::test
