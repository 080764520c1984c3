#include <cstdio>
#include <cstring>

#include "cindermote/Cindermote.h"
#include "cindermote/CindermoteEditor.h"
#include "cindermote/CindermoteTypedEntry.h"

namespace velda::cindermote {

using namespace velda::gui;

void EmberlineEditor::startTypedEntry(int index)
{
    if (!frame || !product || !showsMainPage() || !shown.typedEntry) return;
    const TypedEntryRule* rule = typedEntryRule(index);
    if (!rule) return;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", typedEntryDecimals(*rule), (double)product->getParameterValue(index));
    CMyTextEdit* field = shown.typedEntry;
    if (!shown.mainPage->isChild(field)) {
        field->remember();
        shown.mainPage->addView(field);
    }
    std::snprintf(entryText, sizeof entryText, "%s", text);
    field->setText(text);
    frame->setFocusView(field);
    field->startEditing(index);
}

// Typed values are set silently: the host is not told of them. An entry left as it was opened
// (or cancelled, which keeps the opening text) changes nothing, not even by rounding.
void EmberlineEditor::applyTypedEntry(int index, const char* text)
{
    CMyTextEdit* field = shown.typedEntry;
    if (field && shown.mainPage && shown.mainPage->isChild(field)) shown.mainPage->removeView(field, true);
    const bool unchanged = text && std::strcmp(text, entryText) == 0;
    entryText[0] = '\0';
    const TypedEntryRule* rule = typedEntryRule(index);
    if (!rule || !product || unchanged) return;
    product->setParameter(index, typedEntryValue(*rule, text));
    if (shown.mainPage) shown.mainPage->setDirty(true);
}

}  // namespace velda::cindermote
