#pragma once
// Member names and paths of the data services' verbose JSON that several readers and
// writers share.

namespace Feldra {

/// The member carrying an entry's or complex value's type, URI and entity tag.
inline constexpr const char* kODataMetadataMember = "__metadata";
/// The path of a service's metadata document under its root.
inline constexpr const char* kODataMetadataPath = "$fl_metadata";

}  // namespace Feldra
