/*
 * Creates the effect instance for the plugin shell. It returns null when the host callback is
 * missing, when the host reports version 0, or when allocation fails.
 */
#include <new>

#include "cindermote/Cindermote.h"
#include "cindermote/CindermoteEditor.h"
#include "shell/PluginFactory.h"

AudioEffect* createEffectInstance(vst::audioMasterCallback host)
{
    if (!host || host(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    try {
        // A nothrow new already gives null when there is no memory; the catch also turns a
        // bad_alloc thrown from inside the constructor into null.
        return new (std::nothrow) Cindermote(host, velda::cindermote::createEditor);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
