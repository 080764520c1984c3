/*
 * Opens the product editor's frame over a background bitmap. The frame takes over the bitmap
 * reference, and a window that will not open leaves no frame behind.
 */
#include "presets/CMyPresetSystemEditor.h"

#include "toolkit/CBitmap.h"
#include "toolkit/CFrame.h"

using velda::gui::CBitmap;
using velda::gui::CFrame;
using velda::gui::CRect;

CMyPresetSystemEditor::CMyPresetSystemEditor(AudioEffect* e) : CPresetSystemEditor(e) {}

CMyPresetSystemEditor::~CMyPresetSystemEditor() = default;

bool CMyPresetSystemEditor::openFrame(const CRect& size, CBitmap* background, void* window)
{
    frame = new CFrame(size, this);
    frame->setBackground(background);
    background->forget();
    if (frame->open(window)) return true;
    frame->forget();
    frame = nullptr;
    AEffGUIEditor::close();
    return false;
}
