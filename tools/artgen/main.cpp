// artgen: draws every numbered picture resource and the window-design pictures, writes them as
// GIF 89a (870..875 as JPEG; design pictures as PNG or JPEG) and lists them in a Qt resource
// file that the build compiles into the program.
//
//   artgen --font <cjk font file> --out <dir> [--sheet <contact sheet.png>]
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "artwork.hpp"
#include "gif_writer.hpp"
#include "model/tile.hpp"
#include "ui/picture_catalogue.hpp"

namespace {

using tarvex::PictureFormat;
using tarvex::PictureSpec;

// Maps a catalogue number to the drawer for its range, passing the offset within the range: tiles
// 201..380 become 0..179, avatars 191..200 and 401..410 become 0..19. An unlisted number gives a
// null 0x0 image, which main's size check rejects for any picture designed with a nonzero size.
QImage DrawResource(int n) {
    using namespace artgen;
    if (n >= 201 && n <= 380) return DrawTile(n - 201);
    if ((n >= 101 && n <= 120) || (n >= 381 && n <= 398)) return DrawBarButton(n);
    if (n >= 123 && n <= 125) return DrawLogo(n);
    if (n >= 126 && n <= 129) return DrawCompass(n - 126);
    if (n >= 130 && n <= 137) return DrawDialogButton(n - 130);
    if (n >= 141 && n <= 158) return DrawOperationButton(n - 141);
    if (n >= 161 && n <= 176) return DrawDie(n - 161);
    if (n >= 183 && n <= 190) return DrawClaimWord(n - 183);
    if (n >= 191 && n <= 200) return DrawAvatar(n - 191);
    if (n >= 401 && n <= 410) return DrawAvatar(n - 401 + 10);
    if (n >= 850 && n <= 864) return DrawVideoTool(n);
    if (n >= 870 && n <= 875) return DrawVideoFrame(n);
    return {};
}

// For example, number 870 in JPEG gives "870.jpg"; every other format is named as GIF.
QString FileName(const PictureSpec& spec) {
    return QString("%1.%2")
        .arg(spec.number)
        .arg(spec.format == PictureFormat::Jpeg ? "jpg" : "gif");
}

// Prints to stderr and exits with status 1; every error in the tool ends here, so a failure stops
// the run at once.
[[noreturn]] void Fail(const QString& message) {
    std::fprintf(stderr, "artgen: %s\n", message.toLocal8Bit().constData());
    std::exit(1);
}

// Writes only when the bytes differ, so an unchanged picture keeps its time stamp; true when it
// wrote.
bool WriteIfChanged(const QString& path, const QByteArray& bytes) {
    // A missing or unreadable file fails to open and falls through to the write.
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes) return false;
    old.close();
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
        Fail("cannot write " + path);
    }
    return true;
}

// Quality -1 leaves the choice to Qt's encoder; the bytes stay in memory so WriteIfChanged can
// compare them.
QByteArray Encode(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality)) Fail(QString("cannot encode %1").arg(format));
    return bytes;
}

// WriteGif writes to a named file, so each GIF goes through the scratch path, is read back, and
// the scratch file is removed. Every GIF shares one scratch path, so calls must not overlap.
QByteArray EncodeGif(const QImage& image, const QString& scratch) {
    QString error;
    if (!artgen::WriteGif(image, scratch, &error)) Fail(scratch + ": " + error);
    QFile file(scratch);
    if (!file.open(QIODevice::ReadOnly)) Fail("cannot read back " + scratch);
    QByteArray bytes = file.readAll();
    file.close();
    QFile::remove(scratch);
    return bytes;
}

// All pictures on sheets of one screen each, every picture labelled with its number, plus the
// tiles drawn at the small sizes the table stretches them to, to judge whether they read at a
// glance.
std::vector<QImage> ContactSheets(const QDir& out) {
    const int width = 840, height = 1200;
    std::vector<QImage> pages;
    QPainter p;
    int x = 0, y = 0, rowHeight = 0;
    // The painter ends on the old page before emplace_back because growing the vector can move the
    // images it paints on.
    auto newPage = [&] {
        if (p.isActive()) p.end();
        pages.emplace_back(width, height, QImage::Format_RGB32);
        pages.back().fill(QColor(22, 92, 58));
        p.begin(&pages.back());
        QFont font(artgen::FontFamily());
        font.setPixelSize(10);
        p.setFont(font);
        x = 6;
        y = 6;
        rowHeight = 0;
    };
    auto newRow = [&] {
        x = 6;
        y += rowHeight + 10;
        rowHeight = 0;
    };
    // Wraps to a new row when the picture would cross the right edge, then to a new page when it
    // would cross the bottom. Each cell is at least 22 px wide so its number fits, and 12 px below
    // it are kept for the label.
    auto place = [&](const QImage& image, const QString& label, QSize size) {
        if (x + size.width() + 6 > width) newRow();
        if (y + size.height() + 12 > height) newPage();
        p.drawImage(QRect(QPoint(x, y), size), image);
        p.setPen(Qt::white);
        p.drawText(QRect(x, y + size.height(), std::max(size.width(), 22), 12), Qt::AlignLeft,
                   label);
        rowHeight = std::max(rowHeight, size.height() + 12);
        x += std::max(size.width(), 22) + 5;
    };
    newPage();
    int lastGroup = -1;
    for (const PictureSpec& spec : tarvex::PictureCatalogue()) {
        // Tiles are grouped by set of 36 (offset by 1000 to stay apart from the rest), other
        // pictures by fifties, so 161 and 190 share group 3; each new group starts a new row.
        const int group = spec.number >= 201 && spec.number <= 380 ? (spec.number - 201) / 36 + 1000
                                                                   : spec.number / 50;
        if (group != lastGroup && lastGroup != -1) newRow();
        lastGroup = group;
        // Reads back the written file, so the sheet shows the encoded result (GIF palette, JPEG
        // loss) rather than the drawing.
        QImage image(out.filePath("pictures/" + FileName(spec)));
        if (image.isNull()) Fail("cannot read back picture " + QString::number(spec.number));
        place(image, QString::number(spec.number), image.size());
    }
    // Tiles stretched as the reduced layout draws them: melds and discards of each view, the hand.
    const QSize small[5] = {{28, 39}, {37, 27}, {23, 28}, {37, 27}, {37, 61}};
    for (int set = 0; set < 5; ++set) {
        newRow();
        for (int index = 0; index < 36; ++index) {
            // Picture 201 + 36 * set + index is labelled with its tile number; for example, set 2,
            // index 5 is picture 278, labelled 77.
            QImage image(out.filePath(QString("pictures/%1.gif").arg(201 + 36 * set + index)));
            place(image, QString::number(36 * set + index), small[set]);
        }
    }
    newRow();
    for (const QFileInfo& info :
         QDir(out.filePath("design")).entryInfoList(QDir::Files, QDir::Name)) {
        QImage image(info.filePath());
        QSize size = image.size();
        // Only pictures wider than 500 px are shrunk, keeping their aspect ratio within 500 x 400.
        if (size.width() > 500) size = size.scaled(500, 400, Qt::KeepAspectRatio);
        place(image, info.baseName(), size);
    }
    p.end();
    return pages;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The offscreen platform lets the tool run without a display, unless the caller has already
    // chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString fontPath, outPath, sheetPath;
    const QStringList args = app.arguments();
    // Options come in pairs; a trailing option without a value is dropped by the loop bound.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--font")
            fontPath = args[i + 1];
        else if (args[i] == "--out")
            outPath = args[i + 1];
        else if (args[i] == "--sheet")
            sheetPath = args[i + 1];
        else
            Fail("unknown option " + args[i]);
    }
    if (fontPath.isEmpty() || outPath.isEmpty())
        Fail("usage: artgen --font <file> --out <dir> [--sheet <png>]");
    const int fontId = QFontDatabase::addApplicationFont(fontPath);
    if (fontId < 0) Fail("cannot load the font " + fontPath);
    // The first family in the loaded file becomes the family every text drawing uses, so this must
    // come before any drawing; a file with no family gives an empty name.
    artgen::SetFontFamily(QFontDatabase::applicationFontFamilies(fontId).value(0));

    QDir out(outPath);
    if (!out.mkpath("pictures") || !out.mkpath("design")) Fail("cannot create " + outPath);

    bool anyChanged = false;
    QString qrc;
    QTextStream qrcText(&qrc);
    qrcText << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/pictures\">\n";
    for (const PictureSpec& spec : tarvex::PictureCatalogue()) {
        const QImage image = DrawResource(spec.number);
        // A picture drawn at any size other than the catalogue's stops the run, so the drawers and
        // the catalogue must change together.
        if (image.width() != spec.width || image.height() != spec.height) {
            Fail(QString("picture %1 drawn at %2 x %3, designed %4 x %5")
                     .arg(spec.number)
                     .arg(image.width())
                     .arg(image.height())
                     .arg(spec.width)
                     .arg(spec.height));
        }
        const QString name = FileName(spec);
        const QByteArray bytes =
            spec.format == PictureFormat::Jpeg
                ? Encode(image.convertToFormat(QImage::Format_RGB32), "JPG", 90)
                : EncodeGif(image, out.filePath("pictures/scratch.gif"));
        anyChanged |= WriteIfChanged(out.filePath("pictures/" + name), bytes);
        // The alias is the bare number under the /pictures prefix, so the program opens, for
        // example, ":/pictures/201".
        qrcText << "  <file alias=\"" << spec.number << "\">pictures/" << name << "</file>\n";
    }
    qrcText << "</qresource>\n<qresource prefix=\"/design\">\n";
    for (const artgen::DesignPicture& design : artgen::DrawDesignPictures()) {
        const QString name = QString::fromStdString(design.name) + (design.jpeg ? ".jpg" : ".png");
        anyChanged |= WriteIfChanged(
            out.filePath("design/" + name),
            design.jpeg ? Encode(design.image.convertToFormat(QImage::Format_RGB32), "JPG", 88)
                        : Encode(design.image, "PNG"));
        qrcText << "  <file alias=\"" << QString::fromStdString(design.name) << "\">design/" << name
                << "</file>\n";
    }
    qrcText << "</qresource>\n</RCC>\n";
    qrcText.flush();
    // The build compiles the pictures when the list changes: a changed picture rewrites the list
    // too, or the build would keep compiling the old one.
    if (!WriteIfChanged(out.filePath("pictures.qrc"), qrc.toUtf8()) && anyChanged) {
        // The same bytes are written again only to renew the list's time stamp.
        QFile list(out.filePath("pictures.qrc"));
        if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            list.write(qrc.toUtf8()) != qrc.toUtf8().size())
            Fail("cannot write " + list.fileName());
    }

    // The sheets read the pictures back from the output folder, so they can only be made after
    // every picture is written.
    if (!sheetPath.isEmpty()) {
        // sheet.png, sheet-2.png, ...: one screen each.
        const std::vector<QImage> pages = ContactSheets(out);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            QString path = sheetPath;
            // Pages after the first get -N before ".png"; for example, "sheet.png" gives
            // "sheet-2.png" for the second page.
            if (i > 0) path.replace(".png", QString("-%1.png").arg(i + 1));
            if (!pages[i].save(path)) Fail("cannot write " + path);
        }
    }
    return 0;
}
