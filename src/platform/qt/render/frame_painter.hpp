#pragma once
// Paints the table window's own frame: the skin in nine stretched pieces and the frame buttons
// in their current looks.
#include <QImage>

#include <functional>
#include <string>

class QPainter;

namespace tarvex {
struct WindowFrame;
class SceneWindow;
namespace qt {

// Looks up a window-design picture by name ("skin", "close_hover", ...); a null image when
// there is none.
using DesignLookup = std::function<const QImage&(const std::string&)>;

// The skin pieces, under everything else.
void PaintWindowFrame(QPainter& painter, const WindowFrame& frame, const DesignLookup& design);
// The minimise and close buttons, over everything else.
void PaintFrameButtons(QPainter& painter, const WindowFrame& frame, const SceneWindow& table,
                       const DesignLookup& design);

}  // namespace qt
}  // namespace tarvex
