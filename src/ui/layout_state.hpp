#pragma once
// The scales between the 1024 × 768 design and the screen, and where the table area lies.

namespace tarvex {

struct LayoutState {
    double HorizontalScale = 1.0;
    double VerticalScale = 1.0;
    bool ReducedLayout = false;
    double tableLeft = 0;
    double tableTop = 0;
    double tableWidth = 1024;
    double tableHeight = 768;
};

}  // namespace tarvex
