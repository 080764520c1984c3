// A small gain effect with an offscreen-capable editor, to drive the editor, allocation and
// non-finite checks of velda validate. Built with VELDA_FIXTURE_LEAKY_EDITOR each editor open
// leaves 64 KB behind; built with VELDA_FIXTURE_ALLOCATING_PROCESS each processing call
// allocates and frees a buffer.
#include "platform/OffscreenParent.h"
#include "shell/vst2.h"

#include <cmath>
#include <cstring>
#include <vector>

using namespace vst;

namespace {

// The fixture's unique ID, made from four characters by fourCC.
constexpr VstInt32 kUniqueId = fourCC('V', 't', 'E', 'd');
// Editor size in pixels; rect lists the height before the width, in the top, left, bottom, right
// order of ERect.
constexpr int kWidth = 120, kHeight = 80;
#ifdef VELDA_FIXTURE_LEAKY_EDITOR
// Each editor open appends one 64 KB block, so repeated open and close cycles grow memory
// steadily.
std::vector<char*> leaked;  // never freed
#endif

// Holds the AEffect handed to the host together with the plug-in's state. effect.object points
// back here, so the free callbacks below find the instance, and effClose deletes it.
struct EditorFixture {
    AEffect effect{};
    // The only parameter. The output is the input times twice this value, so 0.5 passes audio
    // unchanged and 1 doubles it.
    float gain = 0.5f;
    ERect rect{0, 0, kHeight, kWidth};
    // Offscreen window set by effEditOpen; null while the editor is closed.
    VeldaOffscreenParent* parent = nullptr;
    // One frame, 4 bytes per pixel, all filled with 0x80, copied to the parent on each idle.
    std::vector<unsigned char> pixels = std::vector<unsigned char>(kWidth * kHeight * 4, 0x80);

    // Shared by the float and double callbacks. Only the first two channels are processed, and a
    // channel whose input or output pointer is null is skipped.
    template <typename Sample>
    void process(Sample** in, Sample** out, VstInt32 frames)
    {
#ifdef VELDA_FIXTURE_ALLOCATING_PROCESS
        // Allocates and frees frames + 1 doubles on every call, so even a zero-frame call
        // allocates.
        std::vector<double> scratch((size_t)frames + 1);
        scratch[0] = gain;
#endif
        for (int c = 0; c < 2; ++c)
            if (in[c] && out[c])
                for (VstInt32 i = 0; i < frames; ++i) out[c][i] = (Sample)(in[c][i] * 2.0 * gain);
    }

    // Accepts only an offscreen parent carrying the expected magic value. Anything else, null
    // included, clears parent and returns 0, so the editor refuses to open. On success it reports
    // its size and marks the window open.
    VstIntPtr open(void* window)
    {
        parent = (VeldaOffscreenParent*)window;
        if (!parent || parent->magic != VELDA_OFFSCREEN_MAGIC) return parent = nullptr, 0;
        parent->width = kWidth;
        parent->height = kHeight;
        parent->isOpen = 1;
#ifdef VELDA_FIXTURE_LEAKY_EDITOR
        leaked.push_back(new char[64 * 1024]);
        std::memset(leaked.back(), 1, 64 * 1024);
#endif
        return 1;
    }

    void idle()
    {
        // Draws only when a pixel buffer of at least 120 × 80 × 4 = 38400 bytes is attached.
        if (!parent || !parent->pixels || parent->pixelBytes < (int64_t)pixels.size()) return;
        // Drops every pending input event by moving the read index up to the write index, then
        // presents one frame.
        parent->eventRead = parent->eventWrite;
        std::memcpy(parent->pixels, pixels.data(), pixels.size());
        ++parent->presents;
    }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index, void* ptr)
    {
        // String and rectangle opcodes given a null pointer return 0 here, before anything is
        // written through it.
        switch (opcode) {
        case effEditGetRect:
        case effGetEffectName:
        case effGetVendorString:
        case effGetProductString:
        case effGetParamName:
        case effGetParamLabel:
        case effGetParamDisplay:
        case effGetProgramName:
        case effGetProgramNameIndexed:
            if (!ptr) return 0;
            break;
        default:
            break;
        }
        switch (opcode) {
        case effClose:
            // Frees the whole instance, the AEffect included; nothing may touch this afterwards,
            // so the return follows at once.
            delete this;
            return 1;
        case effEditGetRect:
            *(ERect**)ptr = &rect;
            return 1;
        case effEditOpen:
            return open(ptr);
        case effEditClose:
            // Marks the window closed before dropping it; a close with no prior open does nothing
            // harmful.
            if (parent) parent->isOpen = 0;
            parent = nullptr;
            return 1;
        case effEditIdle:
            idle();
            return 1;
        case effGetEffectName:
            std::strcpy((char*)ptr, "Velda Editor Fixture");
            return 1;
        case effGetVendorString:
            std::strcpy((char*)ptr, "velda tests");
            return 1;
        case effGetProductString:
            std::strcpy((char*)ptr, "Velda Editor Fixture");
            return 1;
        case effGetParamName:
            std::strcpy((char*)ptr, "Gain");
            return 0;
        case effGetParamLabel:
            std::strcpy((char*)ptr, "x");
            return 0;
        case effGetParamDisplay:
            // Shows a word, not a number: values below 0.5 show low, and 0.5 or above show high.
            std::strcpy((char*)ptr, gain < 0.5f ? "low" : "high");
            return 0;
        case effGetVstVersion:
            return kVstVersion;
        case effGetPlugCategory:
            return kPlugCategEffect;
        case effCanBeAutomated:
            return 1;
        case effGetProgramName:
            std::strcpy((char*)ptr, "Default");
            return 0;
        case effGetProgramNameIndexed:
            // Only program 0 exists; any other index returns 0 and leaves ptr untouched.
            if (index != 0) return 0;
            std::strcpy((char*)ptr, "Default");
            return 1;
        default:
            return 0;
        }
    }
};

// Gets the fixture back from the object pointer that VSTPluginMain set.
EditorFixture* self(AEffect* e) { return (EditorFixture*)e->object; }

// Host entry for every opcode; the value and opt arguments go unused.
VstIntPtr dispatcher(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr, void* ptr, float)
{
    return self(e)->dispatch(opcode, index, ptr);
}
void processFloat(AEffect* e, float** in, float** out, VstInt32 frames) { self(e)->process(in, out, frames); }
void processDouble(AEffect* e, double** in, double** out, VstInt32 frames) { self(e)->process(in, out, frames); }
void setParameter(AEffect* e, VstInt32 index, float value)
{
    // NaN and infinity never reach gain; indices other than 0 are ignored.
    if (index == 0 && std::isfinite(value)) self(e)->gain = value;
}
float getParameter(AEffect* e, VstInt32 index) { return index == 0 ? self(e)->gain : 0.0f; }

}  // namespace

#if defined(_WIN32)
// Exports VSTPluginMain from the shared library so the host can find it by name.
#define FIXTURE_EXPORT __declspec(dllexport)
#else
#define FIXTURE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" FIXTURE_EXPORT AEffect* VSTPluginMain(audioMasterCallback host)
{
    // Returns null when no callback is given or the host reports a version below 2400.
    if (!host || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) < 2400) return nullptr;
    // The host owns the instance through the returned AEffect, and effClose deletes it.
    EditorFixture* fixture = new EditorFixture();
    AEffect& e = fixture->effect;
    e.magic = kEffectMagic;
    e.dispatcher = dispatcher;
    e.setParameter = setParameter;
    e.getParameter = getParameter;
    e.processReplacing = processFloat;
    e.processDoubleReplacing = processDouble;
    e.numPrograms = 1;
    e.numParams = 1;
    e.numInputs = 2;
    e.numOutputs = 2;
    // Float and double replacing processing, plus an editor, so validate runs its editor checks on
    // this fixture.
    e.flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing | effFlagsHasEditor;
    e.ioRatio = 1.0f;
    e.object = fixture;
    e.uniqueID = kUniqueId;
    e.version = 1;
    return &e;
}
