/*
 * Holds the process-wide lookup pointer, which starts at a fallback that finds nothing and can be
 * swapped for a scope's lifetime.
 */
#include "online/feldra/odata/IMetadataLookup.h"

#include <atomic>

namespace Feldra {
namespace {

class LeastMetadataLookup final : public IMetadataLookup {
 public:
  ZServiceMetadata* FindMetadata(const ZString&) override { return nullptr; }
};

LeastMetadataLookup leastLookup;
std::atomic<IMetadataLookup*> installedLookup{&leastLookup};

}  // namespace

IMetadataLookup& GetMetadataLookup() { return *installedLookup.load(); }

ScopedMetadataLookup::ScopedMetadataLookup(IMetadataLookup& lookup) : previous_(installedLookup.exchange(&lookup)) {}

// Nested scopes must end in reverse order, since each restores what it replaced.
ScopedMetadataLookup::~ScopedMetadataLookup() { installedLookup.store(previous_); }

}  // namespace Feldra
