// Decoded editor pictures shared by the bitmaps of a library while any editor object holds the
// store: each picture is decoded once, not at every opening of an editor.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velda::gui {

class DecodedPictures {
public:
    using Pixels = std::shared_ptr<std::vector<uint8_t>>;

    // An editor object exists / has gone; the last release frees every picture.
    static void hold();
    static void release();

    // The picture stored under `key`, or null.
    static Pixels find(const std::string& key, int32_t& width, int32_t& height);
    // Stores a decoded picture while the store is held.
    static void keep(const std::string& key, const Pixels& pixels, int32_t width, int32_t height);
};

}  // namespace velda::gui
