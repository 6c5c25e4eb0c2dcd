#pragma once
// Script types loaded the way the section loader loads them, without a file: each section
// becomes a type of its size, its bytes are copied in, its relocations applied (internal
// pointers; types named by section id among those loaded here or before), then every type
// is loaded and the batch linked. Relocations outside their section are skipped.
//
//   test::LoadedScriptTypes types(sections);
//   zyn::ScriptType* hero = types.Find(101);      // null when refused or not given

#include <cstdint>
#include <vector>

#include "engine/script/types/ScriptType.h"
#include "tools/packer/archives/SectionFileWriter.h"

namespace test {

class LoadedScriptTypes {
 public:
  explicit LoadedScriptTypes(const std::vector<packer::SectionFileSection>& sections);
  /// Releases every type (the last reference unloads it).
  ~LoadedScriptTypes();
  LoadedScriptTypes(const LoadedScriptTypes&) = delete;
  LoadedScriptTypes& operator=(const LoadedScriptTypes&) = delete;

  /// The type of a section id when its record was accepted, else null.
  zyn::ScriptType* Find(uint32_t id) const;
  /// The type of a section id, accepted or not.
  zyn::ScriptType* Any(uint32_t id) const;
  /// Drops this batch's reference on one type at once.
  void Release(uint32_t id);

 private:
  struct Loaded {
    uint32_t id;
    zyn::ScriptType* type;
  };
  std::vector<Loaded> types_;
};

}  // namespace test
