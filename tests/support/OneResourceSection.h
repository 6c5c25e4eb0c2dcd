#pragma once
// A resolve section holding one object under one id, standing in for a loader's section.
//
//   zyn::test::OneResourceSection section(0x1201, model);
//   zyn::SetResolveSection(12, &section);

#include <cstdint>

#include "engine/resource/ResolveSection.h"

namespace zyn::test {

class OneResourceSection final : public ResolveSection {
 public:
  OneResourceSection(uint32_t id, void* object) : id_(id), object_(object) {}
  uint32_t Fill(ResolveHandle, const uint8_t*, uint32_t count, uint32_t) override { return count; }
  void Loaded(ResolveHandle, const ResolveSectionRecord&) override {}
  void* GetData(ResolveHandle handle) override { return static_cast<uint32_t>(handle) == id_ ? object_ : nullptr; }
  uint32_t GetSize(ResolveHandle) override { return 0; }
  int32_t GetUseCount(ResolveHandle) override { return 1; }
  int32_t GetUseCountOrZero(ResolveHandle) override { return 1; }
  ResolveHandle Find(uint32_t id) override { return static_cast<ResolveHandle>(id); }

 private:
  uint32_t id_;
  void* object_;
};

}  // namespace zyn::test
