// Stored value files under any name, the file names standing for names, and stored text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/RegistryText.h"
#include "platform/RegistryValueFile.h"

using namespace velda::platform;

namespace {

void check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    // The first byte gives the name length, clipped to the bytes that follow. For example, {5,
    // 'a', 'b'} gives the name "ab" and an empty file.
    const std::size_t nameLength = std::min<std::size_t>(data[0], size - 1);
    const std::string_view name(reinterpret_cast<const char*>(data + 1), nameLength);
    const std::span<const std::uint8_t> file(data + 1 + nameLength, size - 1 - nameLength);

    // A file that decodes must not yield more payload than the file itself, and it must survive
    // re-encoding with the same type and bytes.
    if (const auto value = decodeValueFile(file, name)) {
        check(value->bytes.size() <= file.size());
        const auto reencoded = encodeValueFile(name, value->type, value->bytes);
        const auto again = decodeValueFile(reencoded, name);
        check(again && again->type == value->type && again->bytes == value->bytes);
    }
    // Any bytes, encoded as Binary under this name, must decode back unchanged.
    const auto roundTrip = decodeValueFile(encodeValueFile(name, RegistryType::Binary, file), name);
    check(roundTrip && roundTrip->bytes.size() == file.size() &&
          std::equal(file.begin(), file.end(), roundTrip->bytes.begin()));

    const std::string fileName = registryFileName(name);
    check(!fileName.empty() && fileName.size() <= 160 && fileName != "." && fileName != "..");
    // The view has length 4 so that the embedded zero byte is part of the set: no slash,
    // backslash, dot or zero may appear in a file name.
    check(fileName.find_first_of(std::string_view("/\\.\0", 4)) == std::string::npos);

    // 8-bit text survives the trip through stored UTF-16 when it fits.
    const std::string text(name);
    const std::u16string stored = toStoredText(text, 256);
    check(stored.size() <= 256);
    // A result of exactly 256 units may have been cut short, so only shorter results are compared
    // with the original.
    if (stored.size() < 256) check(fromStoredText(stored, 4096) == text);
    std::u16string units;
    // Each pair of input bytes forms one little-endian UTF-16 unit; an odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < file.size(); i += 2) units += static_cast<char16_t>(file[i] | file[i + 1] << 8);
    check(fromStoredText(units, 256).size() <= 256);
    return 0;
}
