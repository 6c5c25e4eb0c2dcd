/*
 * Answers context calls by logging them and, for some, acting on the bytes the resources keep.
 * Clears, copies, maps and query calls pass through Log before their arguments are checked, so a
 * refused call still shows in the log. Unusable arguments make clears and copies do nothing more,
 * while Map and GetData return a code. A query gets its answer from the device in End, and GetData
 * then plays it back. One mutex guards the log and its counts; the resource bytes have no lock
 * here, so callers must keep to one thread at a time.
 */
#include "platform/d3d/RecordingContext.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/d3d/FormatBlocks.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/LatestCalls.h"
#include "platform/d3d/RecordingDevice.h"
#include "platform/threads/Thread.h"

namespace platform::d3d {
namespace {

// Adding 0.5 rounds to nearest where the cast alone would cut off: 0.5 becomes 127.5, then 128.
uint8_t UnormByte(float value) {
  const float clamped = std::clamp(value, 0.0f, 1.0f);
  return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}

/// The bytes of one pixel of the colour in the format; empty when the format keeps no colour.
std::vector<uint8_t> PixelOf(uint32_t format, const float colour[4]) {
  if (format == kFormatR8G8B8A8Unorm) {
    return {UnormByte(colour[0]), UnormByte(colour[1]), UnormByte(colour[2]), UnormByte(colour[3])};
  }
  if (format == kFormatB8G8R8A8Unorm) {
    return {UnormByte(colour[2]), UnormByte(colour[1]), UnormByte(colour[0]), UnormByte(colour[3])};
  }
  if (format == kFormatR32G32B32A32Float) {
    std::vector<uint8_t> pixel(16);
    std::memcpy(pixel.data(), colour, 16);
    return pixel;
  }
  return {};
}

}  // namespace

// The context has no count of its own: its references are the device's, so holding the context
// keeps the device alive.
uint32_t DeviceContext::AddRef() { return device_->AddRef(); }
uint32_t DeviceContext::Release() { return device_->Release(); }

uint32_t DeviceContext::CurrentThread() { return GetCurrentThreadId(); }

// Claims user_ for the calling thread, runs the hook, records the call and gives the claim back. A
// failed claim counts as concurrent use only if another thread holds it; a nested call from the
// hook finds its own id and is not counted.
void DeviceContext::Log(ContextOp op, Args args, const void* object) {
  const uint32_t self = GetCurrentThreadId();
  uint32_t expected = 0;
  // Acquire-release: a thread that enters after another left sees its log writes (the log has
  // its own lock too; this only detects overlap).
  const bool entered = user_.compare_exchange_strong(expected, self, std::memory_order_acq_rel);
  if (!entered && expected != self) concurrentUses_.fetch_add(1, std::memory_order_relaxed);
  // Runs before logMutex_ is taken, so the hook may itself call the context or read the log
  // without deadlock. The claim is still held, so a call from another thread meanwhile counts as
  // overlap.
  if (hook_ != nullptr && hookThread_ == self) hook_(hookUser_);
  {
    std::lock_guard<std::mutex> lock(logMutex_);
    AppendKeepingLatest(log_, ContextCall{op, {args.a, args.b, args.c, args.d}, object}, kLoggedContextCalls);
    // Counts go on growing when the log drops its older half, so they can exceed the number of
    // entries kept.
    ++counts_[static_cast<int>(op)];
  }
  // Only the call that made the claim clears it; a nested call would otherwise end the outer one's
  // claim early.
  if (entered) user_.store(0, std::memory_order_release);
}

void DeviceContext::SetRenderTargets(uint32_t count, View* const* targets, View* depth) {
  // The one object the log keeps is the first colour target, or the depth view when no colour
  // targets are passed.
  Log(ContextOp::SetRenderTargets, {count, 0, 0, 0}, count != 0 && targets != nullptr ? targets[0] : depth);
}

void DeviceContext::SetViewport(float x, float y, float width, float height) {
  // Floats are logged as their bit patterns, which loses nothing: 1.0f is stored as 0x3F800000,
  // and a reader has to cast it back.
  Log(ContextOp::SetViewport, {std::bit_cast<uint32_t>(x), std::bit_cast<uint32_t>(y), std::bit_cast<uint32_t>(width),
                               std::bit_cast<uint32_t>(height)});
}

void DeviceContext::ClearRenderTargetView(View* target, const float colour[4]) {
  Log(ContextOp::ClearRenderTarget, {std::bit_cast<uint32_t>(colour[0]), std::bit_cast<uint32_t>(colour[1]),
                                     std::bit_cast<uint32_t>(colour[2]), std::bit_cast<uint32_t>(colour[3])},
      target);
  if (target == nullptr || target->Kind() != ViewKind::RenderTarget) return;
  const std::vector<uint8_t> pixel = PixelOf(target->Format(), colour);
  // Only subresource 0 is filled, whatever other levels or slices the texture has.
  Subresource* level = target->GetResource()->GetSubresource(0);
  // The empty check also keeps the loop below finite, since it advances by the pixel's size.
  if (pixel.empty() || level == nullptr) return;
  for (size_t at = 0; at + pixel.size() <= level->bytes.size(); at += pixel.size()) {
    std::memcpy(level->bytes.data() + at, pixel.data(), pixel.size());
  }
}

void DeviceContext::SetUnorderedAccess(uint32_t slot, View* view, uint32_t initialCount) {
  Log(ContextOp::SetUnorderedAccess, {slot, initialCount, 0, 0}, view);
  // A null view unbinds the slot and has no counter to set; otherwise the view itself decides
  // whether the count applies.
  if (view != nullptr) view->ApplyInitialCount(initialCount);
}

void DeviceContext::ClearUnorderedAccessViewUint(View* view, const uint32_t values[4]) {
  Log(ContextOp::ClearUnorderedAccessUint, {values[0], values[1], values[2], values[3]}, view);
  if (view == nullptr || view->Kind() != ViewKind::UnorderedAccess) return;
  Subresource* bytes = view->GetResource()->GetSubresource(0);
  if (bytes == nullptr) return;
  // Repeats the first value over subresource 0 in 4-byte steps; the other three values reach only
  // the log.
  for (size_t at = 0; at + sizeof(uint32_t) <= bytes->bytes.size(); at += sizeof(uint32_t)) {
    std::memcpy(bytes->bytes.data() + at, &values[0], sizeof(uint32_t));
  }
}

void DeviceContext::ClearDepthStencilView(View* depth, uint32_t flags, float value, uint8_t stencil) {
  // Depth clears are only logged; the bytes of the depth texture stay as they were.
  Log(ContextOp::ClearDepthStencil, {flags, std::bit_cast<uint32_t>(value), stencil, 0}, depth);
}

Result DeviceContext::Map(Resource* resource, uint32_t subresource, uint32_t mapKind, uint32_t flags,
                          MappedSubresource* mapped) {
  Log(ContextOp::Map, {subresource, mapKind, flags, 0}, resource);
  if (resource == nullptr || mapped == nullptr) return kErrorInvalidArg;
  Subresource* bytes = resource->GetSubresource(subresource);
  // Any kind but a plain read counts as writing, so kind 3 needs both CPU access flags.
  const bool writes = mapKind != kMapRead;
  const bool reads = mapKind == kMapRead || mapKind == 3;  // 3: read and write
  const bool writable = (resource->CpuAccess() & kCpuAccessWrite) != 0;
  const bool readable = (resource->CpuAccess() & kCpuAccessRead) != 0;
  // The mapped flag belongs to the whole resource: while subresource 0 is mapped, mapping
  // subresource 1 fails too.
  if (bytes == nullptr || resource->mapped || (writes && !writable) || (reads && !readable)) return kErrorInvalidArg;
  if (const Result removed = device_->GetDeviceRemovedReason(); removed != kOk) return removed;
  // Taken last, so a call refused for its arguments or a removed device does not use up an
  // injected failure.
  if (const Result injected = TakeInjectedFailure(CallKind::Map); injected != kOk) return injected;
  resource->mapped = true;
  *mapped = MappedSubresource{bytes->bytes.data(), bytes->rowPitch, bytes->depthPitch};
  return kOk;
}

void DeviceContext::Unmap(Resource* resource, uint32_t subresource) {
  Log(ContextOp::Unmap, {subresource, 0, 0, 0}, resource);
  if (resource != nullptr) resource->mapped = false;
}

void DeviceContext::UpdateSubresource(Resource* resource, uint32_t subresource, const Box* box, const void* data,
                                      uint32_t rowPitch, uint32_t depthPitch) {
  Log(ContextOp::UpdateSubresource, {subresource, rowPitch, depthPitch, 0}, resource);
  if (resource == nullptr || data == nullptr || resource->Usage() != kUsageDefault) return;
  Subresource* target = resource->GetSubresource(subresource);
  if (target == nullptr) return;
  const auto* source = static_cast<const uint8_t*>(data);
  if (resource->Kind() == ResourceKind::Buffer) {
    // For buffers the box's left and right are byte offsets, and the source starts at the box:
    // left 16 and right 32 copy the first 16 source bytes to offset 16.
    const uint32_t begin = box != nullptr ? box->left : 0;
    const uint32_t end = box != nullptr ? box->right : static_cast<uint32_t>(target->bytes.size());
    if (begin >= end || end > target->bytes.size()) return;
    std::memcpy(target->bytes.data() + begin, source, end - begin);
    return;
  }
  const TextureDescription& texture = resource->Texture();
  // Undoes the index level + slice x levels: with 4 levels, subresource 6 is level 2 of slice 1.
  const uint32_t level = subresource % texture.mipLevels;
  const uint32_t levelWidth = std::max(1u, texture.width >> level);
  const uint32_t levelHeight = std::max(1u, texture.height >> level);
  const uint32_t format = texture.format;
  const FormatBlock block = GetFormatBlock(format);
  const Box region = box != nullptr ? *box : Box{0, 0, 0, levelWidth, levelHeight, 1};
  // The left and top edges must fall on a block boundary, as part of a block cannot be written; a
  // region past the level's edge is dropped whole, not clipped.
  if (region.left >= region.right || region.top >= region.bottom || region.right > levelWidth ||
      region.bottom > levelHeight || region.left % block.blockWidth != 0 || region.top % block.blockWidth != 0) {
    return;
  }
  const uint32_t rowBytes = RowPitchOf(format, region.right - region.left);
  // Texel positions become block positions. With 4 x 4 blocks of 8 bytes, a region at left 8, top
  // 4 starts in block row 1 at byte 16 of the row.
  const uint32_t firstRow = region.top / block.blockWidth;
  const uint32_t rows = BlockRowsOf(format, region.bottom - region.top);
  const uint32_t columnOffset = region.left / block.blockWidth * block.bytesPerBlock;
  for (uint32_t row = 0; row < rows; ++row) {
    // The source's first row is the region's first row, so only the destination takes the offsets.
    // The minimum keeps a row from running into the next one.
    std::memcpy(target->bytes.data() + (firstRow + row) * target->rowPitch + columnOffset, source + row * rowPitch,
                std::min(rowBytes, target->rowPitch - columnOffset));
  }
}

void DeviceContext::CopyResource(Resource* destination, Resource* source) {
  Log(ContextOp::CopyResource, {}, destination);
  if (destination == nullptr || source == nullptr || destination == source ||
      destination->Kind() != source->Kind() || destination->SubresourceCount() != source->SubresourceCount()) {
    return;
  }
  // Sizes are all compared before any byte is copied, so a mismatch in a late subresource leaves
  // the destination untouched.
  for (uint32_t i = 0; i < source->SubresourceCount(); ++i) {
    if (destination->GetSubresource(i)->bytes.size() != source->GetSubresource(i)->bytes.size()) return;
  }
  for (uint32_t i = 0; i < source->SubresourceCount(); ++i) {
    destination->GetSubresource(i)->bytes = source->GetSubresource(i)->bytes;
  }
}

void DeviceContext::CopySubresourceRegion(Resource* destination, uint32_t destinationSubresource, uint32_t x,
                                          uint32_t y, Resource* source, uint32_t sourceSubresource, const Box* box) {
  Log(ContextOp::CopySubresourceRegion, {destinationSubresource, x, y, sourceSubresource}, destination);
  // One-texel blocks let the code below use texel coordinates directly, and equal formats let it
  // copy bytes without converting.
  if (destination == nullptr || source == nullptr || destination->Kind() == ResourceKind::Buffer ||
      source->Kind() == ResourceKind::Buffer || destination->Texture().format != source->Texture().format ||
      GetFormatBlock(source->Texture().format).blockWidth != 1) {
    return;
  }
  Subresource* to = destination->GetSubresource(destinationSubresource);
  Subresource* from = source->GetSubresource(sourceSubresource);
  if (to == nullptr || from == nullptr) return;
  const TextureDescription& in = source->Texture();
  const TextureDescription& out = destination->Texture();
  const uint32_t inWidth = std::max(1u, in.width >> (sourceSubresource % in.mipLevels));
  const uint32_t inHeight = std::max(1u, in.height >> (sourceSubresource % in.mipLevels));
  const uint32_t outWidth = std::max(1u, out.width >> (destinationSubresource % out.mipLevels));
  const uint32_t outHeight = std::max(1u, out.height >> (destinationSubresource % out.mipLevels));
  const Box region = box != nullptr ? *box : Box{0, 0, 0, inWidth, inHeight, 1};
  // A region that does not fit is dropped rather than clipped: 8 texels placed at x 12 of a
  // 16-wide level end at 20, so nothing is copied.
  if (region.left >= region.right || region.top >= region.bottom || region.right > inWidth ||
      region.bottom > inHeight || x + (region.right - region.left) > outWidth ||
      y + (region.bottom - region.top) > outHeight) {
    return;
  }
  const uint32_t texel = GetFormatBlock(in.format).bytesPerBlock;
  const uint32_t rowBytes = (region.right - region.left) * texel;
  for (uint32_t row = 0; row < region.bottom - region.top; ++row) {
    // Widened to size_t before multiplying, so large offsets do not wrap at 32 bits.
    const size_t fromAt = size_t{region.top + row} * from->rowPitch + size_t{region.left} * texel;
    const size_t toAt = size_t{y + row} * to->rowPitch + size_t{x} * texel;
    if (fromAt + rowBytes > from->bytes.size() || toAt + rowBytes > to->bytes.size()) return;
    std::memcpy(to->bytes.data() + toAt, from->bytes.data() + fromAt, rowBytes);
  }
}

void DeviceContext::End(Query* query) {
  Log(ContextOp::End, {}, query);
  if (query == nullptr) return;
  // The answer is fixed here, and ending the query again replaces it along with its remaining late
  // reads.
  query->answer = device_->TakeQueryResult(query->Kind());
  query->ended = true;
}

Result DeviceContext::GetData(Query* query, void* data, uint32_t bytes, uint32_t flags) {
  Log(ContextOp::GetData, {bytes, flags, 0, 0}, query);
  if (query == nullptr || !query->ended) return kErrorInvalidCall;
  if (const Result removed = device_->GetDeviceRemovedReason(); removed != kOk) return removed;
  // With lateCalls at 2, two reads return kFalse and the third delivers the value. Reads on a
  // removed device return earlier and do not count down.
  if (query->answer.lateCalls > 0) {
    --query->answer.lateCalls;
    return kFalse;
  }
  // Copies at most the 8 bytes of the value; a smaller buffer gets only its leading bytes, and
  // null data just asks whether the answer is ready.
  if (data != nullptr) std::memcpy(data, &query->answer.value, std::min<uint32_t>(bytes, sizeof(uint64_t)));
  return kOk;
}

uint32_t DeviceContext::GetCallCount(ContextOp op) const {
  std::lock_guard<std::mutex> lock(logMutex_);
  return counts_[static_cast<int>(op)];
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on logging.
std::vector<ContextCall> DeviceContext::GetLog() const {
  std::lock_guard<std::mutex> lock(logMutex_);
  return log_;
}

// Resets the log and the counts together under one lock; the tally of concurrent uses and the hook
// are kept.
void DeviceContext::ClearLog() {
  std::lock_guard<std::mutex> lock(logMutex_);
  log_.clear();
  std::fill(std::begin(counts_), std::end(counts_), 0u);
}

}  // namespace platform::d3d
