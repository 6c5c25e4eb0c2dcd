/*
 * Keeps a hash table of shaders for each kind, chained through the shaders' own nextInBucket
 * links. FindOrCreate adds a reference or inserts a shader, and ReleaseShader undoes one such
 * call, destroying the shader with its last reference.
 */
#include "engine/render/dx11/PCDX11ShaderManager.h"

namespace zyn {
namespace {
constexpr uint64_t kBucketMask = 0xFF;
}  // namespace

PCDX11ShaderManager::~PCDX11ShaderManager() {
  for (int kind = 0; kind < kPCDX11ShaderKindCount; ++kind) ReleaseAll(static_cast<PCDX11ShaderKind>(kind));
}

PCDX11Shader* PCDX11ShaderManager::FindOrCreate(PCDX11ShaderKind kind, const uint8_t* record, size_t size, bool copy,
                                                bool hasHeader, bool lazy, bool* created) {
  *created = false;
  ShaderBytecode bytecode;
  // Looks at the record in place first, so a match costs no allocation.
  if (!bytecode.Set(record, size, false, hasHeader)) return nullptr;
  const uint64_t key = bytecode.Key();
  PCDX11Shader** buckets = buckets_[static_cast<int>(kind)];
  // A key ending in 0x34 lands in bucket 52; keyless shaders go to the extra bucket, which is not
  // searched for matches.
  const uint32_t bucket = key == kEmptyShaderKey ? kUnsharedBucket : static_cast<uint32_t>(key & kBucketMask);
  if (key != kEmptyShaderKey) {
    for (PCDX11Shader* shader = buckets[bucket]; shader != nullptr; shader = shader->nextInBucket) {
      if (shader->Bytecode().Key() == key) {
        // The existing shader keeps the bytecode and lazy setting it was made with; this caller's
        // copy and lazy arguments have no effect.
        ++shader->references;
        return shader;
      }
    }
  }
  if (copy) bytecode.Set(record, size, true, hasHeader);
  auto* shader = new PCDX11Shader(manager_, kind, bytecode, lazy);
  shader->nextInBucket = buckets[bucket];
  buckets[bucket] = shader;
  *created = true;
  return shader;
}

bool PCDX11ShaderManager::ReleaseShader(PCDX11Shader* shader) {
  PCDX11Shader** buckets = buckets_[static_cast<int>(shader->Kind())];
  const uint64_t key = shader->Bytecode().Key();
  // Walking the address of each link lets the head and later shaders be unlinked the same way.
  PCDX11Shader** link = &buckets[key == kEmptyShaderKey ? kUnsharedBucket : static_cast<uint32_t>(key & kBucketMask)];
  while (*link != nullptr && *link != shader) link = &(*link)->nextInBucket;
  if (*link == nullptr) return false;  // not one of ours
  if (--shader->references > 0) return false;
  *link = shader->nextInBucket;
  delete shader;
  return true;
}

// Ignores reference counts, so tables holding these shaders must be destroyed first: their
// destructor still reads them.
void PCDX11ShaderManager::ReleaseAll(PCDX11ShaderKind kind) {
  for (PCDX11Shader*& head : buckets_[static_cast<int>(kind)]) {
    while (head != nullptr) {
      PCDX11Shader* next = head->nextInBucket;
      delete head;
      head = next;
    }
  }
}

}  // namespace zyn
