#pragma once
class QPainter;

namespace tarvex {
class SceneWindow;
namespace qt {

// Draws a scene window's elements in stacking order: pictures stretched to the element, text
// and list lines as plain text (never rich text).
void PaintSceneWindow(QPainter& painter, const SceneWindow& window);

}  // namespace qt
}  // namespace tarvex
