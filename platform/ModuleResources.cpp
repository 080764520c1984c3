// Editor pictures from the library's own resources: the PE resource section on Windows, the
// embedded table on ELF systems.
#include "platform/ModuleResources.h"

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/EmbeddedResources.h"

#include <strings.h>

// Weak: programs without pictures link and find nothing.
extern "C" __attribute__((weak))
VELDA_EMBEDDED_RESOURCES_VISIBILITY const velda::platform::EmbeddedResourceTable velda_embedded_resources;
#endif

namespace velda::platform {

// Reads the header fields little-endian: biSize at byte 0 must be 40, biCompression at byte 16
// must be 5, and biSizeImage at byte 20 is the PNG length. Example: 1040 bytes with biSizeImage
// 1000 narrow to the 1000 bytes starting at byte 40; biSizeImage 1001 is refused.
bool pngInsideDib(ResourceBytes& bytes)
{
    constexpr uint32_t kInfoHeaderSize = 40, kBiPng = 5;
    auto read32 = [&](size_t at) {
        return uint32_t(bytes.data[at]) | uint32_t(bytes.data[at + 1]) << 8 | uint32_t(bytes.data[at + 2]) << 16 |
               uint32_t(bytes.data[at + 3]) << 24;
    };
    if (!bytes.data || bytes.size < kInfoHeaderSize || read32(0) != kInfoHeaderSize || read32(16) != kBiPng)
        return false;
    const size_t image = read32(20);
    // size is at least 40 here, so size minus 40 cannot wrap; a zero length is refused rather than
    // taken as the rest of the data.
    if (image == 0 || image > bytes.size - kInfoHeaderSize) return false;
    bytes = {bytes.data + kInfoHeaderSize, image};
    return true;
}

#ifdef _WIN32

namespace {

constexpr LPCSTR kScaledType = "PNG2X";

// FROM_ADDRESS finds the module holding this function, the plug-in library rather than the host
// executable; UNCHANGED_REFCOUNT takes no reference, so nothing is freed.
HMODULE ownModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ownModule), &module);
    return module;
}

bool lookup(LPCSTR name, LPCSTR type, ResourceBytes& out)
{
    // Cleared first so that every failing path leaves out empty.
    out = {nullptr, 0};
    HMODULE module = ownModule();
    if (!module) return false;
    HRSRC info = FindResourceA(module, name, type);
    if (!info) return false;
    HGLOBAL handle = LoadResource(module, info);
    // Resource memory stays mapped while the module is loaded, so the bytes need no release.
    const void* data = handle ? LockResource(handle) : nullptr;
    if (!data) return false;
    out = {static_cast<const unsigned char*>(data), static_cast<size_t>(SizeofResource(module, info))};
    return true;
}

}  // namespace

bool findBitmapResource(int id, ResourceBytes& out)
{
    // MAKEINTRESOURCE carries 16 bits, so ids must lie in 1..65535; zero and negatives are
    // refused.
    if (id <= 0 || id > 0xffff || !lookup(MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */, out)) {
        out = {nullptr, 0};
        return false;
    }
    // The result is ignored on purpose: a DIB of plain pixels is answered whole.
    pngInsideDib(out);
    return true;
}

bool findNamedResource(const char* type, const char* name, ResourceBytes& out)
{
    if (!type || !name) {
        out = {nullptr, 0};
        return false;
    }
    return lookup(name, type, out);
}

bool findScaledBitmapResource(int id, int scale, ResourceBytes& out)
{
    if (scale == 1) return findBitmapResource(id, out);
    if (scale != 2 || id <= 0 || id > 0xffff) {
        out = {nullptr, 0};
        return false;
    }
    // The 2x picture is looked up under the custom type with the same id as the 1x bitmap; any
    // scale other than 1 or 2 finds nothing.
    return lookup(MAKEINTRESOURCEA(id), kScaledType, out);
}

bool findScaledNamedResource(const char* type, const char* name, int scale, ResourceBytes& out)
{
    if (scale == 1) return findNamedResource(type, name, out);
    if (scale != 2 || !type || !name) {
        out = {nullptr, 0};
        return false;
    }
    // The type argument only gates the look-up here: all 2x named pictures share the one custom
    // type.
    return lookup(name, kScaledType, out);
}

#else

namespace {

const EmbeddedResourceTable* table()
{
    return &velda_embedded_resources;  // null when the program carries no pictures
}

bool found(const EmbeddedResource& entry, ResourceBytes& out)
{
    out = {entry.data, entry.size};
    return true;
}

}  // namespace

bool findScaledBitmapResource(int id, int scale, ResourceBytes& out)
{
    out = {nullptr, 0};
    const EmbeddedResourceTable* t = table();
    if (!t) return false;
    for (size_t i = 0; i < t->count; ++i) {
        const EmbeddedResource& e = t->entries[i];
        // Bitmap entries are those without a type; the first entry matching both id and scale
        // wins.
        if (!e.type && e.id == id && e.scale == scale) return found(e, out);
    }
    return false;
}

// Names and types compare without regard to case, as Windows compares them.
bool findScaledNamedResource(const char* type, const char* name, int scale, ResourceBytes& out)
{
    out = {nullptr, 0};
    const EmbeddedResourceTable* t = table();
    if (!t || !type || !name) return false;
    for (size_t i = 0; i < t->count; ++i) {
        const EmbeddedResource& e = t->entries[i];
        // An entry with a type must also carry a name, since strcasecmp reads it; the first match
        // wins.
        if (e.type && e.scale == scale && strcasecmp(e.type, type) == 0 && strcasecmp(e.name, name) == 0)
            return found(e, out);
    }
    return false;
}

// On ELF the 1x look-ups are the scaled ones at scale 1, so one table serves both.
bool findBitmapResource(int id, ResourceBytes& out) { return findScaledBitmapResource(id, 1, out); }

bool findNamedResource(const char* type, const char* name, ResourceBytes& out)
{
    return findScaledNamedResource(type, name, 1, out);
}

#endif

}  // namespace velda::platform
