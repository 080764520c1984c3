// The widest vectors that the processor and the operating system offer: 128-bit (SSE2, always),
// 256-bit (AVX) or 512-bit (AVX-512 F). Loops that use the wider forms run the same IEEE
// operations per lane as their 128-bit forms, so the choice never changes a result; tests
// narrow it to check every form the machine can run.
#pragma once

namespace velda {

enum class VectorWidth { k128 = 128, k256 = 256, k512 = 512 };

VectorWidth widestVectors();
VectorWidth& vectorWidth();  // the width in use, the widest unless narrowed

}  // namespace velda
