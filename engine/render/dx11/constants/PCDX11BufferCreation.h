#pragma once
// Device buffers made by the back end's own objects: a failed creation is logged with the
// maker's class and operation, the result code, the bind flags and the width, followed by
// the memory statistics, and answers null.
//
//   platform::d3d::Resource* buffer = zyn::CreateLoggedBuffer(manager, description, nullptr,
//                                                             "zyn::MyBuffer::Create");
//   if (buffer == nullptr) return;   // logged; the object keeps a null buffer

#include "platform/d3d/RecordedResources.h"

namespace zyn {

class PCDX11DeviceManager;

/// The buffer, or null (logged) when the manager has no device or the device refuses it.
/// `failure` is the log line's class and operation.
platform::d3d::Resource* CreateLoggedBuffer(PCDX11DeviceManager* manager,
                                            const platform::d3d::BufferDescription& description, const void* data,
                                            const char* failure);

}  // namespace zyn
