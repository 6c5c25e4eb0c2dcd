/*
 * Makes plain in-memory render objects whose own storage and loaded bytes both come from the
 * section data allocator. NewLow constructs an object in a block from NewBytes, and Release frees
 * the byte block first and then the object through DeleteLow. Fill copies pieces in as they
 * arrive, and nothing is built from them.
 */
#include "engine/render/resources/RenderResourceStandIns.h"

#include <cstring>
#include <new>
#include <utility>

#include "engine/render/models/CommonRenderModel.h"
#include "engine/resource/SectionDataAllocator.h"

namespace zyn {

namespace {

uint8_t* NewBytes(uint32_t size) {
  return static_cast<uint8_t*>(SectionDataAllocator().Alloc(size != 0 ? size : 1, kMemMisc));
}

template <class T, class... Args>
T* NewLow(Args&&... args) {
  return new (NewBytes(sizeof(T))) T(std::forward<Args>(args)...);
}

// Counterpart of NewLow: `object` must be the address NewLow got from the allocator, since that
// address is what Free receives.
template <class T>
void DeleteLow(T* object) {
  object->~T();
  SectionDataAllocator().Free(object);
}

class ResidentRenderResource : public RenderResource {
 public:
  explicit ResidentRenderResource(uint32_t size) : bytes_(NewBytes(size)) {}
  void Fill(const uint8_t* bytes, uint32_t count, uint32_t offset) override { memcpy(bytes_ + offset, bytes, count); }
  void Release() override {
    SectionDataAllocator().Free(bytes_);
    // Also right for a ResidentRenderModel: the destructor is virtual, and as its first base this
    // class shares the block's address. That base must stay first.
    DeleteLow(this);
  }
  void* GetData() override { return bytes_; }

 private:
  uint8_t* bytes_;
};

// Its mesh has no groups, so its instances draw nothing of their own; it is never out of range.
class ResidentRenderModel final : public ResidentRenderResource, public CommonRenderModel {
 public:
  static constexpr float kUnboundedFarDistance = 3.4028235e38f;

  explicit ResidentRenderModel(uint32_t size) : ResidentRenderResource(size) {}
  RenderMesh& GetMesh() override { return mesh_; }
  GroupState* GetDefaultGroupStates() override { return nullptr; }
  GroupRecord* GetDefaultGroupRecords() override { return nullptr; }
  void GetDistancePair(float out[2]) override {
    out[0] = 0.0f;
    out[1] = kUnboundedFarDistance;
  }

 private:
  RenderMesh mesh_;
};

class ResidentShaderLibrary final : public ShaderLibrary {
 public:
  explicit ResidentShaderLibrary(uint32_t size) : bytes_(NewBytes(size)) {}
  // Offset comes before count here, the reverse of RenderResource::Fill; both are uint32_t, so
  // swapped arguments would still compile.
  void Fill(const uint8_t* bytes, uint32_t offset, uint32_t count, bool) override { memcpy(bytes_ + offset, bytes, count); }
  void Release() override {
    SectionDataAllocator().Free(bytes_);
    DeleteLow(this);
  }

 private:
  uint8_t* bytes_;
};

class StandInMaterial final : public Material {
 public:
  // False leaves the data block with the caller, which has to free it.
  bool Build(void*, uint32_t) override { return false; }
  void Release() override { DeleteLow(this); }
};

}  // namespace

RenderResource* NewResidentRenderResource(uint32_t size) { return NewLow<ResidentRenderResource>(size); }
RenderResource* NewResidentRenderModel(uint32_t size) { return NewLow<ResidentRenderModel>(size); }
ShaderLibrary* NewResidentShaderLibrary(uint32_t size) { return NewLow<ResidentShaderLibrary>(size); }
Material* NewStandInMaterial() { return NewLow<StandInMaterial>(); }
void* NewStandInBytes(uint32_t size) { return NewBytes(size); }
void FreeStandInBytes(void* bytes) { SectionDataAllocator().Free(bytes); }

}  // namespace zyn
