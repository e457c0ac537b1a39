#pragma once
#include "engine/ui.h"

// Between window pixels (y down, top-left origin) and the y-up reference canvas,
// which is 1080 high and as wide as the window's aspect makes it.
struct CanvasMapping {
    int screenW = 1;
    int screenH = 1;
    // A canvas that lives in the world (labels over monsters and tiles): its
    // point (0, 0) sits at (originX, originY) on screen, `pixels` per canvas unit.
    bool world = false;
    float originX = 0, originY = 0, pixels = 1;

    float scale() const {
        if (world) return pixels;
        return screenH > 0 ? float(screenH) / kReferenceHeight : 1.f;
    }
    float canvasWidth() const { return ui::CanvasWidth(screenW, screenH); }
    Vec2 ToCanvas(float sx, float sy) const {
        return {sx / scale(), kReferenceHeight - sy / scale()};
    }
    // A canvas rect in window pixels: x, y of the top-left corner, then size.
    Rect ToScreen(const Rect& r) const {
        float s = scale();
        if (world) return {originX + r.x * s, originY - (r.y + r.h) * s, r.w * s, r.h * s};
        return {r.x * s, (kReferenceHeight - r.y - r.h) * s, r.w * s, r.h * s};
    }
};
