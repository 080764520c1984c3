/*
 * Loads a VST3 module and creates instances of its classes. open resolves a bundle folder to its
 * binary, loads the library, calls the platform's entry function, fetches the factory and copies
 * each class's info into a ClassEntry, preferring the extended info. create builds the component,
 * requires it to be an audio processor, and takes the controller either from the component or from
 * a separate controller class. A separate controller is initialised, connected to the component
 * through connection points, and given the component's state. The destructors undo these steps in
 * reverse: disconnect, terminate and release, then call the module's exit function.
 */
#include "tools/Vst3Plugin.h"

#include <cstring>
#include <filesystem>

#include "formats/vst3/Vst3Text.h"
#include "tools/DynamicLibrary.h"

using namespace velda::vst3;

namespace velda::tool {

namespace {

#ifdef _WIN32
// The architecture folder under Contents and the binary suffix, chosen per platform.
constexpr const char* kArchitecture = "x86_64-win";
constexpr const char* kBinarySuffix = ".vst3";
#else
constexpr const char* kArchitecture = "x86_64-linux";
constexpr const char* kBinarySuffix = ".so";
#endif

// Class-info fields are fixed-size char arrays that may lack a terminator, so strnlen stops at
// `size`. Example: a completely filled 64-byte name becomes 64 characters without reading past the
// array.
std::string fieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// The binary of a bundle folder: Contents/<architecture>/<bundle name><suffix>, else the one file there.
std::string bundleBinary(const std::filesystem::path& bundle)
{
    // Example: the bundle "/x/Delay.vst3" gives "/x/Delay.vst3/Contents/x86_64-linux/Delay.so" on
    // Linux.
    const std::filesystem::path folder = bundle / "Contents" / kArchitecture;
    std::filesystem::path named = folder / (bundle.stem().string() + kBinarySuffix);
    std::error_code ec;
    if (std::filesystem::is_regular_file(named, ec)) return named.string();
    // The fallback is the first regular file with the suffix, in the directory iterator's
    // unspecified order. With the error_code overload, a missing folder yields no entries instead
    // of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == kBinarySuffix) return entry.path().string();
    // If nothing is found, the expected name is still returned, so the library open reports the
    // failure against that path.
    return named.string();
}

}  // namespace

std::unique_ptr<Vst3Module> Vst3Module::open(const std::string& path, std::string& error)
{
    std::unique_ptr<Vst3Module> module(new Vst3Module());
    // The path is built as UTF-8 instead of the native narrow encoding. The loop that follows
    // strips trailing separators: "/x/Delay.vst3/" has an empty filename and becomes
    // "/x/Delay.vst3", so the bundle stem is "Delay".
    std::filesystem::path location(std::u8string(path.begin(), path.end()));
    while (location.has_parent_path() && location.filename().empty()) location = location.parent_path();
    std::error_code ec;
    module->binary = std::filesystem::is_directory(location, ec) ? bundleBinary(location) : location.string();
    module->library = DynamicLibrary::open(module->binary, error);
    if (!module->library) return nullptr;
#ifdef _WIN32
    auto enter = (InitDllProc)module->library->symbol("InitDll");
    // A module without an entry function counts as entered. `entered` decides whether the
    // destructor calls the exit function.
    module->entered = !enter || enter();
#else
    auto enter = (ModuleEntryProc)module->library->symbol("ModuleEntry");
    module->entered = !enter || enter(module->library->nativeHandle());
#endif
    if (!module->entered) {
        // Returning null destroys the module with `entered` false, so the exit function is not
        // called.
        error = "'" + path + "': the module entry function failed";
        return nullptr;
    }
    auto getFactory = (GetFactoryProc)module->library->symbol("GetPluginFactory");
    if (!getFactory) {
        error = "'" + path + "' is not a VST3 module: no GetPluginFactory";
        return nullptr;
    }
    module->pluginFactory = getFactory();
    if (!module->pluginFactory) {
        error = "'" + path + "': GetPluginFactory answered no factory";
        return nullptr;
    }
    // The result is ignored; on failure factoryInfo stays zeroed, and the vendor fallback below
    // then yields an empty string.
    module->pluginFactory->getFactoryInfo(&module->factoryInfo);
    IPluginFactory2* factory2 = nullptr;
    // The pointer is trusted only on kResultOk; the reference it carries is released after the
    // class loop.
    if (module->pluginFactory->queryInterface(kIPluginFactory2Iid.bytes, (void**)&factory2) != kResultOk)
        factory2 = nullptr;
    const int32 count = module->pluginFactory->countClasses();
    for (int32 i = 0; i < count; ++i) {
        ClassEntry entry;
        PClassInfo2 info2{};
        PClassInfo info{};
        // The extended info is preferred. The basic fallback leaves subCategories, version and
        // sdkVersion empty and classFlags 0. Classes that answer neither are skipped, so an index
        // into classList may differ from the factory's class index.
        if (factory2 && factory2->getClassInfo2(i, &info2) == kResultOk) {
            std::memcpy(entry.classId.bytes, info2.cid, 16);
            entry.name = fieldText(info2.name, sizeof info2.name);
            entry.category = fieldText(info2.category, sizeof info2.category);
            entry.subCategories = fieldText(info2.subCategories, sizeof info2.subCategories);
            entry.vendor = fieldText(info2.vendor, sizeof info2.vendor);
            entry.version = fieldText(info2.version, sizeof info2.version);
            entry.sdkVersion = fieldText(info2.sdkVersion, sizeof info2.sdkVersion);
            entry.classFlags = info2.classFlags;
        } else if (module->pluginFactory->getClassInfo(i, &info) == kResultOk) {
            std::memcpy(entry.classId.bytes, info.cid, 16);
            entry.name = fieldText(info.name, sizeof info.name);
            entry.category = fieldText(info.category, sizeof info.category);
        } else {
            continue;
        }
        // Classes with no vendor of their own take the factory's vendor.
        if (entry.vendor.empty())
            entry.vendor = fieldText(module->factoryInfo.vendor, sizeof module->factoryInfo.vendor);
        module->classList.push_back(entry);
    }
    if (factory2) factory2->release();
    return module;
}

Vst3Module::~Vst3Module()
{
    // The factory is released before the exit function runs.
    if (pluginFactory) pluginFactory->release();
    if (library && entered) {
#ifdef _WIN32
        if (auto leave = (ExitDllProc)library->symbol("ExitDll")) leave();
#else
        if (auto leave = (ModuleExitProc)library->symbol("ModuleExit")) leave();
#endif
    }
}

const Vst3Module::ClassEntry* Vst3Module::firstEffectClass() const
{
    for (const ClassEntry& entry : classList)
        if (entry.category == "Audio Module Class") return &entry;
    return nullptr;
}

std::unique_ptr<Vst3Instance> Vst3Instance::create(Vst3Module& module, const Vst3Module::ClassEntry& entry,
                                                   std::string& error)
{
    std::unique_ptr<Vst3Instance> instance(new Vst3Instance());
    IPluginFactory* factory = module.factory();
    if (factory->createInstance(entry.classId.bytes, kIComponentIid.bytes, (void**)&instance->component) != kResultOk ||
        !instance->component) {
        instance->component = nullptr;
        error = "the factory made no component of class '" + entry.name + "'";
        return nullptr;
    }
    // Returning null runs the destructor, which terminates and releases whatever has been set so
    // far.
    if (instance->component->initialize(&instance->application) != kResultOk) {
        error = "the component of '" + entry.name + "' refused to initialise";
        return nullptr;
    }
    if (instance->component->queryInterface(kIAudioProcessorIid.bytes, (void**)&instance->processor) != kResultOk ||
        !instance->processor) {
        instance->processor = nullptr;
        error = "the component of '" + entry.name + "' is no audio processor";
        return nullptr;
    }
    // The single-object case: the controller is the component itself, so it is not initialised
    // separately here and is not terminated separately in the destructor.
    if (instance->component->queryInterface(kIEditControllerIid.bytes, (void**)&instance->controller) == kResultOk &&
        instance->controller) {
        instance->controllerIsComponent = true;
    } else {
        instance->controller = nullptr;
        TUID controllerId = {};
        if (instance->component->getControllerClassId(controllerId) == kResultOk &&
            factory->createInstance(controllerId, kIEditControllerIid.bytes, (void**)&instance->controller) ==
                kResultOk &&
            instance->controller) {
            // A separate controller that refuses to initialise is released, and the instance goes
            // on without a controller.
            if (instance->controller->initialize(&instance->application) != kResultOk) {
                instance->controller->release();
                instance->controller = nullptr;
            }
        } else {
            instance->controller = nullptr;
        }
        // The two are connected only when both give a connection point; each side connects to the
        // other.
        if (instance->controller &&
            instance->component->queryInterface(kIConnectionPointIid.bytes, (void**)&instance->componentConnection) ==
                kResultOk &&
            instance->controller->queryInterface(kIConnectionPointIid.bytes, (void**)&instance->controllerConnection) ==
                kResultOk &&
            instance->componentConnection && instance->controllerConnection) {
            instance->componentConnection->connect(instance->controllerConnection);
            instance->controllerConnection->connect(instance->componentConnection);
        }
    }
    if (instance->controller) {
        instance->controller->setComponentHandler(&instance->handler);
        if (instance->controller->queryInterface(kIUnitInfoIid.bytes, (void**)&instance->units) != kResultOk)
            instance->units = nullptr;
        // A separate controller receives the component's current state, after the connection and
        // handler are set up, so both sides start from the same values.
        if (!instance->controllerIsComponent) {
            std::vector<uint8_t> state;
            if (instance->getState(state)) {
                vst3host::MemoryStream stream(state.data(), state.size());
                instance->controller->setComponentState(&stream);
            }
        }
    }
    return instance;
}

Vst3Instance::~Vst3Instance()
{
    // Disconnects before either connection point is released.
    if (componentConnection && controllerConnection) {
        componentConnection->disconnect(controllerConnection);
        controllerConnection->disconnect(componentConnection);
    }
    if (componentConnection) componentConnection->release();
    if (controllerConnection) controllerConnection->release();
    if (units) units->release();
    if (controller) {
        controller->setComponentHandler(nullptr);
        // Only a separate controller is terminated here; the component is terminated below, after
        // the controller and processor are released.
        if (!controllerIsComponent) controller->terminate();
        controller->release();
    }
    if (processor) processor->release();
    if (component) {
        component->terminate();
        component->release();
    }
}

bool Vst3Instance::getState(std::vector<uint8_t>& bytes, int32_t piece)
{
    vst3host::MemoryStream stream;
    stream.piece = piece;
    // On failure `bytes` is left untouched.
    if (component->getState(&stream) != kResultOk) return false;
    bytes = std::move(stream.bytes);
    return true;
}

tresult Vst3Instance::setState(const uint8_t* data, size_t size, int32_t piece)
{
    vst3host::MemoryStream stream(data, size);
    stream.piece = piece;
    const tresult result = component->setState(&stream);
    // The controller reads a fresh stream from the start, because the first stream's position has
    // been used up. The controller's result is ignored, and the value returned is the component's
    // result.
    if (result == kResultOk && controller) {
        vst3host::MemoryStream again(data, size);
        again.piece = piece;
        controller->setComponentState(&again);
    }
    return result;
}

}  // namespace velda::tool
