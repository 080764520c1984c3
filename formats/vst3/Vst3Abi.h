// The VST3 binary interface as the plug-ins and the velda host speak it, declared from the published
// description of its ABI: COM-style interfaces (a table of virtual functions behind each interface
// pointer, FUnknown's three entries first, single inheritance), 16-byte interface ids, the
// system's calling convention (stdcall on Windows), records with their natural alignment (at most
// 8 bytes, as the 8-byte packing of the Windows build gives too). Only what the two sides use.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef _WIN32
// Every interface method and the factory entry function carry this, so both binaries pass
// arguments the same way; off Windows the default convention is used.
#define VELDA_VST3_API __stdcall
#else
#define VELDA_VST3_API
#endif

namespace velda::vst3 {

using tresult = int32_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;
using TBool = uint8_t;
using char16 = char16_t;
using String128 = char16[128];
using FIDString = const char*;
using TUID = char[16];
using ParamID = uint32;
using ParamValue = double;
using UnitID = int32;
using ProgramListID = int32;
using SpeakerArrangement = uint64;
using MediaType = int32;
using BusDirection = int32;

// Result codes: COM's HRESULTs on Windows, small numbers elsewhere.
#ifdef _WIN32
inline constexpr tresult kNoInterface = (tresult)0x80004002L;
// These have the high bit set, so as an int32 tresult each Windows failure code is negative, while
// kResultOk and kResultFalse stay 0 and 1.
inline constexpr tresult kInvalidArgument = (tresult)0x80070057L;
inline constexpr tresult kNotImplemented = (tresult)0x80004001L;
inline constexpr tresult kInternalError = (tresult)0x80004005L;
inline constexpr tresult kNotInitialized = (tresult)0x8000FFFFL;
inline constexpr tresult kOutOfMemory = (tresult)0x8007000EL;
#else
// Here only kNoInterface is negative and the other failures are small positives like kResultFalse,
// so results are told apart by the named constants, not by sign.
inline constexpr tresult kNoInterface = -1;
inline constexpr tresult kInvalidArgument = 2;
inline constexpr tresult kNotImplemented = 3;
inline constexpr tresult kInternalError = 4;
inline constexpr tresult kNotInitialized = 5;
inline constexpr tresult kOutOfMemory = 6;
#endif
inline constexpr tresult kResultOk = 0;
// kResultTrue equals kResultOk, so a "yes" answer cannot be told from plain success; kResultFalse
// is the "no".
inline constexpr tresult kResultTrue = 0;
inline constexpr tresult kResultFalse = 1;

// An interface or class id written as four 32-bit words. On Windows the bytes follow the GUID
// layout (first word, then two 16-bit halves, little-endian; the rest in order); elsewhere all
// four words are stored most significant byte first.
struct Uid {
    // Kept as raw bytes so it can be compared directly with the 16-byte TUID the other binary
    // passes.
    char bytes[16];
    // A null pointer matches nothing, so a query without an id falls through every test.
    bool matches(const void* other) const { return other && std::memcmp(bytes, other, 16) == 0; }
};

// constexpr, so every id below is laid out at compile time. Example: w1 = 0x11223344 and w2 =
// 0x55667788 give bytes 11 22 33 44 55 66 77 88 off Windows, and 44 33 22 11 66 55 88 77 on
// Windows; words three and four are stored alike on both.
constexpr Uid makeUid(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4)
{
    Uid id{};
    const uint32_t words[4] = {w1, w2, w3, w4};
    for (int w = 0; w < 4; ++w)
        for (int b = 0; b < 4; ++b) id.bytes[w * 4 + b] = (char)(uint8_t)(words[w] >> (24 - 8 * b));
#ifdef _WIN32
    // w1 goes in least significant byte first, then w2's high half and its low half, each half
    // also least significant byte first.
    id.bytes[0] = (char)(uint8_t)w1;
    id.bytes[1] = (char)(uint8_t)(w1 >> 8);
    id.bytes[2] = (char)(uint8_t)(w1 >> 16);
    id.bytes[3] = (char)(uint8_t)(w1 >> 24);
    id.bytes[4] = (char)(uint8_t)(w2 >> 16);
    id.bytes[5] = (char)(uint8_t)(w2 >> 24);
    id.bytes[6] = (char)(uint8_t)w2;
    id.bytes[7] = (char)(uint8_t)(w2 >> 8);
#endif
    return id;
}

// The four words of an id, as makeUid took them.
inline void uidWords(const Uid& id, uint32_t words[4])
{
    // Each char goes through uint8_t first, so a signed char 0x88 becomes 0x88 and not 0xFFFFFF88,
    // which would spill into the upper bytes when shifted and or-ed.
    const auto byte = [&](int i) { return (uint32_t)(uint8_t)id.bytes[i]; };
    for (int w = 0; w < 4; ++w)
        words[w] = byte(4 * w) << 24 | byte(4 * w + 1) << 16 | byte(4 * w + 2) << 8 | byte(4 * w + 3);
#ifdef _WIN32
    // Undoes makeUid's Windows layout: bytes 44 33 22 11 66 55 88 77 give back 0x11223344 and
    // 0x55667788.
    words[0] = byte(3) << 24 | byte(2) << 16 | byte(1) << 8 | byte(0);
    words[1] = byte(5) << 24 | byte(4) << 16 | byte(7) << 8 | byte(6);
#endif
}

// Interface ids (checked against third-party plug-ins and hosts built with the official headers).
inline constexpr Uid kFUnknownIid = makeUid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
// Like every id here it is built through makeUid, so one constant takes the byte order of the
// platform it is compiled for.
inline constexpr Uid kIPluginBaseIid = makeUid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
inline constexpr Uid kIPluginFactoryIid = makeUid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
inline constexpr Uid kIPluginFactory2Iid = makeUid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
inline constexpr Uid kIPluginFactory3Iid = makeUid(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
inline constexpr Uid kIComponentIid = makeUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
inline constexpr Uid kIAudioProcessorIid = makeUid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
inline constexpr Uid kIProcessContextRequirementsIid = makeUid(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);
inline constexpr Uid kIEditControllerIid = makeUid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
inline constexpr Uid kIConnectionPointIid = makeUid(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
inline constexpr Uid kIUnitInfoIid = makeUid(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
inline constexpr Uid kIComponentHandlerIid = makeUid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
inline constexpr Uid kIHostApplicationIid = makeUid(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
inline constexpr Uid kIBStreamIid = makeUid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
inline constexpr Uid kIParamValueQueueIid = makeUid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
inline constexpr Uid kIParameterChangesIid = makeUid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
inline constexpr Uid kIPlugViewIid = makeUid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
inline constexpr Uid kIPlugFrameIid = makeUid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
inline constexpr Uid kIPlugViewContentScaleSupportIid = makeUid(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);
inline constexpr Uid kIRunLoopIid = makeUid(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
inline constexpr Uid kITimerHandlerIid = makeUid(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
// Not present in the binaries checked: only answered when a host asks the view for it.
inline constexpr Uid kIEventHandlerIid = makeUid(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);

// The order of declarations is the binary contract: every table begins with these three slots, and
// each derived interface appends its own after its base's. A virtual destructor or any reordering
// would shift every later slot the other binary calls.
class FUnknown {
public:
    // Vst3Effect's version stores the interface pointer in *object, or null on failure, and adds
    // one reference on success that the caller must release.
    virtual tresult VELDA_VST3_API queryInterface(const TUID iid, void** object) = 0;
    // Both return the count after the change; Vst3Effect deletes itself when release brings it to
    // zero.
    virtual uint32 VELDA_VST3_API addRef() = 0;
    virtual uint32 VELDA_VST3_API release() = 0;
};

// ---- Factory ----
struct PFactoryInfo {
    enum { kClassesDiscardable = 1, kUnicode = 16 };
    char vendor[64];
    char url[256];
    char email[128];
    int32 flags;
};

// The largest int32, used as cardinality for a class with no limit on instances.
inline constexpr int32 kManyInstances = 0x7FFFFFFF;

struct PClassInfo {
    char cid[16];
    int32 cardinality;
    char category[32];
    char name[64];
};

// Repeats PClassInfo's four fields in the same order before adding text fields, so both records
// begin alike.
struct PClassInfo2 {
    char cid[16];
    int32 cardinality;
    char category[32];
    char name[64];
    uint32 classFlags;
    char subCategories[128];
    char vendor[64];
    char version[64];
    char sdkVersion[64];
};

class IPluginFactory : public FUnknown {
public:
    virtual tresult VELDA_VST3_API getFactoryInfo(PFactoryInfo* info) = 0;
    virtual int32 VELDA_VST3_API countClasses() = 0;
    virtual tresult VELDA_VST3_API getClassInfo(int32 index, PClassInfo* info) = 0;
    virtual tresult VELDA_VST3_API createInstance(FIDString cid, FIDString iid, void** object) = 0;
};

// Its one method takes the slot after createInstance, so an IPluginFactory2 pointer still works
// where an IPluginFactory is expected.
class IPluginFactory2 : public IPluginFactory {
public:
    virtual tresult VELDA_VST3_API getClassInfo2(int32 index, PClassInfo2* info) = 0;
};

class IPluginBase : public FUnknown {
public:
    // Vst3Effect keeps only the first non-null context it gets and holds a reference to it.
    virtual tresult VELDA_VST3_API initialize(FUnknown* context) = 0;
    virtual tresult VELDA_VST3_API terminate() = 0;
};

// ---- Host side ----
class IHostApplication : public FUnknown {
public:
    // The array parameter decays to char16*, so the caller supplies the 128-element buffer.
    virtual tresult VELDA_VST3_API getName(String128 name) = 0;
    virtual tresult VELDA_VST3_API createInstance(TUID cid, TUID iid, void** object) = 0;
};

// Bits that may be or-ed together; Vst3Effect collects them in pendingRestarts when it cannot call
// restartComponent at once.
enum RestartFlags : int32 { kParamValuesChanged = 1 << 2, kLatencyChanged = 1 << 3 };

class IComponentHandler : public FUnknown {
public:
    // Vst3Effect forwards the effect's own begin, edit and end callbacks here, and performEdit
    // receives the value already converted with hostValue.
    virtual tresult VELDA_VST3_API beginEdit(ParamID id) = 0;
    virtual tresult VELDA_VST3_API performEdit(ParamID id, ParamValue valueNormalized) = 0;
    virtual tresult VELDA_VST3_API endEdit(ParamID id) = 0;
    virtual tresult VELDA_VST3_API restartComponent(int32 flags) = 0;
};

// The origin of seek's pos: start, current position, end.
enum { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };

class IBStream : public FUnknown {
public:
    // The count actually moved comes back through the last argument and can be less than numBytes.
    virtual tresult VELDA_VST3_API read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
    virtual tresult VELDA_VST3_API write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
    virtual tresult VELDA_VST3_API seek(int64 pos, int32 mode, int64* result) = 0;
    virtual tresult VELDA_VST3_API tell(int64* pos) = 0;
};

// ---- Component and processing ----
enum MediaTypes : int32 { kAudio = 0, kEvent = 1 };
enum BusDirections : int32 { kInput = 0, kOutput = 1 };
enum BusTypes : int32 { kMain = 0, kAux = 1 };
enum BusFlags : uint32 { kDefaultActive = 1 };
// Picks which member of AudioBusBuffers' union holds the channel pointers: float or double.
enum SymbolicSampleSizes : int32 { kSample32 = 0, kSample64 = 1 };
enum ProcessModes : int32 { kRealtime = 0, kPrefetch = 1, kOffline = 2 };
inline constexpr SpeakerArrangement kSpeakerArrMono = 1ull << 19;
inline constexpr SpeakerArrangement kSpeakerArrStereo = 3;

// 4+4+4+256+4+4 = 276 bytes, as checked below.
struct BusInfo {
    MediaType mediaType;
    BusDirection direction;
    int32 channelCount;
    String128 name;
    int32 busType;
    uint32 flags;
};

struct RoutingInfo {
    MediaType mediaType;
    int32 busIndex;
    int32 channel;
};

class IComponent : public IPluginBase {
public:
    // Vst3Effect answers kResultFalse, as its component also acts as the controller.
    virtual tresult VELDA_VST3_API getControllerClassId(TUID classId) = 0;
    virtual tresult VELDA_VST3_API setIoMode(int32 mode) = 0;
    virtual int32 VELDA_VST3_API getBusCount(MediaType type, BusDirection dir) = 0;
    virtual tresult VELDA_VST3_API getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) = 0;
    virtual tresult VELDA_VST3_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
    virtual tresult VELDA_VST3_API activateBus(MediaType type, BusDirection dir, int32 index, TBool state) = 0;
    // Vst3Effect resumes its effect on any non-zero byte and suspends it on zero.
    virtual tresult VELDA_VST3_API setActive(TBool state) = 0;
    virtual tresult VELDA_VST3_API setState(IBStream* state) = 0;
    virtual tresult VELDA_VST3_API getState(IBStream* state) = 0;
};

// Three int32s fill 12 bytes, so 4 bytes of padding put the double at offset 16 for a size of 24.
struct ProcessSetup {
    int32 processMode;
    int32 symbolicSampleSize;
    int32 maxSamplesPerBlock;
    double sampleRate;
};

// 4 bytes of padding follow numChannels so silenceFlags sits at 8 and the union at 16.
struct AudioBusBuffers {
    int32 numChannels;
    uint64 silenceFlags;
    // Only one member is meaningful, chosen by the symbolicSampleSize of the enclosing
    // ProcessData.
    union {
        float** channelBuffers32;
        double** channelBuffers64;
    };
};

// One parameter's changes in a block, as points of sample offset and value.
class IParamValueQueue : public FUnknown {
public:
    virtual ParamID VELDA_VST3_API getParameterId() = 0;
    virtual int32 VELDA_VST3_API getPointCount() = 0;
    virtual tresult VELDA_VST3_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
    virtual tresult VELDA_VST3_API addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;
};

class IParameterChanges : public FUnknown {
public:
    virtual int32 VELDA_VST3_API getParameterCount() = 0;
    virtual IParamValueQueue* VELDA_VST3_API getParameterData(int32 index) = 0;
    virtual IParamValueQueue* VELDA_VST3_API addParameterData(const ParamID& id, int32& index) = 0;
};

// Five int32s take 20 bytes; with 8-byte pointers, 4 bytes of padding put inputs at 24 and seven
// pointers end at 80.
struct ProcessData {
    int32 processMode;
    int32 symbolicSampleSize;
    int32 numSamples;
    int32 numInputs;
    int32 numOutputs;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges;
    // Kept opaque: only their pointer size matters here, to hold processContext at offset 72.
    FUnknown* inputEvents;
    FUnknown* outputEvents;
    void* processContext;
};

// Follows FUnknown directly, not IPluginBase, so its table has no initialize or terminate.
class IAudioProcessor : public FUnknown {
public:
    virtual tresult VELDA_VST3_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                      SpeakerArrangement* outputs, int32 numOuts) = 0;
    virtual tresult VELDA_VST3_API getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) = 0;
    virtual tresult VELDA_VST3_API canProcessSampleSize(int32 symbolicSampleSize) = 0;
    virtual uint32 VELDA_VST3_API getLatencySamples() = 0;
    virtual tresult VELDA_VST3_API setupProcessing(ProcessSetup& setup) = 0;
    virtual tresult VELDA_VST3_API setProcessing(TBool state) = 0;
    virtual tresult VELDA_VST3_API process(ProcessData& data) = 0;
    virtual uint32 VELDA_VST3_API getTailSamples() = 0;
};

class IProcessContextRequirements : public FUnknown {
public:
    virtual uint32 VELDA_VST3_API getProcessContextRequirements() = 0;
};

// ---- Controller ----
struct ParameterInfo {
    // Bits or-ed into flags; the controller uses kCanAutomate, kIsList, kIsHidden,
    // kIsProgramChange and kIsBypass.
    enum Flags : int32 {
        kCanAutomate = 1,
        kIsReadOnly = 2,
        kIsList = 8,
        kIsHidden = 16,
        kIsProgramChange = 1 << 15,
        kIsBypass = 1 << 16
    };
    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    int32 stepCount;
    // 4 + 3×256 puts stepCount at 772 and this double at 776, already 8-aligned, so no padding;
    // unitId and flags follow at 784 and 788.
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    int32 flags;
};

// Declared ahead because createView returns it.
class IPlugView;

// Its setState and getState are table slots of their own, apart from IComponent's methods of the
// same names.
class IEditController : public IPluginBase {
public:
    virtual tresult VELDA_VST3_API setComponentState(IBStream* state) = 0;
    virtual tresult VELDA_VST3_API setState(IBStream* state) = 0;
    virtual tresult VELDA_VST3_API getState(IBStream* state) = 0;
    virtual int32 VELDA_VST3_API getParameterCount() = 0;
    virtual tresult VELDA_VST3_API getParameterInfo(int32 index, ParameterInfo& info) = 0;
    virtual tresult VELDA_VST3_API getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) = 0;
    virtual tresult VELDA_VST3_API getParamValueByString(ParamID id, char16* string, ParamValue& valueNormalized) = 0;
    virtual ParamValue VELDA_VST3_API normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
    virtual ParamValue VELDA_VST3_API plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
    virtual ParamValue VELDA_VST3_API getParamNormalized(ParamID id) = 0;
    virtual tresult VELDA_VST3_API setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult VELDA_VST3_API setComponentHandler(IComponentHandler* handler) = 0;
    // Vst3Effect answers only for the name "editor", and only while no view is open.
    virtual IPlugView* VELDA_VST3_API createView(FIDString name) = 0;
};

class IConnectionPoint : public FUnknown {
public:
    virtual tresult VELDA_VST3_API connect(IConnectionPoint* other) = 0;
    virtual tresult VELDA_VST3_API disconnect(IConnectionPoint* other) = 0;
    virtual tresult VELDA_VST3_API notify(FUnknown* message) = 0;
};

inline constexpr UnitID kRootUnitId = 0;
// Marks the root unit as having no parent.
inline constexpr UnitID kNoParentUnitId = -1;
inline constexpr ProgramListID kNoProgramListId = -1;

// 4+4+256+4 = 268 bytes.
struct UnitInfo {
    UnitID id;
    UnitID parentUnitId;
    String128 name;
    ProgramListID programListId;
};

// 4+256+4 = 264 bytes.
struct ProgramListInfo {
    ProgramListID id;
    String128 name;
    int32 programCount;
};

class IUnitInfo : public FUnknown {
public:
    virtual int32 VELDA_VST3_API getUnitCount() = 0;
    virtual tresult VELDA_VST3_API getUnitInfo(int32 unitIndex, UnitInfo& info) = 0;
    virtual int32 VELDA_VST3_API getProgramListCount() = 0;
    virtual tresult VELDA_VST3_API getProgramListInfo(int32 listIndex, ProgramListInfo& info) = 0;
    virtual tresult VELDA_VST3_API getProgramName(ProgramListID listId, int32 programIndex, String128 name) = 0;
    virtual tresult VELDA_VST3_API getProgramInfo(ProgramListID listId, int32 programIndex, const char* attributeId,
                                                  String128 attributeValue) = 0;
    virtual tresult VELDA_VST3_API hasProgramPitchNames(ProgramListID listId, int32 programIndex) = 0;
    virtual tresult VELDA_VST3_API getProgramPitchName(ProgramListID listId, int32 programIndex, int16_t midiPitch,
                                                       String128 name) = 0;
    virtual UnitID VELDA_VST3_API getSelectedUnit() = 0;
    virtual tresult VELDA_VST3_API selectUnit(UnitID id) = 0;
    virtual tresult VELDA_VST3_API getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                                                UnitID& unitId) = 0;
    virtual tresult VELDA_VST3_API setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) = 0;
};

// ---- Editor view ----
inline constexpr const char* kPlatformTypeHWND = "HWND";
inline constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";

// Edges, not a size: width is right - left and height is bottom - top.
struct ViewRect {
    int32 left;
    int32 top;
    int32 right;
    int32 bottom;
};

class IPlugFrame;

class IPlugView : public FUnknown {
public:
    virtual tresult VELDA_VST3_API isPlatformTypeSupported(FIDString type) = 0;
    // parent is a native window handle of the kind named by type.
    virtual tresult VELDA_VST3_API attached(void* parent, FIDString type) = 0;
    virtual tresult VELDA_VST3_API removed() = 0;
    virtual tresult VELDA_VST3_API onWheel(float distance) = 0;
    virtual tresult VELDA_VST3_API onKeyDown(char16 key, int16_t keyCode, int16_t modifiers) = 0;
    virtual tresult VELDA_VST3_API onKeyUp(char16 key, int16_t keyCode, int16_t modifiers) = 0;
    virtual tresult VELDA_VST3_API getSize(ViewRect* size) = 0;
    virtual tresult VELDA_VST3_API onSize(ViewRect* newSize) = 0;
    virtual tresult VELDA_VST3_API onFocus(TBool state) = 0;
    // The frame is what the view calls resizeView on to ask the host for a new size.
    virtual tresult VELDA_VST3_API setFrame(IPlugFrame* frame) = 0;
    virtual tresult VELDA_VST3_API canResize() = 0;
    virtual tresult VELDA_VST3_API checkSizeConstraint(ViewRect* rect) = 0;
};

class IPlugFrame : public FUnknown {
public:
    virtual tresult VELDA_VST3_API resizeView(IPlugView* view, ViewRect* newSize) = 0;
};

class IPlugViewContentScaleSupport : public FUnknown {
public:
    virtual tresult VELDA_VST3_API setContentScaleFactor(float factor) = 0;
};

// The host's run loop on Linux, asked from the frame: the view has no thread of its own.
class IEventHandler : public FUnknown {
public:
    virtual void VELDA_VST3_API onFDIsSet(int fd) = 0;
};

class ITimerHandler : public FUnknown {
public:
    virtual void VELDA_VST3_API onTimer() = 0;
};

class IRunLoop : public FUnknown {
public:
    virtual tresult VELDA_VST3_API registerEventHandler(IEventHandler* handler, int fd) = 0;
    virtual tresult VELDA_VST3_API unregisterEventHandler(IEventHandler* handler) = 0;
    // The timer period is in milliseconds.
    virtual tresult VELDA_VST3_API registerTimer(ITimerHandler* handler, uint64 milliseconds) = 0;
    virtual tresult VELDA_VST3_API unregisterTimer(ITimerHandler* handler) = 0;
};

// The module's exported entry functions.
using GetFactoryProc = IPluginFactory*(VELDA_VST3_API*)();
using ModuleEntryProc = bool (*)(void*);
using ModuleExitProc = bool (*)();
using InitDllProc = bool (*)();
using ExitDllProc = bool (*)();

static_assert(sizeof(Uid) == 16);
// 64 + 256 + 128 + 4 = 452.
static_assert(sizeof(PFactoryInfo) == 452);
// 16 + 4 + 32 + 64 = 116.
static_assert(sizeof(PClassInfo) == 116);
// 116 + 4 + 128 + 64 + 64 + 64 = 440.
static_assert(sizeof(PClassInfo2) == 440);
static_assert(sizeof(BusInfo) == 276);
static_assert(sizeof(RoutingInfo) == 12);
static_assert(sizeof(ProcessSetup) == 24 && offsetof(ProcessSetup, sampleRate) == 16);
static_assert(sizeof(AudioBusBuffers) == 24 && offsetof(AudioBusBuffers, silenceFlags) == 8 &&
              offsetof(AudioBusBuffers, channelBuffers32) == 16);
// These offsets assume 8-byte pointers; with 4-byte pointers inputs would sit at 20 and the build
// would stop here.
static_assert(sizeof(ProcessData) == 80 && offsetof(ProcessData, inputs) == 24 &&
              offsetof(ProcessData, processContext) == 72);
static_assert(sizeof(ParameterInfo) == 792 && offsetof(ParameterInfo, stepCount) == 772 &&
              offsetof(ParameterInfo, defaultNormalizedValue) == 776 && offsetof(ParameterInfo, flags) == 788);
static_assert(sizeof(UnitInfo) == 268 && sizeof(ProgramListInfo) == 264);
static_assert(sizeof(ViewRect) == 16);
// So String128 is 256 bytes, as the record sizes above count it.
static_assert(sizeof(char16) == 2);

}  // namespace velda::vst3
