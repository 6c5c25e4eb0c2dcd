/*
 * Turns parsed script types into relocatable section data, one section per type. A writer object
 * grows a single byte buffer with the type record at offset 0, appends the tables, texts and code
 * that record points at, and notes relocations for the pointers and type ids it stores. References
 * are kept as buffer offsets, since the buffer moves as it grows. Struct and method tables are
 * reserved before their contents are written, so entries can refer to later ones. Layout errors
 * travel as exceptions up to WriteScriptTypes, which turns them into a message and a false result.
 */
#include "tools/packer/script/ScriptAssembler.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "engine/resource/SectionFormat.h"
#include "engine/script/types/NativeBuiltIn.h"
#include "engine/script/types/ScriptRecords.h"
#include "tools/packer/script/ScriptOpcodes.h"

namespace packer {
namespace {

using zyn::MemberDescriptor;
using zyn::MethodRecord;
using zyn::SignatureRecord;
using zyn::StructTypeRecord;
using zyn::TypeDescriptor;
using zyn::TypeRecord;

constexpr uint8_t kScriptSectionType = 8;
constexpr uint32_t kArrayKind = 7;
constexpr uint32_t kMapKind = 8;

// Thrown from deep inside the layout and caught in WriteScriptTypes, which puts the source name
// and this line in front of the message.
struct LayoutError {
  uint32_t line;
  std::string message;
};

// Lays out one type record: the fixed fields, then every array and block it points at.
class RecordWriter {
 public:
  // Keeps references to both arguments, so they must outlive the writer. Write moves the buffers
  // out, so a writer serves for one type.
  RecordWriter(const ScriptTypeSource& type, const ScriptSymbols& symbols) : type_(type), symbols_(symbols) {}

  SectionFileSection Write() {
    line_ = type_.line;
    // The first allocation lands at offset 0, which is what lets offsetof(TypeRecord, ...) serve
    // directly as a buffer offset below.
    Alloc(sizeof(TypeRecord));
    Put32(offsetof(TypeRecord, version), type_.version);
    data_[offsetof(TypeRecord, flags)] = static_cast<uint8_t>(type_.flags);
    Put16(offsetof(TypeRecord, nameSymbol), Symbol(type_.nameSymbol));
    Put16(offsetof(TypeRecord, secondName), Symbol(type_.secondSymbol));
    if (!type_.packagePath.empty()) Pointer(offsetof(TypeRecord, packagePath), Text(type_.packagePath));
    Pointer(offsetof(TypeRecord, typeName), Text(type_.name));
    // A negative id means no base and leaves the field zero. Being the record's first TypeRef, a
    // base takes index 0 in the referenced types.
    if (type_.baseId >= 0) TypeRef(offsetof(TypeRecord, base), static_cast<uint32_t>(type_.baseId));
    Put16(offsetof(TypeRecord, word30), static_cast<uint16_t>(type_.word30));
    Put16(offsetof(TypeRecord, word68), static_cast<uint16_t>(type_.word68));
    data_[offsetof(TypeRecord, linkOrder)] = static_cast<uint8_t>(type_.linkOrder);
    Put16(offsetof(TypeRecord, packageSymbol), Symbol(type_.packageSymbol));

    // The order matters: members and code point into the struct table, states point at method
    // records, and the referenced types can be listed once the steps before have collected them.
    WriteStructs();
    WriteMembers();
    WriteMethods();
    WriteStates();
    WriteReferencedTypes();
    // Raw words go in last so that they override what the layout wrote. They get no relocation,
    // and their four bytes must lie inside the finished record.
    for (const auto& [offset, word] : type_.raw) {
      if (offset + 4 > data_.size()) throw LayoutError{type_.line, "raw word outside the record"};
      Put32(offset, word);
    }
    SectionFileSection section;
    section.type = kScriptSectionType;
    section.id = type_.sectionId;
    section.data = std::move(data_);
    section.relocations = std::move(relocations_);
    return section;
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const { throw LayoutError{line_, message}; }

  // Zero-filled room at the next multiple of 4: a buffer of 13 bytes gives offset 16. The zeros
  // matter, as fields that are skipped later count on being null. Growing may move the buffer, so
  // callers hold offsets, not addresses.
  uint32_t Alloc(size_t bytes) {
    const auto at = static_cast<uint32_t>((data_.size() + 3) & ~size_t{3});
    data_.resize(at + bytes, 0);
    return at;
  }
  // Room for `count` elements after their count word; answers the first element's offset.
  uint32_t Counted(size_t count, size_t elementSize) {
    // Three elements of 8 bytes take 28 bytes in all. The pointer that callers store skips the
    // count, which is found 4 bytes before the first element.
    const uint32_t at = Alloc(4 + count * elementSize);
    Put32(at, static_cast<uint32_t>(count));
    return at + 4;
  }
  // Texts are packed without alignment, and a repeated text is stored again; the next Alloc goes
  // back to a multiple of 4.
  uint32_t Text(const std::string& text) {
    const auto at = static_cast<uint32_t>(data_.size());
    data_.insert(data_.end(), text.begin(), text.end());
    data_.push_back(0);
    return at;
  }
  // memcpy copes with offsets that are not aligned, such as the handler pointers in WriteStates.
  // The bytes come out in the order of the machine that runs the tool.
  void Put32(uint32_t at, uint32_t word) { memcpy(&data_[at], &word, 4); }
  void Put16(uint32_t at, uint16_t half) { memcpy(&data_[at], &half, 2); }
  // Stores the target and records the pair as byte offsets, so the slot need not be aligned,
  // unlike one for TypeRef.
  void Pointer(uint32_t at, uint32_t target) {
    Put32(at, target);
    relocations_.internalPointers.push_back({at, target});
  }
  // The relocation holds a word index (byte 24 becomes 6), so the slot must be at a multiple of 4.
  // The id also joins the referenced types once, in order of first use; that order must stay put
  // because ListedNative encodes positions in it.
  void TypeRef(uint32_t at, uint32_t sectionId) {
    Put32(at, sectionId);
    relocations_.resourcePointers.push_back({at / 4, kScriptSectionType});
    for (uint32_t id : referenced_)
      if (id == sectionId) return;
    referenced_.push_back(sectionId);
  }
  // An empty name is stored as 0 without asking the lookup; an unknown one fails with the line
  // currently in line_.
  uint16_t Symbol(const std::string& name) {
    if (name.empty()) return 0;
    uint16_t id = 0;
    if (!symbols_(name, &id)) Fail("unknown name '" + name + "'");
    return id;
  }

  // With duplicate names the first match wins. The index is also the position in the table that
  // WriteStructs lays out.
  uint32_t StructIndex(const std::string& name) const {
    for (uint32_t i = 0; i < type_.structs.size(); ++i)
      if (type_.structs[i].name == name) return i;
    Fail("unknown struct '" + name + "'");
  }
  uint32_t MethodIndex(const std::string& name) const {
    for (uint32_t i = 0; i < type_.methods.size(); ++i)
      if (type_.methods[i].name == name) return i;
    Fail("unknown method '" + name + "'");
  }

  // Bytes a value takes at its offset, without padding: a kind 6 value of 3 elements of 4 bytes
  // gives 12. A struct held inline counts with the size its source declares, not one summed from
  // its fields.
  uint32_t SizeOf(const ScriptTypeSpec& type) const {
    switch (type.kind) {
      case 0: return 0;
      case 1: case 5: case 9: case 10: return 1;
      case 6: return type.element ? SizeOf(*type.element) * type.count : 0;
      case 12: return type_.structs[StructIndex(type.structName)].size;
      default: return 4;
    }
  }
  // Flags given in the source (0 or more) win; otherwise they are gathered from the fields,
  // looking into structs held inline.
  uint8_t StructFlags(uint32_t index) const {
    const ScriptStructSource& source = type_.structs[index];
    if (source.flags >= 0) return static_cast<uint8_t>(source.flags);
    uint8_t flags = 0;
    for (const ScriptMemberSource& field : source.fields) flags |= FlagsOf(field.type, index);
    return flags;
  }
  // What a value of the type makes its struct hold; structs held inline count only when
  // defined before the struct at `limit` (the engine refuses the others anyway).
  uint8_t FlagsOf(const ScriptTypeSpec& type, uint32_t limit) const {
    switch (type.kind) {
      case 7: case 8: case 11: return StructTypeRecord::kHoldsReferences;
      case 4: case 10: case 13: return StructTypeRecord::kNeedsDestruction;
      case 6: return type.element ? FlagsOf(*type.element, limit) : 0;
      case 12: {
        const uint32_t index = StructIndex(type.structName);
        // Following earlier structs alone makes the index fall at each step, so the recursion ends
        // even if structs name each other.
        return index < limit ? StructFlags(index) : 0;
      }
      default: return 0;
    }
  }

  // Packs kind, flags and count into the first word, then fills the pointer slot according to the
  // kind; kinds without a target leave it zero.
  void WriteType(uint32_t at, const ScriptTypeSpec& type) {
    Put32(at, type.kind | type.flags << TypeDescriptor::kFlagsShift | type.count << TypeDescriptor::kCountShift);
    Put16(at + offsetof(TypeDescriptor, nameSymbol), Symbol(type.symbol));
    const uint32_t pointer = at + offsetof(TypeDescriptor, pointer);
    if ((type.kind == 10 || type.kind == 11) && type.typeId >= 0) TypeRef(pointer, static_cast<uint32_t>(type.typeId));
    if ((type.kind == 6 || type.kind == 7 || type.kind == 8) && type.element) {
      // The element's descriptor is appended and written recursively, so nested containers become
      // a chain of descriptors.
      const uint32_t element = Alloc(sizeof(TypeDescriptor));
      WriteType(element, *type.element);
      Pointer(pointer, element);
    }
    // The target is computed from the table's start, so a struct may be named before its own
    // record is filled in.
    if (type.kind == 12 || type.kind == 13) Pointer(pointer, structs_ + StructIndex(type.structName) * sizeof(StructTypeRecord));
  }

  void WriteMember(uint32_t at, const ScriptMemberSource& member) {
    // Errors from here on name the member's line; a caller that goes on with its own fields has to
    // set line_ again, as WriteMethod does.
    line_ = member.line;
    WriteType(at, member.type);
    Put16(at + offsetof(MemberDescriptor, offset), static_cast<uint16_t>(member.offset));
    Put16(at + offsetof(MemberDescriptor, nameSymbol), Symbol(member.name));
    WriteInit(at + offsetof(MemberDescriptor, initialValue), &member.type, member.init);
  }

  // The key of a composite initial value: an index, a member name or a map key text.
  uint32_t InitKey(const ScriptTypeSpec* type, const ScriptInit::Pair& pair, const ScriptTypeSpec** valueType) {
    *valueType = type != nullptr ? type->element.get() : nullptr;
    // For a struct the key is tried as a field name first, so that the value gets that field's
    // type. Otherwise it is read as a number, where base 0 also accepts forms such as 0x10 for 16.
    if (type != nullptr && type->kind == 12) {
      const ScriptStructSource& source = type_.structs[StructIndex(type->structName)];
      for (uint32_t i = 0; i < source.fields.size(); ++i) {
        if (source.fields[i].name == pair.key) {
          *valueType = &source.fields[i].type;
          return i;
        }
      }
      const uint32_t index = static_cast<uint32_t>(strtoul(pair.key.c_str(), nullptr, 0));
      if (index < source.fields.size()) *valueType = &source.fields[index].type;
      return index;
    }
    return static_cast<uint32_t>(strtoul(pair.key.c_str(), nullptr, 0));
  }

  // Fills the one-word slot at `at`, recursing for composite values. The type may be null when it
  // is not known; keys are then texts if marked so, and numbers if not.
  void WriteInit(uint32_t at, const ScriptTypeSpec* type, const ScriptInit& init) {
    switch (init.form) {
      case ScriptInit::Form::kNone:
        return;
      case ScriptInit::Form::kWord:
        Put32(at, init.word);
        return;
      case ScriptInit::Form::kText:
        Pointer(at, Text(init.text));
        return;
      case ScriptInit::Form::kNewObject:
        // The word is a type's section id here, so unlike a plain word it needs a resource
        // relocation and a place among the referenced types.
        TypeRef(at, init.word);
        return;
      case ScriptInit::Form::kRecord: {
        const uint32_t record = Alloc(4 * init.words.size());
        for (uint32_t i = 0; i < init.words.size(); ++i) Put32(record + 4 * i, init.words[i]);
        // The listed words hold section ids of design data. With the record at byte 40, word 2 is
        // relocated at (40 + 8) / 4 = 12. Unlike ids passed to TypeRef, these do not join the
        // referenced types.
        for (uint32_t i : init.dataWords) relocations_.resourcePointers.push_back({(record + 4 * i) / 4, zyn::kDesignDataSectionType});
        Pointer(at, record);
        return;
      }
      case ScriptInit::Form::kPairs: {
        // A count word, then a key and a value word per pair: two pairs take 20 bytes, with keys
        // at 4 and 12 and values at 8 and 16. The slot points at the count itself, not past it as
        // with Counted.
        const uint32_t record = Alloc(4 + 8 * init.pairs.size());
        Put32(record, static_cast<uint32_t>(init.pairs.size()));
        for (uint32_t i = 0; i < init.pairs.size(); ++i) {
          const ScriptInit::Pair& pair = init.pairs[i];
          const uint32_t keySlot = record + 4 + 8 * i;
          const ScriptTypeSpec* valueType = nullptr;
          // Keys of a map are stored as texts even when the source does not mark them so.
          if (pair.keyIsText || (type != nullptr && type->kind == kMapKind)) {
            valueType = type != nullptr ? type->element.get() : nullptr;
            Pointer(keySlot, Text(pair.key));
          } else {
            Put32(keySlot, InitKey(type, pair, &valueType));
          }
          WriteInit(keySlot + 4, valueType, *pair.value);
        }
        Pointer(at, record);
        return;
      }
    }
  }

  // Writes a counted table and points `field` at its first element; an empty list leaves the field
  // null. The room is taken in full before the callbacks run, so elements stay contiguous while
  // callbacks append texts and blocks behind them.
  template <class Source, class Write>
  void WriteArray(const std::vector<Source>& sources, size_t elementSize, uint32_t field, Write write) {
    if (sources.empty()) return;
    const uint32_t first = Counted(sources.size(), elementSize);
    Pointer(field, first);
    for (uint32_t i = 0; i < sources.size(); ++i) write(first + static_cast<uint32_t>(i * elementSize), sources[i], i);
  }

  void WriteStructs() {
    if (type_.structs.empty()) return;
    structs_ = Counted(type_.structs.size(), sizeof(StructTypeRecord));
    Pointer(offsetof(TypeRecord, structs), structs_);
    for (uint32_t s = 0; s < type_.structs.size(); ++s) {
      const uint32_t at = structs_ + s * sizeof(StructTypeRecord);
      const ScriptStructSource& source = type_.structs[s];
      data_[at + offsetof(StructTypeRecord, flags)] = StructFlags(s);
      Put16(at + offsetof(StructTypeRecord, size), static_cast<uint16_t>(source.size));
      if (source.fields.empty()) continue;
      const uint32_t first = Counted(source.fields.size(), sizeof(MemberDescriptor));
      Pointer(at + offsetof(StructTypeRecord, members), first);
      for (uint32_t i = 0; i < source.fields.size(); ++i) WriteMember(first + i * sizeof(MemberDescriptor), source.fields[i]);
    }
  }

  void WriteMembers() {
    // The size is the furthest end of a member, and at least 1: members of 4 bytes at offsets 0
    // and 8 give 12. A size given in the source (0 or more) replaces it.
    uint32_t memberSize = 1;
    for (const ScriptMemberSource& member : type_.members) memberSize = std::max(memberSize, member.offset + SizeOf(member.type));
    Put16(offsetof(TypeRecord, memberSize),
          static_cast<uint16_t>(type_.memberSize >= 0 ? static_cast<uint32_t>(type_.memberSize) : memberSize));
    WriteArray(type_.members, sizeof(MemberDescriptor), offsetof(TypeRecord, members),
               [&](uint32_t at, const ScriptMemberSource& member, uint32_t) { WriteMember(at, member); });
    // A parallel table in member order: the name's symbol, the position in the member table, and a
    // pointer to the name as text.
    WriteArray(type_.members, sizeof(zyn::MemberIndexEntry), offsetof(TypeRecord, memberIndex),
               [&](uint32_t at, const ScriptMemberSource& member, uint32_t index) {
                 Put16(at, Symbol(member.name));
                 Put16(at + 2, static_cast<uint16_t>(index));
                 Pointer(at + 4, Text(member.name));
               });
    WriteAttach(type_.attach, offsetof(TypeRecord, attach));
  }

  void WriteAttach(const std::vector<ScriptAttachSource>& attach, uint32_t field) {
    WriteArray(attach, sizeof(zyn::AttachEntry), field, [&](uint32_t at, const ScriptAttachSource& entry, uint32_t) {
      TypeRef(at, entry.typeId);
      Put32(at + 4, entry.offset);
    });
  }

  void WriteMethods() {
    if (type_.methods.empty()) return;
    // Both tables get one slot per method, at the same index, before a body is written, so code in
    // the first method can point at the record of the last.
    signatures_ = Counted(type_.methods.size(), sizeof(SignatureRecord));
    Pointer(offsetof(TypeRecord, signatures), signatures_);
    methods_ = Counted(type_.methods.size(), sizeof(MethodRecord));
    Pointer(offsetof(TypeRecord, methods), methods_);
    for (uint32_t i = 0; i < type_.methods.size(); ++i) WriteMethod(i);
    WriteArray(type_.methods, sizeof(zyn::MethodIndexEntry), offsetof(TypeRecord, methodIndex),
               [&](uint32_t at, const ScriptMethodSource& method, uint32_t index) {
                 // WriteMethod left line_ somewhere in the last method, so it is set again for
                 // errors found here.
                 line_ = method.line;
                 Put16(at, Symbol(method.name));
                 Put16(at + 2, static_cast<uint16_t>(index));
               });
  }

  // Relies on methods_ being set by WriteMethods; in a type without methods the name lookup fails
  // first.
  uint32_t MethodAt(const std::string& name) {
    return methods_ + MethodIndex(name) * static_cast<uint32_t>(sizeof(MethodRecord));
  }

  void WriteMethod(uint32_t index) {
    const ScriptMethodSource& method = type_.methods[index];
    line_ = method.line;
    const uint32_t signature = signatures_ + index * sizeof(SignatureRecord);
    const uint32_t record = methods_ + index * sizeof(MethodRecord);
    data_[signature + offsetof(SignatureRecord, kind)] = static_cast<uint8_t>(method.kind);
    Put16(signature + offsetof(SignatureRecord, handlerIndex), static_cast<uint16_t>(method.handler));
    Put16(signature + offsetof(SignatureRecord, nameSymbol), Symbol(method.name));
    WriteArray(method.arguments, sizeof(MemberDescriptor), signature + offsetof(SignatureRecord, arguments),
               [&](uint32_t at, const ScriptMemberSource& argument, uint32_t) { WriteMember(at, argument); });
    // The arguments moved line_; an error in the result type should name the method.
    line_ = method.line;
    WriteType(signature + offsetof(SignatureRecord, result), method.result);

    // Arguments and locals share one offset space, and the size is its furthest end, at least 4
    // when there is a result. A 4-byte argument at 4 and a 1-byte local at 8 give 9, unless the
    // source states a size.
    uint32_t localsSize = method.result.kind != 0 ? 4 : 0;
    for (const ScriptMemberSource& argument : method.arguments)
      localsSize = std::max(localsSize, argument.offset + SizeOf(argument.type));
    for (const ScriptMemberSource& local : method.locals) localsSize = std::max(localsSize, local.offset + SizeOf(local.type));
    Pointer(record + offsetof(MethodRecord, signature), signature);
    Put16(record + offsetof(MethodRecord, flags), static_cast<uint16_t>(method.flags | (method.native ? MethodRecord::kNative : 0)));
    Put16(record + offsetof(MethodRecord, localsSize), static_cast<uint16_t>(method.localsGiven ? method.localsSize : localsSize));
    Put16(record + offsetof(MethodRecord, stackWords), static_cast<uint16_t>(method.stackWords));
    WriteArray(method.locals, sizeof(MemberDescriptor), record + offsetof(MethodRecord, locals),
               [&](uint32_t at, const ScriptMemberSource& local, uint32_t) { WriteMember(at, local); });
    WriteAttach(method.localAttach, record + offsetof(MethodRecord, localsAttach));
    WriteCode(method, record + offsetof(MethodRecord, code));
  }

  void WriteCode(const ScriptMethodSource& method, uint32_t field) {
    if (method.code.empty()) return;
    // A first pass finds the word position of each instruction, since one with an extra takes two
    // words and jumps may go forward: lit, jump, ret start at 0, 2 and 3. A non-raw instruction
    // must carry an opcode from the table, because the lookup's result is dereferenced directly.
    std::vector<uint32_t> positions;
    uint32_t words = 0;
    for (const ScriptInstruction& instruction : method.code) {
      positions.push_back(words);
      words += 1 + (!instruction.raw && ScriptOpcodeOf(instruction.opcode)->extra != ExtraKind::kNone ? 1 : 0);
    }
    // One more entry for the end of the code, so a label after the last instruction resolves too.
    positions.push_back(words);
    std::map<std::string, uint32_t> labels;
    for (const auto& [label, instructionIndex] : method.labels) labels[label] = positions[instructionIndex];

    // The count is in words, extras included, not in instructions.
    const uint32_t first = Counted(words, 4);
    Pointer(field, first);
    for (uint32_t i = 0; i < method.code.size(); ++i) {
      const ScriptInstruction& instruction = method.code[i];
      line_ = instruction.line;
      const uint32_t at = first + positions[i] * 4;
      // A raw instruction is one whole word, stored without opcode packing or relocation.
      if (instruction.raw) {
        Put32(at, instruction.operand);
        continue;
      }
      uint32_t operand = instruction.operand;
      if (!instruction.label.empty()) {
        const auto found = labels.find(instruction.label);
        if (found == labels.end()) Fail("unknown label '" + instruction.label + "'");
        // The distance is counted in words from the word after the jump and kept in 24 bits as
        // two's complement: a jump at 5 to a label at 2 gives 2 - 6 = -4, stored as 0xFFFFFC.
        operand = static_cast<uint32_t>(static_cast<int32_t>(found->second) - static_cast<int32_t>(positions[i] + 1)) & 0xFFFFFF;
      }
      // Opcode in the top byte, operand in the low 24 bits, so that jump (99) with the distance -4
      // becomes 0x63FFFFFC. The operand has to fit in 24 bits to leave the opcode intact.
      Put32(at, instruction.opcode << 24 | operand);
      const ExtraKind extra = ScriptOpcodeOf(instruction.opcode)->extra;
      if (extra != ExtraKind::kNone) WriteExtra(at + 4, extra, instruction);
    }
  }

  // Fills the word after the instruction; the opcode's extra kind decides how the token is read
  // and whether the word needs a relocation.
  void WriteExtra(uint32_t at, ExtraKind extra, const ScriptInstruction& instruction) {
    const std::string& token = instruction.extra;
    switch (extra) {
      case ExtraKind::kLiteral:
        if (instruction.extraIsText) {
          Pointer(at, Text(token));
        } else if (token.find_first_of(".eE") != std::string::npos && token.rfind("0x", 0) != 0) {
          // A point or an exponent makes the literal a float, stored by its bits: 1.5 becomes
          // 0x3FC00000. Hex is kept out because its digits may include E, as in 0x1E.
          const float value = strtof(token.c_str(), nullptr);
          uint32_t word;
          memcpy(&word, &value, 4);
          Put32(at, word);
        } else {
          // Parsed in 64 bits so that both -1 and 0xFFFFFFFF fit; they give the same word.
          Put32(at, static_cast<uint32_t>(strtoll(token.c_str(), nullptr, 0)));
        }
        return;
      case ExtraKind::kType: {
        // The id may be written with or without a leading @. 0 means no type and leaves the word
        // zero, without a relocation.
        const uint32_t id = static_cast<uint32_t>(strtoul(token.c_str() + (token[0] == '@' ? 1 : 0), nullptr, 0));
        if (id != 0) TypeRef(at, id);
        return;
      }
      case ExtraKind::kStruct:
        Pointer(at, structs_ + StructIndex(token) * sizeof(StructTypeRecord));
        return;
      case ExtraKind::kMethod:
        // Three forms, tested in this order: a built-in of arrays or maps and a native of another
        // type become encoded words, while a method of this type becomes a relocated pointer to
        // its record.
        if (token.rfind("array.", 0) == 0 || token.rfind("map.", 0) == 0) {
          Put32(at, BuiltIn(token));
        } else if (token[0] == '@') {
          Put32(at, ListedNative(token));
        } else {
          Pointer(at, MethodAt(token));
        }
        return;
      case ExtraKind::kSymbol:
        Put32(at, Symbol(token));
        return;
      case ExtraKind::kNone:
        return;
    }
  }

  // "@ID:POSITION": the native at a position of another type, listed among the referenced types.
  uint32_t ListedNative(const std::string& token) {
    const size_t colon = token.find(':');
    if (colon == std::string::npos) Fail("a listed native is @TYPEID:POSITION: " + token);
    const uint32_t sectionId = static_cast<uint32_t>(strtoul(token.substr(1, colon - 1).c_str(), nullptr, 0));
    const uint32_t position = static_cast<uint32_t>(strtoul(token.substr(colon + 1).c_str(), nullptr, 0));
    uint32_t index = 0;
    while (index < referenced_.size() && referenced_[index] != sectionId) ++index;
    // A type not yet referenced joins at the end, so indices encoded earlier stay valid; its
    // relocation comes with WriteReferencedTypes. With one other type listed, @0x20:3 gives index
    // 1 and position 3.
    if (index == referenced_.size()) referenced_.push_back(sectionId);
    if (index > 0xFF || position > 0xFFFF) Fail("a listed native's type or position is out of range: " + token);
    return zyn::ListedNativeWord(index, position);
  }

  uint32_t BuiltIn(const std::string& token) const {
    // The place in these lists is the number put in the word, so their order is part of the
    // output: array.Push gives kind 7 and number 4, map.Erase kind 8 and number 3.
    static constexpr const char* kArrayNames[] = {"Size", "Clear", "Resize", "Remove", "Push", "Pop"};
    static constexpr const char* kMapNames[] = {"Size", "Clear", "Find", "Erase"};
    // The caller has checked the prefix, so the first letter is enough to tell the two apart.
    const bool array = token[0] == 'a';
    const std::string name = token.substr(token.find('.') + 1);
    const auto find = [&](const auto& names, uint32_t kind) {
      for (uint32_t i = 0; i < std::size(names); ++i)
        if (name == names[i]) return zyn::BuiltInMethodWord(kind, i);
      Fail("unknown built-in method '" + token + "'");
    };
    return array ? find(kArrayNames, kArrayKind) : find(kMapNames, kMapKind);
  }

  void WriteStates() {
    WriteArray(type_.states, sizeof(zyn::StateNameEntry), offsetof(TypeRecord, stateNames),
               [&](uint32_t at, const ScriptStateSource& state, uint32_t) {
                 Put16(at, Symbol(state.name));
                 Put16(at + 2, Symbol(state.second));
               });
    // A count of 0 or more from the source replaces the number of states listed.
    data_[offsetof(TypeRecord, stateCount)] =
        static_cast<uint8_t>(type_.stateCount >= 0 ? type_.stateCount : static_cast<int64_t>(type_.states.size()));
    // A state without an entry method keeps a null slot, so positions still match the name table.
    WriteArray(type_.states, 4, offsetof(TypeRecord, stateEntries), [&](uint32_t at, const ScriptStateSource& state, uint32_t) {
      if (!state.entry.empty()) Pointer(at, MethodAt(state.entry));
    });
    WriteArray(type_.handlers, 4, offsetof(TypeRecord, stateHandlers),
               [&](uint32_t at, const std::vector<std::string>& row, uint32_t) {
                 // A 2-byte count and then 4-byte pointers without padding: a row of 3 takes 14
                 // bytes, with pointers at 2, 6 and 10. A "-" leaves its slot null but keeps the
                 // positions after it.
                 const uint32_t block = Alloc(2 + 4 * row.size());
                 Put16(block, static_cast<uint16_t>(row.size()));
                 for (uint32_t i = 0; i < row.size(); ++i)
                   if (row[i] != "-") Pointer(block + 2 + 4 * i, MethodAt(row[i]));
                 Pointer(at, block);
               });
  }

  void WriteReferencedTypes() {
    if (referenced_.empty()) return;
    // The count sits in the second half of the word before the ids: two ids take 12 bytes, with
    // the count at 2 and the ids at 4 and 8. The record points at the first id.
    const uint32_t block = Alloc(4 + 4 * referenced_.size());
    Put16(block + 2, static_cast<uint16_t>(referenced_.size()));
    for (uint32_t i = 0; i < referenced_.size(); ++i) {
      Put32(block + 4 + 4 * i, referenced_[i]);
      relocations_.resourcePointers.push_back({(block + 4 + 4 * i) / 4, kScriptSectionType});
    }
    Pointer(offsetof(TypeRecord, referencedTypes), block + 4);
  }

  const ScriptTypeSource& type_;
  const ScriptSymbols& symbols_;
  std::vector<uint8_t> data_;
  SectionRelocations relocations_;
  std::vector<uint32_t> referenced_;
  // Offsets of the first element of each table, 0 until that table is reserved.
  uint32_t structs_ = 0;
  uint32_t signatures_ = 0;
  uint32_t methods_ = 0;
  // Source line of the item being written, reported by Fail.
  uint32_t line_ = 0;
};

}  // namespace

bool WriteScriptTypes(const std::vector<ScriptTypeSource>& types, const std::string& name, const ScriptSymbols& symbols,
                      std::vector<SectionFileSection>* sections, std::string* error) {
  try {
    // Sections of the types before a failing one stay in the vector, so a false result does not
    // mean it is unchanged.
    for (const ScriptTypeSource& type : types) sections->push_back(RecordWriter(type, symbols).Write());
  } catch (const LayoutError& failure) {
    *error = name + ":" + std::to_string(failure.line) + ": " + failure.message;
    return false;
  }
  return true;
}

bool AssembleScript(const std::string& text, const std::string& name, const ScriptSymbols& symbols,
                    std::vector<SectionFileSection>* sections, std::string* error) {
  ScriptFileSource source;
  return ParseScriptSource(text, name, &source, error) && WriteScriptTypes(source.types, name, symbols, sections, error);
}

bool ConvertScriptSource(const std::string& text, const std::string& name, const std::map<std::string, uint16_t>& symbols,
                         std::vector<uint8_t>* bytes, std::string* error) {
  SectionFileContents file;
  file.aligned = true;
  // Holds the map by reference, which works because the lookup is used just during this call.
  const ScriptSymbols lookup = [&](const std::string& symbol, uint16_t* id) {
    const auto found = symbols.find(symbol);
    if (found == symbols.end()) return false;
    *id = found->second;
    return true;
  };
  ScriptFileSource source;
  // On failure `bytes` keeps its old content, as the file is built locally and written out at the
  // end.
  if (!ParseScriptSource(text, name, &source, error) || !WriteScriptTypes(source.types, name, lookup, &file.sections, error))
    return false;
  file.dependencies = std::move(source.dependencies);
  *bytes = WriteSectionFile(file);
  return true;
}

}  // namespace packer
