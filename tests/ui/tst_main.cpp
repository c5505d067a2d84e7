// The main window driven through its real handlers on fixture leagues:
// start-up, opening (through the scripted file dialog), the team and
// position filters, Actual/Potential, the sort toolbar, failed and cancelled
// opens, the Working box and the About box.

#include "testing/LeagueFixture.h"
#include "league/SaveJournal.h"
#include "testing/SaveTesting.h"
#include "testing/TempDir.h"
#include "TrivaneVersion.h"
#include "tests/ui/ListFit.h"
#include "ui/Appearance.h"
#include "ui/dialogs/About.h"
#include "ui/dialogs/BackupsForm.h"
#include "ui/AppSettings.h"
#include "ui/widgets/SortButtonBar.h"
#include "ui/widgets/SpeedButton.h"
#include "ui/dialogs/CurveForm.h"
#include "ui/dialogs/EditDialog.h"
#include "ui/widgets/RadioGroupBox.h"
#include "ui/dialogs/SaveCurve.h"
#include "ui/widgets/UpDownSpinner.h"
#include "tests/ui/TestRun.h"
#include "ui/main/Main.h"
#include "tests/ui/ScopedPrompts.h"
#include "ui/list/TEnhListView.h"
#include "ui/dialogs/Working.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QButtonGroup>
#include <QVariant>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

using namespace trivane;
using namespace trivane::ui;
using trivane::testing::LeagueFixture;
using trivane::testing::TempDir;

namespace {

namespace fs = std::filesystem;

QString qpath(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

QStringList items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts.append(box->itemText(i));
    return texts;
}

logic::ListRowStore& rows()
{
    return mainWindow()->lvPlayers->store();
}

// Column `column` of every row, top to bottom, as shown (Latin-1).
QStringList columnTexts(int column)
{
    QStringList texts;
    for (int r = 0; r < rows().rowCount(); ++r) {
        const std::string& cell = rows().cell(r, column);
        texts.append(QString::fromLatin1(cell.data(), static_cast<qsizetype>(cell.size())));
    }
    return texts;
}

std::vector<int> columnNumbers(int column)
{
    std::vector<int> numbers;
    for (const QString& text : columnTexts(column)) numbers.push_back(text.toInt());
    return numbers;
}

// The player id each row carries, top to bottom.
std::vector<int> rowIds()
{
    std::vector<int> ids;
    for (int r = 0; r < rows().rowCount(); ++r) ids.push_back(static_cast<int>(rows().data(r)));
    return ids;
}

std::vector<int> idRange(int first, int last)
{
    std::vector<int> ids;
    for (int id = first; id <= last; ++id) ids.push_back(id);
    return ids;
}

#if defined(Q_OS_WIN)
// Windows keeps the settings in the registry, where a write shows as a later
// last-write time of the program's key or of a key under it; such times
// cannot be set back, so the time now is the mark instead.
quint64 latestWriteUnder(HKEY key)
{
    FILETIME written{};
    DWORD subkeys = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         &written) != ERROR_SUCCESS)
        return 0;
    quint64 latest = (quint64(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    for (DWORD i = 0; i < subkeys; ++i) {
        wchar_t name[256];
        DWORD length = 256;
        HKEY sub = nullptr;
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
            RegOpenKeyExW(key, name, 0, KEY_READ, &sub) != ERROR_SUCCESS)
            continue;
        latest = std::max(latest, latestWriteUnder(sub));
        RegCloseKey(sub);
    }
    return latest;
}

quint64 settingsWritten()
{
    const QString path = QStringLiteral("Software\\%1\\%2").arg(QCoreApplication::organizationName(),
                                                                QCoreApplication::applicationName());
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(path.utf16()), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    const quint64 latest = latestWriteUnder(key);
    RegCloseKey(key);
    return latest;
}

quint64 settingsMark = 0;

bool backdateSettings()
{
    settingsMark = settingsWritten();
    QThread::msleep(20); // a write from now on has a later time
    return settingsMark != 0;
}

bool settingsTouched()
{
    return settingsWritten() > settingsMark;
}
#else
// The settings file's time set an hour back, and whether it has been
// written since: what shows that nothing rewrote it.
bool backdateSettings()
{
    QFile file(ScratchSettings::fileName());
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
}

bool settingsTouched()
{
    return QFileInfo(ScratchSettings::fileName()).lastModified() > QDateTime::currentDateTime().addSecs(-1800);
}
#endif

QToolButton* speedButton(int tag)
{
    return mainWindow()->findChild<QToolButton*>(QStringLiteral("SpeedButton%1").arg(tag));
}

// Tags of the toolbar buttons that are down, in toolbar order.
QList<int> downButtons()
{
    QList<int> down;
    for (int tag = 1; tag <= 12; ++tag)
        if (speedButton(tag)->isChecked()) down.append(tag);
    return down;
}

constexpr int kNumberColumn = 1;
constexpr int kPosColumn = 2;
constexpr int kSpColumn = 4;
constexpr int kAcColumn = 5;
constexpr int kOrderColumn = 12;
constexpr int kSumColumn = 13;
enum Tag { Name = 1, Number = 2, Pos = 3, Yrs = 4, SP = 5, AC = 6 };

bool inOrderOfAdding()
{
    const std::vector<int> order = columnNumbers(kOrderColumn);
    return order == idRange(1, static_cast<int>(order.size())) &&
           columnTexts(kSumColumn) == QStringList(static_cast<qsizetype>(order.size()), QStringLiteral("0"));
}

// How often the Working box was shown, and whether it was up when the list's
// rows were replaced (the first reset; a toolbar sort may follow).
class WorkingWatch : public QObject {
public:
    WorkingWatch()
    {
        mainWindow()->working()->installEventFilter(this);
        connect(mainWindow()->lvPlayers->model(), &QAbstractItemModel::modelReset, this, [this] {
            // Up and drawable, not merely asked to show.
            if (!fillWhileShown)
                fillWhileShown = mainWindow()->working()->isVisible() && mainWindow()->working()->windowHandle() != nullptr &&
                                 mainWindow()->working()->windowHandle()->isExposed();
        });
    }
    int shown = 0;
    int rowsWhenShown = -1;      // the list still holds the previous rows: shown before the fill
    std::optional<bool> fillWhileShown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == mainWindow()->working() && event->type() == QEvent::Show) {
            ++shown;
            rowsWhenShown = mainWindow()->lvPlayers->rowCount();
        }
        return false;
    }
};

} // namespace

class TestMain : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScopedPrompts> m_prompts;
    std::unique_ptr<TempDir> m_dir;

    ScriptedPrompts& scripted() { return m_prompts->scripted; }

    QString write(const LeagueFixture& fx, const std::string& base = "LEAGUE")
    {
        return qpath(fx.writeTo(m_dir->path(), base));
    }

    // What the user does: Open League, then picks `path`.
    void openThroughDialog(const QString& path)
    {
        scripted().nextFileName = path;
        mainWindow()->bOpen->click();
    }

    // Open League, then Cancel in the file dialog.
    void cancelOpenDialog()
    {
        scripted().nextFileName.reset();
        mainWindow()->bOpen->click();
    }

    // A small league whose team 1 has names and numbers a sort must order.
    static LeagueFixture sortLeague()
    {
        LeagueFixture fx = trivane::testing::makeSmallLeague(2, 2, true, true);
        const char* const names[10][2] = {{"Hank", "Moss"}, {"Abe", "Young"}, {"Carl", "Diaz"}, {"Fred", "Ito"},
                                          {"Bob", "Kern"},  {"Eli", "Park"},  {"Gus", "Lowe"},  {"Dan", "Nash"},
                                          {"Ike", "Reed"},  {"Jon", "Vail"}};
        for (std::size_t i = 0; i < 10; ++i) {
            TPlayer& player = fx.players[i];
            player.FirstName = names[i][0];
            player.LastName = names[i][1];
            player.Name = player.FirstName + " " + player.LastName;
        }
        const std::uint8_t numbers[10] = {80, 9, 10, 44, 3, 21, 57, 10, 99, 1};
        std::copy(std::begin(numbers), std::end(numbers), fx.teams[0].rosterNumbers.begin());
        return fx;
    }

private slots:
    void init()
    {
        m_prompts = std::make_unique<ScopedPrompts>();
        m_dir = std::make_unique<TempDir>();
        startRun();
    }

    void cleanup()
    {
        endRun();
        QVERIFY(!mainWindow());
        m_prompts.reset();
        m_dir.reset();
    }

    // ---- Start-up ----------------------------------------------------------------

    void startsWithNoLeagueAndEveryWindowInItsPlace()
    {
        QVERIFY(mainWindow() && mainWindow()->working() && mainWindow()->about());
        QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Trivane"));
        QVERIFY(mainWindow()->isWindow());
        QVERIFY(!mainWindow()->working()->isVisible());
        QVERIFY(!mainWindow()->about()->isVisible());
        QVERIFY(!mainWindow()->league());
        QVERIFY(!mainWindow()->bEdit->isEnabled());
        QCOMPARE(mainWindow()->cbTeam->count(), 0);
        QCOMPARE(mainWindow()->cbPos->count(), 0);
        QCOMPARE(mainWindow()->lvPlayers->rowCount(), 0);
        QVERIFY(mainWindow()->lvPlayers->gridLines());
        QVERIFY(mainWindow()->lvPlayers->headersHidden());
        QVERIFY(!mainWindow()->lvPlayers->isReadOnly());
        QVERIFY(!mainWindow()->lvPlayers->autoSort());
        QVERIFY(mainWindow()->grpRatActual->isChecked());
        QCOMPARE(mainWindow()->ratingMode(), logic::RatingMode::Actual);
        QCOMPARE(downButtons(), QList<int>{});

        // The designed arrangement: the filters in a row over the toolbar,
        // the toolbar right over the list, the buttons in a column beside it.
        TfMain& w = *mainWindow();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.width() >= TfMain::kClientWidth && w.height() >= TfMain::kClientHeight);
        const auto at = [&w](const QWidget* control) { return QRect(control->mapTo(&w, QPoint(0, 0)), control->size()); };
        QVERIFY(at(w.cbTeam).right() < at(w.cbPos).left() && at(w.cbPos).right() < at(w.grpRat).left());
        for (const QWidget* top : {static_cast<QWidget*>(w.cbTeam), static_cast<QWidget*>(w.cbPos), static_cast<QWidget*>(w.grpRat)})
            QVERIFY(at(top).bottom() < at(w.ToolBar1).top());
        QCOMPARE(at(w.lvPlayers).top(), at(w.ToolBar1).bottom() + 1);
        QCOMPARE(at(w.lvPlayers).left(), 0);
        QCOMPARE(at(w.ToolBar1).left(), 0);
        const QPushButton* const buttons[] = {w.bOpen, w.bEdit, w.bOverview, w.bRunRecipe, w.bBackups, w.bExit, w.bAbout};
        for (std::size_t i = 0; i < std::size(buttons); ++i) {
            QVERIFY(at(buttons[i]).left() > at(w.lvPlayers).right());
            QVERIFY(buttons[i]->width() >= 75 && buttons[i]->height() >= 25);
            if (i > 0) QVERIFY(at(buttons[i]).top() > at(buttons[i - 1]).bottom());
        }
        // Each speed button sits over its column (the first also over the list's frame).
        for (int tag = 1; tag <= 12; ++tag) {
            const QRect button = at(speedButton(tag));
            const int frame = w.lvPlayers->frameWidth();
            const int left = frame + w.lvPlayers->columnViewportPosition(tag - 1);
            QCOMPARE(button.left(), tag == 1 ? 0 : left);
            QCOMPARE(button.right(), left + w.lvPlayers->columnWidth(tag - 1) - 1);
        }
        QCOMPARE(mainWindow()->bOpen->text(), QStringLiteral("&Open League"));
        QCOMPARE(mainWindow()->bExit->text(), QStringLiteral("E&xit"));

        // The columns under the toolbar are at least as wide as designed; the
        // order and sum columns take no room.
        const int widths[14] = {100, 24, 33, 27, 27, 27, 27, 27, 27, 27, 27, 27, 0, 0};
        const char* const captions[14] = {"Name", "#", "Pos", "Yrs", "SP", "AC", "AG", "ST", "HA", "EN", "IN", "DI", " ", "Sum"};
        for (int column = 0; column < 14; ++column) {
            if (widths[column] == 0)
                QVERIFY(mainWindow()->lvPlayers->isColumnHidden(column));
            else
                QVERIFY(mainWindow()->lvPlayers->columnWidth(column) >= widths[column]);
            QCOMPARE(mainWindow()->lvPlayers->column(column).caption, QLatin1String(captions[column]));
        }
        QCOMPARE(mainWindow()->lvPlayers->model()->columnCount(), 14);

        // The Working box and the About box.
        QVERIFY(mainWindow()->working()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(mainWindow()->working()->windowTitle(), QStringLiteral("Working"));
        QCOMPARE(mainWindow()->working()->Label1->text(), QStringLiteral("Working..."));
        QCOMPARE(mainWindow()->about()->windowTitle(), QStringLiteral("About"));
        QCOMPARE(mainWindow()->about()->size(), QSize(253, 213));
    }

    void ownedWindowsAreMadeOnFirstUse()
    {
        // Neither the start nor a league's first team needs them; each costs start time.
        TfMain& w = *mainWindow();
        const auto made = [&w] {
            return w.findChildren<TfWorking*>().size() + w.findChildren<TfSave*>().size() +
                   w.findChildren<TfCurve*>().size() + w.findChildren<TfAbout*>().size();
        };
        QCOMPARE(made(), 0);
        openThroughDialog(write(sortLeague()));
        QVERIFY(w.league());
        QCOMPARE(made(), 0);

        // Asked for, each is made once, hidden, owned by the main window.
        const QList<QWidget*> first{w.working(), w.saveDialog(), w.curve(), w.about()};
        QCOMPARE(made(), 4);
        const QList<QWidget*> again{w.working(), w.saveDialog(), w.curve(), w.about()};
        QCOMPARE(again, first);
        for (const QWidget* window : first) {
            QCOMPARE(window->parentWidget(), &w);
            QVERIFY(!window->isVisible());
        }
    }

    void tabOrderRunsFromTheTeamBoxToTheRatingGroup()
    {
        openThroughDialog(write(sortLeague()));
        mainWindow()->show();
        mainWindow()->activateWindow();
        QCoreApplication::processEvents();
        QVERIFY(mainWindow()->isActiveWindow());

        // Where Tab takes the focus, starting at the team box, once round.
        const auto tabStops = [] {
            mainWindow()->cbTeam->setFocus();
            QList<QWidget*> stops;
            for (int i = 0; i < 20; ++i) {
                stops.append(QApplication::focusWidget());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                if (QApplication::focusWidget() == mainWindow()->cbTeam) break;
            }
            return stops;
        };
        // The toolbar is one stop, between the filters and the list; the recent
        // leagues' menu follows Open League.
        TfMain& w = *mainWindow();
        QCOMPARE(tabStops(), (QList<QWidget*>{w.cbTeam, w.cbPos, speedButton(Name), w.lvPlayers, w.bOpen, w.bRecent,
                                              w.bEdit, w.bOverview, w.bRunRecipe, w.bBackups, w.bExport, w.bImport, w.bExit,
                                              w.bAbout, w.grpRatActual}));

        // Along the toolbar the arrow keys move, Space presses; Tab then
        // comes back to the button last used.
        speedButton(Name)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), speedButton(Number));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(downButtons(), QList<int>{Number});
        QCOMPARE(columnNumbers(kNumberColumn), (std::vector<int>{1, 3, 9, 10, 10, 21, 44, 57, 80, 99}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QCOMPARE(QApplication::focusWidget(), speedButton(12));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), speedButton(11));
        QCOMPARE(tabStops().mid(0, 4), (QList<QWidget*>{w.cbTeam, w.cbPos, speedButton(11), w.lvPlayers}));

        // The arrow keys choose within the rating group, which stays one stop, at
        // its checked item; a disabled Edit is passed over.
        mainWindow()->grpRatActual->setFocus();
        QTest::keyClick(mainWindow()->grpRatActual, Qt::Key_Down);
        QVERIFY(mainWindow()->grpRatPotential->isChecked());
        QCOMPARE(mainWindow()->ratingMode(), logic::RatingMode::Potential);
        cancelOpenDialog();
        QCOMPARE(tabStops(), (QList<QWidget*>{w.cbTeam, w.cbPos, speedButton(11), w.lvPlayers, w.bOpen, w.bRecent,
                                              w.bExit, w.bAbout, w.grpRatPotential}));
    }

    void textsFitTheirControls()
    {
        // Nothing a user reads may be clipped at the fixed sizes, whichever
        // face stands in for the one the windows were laid out for.
        mainWindow()->about()->FormShow(mainWindow()->about());
        const QList<QWidget*> windows{mainWindow(), mainWindow()->working(), mainWindow()->about()};
        for (QWidget* window : windows) {
            for (auto* label : window->findChildren<QLabel*>()) {
                const QSize need = label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width()))
                                                     : label->sizeHint();
                QVERIFY2(need.width() <= label->width() && need.height() <= label->height(),
                         qPrintable(label->objectName() + QStringLiteral(" clips \"") + label->text() + '"'));
                QVERIFY2(label->parentWidget()->rect().contains(label->geometry()),
                         qPrintable(label->objectName() + QStringLiteral(" leaves its panel")));
            }
            for (auto* button : window->findChildren<QPushButton*>()) {
                QStyleOptionButton option;
                option.initFrom(button);
                const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
                const int need = button->fontMetrics().horizontalAdvance(QString(button->text()).remove('&'));
                QVERIFY2(need <= inside.width(), qPrintable(button->objectName() + QStringLiteral(" clips its caption")));
            }
            for (auto* radio : window->findChildren<QRadioButton*>()) {
                QVERIFY2(radio->sizeHint().width() <= radio->width() && radio->sizeHint().height() <= radio->height(),
                         qPrintable(radio->objectName() + QStringLiteral(" clips its caption")));
                QVERIFY2(radio->parentWidget()->contentsRect().contains(radio->geometry()), qPrintable(radio->text() + QStringLiteral(" leaves its group")));
            }
            for (auto* button : window->findChildren<QToolButton*>()) {
                const int need = button->fontMetrics().horizontalAdvance(button->text());
                QVERIFY2(need + 4 <= button->width(), qPrintable(button->objectName() + QStringLiteral(" clips its caption")));
            }
        }
    }

    void aSpeedButtonsHintFollowsItsCaptionAndFont()
    {
        SpeedButton button;
        button.setText(QStringLiteral("SP"));
        const QSize small = button.sizeHint();
        QCOMPARE(button.sizeHint(), small);
        button.setText(QStringLiteral("SPSPSP"));
        QVERIFY(button.sizeHint().width() > small.width());
        QFont big = button.font();
        big.setPixelSize(40);
        button.setFont(big);
        QVERIFY(button.sizeHint().height() > small.height());
        button.setText(QStringLiteral("SP"));
        QVERIFY(button.sizeHint().width() > small.width());
    }

    // Run at 100 % here, and at 150 % and 200 % (QT_SCALE_FACTOR) as tests of their own.
    void everyControlKeepsItsBorderInsideItsWindow()
    {
        // No control's frame on its window's right or bottom edge, where it
        // reads as cut off (and rounding at a scale of 150 % can cut it).
        openThroughDialog(write(sortLeague()));
        TfMain& w = *mainWindow();
        TfEdit options(w.league(), &w);
        TfBackups backups(&w);
        const QList<QWidget*> windows{&w, w.curve(), w.saveDialog(), w.about(), &options, &backups};
        for (QWidget* window : windows) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            const QRect inside = window->rect().adjusted(0, 0, -2, -2);
            for (const QWidget* control : window->findChildren<QWidget*>()) {
                const bool framed = qobject_cast<const QAbstractButton*>(control) ||
                                    qobject_cast<const QComboBox*>(control) || qobject_cast<const QLineEdit*>(control) ||
                                    qobject_cast<const QGroupBox*>(control) ||
                                    qobject_cast<const QAbstractItemView*>(control);
                if (!framed || !control->isVisible() || control->window() != window) continue;
                const QRect at(control->mapTo(window, QPoint(0, 0)), control->size());
                QVERIFY2(inside.contains(at), qPrintable(QStringLiteral("%1/%2 at %3,%4 %5x%6 in %7x%8")
                                                             .arg(window->objectName(), control->objectName())
                                                             .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
                                                             .arg(window->width()).arg(window->height())));
            }
            if (window != &w) window->hide();
        }

        // The Working box has no window frame: its own raised edge must show on every side.
        TfWorking& working = *w.working();
        working.showNow();
        QVERIFY(QTest::qWaitForWindowExposed(&working));
        const QImage box = working.grab().toImage();
        const QColor face = working.palette().color(QPalette::Window);
        const QPoint edges[] = {{0, box.height() / 2}, {box.width() - 1, box.height() / 2}, {box.width() / 2, 0},
                                {box.width() / 2, box.height() - 1}};
        for (const QPoint& edge : edges)
            QVERIFY2(std::abs(QColor(box.pixel(edge)).lightness() - face.lightness()) >= 10,
                     qPrintable(QStringLiteral("%1,%2: %3 on a face of %4")
                                    .arg(edge.x()).arg(edge.y()).arg(QColor(box.pixel(edge)).name(), face.name())));
        working.hide();
    }

    void theWindowsControlsShareItsFont()
    {
        // The form's face and size on every control but the list, the sort
        // toolbar's buttons included, whatever the bar is drawn with.
        TfMain* w = mainWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const int pixels = w->fontInfo().pixelSize();
        for (QWidget* control : w->findChildren<QWidget*>()) {
            if (control == w->lvPlayers || w->lvPlayers->isAncestorOf(control) || control->isWindow()) continue;
            QVERIFY2(control->fontInfo().pixelSize() == pixels,
                     qPrintable(control->objectName() + QStringLiteral(" shows %1 px, not %2")
                                                            .arg(control->fontInfo().pixelSize())
                                                            .arg(pixels)));
        }
    }

    // ---- Opening -----------------------------------------------------------------

    void openThroughTheDialogShowsTheFirstTeam()
    {
        LeagueFixture fx = trivane::testing::makeSmallLeague(2, 2, true, true);
        fx.teams[1].name = "Caf\xE9 Lions"; // names are single-byte text
        fx.players[3].LastName = "M\xFCller";
        fx.players[3].Name = fx.players[3].FirstName + " M\xFCller";
        openThroughDialog(write(fx));

        QCOMPARE(scripted().fileDialogs, 1);
        QVERIFY(scripted().errors.isEmpty());
        QVERIFY2(scripted().messages.isEmpty(), qPrintable(scripted().messages.join('\n')));
        QVERIFY(mainWindow()->league());
        QVERIFY(mainWindow()->bEdit->isEnabled());
        QCOMPARE(items(mainWindow()->cbTeam), (QStringList{"Team 1", QStringLiteral("Caf\u00E9 Lions"), "All",
                                                    "All (No FA/Rook)", "Free Agents", "Rookies"}));
        QCOMPARE(items(mainWindow()->cbPos),
                 (QStringList{"All", "Offense", "Defense", "QB", "RB", "REC", "OL", "DL", "LB", "DB", "K", "P"}));
        QCOMPARE(mainWindow()->cbTeam->currentIndex(), 0);
        QCOMPARE(mainWindow()->cbPos->currentIndex(), 0);
        QCOMPARE(rowIds(), idRange(100, 109));
        QVERIFY(inOrderOfAdding());
        QCOMPARE(columnTexts(0)[3], QString::fromLatin1(fx.players[3].FirstName.c_str()) + QStringLiteral(" M\u00FCller"));
        QCOMPARE(columnTexts(kNumberColumn), (QStringList{"10", "11", "12", "13", "14", "15", "16", "17", "18", "19"}));
        QCOMPARE(columnTexts(kPosColumn), (QStringList{"QB", "FB", "HB", "TE", "WR", "C", "G", "T", "DE", "DT"}));
        // The view shows the store's rows.
        QCOMPARE(mainWindow()->lvPlayers->model()->rowCount(), 10);
        QCOMPARE(mainWindow()->lvPlayers->model()->index(1, 2).data().toString(), QStringLiteral("FB"));
        QVERIFY(mainWindow()->lvPlayers->model()->index(3, 0).data().toString().endsWith(QStringLiteral(" M\u00FCller")));

        // Only the ratings are edited in place: no name, number, position or years.
        QAbstractItemModel* model = mainWindow()->lvPlayers->model();
        for (int column = 0; column < 12; ++column)
            QCOMPARE(model->flags(model->index(0, column)).testFlag(Qt::ItemIsEditable), column >= 4);
        QVERIFY(!model->setData(model->index(0, 0), QStringLiteral("Renamed"), Qt::EditRole));
        QCOMPARE(columnTexts(0)[0], QString::fromLatin1(fx.players[0].Name.c_str()));

        // The toolbar's buttons are known from now on, by tag.
        for (int tag = 1; tag <= 12; ++tag) QCOMPARE(mainWindow()->sortButton(tag), speedButton(tag));
    }

    void anInterruptedSaveIsOfferedBackAtOpen_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes puts the file back") << true;
        QTest::newRow("No leaves it") << false;
    }

    // A save whose read-back failed leaves its journal: opening the league
    // asks to put the file back, and Yes does so before the list is filled.
    void anInterruptedSaveIsOfferedBackAtOpen()
    {
        QFETCH(bool, yes);
        const QString path = write(trivane::testing::makeSmallLeague(2, 2, true, true));
        const std::filesystem::path pyr = m_dir->path() / "LEAGUE.PYR";
        const trivane::testing::Bytes original = trivane::testing::readBytes(pyr);
        {
            Tleague league(QFile::encodeName(path).toStdString());
            trivane::testing::FlushFailingWriter failing(1);
            TPlayer player = league.entryOf(100)->Player;
            player.Actual[1] = static_cast<std::uint8_t>(player.Actual[1] == 7 ? 8 : 7);
            QVERIFY(savePlayers(league, {player}, trivane::testing::through(failing)).journal.has_value());
        }
        QVERIFY(trivane::testing::readBytes(pyr) != original);
        scripted().onQuestion = [yes](const QString&) { return yes; };
        openThroughDialog(path);
        const QString question = QStringLiteral("A save of ") +
                                 QDir::toNativeSeparators(QFile::decodeName(pyr.string().c_str())) +
                                 QStringLiteral(" was interrupted. Put the file back as it was before that save?");
        QCOMPARE(scripted().questions, QStringList{question});
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
        QVERIFY(mainWindow()->league());
        QCOMPARE(trivane::testing::readBytes(pyr) == original, yes);
        QCOMPARE(inspectJournal(pyr).state, yes ? JournalState::None : JournalState::Interrupted);
        // The league shown is the file as it now is.
        QCOMPARE(mainWindow()->league()->KnownBytes().size(), original.size());
        QVERIFY(std::equal(original.begin(), original.end(), mainWindow()->league()->KnownBytes().begin()) == yes);
    }

    void openDialogOffersLeaguesInAnyLetterCase()
    {
        cancelOpenDialog();
        QCOMPARE(scripted().fileDialogs, 1);
        const QString filter = scripted().lastFilter;
        QVERIFY2(filter.startsWith(QStringLiteral("Leagues (")), qPrintable(filter));

        QCOMPARE(filter, QStringLiteral("Leagues (*.LGE)"));

        // The dialog the program runs lists the league files in any letter case, and nothing else.
        // Each under a name of its own: where file names ignore letter case
        // (Windows), "A.LGE" and "a.lge" would be one file.
        for (const char* name : {"A.LGE", "b.lge", "C.Lge", "d.lGe", "e.lgE", "A.PYR", "a.lg", "LGE", "x.lgex"})
            trivane::testing::writeBytes(m_dir->path() / name, {1});
        QFileDialog dialog;
        prepareOpenDialog(dialog, qpath(m_dir->path()), filter);
        dialog.show();
        auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(list != nullptr);
        const auto listed = [list] {
            QStringList names;
            const QModelIndex root = list->rootIndex();
            for (int r = 0; r < list->model()->rowCount(root); ++r) names.append(list->model()->index(r, 0, root).data().toString());
            names.sort();
            return names;
        };
        QTRY_COMPARE(listed(), (QStringList{"A.LGE", "C.Lge", "b.lge", "d.lGe", "e.lgE"}));
        dialog.hide();

        // It starts in the folder a league was last opened from.
        openThroughDialog(write(sortLeague(), "SUB"));
        cancelOpenDialog();
        QCOMPARE(QDir(scripted().lastFolder), QDir(qpath(m_dir->path())));
    }

    void teamEntriesEndWithTheListsTheLeagueHas_data()
    {
        QTest::addColumn<int>("teams");
        QTest::addColumn<bool>("freeAgents");
        QTest::addColumn<bool>("college");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("both lists") << 2 << true << true
                                    << QStringList{"Team 1", "Team 2", "All", "All (No FA/Rook)", "Free Agents", "Rookies"};
        QTest::newRow("free agents only") << 2 << true << false
                                          << QStringList{"Team 1", "Team 2", "All", "All (No FA/Rook)", "Free Agents"};
        QTest::newRow("college only") << 2 << false << true
                                      << QStringList{"Team 1", "Team 2", "All", "All (No FA/Rook)", "Rookies"};
        QTest::newRow("no lists") << 1 << false << false << QStringList{"Team 1", "All", "All (No FA/Rook)"};
    }

    void teamEntriesEndWithTheListsTheLeagueHas()
    {
        QFETCH(int, teams);
        QFETCH(bool, freeAgents);
        QFETCH(bool, college);
        QFETCH(QStringList, entries);
        openThroughDialog(write(trivane::testing::makeSmallLeague(2, teams, freeAgents, college)));
        QCOMPARE(items(mainWindow()->cbTeam), entries);
        if (!freeAgents && !college) return;

        // The last entry lists its own list: free agents 120..124 are C G T DE DT,
        // college players 125..129 are LB CB S K P. "All" becomes "QB" there.
        mainWindow()->cbTeam->setCurrentIndex(mainWindow()->cbTeam->count() - 1);
        QCOMPARE(mainWindow()->cbPos->currentText(), QStringLiteral("QB"));
        QCOMPARE(mainWindow()->lvPlayers->rowCount(), 0);
        const bool lastIsCollege = college;
        mainWindow()->cbPos->setCurrentIndex(6); // OL
        QCOMPARE(rowIds(), lastIsCollege ? std::vector<int>{} : idRange(120, 122));
        mainWindow()->cbPos->setCurrentIndex(8); // LB
        QCOMPARE(rowIds(), lastIsCollege ? std::vector<int>{125} : std::vector<int>{});
    }

    void positionFilterNarrowsOneTeam_data()
    {
        // Team 2 of the small league holds ids 110..119 with codes LB CB S K P QB FB HB TE WR.
        QTest::addColumn<int>("filter");
        QTest::addColumn<std::vector<int>>("ids");
        QTest::newRow("All") << 0 << idRange(110, 119);
        QTest::newRow("Offense takes the kicker") << 1 << std::vector<int>{113, 115, 116, 117, 118, 119};
        QTest::newRow("Defense takes the punter") << 2 << std::vector<int>{110, 111, 112, 114};
        QTest::newRow("QB") << 3 << std::vector<int>{115};
        QTest::newRow("RB") << 4 << std::vector<int>{116, 117};
        QTest::newRow("REC") << 5 << std::vector<int>{118, 119};
        QTest::newRow("OL nobody") << 6 << std::vector<int>{};
        QTest::newRow("DB") << 9 << std::vector<int>{111, 112};
        QTest::newRow("K") << 10 << std::vector<int>{113};
        QTest::newRow("P") << 11 << std::vector<int>{114};
    }

    void positionFilterNarrowsOneTeam()
    {
        QFETCH(int, filter);
        QFETCH(std::vector<int>, ids);
        openThroughDialog(write(trivane::testing::makeSmallLeague(2, 2, true, true)));
        WorkingWatch watch;
        mainWindow()->cbTeam->setCurrentIndex(1);
        mainWindow()->cbPos->setCurrentIndex(filter);
        QCOMPARE(rowIds(), ids);
        QCOMPARE(mainWindow()->cbPos->currentIndex(), filter); // a single team keeps any filter
        QCOMPARE(watch.shown, 0);
        QVERIFY(inOrderOfAdding());
    }

    void broadViewsNarrowToQuarterbacks_data()
    {
        // Small league of 2 teams: rosters 100..119, free agents 120..124 (codes 5..9),
        // college 125..129 (codes 10..14); quarterbacks are 100 and 115.
        QTest::addColumn<int>("team");
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("filterShown");
        QTest::addColumn<bool>("working");
        QTest::addColumn<std::vector<int>>("ids");
        QTest::newRow("All, All") << 2 << 0 << 3 << true << std::vector<int>{100, 115};
        QTest::newRow("All, Defense") << 2 << 2 << 3 << true << std::vector<int>{100, 115};
        QTest::newRow("All, LB stays") << 2 << 8 << 8 << true << std::vector<int>{110, 125};
        QTest::newRow("All, OL lists free agents after teams") << 2 << 6 << 6 << true
                                                               << std::vector<int>{105, 106, 107, 120, 121, 122};
        QTest::newRow("All (No FA/Rook), OL stops after teams") << 3 << 6 << 6 << true
                                                                << std::vector<int>{105, 106, 107};
        QTest::newRow("Free Agents, Offense") << 4 << 1 << 3 << false << std::vector<int>{};
        QTest::newRow("Free Agents, DL") << 4 << 7 << 7 << false << std::vector<int>{123, 124};
        QTest::newRow("Rookies, P") << 5 << 11 << 11 << false << std::vector<int>{129};
    }

    void broadViewsNarrowToQuarterbacks()
    {
        QFETCH(int, team);
        QFETCH(int, filter);
        QFETCH(int, filterShown);
        QFETCH(bool, working);
        QFETCH(std::vector<int>, ids);
        openThroughDialog(write(trivane::testing::makeSmallLeague(2, 2, true, true)));
        mainWindow()->cbPos->setCurrentIndex(filter);
        const int rowsBefore = mainWindow()->lvPlayers->rowCount();
        WorkingWatch watch;
        mainWindow()->cbTeam->setCurrentIndex(team);

        QCOMPARE(mainWindow()->cbPos->currentIndex(), filterShown);
        QCOMPARE(rowIds(), ids);
        QCOMPARE(watch.shown, working ? 1 : 0);
        QVERIFY(!mainWindow()->working()->isVisible());
        QVERIFY(watch.fillWhileShown.has_value());
        QCOMPARE(*watch.fillWhileShown, working);
        if (working) QCOMPARE(watch.rowsWhenShown, rowsBefore); // up before the previous rows went

        // The narrowed filter is the box's choice from now on: a single team keeps it.
        mainWindow()->cbTeam->setCurrentIndex(0);
        QCOMPARE(mainWindow()->cbPos->currentIndex(), filterShown);
    }

    void leagueWithoutTeamsOpensOnAllQuarterbacks()
    {
        // No teams: the first entry is "All"; free agents 100..104 hold the only QB.
        openThroughDialog(write(trivane::testing::makeSmallLeague(2, 0, true, true)));
        QCOMPARE(items(mainWindow()->cbTeam), (QStringList{"All", "All (No FA/Rook)", "Free Agents", "Rookies"}));
        QCOMPARE(mainWindow()->cbPos->currentText(), QStringLiteral("QB"));
        QCOMPARE(rowIds(), std::vector<int>{100});
        QVERIFY(!mainWindow()->working()->isVisible());
    }

    void numberShowsZeroFor255AndForListPlayers()
    {
        LeagueFixture fx = trivane::testing::makeSmallLeague(2, 2, true, true);
        fx.teams[0].rosterNumbers[2] = 255;
        fx.teams[0].rosterNumbers[3] = 0;
        fx.teams[0].rosterNumbers[4] = 254;
        openThroughDialog(write(fx));
        QCOMPARE(columnTexts(kNumberColumn).mid(1, 4), (QStringList{"11", "0", "0", "254"}));
        mainWindow()->cbPos->setCurrentIndex(6); // OL
        mainWindow()->cbTeam->setCurrentIndex(4); // Free Agents
        QCOMPARE(columnTexts(kNumberColumn), (QStringList{"0", "0", "0"}));
    }

    void actualAndPotentialRatings()
    {
        // A young player's potential lies above the actual rating in at least one rating.
        const LeagueFixture fx = sortLeague();
        openThroughDialog(write(fx));
        const auto shown = [](int row) {
            QList<int> cells;
            for (int column = 4; column <= 11; ++column) cells.append(std::stoi(rows().cell(row, column)));
            return cells;
        };
        const auto ratings = [](const RatingSet& set) {
            QList<int> values;
            for (const int index : kDisplayRatingOrder) values.append(set[index]);
            return values;
        };
        const auto showsEveryRow = [&](bool potential) {
            for (int r = 0; r < rows().rowCount(); ++r) {
                const TPlayer& player = fx.players[static_cast<std::size_t>(rows().data(r) - 100)];
                if (shown(r) != ratings(potential ? player.Potential : player.Actual)) return false;
            }
            return true;
        };
        QVERIFY(showsEveryRow(false));
        QVERIFY(!showsEveryRow(true)); // the fixture's two sets differ somewhere

        // Sort by name, so a refill shows as the order of adding coming back.
        speedButton(Name)->click();
        QVERIFY(!inOrderOfAdding());
        mainWindow()->grpRatActual->click(); // already selected: nothing happens
        QVERIFY(!inOrderOfAdding());
        QVERIFY(showsEveryRow(false));

        mainWindow()->grpRatPotential->click();
        QCOMPARE(mainWindow()->ratingMode(), logic::RatingMode::Potential);
        QVERIFY(showsEveryRow(true));
        QVERIFY(inOrderOfAdding());
        QCOMPARE(downButtons(), QList<int>{Name}); // the buttons keep their states

        // The choice also holds for the next team and the next league.
        mainWindow()->cbTeam->setCurrentIndex(1);
        QVERIFY(showsEveryRow(true));
        openThroughDialog(write(fx, "SECOND"));
        QCOMPARE(mainWindow()->ratingMode(), logic::RatingMode::Potential);
        QVERIFY(showsEveryRow(true));

        mainWindow()->grpRatActual->click();
        QVERIFY(showsEveryRow(false));
    }

    // ---- The sort toolbar -------------------------------------------------------------

    void sortButtonsSortLowestFirstAndReleaseRestoresOrder()
    {
        openThroughDialog(write(sortLeague()));
        const QStringList added = columnTexts(0);

        speedButton(Number)->click();
        QCOMPARE(downButtons(), QList<int>{Number});
        QCOMPARE(columnNumbers(kNumberColumn), (std::vector<int>{1, 3, 9, 10, 10, 21, 44, 57, 80, 99}));

        speedButton(Name)->click(); // releases "#"
        QCOMPARE(downButtons(), QList<int>{Name});
        QCOMPARE(columnTexts(0), (QStringList{"Abe Young", "Bob Kern", "Carl Diaz", "Dan Nash", "Eli Park", "Fred Ito",
                                              "Gus Lowe", "Hank Moss", "Ike Reed", "Jon Vail"}));

        speedButton(Name)->click(); // released: the order of adding again
        QCOMPARE(downButtons(), QList<int>{});
        QCOMPARE(columnTexts(0), added);
        QVERIFY(inOrderOfAdding());

        speedButton(Pos)->click();
        const QStringList positions = columnTexts(kPosColumn);
        QCOMPARE(positions.first(), QStringLiteral("C"));
        QVERIFY(std::is_sorted(positions.begin(), positions.end(),
                               [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; }));
        speedButton(Yrs)->click();
        const std::vector<int> years = columnNumbers(3);
        QVERIFY(std::is_sorted(years.begin(), years.end()));
    }

    void ratingButtonsSumHighestFirst()
    {
        openThroughDialog(write(sortLeague()));
        speedButton(Name)->click();

        speedButton(SP)->click(); // releases "Name"
        QCOMPARE(downButtons(), QList<int>{SP});
        QCOMPARE(columnNumbers(kSumColumn), columnNumbers(kSpColumn));
        std::vector<int> sums = columnNumbers(kSumColumn);
        QVERIFY(std::is_sorted(sums.rbegin(), sums.rend()));

        speedButton(AC)->click();
        QCOMPARE(downButtons(), (QList<int>{SP, AC}));
        const std::vector<int> sp = columnNumbers(kSpColumn);
        const std::vector<int> ac = columnNumbers(kAcColumn);
        sums = columnNumbers(kSumColumn);
        for (std::size_t r = 0; r < sums.size(); ++r) QCOMPARE(sums[r], sp[r] + ac[r]);
        QVERIFY(std::is_sorted(sums.rbegin(), sums.rend()));

        speedButton(SP)->click(); // leaves AC
        QCOMPARE(columnNumbers(kSumColumn), columnNumbers(kAcColumn));
        sums = columnNumbers(kSumColumn);
        QVERIFY(std::is_sorted(sums.rbegin(), sums.rend()));
        speedButton(AC)->click(); // none left: the order of adding, every sum "0"
        QCOMPARE(downButtons(), QList<int>{});
        QVERIFY(inOrderOfAdding());

        // A sort button releases every rating button and zeroes the sums.
        for (int tag = 5; tag <= 12; ++tag) speedButton(tag)->click();
        QCOMPARE(downButtons().size(), 8);
        speedButton(Number)->click();
        QCOMPARE(downButtons(), QList<int>{Number});
        QCOMPARE(columnTexts(kSumColumn), QStringList(10, QStringLiteral("0")));
    }

    void refillsKeepTheButtonsButOnlyATeamChangeReappliesThem()
    {
        openThroughDialog(write(sortLeague()));
        speedButton(AC)->click();

        // A team change lists the new team by AC, highest first.
        mainWindow()->cbTeam->setCurrentIndex(1);
        QCOMPARE(downButtons(), QList<int>{AC});
        QVERIFY(rows().rowCount() == 10 && rows().data(0) >= 110);
        QCOMPARE(columnNumbers(kSumColumn), columnNumbers(kAcColumn));
        const std::vector<int> sums = columnNumbers(kSumColumn);
        QVERIFY(std::is_sorted(sums.rbegin(), sums.rend()));

        // A position or rating change lists the order of adding; AC stays down.
        mainWindow()->cbPos->setCurrentIndex(1);
        QVERIFY(inOrderOfAdding());
        QCOMPARE(downButtons(), QList<int>{AC});
        mainWindow()->cbPos->setCurrentIndex(0);
        mainWindow()->cbTeam->setCurrentIndex(0);
        QVERIFY(!inOrderOfAdding());
        mainWindow()->grpRatPotential->click();
        QVERIFY(inOrderOfAdding());
        QCOMPARE(downButtons(), QList<int>{AC});

        // A team change with "Name" down releases it and keeps the order of adding.
        speedButton(Name)->click();
        QCOMPARE(downButtons(), QList<int>{Name});
        mainWindow()->cbTeam->setCurrentIndex(1);
        QCOMPARE(downButtons(), QList<int>{});
        QVERIFY(inOrderOfAdding());
    }

    void toolbarBeforeTheFirstOpenOnlyTogglesTheButton()
    {
        speedButton(SP)->click();
        speedButton(Name)->click(); // no handler runs yet: SP stays down
        QCOMPARE(downButtons(), (QList<int>{Name, SP}));
        speedButton(Number)->click(); // the group still holds one button
        QCOMPARE(downButtons(), (QList<int>{Number, SP}));
        QCOMPARE(mainWindow()->lvPlayers->rowCount(), 0);

        // Open keeps the states; the next click applies them.
        openThroughDialog(write(sortLeague()));
        QCOMPARE(downButtons(), (QList<int>{Number, SP}));
        QVERIFY(inOrderOfAdding());
        speedButton(AC)->click();
        QCOMPARE(downButtons(), (QList<int>{SP, AC}));
    }

    // ---- Opening again, cancelling, failing -------------------------------------------

    void secondOpenReplacesTheEntries()
    {
        openThroughDialog(write(trivane::testing::makeSmallLeague(2, 3, true, true), "FIRST"));
        mainWindow()->cbTeam->setCurrentIndex(2);
        mainWindow()->cbPos->setCurrentIndex(4);
        openThroughDialog(write(trivane::testing::makeSmallLeague(1, 1, false, true), "SECOND"));
        QCOMPARE(scripted().fileDialogs, 2);
        QCOMPARE(items(mainWindow()->cbTeam), (QStringList{"Team 1", "All", "All (No FA/Rook)", "Rookies"}));
        QCOMPARE(mainWindow()->cbPos->count(), 12);
        QCOMPARE(mainWindow()->cbTeam->currentIndex(), 0);
        QCOMPARE(mainWindow()->cbPos->currentIndex(), 0);
        QCOMPARE(rowIds(), idRange(100, 109));
        QCOMPARE(QString::fromStdString(mainWindow()->league()->Path()), qpath(m_dir->path() / "SECOND.LGE"));
        QVERIFY(mainWindow()->bEdit->isEnabled());
    }

    void cancelledOpenLeavesNothingOfTheReleasedLeague()
    {
        openThroughDialog(write(sortLeague()));
        speedButton(AC)->click();
        cancelOpenDialog();

        QVERIFY(!mainWindow()->league());
        QVERIFY(!mainWindow()->bEdit->isEnabled());
        QCOMPARE(mainWindow()->cbTeam->count(), 0);
        QCOMPARE(mainWindow()->cbPos->count(), 0);
        QCOMPARE(mainWindow()->lvPlayers->rowCount(), 0);
        QVERIFY(scripted().errors.isEmpty());

        // Nothing left on screen reaches the released league.
        mainWindow()->grpRatPotential->click();
        QCOMPARE(mainWindow()->ratingMode(), logic::RatingMode::Potential);
        speedButton(Name)->click();
        speedButton(SP)->click();
        mainWindow()->bEdit->click();
        QCOMPARE(mainWindow()->lvPlayers->rowCount(), 0);
        QCOMPARE(downButtons(), QList<int>{SP}); // the handlers released "Name"

        // The window goes on: the next Open works.
        openThroughDialog(write(sortLeague(), "AGAIN"));
        QCOMPARE(rowIds(), idRange(100, 109));
        QVERIFY(mainWindow()->bEdit->isEnabled());
    }

    void failedOpenShowsTheReasonAndLeavesNoLeague_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing player file") << "missing" << "does not exist";
        QTest::newRow("player file is a folder") << "folder" << "is a folder";
        QTest::newRow("player file shorter than one record") << "short" << "less than one record";
#if !defined(_WIN32)
        // A FIFO would hold the window forever if it were read like a file.
        QTest::newRow("player file is a FIFO") << "fifo" << "is not a regular file";
        QTest::newRow("player file is a device") << "device" << "is not a regular file";
#endif
    }

    void failedOpenShowsTheReasonAndLeavesNoLeague()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        openThroughDialog(write(sortLeague(), "GOOD"));
        speedButton(SP)->click();

        const QString bad = write(trivane::testing::makeSmallLeague(2, 1, true, true), "BAD");
        const fs::path playerFile = m_dir->path() / "BAD.PYR";
        fs::remove(playerFile);
        if (damage == "folder") fs::create_directory(playerFile);
        if (damage == "short") trivane::testing::writeBytes(playerFile, trivane::testing::Bytes(40, 1));
#if !defined(_WIN32)
        if (damage == "fifo") QCOMPARE(::mkfifo(playerFile.c_str(), 0644), 0);
        if (damage == "device") fs::create_symlink("/dev/zero", playerFile);
#endif

        openThroughDialog(bad);
        QCOMPARE(scripted().errors.size(), 1);
        const QString error = scripted().errors.front();
        QVERIFY2(error.contains(reason) && error.contains(QStringLiteral("BAD.PYR")), qPrintable(error));
        QVERIFY(!mainWindow()->league());
        QVERIFY(!mainWindow()->bEdit->isEnabled());
        QCOMPARE(mainWindow()->cbTeam->count(), 0);
        QCOMPARE(mainWindow()->cbPos->count(), 0);
        QCOMPARE(mainWindow()->lvPlayers->rowCount(), 0);
        speedButton(AC)->click(); // harmless
        mainWindow()->grpRatPotential->click();

        openThroughDialog(qpath(m_dir->path() / "GOOD.LGE"));
        QCOMPARE(scripted().errors.size(), 1);
        QCOMPARE(rowIds(), idRange(100, 109));
        QCOMPARE(downButtons(), (QList<int>{SP, AC}));
    }

    void readOnlyPlayerFileOpensForBrowsing()
    {
        const QString path = write(sortLeague());
        const fs::path playerFile = m_dir->path() / "LEAGUE.PYR";
        fs::permissions(playerFile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        openThroughDialog(path);
        QVERIFY(scripted().errors.isEmpty());
        QVERIFY(mainWindow()->league());
        QCOMPARE(rowIds(), idRange(100, 109));
        mainWindow()->cbTeam->setCurrentIndex(2);
        QCOMPARE(mainWindow()->lvPlayers->rowCount(), 2);
    }

    void truncatedLeagueFileOpensTheTeamsItHolds()
    {
        const LeagueFixture fx = trivane::testing::makeSmallLeague(2, 3, true, true);
        const QString path = write(fx);
        trivane::testing::Bytes bytes = fx.leagueFileBytes();
        // Cut inside the last team's roster record.
        bytes.resize(bytes.size() - trivane::testing::kRosterPayloadSize / 2);
        trivane::testing::writeBytes(m_dir->path() / "LEAGUE.LGE", bytes);

        openThroughDialog(path);
        QVERIFY(scripted().errors.isEmpty());
        QVERIFY(mainWindow()->league());
        const QStringList entries = items(mainWindow()->cbTeam);
        QVERIFY2(entries.size() >= 5 && entries.mid(0, 2) == (QStringList{"Team 1", "Team 2"}), qPrintable(entries.join(',')));
        QCOMPARE(rowIds(), idRange(100, 109));
        // Every entry lists what can be read; none fails.
        for (int i = 0; i < entries.size(); ++i) {
            mainWindow()->cbTeam->setCurrentIndex(i);
            for (const int id : rowIds()) QVERIFY(id >= 100 && id < 100 + static_cast<int>(fx.players.size()));
        }

        // A league file cut to nothing holds no teams: the lists alone.
        trivane::testing::writeBytes(m_dir->path() / "LEAGUE.LGE", {});
        openThroughDialog(path);
        QVERIFY(scripted().errors.isEmpty());
        QCOMPARE(items(mainWindow()->cbTeam), (QStringList{"All", "All (No FA/Rook)", "Free Agents", "Rookies"}));
    }

    // Files larger than their format can address open as far as the format
    // goes, and the user hears of it in one message once the list is shown.
    void oversizedFilesOpenWithOneMessageNamingThem()
    {
        const LeagueFixture fx = trivane::testing::makeSmallLeague(2, 2, true, true);
        const QString path = write(fx);
        fs::resize_file(m_dir->path() / "LEAGUE.PYR", (trivane::testing::kMaxPlayers + 2) * fx.recordSize());
        fs::resize_file(m_dir->path() / "LEAGUE.PYF", 10 + 2 * 65535 + 2);
        openThroughDialog(path);

        QVERIFY(scripted().errors.isEmpty());
        QVERIFY(mainWindow()->league());
        QCOMPARE(rowIds(), idRange(100, 109));
        QCOMPARE(scripted().messages.size(), 1);
        const QStringList lines = scripted().messages.front().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        for (const QString& line : lines) QVERIFY2(line.contains(QStringLiteral("is larger than")), qPrintable(line));
        QVERIFY2(lines[0].contains(qpath(m_dir->path() / "LEAGUE.PYR")), qPrintable(lines[0]));
        QVERIFY2(lines[1].contains(qpath(m_dir->path() / "LEAGUE.PYF")), qPrintable(lines[1]));

        // What the formats address reads as before, without another word.
        QVERIFY(mainWindow()->league()->FreeAgentIds() == *fx.freeAgents);
        mainWindow()->cbTeam->setCurrentIndex(1);
        QCOMPARE(rowIds(), idRange(110, 119));
        QCOMPARE(scripted().messages.size(), 1);
    }

    void unreadableFilesAfterOpeningAddNoRows()
    {
        LeagueFixture fx = trivane::testing::makeSmallLeague(2, 2, true, true);
        fx.teams[0].rosterIds[10] = 9000; // beyond the player file
        openThroughDialog(write(fx));
        QCOMPARE(rowIds(), idRange(100, 109));

        fs::remove(m_dir->path() / "LEAGUE.PYC");
        mainWindow()->cbPos->setCurrentIndex(8); // LB
        mainWindow()->cbTeam->setCurrentIndex(5); // Rookies, whose file is gone
        QCOMPARE(mainWindow()->lvPlayers->rowCount(), 0);
        mainWindow()->cbTeam->setCurrentIndex(2); // All: the rosters' linebackers only
        QCOMPARE(rowIds(), std::vector<int>{110});

        // A list that is gone is no list; a player file that is gone is no
        // file of nobody: the fill says so, and shows no rows.
        QVERIFY(scripted().errors.isEmpty());
        fs::remove(m_dir->path() / "LEAGUE.PYR");
        mainWindow()->cbTeam->setCurrentIndex(0);
        QCOMPARE(mainWindow()->lvPlayers->rowCount(), 0);
        QCOMPARE(scripted().errors.size(), 1);
        QVERIFY2(scripted().errors[0].contains(qpath(m_dir->path() / "LEAGUE.PYR")), qPrintable(scripted().errors[0]));
    }

    void aLeagueInAFolderWithASpaceAndAccentsOpens()
    {
        // As Windows users name their folders; the name goes from the dialog's
        // text to the league's files and back into the recent leagues.
        const fs::path folder = m_dir->path() / fs::path(u8"Ligas de N\u00FA\u00F1ez");
        fs::create_directories(folder);
        const QString league = qpath(sortLeague().writeTo(folder, "LEAGUE"));
        QVERIFY(league.contains(QStringLiteral("Ligas de N\u00FA\u00F1ez")));
        openThroughDialog(QDir::toNativeSeparators(league));
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
        QVERIFY(mainWindow()->league());
        QCOMPARE(rowIds(), idRange(100, 109));
        QCOMPARE(QDir::fromNativeSeparators(AppSettings::recentLeagues().value(0)), QFileInfo(league).absoluteFilePath());
    }

    void leagueNamedAtStartOpensLikeAChosenOne()
    {
        // Built in place, and built on another thread while the window is made.
        for (const bool inBackground : {false, true}) {
            const QString league = write(sortLeague());
            if (inBackground)
                mainWindow()->openLeagueFile(league, TfMain::openInBackground(league));
            else
                mainWindow()->openLeagueFile(league);
            QCOMPARE(scripted().fileDialogs, 0);
            QVERIFY(mainWindow()->league());
            QVERIFY(mainWindow()->bEdit->isEnabled());
            QCOMPARE(rowIds(), idRange(100, 109));

            const QString missing = qpath(m_dir->path() / "NOSUCH.LGE");
            if (inBackground)
                mainWindow()->openLeagueFile(missing, TfMain::openInBackground(missing));
            else
                mainWindow()->openLeagueFile(missing);
            QCOMPARE(scripted().errors.size(), inBackground ? 2 : 1);
            QVERIFY2(scripted().errors.back().contains(QStringLiteral("NOSUCH")), qPrintable(scripted().errors.back()));
            QVERIFY(!mainWindow()->league());
            QVERIFY(!mainWindow()->bEdit->isEnabled());
            QCOMPARE(mainWindow()->cbTeam->count(), 0);
        }
    }

    void editOpensTheOptionsDialogOnlyWithALeague()
    {
        QStringList dialogs;
        scripted().onModal = [&](QDialog& dialog) {
            dialogs.append(dialog.metaObject()->className());
            return int(QDialog::Rejected);
        };
        mainWindow()->bEdit->click(); // disabled: nothing opens
        QVERIFY(dialogs.isEmpty());

        openThroughDialog(write(sortLeague()));
        mainWindow()->bEdit->click();
        QCOMPARE(dialogs, QStringList{QStringLiteral("trivane::ui::TfEdit")});
        // A cancelled Options dialog leaves the list as it was.
        QCOMPARE(rowIds(), idRange(100, 109));
        QVERIFY(mainWindow()->bEdit->isEnabled());
    }

    // ---- About, Exit ----------------------------------------------------------------

    void aboutBoxShowsTheProductAndClosesWithOk()
    {
        QString product;
        bool wasVisible = false;
        scripted().onModal = [&](QDialog& dialog) {
            dialog.show();
            wasVisible = dialog.isVisible();
            product = mainWindow()->about()->ProductName->text();
            if (!mainWindow()->about()->OKButton->isDefault()) return -1;
            mainWindow()->about()->OKButton->click();
            return dialog.result();
        };
        mainWindow()->bAbout->click();
        QVERIFY(wasVisible);
        QCOMPARE(product, QStringLiteral("Trivane 1.01.1"));
        QVERIFY(!mainWindow()->about()->isVisible());
        QCOMPARE(mainWindow()->about()->result(), int(QDialog::Accepted));
        QVERIFY(!mainWindow()->about()->Copyright->text().isEmpty());
    }

    void mainWindowIsCentredOnceAndKeepsItsPlace()
    {
        mainWindow()->show();
        const QRect screen = mainWindow()->screen()->geometry();
        const QPoint offset = mainWindow()->frameGeometry().center() - screen.center();
        QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));

        // Hidden and shown again (as around the Apply Curve dialog), it stays where the user put it.
        mainWindow()->move(10, 20);
        mainWindow()->hide();
        mainWindow()->show();
        QCOMPARE(mainWindow()->pos(), QPoint(10, 20));
    }

    void exitClosesTheMainWindow()
    {
        mainWindow()->show();
        openThroughDialog(write(sortLeague()));
        mainWindow()->bExit->click();
        QVERIFY(!mainWindow()->isVisible());
    }

    // ---- A window that fits in --------------------------------------------------------

    void theWidestNameAndNumberShowWholeAtTheDefaultSize()
    {
        LeagueFixture fx = sortLeague();
        const auto [first, last] = widestNames(*mainWindow()->lvPlayers);
        fx.players[0].FirstName = first;
        fx.players[0].LastName = last;
        fx.players[0].Name = first + " " + last;
        fx.teams[0].rosterNumbers[0] = 254;
        fx.teams[0].rosterNumbers[1] = 99;
        openThroughDialog(write(fx));
        TEnhListView& list = *mainWindow()->lvPlayers;
        mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        QCOMPARE(columnTexts(0).front().size(), 13);
        QCOMPARE(columnTexts(kNumberColumn).front(), QStringLiteral("254"));

        // Every cell of every row, the longest name and "254" among them.
        for (int row = 0; row < list.rowCount(); ++row)
            for (int column = 0; column < 12; ++column)
                QVERIFY2(cellNeed(list, row, column) <= list.columnWidth(column),
                         qPrintable(QStringLiteral("row %1 column %2: %3 > %4")
                                        .arg(row).arg(column).arg(cellNeed(list, row, column)).arg(list.columnWidth(column))));
        // The list shows every column without scrolling sideways.
        QVERIFY(!list.horizontalScrollBar()->isVisible());
    }

    // Run at 100 % here, and at 150 % and 200 % (QT_SCALE_FACTOR) as tests of their own.
    void theDefaultSizeNeedsNoSidewaysScrolling()
    {
        openThroughDialog(write(trivane::testing::makeDemoLeague()));
        TfMain& w = *mainWindow();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const auto sideways = [](const TEnhListView& list) {
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            return list.horizontalScrollBar()->isVisible();
        };
        // A team the list shows whole, one it must scroll through, and all of them.
        w.cbPos->setCurrentIndex(3); // QB
        QVERIFY(!sideways(*w.lvPlayers));
        QVERIFY(!w.lvPlayers->verticalScrollBar()->isVisible());
        w.cbPos->setCurrentIndex(0);
        QVERIFY(!sideways(*w.lvPlayers));
        QVERIFY(w.lvPlayers->verticalScrollBar()->isVisible());
        w.cbTeam->setCurrentIndex(w.league()->TeamCount()); // All
        QVERIFY(!sideways(*w.lvPlayers));

        // The Apply Curve list, with every lineman of the league.
        scripted().onModal = [](QDialog& dialog) {
            auto* e = qobject_cast<TfEdit*>(&dialog);
            if (e == nullptr) return int(QDialog::Rejected);
            e->PosGrp->button(17)->click();
            e->cbStart->click();
            e->bNext->click();
            return e->result();
        };
        w.bEditClick(w.bEdit);
        TfCurve& curve = *w.curve();
        QVERIFY(QTest::qWaitForWindowExposed(&curve));
        QVERIFY(!sideways(*curve.lvCurve));
        QVERIFY(curve.lvCurve->verticalScrollBar()->isVisible());
        curve.bCancel->click();
    }

    void resizingGrowsTheListAndTheNames()
    {
        // A team longer than the list, and one that fits into it.
        openThroughDialog(write(trivane::testing::makeDemoLeague()));
        mainWindow()->cbPos->setCurrentIndex(3); // QB
        TfMain& w = *mainWindow();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QSize list = w.lvPlayers->size();
        const int name = w.lvPlayers->columnWidth(0);
        const int number = w.lvPlayers->columnWidth(1);
        const int openTop = w.bOpen->y();

        w.resize(w.size() + QSize(30, 200));
        QTRY_COMPARE(w.lvPlayers->size(), list + QSize(30, 200));
        // The names take a little more width; the other columns keep theirs, the toolbar follows.
        QCOMPARE(w.lvPlayers->columnWidth(0), name + 30);
        QCOMPARE(w.lvPlayers->columnWidth(1), number);
        QCOMPARE(speedButton(Name)->width(), w.lvPlayers->frameWidth() + name + 30);
        QCOMPARE(speedButton(Number)->x(), w.lvPlayers->frameWidth() + name + 30);
        // Much more, as a maximised window on a wide screen: the names stop at
        // half as wide again, and the rest goes evenly to the columns under
        // the toolbar, which fill the list to its scroll bar.
        TEnhListView& players = *w.lvPlayers;
        w.resize(w.size() + QSize(1000, 0));
        QTRY_COMPARE(players.columnWidth(0), players.column(0).width * 3 / 2);
        std::vector<int> shares;
        int filled = 0;
        for (int column = 0; column < 12; ++column) {
            filled += players.columnWidth(column);
            if (column > 0) shares.push_back(players.columnWidth(column) - players.column(column).width);
        }
        QCOMPARE(filled, players.viewport()->width());
        QVERIFY(*std::min_element(shares.begin(), shares.end()) > 70);
        QVERIFY(*std::max_element(shares.begin(), shares.end()) - *std::min_element(shares.begin(), shares.end()) <= 1);
        QVERIFY(!players.horizontalScrollBar()->isVisible());
        for (int tag = 2; tag <= 12; ++tag) {
            QCOMPARE(speedButton(tag)->x(), players.frameWidth() + players.columnViewportPosition(tag - 1));
            QCOMPARE(speedButton(tag)->width(), players.columnWidth(tag - 1));
        }
        // The buttons stay beside the list, at the top, at the window's right.
        const int openLeft = w.bOpen->mapTo(&w, QPoint(0, 0)).x();
        QVERIFY(openLeft > players.mapTo(&w, QPoint(players.width(), 0)).x());
        QVERIFY(openLeft < players.mapTo(&w, QPoint(players.width(), 0)).x() + 30);
        QVERIFY(w.bRecent->mapTo(&w, QPoint(w.bRecent->width(), 0)).x() > w.width() - 10);
        QCOMPARE(w.bOpen->y(), openTop);

        // The bar ends under its last button whether or not the rows need a scroll bar.
        const auto barCoversItsButtons = [&] { return w.ToolBar1->width() > speedButton(12)->geometry().right(); };
        QVERIFY(barCoversItsButtons());

        // Back to the smallest, which is the starting size where the button
        // column or the fonts need more than the designed size (Windows' metrics).
        w.resize(w.minimumSize());
        QTRY_COMPARE(w.size(), w.minimumSize());
        QVERIFY(w.lvPlayers->height() <= list.height());
        QVERIFY(!w.lvPlayers->verticalScrollBar()->isVisible());
        w.cbPos->setCurrentIndex(0); // All: more rows than the list shows
        QTRY_VERIFY(w.lvPlayers->verticalScrollBar()->isVisible());
        QVERIFY(barCoversItsButtons());
        w.cbPos->setCurrentIndex(3);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!w.lvPlayers->verticalScrollBar()->isVisible());
        QVERIFY(barCoversItsButtons());
        w.resize(w.minimumSize());
        // Never narrower than the longest name needs: the list scrolls instead.
        QVERIFY(w.lvPlayers->columnWidth(0) >= w.lvPlayers->column(0).width);
        QVERIFY(w.lvPlayers->column(0).width >= w.lvPlayers->cellWidthFor(QString(13, QLatin1Char('W'))));
    }

    void settingsRoundTripThroughTheSettingsFile()
    {
        TfMain* w = mainWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QString league = write(sortLeague(), "ROUND");
        openThroughDialog(league);
        const QRect placed(QPoint(40, 30), w->size() + QSize(120, 80));
        w->setGeometry(placed);
        QTRY_COMPARE(w->geometry(), placed);
        w->bExit->click(); // Exit remembers the window's place

        // What the file (on Windows the registry key) holds, read as any other program would.
        QSettings file(ScratchSettings::fileName(), QSettings::NativeFormat);
        QCOMPARE(file.value("open/recentLeagues").toStringList(), QStringList{QFileInfo(league).absoluteFilePath()});
        QCOMPARE(QDir(file.value("open/lastFolder").toString()), QDir(qpath(m_dir->path())));
        QVERIFY(!file.value("mainWindow/geometry").toByteArray().isEmpty());

        // The next run starts where this one ended.
        restartRun();
        w = mainWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->geometry(), placed);
        cancelOpenDialog();
        QCOMPARE(QDir(scripted().lastFolder), QDir(qpath(m_dir->path())));
        QVERIFY(w->bRecent->isEnabled());
        QList<QAction*> actions = w->bRecent->menu()->actions();
        QCOMPARE(actions.size(), 1);
        QVERIFY(actions.front()->text().endsWith(QDir::toNativeSeparators(QFileInfo(league).absoluteFilePath())));
        actions.front()->trigger();
        QVERIFY(w->league());
        QCOMPARE(rowIds(), idRange(100, 109));

        // Ending where it began, with the same league, writes nothing.
        QVERIFY(backdateSettings());
        w->bExit->click();
        QVERIFY(!settingsTouched());
        QCOMPARE(QSettings(ScratchSettings::fileName(), QSettings::NativeFormat).value("open/recentLeagues").toStringList(),
                 QStringList{QFileInfo(league).absoluteFilePath()});
    }

    void recentLeaguesKeepTheLastEightAndDropAMissingOne()
    {
        QStringList opened;
        for (int i = 0; i < 10; ++i) {
            opened.prepend(QFileInfo(write(trivane::testing::makeSmallLeague(1, 1, false, false),
                                           "L" + std::to_string(i))).absoluteFilePath());
            mainWindow()->openLeagueFile(opened.front());
        }
        // Opening one again moves it to the top, once.
        mainWindow()->openLeagueFile(opened[5]);
        QStringList expected = opened.mid(0, 8);
        expected.removeAll(opened[5]);
        expected.prepend(opened[5]);
        QCOMPARE(AppSettings::recentLeagues(), expected.mid(0, 8));
        QCOMPARE(mainWindow()->bRecent->menu()->actions().size(), 8);

        // Opening the league at the top again changes nothing, so the file is
        // not rewritten (its time stays an hour back); another league is.
        QVERIFY(backdateSettings());
        QVERIFY(!settingsTouched());
        mainWindow()->openLeagueFile(opened[5]);
        QVERIFY(!settingsTouched());
        mainWindow()->openLeagueFile(opened[6]);
        QVERIFY(settingsTouched());
        QCOMPARE(AppSettings::recentLeagues().mid(0, 2), (QStringList{opened[6], opened[5]}));
        mainWindow()->openLeagueFile(opened[5]);

        // One that is gone: a clear message, off the list, the open league stays.
        const QString gone = AppSettings::recentLeagues()[1];
        fs::remove(gone.toStdString());
        mainWindow()->openRecentLeague(gone);
        QCOMPARE(scripted().errors.size(), 1);
        QVERIFY2(scripted().errors.front().contains(QDir::toNativeSeparators(gone)) &&
                     scripted().errors.front().contains(QStringLiteral("no longer there")),
                 qPrintable(scripted().errors.front()));
        QVERIFY(!AppSettings::recentLeagues().contains(gone));
        QCOMPARE(AppSettings::recentLeagues().size(), 7);
        QCOMPARE(mainWindow()->bRecent->menu()->actions().size(), 7);
        QVERIFY(mainWindow()->league());
        QCOMPARE(QFileInfo(QString::fromStdString(mainWindow()->league()->Path())).absoluteFilePath(), opened[5]);
    }

    void aDroppedLeagueFileOpensTheLeague()
    {
        const QString league = write(sortLeague(), "DROPPED");
        // Offered as a move or a copy, with Shift held, which proposes a move:
        // the drop must be a copy, so no file manager deletes the league.
        const Qt::DropActions offered = Qt::MoveAction | Qt::CopyAction;
        const auto drag = [](const QString& path, QMimeData& data, Qt::DropActions actions) {
            data.setUrls({QUrl::fromLocalFile(path)});
            QDragEnterEvent enter(QPoint(50, 50), actions, &data, Qt::LeftButton, Qt::ShiftModifier);
            enter.setDropAction(Qt::MoveAction);
            QCoreApplication::sendEvent(mainWindow(), &enter);
            return enter.isAccepted() ? std::optional(enter.dropAction()) : std::nullopt;
        };
        // Only a league file is taken, and only as a copy.
        QMimeData other;
        QCOMPARE(drag(qpath(m_dir->path() / "DROPPED.PYR"), other, offered), std::nullopt);
        QMimeData moveOnly;
        QCOMPARE(drag(league, moveOnly, Qt::MoveAction), std::nullopt);

        QMimeData data;
        QCOMPARE(drag(league, data, offered), std::optional(Qt::CopyAction));
        QDragMoveEvent move(QPoint(60, 60), offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        move.setDropAction(Qt::MoveAction);
        QCoreApplication::sendEvent(mainWindow(), &move);
        QVERIFY(move.isAccepted());
        QCOMPARE(move.dropAction(), Qt::CopyAction);
        QDropEvent drop(QPointF(50, 50), offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        drop.setDropAction(Qt::MoveAction);
        QCoreApplication::sendEvent(mainWindow(), &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
        QVERIFY(QFileInfo::exists(league));
        QVERIFY(mainWindow()->league());
        QVERIFY(mainWindow()->bEdit->isEnabled());
        QCOMPARE(rowIds(), idRange(100, 109));
        QCOMPARE(AppSettings::recentLeagues().value(0), QFileInfo(league).absoluteFilePath());
        QCOMPARE(QDir(AppSettings::lastFolder()), QDir(qpath(m_dir->path())));
        QCOMPARE(scripted().fileDialogs, 0);
    }

    void theTitleNamesTheOpenLeagueAndAnEmptyListSaysHowToOpenOne()
    {
        TfMain& w = *mainWindow();
        QCOMPARE(w.windowTitle(), QStringLiteral("Trivane"));
        QVERIFY(w.lvPlayers->placeholderText().contains(QStringLiteral("Open League")));
        openThroughDialog(write(sortLeague(), "GULLS"));
        // Marked when edits are not saved (see tst_edits).
        QCOMPARE(w.windowTitle(), QStringLiteral("GULLS.LGE[*] - Trivane"));
        QVERIFY(!w.isWindowModified());
        QVERIFY(w.lvPlayers->placeholderText().isEmpty());
        // Open League releases the league first; cancelled, none is open and none is named.
        cancelOpenDialog();
        QCOMPARE(w.windowTitle(), QStringLiteral("Trivane"));
        QVERIFY(!w.lvPlayers->placeholderText().isEmpty());
        // The drop-downs have labels that reach them with Alt and a letter.
        QCOMPARE(w.lTeam->buddy(), static_cast<QWidget*>(w.cbTeam));
        QCOMPARE(w.lPos->buddy(), static_cast<QWidget*>(w.cbPos));
        QCOMPARE(w.lTeam->text(), QStringLiteral("&Team"));
        QCOMPARE(w.lPos->text(), QStringLiteral("&Positions"));
    }

    void smallBoxesSitWhereTheyBelong()
    {
        TfMain& w = *mainWindow();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.move(40, 30);
        QCoreApplication::processEvents();
        // The Working box over the main window, not the screen.
        w.working()->showNow();
        QVERIFY(std::abs(w.working()->frameGeometry().center().x() - w.frameGeometry().center().x()) <= 1);
        QVERIFY(std::abs(w.working()->frameGeometry().center().y() - w.frameGeometry().center().y()) <= 1);
        w.working()->hide();
        // The About box's lone OK button in the middle.
        TfAbout& about = *w.about();
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QVERIFY(std::abs(about.OKButton->geometry().center().x() - about.rect().center().x()) <= 2);
        about.hide();
    }

    void messageBoxesHoldTheirTitleAndEveryPathWhole()
    {
        // "Cancelled" alone would give a box too narrow for its title.
        QMessageBox cancelled(QMessageBox::Information, QStringLiteral("Trivane"), QStringLiteral("Cancelled"),
                              QMessageBox::Ok);
        fitMessageBox(cancelled);
        cancelled.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cancelled));
        const QFontMetrics metrics(cancelled.font());
        QVERIFY(cancelled.width() >= metrics.horizontalAdvance(QStringLiteral("Trivane")) + 10 * metrics.averageCharWidth());
        cancelled.hide();

        // A long path on its own line is shown on one line, whatever the box's usual width.
        const QString path = QStringLiteral("/home/someone/leagues/season/LEAGUE.PYR.20261222-085424-2.bak");
        const QString text = QStringLiteral("Put back the backup\n%1\n\nThe file as it was is kept as the new backup").arg(path);
        const auto labelWidth = [&](bool fitted) {
            QMessageBox box(QMessageBox::Information, QStringLiteral("Trivane"), text, QMessageBox::Ok);
            if (fitted) fitMessageBox(box);
            box.show();
            const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            return label != nullptr ? label->width() : -1;
        };
        const int needed = QFontMetrics(cancelled.font()).horizontalAdvance(path);
        QVERIFY2(labelWidth(false) < needed, "the path is too short to show a narrow box breaking it");
        QVERIFY2(labelWidth(true) >= needed, qPrintable(QStringLiteral("%1 < %2").arg(labelWidth(true)).arg(needed)));
    }

    void aFirstRunOpensInTheHomeFolder()
    {
        cancelOpenDialog();
        QCOMPARE(scripted().lastFolder, QDir::homePath());
        openThroughDialog(write(sortLeague()));
        cancelOpenDialog();
        QCOMPARE(QDir(scripted().lastFolder), QDir(qpath(m_dir->path())));
    }

    void pressedButtonsStandOutInLightAndDarkPalettes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("inactive");
        QTest::newRow("default palette") << false << false;
        QTest::newRow("dark palette") << true << false;
        // Windows greys an inactive window's highlight to its buttons' face.
        QTest::newRow("window not active, highlight greyed") << false << true;
    }

    void pressedButtonsStandOutInLightAndDarkPalettes()
    {
        QFETCH(bool, dark);
        QFETCH(bool, inactive);
        const QPalette before = QApplication::palette();
        const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
        QPalette palette = dark ? darkPalette() : before;
        if (inactive) {
            palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Inactive, QPalette::Button));
            palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                             palette.color(QPalette::Inactive, QPalette::ButtonText));
        }
        QApplication::setPalette(palette);
        openThroughDialog(write(sortLeague()));
        mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        QWidget other;
        if (inactive) {
            other.show();
            QApplication::setActiveWindow(&other);
            QTRY_VERIFY(!mainWindow()->isActiveWindow());
        }

        // The mean lightness of a button's face, pressed and released.
        const auto lightness = [](QWidget* button) {
            const QImage image = button->grab().toImage();
            double sum = 0;
            for (int y = 3; y < image.height() - 3; ++y)
                for (int x = 3; x < image.width() - 3; ++x) sum += QColor(image.pixel(x, y)).lightnessF();
            return sum / ((image.width() - 6) * (image.height() - 6));
        };
        const double up = lightness(speedButton(SP));
        speedButton(SP)->click();
        QVERIFY(speedButton(SP)->isChecked());
        const double down = lightness(speedButton(SP));
        QVERIFY2(std::abs(up - down) > 0.15, qPrintable(QStringLiteral("released %1, pressed %2").arg(up).arg(down)));
    }

    // ---- Dark -------------------------------------------------------------------

    void appsAreDarkOnlyWhereWindowsSaysSo_data()
    {
        QTest::addColumn<QVariant>("appsUseLightTheme");
        QTest::addColumn<bool>("dark");
        QTest::newRow("apps set to dark") << QVariant(0) << true;
        QTest::newRow("apps set to light") << QVariant(1) << false;
        QTest::newRow("no such value") << QVariant() << false;
        QTest::newRow("not a number") << QVariant(QStringLiteral("dark")) << false;
    }

    void appsAreDarkOnlyWhereWindowsSaysSo()
    {
        QFETCH(QVariant, appsUseLightTheme);
        QFETCH(bool, dark);
        QSettings personalize(QDir(qpath(m_dir->path())).filePath(QStringLiteral("Personalize.ini")),
                              QSettings::IniFormat);
        personalize.setValue(QStringLiteral("SystemUsesLightTheme"), 1);
        if (appsUseLightTheme.isValid()) personalize.setValue(QStringLiteral("AppsUseLightTheme"), appsUseLightTheme);
        QCOMPARE(appsUseDark(personalize), dark);
    }

    void theDarkLookShowsWhichRadioButtonsAndBoxesAreTicked()
    {
        const QString style = QApplication::style()->name();
        const QPalette before = QApplication::palette();
        const auto restore = qScopeGuard([&] {
            QApplication::setStyle(QStyleFactory::create(style));
            QApplication::setPalette(before);
        });
        // As Qt's Windows theme sets in dark mode: the indicators' classes
        // a palette of their own, window, base and button in Windows' blue.
        const QColor blue(0x00, 0x78, 0xd7);
        QPalette indicators = QApplication::palette();
        for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) indicators.setColor(role, blue);
        QApplication::setPalette(indicators, "QRadioButton");
        QApplication::setPalette(indicators, "QCheckBox");

        useDarkAppearance();
        QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
        const QPalette dark = QApplication::palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            QVERIFY(dark.color(group, QPalette::Window).lightness() < 80);
            QVERIFY(dark.color(group, QPalette::Base).lightness() < dark.color(group, QPalette::Window).lightness());
            for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
                QVERIFY(dark.color(group, role).lightness() - dark.color(group, QPalette::Base).lightness() > 150);
        }
        QVERIFY(dark.color(QPalette::Disabled, QPalette::Text).lightness() <
                dark.color(QPalette::Active, QPalette::Text).lightness());

        // Inside each indicator (its edge left out): only the base colour
        // where it is not ticked, a light mark where it is.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QRadioButton on(QStringLiteral("On")), off(QStringLiteral("Off"));
        QCheckBox ticked(QStringLiteral("Ticked")), clear(QStringLiteral("Clear"));
        QButtonGroup group;
        group.addButton(&on);
        group.addButton(&off);
        on.setChecked(true);
        ticked.setChecked(true);
        for (QWidget* button : std::initializer_list<QWidget*>{&on, &off, &ticked, &clear}) layout->addWidget(button);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QColor base = dark.color(QPalette::Base);
        // The colour inside `button`'s indicator furthest from the base.
        const auto furthestFromBase = [&base](QAbstractButton& button, QStyle::SubElement indicator) {
            QStyleOptionButton option;
            option.initFrom(&button);
            const QRect inside = button.style()->subElementRect(indicator, &option, &button).adjusted(3, 3, -3, -3);
            const QImage image = button.grab().toImage();
            const qreal scale = image.devicePixelRatio();
            QColor furthest = base;
            int distance = -1;
            for (int y = qRound(inside.top() * scale); y <= qRound(inside.bottom() * scale); ++y)
                for (int x = qRound(inside.left() * scale); x <= qRound(inside.right() * scale); ++x) {
                    const QColor c(image.pixel(x, y));
                    const int d = std::abs(c.red() - base.red()) + std::abs(c.green() - base.green()) +
                                  std::abs(c.blue() - base.blue());
                    if (d > distance) {
                        distance = d;
                        furthest = c;
                    }
                }
            return furthest;
        };
        const struct {
            QAbstractButton* button;
            QStyle::SubElement indicator;
            bool ticked;
        } indicatorsShown[] = {{&on, QStyle::SE_RadioButtonIndicator, true},
                               {&off, QStyle::SE_RadioButtonIndicator, false},
                               {&ticked, QStyle::SE_CheckBoxIndicator, true},
                               {&clear, QStyle::SE_CheckBoxIndicator, false}};
        for (const auto& shown : indicatorsShown) {
            const QColor furthest = furthestFromBase(*shown.button, shown.indicator);
            const int lighter = furthest.lightness() - base.lightness();
            QVERIFY2(shown.ticked ? lighter > 80 : std::abs(lighter) < 12 && furthest.hue() != blue.hue(),
                     qPrintable(shown.button->text() + QStringLiteral(": ") + furthest.name()));
        }
    }

    void everyControlHasAnAccessibleName()
    {
        openThroughDialog(write(sortLeague()));
        TfEdit options(mainWindow()->league(), mainWindow());
        const QList<QWidget*> windows{mainWindow(), mainWindow()->curve(), mainWindow()->saveDialog(),
                                      mainWindow()->about(), mainWindow()->working(), &options};
        for (QWidget* window : windows) {
            for (QWidget* control : window->findChildren<QWidget*>()) {
                const bool isControl = qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
                                       qobject_cast<QLineEdit*>(control) || qobject_cast<TEnhListView*>(control) ||
                                       qobject_cast<QGroupBox*>(control) || qobject_cast<UpDownSpinner*>(control);
                // Parts of a composite control (a combo box's popup, a list's header) are named by it.
                bool inner = false;
                for (QWidget* p = control->parentWidget(); p != nullptr && p != window; p = p->parentWidget())
                    inner = inner || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractItemView*>(p) || p->isWindow();
                if (!isControl || inner) continue;
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
                QVERIFY(accessible != nullptr);
                QVERIFY2(!accessible->text(QAccessible::Name).remove('&').trimmed().isEmpty(),
                         qPrintable(window->objectName() + '/' + control->objectName() + " (" +
                                    control->metaObject()->className() + ") has no accessible name"));
            }
        }
    }

    void dialogsOfferNeitherMinimiseNorMaximise()
    {
        openThroughDialog(write(sortLeague()));
        TfEdit options(mainWindow()->league(), mainWindow());
        const QList<QWidget*> dialogs{mainWindow()->curve(), mainWindow()->saveDialog(), mainWindow()->about(), &options};
        for (QWidget* dialog : dialogs) {
            const Qt::WindowFlags flags = dialog->windowFlags();
            QVERIFY2(flags.testFlag(Qt::CustomizeWindowHint) && !flags.testFlag(Qt::WindowMinimizeButtonHint) &&
                         !flags.testFlag(Qt::WindowMaximizeButtonHint),
                     qPrintable(dialog->objectName()));
            QCOMPARE(dialog->parentWidget(), mainWindow()); // owned by the main window
        }
        // The About box and the Apply Curve dialog's list are the only ones whose size may change.
        QCOMPARE(options.minimumSize(), options.maximumSize());
        QCOMPARE(mainWindow()->saveDialog()->minimumSize(), mainWindow()->saveDialog()->maximumSize());
    }

    void versionShownIsTheBuildsVersion()
    {
        QCOMPARE(TfAbout::productLine(), QStringLiteral("Trivane " TRIVANE_VERSION_TEXT));
    }
};

QTEST_MAIN(TestMain)
#include "tst_main.moc"
