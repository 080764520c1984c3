// A key stroke as the toolkit's views receive it: the character (0 for keys without one), a virtual
// key of VirtualKeys.h and the modifier bits. Each editor shell converts its host's records to it.
#pragma once
#include <cstdint>

namespace velda::gui {

struct KeyCode {
    int32_t character = 0;
    unsigned char virt = 0;
    unsigned char modifier = 0;
};

}  // namespace velda::gui
