// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Renders one of our SVG drawings into a square PNG at build time, so that the program carries
// ready-made pictures and loads no SVG renderer when it starts.
//
// usage: render-picture <drawing.svg> <size in pixels> <picture.png>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {
int fail(const QString& message) {
    QTextStream(stderr) << "render-picture: " << message << Qt::endl;
    return 1;
}
} // namespace

int main(int argc, char* argv[]) {
    // Drawing needs a GUI application (fonts), but never a screen: builds run headless, and
    // often without the runtime directory that Qt would otherwise warn about.
    qputenv("QT_QPA_PLATFORM", "minimal");
    const QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    QGuiApplication app(argc, argv);

    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4)
        return fail(QStringLiteral("usage: render-picture <drawing.svg> <size> <picture.png>"));
    const QString drawing = args[1];
    bool isNumber = false;
    const int size = args[2].toInt(&isNumber);
    const QString picture = args[3];
    if (!isNumber || size <= 0 || size > 4096)
        return fail(QStringLiteral("size must be a number of pixels, got \"%1\"").arg(args[2]));

    QSvgRenderer renderer(drawing);
    if (!renderer.isValid())
        return fail(QStringLiteral("%1 is not a readable SVG drawing").arg(drawing));
    // The drawing fills the whole square: one that is not square would come out stretched.
    const QRectF box = renderer.viewBoxF();
    if (qAbs(box.width() - box.height()) > 1e-6)
        return fail(QStringLiteral("%1 is not square (%2 x %3)")
                        .arg(drawing)
                        .arg(box.width())
                        .arg(box.height()));

    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter);
    painter.end();

    // Written whole or not at all, so that a failed build never leaves half a picture behind.
    // Compressed as far as PNG goes (quality 0): the program carries the pictures in its image,
    // all of which is resident once it runs, and the pixels read back are the same.
    QSaveFile file(picture);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG", 0) || !file.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(picture, file.errorString()));
    return 0;
}
