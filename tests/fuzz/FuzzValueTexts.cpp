// Every value text of the editors and the fixed-decimal formatter, for any 32-bit value: the
// text is terminated well inside the caller's buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "controls/ValueConversions.h"
#include "controls/ValueFormat.h"

namespace {

void check(bool condition)
{
    if (!condition) std::abort();
}

constexpr size_t kBuffer = 256;
constexpr size_t kLongestText = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Byte 0 drives the formatFixed arguments and bytes 1 to 4 give the float, so fewer than five
    // bytes are skipped.
    if (size < 5) return 0;
    float value;
    std::memcpy(&value, data + 1, sizeof value);
    using Convert = void (*)(float, char*);
    static const Convert conversions[] = {velda::percentString,     velda::decibelString, velda::decibelFSString,
                                          velda::integerString,     velda::ratioString,   velda::samplesString,
                                          velda::millisecondsString};
    char text[kBuffer];
    for (Convert convert : conversions) {
        // With the buffer filled with 0x7f, a zero found in the first 64 bytes can only have come
        // from the conversion.
        std::memset(text, 0x7f, sizeof text);
        convert(value, text);
        check(std::memchr(text, 0, kLongestText) != nullptr);
    }
    const int decimals = data[0] % 8;
    // Decimals come from the low three bits (0..7) and the field from the upper five (1..32). For
    // example, 0x4B (75) gives 3 decimals and a field of 1 + 9 = 10.
    const size_t fieldSize = 1 + data[0] / 8 % 32;
    std::memset(text, 0x7f, sizeof text);
    text[0] = 0;
    velda::formatFixed(value, decimals, text, fieldSize);
    check(std::memchr(text, 0, fieldSize) != nullptr);
    // The byte just past the field must be untouched; at most fieldSize bytes may be written.
    check(text[fieldSize] == 0x7f);
    return 0;
}
