#pragma once
#include "engine/ui.h"

// Between window pixels (y down, top-left origin) and the y-up reference canvas,
// which is 1080 high and as wide as the window's aspect makes it.
struct CanvasMapping {
    int screenW = 1;
    int screenH = 1;

    float scale() const { return screenH > 0 ? float(screenH) / kReferenceHeight : 1.f; }
    float canvasWidth() const { return ui::CanvasWidth(screenW, screenH); }
    Vec2 ToCanvas(float sx, float sy) const {
        return {sx / scale(), kReferenceHeight - sy / scale()};
    }
    // A canvas rect in window pixels: x, y of the top-left corner, then size.
    Rect ToScreen(const Rect& r) const {
        float s = scale();
        return {r.x * s, (kReferenceHeight - r.y - r.h) * s, r.w * s, r.h * s};
    }
};
