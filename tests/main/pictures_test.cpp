// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The pictures as the program carries them: PNGs rendered at build time from our drawings, each
// with a twin of twice its size, read without Qt's image-format plugins, and the drive pictures
// read only once they are shown, in the size that suits the screen.

#include "drivepicture.h"
#include "pictures.h"
#include "standardiconstyle.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

using namespace korvanelight;

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void startUpLoadsNoImagePlugin();
    void bothSizes_data();
    void bothSizes();
    void drivePictureReadWhenShown();
    void standardIconsAsQtDrawsThem_data();
    void standardIconsAsQtDrawsThem();
    void desktopIconThemeStillUsed_data();
    void desktopIconThemeStillUsed();
};

// Runs first, before anything in this test loads an image the general way.
void PicturesTest::startUpLoadsNoImagePlugin() {
    QApplication::setStyle(new StandardIconStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    // What start-up builds that carries a picture: the window's and the menus' icons, the menu
    // bar, the password prompt's buttons, a shown drive picture.
    for (const char* name : {"mainicon", "eye", "arrow-down", "exit", "arrow-up"}) {
        const QString file = QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name));
        QVERIFY2(!pictureIcon(file).pixmap(16, 16).isNull(), name);
    }
    QMenuBar menuBar;
    // (The prompt's button box asks for these where the desktop puts icons on buttons.)
    for (const auto button : {QStyle::SP_DialogOkButton, QStyle::SP_DialogCancelButton})
        QVERIFY(!QApplication::style()->standardIcon(button).pixmap(16, 16).isNull());
    DrivePicture picture;
    picture.setPictureFile(QStringLiteral(":/pictures/hdd.png"));
    picture.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picture));
    QVERIFY(!picture.pixmap().isNull());

    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const char* loaded : {"/imageformats/", "/iconengines/", "libQt6Svg"}) {
        QVERIFY2(!mapped.contains(loaded), loaded);
    }
}

void PicturesTest::bothSizes_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("size");
    for (const char* drive : {"ssd", "hdd", "usb"})
        QTest::newRow(drive) << QStringLiteral(":/pictures/%1.png").arg(QLatin1String(drive))
                             << 256;
    for (const char* small : {"eye", "arrow-down", "exit", "arrow-up"})
        QTest::newRow(small) << QStringLiteral(":/pictures/%1.png").arg(QLatin1String(small)) << 16;
    QTest::newRow("mainicon") << QStringLiteral(":/pictures/mainicon.png") << 48;
}

void PicturesTest::bothSizes() {
    QFETCH(QString, file);
    QFETCH(int, size);
    for (const qreal ratio : {1.0, 2.0}) {
        const QPixmap picture = readPicture(file, ratio);
        QCOMPARE(picture.size(), QSize(size, size) * ratio);
        QCOMPARE(picture.devicePixelRatio(), ratio);
        // Drawn on transparency, and something is drawn.
        const QImage image = picture.toImage();
        QVERIFY(image.hasAlphaChannel());
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) == 255;
        QVERIFY(drawn);
    }
    QCOMPARE(pictureIcon(file).availableSizes(),
             (QList<QSize>{{size, size}, {2 * size, 2 * size}}));
}

// Also run with QT_SCALE_FACTOR=2 (see CMakeLists.txt), where the "@2x" twin is read.
// It draws what a plain stretched label draws of the picture for the screen, keeping only the
// size shown; resized, it is read again for the new size.
void PicturesTest::drivePictureReadWhenShown() {
    const QString file = QStringLiteral(":/pictures/ssd.png");
    DrivePicture picture;
    picture.resize(148, 148);
    picture.setPictureFile(file);
    QVERIFY(picture.pixmap().isNull());

    picture.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picture));
    const qreal ratio = picture.devicePixelRatioF();
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2"))
        QCOMPARE(ratio, 2.0);
    for (const QSize size : {QSize(148, 148), QSize(100, 60)}) {
        picture.resize(size);
        QCOMPARE(picture.pixmap().size(), size * ratio);
        QLabel label;
        label.setScaledContents(true);
        label.setPixmap(readPicture(file, ratio));
        label.resize(size);
        const QImage drawn = picture.grab().toImage();
        QCOMPARE(drawn.size(), size * ratio);
        QCOMPARE(drawn, label.grab().toImage());
    }
}

void PicturesTest::standardIconsAsQtDrawsThem_data() {
    QTest::addColumn<int>("standardIcon");
    QTest::newRow("OK button") << int(QStyle::SP_DialogOkButton);
    QTest::newRow("Cancel button") << int(QStyle::SP_DialogCancelButton);
    QTest::newRow("menu bar extension") << int(QStyle::SP_ToolBarHorizontalExtensionButton);
}

// The prompt's buttons and the menu bar look as Qt's own style draws them.
void PicturesTest::standardIconsAsQtDrawsThem() {
    QFETCH(int, standardIcon);
    const auto which = QStyle::StandardPixmap(standardIcon);
    StandardIconStyle ours(QStyleFactory::create(QStringLiteral("Fusion")));
    const std::unique_ptr<QStyle> qts(QStyleFactory::create(QStringLiteral("Fusion")));
    const QIcon ourIcon = ours.standardIcon(which);
    const QIcon qtIcon = qts->standardIcon(which);
    QVERIFY(!ourIcon.isNull());
    QCOMPARE(ourIcon.availableSizes().size(), qtIcon.availableSizes().size());
    for (const int size : {16, 32}) {
        QCOMPARE(ourIcon.pixmap(size, size).toImage(), qtIcon.pixmap(size, size).toImage());
    }
}

void PicturesTest::desktopIconThemeStillUsed_data() {
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("themesPicture");
    QTest::newRow("a desktop's theme") << QStringLiteral("korvane-test-theme") << true;
    // The fallback theme is not looked through, even where it holds the icon.
    QTest::newRow("the fallback theme alone") << QStringLiteral("hicolor") << false;
    QTest::newRow("no theme") << QString() << false;
}

// The OK button's icon: the icon theme's where the desktop sets one that has it, else Qt's own
// picture.
void PicturesTest::desktopIconThemeStillUsed() {
    QFETCH(QString, theme);
    QFETCH(bool, themesPicture);
    // A theme of our own drawing: one size, one plain icon, in each theme directory.
    QTemporaryDir themes;
    QVERIFY(themes.isValid());
    QImage themed(16, 16, QImage::Format_ARGB32);
    themed.fill(Qt::magenta);
    for (const QString& name : {QStringLiteral("korvane-test-theme"), QStringLiteral("hicolor")}) {
        QDir dir(themes.filePath(name));
        QVERIFY(dir.mkpath(QStringLiteral("16x16/actions")));
        QFile index(dir.filePath(QStringLiteral("index.theme")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Test\nDirectories=16x16/actions\n\n"
                    "[16x16/actions]\nSize=16\nType=Fixed\n");
        index.close();
        QVERIFY(themed.save(dir.filePath(QStringLiteral("16x16/actions/dialog-ok.png")), "PNG"));
    }
    // Qt's own picture, as Qt's style draws it where no theme is set (as in this test's session).
    QVERIFY(QIcon::themeName().isEmpty());
    const std::unique_ptr<QStyle> qts(QStyleFactory::create(QStringLiteral("Fusion")));
    const QImage qtsOwn = qts->standardIcon(QStyle::SP_DialogOkButton)
                              .pixmap(16, 16)
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32);
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(theme);

    StandardIconStyle ours(QStyleFactory::create(QStringLiteral("Fusion")));
    const QImage shown = ours.standardIcon(QStyle::SP_DialogOkButton)
                             .pixmap(16, 16)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);

    QVERIFY(!qtsOwn.isNull());
    QCOMPARE(shown, themesPicture ? themed : qtsOwn);
}

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
