/*
 * Walks a relocated type record from its header outward and returns a constant text for the first
 * fault found, or null. Each step relies on earlier ones: an array's bounds are tested before its
 * elements are read, and the list of referenced types before a type word is compared with it.
 * Along the way the checks note the byte ranges they accepted and, separately, the ranges that
 * linking will write. The last step compares the two lists, so it has to run after the rest. The
 * link stage adds tests that need the base type to be in.
 */
#include "engine/script/types/ScriptTypeVerifier.h"

#include <algorithm>
#include <cstring>

#include "engine/script/types/NativeBuiltIn.h"
#include "engine/script/execution/ScriptCodeValues.h"
#include "engine/script/execution/ScriptOpcodeInfo.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptValue.h"

namespace zyn {
namespace {

// Nesting of element types and initial-value records deeper than this is refused.
constexpr uint32_t kMaxTypeDepth = 8;
// Member, locals and struct blocks are addressed by 16-bit offsets.
constexpr uint64_t kMaxBlockSize = 0xFFFF;
// A dynamic array's initial record may not index past this (it is sized to hold them).
constexpr uint32_t kMaxInitialIndex = 1024;
// Largest element count of a fixed array: 255 passes, 256 is refused.
constexpr uint32_t kFixedArrayLimit = 255;
// The member block's first byte is the object's state index.
constexpr uint32_t kStateByteSize = 1;

// The places of the values of one block: {offset, size}.
using Places = Array<std::pair<uint32_t, uint32_t>>;

// True when no two places share a byte and none starts below `first`.
bool Disjoint(Places& places, uint32_t first) {
  // Sorts the caller's list in place, so afterwards one running end is enough to find an overlap.
  // With first = 1, {8,4} {1,2} {4,4} becomes 1..3, 4..8, 8..12 and passes; {4,4} {6,2} fails
  // because 6 lies below the end 8.
  std::sort(places.begin(), places.end());
  uint64_t end = first;
  for (const auto& [offset, size] : places) {
    // An empty place takes no byte, so it may sit anywhere, even inside another place or below
    // `first`.
    if (size == 0) continue;
    if (offset < end) return false;
    end = uint64_t{offset} + size;
  }
  return true;
}

// Appends without clearing, so a caller can collect several arrays and test them against each
// other in one pass.
void AddPlaces(const CountedArray<MemberDescriptor>& members, Places* places) {
  for (uint32_t i = 0; i < members.Count(); ++i) places->PushBack({members[i].offset, ValueSize(members[i].type)});
}

// Serves a single check: the noted ranges pile up in the object and are not reset. Offsets in the
// notes count from the start of the section.
class RecordChecker {
 public:
  RecordChecker(const ScriptType& type, VerifyStage stage)
      : type_(type), stage_(stage), begin_(type.Record()), end_(type.Record() + type.RecordSize()),
        record_(*reinterpret_cast<const TypeRecord*>(type.Record())) {}

  const char* Check() {
    // Comes before any field is read, since `record_` is just a view of bytes that may be too few
    // to hold it.
    if (type_.RecordSize() < sizeof(TypeRecord)) return "record shorter than its fixed fields";
    if (!Text(record_.packagePath) || !Text(record_.typeName)) return "name text outside the section";
    // TypeWord walks this list, so it has to be sound before the base, the members or the code are
    // looked at.
    if (!ReferencedTypes()) return "referenced types outside the section or not live";
    if (record_.base.Word() != 0) {
      // TypeWord accepts the type itself, which is right for a member but not here: a type that is
      // its own base would make the walk along the base chain endless.
      if (record_.base.Get() == &type_ || !TypeWord(record_.base.Get())) return "base type not a listed live type";
      if (stage_ == VerifyStage::kLink && record_.base->View().memberSize > record_.memberSize)
        return "member block smaller than its base's";
    }
    // Bounds the outer arrays so the loops below can index them. Arrays nested in structs,
    // signatures and methods are bounded when their owner is checked. `methods` goes through
    // Written because linking writes into its elements.
    if (!Array(record_.stateNames) || !Array(record_.structs) || !Array(record_.members) ||
        !Array(record_.memberIndex) || !Array(record_.attach) || !Array(record_.signatures) ||
        !Written(record_.methods) || !Array(record_.methodIndex) || !Array(record_.stateEntries) ||
        !Array(record_.stateHandlers) || !Array(record_.array36))
      return "array outside the section";
    // Runs before the members, because the initial value of a struct member looks its keys up in
    // that struct's own member array.
    if (const char* fault = Structs()) return fault;
    for (uint32_t i = 0; i < record_.members.Count(); ++i)
      if (!Member(record_.members[i], record_.memberSize, record_.structs.Count())) return "member outside its block";
    if (const char* fault = MembersDisjoint()) return fault;
    // Loading and linking write the header's owner and link state: nothing may lie in it.
    Read(begin_, sizeof(TypeRecord));
    // The matching read noted just above has exactly this range, which WritesApart accepts as the
    // header itself; another record reaching into these bytes is a fault.
    writes_.PushBack({0, static_cast<uint32_t>(sizeof(TypeRecord))});
    for (uint32_t i = 0; i < record_.memberIndex.Count(); ++i) {
      const MemberIndexEntry& entry = record_.memberIndex[i];
      if (entry.memberIndex >= record_.members.Count() || !Text(entry.name)) return "member index names no member";
    }
    if (!Attach(record_.attach, record_.memberSize)) return "attach entry outside the member block";
    // Arguments are only bounded as an array here. Their offsets depend on the locals block of the
    // method that uses the signature, so Method checks them, once per method if several share it.
    for (uint32_t i = 0; i < record_.signatures.Count(); ++i) {
      const SignatureRecord& signature = record_.signatures[i];
      if (!Array(signature.arguments) || !Type(signature.result, 0, record_.structs.Count()))
        return "signature outside the section";
    }
    for (uint32_t i = 0; i < record_.methods.Count(); ++i)
      if (const char* fault = Method(record_.methods[i])) return fault;
    for (uint32_t i = 0; i < record_.methodIndex.Count(); ++i)
      if (record_.methodIndex[i].position >= record_.methods.Count()) return "method index names no method";
    if (const char* fault = States()) return fault;
    // Has to be last: a structure noted after this comparison would escape it.
    return WritesApart() ? nullptr : "linking would write over other records";
  }

 private:
  // Members may not share bytes with each other or with the state byte at offset 0; once
  // the base types are in, the members of the whole chain are checked together.
  const char* MembersDisjoint() const {
    Places places;
    if (stage_ == VerifyStage::kLink) {
      type_.ForEachMember([&](const MemberDescriptor& member) { places.PushBack({member.offset, ValueSize(member.type)}); });
    } else {
      AddPlaces(record_.members, &places);
    }
    if (!Disjoint(places, kStateByteSize)) return "members share bytes";
    // The base's code takes the bytes it does not describe as plain ones, and a member that
    // hides one of the base's is written by both codes: inside the base's block a derived
    // member must be plain, over plain bytes only.
    const ScriptType* base = stage_ == VerifyStage::kLink ? type_.BaseType() : nullptr;
    // Without a verified base there is no second piece of code working on the same block, so the
    // record's own members were the whole question.
    if (base == nullptr || !base->IsVerified()) return nullptr;
    for (uint32_t i = 0; i < record_.members.Count(); ++i) {
      const MemberDescriptor& member = record_.members[i];
      // With a base block of 16 bytes, a member at offset 12 is tested further, while one at 16
      // lies past the base's bytes and is skipped.
      if (member.offset >= base->View().memberSize) continue;
      if (!IsPlainKind(member.type.Kind()) || !PlainInChain(*base, member.offset, ValueSize(member.type)))
        return "a derived member over the base's managed bytes";
    }
    return nullptr;
  }

  // Looks through the base and its own bases, since a managed member may be declared several
  // levels up.
  static bool PlainInChain(const ScriptType& base, uint32_t offset, uint32_t size) {
    for (const ScriptType* type = &base; type != nullptr; type = type->BaseType()) {
      const CountedArray<MemberDescriptor>& members = type->View().members;
      for (uint32_t i = 0; i < members.Count(); ++i) {
        const uint32_t start = members[i].offset;
        const uint32_t end = start + ValueSize(members[i].type);
        // Ranges are half open: a managed member at 8..12 does not clash with a place starting at
        // 12, but does with one starting at 11.
        if (start < offset + size && offset < end && !IsPlainKind(members[i].type.Kind())) return false;
      }
    }
    return true;
  }

  bool Inside(const void* at, uint64_t bytes) const {
    const auto* p = static_cast<const uint8_t*>(at);
    // Compares the size with the room left instead of adding it to the pointer, so a huge count
    // cannot wrap around. With 4 bytes left, 4 pass and 5 fail; zero bytes pass even at the very
    // end.
    return p >= begin_ && p <= end_ && bytes <= static_cast<uint64_t>(end_ - p);
  }
  // Notes the bytes a structure takes (true, for chaining after a successful check).
  bool Read(const void* at, uint64_t bytes) const {
    // Call this after Inside has accepted the range: offset and size are narrowed to 32 bits
    // without a further test.
    const auto offset = static_cast<uint32_t>(static_cast<const uint8_t*>(at) - begin_);
    reads_.PushBack({offset, static_cast<uint32_t>(bytes)});
    return true;
  }
  // Linking writes into these bytes: nothing else may lie there.
  template <class T>
  bool Written(const CountedArray<T>& array) const {
    if (!Array(array)) return false;
    if (array.first.Word() == 0) return true;
    const auto offset = static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(array.first.Get()) - begin_);
    // Notes the elements without their count word, while Array has noted both. Three 4-byte
    // elements at offset 100 give the write {100,12} and the read {96,16}.
    writes_.PushBack({offset, static_cast<uint32_t>(array.Count() * sizeof(T))});
    return true;
  }
  // True when no written bytes are also read as another structure or written twice.
  bool WritesApart() const {
    // Reads may overlap each other, as two names sharing one text do; written bytes may not be
    // shared. Two methods pointing at one non-empty code array are therefore refused, since
    // linking would rewrite it twice.
    for (uint32_t w = 0; w < writes_.Count(); ++w) {
      const uint32_t at = writes_[w].first;
      const uint32_t size = writes_[w].second;
      // Sums are taken in 64 bits so that a range near the top of the 32-bit span does not wrap
      // and look disjoint.
      const auto overlaps = [&](const std::pair<uint32_t, uint32_t>& other) {
        return size != 0 && other.second != 0 && uint64_t{at} < uint64_t{other.first} + other.second &&
               uint64_t{other.first} < uint64_t{at} + size;
      };
      for (const auto& read : reads_)
        if (overlaps(read) && !(read.first == at - 4 && read.second == size + 4) && !(read.first == at && read.second == size))
          return false;  // other than itself, with or without its count word
      for (uint32_t other = 0; other < writes_.Count(); ++other)
        if (other != w && overlaps(writes_[other])) return false;
    }
    return true;
  }
  // Measures the 4-byte boundary from the start of the section, not from address zero.
  bool Aligned(const void* at) const { return ((static_cast<const uint8_t*>(at) - begin_) & 3) == 0; }
  // A null text passes, so a caller that needs one must test for null itself, as the map keys do.
  bool Text(Ptr32<const char> text) const {
    if (text.Word() == 0) return true;
    if (!Inside(text.Get(), 1)) return false;
    // The search stops at the end of the section, so an unterminated text is a fault and is not
    // read past the end. The terminator is noted too: "abc" takes 4 bytes.
    const void* terminator = memchr(text.Get(), 0, end_ - reinterpret_cast<const uint8_t*>(text.Get()));
    return terminator != nullptr &&
           Read(text.Get(), static_cast<const char*>(terminator) - text.Get() + 1);
  }
  // The count is stored in the 4 bytes before the first element, so that word must be proved
  // inside the section before Count() reads it. A null array passes and notes nothing.
  template <class T>
  bool Array(const CountedArray<T>& array) const {
    if (array.first.Word() == 0) return true;
    const auto* first = reinterpret_cast<const uint8_t*>(array.first.Get());
    if (!Aligned(first) || first < begin_ + 4 || !Inside(first - 4, 4)) return false;
    return Inside(first, static_cast<uint64_t>(array.Count()) * sizeof(T)) &&
           Read(first - 4, 4 + static_cast<uint64_t>(array.Count()) * sizeof(T));
  }
  // Element `i` of an array whose start and count are sound, named by an address.
  template <class T>
  bool IsElement(const CountedArray<T>& array, const void* at) const {
    if (array.first.Word() == 0) return false;
    const auto* first = reinterpret_cast<const uint8_t*>(array.first.Get());
    const auto* p = static_cast<const uint8_t*>(at);
    // The remainder test refuses an address in the middle of an element: with 12-byte elements, 24
    // bytes in is an element and 26 is not. A null address fails as well, so callers that allow
    // null test for it first.
    return p >= first && p < first + static_cast<uint64_t>(array.Count()) * sizeof(T) && (p - first) % sizeof(T) == 0;
  }

  bool ReferencedTypes() const {
    if (record_.referencedTypes.Word() == 0) return true;
    const auto* first = reinterpret_cast<const uint8_t*>(record_.referencedTypes.Get());
    // This list keeps a 2-byte count right before its words, unlike the 4-byte count of the other
    // arrays; it is bounded before ReferencedCount() is used.
    if (!Aligned(first) || first < begin_ + 4 || !Inside(first - 2, 2)) return false;
    if (!Inside(first, record_.ReferencedCount() * uint64_t{4})) return false;
    Read(first - 2, 2 + record_.ReferencedCount() * uint64_t{4});
    for (uint32_t i = 0; i < record_.ReferencedCount(); ++i) {
      const ScriptType* referenced = record_.referencedTypes.Get()[i].Get();
      // Null entries and the type itself need no test. The type is not yet verified while its own
      // check runs, so at linking it must not be held to that.
      if (referenced == nullptr || referenced == &type_) continue;
      // IsLive comes first because IsVerified reads the object behind the pointer.
      if (!ScriptType::IsLive(referenced) || (stage_ == VerifyStage::kLink && !referenced->IsVerified())) return false;
    }
    return true;
  }
  // A type word: null, this type, or a live verified type the record lists as referenced.
  bool TypeWord(const void* word) const {
    if (word == nullptr || word == &type_) return true;
    // Compares addresses and never follows the word, which may still be arbitrary data at this
    // point. Null is accepted above, so a type word may be left empty.
    for (uint32_t i = 0; i < record_.ReferencedCount(); ++i)
      if (record_.referencedTypes.Get()[i].Get() == word) return true;
    return false;
  }

  // The type is sound; structs held inline must come before index `structLimit` (so no
  // struct holds itself). Sets `size` to its stored size.
  bool Type(const TypeDescriptor& type, uint32_t depth, uint32_t structLimit, uint64_t* size = nullptr) const {
    // The depth limit also ends the recursion for an element descriptor that points back at
    // itself. The outermost type is depth 0, so depth 8 still passes and 9 is refused.
    if (depth > kMaxTypeDepth || (type.Flags() & TypeDescriptor::kPairFlag) != 0) return false;
    uint64_t bytes = 0;
    switch (type.Kind()) {
      case ValueKind::kFixedArray: {
        const TypeDescriptor* element = type.ElementType();
        uint64_t elementSize = 0;
        // A fixed array needs its element descriptor, since its own size is computed from it.
        // `structLimit` is handed on because the elements lie inline.
        if (element == nullptr || !Inside(element, sizeof(TypeDescriptor)) || !Read(element, sizeof(TypeDescriptor)) ||
            !Aligned(element) ||
            !Type(*element, depth + 1, structLimit, &elementSize) || type.FixedCount() > kFixedArrayLimit)
          return false;
        // Cannot overflow: the element size was held to 65535 and the count to 255. An array of
        // 255 elements of 300 bytes gives 76500 and is refused by the block limit below.
        bytes = elementSize * type.FixedCount();
        break;
      }
      case ValueKind::kDynamicArray:
      case ValueKind::kMap: {
        const TypeDescriptor* element = type.ElementType();
        // The element's size does not enter this type's size, so the full struct count is the
        // limit here: a struct may have a dynamic array of itself. A missing element descriptor is
        // accepted.
        if (element != nullptr && (!Inside(element, sizeof(TypeDescriptor)) || !Read(element, sizeof(TypeDescriptor)) ||
                                   !Aligned(element) ||
                                   !Type(*element, depth + 1, record_.structs.Count())))
          return false;
        bytes = ValueSize(type);
        break;
      }
      case ValueKind::kNativeValue:
      case ValueKind::kObjectReference:
        if (!TypeWord(type.pointer.Get())) return false;
        bytes = ValueSize(type);
        break;
      case ValueKind::kStruct:
      case ValueKind::kStructReference: {
        // While struct 2 is checked the limit is 2, so it may hold structs 0 and 1 inline but not
        // itself or a later one. A reference may name any listed struct, or none.
        const bool inlineStruct = type.Kind() == ValueKind::kStruct;
        if (type.pointer.Word() == 0) {
          if (inlineStruct) return false;
        } else if (!IsElement(record_.structs, type.pointer.Get()) ||
                   (inlineStruct && type.StructType() - &record_.structs[0] >= static_cast<ptrdiff_t>(structLimit))) {
          return false;
        }
        bytes = ValueSize(type);
        break;
      }
      default:
        bytes = ValueSize(type);
        break;
    }
    if (bytes > kMaxBlockSize) return false;
    if (size != nullptr) *size = bytes;
    return true;
  }

  bool Member(const MemberDescriptor& member, uint64_t blockSize, uint32_t structLimit) const {
    uint64_t size = 0;
    // Type goes first because InitialValue follows the element and struct pointers that it has
    // proved sound. In a block of 16 bytes, offset 12 with size 4 fits and with size 8 does not.
    return Type(member.type, 0, structLimit, &size) && member.offset + size <= blockSize &&
           InitialValue(member.type, member.initialValue, 0);
  }

  // An initial-value word of the kind, with the records it points at.
  bool InitialValue(const TypeDescriptor& type, uint32_t word, uint32_t depth) const {
    // Zero means there is no initial value, whatever the kind.
    if (word == 0) return true;
    // Records can point at each other, so the depth is what ends a cycle.
    if (depth > kMaxTypeDepth) return false;
    const void* at = Ptr32<const void>::FromWord(word).Get();
    switch (type.Kind()) {
      case ValueKind::kString:
        return Text(Ptr32<const char>::FromWord(word));
      case ValueKind::kObjectReference:
        return TypeWord(at);
      case ValueKind::kNativeValue:
        return Inside(at, 4) && Read(at, 4);
      case ValueKind::kFixedArray:
      case ValueKind::kDynamicArray:
      case ValueKind::kMap:
      case ValueKind::kStruct: {
        if (!Aligned(at) || !Inside(at, 4)) return false;
        const auto* words = static_cast<const uint32_t*>(at);
        // The record is a count followed by key and value pairs of 4 bytes each: a count of 3
        // takes 4 + 24 = 28 bytes. The count word is bounded first, then the pairs it announces.
        const uint32_t count = words[0];
        if (!Inside(words + 1, static_cast<uint64_t>(count) * 8)) return false;
        Read(words, 4 + static_cast<uint64_t>(count) * 8);
        for (uint32_t i = 0; i < count; ++i) {
          const uint32_t key = words[1 + 2 * i];
          const uint32_t value = words[2 + 2 * i];
          const TypeDescriptor* entryType = nullptr;
          if (type.Kind() == ValueKind::kStruct) {
            // The struct pointer is not null here, because Type refuses an inline struct without
            // one. The key is a position in its member array.
            const CountedArray<MemberDescriptor>& members = type.StructType()->members;
            if (key >= members.Count()) return false;
            entryType = &members[key].type;
          } else if (type.Kind() == ValueKind::kMap) {
            // Map keys are text addresses and may not be null, although Text alone would let null
            // through.
            if (key == 0 || !Text(Ptr32<const char>::FromWord(key))) return false;
            entryType = type.ElementType();
          } else {
            // Keys of arrays are element positions: a fixed array of 4 takes 0 to 3, a dynamic one
            // 0 to 1023.
            const uint32_t limit = type.Kind() == ValueKind::kFixedArray ? type.FixedCount() : kMaxInitialIndex;
            if (key >= limit) return false;
            entryType = type.ElementType();
          }
          // Without an element descriptor the value has no known kind and is not followed.
          if (entryType != nullptr && !InitialValue(*entryType, value, depth + 1)) return false;
        }
        return true;
      }
      default:
        // For the remaining kinds the word is not treated as an address, so there is nothing to
        // bound.
        return true;
    }
  }

  const char* Structs() const {
    for (uint32_t s = 0; s < record_.structs.Count(); ++s) {
      const StructTypeRecord& structType = record_.structs[s];
      if (!Array(structType.members)) return "struct members outside the section";
      bool references = false;
      bool destruction = false;
      for (uint32_t i = 0; i < structType.members.Count(); ++i) {
        const MemberDescriptor& member = structType.members[i];
        // Passing `s` as the limit keeps inline structs in order, each built from earlier ones.
        if (!Member(member, structType.size, s)) return "struct member outside its struct";
        references = references || HoldsReferences(member.type);
        destruction = destruction || NeedsDestruction(member.type);
      }
      Places places;
      AddPlaces(structType.members, &places);
      // Starts at 0, since a struct has no state byte and its first field may take offset 0.
      if (!Disjoint(places, 0)) return "struct fields share bytes";
      // Tested in one direction: a flag set without a member that needs it passes, but a member
      // whose need is not flagged is refused.
      if ((references && (structType.flags & StructTypeRecord::kHoldsReferences) == 0) ||
          (destruction && (structType.flags & StructTypeRecord::kNeedsDestruction) == 0))
        return "struct flags hide what its members hold";
    }
    return nullptr;
  }

  bool Attach(const CountedArray<AttachEntry>& attach, uint32_t blockSize) const {
    // Written also bounds the array, so the loop below may read its entries.
    if (!Written(attach)) return false;
    for (uint32_t i = 0; i < attach.Count(); ++i)
      if (!TypeWord(attach[i].descriptor.Get()) || attach[i].offset >= blockSize) return false;
    return true;
  }

  const char* Method(const MethodRecord& method) const {
    // Must precede the dereference of the signature below; a null or misplaced pointer fails here.
    if (!IsElement(record_.signatures, method.signature.Get())) return "method without its signature";
    // Only binding installs a thunk; a word from the file would be called as code.
    if (stage_ == VerifyStage::kLoad && method.IsNative() && method.thunk != 0) return "native method with a thunk in its data";
    const SignatureRecord& signature = *method.signature;
    // Arguments live in the method's locals block, so their offsets are held to its size.
    for (uint32_t i = 0; i < signature.arguments.Count(); ++i)
      if (!Member(signature.arguments[i], method.localsSize, record_.structs.Count())) return "argument outside the locals";
    if (signature.result.Kind() != ValueKind::kVoid && method.localsSize < 4) return "no room for the result address";
    // The code is noted as written because linking replaces words in it; the locals are just read.
    if (!Array(method.locals) || !Written(method.code)) return "method array outside the section";
    for (uint32_t i = 0; i < method.locals.Count(); ++i)
      if (!Member(method.locals[i], method.localsSize, record_.structs.Count())) return "local outside the locals";
    if (!Attach(method.localsAttach, method.localsSize)) return "attach entry outside the locals";
    Places places;
    // Arguments and locals go into one list because they share the block, so a local on top of an
    // argument is found too.
    AddPlaces(signature.arguments, &places);
    AddPlaces(method.locals, &places);
    // A result reserves bytes 0 to 3 of the locals: an argument at offset 0 is then refused and
    // one at 4 passes. Without a result, offset 0 is free.
    const uint32_t resultWord = signature.result.Kind() != ValueKind::kVoid ? 4 : 0;  // the result address
    if (!Disjoint(places, resultWord)) return "locals share bytes";
    return Code(method.code);
  }

  // Only what linking rewrites is checked: the interpreter verifies the rest.
  const char* Code(const CountedArray<uint32_t>& code) const {
    const uint32_t count = code.Count();
    for (uint32_t i = 0; i < count; ++i) {
      // The opcode is the top byte of the word: 0x78000000 gives 120.
      const uint32_t opcode = code[i] >> 24;
      if (!TakesExtraWord(opcode)) continue;
      // Steps over the extra word so that its bits are not taken for an instruction on the next
      // round; an instruction in the last place has no such word and is refused.
      if (++i >= count) return "instruction without its extra word";
      const uint32_t extra = code[i];
      if ((opcode == 52 || opcode == 59 || opcode == 120 || opcode == 121) &&
          !TypeWord(Ptr32<const void>::FromWord(extra).Get()))
        return "code names a type that is not listed";
      // For opcode 101 an odd extra word must be a built-in method word or carry an index within
      // the referenced types. An even one passes without this test.
      const bool listedNative = IsListedNativeWord(extra) && ListedNativeIndex(extra) < record_.ReferencedCount();
      if (opcode == 101 && (extra & 1) != 0 && !IsBuiltInMethodWord(extra) && !listedNative)
        return "code names no built-in method";
    }
    return nullptr;
  }

  const char* States() const {
    // There may be more names than states, but the entry table must match the state count exactly.
    if (record_.stateCount > record_.stateNames.Count()) return "more states than state names";
    if (record_.stateEntries.Count() != record_.stateCount) return "state entries disagree with the state count";
    for (uint32_t i = 0; i < record_.stateEntries.Count(); ++i) {
      const MethodRecord* entry = record_.stateEntries[i].Get();
      // A state without an entry method is allowed, hence the null test before IsElement, which
      // refuses null.
      if (entry != nullptr && !IsElement(record_.methods, entry)) return "state entry names no method";
    }
    for (uint32_t row = 0; row < record_.stateHandlers.Count(); ++row) {
      const uint8_t* at = record_.stateHandlers[row].Get();
      // A row starts with a 2-byte count, bounded before it is read. Unlike a state entry, a row
      // may not be null.
      if (!Inside(at, 2)) return "state handler row outside the section";
      uint16_t count;
      // Copied out byte by byte because rows need not be aligned, and the words after the 2-byte
      // count may straddle a 4-byte boundary.
      memcpy(&count, at, sizeof count);
      if (count == 0 || !Inside(at + 2, uint64_t{4} * count)) return "state handler row outside the section";
      // A row of 3 handlers takes 2 + 12 = 14 bytes. Noting them keeps linking from writing over a
      // row.
      Read(at, 2 + uint64_t{4} * count);
      for (uint32_t i = 0; i < count; ++i) {
        uint32_t word;
        memcpy(&word, at + 2 + 4 * i, sizeof word);
        // A zero word leaves that handler of the row empty and is accepted.
        if (word != 0 && !IsElement(record_.methods, Ptr32<const void>::FromWord(word).Get()))
          return "state handler names no method";
      }
    }
    return nullptr;
  }

  const ScriptType& type_;
  VerifyStage stage_;
  const uint8_t* begin_;
  const uint8_t* end_;
  const TypeRecord& record_;
  // The bytes read as records, and those linking writes into: {offset, size}.
  mutable Places reads_;
  // Filled with the header, the method records, the attach entries and the code arrays. Mutable,
  // like the reads, so that the const checks can add to it.
  mutable Places writes_;
};

}  // namespace

// Builds a fresh checker for each call, so the load and link runs share no notes.
const char* VerifyTypeRecord(const ScriptType& type, VerifyStage stage) { return RecordChecker(type, stage).Check(); }

}  // namespace zyn
