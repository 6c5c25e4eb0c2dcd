#pragma once
// The table from node type name to factory, filled before main by one static registrar per
// node type, and the builder routines that turn graph data into nodes: registered nodes,
// node groups and state graphs. A key is matched exactly; an unknown one rejects the graph.
//
//   static const zyn::AnimNodeRegistrar kBlend("Blend", &CreateBlendNode);
//   zyn::AnimNodeRegistry::Get().Find(zyn::NameHash("", "blend").Value());   // case-insensitive

#include <cstddef>
#include <cstdint>

#include "engine/anim/graph/AnimNodeRecords.h"
#include "engine/core/containers/Array.h"

namespace zyn {

class AnimGraph;
class AnimGraphAllocator;
class AnimGraphBuild;
struct AnimNodeGroupData;
struct AnimNodeRecord;
struct AnimStateGraphData;

/// Makes a node in the graph's allocator from its record's key field (the parameter record
/// pointer is 8 bytes further on) and fills the link table with AddNodeLinks.
using AnimNodeFactory = void (*)(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char* name,
                                 const uint32_t* keyField);

/// Where loaded object data lies.
struct AnimDataExtent {
  uintptr_t begin;
  uintptr_t end;
  /// `bytes` at `pointer` lie inside, at a multiple of `alignment`.
  bool Holds(const void* pointer, size_t bytes, uintptr_t alignment = 4) const {
    const auto address = reinterpret_cast<uintptr_t>(pointer);
    return address >= begin && address <= end && end - address >= bytes && address % alignment == 0;
  }
};

/// Checks a node type's parameter record (present, its first byte inside) against the
/// object data at load: null when sound, else why the graph is rejected.
using AnimNodeParameterCheck = const char* (*)(const void* parameters, const AnimDataExtent& data);

/// The parameter record of the node record whose key field a factory was handed (null: none).
const void* NodeParameters(const uint32_t* keyField);

class AnimNodeRegistry {
 public:
  struct Entry {
    uint32_t key;
    AnimNodeFactory factory;
    AnimNodeParameterCheck check;  // null: any parameter record is accepted
  };

  /// The registry, made on first use.
  static AnimNodeRegistry& Get();
  /// The key of a type name (case-insensitive).
  static uint32_t KeyOf(const char* typeName);

  /// Adds or replaces the factory (and parameter check) of a type name.
  void Register(const char* typeName, AnimNodeFactory factory, AnimNodeParameterCheck check = nullptr);
  /// The factory of exactly this key, or null.
  AnimNodeFactory Find(uint32_t key) const;
  /// The parameter check of exactly this key, or null.
  AnimNodeParameterCheck FindParameterCheck(uint32_t key) const;
  /// Registered types, sorted by key.
  const Array<Entry>& Entries() const { return entries_; }

  /// Builds one node record into `links` (types 4 and up leave it empty).
  static void CreateNode(AnimGraphBuild& build, AnimNodeLinks* links, const AnimNodeRecord& record);
  /// Calls the factory of `key`; an unregistered key fails the build.
  static void CreateRegisteredNode(AnimGraphBuild& build, AnimNodeLinks* links, const char* name, uint32_t key,
                                   const uint32_t* keyField);
  /// Builds a node group and fills `links` with its outputs and named inputs.
  static void CreateNodeGroup(AnimGraphBuild& build, AnimNodeLinks* links, const char* name,
                              const AnimNodeGroupData& group);
  /// Builds a state graph and fills `links` with its named outputs and inputs.
  static void CreateStateGraph(AnimGraphBuild& build, AnimNodeLinks* links, const char* name,
                               const AnimStateGraphData& data);

 private:
  AnimNodeRegistry() = default;
  const Entry* FindEntry(uint32_t key) const;
  Array<Entry> entries_;
};

/// Registers a node type when constructed (a static of the node type's source file).
struct AnimNodeRegistrar {
  AnimNodeRegistrar(const char* typeName, AnimNodeFactory factory, AnimNodeParameterCheck check = nullptr) {
    AnimNodeRegistry::Get().Register(typeName, factory, check);
  }
};

/// Allocates a node's link table from the graph: one link per output pin, then one per input
/// pin, each naming the node; nothing when both counts are zero or the node is null.
void AddNodeLinks(AnimGraphAllocator* memory, AnimNodeLinks* links, IAnimGraphNode* node);

}  // namespace zyn
