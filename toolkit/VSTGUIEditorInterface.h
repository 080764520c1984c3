// What the frame and its controls ask of the editor that owns them.
#pragma once
#include <cstdint>

#include "toolkit/CRect.h"

namespace velda::gui {

class CFrame;

class VSTGUIEditorInterface {
public:
    virtual ~VSTGUIEditorInterface() = default;
    virtual void doIdleStuff() {}
    virtual int32_t getKnobMode() const { return 0; }
    virtual void beginEdit(int32_t) {}
    virtual void endEdit(int32_t) {}
    virtual bool beforeSizeChange(const CRect&, const CRect&) { return true; }
    virtual CFrame* getFrame() const { return frame; }
    // Buffer pixels per logical pixel for a frame made now (1 to 2).
    virtual double getEditorScale() const { return 1.0; }
    // A mouse-down that no view took (the background): true when the editor handled it.
    virtual bool onBackgroundMouseDown(const CPoint&, uint32_t /*buttons*/) { return false; }

protected:
    CFrame* frame = nullptr;
};

}  // namespace velda::gui
