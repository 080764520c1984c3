/*
 * Stands in for a VST host in tests. The static callback forwards each host call to the most
 * recently constructed FakeHost, which records it under a mutex and answers a few opcodes from its
 * settable fields. Tests read the record with calls or count and reset it with clear; once no host
 * is current, the callback answers 0.
 */
#include "support/FakeHost.h"

#include <cstring>

namespace velda::test {

namespace {
FakeHost* current = nullptr;
}

FakeHost* currentFakeHost() { return current; }

FakeHost::FakeHost() { current = this; }
FakeHost::~FakeHost()
{
    // Only unregisters if still current, so destroying an older host leaves a newer one reachable.
    if (current == this) current = nullptr;
}

vst::VstIntPtr FakeHost::callback(vst::AEffect* effect, vst::VstInt32 opcode, vst::VstInt32 index, vst::VstIntPtr value,
                                  void* ptr, float opt)
{
    return current ? current->answer(effect, opcode, index, value, ptr, opt) : 0;
}

vst::VstIntPtr FakeHost::answer(vst::AEffect*, vst::VstInt32 opcode, vst::VstInt32 index, vst::VstIntPtr value,
                                void* ptr, float opt)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Recorded before answering, so calls answered with the default 0 are counted too.
        recorded.push_back({opcode, index, value, opt});
    }
    switch (opcode) {
    case vst::audioMasterVersion:
        return version;
    case vst::audioMasterGetBlockSize:
        return blockSize;
    case vst::audioMasterGetSampleRate:
        return sampleRate;
    case vst::audioMasterPinConnected:
        // Only pin 1 is modelled: value 0 asks about the input, anything else the output, and the
        // answer is 0 when that flag is set and 1 when it is not.
        if (index == 1) return (value == 0 ? secondInputConnected : secondOutputConnected) ? 0 : 1;
        return 0;
    case vst::audioMasterBeginEdit:
    case vst::audioMasterEndEdit:
        return beginEditAnswer;
    case vst::audioMasterGetVendorString:
        if (ptr) std::strcpy((char*)ptr, "Velda test host");
        return 1;
    default:
        return 0;
    }
}

std::vector<HostCall> FakeHost::calls() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return recorded;
}

int FakeHost::count(vst::VstInt32 opcode) const
{
    std::lock_guard<std::mutex> lock(mutex);
    int n = 0;
    for (const auto& c : recorded) n += c.opcode == opcode;
    return n;
}

void FakeHost::clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    recorded.clear();
}

}  // namespace velda::test
