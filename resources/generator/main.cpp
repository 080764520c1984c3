// Draws every editor bitmap of one product and writes them with the scripts that embed them:
//   velda_artgen <Emberline2|Emberline|Cindermote> <output folder>
#include "cindermote/EditorLayout.h"
#include "emberline/EditorLayout.h"
#include "emberline2/EditorLayout.h"
#include "resources/generator/Artwork.h"
#include "resources/generator/BmpFile.h"
#include "resources/generator/PngFile.h"
#include "resources/generator/ResourceScripts.h"
#include "resources/generator/Sheets.h"
#include "resources/generator/Text.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Returns the layout whose shortName equals the argument exactly, or nullptr.
const velda::layout::EditorLayout* layoutFor(const char* name)
{
    for (const auto* l :
         {&velda::emberline2::editorLayout(), &velda::emberline::editorLayout(), &velda::cindermote::editorLayout()})
        if (std::strcmp(l->shortName, name) == 0) return l;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace velda::artwork;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <product> <output folder>\n", argv[0]);
        return 2;
    }
    const velda::layout::EditorLayout* layout = layoutFor(argv[1]);
    // A product must be known to both the layouts and the themes; either lookup failing is a usage
    // error with exit code 2.
    const Theme* theme = themeFor(argv[1]);
    if (!layout || !theme) {
        std::fprintf(stderr, "unknown product %s\n", argv[1]);
        return 2;
    }
    // The fonts are loaded before any drawing, because setFace reads the faces that loadFonts
    // fills.
    if (!loadFonts()) {
        std::fprintf(stderr, "the Liberation fonts are missing (fonts-liberation2)\n");
        return 1;
    }
    const std::string dir = argv[2];
    std::filesystem::create_directories(dir);
    Artwork art = drawArtwork(*layout, *theme);
    bool ok = true;
    for (const auto& b : art.bitmaps) {
        if (b.spec.name) {
            // The call comes before && ok, so every file is still attempted after an earlier write
            // has failed.
            ok = b.image.writePng(dir + "/" + fileNameOf(b.spec)) && ok;
        } else {
            // Windows keeps the 1x set as RT_BITMAP, holding the same PNG.
            const std::string png = dir + "/" + pngFileNameOf(b.spec, 1);
            ok = writeOpaquePng(png, b.image) && ok;
            ok = writePngBmp(dir + "/" + fileNameOf(b.spec), b.image.width(), b.image.height(), png) && ok;
        }
    }
    // The same pictures drawn for screens at twice the density, from the same layout.
    Image::setDrawingScale(2);
    Artwork twice = drawArtwork(*layout, *theme);
    Image::setDrawingScale(1);
    for (const auto& b : twice.bitmaps) {
        const std::string path = dir + "/" + pngFileNameOf(b.spec, 2);
        ok = (b.spec.name ? b.image.writePng(path) : writeOpaquePng(path, b.image)) && ok;
    }
    // Problems from the 2x pass are tagged and merged, so the scripts, the sheets and the report
    // below see a single list.
    for (auto& problem : twice.problems) art.problems.push_back("2x: " + problem);
    ok = writeResourceScript(dir, art) && ok;
    ok = writeEmbeddingSource(dir, art) && ok;
    ok = contactSheet(*layout, art, *theme).writePng(dir + "/contact-sheet.png") && ok;
    ok = pagePreview(*layout, art, velda::layout::Page::main).writePng(dir + "/preview-main.png") && ok;
    ok = pagePreview(*layout, art, velda::layout::Page::settings).writePng(dir + "/preview-settings.png") && ok;
    for (const auto& problem : art.problems) std::fprintf(stderr, "%s: %s\n", layout->product, problem.c_str());
    if (!ok) std::fprintf(stderr, "%s: could not write the artwork to %s\n", layout->product, dir.c_str());
    // Exit 0 only when every write succeeded and no drawing problem was recorded; otherwise 1.
    return ok && art.problems.empty() ? 0 : 1;
}
