/*
 * Runs vertex and index buffers, stream declarations and the declaration cache on a device with a
 * recording context, then checks the resulting bytes, layouts and calls. The fixture turns short
 * literals into vertex formats, input signatures and shader containers; a test hands these to the
 * device's cache and inspects the declaration it gets back. Buffer tests write and commit, let a
 * frame run and read the page only after EndFrame has waited for the device. Formats and
 * signatures are owned by the test that made them and are freed by hand once the declarations
 * built from them are no longer used.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/constants/PCDX11StaticConstantBuffer.h"
#include "engine/render/dx11/streams/PCDX11RenderBuffers.h"
#include "engine/render/dx11/streams/PCDX11VertexFormats.h"
#include "engine/render/dx11/streams/StreamDeclCache.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/params/StreamRequestDecl.h"
#include "engine/render/params/VertexDecl.h"
#include "platform/d3d/RecordingContext.h"
#include "tools/packer/shaders/ShaderContainerWriter.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"

namespace zyn {
namespace {

using platform::d3d::ContextCall;
using platform::d3d::ContextOp;

class PCDX11StreamsTest : public RenderDeviceOnFullHdTest {
 protected:
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    MakeDevice(640, 480);
  }
  // A failed assertion here returns from this helper only. The test is marked as failed, but its
  // body carries on without an open frame.
  void BeginFrame() { ASSERT_TRUE(device_->BeginFrame(0.0f)); }
  // The wait belongs to the helper because tests read call counts and page bytes straight
  // afterwards; without it those reads could come before the frame's work is done.
  void EndFrame() {
    device_->EndFrame();
    device_->WaitForIdle();
  }
  // The count is a running total, so the upload test takes it before a frame and checks the
  // difference.
  uint32_t Calls(ContextOp op) const { return Context()->GetCallCount(op); }
  // A vertex shader reading the given inputs.
  static std::vector<uint8_t> VertexShader(const std::vector<std::pair<std::string, uint32_t>>& inputs) {
    packer::ShaderContainerSource source;
    // The third field is the input's place in the list: {POSITION, 0}, {NORMAL, 0} become
    // {POSITION, 0, 0} and {NORMAL, 0, 1}.
    for (uint32_t i = 0; i < inputs.size(); ++i) source.inputs.push_back({inputs[i].first, inputs[i].second, i});
    return packer::WriteShaderContainer(source);
  }
  // The result points into the blob and copies nothing, so the vector must outlive every use of
  // the bytecode. Tests therefore keep the blob in a named local; passing a temporary would leave
  // a dangling pointer.
  static ShaderBytecode Code(const std::vector<uint8_t>& blob) {
    ShaderBytecode code;
    code.code = blob.data();
    code.codeSize = static_cast<uint32_t>(blob.size());
    return code;
  }
  // One shader input as a signature lists it. The alternative is the index of another entry in the
  // same list to try when the format lacks this one, with -1 for none. Flag 0x04 marks an entry
  // that gets no element of its own, and value is what the input is fed when neither it nor an
  // alternative is in the format.
  struct Input {
    const char* semantic;
    uint16_t usage;
    int32_t alternative;
    uint8_t flags;
    float value[4];
  };
  // A signature in the order given (its alternatives index it), with its hash word.
  static StreamRequestDecl* Signature(const std::vector<Input>& inputs, uint32_t hash) {
    StreamRequestDecl* signature = StreamRequestDecl::Alloc(static_cast<uint32_t>(inputs.size()), 0);
    for (size_t i = 0; i < inputs.size(); ++i) {
      StreamRequestEntry& entry = signature->Entries()[i];
      entry.semantic = VertexDecl::SemanticId(inputs[i].semantic);
      // Request entries use these fields differently from what their names suggest: offset carries
      // the index of the alternative, type the usage code and stream the flags.
      entry.offset = inputs[i].alternative;
      entry.type = inputs[i].usage;
      entry.stream = inputs[i].flags;
      memcpy(entry.defaultValue, inputs[i].value, sizeof(entry.defaultValue));
    }
    // The hash is set by hand and not computed from the entries, so two signatures with identical
    // entries can still count as different, as 99 and 100 do in the sharing test. It ends up as
    // the low half of the declaration's key.
    signature->hashLow = hash;
    return signature;
  }
  // Taking the list by value gives Create a non-const array without touching the caller's. The
  // caller must release the result with VertexDecl::Free.
  static VertexDecl* Format(std::vector<VertexDeclElement> elements) {
    return VertexDecl::Create(elements.data(), static_cast<uint16_t>(elements.size()), 0);
  }
  static VertexDeclElement Element(const char* kind, uint8_t type) {
    // With kAutoOffset the byte offset is filled in when the format is made. Position, Normal and
    // TexCoord0 of types 2, 2 and 19 end up at 0, 12 and 24.
    return VertexDeclElement{VertexDecl::SemanticId(kind), VertexDeclElement::kAutoOffset, type, 0};
  }
  static std::vector<float> Floats(const uint8_t* bytes, size_t count) {
    std::vector<float> values(count);
    // Copying avoids reading raw bytes through a float pointer. The caller must make sure that
    // count * 4 bytes can be read.
    memcpy(values.data(), bytes, count * sizeof(float));
    return values;
  }
};

TEST_F(PCDX11StreamsTest, AStaticBufferIsUploadedIntoItsStaticPoolRangeAtTheNextTakeOver) {
  // This buffer only takes up the start of the page: 200 vertices of 32 bytes are 6400 bytes, so
  // the next buffer gets a base vertex other than zero, 6400 / 32 = 200.
  PCDX11RenderVertexBuffer first(device_.get(), 32, 200, false);
  first.Commit();
  PCDX11RenderVertexBuffer second(device_.get(), 32, 2, false);
  EXPECT_TRUE(second.IsOpen()) << "a static buffer starts open";
  // Sixteen 4-byte values are 64 bytes, exactly the two 32-byte vertices the second buffer holds.
  const uint32_t vertices[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  second.Write(vertices, sizeof(vertices), 0);
  second.Write(vertices, 4, 64);  // past its 64 bytes: nothing
  second.Commit();
  EXPECT_FALSE(second.IsOpen());
  EXPECT_EQ(second.GetBaseVertex(), 200u) << "placed at page offset 6400";
  // Counted after both commits, so the two uploads expected below must come from the frame and not
  // from Commit. The first buffer counts too, although nothing was written to it.
  const uint32_t uploadsBefore = Calls(ContextOp::UpdateSubresource);
  BeginFrame();
  EndFrame();
  EXPECT_EQ(Calls(ContextOp::UpdateSubresource), uploadsBefore + 2);
  platform::d3d::Resource* page = second.GetD3DBuffer();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page, first.GetD3DBuffer()) << "one shared page";
  EXPECT_EQ(page->Buffer().usage, platform::d3d::kUsageDefault);
  EXPECT_EQ(memcmp(page->GetSubresource(0)->bytes.data() + 6400, vertices, sizeof(vertices)), 0);

  // Three 16-bit indices take 6 bytes. The start index is 0 although vertex data already fills the
  // start of its own page, so indices are placed separately from vertices.
  PCDX11RenderIndexBuffer indices(device_.get(), 3, false);
  const uint16_t triangle[3] = {0, 1, 2};
  indices.Write(triangle, sizeof(triangle), 0);
  indices.Commit();
  EXPECT_EQ(indices.GetByteSize(), 6u);
  EXPECT_EQ(indices.GetStartIndex(), 0u);
  auto dropped = std::make_unique<PCDX11RenderIndexBuffer>(device_.get(), 3, false);
  dropped->Commit();
  // Destroying a committed buffer before the frame must cancel its pending upload, or the frame
  // would upload for an object that is gone. Two index buffers were committed, yet only one upload
  // is expected.
  dropped.reset();  // its upload is taken out
  const uint32_t uploads = Calls(ContextOp::UpdateSubresource);
  BeginFrame();
  EndFrame();
  EXPECT_EQ(Calls(ContextOp::UpdateSubresource), uploads + 1) << "only the live buffer's";
}

TEST_F(PCDX11StreamsTest, ADynamicBufferWrittenUnopenedOpensItselfOnlyInItsFirstFrame) {
  PCDX11RenderVertexBuffer sprites(device_.get(), 16, 4, true);
  EXPECT_FALSE(sprites.IsOpen());
  EXPECT_EQ(sprites.GetData(), nullptr) << "no block of its own";
  BeginFrame();
  // Sixteen floats are 64 bytes, the full size of four 16-byte vertices.
  const float corners[16] = {0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1};
  // The buffer has never been opened, so this write opens it and gives it space in the dynamic
  // pool's page for the current frame.
  sprites.Write(corners, sizeof(corners), 0);
  EXPECT_TRUE(sprites.IsOpen());
  EXPECT_EQ(sprites.GetOpenFrame(), device_->GetFrameIndex());
  platform::d3d::Resource* page = sprites.GetD3DBuffer();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page, device_->GetDynamicVertexPool()->GetPage(0));
  // The base vertex counts in strides, so base * 16 is the byte offset at which the page is read
  // back after the frame.
  const uint32_t base = sprites.GetBaseVertex();
  sprites.Commit();
  EXPECT_FALSE(sprites.IsOpen());
  EndFrame();
  EXPECT_EQ(Floats(page->GetSubresource(0)->bytes.data() + base * 16, 16),
            std::vector<float>(corners, corners + 16))
      << "the dirty page was uploaded at the take-over";

  BeginFrame();
  const float other[16] = {};
  // Fetched before the write, so the check below looks at the very place where the first frame's
  // corners lie.
  const uint8_t* lastFrame = static_cast<uint8_t*>(sprites.GetData());
  // Having been opened in an earlier frame, the buffer stays closed and the write is dropped. The
  // data is all zeros, so had it got through, the ones in the corners would be gone.
  sprites.Write(other, sizeof(other), 0);
  EXPECT_FALSE(sprites.IsOpen()) << "not opened again by a write";
  EXPECT_EQ(Floats(lastFrame, 16), std::vector<float>(corners, corners + 16)) << "last frame's space is untouched";
  // After its first frame the buffer needs an explicit Open before it takes data again. GetData is
  // then asked anew and lastFrame is not reused.
  sprites.Open();
  sprites.Write(other, sizeof(other), 0);
  EXPECT_EQ(Floats(static_cast<uint8_t*>(sprites.GetData()), 16), std::vector<float>(other, other + 16));
  EndFrame();
}

TEST_F(PCDX11StreamsTest, VertexTypesAndUsageCodesHaveTheirFormatsAndSemantics) {
  // The position in this table is the vertex type and the value is the expected format number:
  // type 2 gives 6, type 1 gives 16 and type 19 gives 37. The declaration tests below rely on
  // these same pairs.
  const uint32_t formats[] = {41, 16, 6, 2, 28, 28, 28, 28, 30, 38, 14, 28, 37, 13, 35, 11, 25, 24, 0, 37, 13, 0};
  for (uint8_t type = 0; type < std::size(formats); ++type) {
    EXPECT_EQ(VertexFormatToDxgi(type), formats[type]) << int{type};
  }
  struct Case {
    uint16_t usage;
    const char* name;
    uint32_t index;
  };
  // Texture coordinate codes run on from 9, with the semantic index as the distance from it: 9
  // gives index 0 and 16 gives 7. The second colour and second normal have codes of their own, 8
  // and 17.
  for (const Case& test : {Case{1, "POSITION", 0}, Case{3, "BLENDINDICES", 0}, Case{8, "COLOR", 1},
                           Case{9, "TEXCOORD", 0}, Case{16, "TEXCOORD", 7}, Case{17, "NORMAL", 1}}) {
    const InputSemantic semantic = SetSemantic(test.usage);
    ASSERT_NE(semantic.name, nullptr) << test.usage;
    EXPECT_STREQ(semantic.name, test.name) << test.usage;
    EXPECT_EQ(semantic.index, test.index) << test.usage;
  }
  // Codes just outside 1 to 17 give a null name and not some fallback semantic. A declaration with
  // such an input gets no layout, as the Fog test shows.
  EXPECT_EQ(SetSemantic(0).name, nullptr);
  EXPECT_EQ(SetSemantic(18).name, nullptr);
}

TEST_F(PCDX11StreamsTest, AnInputTheFormatLacksIsFedItsDefaultFromInputSlotOne) {
  VertexDecl* format = Format({Element("Position", 2), Element("Normal", 2), Element("TexCoord0", 19)});
  // The shader reads COLOR and TEXCOORD1, which the format lacks. The signature has no
  // alternatives for them, so both must come from the default values.
  const std::vector<uint8_t> shader =
      VertexShader({{"POSITION", 0}, {"NORMAL", 0}, {"TEXCOORD", 0}, {"COLOR", 0}, {"TEXCOORD", 1}});
  StreamRequestDecl* signature = Signature({{"Position", 1, -1, 0, {}},
                                            {"Normal", 4, -1, 0, {}},
                                            {"TexCoord0", 9, -1, 0, {}},
                                            {"Color", 7, -1, 0, {1, 0.5f, 0.25f, 1}},
                                            {"TexCoord1", 10, -1, 0, {3, 4, 0, 0}},
                                            {"InstanceId", 18, -1, 0x04, {}}},
                                           0x1234);
  const ShaderBytecode code = Code(shader);
  PCDX11StreamDecl* decl = device_->GetStreamDeclCache()->GetForShader(format, signature, &code);
  ASSERT_NE(decl, nullptr);
  const PCDX11StreamDeclParts& parts = decl->Parts();
  // The format's hash fills the high 32 bits and the signature's the low 32. The addition cannot
  // carry, because the shifted value has an empty low half.
  EXPECT_EQ(parts.key, (uint64_t{format->hashLow} << 32) + 0x1234);
  ASSERT_EQ(parts.elementCount, 5u) << "the input not fed from vertex data has no element";
  struct Expected {
    const char* name;
    uint32_t index, format, slot, offset, slotClass, stepRate;
  };
  // Elements found in the format keep its offsets in slot 0. Defaults are packed into slot 1 in
  // signature order at 16 bytes each, so COLOR lands at 0 and TEXCOORD1 at 16, and they advance
  // per instance so that all vertices of an instance read the same row.
  const Expected expected[] = {{"POSITION", 0, 6, 0, 0, kPerVertexData, 0},
                               {"NORMAL", 0, 6, 0, 12, kPerVertexData, 0},
                               {"TEXCOORD", 0, 37, 0, 24, kPerVertexData, 0},
                               {"COLOR", 0, 2, 1, 0, kPerInstanceData, 1},
                               {"TEXCOORD", 1, 2, 1, 16, kPerInstanceData, 1}};
  for (uint32_t i = 0; i < 5; ++i) {
    const PCDX11InputElementDesc& element = parts.elements[i];
    EXPECT_STREQ(element.semanticName, expected[i].name) << i;
    EXPECT_EQ(element.semanticIndex, expected[i].index) << i;
    EXPECT_EQ(element.format, expected[i].format) << i;
    EXPECT_EQ(element.inputSlot, expected[i].slot) << i;
    EXPECT_EQ(element.alignedByteOffset, expected[i].offset) << i;
    EXPECT_EQ(element.inputSlotClass, expected[i].slotClass) << i;
    EXPECT_EQ(element.instanceDataStepRate, expected[i].stepRate) << i;
  }
  // The first scale belongs to TexCoord0, whose type 19 is packed. With the float type 1 in the
  // next test the same scale is 1.
  EXPECT_EQ(std::vector<float>(parts.texcoordScale, parts.texcoordScale + 4),
            (std::vector<float>{kPackedTexcoordScale, 1.0f, 0.0f, 0.0f}));
  EXPECT_EQ(std::vector<float>(parts.normalDecode, parts.normalDecode + 4), (std::vector<float>{1, 0, 0, 0}))
      << "three-float normals";
  ASSERT_NE(decl->GetInputLayout(), nullptr);
  EXPECT_EQ(decl->GetInputLayout()->Elements().size(), 5u);

  const PCDX11SimpleStaticVertexBuffer* defaults = decl->GetDefaultsBuffer();
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(defaults->GetStride(), 32u);
  const platform::d3d::Resource* buffer = defaults->GetD3DBuffer();
  // With a step rate of 1, instance n reads row n, so a single row would serve only the first
  // instance. Two 16-byte defaults make a 32-byte row, and twelve identical rows make 384 bytes.
  ASSERT_EQ(buffer->Buffer().byteWidth, 32u * 12u) << "one row per instance of up to 12";
  const std::vector<float> row{1, 0.5f, 0.25f, 1, 3, 4, 0, 0};
  for (uint32_t instance = 0; instance < 12; ++instance) {
    EXPECT_EQ(Floats(buffer->GetSubresource(0)->bytes.data() + instance * 32, 8), row) << instance;
  }
  platform::d3d::Resource* constants = parts.defaultsConstants->GetBuffer();
  ASSERT_NE(constants, nullptr);
  EXPECT_EQ(Floats(constants->GetSubresource(0)->bytes.data(), 8),
            (std::vector<float>{1, 0, 0, 0, kPackedTexcoordScale, 1, 0, 0}))
      << "register 0 the normal decode, register 1 the scales";
  StreamRequestDecl::Free(signature);
  VertexDecl::Free(format);
}

TEST_F(PCDX11StreamsTest, AnAbsentInputFollowsItsAlternativesAndOtherNormalsDecodeAsPacked) {
  VertexDecl* format = Format({Element("Position", 2), Element("Normal", 13), Element("TexCoord1", 1)});
  const std::vector<uint8_t> shader = VertexShader({{"POSITION", 0}, {"NORMAL", 0}, {"TEXCOORD", 0}});
  // TexCoord0 is absent and points to entry 3; TexCoord2 is absent too and points to entry 4;
  // TexCoord1 is in the format, so the search stops there before its link back to 2 matters.
  // Entries 3 and 4 carry flag 0x04 and add no elements, which leaves three.
  StreamRequestDecl* signature = Signature({{"Position", 1, -1, 0, {}},
                                            {"Normal", 4, -1, 0, {}},
                                            {"TexCoord0", 9, 3, 0, {}},
                                            {"TexCoord2", 0, 4, 0x04, {}},
                                            {"TexCoord1", 0, 2, 0x04, {}}},  // loops back to 2
                                           7);
  const ShaderBytecode code = Code(shader);
  PCDX11StreamDecl* decl = device_->GetStreamDeclCache()->GetForShader(format, signature, &code);
  const PCDX11StreamDeclParts& parts = decl->Parts();
  ASSERT_EQ(parts.elementCount, 3u);
  EXPECT_EQ(parts.elements[2].inputSlot, 0u) << "fed by the alternative's element";
  EXPECT_EQ(parts.elements[2].alignedByteOffset, format->Elements()[format->FindElement(
                                                     VertexDecl::SemanticId("TexCoord1"))].offset);
  // The element keeps the place of TexCoord0 in the signature but takes the format of the data
  // that feeds it: TexCoord1 has type 1, which maps to 16.
  EXPECT_EQ(parts.elements[2].format, 16u);
  EXPECT_EQ(parts.texcoordScale[0], 1.0f);
  // Read as scale and bias, 2 and -1 take a stored 0 to -1 and a stored 1 to 1. The three-float
  // normals of the previous test have 1 and 0, which changes nothing.
  EXPECT_EQ(std::vector<float>(parts.normalDecode, parts.normalDecode + 4), (std::vector<float>{2, -1, 0, 0}));
  EXPECT_EQ(decl->GetDefaultsBuffer(), nullptr) << "every input is in the format";

  VertexDecl* missing = Format({Element("Position", 2)});
  // Normal points to entry 2 and Binormal back to entry 1, and neither is in the format. The
  // search has to notice the circle and fall back to the default value; otherwise this call would
  // never return.
  StreamRequestDecl* looping = Signature({{"Position", 1, -1, 0, {}}, {"Normal", 4, 2, 0, {}},
                                          {"Binormal", 5, 1, 0x04, {}}},
                                         8);
  const std::vector<uint8_t> twoInputs = VertexShader({{"POSITION", 0}, {"NORMAL", 0}});
  const ShaderBytecode twoCode = Code(twoInputs);
  PCDX11StreamDecl* fed = device_->GetStreamDeclCache()->GetForShader(missing, looping, &twoCode);
  ASSERT_EQ(fed->Parts().elementCount, 2u) << "a looping chain ends";
  EXPECT_EQ(fed->Parts().elements[1].inputSlot, kDefaultsInputSlot);
  for (StreamRequestDecl* list : {signature, looping}) StreamRequestDecl::Free(list);
  for (VertexDecl* decl : {format, missing}) VertexDecl::Free(decl);
}

TEST_F(PCDX11StreamsTest, EqualFormatsAndSignaturesShareADeclarationAndEqualScalesShareConstants) {
  VertexDecl* format = Format({Element("Position", 2), Element("TexCoord0", 1)});
  // A separate object with the same elements as format. It must hash the same, since sharing rests
  // on the hash and not on the pointer.
  VertexDecl* twin = Format({Element("Position", 2), Element("TexCoord0", 1)});
  VertexDecl* packed = Format({Element("Position", 2), Element("TexCoord0", 20)});
  const std::vector<uint8_t> shader = VertexShader({{"POSITION", 0}, {"TEXCOORD", 0}});
  StreamRequestDecl* signature = Signature({{"Position", 1, -1, 0, {}}, {"TexCoord0", 9, -1, 0, {}}}, 99);
  StreamRequestDecl* other = Signature({{"Position", 1, -1, 0, {}}, {"TexCoord0", 9, -1, 0, {}}}, 100);
  const ShaderBytecode code = Code(shader);
  StreamDeclCache* cache = device_->GetStreamDeclCache();
  PCDX11StreamDecl* decl = cache->GetForShader(format, signature, &code);
  EXPECT_EQ(cache->GetForShader(twin, signature, &code), decl) << "same format hash, same shader";
  // The entries are the same but the hash is 100 and not 99, so the key differs and a new
  // declaration is made. Its constants are still shared, as they depend only on the scales and the
  // normal decode.
  PCDX11StreamDecl* second = cache->GetForShader(format, other, &code);
  EXPECT_NE(second, decl);
  EXPECT_EQ(second->Parts().defaultsConstants, decl->Parts().defaultsConstants) << "equal scales and decode";
  // Type 20 changes the texture coordinate scale, so this declaration needs constants of its own.
  // That makes three declarations over two constant buffers.
  PCDX11StreamDecl* third = cache->GetForShader(packed, signature, &code);
  EXPECT_NE(third->Parts().defaultsConstants, decl->Parts().defaultsConstants);
  EXPECT_EQ(cache->GetDeclCount(), 3u);
  EXPECT_EQ(cache->GetDefaultsBufferCount(), 2u);
  // The declaration pointers taken above must not be used after this; only the counts are read.
  cache->Destroy();
  EXPECT_EQ(cache->GetDeclCount(), 0u);
  EXPECT_EQ(cache->GetDefaultsBufferCount(), 0u);
  for (StreamRequestDecl* list : {signature, other}) StreamRequestDecl::Free(list);
  for (VertexDecl* decl : {format, twin, packed}) VertexDecl::Free(decl);
}

TEST_F(PCDX11StreamsTest, ApplyBindsOnlyWhatChanged) {
  VertexDecl* format = Format({Element("Position", 2)});
  const std::vector<uint8_t> shader = VertexShader({{"POSITION", 0}, {"COLOR", 0}});
  StreamRequestDecl* signature = Signature({{"Position", 1, -1, 0, {}}, {"Color", 7, -1, 0, {1, 1, 1, 1}}}, 5);
  const ShaderBytecode code = Code(shader);
  PCDX11StreamDecl* decl = device_->GetStreamDeclCache()->GetForShader(format, signature, &code);
  // Making the declaration may itself log calls, so the log is emptied to leave only what Apply
  // does.
  Context()->ClearLog();
  decl->Apply(manager_->GetStateManager());
  // The second call must add nothing: the state manager already holds the same layout, vertex
  // buffer and constants, so the log stays at three entries.
  decl->Apply(manager_->GetStateManager());
  const std::vector<ContextCall> log = Context()->GetLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].op, ContextOp::SetInputLayout);
  EXPECT_EQ(log[0].object, decl->GetInputLayout());
  EXPECT_EQ(log[1].op, ContextOp::SetVertexBuffer);
  EXPECT_EQ(log[1].args[0], kDefaultsInputSlot);
  // The stride of the defaults: one absent input, Color, at 16 bytes.
  EXPECT_EQ(log[1].args[1], 16u);
  EXPECT_EQ(log[2].op, ContextOp::SetConstantBuffer);
  EXPECT_EQ(log[2].args[0], static_cast<uint32_t>(platform::d3d::ShaderStage::Vertex));
  EXPECT_EQ(log[2].args[1], kDefaultsConstantSlot);
  EXPECT_EQ(log[2].object, decl->Parts().defaultsConstants->GetBuffer());
  StreamRequestDecl::Free(signature);
  VertexDecl::Free(format);
}

TEST_F(PCDX11StreamsTest, AnInputWithoutASemanticMakesNoLayoutAndApplySetsNone) {
  VertexDecl* format = Format({Element("Position", 2)});
  const std::vector<uint8_t> shader = VertexShader({{"POSITION", 0}});
  // Usage code 30 has no semantic, so Fog gets an element with a null name.
  StreamRequestDecl* signature = Signature({{"Position", 1, -1, 0, {}}, {"Fog", 30, -1, 0, {}}}, 3);
  const ShaderBytecode code = Code(shader);
  // Taken before the declaration is made, to show that creating a layout is not even attempted, as
  // opposed to attempted and failed.
  const uint32_t layouts = manager_->GetDevice()->GetCreationCount(platform::d3d::CallKind::CreateInputLayout);
  PCDX11StreamDecl* decl = device_->GetStreamDeclCache()->GetForShader(format, signature, &code);
  EXPECT_EQ(decl->Parts().elements[1].semanticName, nullptr);
  EXPECT_EQ(decl->GetInputLayout(), nullptr);
  EXPECT_EQ(manager_->GetDevice()->GetCreationCount(platform::d3d::CallKind::CreateInputLayout), layouts);
  Context()->ClearLog();
  decl->Apply(manager_->GetStateManager());
  // Without a layout Apply leaves the current one bound and does not set null.
  EXPECT_EQ(Calls(ContextOp::SetInputLayout), 0u);
  StreamRequestDecl::Free(signature);
  VertexDecl::Free(format);
}

TEST_F(PCDX11StreamsTest, AFormatAloneNamesItsElementsByKind) {
  VertexDecl* format = Format({Element("Position", 2), Element("Color1", 4), Element("Thickness", 0),
                               Element("TexCoord2", 1), Element("InvMass", 0)});
  const std::vector<uint8_t> shader = VertexShader({{"POSITION", 0}});
  const ShaderBytecode code = Code(shader);
  PCDX11StreamDecl* decl = device_->GetStreamDeclCache()->GetForFormat(format, &code);
  // No signature takes part, so the low half of the key is zero.
  EXPECT_EQ(decl->GetKey(), uint64_t{format->hashLow} << 32);
  ASSERT_EQ(decl->Parts().elementCount, 5u);
  std::vector<std::string> extras;
  for (uint32_t i = 0; i < 5; ++i) {
    // Elements are recognised by their kind and not by their place in the list above, so the
    // checks hold whatever order the format stores them in.
    const VertexDeclElement& vertex = format->Elements()[i];
    const PCDX11InputElementDesc& element = decl->Parts().elements[i];
    const std::string name = std::string(element.semanticName) + std::to_string(element.semanticIndex);
    EXPECT_EQ(element.alignedByteOffset, vertex.offset);
    EXPECT_EQ(element.format, VertexFormatToDxgi(vertex.type));
    EXPECT_EQ(element.inputSlot, 0u);
    if (vertex.semantic == VertexDecl::SemanticId("Position")) {
      EXPECT_EQ(name, "POSITION0");
    } else if (vertex.semantic == VertexDecl::SemanticId("Color1")) {
      EXPECT_EQ(name, "COLOR1");
    } else if (vertex.semantic == VertexDecl::SemanticId("TexCoord2")) {
      EXPECT_EQ(name, "TEXCOORD2");
    } else {
      // Thickness and InvMass have no semantic of their own and take texture coordinate indices
      // from 4 upwards, clear of the TEXCOORD2 that the format also uses.
      extras.push_back(name);
    }
  }
  EXPECT_EQ(extras, (std::vector<std::string>{"TEXCOORD4", "TEXCOORD5"})) << "other kinds in order of appearance";
  VertexDecl::Free(format);
}

}  // namespace
}  // namespace zyn
