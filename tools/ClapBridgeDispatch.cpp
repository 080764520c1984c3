// The VST 2.4 dispatcher of a bridged CLAP plug-in: each opcode in CLAP's terms.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tools/ClapBridge.h"

using namespace vst;
using namespace clap;

namespace velda::tool {

namespace {

// Writes at most size-1 bytes plus a terminator: with size 9, "Frequency" becomes "Frequenc". A
// null target is ignored.
void copyText(void* target, const std::string& text, size_t size)
{
    if (!target) return;
    const size_t n = std::min(size - 1, text.size());
    std::memcpy(target, text.data(), n);
    static_cast<char*>(target)[n] = 0;
}

// features is a null-terminated array; matching is exact and case-sensitive.
bool hasFeature(const clap_plugin_descriptor_t* d, const char* feature)
{
    if (!d || !d->features) return false;
    for (const char* const* f = d->features; *f; ++f)
        if (*f && !std::strcmp(*f, feature)) return true;
    return false;
}

// A read cursor over borrowed bytes; at never passes size.
struct ByteReader {
    const uint8_t* data;
    size_t size;
    size_t at;
};

// Points at the bridge's chunk, so saved state lands in a member that outlives the call.
struct ByteWriter {
    std::vector<uint8_t>* bytes;
};

}  // namespace

// Records not made by this class get 0 here.
VstIntPtr ClapBridge::dispatcherEntry(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                      float opt)
{
    ClapBridge* bridge = of(effect);
    return bridge ? bridge->dispatch(opcode, index, value, ptr, opt) : 0;
}

void ClapBridge::setParameterEntry(AEffect* effect, VstInt32 index, float value)
{
    if (ClapBridge* bridge = of(effect)) bridge->setParameter(index, value);
}

float ClapBridge::getParameterEntry(AEffect* effect, VstInt32 index)
{
    ClapBridge* bridge = of(effect);
    return bridge ? bridge->getParameter(index) : 0.0f;
}

// Returns the plug-in value mapped to 0..1 by fromClap; an unknown index or failed read gives 0.
float ClapBridge::getParameter(int index)
{
    double value = 0.0;
    if (!paramsExt || index < 0 || index >= (int)ids.size() || !paramsExt->get_value(instance, ids[index], &value))
        return 0.0f;
    return fromClap(index, value);
}

void ClapBridge::setParameter(int index, float value)
{
    if (!paramsExt || index < 0 || index >= (int)ids.size()) return;
    if (inProcess) {  // from the plug-in's own callback during processing: the next block takes it
        queueParameter(index, toClap(index, value), 0);
        return;
    }
    // Outside processing, the queued value goes to flushParameters at once instead of waiting for
    // the next block.
    queueParameter(index, toClap(index, value), 0);
    flushParameters();
}

VstIntPtr ClapBridge::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    VstIntPtr refused = 0;
    // Opcodes that refusesNullPointer rejects return its refused value before any other work.
    if (refusesNullPointer(opcode, ptr, refused)) return refused;
    // Pending plug-in requests run before each opcode. They run again after program and chunk
    // loads, which can raise new ones.
    runMainThreadWork();
    const clap_plugin_descriptor_t* d = instance->desc;
    switch (opcode) {
    case effOpen:
        return 0;
    case effClose:
        deactivate();
        return 1;
    case effGetProgram:
        return currentPreset;
    case effSetProgram:
        // value is the program index. currentPreset changes only if the load succeeds, and the
        // opcode returns 0 either way.
        if (value < 0 || value >= (VstIntPtr)presets.size() || !presetLoadExt) return 0;
        {
            const ClapPreset& preset = presets[(size_t)value];
            if (presetLoadExt->from_location(instance, preset.kind,
                                             preset.hasLocation ? preset.location.c_str() : nullptr,
                                             preset.loadKey.c_str()))
                currentPreset = (int)value;
        }
        runMainThreadWork();
        return 0;
    case effGetProgramName:
        // When there are no presets, currentPreset 0 is out of range and the name is empty.
        copyText(ptr, currentPreset < (int)presets.size() ? presets[currentPreset].name : std::string(),
                 kVstMaxProgNameLen + 1);
        return 0;
    case effGetProgramNameIndexed:
        // Without presets the one program of the record has no name.
        if (!ptr || index < 0 || index >= record.numPrograms) return 0;
        copyText(ptr, index < (int)presets.size() ? presets[index].name : std::string(), kVstMaxProgNameLen + 1);
        return 1;
    case effGetParamLabel:
        // The plug-in supplies no unit label, so it is always empty.
        copyText(ptr, "", kVstMaxParamStrLen + 1);
        return 0;
    case effGetParamDisplay:
        copyText(ptr, parameterText(index), 64);
        return 0;
    case effGetParamName: {
        clap_param_info_t info{};
        // A failed lookup leaves the name empty; a found name is forced to end within its array.
        info.name[0] = 0;
        if (parameterInfo(index, info)) info.name[sizeof info.name - 1] = 0;
        copyText(ptr, info.name, 64);
        return 0;
    }
    case effString2Parameter: {
        double v = 0.0;
        // The plug-in parses the text in its own units; fromClap turns that into 0..1 and
        // setParameter maps it back. "6" on -12..12 goes to 0.75 and back to 6.
        if (!paramsExt || !ptr || index < 0 || index >= (int)ids.size() ||
            !paramsExt->text_to_value(instance, ids[index], (const char*)ptr, &v))
            return 0;
        setParameter(index, fromClap(index, v));
        return 1;
    }
    case effCanBeAutomated: {
        clap_param_info_t info{};
        // Only parameters the plug-in flags as automatable report 1.
        return parameterInfo(index, info) && (info.flags & CLAP_PARAM_IS_AUTOMATABLE) ? 1 : 0;
    }
    case effGetParameterProperties: {
        clap_param_info_t info{};
        auto* properties = static_cast<VstParameterProperties*>(ptr);
        // Only stepped parameters get properties; min and max are truncated to integers, and a
        // range of exactly 1, such as 0..1, is marked as a switch.
        if (!properties || !parameterInfo(index, info) || !(info.flags & CLAP_PARAM_IS_STEPPED)) return 0;
        std::memset(properties, 0, sizeof *properties);
        properties->minInteger = (VstInt32)info.min_value;
        properties->maxInteger = (VstInt32)info.max_value;
        properties->stepInteger = properties->largeStepInteger = 1;
        properties->flags = kVstParameterUsesIntegerMinMax | kVstParameterUsesIntStep;
        if (info.max_value - info.min_value == 1.0) properties->flags |= kVstParameterIsSwitch;
        return 1;
    }
    case effSetSampleRate:
        // The rate arrives in opt; non-positive or unchanged rates are ignored, and a change
        // restarts the plug-in only if it is active.
        if (opt > 0.0f && opt != (float)sampleRate) {
            sampleRate = opt;
            restartIfActive();
        }
        return 0;
    case effSetBlockSize:
        if (value > 0 && value != maxFrames) {
            maxFrames = (int)value;
            restartIfActive();
        }
        return 0;
    case effMainsChanged:
        if (value)
            activate();
        else
            deactivate();
        return 0;
    case effSetProcessPrecision:
        // The request is always recorded; it is refused only when 64-bit processing is asked for
        // and some port lacks it.
        wantDouble = value == kVstProcessPrecision64;
        return doubleCapable || !wantDouble ? 1 : 0;
    case effEditGetRect: {
        // The rectangle must outlive the call because the host keeps the pointer; there is one per
        // thread, overwritten on each call, in top, left, bottom, right order.
        static thread_local ERect rect;
        uint32_t w = 0, h = 0;
        // The editor is created lazily, on the first size query or open.
        if (!ptr || !editorCreate() || !guiExt->get_size(instance, &w, &h)) return 0;
        rect = {0, 0, (VstInt16)h, (VstInt16)w};
        *static_cast<ERect**>(ptr) = &rect;
        return 1;
    }
    case effEditOpen: {
        // A second open is refused; ptr is the native parent, an HWND on Windows and an X11 window
        // id elsewhere.
        if (!ptr || !editorCreate() || editorOpen) return 0;
        clap_window_t window{};
#ifdef _WIN32
        window.api = CLAP_WINDOW_API_WIN32;
        window.win32 = ptr;
#else
        window.api = CLAP_WINDOW_API_X11;
        window.x11 = (unsigned long)(uintptr_t)ptr;
#endif
        editorOpen = guiExt->set_parent(instance, &window);
        if (editorOpen && guiExt->show) guiExt->show(instance);
        return editorOpen ? 1 : 0;
    }
    case effEditClose:
        // Closing destroys the GUI and forgets its timers, so the next open creates it again.
        if (editorMade) {
            guiExt->destroy(instance);
            editorMade = editorOpen = false;
            timers.clear();
        }
        return 0;
    case effEditIdle:
        editorIdle();
        return 0;
    case effVendorSpecific:
        // The display scale as VST 2.4 hosts send it, given to the CLAP editor (made for it).
        if (index != kScaleVendorIndex || value != kScaleVendorValue || !editorCreate() || !guiExt->set_scale) return 0;
        return guiExt->set_scale(instance, (double)opt) ? 1 : 0;
    case effGetChunk: {
        if (!stateExt || !ptr) return 0;
        // chunk is a member, so the pointer stays valid until the next effGetChunk; a failed save
        // yields size 0. The writer always accepts the whole buffer.
        chunk.clear();
        ByteWriter writer{&chunk};
        clap_ostream_t stream{&writer, [](const clap_ostream_t* s, const void* buffer, uint64_t size) -> int64_t {
                                  auto* w = static_cast<ByteWriter*>(s->ctx);
                                  const auto* bytes = static_cast<const uint8_t*>(buffer);
                                  w->bytes->insert(w->bytes->end(), bytes, bytes + size);
                                  return (int64_t)size;
                              }};
        if (!stateExt->save(instance, &stream)) chunk.clear();
        *static_cast<void**>(ptr) = chunk.data();
        return (VstIntPtr)chunk.size();
    }
    case effSetChunk: {
        if (!stateExt) return -1;
        // The size comes from value, negative counts as 0 and a null ptr as 0 bytes; at the end,
        // reads return fewer bytes, so with size 10, at 8 and a request for 4, the reader returns
        // 2.
        ByteReader reader{static_cast<const uint8_t*>(ptr), ptr ? (size_t)std::max<VstIntPtr>(value, 0) : 0, 0};
        clap_istream_t stream{&reader, [](const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t {
                                  auto* r = static_cast<ByteReader*>(s->ctx);
                                  const size_t n = (size_t)std::min<uint64_t>(size, r->size - r->at);
                                  if (n) std::memcpy(buffer, r->data + r->at, n);
                                  r->at += n;
                                  return (int64_t)n;
                              }};
        const bool loaded = stateExt->load(instance, &stream);
        runMainThreadWork();
        // 0 means loaded; a failed load or a missing state extension gives -1.
        return loaded ? 0 : -1;
    }
    case effGetPlugCategory:
        // The order decides: a plug-in listing both "instrument" and "analyzer" is a synth.
        if (hasFeature(d, "instrument")) return kPlugCategSynth;
        if (hasFeature(d, "mastering")) return kPlugCategMastering;
        if (hasFeature(d, "analyzer")) return kPlugCategAnalysis;
        return kPlugCategEffect;
    case effGetEffectName:
        copyText(ptr, d && d->name ? d->name : "", kVstMaxEffectNameLen + 1);
        return 1;
    case effGetVendorString:
        copyText(ptr, d && d->vendor ? d->vendor : "", kVstMaxVendorStrLen + 1);
        return 1;
    case effGetProductString:
        copyText(ptr, d && d->name ? d->name : "", kVstMaxProductStrLen + 1);
        return 1;
    case effGetVendorVersion:
        // A missing version string gives 0.
        return d && d->version ? vendorVersionFromText(d->version) : 0;
    case effGetVstVersion:
        return kVstVersion;
    case effGetInputProperties:
    case effGetOutputProperties: {
        auto* pin = static_cast<VstPinProperties*>(ptr);
        const int channels = opcode == effGetInputProperties ? record.numInputs : record.numOutputs;
        // The index must fall within the record's channel count, which comes from the main port.
        if (!pin || index < 0 || index >= channels) return 0;
        std::memset(pin, 0, sizeof *pin);
        std::snprintf(pin->label, sizeof pin->label, "%s %d", opcode == effGetInputProperties ? "In" : "Out",
                      index + 1);
        // Labels read "In 1", "Out 2" and so on; only the first channel of a two-channel side is
        // flagged stereo.
        pin->flags = kVstPinIsActive | (channels == 2 && index == 0 ? kVstPinIsStereo : 0);
        return 1;
    }
    default:
        return 0;
    }
}

bool ClapBridge::editorCreate()
{
    // Possible only if fillRecord set the editor flag; a successful create is cached, and a failed
    // one is retried on the next call.
    if (!(record.flags & effFlagsHasEditor)) return false;
    if (editorMade) return true;
#ifdef _WIN32
    editorMade = guiExt->create(instance, CLAP_WINDOW_API_WIN32, false);
#else
    editorMade = guiExt->create(instance, CLAP_WINDOW_API_X11, false);
#endif
    return editorMade;
}

void ClapBridge::editorIdle()
{
    if (!timerExt) return;
    // Each registered timer fires once per idle call, whatever its period.
    for (size_t i = 0; i < timers.size(); ++i) timerExt->on_timer(instance, timers[i].first);
}

}  // namespace velda::tool
