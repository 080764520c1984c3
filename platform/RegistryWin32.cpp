// The store on Windows: HKEY_CURRENT_USER\SOFTWARE\Velda-Acoustics\<key>.
#include <windows.h>

#include <string>

#include "platform/Registry.h"

namespace velda::platform {

// Owns one open HKEY; the move assignment and destructor below close it before deleting the
// Handle, and a moved-from key holds null.
struct RegistryKey::Handle {
    HKEY key;
};

namespace {

// Converts in two passes, first for the UTF-16 unit count and then for the text. Empty input
// returns early, and a failed count gives an empty string.
std::wstring wide(std::string_view utf8)
{
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int units = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0) ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), units);
    return out;
}

std::wstring keyPath(std::string_view keyName) { return L"SOFTWARE\\Velda-Acoustics\\" + wide(keyName); }

}  // namespace

std::optional<RegistryKey> RegistryKey::openForQuery(std::string_view keyName)
{
    HKEY key = nullptr;
    // The key is opened with KEY_QUERY_VALUE only, so write and deleteValue on a key from
    // openForQuery are refused by the API.
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, keyPath(keyName).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    return RegistryKey(new Handle{key});
}

std::optional<RegistryKey> RegistryKey::createForWrite(std::string_view keyName)
{
    HKEY key = nullptr;
    // Creates any missing keys along the path, or opens the key that exists.
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, keyPath(keyName).c_str(), 0, nullptr, 0, KEY_SET_VALUE | KEY_QUERY_VALUE,
                          nullptr, &key, nullptr) != ERROR_SUCCESS)
        return std::nullopt;
    return RegistryKey(new Handle{key});
}

RegistryKey::RegistryKey(Handle* h) : handle(h) {}
RegistryKey::RegistryKey(RegistryKey&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept
{
    if (this != &other) {
        // The key already held is closed before another is taken over, so assignment never leaves
        // one open.
        if (handle) ::RegCloseKey(handle->key);
        delete handle;
        handle = other.handle;
        other.handle = nullptr;
    }
    return *this;
}
RegistryKey::~RegistryKey()
{
    if (handle) ::RegCloseKey(handle->key);
    delete handle;
}

std::optional<RegistryValue> RegistryKey::read(std::string_view valueName, std::size_t maxBytes) const
{
    if (!handle) return std::nullopt;
    const std::wstring name = wide(valueName);
    DWORD type = 0;
    DWORD size = 0;
    // Ask for the size first: a value longer than maxBytes is not read at all.
    if (::RegQueryValueExW(handle->key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The first call reports the size in bytes, terminator included for strings; with maxBytes 16,
    // a 20-byte value is rejected without being read.
    if (size > maxBytes) return std::nullopt;
    RegistryValue value;
    value.bytes.resize(size);
    // If the value grew between the two calls, this call fails and nothing is returned.
    if (::RegQueryValueExW(handle->key, name.c_str(), nullptr, &type, value.bytes.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (size > value.bytes.size()) return std::nullopt;
    value.bytes.resize(size);
    // The REG_ type number passes through unchanged as the RegistryType.
    value.type = static_cast<RegistryType>(type);
    return value;
}

bool RegistryKey::write(std::string_view valueName, RegistryType type, std::span<const std::uint8_t> bytes)
{
    // RegSetValueExW takes a DWORD size, so a larger span is refused rather than cut short.
    if (!handle || bytes.size() > MAXDWORD) return false;
    return ::RegSetValueExW(handle->key, wide(valueName).c_str(), 0, static_cast<DWORD>(type), bytes.data(),
                            static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
}

bool RegistryKey::deleteValue(std::string_view valueName)
{
    if (!handle) return false;
    return ::RegDeleteValueW(handle->key, wide(valueName).c_str()) == ERROR_SUCCESS;
}

}  // namespace velda::platform
