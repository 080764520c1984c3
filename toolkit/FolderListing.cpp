/*
 * Folder listing and path helpers for a file dialog, built on std::filesystem and plain string
 * handling. listFolder reads one directory using error codes instead of exceptions. It splits
 * entries into folders and matching regular files and sorts each group with namesInOrder. The path
 * helpers treat both slash kinds as separators on Windows and only '/' elsewhere.
 */
#include "toolkit/FolderListing.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace velda::gui {

namespace fs = std::filesystem;

namespace {
// The cast to unsigned char keeps bytes above 127, as in UTF-8, out of the negative range where
// tolower is undefined.
char lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

bool isSeparator(char c)
{
#if defined(_WIN32)
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}
}  // namespace

bool namesInOrder(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char x = lower(a[i]), y = lower(b[i]);
        // The first character that differs, ignoring case, decides.
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    // A prefix sorts first. Names equal but for case fall back to case-sensitive order, so "A"
    // comes before "a" and the order stays strict.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

bool hasExtension(const std::string& name, const std::string& extension)
{
    // At least one character must precede the dot, so neither "png" nor ".png" matches the
    // extension "png".
    if (name.size() <= extension.size() + 1 || name[name.size() - extension.size() - 1] != '.') return false;
    for (size_t i = 0; i < extension.size(); ++i)
        if (lower(name[name.size() - extension.size() + i]) != lower(extension[i])) return false;
    return true;
}

FolderListing listFolder(const std::string& folder, const std::vector<std::string>& extensions)
{
    FolderListing listing;
    std::error_code error;
    fs::directory_iterator it(fs::path(folder), error);
    // An unreadable folder yields no entries and readable false.
    if (error) return listing;
    std::vector<FolderEntry> folders, files;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        // An error partway through also gives up, dropping entries already gathered.
        if (error) return listing;
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        // A status error counts as neither folder nor regular file, so that entry is skipped.
        std::error_code statusError;
        if (it->is_directory(statusError)) {
            folders.push_back({name, true});
            continue;
        }
        if (!it->is_regular_file(statusError)) continue;
        const bool matches =
            extensions.empty() || std::any_of(extensions.begin(), extensions.end(),
                                              [&](const std::string& e) { return hasExtension(name, e); });
        if (matches) files.push_back({name, false});
    }
    const auto byName = [](const FolderEntry& a, const FolderEntry& b) { return namesInOrder(a.name, b.name); };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    listing.entries = std::move(folders);
    listing.entries.insert(listing.entries.end(), files.begin(), files.end());
    listing.readable = true;
    return listing;
}

std::string parentFolder(const std::string& folder)
{
    std::string path = folder;
    while (path.size() > 1 && isSeparator(path.back())) path.pop_back();
    const size_t cut = path.find_last_of(
#if defined(_WIN32)
        "/\\"
#else
        "/"
#endif
    );
    // A path without any separator comes back unchanged.
    if (cut == std::string::npos) return folder;
    return path.substr(0, cut + 1);
}

std::string childPath(const std::string& folder, const std::string& name)
{
    std::string path = folder;
    // Joins with '/' on every platform; an empty folder gives just the name.
    if (!path.empty() && !isSeparator(path.back())) path += '/';
    return path + name;
}

bool isAbsolutePath(const std::string& path)
{
#if defined(_WIN32)
    // A drive letter followed by a separator, or a leading separator.
    return (path.size() >= 3 && path[1] == ':' && isSeparator(path[2])) || (!path.empty() && isSeparator(path[0]));
#else
    return !path.empty() && path[0] == '/';
#endif
}

}  // namespace velda::gui
