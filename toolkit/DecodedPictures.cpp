/*
 * A process-wide cache of decoded pictures, keyed by string and guarded by one mutex, that holds
 * entries only while its holder count is above zero. hold and release count holders, and keep
 * stores only while held. find hands back the shared pixel buffer together with its size.
 */
#include "toolkit/DecodedPictures.h"

#include <map>
#include <mutex>

namespace velda::gui {

namespace {

struct Entry {
    DecodedPictures::Pixels pixels;
    int32_t width = 0;
    int32_t height = 0;
};

// Editors are made on the user-interface thread, effects (which hold the store) on any.
struct Store {
    std::mutex lock;
    int holders = 0;
    std::map<std::string, Entry> entries;
};

Store& store()
{
    static Store* s = new Store();  // never destroyed: a host may release during static destruction
    return *s;
}

}  // namespace

void DecodedPictures::hold()
{
    std::lock_guard<std::mutex> guard(store().lock);
    ++store().holders;
}

void DecodedPictures::release()
{
    // Entries are swapped into this local map under the lock and destroyed when the function
    // returns, after the guard is gone, so the buffers are freed outside the lock.
    std::map<std::string, Entry> freed;
    {
        std::lock_guard<std::mutex> guard(store().lock);
        // A release at a count of zero is ignored, so the count never goes negative.
        if (store().holders > 0 && --store().holders == 0) freed.swap(store().entries);
    }
}

DecodedPictures::Pixels DecodedPictures::find(const std::string& key, int32_t& width, int32_t& height)
{
    std::lock_guard<std::mutex> guard(store().lock);
    auto it = store().entries.find(key);
    // width and height are left untouched when the key is absent.
    if (it == store().entries.end()) return nullptr;
    width = it->second.width;
    height = it->second.height;
    return it->second.pixels;
}

void DecodedPictures::keep(const std::string& key, const Pixels& pixels, int32_t width, int32_t height)
{
    std::lock_guard<std::mutex> guard(store().lock);
    // A repeated key replaces the earlier entry; with no holder nothing is stored, so no picture
    // outlives the last release.
    if (store().holders > 0) store().entries[key] = {pixels, width, height};
}

}  // namespace velda::gui
