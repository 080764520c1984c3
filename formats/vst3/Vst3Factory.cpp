/*
 * The module's one factory, which describes and makes the product's single audio-effect class.
 * Each query calls productClassInfo afresh instead of caching it, so countClasses answers 0 and
 * every class query fails whenever that call fails. getClassInfo and getClassInfo2 share
 * describeClass for the fields both records have, and getClassInfo2 adds the extended ones.
 * createInstance checks the class id, makes a Vst3Effect, and gives out only the interface the
 * host asked for.
 */
#include "formats/vst3/Vst3Factory.h"

#include "formats/vst3/Vst3ClassInfo.h"
#include "formats/vst3/Vst3Effect.h"
#include "formats/vst3/Vst3Text.h"

namespace velda::vst3 {

namespace {

constexpr const char* kAudioEffectCategory = "Audio Module Class";
constexpr const char* kSdkVersionText = "VST 3.7";

class Factory final : public IPluginFactory2 {
public:
    tresult VELDA_VST3_API queryInterface(const TUID iid, void** object) override
    {
        if (!object) return kInvalidArgument;
        // All three interfaces resolve to the same object, because IPluginFactory2 derives from
        // the other two.
        if (kFUnknownIid.matches(iid) || kIPluginFactoryIid.matches(iid) || kIPluginFactory2Iid.matches(iid)) {
            *object = static_cast<IPluginFactory2*>(this);
            return kResultOk;
        }
        *object = nullptr;
        return kNoInterface;
    }
    // The factory is a function-local static, so counting references would change nothing; 1 is
    // returned for every call.
    uint32 VELDA_VST3_API addRef() override { return 1; }
    uint32 VELDA_VST3_API release() override { return 1; }

    tresult VELDA_VST3_API getFactoryInfo(PFactoryInfo* info) override
    {
        ClassInfo product;
        // The record is zeroed only after both checks pass, so a failed call leaves the host's
        // record untouched.
        if (!info || !productClassInfo(product)) return kInternalError;
        *info = PFactoryInfo{};
        copyField(info->vendor, product.vendor);
        copyField(info->url, product.url);
        copyField(info->email, product.email);
        info->flags = PFactoryInfo::kUnicode;
        return kResultOk;
    }

    int32 VELDA_VST3_API countClasses() override
    {
        ClassInfo product;
        return productClassInfo(product) ? 1 : 0;
    }

    tresult VELDA_VST3_API getClassInfo(int32 index, PClassInfo* info) override
    {
        ClassInfo product;
        return describeClass(index, info, product) ? kResultOk : kInvalidArgument;
    }

    tresult VELDA_VST3_API getClassInfo2(int32 index, PClassInfo2* info) override
    {
        ClassInfo product;
        if (!describeClass(index, info, product)) return kInvalidArgument;
        // Zero flags keep the host from running processor and controller apart.
        info->classFlags = 0;  // not distributable: processor and controller are one object
        copyField(info->subCategories, product.subCategories);
        copyField(info->vendor, product.vendor);
        copyField(info->version, product.version);
        copyField(info->sdkVersion, kSdkVersionText);
        return kResultOk;
    }

private:
    // The fields both class records share; the product's one class has index 0.
    template <typename Record>
    static bool describeClass(int32 index, Record* info, ClassInfo& product)
    {
        // Index 0 is the only valid class; any other index, or a null record, fails before the
        // record is written.
        if (!info || index != 0 || !productClassInfo(product)) return false;
        *info = Record{};
        // The class id is copied as its 16 raw bytes.
        std::memcpy(info->cid, product.classId.bytes, 16);
        info->cardinality = kManyInstances;
        copyField(info->category, kAudioEffectCategory);
        copyField(info->name, product.name);
        return true;
    }

public:
    tresult VELDA_VST3_API createInstance(FIDString cid, FIDString iid, void** object) override
    {
        if (!object) return kInvalidArgument;
        *object = nullptr;
        ClassInfo product;
        // A wrong or missing class id is answered kNoInterface, not kInvalidArgument.
        if (!cid || !iid || !productClassInfo(product) || !product.classId.matches(cid)) return kNoInterface;
        Vst3Effect* effect = Vst3Effect::create();
        if (!effect) return kOutOfMemory;
        // create() returns one reference and queryInterface adds one on success. Releasing the
        // first leaves the host holding exactly one, and on failure it frees the effect.
        const tresult result = effect->queryInterface(iid, object);
        effect->release();
        return result;
    }
};

}  // namespace

IPluginFactory* moduleFactory()
{
    static Factory factory;
    return &factory;
}

}  // namespace velda::vst3
