#pragma once
// The game's uber composite: the base composite whose sections are the game's NPC-usable
// sections. Installed once as the maker of every composite born.
//
//   zyn::InstallUberCompositeVN8();                        // the game's family registration
//   auto* composite = zyn::UberObjectComposite_VN8::FromInstance(crate);
//   zyn::UberObjectSection_VN8* lid = composite ? composite->GetSection(1) : nullptr;

#include <cstdint>

#include "engine/instance/uber/UberObjectComposite.h"

namespace zyn {

class UberObjectSection_VN8;

class UberObjectComposite_VN8 : public UberObjectComposite {
 public:
  using UberObjectComposite::UberObjectComposite;

  /// The game composite the instance's user data holds, or null.
  static UberObjectComposite_VN8* FromInstance(const Instance* instance);
  /// The section of the part at the index; null out of range, stale, or without a section.
  UberObjectSection_VN8* GetSection(int32_t partIndex) const;
  /// Makes the game's section for a section instance just born (owned by that instance).
  void CreateSection(Instance& section, const UberSectionDescriptor* descriptor, const ComponentBlock& block) override;
};

/// The part instance at the index of the composite that holds the instance's section (the
/// composite on the section instance's parent); null without one or out of range.
Instance* GetSiblingPart(const Instance* instance, int32_t partIndex);

/// Makes every composite born from now on a UberObjectComposite_VN8.
void InstallUberCompositeVN8();

}  // namespace zyn
