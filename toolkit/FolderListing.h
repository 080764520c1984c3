// The entries a file dialog shows for a folder: its sub-folders, then the files whose extension
// matches one of the filters, each group sorted by name without regard to case; hidden names (a
// leading dot) are left out.
#pragma once
#include <string>
#include <vector>

namespace velda::gui {

struct FolderEntry {
    std::string name;  // as stored (UTF-8 on Linux)
    bool isFolder = false;
};

struct FolderListing {
    std::vector<FolderEntry> entries;
    bool readable = false;  // false: the folder could not be listed
};

// extensions: without the dot; empty shows every file.
FolderListing listFolder(const std::string& folder, const std::vector<std::string>& extensions);

// The folder above `folder` ("/a/b/" -> "/a/"); the root stays itself.
std::string parentFolder(const std::string& folder);
// folder + name with one separator between them.
std::string childPath(const std::string& folder, const std::string& name);
bool isAbsolutePath(const std::string& path);
// True when name ends in "." + extension, ignoring case.
bool hasExtension(const std::string& name, const std::string& extension);
// Case-blind ordering used by the list.
bool namesInOrder(const std::string& a, const std::string& b);

}  // namespace velda::gui
