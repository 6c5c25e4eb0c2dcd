/*
 * Makes the engine build the game's composites and sections in place of its own, and finds them
 * again from an instance. The installed maker creates the composite, whose CreateSection override
 * then creates each section. Lookups use checked casts, so an object of the base type reads as
 * null.
 */
#include "game/components/families/uber/UberObjectComposite_VN8.h"

#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "game/components/families/uber/UberObjectSection_VN8.h"

namespace zyn {
namespace {

class CompositeVN8Maker final : public UberCompositeMaker {
 public:
  UberObjectComposite* Make(Instance& instance) override {
    return new UberObjectComposite_VN8(instance, true);  // the instance's user data owns it
  }
};

}  // namespace

UberObjectComposite_VN8* UberObjectComposite_VN8::FromInstance(const Instance* instance) {
  return dynamic_cast<UberObjectComposite_VN8*>(UberObjectComposite::FromInstance(instance));
}

UberObjectSection_VN8* UberObjectComposite_VN8::GetSection(int32_t partIndex) const {
  return UberObjectSection_VN8::FromInstance(GetSectionInstance(partIndex));
}

void UberObjectComposite_VN8::CreateSection(Instance& section, const UberSectionDescriptor* descriptor,
                                            const ComponentBlock& block) {
  new UberObjectSection_VN8(section, this, descriptor, block);  // the section's user data owns it
}

// Climbs from the section to its owner and on to the parent composite. Given a composite,
// FromInstance supplies its first part's section, so the lookup starts there.
Instance* GetSiblingPart(const Instance* instance, int32_t partIndex) {
  const UberObjectSection_VN8* section = UberObjectSection_VN8::FromInstance(instance);
  if (section == nullptr || section->owner == nullptr) return nullptr;
  const UberObjectComposite* composite = GetParentComposite(section->owner);
  return composite != nullptr ? composite->GetSectionInstance(partIndex) : nullptr;
}

void InstallUberCompositeVN8() {
  // Static, so the installed maker lives until the program ends.
  static CompositeVN8Maker maker;
  UberCompositeMakerSlot().Install(maker);
}

}  // namespace zyn
