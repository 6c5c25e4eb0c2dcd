#pragma once
// Finds the metadata document of the service a data object belongs to, by the object's
// service root text: complex property values look their types up there. The library's
// service registry answers it; tests replace it with ScopedMetadataLookup.
//
//   Feldra::ZServiceMetadata* metadata = Feldra::GetMetadataLookup().FindMetadata(root);

#include "online/feldra/core/text/ZString.h"

namespace Feldra {

class ZServiceMetadata;

class IMetadataLookup {
 public:
  virtual ~IMetadataLookup() = default;
  /// The metadata of the service whose root the text is (or lies under); null when none.
  virtual ZServiceMetadata* FindMetadata(const ZString& serviceRoot) = 0;
};

/// The installed lookup; never null.
IMetadataLookup& GetMetadataLookup();

/// Installs another lookup for its lifetime, then puts back the one before.
class ScopedMetadataLookup {
 public:
  explicit ScopedMetadataLookup(IMetadataLookup& lookup);
  ~ScopedMetadataLookup();
  ScopedMetadataLookup(const ScopedMetadataLookup&) = delete;
  ScopedMetadataLookup& operator=(const ScopedMetadataLookup&) = delete;

 private:
  IMetadataLookup* previous_;
};

}  // namespace Feldra
