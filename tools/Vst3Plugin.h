// A VST3 module loaded the way hosts load it (bundle folder or plain file, the module entry
// function called, the factory asked), and one instance of an audio-effect class in it: the
// component, its processor and its edit controller (the component itself, or a second object
// made from the controller class id, initialised, connected and given the component state).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "formats/vst3/Vst3Abi.h"
#include "tools/Vst3HostObjects.h"

namespace velda::tool {

class DynamicLibrary;

class Vst3Module {
public:
    struct ClassEntry {
        vst3::Uid classId{};
        std::string name, category, subCategories, vendor, version, sdkVersion;
        uint32_t classFlags = 0;
    };

    // Null with a one-line reason in `error` when the module cannot be loaded.
    static std::unique_ptr<Vst3Module> open(const std::string& path, std::string& error);
    ~Vst3Module();  // the module exit function, then unloaded
    Vst3Module(const Vst3Module&) = delete;
    Vst3Module& operator=(const Vst3Module&) = delete;

    vst3::IPluginFactory* factory() const { return pluginFactory; }
    const vst3::PFactoryInfo& info() const { return factoryInfo; }
    const std::vector<ClassEntry>& classes() const { return classList; }
    const ClassEntry* firstEffectClass() const;  // category "Audio Module Class"
    const std::string& binaryPath() const { return binary; }

private:
    Vst3Module() = default;
    std::unique_ptr<DynamicLibrary> library;
    vst3::IPluginFactory* pluginFactory = nullptr;
    vst3::PFactoryInfo factoryInfo{};
    std::vector<ClassEntry> classList;
    std::string binary;
    bool entered = false;
};

class Vst3Instance {
public:
    static std::unique_ptr<Vst3Instance> create(Vst3Module& module, const Vst3Module::ClassEntry& entry,
                                                std::string& error);
    ~Vst3Instance();  // view gone, inactive, disconnected, terminated, released
    Vst3Instance(const Vst3Instance&) = delete;
    Vst3Instance& operator=(const Vst3Instance&) = delete;

    vst3::IComponent* component = nullptr;
    vst3::IAudioProcessor* processor = nullptr;
    vst3::IEditController* controller = nullptr;  // may be null
    vst3::IUnitInfo* units = nullptr;             // may be null
    bool controllerIsComponent = false;

    vst3host::HostApplication application;
    vst3host::ComponentHandler handler;

    // The component state, and a state given to the component and then to a separate controller;
    // `piece` > 0 makes the stream move that many bytes per call at most.
    bool getState(std::vector<uint8_t>& bytes, int32_t piece = 0);
    vst3::tresult setState(const uint8_t* data, size_t size, int32_t piece = 0);

private:
    Vst3Instance() = default;
    vst3::IConnectionPoint* componentConnection = nullptr;
    vst3::IConnectionPoint* controllerConnection = nullptr;
};

}  // namespace velda::tool
