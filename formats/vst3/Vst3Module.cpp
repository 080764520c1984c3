// The entry functions a VST3 host looks up in the module.
#include "formats/vst3/Vst3Factory.h"

#define VELDA_VST3_EXPORT extern "C" __attribute__((visibility("default")))

VELDA_VST3_EXPORT velda::vst3::IPluginFactory* VELDA_VST3_API GetPluginFactory()
{
    return velda::vst3::moduleFactory();
}

#ifdef _WIN32
VELDA_VST3_EXPORT bool InitDll() { return true; }
VELDA_VST3_EXPORT bool ExitDll() { return true; }
#else
VELDA_VST3_EXPORT bool ModuleEntry(void*) { return true; }
VELDA_VST3_EXPORT bool ModuleExit() { return true; }
#endif
