/*
 * Supplies the editor tests with one shared, immutable EditorProduct for Emberline, built from a
 * name, the Emberline 1 product layout, the editor layout, a list of integers and several integer
 * settings.
 */
#include "EditorFixture.h"

namespace velda::test {

const EditorProduct& editorProduct()
{
    // A function-local static is built once, on the first call, so every caller gets the same
    // object for the rest of the run.
    static const EditorProduct product{"Emberline",
                                       &kEmberline1Product,
                                       emberline::editorLayout,
                                       {27, 28, 35, 49, 50, 51, 52, 53, 54},
                                       2,
                                       36,
                                       65,
                                       35,
                                       28,
                                       54,
                                       60,
                                       61,
                                       -1};
    return product;
}

}  // namespace velda::test
