// The faces the windows are drawn in. The windows were laid out for "MS Sans
// Serif", which Windows has as a bitmap face made in 13, 16 and 20 pixels:
// shrunk to the main list's 9 it lost strokes ("QB" read "Q3"). Each window
// must be drawn in a face the font database can draw at the height asked,
// at that height.
//
// Run on a font database that tells bitmap faces from scalable ones: the
// offscreen platform's on Linux, with a bitmap "MS Sans Serif" of the test's
// own as Windows has one, and the windows platform's under Wine, whose
// prefix holds Windows' own bitmap face (the offscreen platform's database
// on Windows counts every face scalable).

#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"
#include "testing/TestLeagues.h"
#include "tests/ui/ImportSheets.h"
#include "tests/ui/ScopedPrompts.h"
#include "tests/ui/TestRun.h"
#include "ui/dialogs/About.h"
#include "ui/dialogs/BackupsForm.h"
#include "ui/dialogs/CurveForm.h"
#include "ui/dialogs/EditDialog.h"
#include "ui/dialogs/ImportPreview.h"
#include "ui/dialogs/SaveCurve.h"
#include "ui/dialogs/Working.h"
#include "ui/list/TEnhListView.h"
#include "ui/main/Main.h"
#include "ui/widgets/FormLayout.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTest>

#include <memory>

using namespace trivane;
using namespace trivane::ui;

namespace {

const QString kLaidOutFor = QStringLiteral("MS Sans Serif");

#if !defined(_WIN32)
// A bitmap face named `family`, made in `pixels` only (BDF, which the
// font database reads as a bitmap face): the glyphs are boxes.
QByteArray bitmapFace(const QString& family, int pixels)
{
    const QByteArray name = family.toLatin1();
    const QByteArray height = QByteArray::number(pixels);
    QByteArray bdf = "STARTFONT 2.1\nFONT -trivane-" + name + "-medium-r-normal--" + height +
                     "-100-96-96-p-60-iso10646-1\nSIZE " + QByteArray::number(pixels * 3 / 4) +
                     " 96 96\nFONTBOUNDINGBOX 6 " + height + " 0 -3\nSTARTPROPERTIES 6\n"
                     "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nFAMILY_NAME \"" + name +
                     "\"\nPIXEL_SIZE " + height + "\nFONT_ASCENT " + QByteArray::number(pixels - 3) +
                     "\nFONT_DESCENT 3\nENDPROPERTIES\nCHARS 95\n";
    for (int c = 32; c < 127; ++c) {
        bdf += "STARTCHAR c" + QByteArray::number(c) + "\nENCODING " + QByteArray::number(c) +
               "\nSWIDTH 500 0\nDWIDTH 6 0\nBBX 5 7 0 0\nBITMAP\nF8\n88\n88\n88\n88\n88\nF8\nENDCHAR\n";
    }
    return bdf + "ENDFONT\n";
}
#endif

// The heights the bitmap face `family` is made in, among those the windows could ask for.
QList<int> bitmapHeights(const QString& family)
{
    QList<int> heights;
    if (!QFontDatabase::families().contains(family, Qt::CaseInsensitive) || QFontDatabase::isSmoothlyScalable(family))
        return heights;
    for (int pixels = 6; pixels <= 40; ++pixels) {
        QFont font(family);
        font.setPixelSize(pixels);
        if (QFontInfo(font).pixelSize() == pixels) heights.append(pixels);
    }
    return heights;
}

// Why `widget`'s face does not draw at its height, or empty.
QString faceFault(const QWidget& widget)
{
    const QFont font = widget.font();
    const QFontInfo resolved(font);
    if (resolved.pixelSize() != font.pixelSize() || !drawsAt(resolved.family(), font.pixelSize()))
        return QStringLiteral("%1 asks for %2 at %3 px and is drawn in %4 at %5 px")
            .arg(widget.objectName(), font.family())
            .arg(font.pixelSize())
            .arg(resolved.family())
            .arg(resolved.pixelSize());
    return {};
}

} // namespace

class TestFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
#if defined(_WIN32)
        // Windows has its own bitmap face; the Wine prefix of the tests holds it as Windows does.
        QVERIFY2(!bitmapHeights(kLaidOutFor).isEmpty(),
                 "MS Sans Serif is no bitmap face here: Windows' sserife.fon is missing from the fonts");
#else
        if (bitmapHeights(kLaidOutFor).isEmpty())
            QVERIFY(QFontDatabase::addApplicationFontFromData(bitmapFace(kLaidOutFor, 13)) >= 0);
        QCOMPARE(bitmapHeights(kLaidOutFor), QList<int>{13});
#endif
    }

    void aFaceIsKeptOnlyWhereItDrawsAtTheHeightAsked_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("kept");

        const int ownHeight = bitmapHeights(kLaidOutFor).front();
        QTest::newRow("bitmap face at the list's 9 px") << kLaidOutFor << 9 << false;
        QTest::newRow("bitmap face at the windows' 11 px") << kLaidOutFor << 11 << false;
        // At a height it was made in it draws as made, where a pixel is a pixel.
        QTest::newRow("bitmap face at its own height")
            << kLaidOutFor << ownHeight << (qGuiApp->devicePixelRatio() == 1.0);
        QString scalable;
        for (const QString& family : QFontDatabase::families())
            if (QFontDatabase::isSmoothlyScalable(family) && !QFontDatabase::isPrivateFamily(family)) {
                scalable = family;
                break;
            }
        QTest::newRow("scalable face") << scalable << 9 << true;
        QTest::newRow("face not installed") << QStringLiteral("No Such Face 7f3a") << 9 << false;
    }

    void aFaceIsKeptOnlyWhereItDrawsAtTheHeightAsked()
    {
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QFETCH(bool, kept);
        QVERIFY(!family.isEmpty());

        const QFont font = formFont(family, pixels);
        const QFontInfo resolved(font);
        QCOMPARE(resolved.family().compare(family, Qt::CaseInsensitive) == 0, kept);
        // Whichever face it is, at the height asked: the fixed control sizes hold their texts.
        QCOMPARE(resolved.pixelSize(), pixels);
        QVERIFY2(drawsAt(resolved.family(), pixels), qPrintable(resolved.family()));
    }

    void everyWindowIsDrawnInAFaceThatDrawsAtItsHeight()
    {
        ScopedPrompts prompts;
        testing::TempDir dir;
        startRun();
        const auto cleanup = qScopeGuard([] { endRun(); });
        TfMain& main = *mainWindow();
        main.openLeagueFile(QString::fromStdString(testing::linemenLeague().writeTo(dir.path(), "FONTS").string()));
        QVERIFY(main.league() != nullptr);

        // The main list keeps its height of 9 px in whichever face it gets.
        QCOMPARE(main.lvPlayers->font().pixelSize(), 9);
        QCOMPARE(QFontInfo(main.lvPlayers->font()).pixelSize(), 9);

        TfEdit options(main.league(), &main);
        TfBackups backups(&main);
        const SheetPlayers players(testing::linemenLeague());
        TfImportPreview preview(&main, players.read("id,actual_SP\r\n100,95\r\n"), players.lookup());
        const QList<QWidget*> windows{&main,   main.curve(), main.saveDialog(), main.working(), main.about(),
                                      &options, &backups,    &preview};
        for (QWidget* window : windows) {
            QList<QWidget*> widgets = window->findChildren<QWidget*>();
            widgets.prepend(window);
            for (const QWidget* widget : widgets) {
                // Menus and pop-ups are windows of their own, in the desktop's face.
                if (widget != window && widget->isWindow()) continue;
                const QString fault = faceFault(*widget);
                QVERIFY2(fault.isEmpty(), qPrintable(window->objectName() + QStringLiteral(": ") + fault));
            }
        }
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
