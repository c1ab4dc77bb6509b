// Draws the windows' pictures for the Win32 front end from the same drawings the Qt windows
// use: each SVG as a 24-bit bitmap without smoothing, on magenta, the colour the image lists
// take as transparent; and the program's icon, 16 and 32 pixels in 256 colours.
//   render_pictures ICONS_FOLDER OUTPUT_FOLDER
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <vector>

namespace {

const QColor transparentColour(255, 0, 255);

bool renderBitmap(const QString& svg, const QString& bmp, QSize size) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return false;
    QImage image(size, QImage::Format_RGB888);
    image.fill(transparentColour);
    QPainter painter(&image);
    // Hard edges: a smoothed edge would blend into the transparent colour and show pink.
    painter.setRenderHint(QPainter::Antialiasing, false);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image.save(bmp, "BMP");
}

void put16(QByteArray& out, quint16 value) {
    out.append(char(value & 0xff)).append(char(value >> 8));
}

void put32(QByteArray& out, quint32 value) {
    put16(out, quint16(value & 0xffff));
    put16(out, quint16(value >> 16));
}

// One image of an icon file: a 256-colour bitmap (its height doubled for the mask that
// follows it), its palette, its rows from the bottom up, then the mask of transparent pixels.
QByteArray iconImage(const QImage& picture) {
    const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8);
    const int width = indexed.width();
    const int height = indexed.height();
    QByteArray out;
    put32(out, 40);
    put32(out, quint32(width));
    put32(out, quint32(height * 2));
    put16(out, 1);
    put16(out, 8);
    for (int i = 0; i < 6; ++i)
        put32(out, 0);
    for (int i = 0; i < 256; ++i) {
        const QRgb colour = i < indexed.colorCount() ? indexed.color(i) : 0;
        out.append(char(qBlue(colour))).append(char(qGreen(colour))).append(char(qRed(colour)));
        out.append(char(0));
    }
    const int rowBytes = (width + 3) / 4 * 4;
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(rowBytes, 0);
        for (int x = 0; x < width; ++x)
            row[x] = char(indexed.pixelIndex(x, y));
        out.append(row);
    }
    const int maskBytes = ((width + 7) / 8 + 3) / 4 * 4;
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(maskBytes, 0);
        for (int x = 0; x < width; ++x)
            if (qAlpha(picture.pixel(x, y)) < 128)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

bool writeIcon(const std::vector<QImage>& sizes, const QString& path) {
    QByteArray directory;
    QByteArray images;
    put16(directory, 0);
    put16(directory, 1);
    put16(directory, quint16(sizes.size()));
    const quint32 first = quint32(6 + 16 * sizes.size());
    for (const QImage& picture : sizes) {
        if (picture.isNull())
            return false;
        const QByteArray image = iconImage(picture);
        directory.append(char(picture.width())).append(char(picture.height()));
        directory.append(char(0)).append(char(0)); // 256 colours: written as 0
        put16(directory, 1);
        put16(directory, 8);
        put32(directory, quint32(image.size()));
        put32(directory, first + quint32(images.size()));
        images.append(image);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(directory + images) > 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: render_pictures ICONS_FOLDER OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    const QDir icons(QString::fromLocal8Bit(argv[1]));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    struct Picture {
        const char* name;
        QSize size;
    };
    // The main window's tool bar draws 20 x 16 pictures; the viewer's and the lists' 16 x 16.
    const Picture pictures[] = {
        {"optimize-all", {20, 16}},  {"optimize-one", {20, 16}},   {"browser", {20, 16}},
        {"text", {20, 16}},          {"help", {20, 16}},           {"close", {20, 16}},
        {"viewer-prev", {16, 16}},   {"viewer-next", {16, 16}},    {"viewer-wrap", {16, 16}},
        {"viewer-close", {16, 16}},  {"drive-fixed", {16, 16}},    {"drive-removable", {16, 16}},
        {"drive-network", {16, 16}}, {"drive-cdrom", {16, 16}},    {"drive-ram", {16, 16}},
        {"folder-open", {16, 16}},   {"folder-current", {16, 16}}, {"folder-closed", {16, 16}},
    };
    int status = 0;
    for (const Picture& picture : pictures) {
        const QString name = QString::fromLatin1(picture.name);
        if (!renderBitmap(icons.filePath(name + QStringLiteral(".svg")),
                          out.filePath(name + QStringLiteral(".bmp")), picture.size)) {
            std::fprintf(stderr, "render_pictures: %s: cannot draw\n", picture.name);
            status = 1;
        }
    }
    // MAINICON: the two drawn sizes in 256 colours, in one icon file.
    std::vector<QImage> sizes;
    for (const char* size : {"32", "16"})
        sizes.push_back(
            QImage(icons.filePath(QStringLiteral("mainicon-%1.png").arg(QLatin1String(size)))));
    if (!writeIcon(sizes, out.filePath(QStringLiteral("mainicon.ico")))) {
        std::fputs("render_pictures: mainicon: cannot write\n", stderr);
        status = 1;
    }
    return status;
}
