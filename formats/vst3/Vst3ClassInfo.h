// What the factory tells about the one effect class of a module, read once from the product's own
// effect: its names, vendor, version, unique ID and category.
#pragma once
#include <cstdint>
#include <string>

#include "formats/vst3/Vst3Abi.h"

namespace velda::vst3 {

struct ClassInfo {
    Uid classId{};
    std::string name;    // the effect name
    std::string vendor;  // the VST 2.4 vendor string (the maker's web domain)
    std::string url;
    std::string email;
    std::string version;        // the vendor version as text
    std::string subCategories;  // "Fx|..." from the VST 2.4 category
};

// The class id: the words "VST ", the unique ID and the first eight characters of the effect name
// in lower case, so that hosts can tell which VST 2.4 effect the class stands for.
Uid classIdFor(int32_t uniqueId, const std::string& effectName);
// The VST3 sub-categories of a VST 2.4 plug-in category.
const char* subCategoriesFor(int vstCategory);
// The product's class info; false when its effect cannot be made.
bool productClassInfo(ClassInfo& info);

}  // namespace velda::vst3
