/*
 * Supplies the one EditorProduct that the editor tests read through editorProduct(). It is a
 * function-local static built on the first call and then returned by reference, so every fixture
 * in the program shares it.
 */
#include "EditorFixture.h"

namespace velda::test {

const EditorProduct& editorProduct()
{
    // The braces follow EditorProduct's field order: silent indices, stereo 2, sides 30,
    // channel-mode tag 57, meter tag 25, fine-tune 24, knob mode 48, then the settings and main
    // page tags 52 and 53. The FAT index is 26, not -1, so the product has a FAT button.
    static const EditorProduct product{"Emberline2",
                                       &kEmberline2Product,
                                       emberline2::editorLayout,
                                       {24, 25, 43, 44, 45, 46, 47, 48},
                                       2,
                                       30,
                                       57,
                                       25,
                                       24,
                                       48,
                                       52,
                                       53,
                                       26};
    return product;
}

}  // namespace velda::test
