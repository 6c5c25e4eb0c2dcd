#pragma once
// Adding navigation data images to a space and removing them. The host loads an image,
// adds it and keeps the returned handle; the runtime checks the image, converts it to the
// machine's byte order in place and hands each chunk to the handler registered for its
// id. An image that fails a check is refused unchanged. While multicore is on the add is
// a task and the handle is pending until it has run.
//
//   bfx::ResourceHandle handle;
//   bfx::AddResource(&handle, image, imageBytes, bfx::PlacementRecord{});
//   ...                                // the image stays alive while added
//   bfx::RemoveResource(&handle);
//   handle.Reset();

#include <cstddef>

namespace bfx {

class ResourceHandle;
class ResourceImpl;
struct PlacementRecord;

/// Adds the image to the default space, at once or as a task; `out` names the resource, or
/// nothing (IsValid false) when the image was refused. `holderLength` is the number of
/// bytes the host holds at `image`.
void AddResource(ResourceHandle* out, void* image, size_t holderLength, const PlacementRecord& placement);
/// Removes an added image, or cancels its add while that is pending; the handle is kept.
void RemoveResource(ResourceHandle* handle);

/// Checks the image, converts it, dispatches its chunks and lists it in the space's
/// context; the new resource, or null (image untouched) when the space is gone or the
/// image is refused.
ResourceImpl* AddResourceNow(const ResourceHandle& space, void* image, size_t holderLength,
                             const PlacementRecord* placement);
/// Runs the remove handlers of every dispatched chunk of a listed image and deletes its
/// resource; nothing when the space is gone or the image is not listed.
void RemoveResourceNow(const ResourceHandle& space, void* image);

}  // namespace bfx
