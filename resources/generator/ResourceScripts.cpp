/*
 * Produces the build inputs that carry bitmaps into a binary. A windres script lists each bitmap
 * as 1x (PNG by name or BITMAP by id) and again as the 2x type. A C++ source pulls each PNG in
 * with .incbin and indexes them in a table. Both are rewritten only when their text differs, and
 * the embedding source carries a content hash so its text changes whenever an embedded picture
 * does.
 */
#include "resources/generator/ResourceScripts.h"

#include <filesystem>
#include <fstream>

namespace velda::artwork {
namespace {

// FNV-1a over a file, so that the embedding source changes whenever a picture does.
unsigned long long contentHash(const std::string& path, unsigned long long hash)
{
    // A missing or unreadable file adds nothing and leaves the hash unchanged.
    std::ifstream in(path, std::ios::binary);
    char c;
    while (in.get(c)) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// Returns true without touching an identical file, so its timestamp does not trigger a rebuild.
bool writeIfChanged(const std::string& path, const std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (in) {
        const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == text) return true;
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

}  // namespace

std::string fileNameOf(const layout::BitmapSpec& spec)
{
    // Example: an unnamed bitmap with id 130 gives "BMP130.bmp".
    return spec.name ? std::string(spec.name) : "BMP" + std::to_string(spec.id) + ".bmp";
}

std::string pngFileNameOf(const layout::BitmapSpec& spec, int scale)
{
    const std::string suffix = scale == 1 ? "" : "@" + std::to_string(scale) + "x";
    if (!spec.name) return "BMP" + std::to_string(spec.id) + suffix + ".png";
    const std::string name = spec.name;
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name + suffix : name.substr(0, dot) + suffix + name.substr(dot);
}

bool writeResourceScript(const std::string& dir, const Artwork& art)
{
    std::string text = "// Editor bitmaps, written by the artwork generator.\n";
    for (const auto& b : art.bitmaps) {
        // Named bitmaps are PNG resources keyed by name, and unnamed ones are BITMAP resources
        // keyed by numeric id.
        if (b.spec.name)
            text += std::string(b.spec.name) + " PNG \"" + fileNameOf(b.spec) + "\"\n";
        else
            text += std::to_string(b.spec.id) + " BITMAP \"" + fileNameOf(b.spec) + "\"\n";
    }
    // The 2x set is ours to store: compressed.
    for (const auto& b : art.bitmaps)
        text += (b.spec.name ? std::string(b.spec.name) : std::to_string(b.spec.id)) + " " + kScaledResourceType +
                " \"" + pngFileNameOf(b.spec, 2) + "\"\n";
    return writeIfChanged(dir + "/resources.rc", text);
}

bool writeEmbeddingSource(const std::string& dir, const Artwork& art)
{
    // Absolute paths make the .incbin lines independent of the directory the assembler runs in.
    const std::string absolute = std::filesystem::absolute(dir).lexically_normal().string();
    std::string blobs, declarations, entries;
    int index = 0;
    // FNV-1a 64-bit offset basis; hashing continues across every file in loop order.
    unsigned long long hash = 14695981039346656037ull;
    // Every set is stored as PNG; the BMP files feed the Windows resources only.
    for (int scale : {1, 2})
        for (const auto& b : art.bitmaps) {
            // index runs across both scales, so symbols stay unique; with 3 bitmaps the 1x set is
            // 0 to 2 and the 2x set is 3 to 5.
            const std::string symbol = "velda_resource_" + std::to_string(index++);
            const std::string path = absolute + "/" + pngFileNameOf(b.spec, scale);
            // file_size throws if the PNG is missing, so the PNG files must be written before this
            // runs.
            const auto fileSize = std::filesystem::file_size(path);
            hash = contentHash(path, hash);
            // The BMP of an unnamed 1x bitmap is not embedded, but it is hashed too.
            if (scale == 1 && !b.spec.name) hash = contentHash(absolute + "/" + fileNameOf(b.spec), hash);
            // One 16-byte-aligned label and .incbin per file, escaped to sit inside a C string
            // inside the asm statement.
            blobs += "    \".balign 16\\n" + symbol + ":\\n.incbin \\\"" + path + "\\\"\\n\"\n";
            declarations += "extern \"C\" const unsigned char " + symbol + "[];\n";
            // Entry fields: id, the type and name (or two nullptrs for unnamed bitmaps), scale,
            // blob symbol and byte size.
            entries +=
                "    {" + std::to_string(b.spec.id) + ", " +
                (b.spec.name ? "\"PNG\", \"" + std::string(b.spec.name) + "\"" : std::string("nullptr, nullptr")) +
                ", " + std::to_string(scale) + ", " + symbol + ", " + std::to_string(fileSize) + "},\n";
        }
    std::string text =
        "// Editor bitmaps embedded into the library, written by the artwork generator.\n"
        "// Content " +
        std::to_string(hash) +
        "\n"
        "#include \"platform/EmbeddedResources.h\"\n\n"
        "__asm__(\n    \".pushsection .rodata.velda_resources, \\\"a\\\"\\n\"\n" +
        blobs + "    \".popsection\\n\");\n\n" + declarations +
        "\nnamespace {\nconst velda::platform::EmbeddedResource kEntries[] = {\n" + entries +
        "};\n}  // namespace\n\n"
        "extern \"C\" VELDA_EMBEDDED_RESOURCES_VISIBILITY const velda::platform::EmbeddedResourceTable "
        "velda_embedded_resources{kEntries, sizeof kEntries / sizeof kEntries[0]};\n";
    // All blobs go into one read-only allocatable section, and the exported table lists every
    // entry with its count.
    return writeIfChanged(dir + "/resources.cpp", text);
}

}  // namespace velda::artwork
