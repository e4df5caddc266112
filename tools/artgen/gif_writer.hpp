#pragma once
// Writes a picture as a GIF 89a file with one image, a 256-entry palette and, when the picture
// has transparent pixels, a transparent palette entry.
#include <QImage>
#include <QString>

namespace artgen {

// Returns false (and says why in `error`) when the file cannot be written.
bool WriteGif(const QImage& image, const QString& path, QString* error);

}  // namespace artgen
