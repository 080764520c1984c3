// Texts across the VST3 boundary: UTF-16 String128 fields and fixed 8-bit fields. The effects'
// texts are 8-bit (Latin-1 as the VST 2.4 face writes them); UTF-16 goes back to UTF-8.
#pragma once
#include <cstring>
#include <string>

#include "formats/vst3/Vst3Abi.h"

namespace velda::vst3 {

// Copies `text` (UTF-8, or 8-bit bytes taken as Latin-1 where not valid UTF-8) into a terminated
// UTF-16 field of `capacity` units.
inline void toString16(const std::string& text, char16* field, size_t capacity = 128)
{
    size_t out = 0;
    for (size_t i = 0; i < text.size() && out + 1 < capacity;) {
        const unsigned char c = (unsigned char)text[i];
        char32_t code = c;
        size_t length = 1;
        if (c >= 0xC2 && c <= 0xDF && i + 1 < text.size() && ((unsigned char)text[i + 1] & 0xC0) == 0x80) {
            code = ((c & 0x1Fu) << 6) | ((unsigned char)text[i + 1] & 0x3Fu);
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF && i + 2 < text.size() && ((unsigned char)text[i + 1] & 0xC0) == 0x80 &&
                   ((unsigned char)text[i + 2] & 0xC0) == 0x80) {
            code = ((c & 0x0Fu) << 12) | (((unsigned char)text[i + 1] & 0x3Fu) << 6) |
                   ((unsigned char)text[i + 2] & 0x3Fu);
            length = 3;
        }
        field[out++] = (char16)code;
        i += length;
    }
    field[out] = 0;
}

// A terminated UTF-16 text (at most `capacity` units read) as UTF-8; surrogate pairs joined.
inline std::string fromString16(const char16* field, size_t capacity = 128)
{
    std::string text;
    if (!field) return text;
    for (size_t i = 0; i < capacity && field[i]; ++i) {
        char32_t code = field[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < capacity && field[i + 1] >= 0xDC00 && field[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (field[i + 1] - 0xDC00);
            ++i;
        }
        if (code < 0x80) {
            text += (char)code;
        } else if (code < 0x800) {
            text += (char)(0xC0 | (code >> 6));
            text += (char)(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += (char)(0xE0 | (code >> 12));
            text += (char)(0x80 | ((code >> 6) & 0x3F));
            text += (char)(0x80 | (code & 0x3F));
        } else {
            text += (char)(0xF0 | (code >> 18));
            text += (char)(0x80 | ((code >> 12) & 0x3F));
            text += (char)(0x80 | ((code >> 6) & 0x3F));
            text += (char)(0x80 | (code & 0x3F));
        }
    }
    return text;
}

// A terminated copy into a fixed 8-bit field.
template <size_t N>
inline void copyField(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::strncpy(field, text.c_str(), N - 1);
}

}  // namespace velda::vst3
