// The main window driven through its real handlers on fixture leagues:
// start-up, opening (through the scripted file dialog), the team and
// position filters, Actual/Potential, the sort toolbar, failed and cancelled
// opens, the Working box and the About box.

#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"
#include "ui/About.h"
#include "ui/Forms.h"
#include "ui/Main.h"
#include "ui/Prompts.h"
#include "ui/TEnhListView.h"
#include "ui/Working.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#if !defined(_WIN32)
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

view::ListRowStore& rows()
{
    return fMain->lvPlayers->store();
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

QToolButton* speedButton(int tag)
{
    return fMain->findChild<QToolButton*>(QStringLiteral("SpeedButton%1").arg(tag));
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
        fWorking->installEventFilter(this);
        connect(fMain->lvPlayers->model(), &QAbstractItemModel::modelReset, this, [this] {
            // Up and drawable, not merely asked to show.
            if (!fillWhileShown)
                fillWhileShown = fWorking->isVisible() && fWorking->windowHandle() != nullptr &&
                                 fWorking->windowHandle()->isExposed();
        });
    }
    int shown = 0;
    int rowsWhenShown = -1;      // the list still holds the previous rows: shown before the fill
    std::optional<bool> fillWhileShown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == fWorking && event->type() == QEvent::Show) {
            ++shown;
            rowsWhenShown = fMain->lvPlayers->rowCount();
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

    // What the user does: Open League, then picks `path` (or cancels).
    void openThroughDialog(const std::optional<QString>& path)
    {
        scripted().nextFileName = path;
        fMain->bOpen->click();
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
        createForms();
    }

    void cleanup()
    {
        destroyForms();
        QVERIFY(!League);
        m_prompts.reset();
        m_dir.reset();
    }

    // ---- Start-up ----------------------------------------------------------------

    void startsWithNoLeagueAndEveryWindowInItsPlace()
    {
        QVERIFY(fMain && fWorking && fAbout);
        QCOMPARE(fMain->windowTitle(), QStringLiteral("Trivane"));
        QVERIFY(fMain->isWindow());
        QVERIFY(!fWorking->isVisible());
        QVERIFY(!fAbout->isVisible());
        QVERIFY(!League);
        QVERIFY(!fMain->bEdit->isEnabled());
        QCOMPARE(fMain->cbTeam->count(), 0);
        QCOMPARE(fMain->cbPos->count(), 0);
        QCOMPARE(fMain->lvPlayers->rowCount(), 0);
        QVERIFY(fMain->lvPlayers->gridLines());
        QVERIFY(fMain->lvPlayers->headersHidden());
        QVERIFY(!fMain->lvPlayers->isReadOnly());
        QVERIFY(!fMain->lvPlayers->autoSort());
        QVERIFY(fMain->grpRatActual->isChecked());
        QCOMPARE(fMain->ratingMode(), view::RatingMode::Actual);
        QCOMPARE(downButtons(), QList<int>{});

        // Each control is found under its own name, where the layout puts it.
        struct Place {
            const char* name;
            QRect rect; // height 0: the control's own height
        };
        const Place places[] = {
            {"cbTeam", {8, 24, 121, 0}},        {"cbPos", {152, 24, 105, 0}},
            {"grpRat", {280, 0, 113, 49}},      {"ToolBar1", {0, 56, 401, 25}},
            {"lvPlayers", {0, 80, 420, 225}},   {"bOpen", {432, 96, 75, 25}},
            {"bEdit", {432, 136, 75, 25}},      {"bExit", {432, 176, 75, 25}},
            {"bAbout", {432, 216, 75, 25}},     {"SpeedButton1", {0, 2, 103, 18}},
            {"SpeedButton4", {160, 2, 27, 18}}, {"SpeedButton12", {376, 2, 27, 18}},
        };
        for (const Place& place : places) {
            const auto* control = fMain->findChild<QWidget*>(QLatin1String(place.name));
            QVERIFY2(control != nullptr, place.name);
            QRect expected = place.rect;
            if (expected.height() == 0) expected.setHeight(control->height());
            QCOMPARE(control->geometry(), expected);
        }
        QCOMPARE(fMain->bOpen->text(), QStringLiteral("&Open League"));
        QCOMPARE(fMain->bExit->text(), QStringLiteral("E&xit"));

        // The columns under the toolbar have their widths; the order and sum
        // columns take no room.
        const int widths[14] = {100, 24, 33, 27, 27, 27, 27, 27, 27, 27, 27, 27, 0, 0};
        const char* const captions[14] = {"Name", "#", "Pos", "Yrs", "SP", "AC", "AG", "ST", "HA", "EN", "IN", "DI", " ", "Sum"};
        for (int column = 0; column < 14; ++column) {
            QCOMPARE(fMain->lvPlayers->columnWidth(column), widths[column]);
            QCOMPARE(fMain->lvPlayers->column(column).caption, QLatin1String(captions[column]));
        }
        QCOMPARE(fMain->lvPlayers->model()->columnCount(), 14);

        // The Working box and the About box.
        QVERIFY(fWorking->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(fWorking->windowTitle(), QStringLiteral("Working"));
        QCOMPARE(fWorking->Label1->text(), QStringLiteral("Working..."));
        QCOMPARE(fAbout->windowTitle(), QStringLiteral("About"));
        QCOMPARE(fAbout->size(), QSize(253, 213));
    }

    void tabOrderRunsFromTheTeamBoxToTheRatingGroup()
    {
        openThroughDialog(write(sortLeague()));
        fMain->show();
        fMain->activateWindow();
        QCoreApplication::processEvents();
        QVERIFY(fMain->isActiveWindow());

        // Where Tab takes the focus, starting at the team box, once round.
        const auto tabStops = [] {
            fMain->cbTeam->setFocus();
            QList<QWidget*> stops;
            for (int i = 0; i < 20; ++i) {
                stops.append(QApplication::focusWidget());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                if (QApplication::focusWidget() == fMain->cbTeam) break;
            }
            return stops;
        };
        QCOMPARE(tabStops(), (QList<QWidget*>{fMain->cbTeam, fMain->cbPos, fMain->lvPlayers, fMain->bOpen, fMain->bEdit,
                                              fMain->bExit, fMain->bAbout, fMain->grpRatActual}));

        // The arrow keys choose within the rating group, which stays one stop, at
        // its checked item; a disabled Edit is passed over.
        fMain->grpRatActual->setFocus();
        QTest::keyClick(fMain->grpRatActual, Qt::Key_Down);
        QVERIFY(fMain->grpRatPotential->isChecked());
        QCOMPARE(fMain->ratingMode(), view::RatingMode::Potential);
        openThroughDialog(std::nullopt);
        QCOMPARE(tabStops(), (QList<QWidget*>{fMain->cbTeam, fMain->cbPos, fMain->lvPlayers, fMain->bOpen, fMain->bExit,
                                              fMain->bAbout, fMain->grpRatPotential}));
    }

    void textsFitTheirControls()
    {
        // Nothing a user reads may be clipped at the fixed sizes, whichever
        // face stands in for the one the windows were laid out for.
        fAbout->FormShow(fAbout);
        const QList<QWidget*> windows{fMain, fWorking, fAbout};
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
                QVERIFY(radio->parentWidget()->contentsRect().contains(radio->geometry()));
            }
            for (auto* button : window->findChildren<QToolButton*>()) {
                const int need = button->fontMetrics().horizontalAdvance(button->text());
                QVERIFY2(need + 4 <= button->width(), qPrintable(button->objectName() + QStringLiteral(" clips its caption")));
            }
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
        QVERIFY(League);
        QVERIFY(fMain->bEdit->isEnabled());
        QCOMPARE(items(fMain->cbTeam), (QStringList{"Team 1", QStringLiteral("Caf\u00E9 Lions"), "All",
                                                    "All (No FA/Rook)", "Free Agents", "Rookies"}));
        QCOMPARE(items(fMain->cbPos),
                 (QStringList{"All", "Offense", "Defense", "QB", "RB", "REC", "OL", "DL", "LB", "DB", "K", "P"}));
        QCOMPARE(fMain->cbTeam->currentIndex(), 0);
        QCOMPARE(fMain->cbPos->currentIndex(), 0);
        QCOMPARE(rowIds(), idRange(100, 109));
        QVERIFY(inOrderOfAdding());
        QCOMPARE(columnTexts(0)[3], QString::fromLatin1(fx.players[3].FirstName.c_str()) + QStringLiteral(" M\u00FCller"));
        QCOMPARE(columnTexts(kNumberColumn), (QStringList{"10", "11", "12", "13", "14", "15", "16", "17", "18", "19"}));
        QCOMPARE(columnTexts(kPosColumn), (QStringList{"QB", "FB", "HB", "TE", "WR", "C", "G", "T", "DE", "DT"}));
        // The view shows the store's rows.
        QCOMPARE(fMain->lvPlayers->model()->rowCount(), 10);
        QCOMPARE(fMain->lvPlayers->model()->index(1, 2).data().toString(), QStringLiteral("FB"));
        QVERIFY(fMain->lvPlayers->model()->index(3, 0).data().toString().endsWith(QStringLiteral(" M\u00FCller")));

        // A name edited in place changes the shown text only; the next fill reads the file again.
        QAbstractItemModel* model = fMain->lvPlayers->model();
        QVERIFY(model->flags(model->index(0, 0)).testFlag(Qt::ItemIsEditable));
        QVERIFY(model->setData(model->index(0, 0), QStringLiteral("Renamed"), Qt::EditRole));
        QCOMPARE(columnTexts(0)[0], QStringLiteral("Renamed"));
        fMain->cbPos->setCurrentIndex(1);
        fMain->cbPos->setCurrentIndex(0);
        QCOMPARE(columnTexts(0)[0], QString::fromLatin1(fx.players[0].Name.c_str()));

        // The toolbar's buttons are known from now on, by tag.
        for (int tag = 1; tag <= 12; ++tag) QCOMPARE(fMain->sortButton(tag), speedButton(tag));
    }

    void openDialogOffersLeaguesInAnyLetterCase()
    {
        openThroughDialog(std::nullopt);
        QCOMPARE(scripted().fileDialogs, 1);
        const QString filter = scripted().lastFilter;
        QVERIFY2(filter.startsWith(QStringLiteral("Leagues (")), qPrintable(filter));

        // Matched the way the file dialog matches its patterns.
        const QString patterns = filter.section('(', 1).chopped(1);
        const auto matches = [&](const QString& name) {
            for (const QString& pattern : patterns.split(' ', Qt::SkipEmptyParts)) {
                const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern));
                if (re.match(name).hasMatch()) return true;
            }
            return false;
        };
        for (const char* name : {"A.LGE", "a.lge", "B.Lge", "c.lGe", "d.lgE"}) QVERIFY2(matches(name), name);
        for (const char* name : {"A.PYR", "a.lg", "LGE", "x.lgex"}) QVERIFY2(!matches(name), name);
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
        QCOMPARE(items(fMain->cbTeam), entries);
        if (!freeAgents && !college) return;

        // The last entry lists its own list: free agents 120..124 are C G T DE DT,
        // college players 125..129 are LB CB S K P. "All" becomes "QB" there.
        fMain->cbTeam->setCurrentIndex(fMain->cbTeam->count() - 1);
        QCOMPARE(fMain->cbPos->currentText(), QStringLiteral("QB"));
        QCOMPARE(fMain->lvPlayers->rowCount(), 0);
        const bool lastIsCollege = college;
        fMain->cbPos->setCurrentIndex(6); // OL
        QCOMPARE(rowIds(), lastIsCollege ? std::vector<int>{} : idRange(120, 122));
        fMain->cbPos->setCurrentIndex(8); // LB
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
        fMain->cbTeam->setCurrentIndex(1);
        fMain->cbPos->setCurrentIndex(filter);
        QCOMPARE(rowIds(), ids);
        QCOMPARE(fMain->cbPos->currentIndex(), filter); // a single team keeps any filter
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
        fMain->cbPos->setCurrentIndex(filter);
        const int rowsBefore = fMain->lvPlayers->rowCount();
        WorkingWatch watch;
        fMain->cbTeam->setCurrentIndex(team);

        QCOMPARE(fMain->cbPos->currentIndex(), filterShown);
        QCOMPARE(rowIds(), ids);
        QCOMPARE(watch.shown, working ? 1 : 0);
        QVERIFY(!fWorking->isVisible());
        QVERIFY(watch.fillWhileShown.has_value());
        QCOMPARE(*watch.fillWhileShown, working);
        if (working) QCOMPARE(watch.rowsWhenShown, rowsBefore); // up before the previous rows went

        // The narrowed filter is the box's choice from now on: a single team keeps it.
        fMain->cbTeam->setCurrentIndex(0);
        QCOMPARE(fMain->cbPos->currentIndex(), filterShown);
    }

    void leagueWithoutTeamsOpensOnAllQuarterbacks()
    {
        // No teams: the first entry is "All"; free agents 100..104 hold the only QB.
        openThroughDialog(write(trivane::testing::makeSmallLeague(2, 0, true, true)));
        QCOMPARE(items(fMain->cbTeam), (QStringList{"All", "All (No FA/Rook)", "Free Agents", "Rookies"}));
        QCOMPARE(fMain->cbPos->currentText(), QStringLiteral("QB"));
        QCOMPARE(rowIds(), std::vector<int>{100});
        QVERIFY(!fWorking->isVisible());
    }

    void numberShowsZeroFor255AndForListPlayers()
    {
        LeagueFixture fx = trivane::testing::makeSmallLeague(2, 2, true, true);
        fx.teams[0].rosterNumbers[2] = 255;
        fx.teams[0].rosterNumbers[3] = 0;
        fx.teams[0].rosterNumbers[4] = 254;
        openThroughDialog(write(fx));
        QCOMPARE(columnTexts(kNumberColumn).mid(1, 4), (QStringList{"11", "0", "0", "254"}));
        fMain->cbPos->setCurrentIndex(6); // OL
        fMain->cbTeam->setCurrentIndex(4); // Free Agents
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
        fMain->grpRatActual->click(); // already selected: nothing happens
        QVERIFY(!inOrderOfAdding());
        QVERIFY(showsEveryRow(false));

        fMain->grpRatPotential->click();
        QCOMPARE(fMain->ratingMode(), view::RatingMode::Potential);
        QVERIFY(showsEveryRow(true));
        QVERIFY(inOrderOfAdding());
        QCOMPARE(downButtons(), QList<int>{Name}); // the buttons keep their states

        // The choice also holds for the next team and the next league.
        fMain->cbTeam->setCurrentIndex(1);
        QVERIFY(showsEveryRow(true));
        openThroughDialog(write(fx, "SECOND"));
        QCOMPARE(fMain->ratingMode(), view::RatingMode::Potential);
        QVERIFY(showsEveryRow(true));

        fMain->grpRatActual->click();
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
        fMain->cbTeam->setCurrentIndex(1);
        QCOMPARE(downButtons(), QList<int>{AC});
        QVERIFY(rows().rowCount() == 10 && rows().data(0) >= 110);
        QCOMPARE(columnNumbers(kSumColumn), columnNumbers(kAcColumn));
        const std::vector<int> sums = columnNumbers(kSumColumn);
        QVERIFY(std::is_sorted(sums.rbegin(), sums.rend()));

        // A position or rating change lists the order of adding; AC stays down.
        fMain->cbPos->setCurrentIndex(1);
        QVERIFY(inOrderOfAdding());
        QCOMPARE(downButtons(), QList<int>{AC});
        fMain->cbPos->setCurrentIndex(0);
        fMain->cbTeam->setCurrentIndex(0);
        QVERIFY(!inOrderOfAdding());
        fMain->grpRatPotential->click();
        QVERIFY(inOrderOfAdding());
        QCOMPARE(downButtons(), QList<int>{AC});

        // A team change with "Name" down releases it and keeps the order of adding.
        speedButton(Name)->click();
        QCOMPARE(downButtons(), QList<int>{Name});
        fMain->cbTeam->setCurrentIndex(1);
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
        QCOMPARE(fMain->lvPlayers->rowCount(), 0);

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
        fMain->cbTeam->setCurrentIndex(2);
        fMain->cbPos->setCurrentIndex(4);
        openThroughDialog(write(trivane::testing::makeSmallLeague(1, 1, false, true), "SECOND"));
        QCOMPARE(scripted().fileDialogs, 2);
        QCOMPARE(items(fMain->cbTeam), (QStringList{"Team 1", "All", "All (No FA/Rook)", "Rookies"}));
        QCOMPARE(fMain->cbPos->count(), 12);
        QCOMPARE(fMain->cbTeam->currentIndex(), 0);
        QCOMPARE(fMain->cbPos->currentIndex(), 0);
        QCOMPARE(rowIds(), idRange(100, 109));
        QCOMPARE(QString::fromStdString(League->Path()), qpath(m_dir->path() / "SECOND.LGE"));
        QVERIFY(fMain->bEdit->isEnabled());
    }

    void cancelledOpenLeavesNothingOfTheReleasedLeague()
    {
        openThroughDialog(write(sortLeague()));
        speedButton(AC)->click();
        openThroughDialog(std::nullopt);

        QVERIFY(!League);
        QVERIFY(!fMain->bEdit->isEnabled());
        QCOMPARE(fMain->cbTeam->count(), 0);
        QCOMPARE(fMain->cbPos->count(), 0);
        QCOMPARE(fMain->lvPlayers->rowCount(), 0);
        QVERIFY(scripted().errors.isEmpty());

        // Nothing left on screen reaches the released league.
        fMain->grpRatPotential->click();
        QCOMPARE(fMain->ratingMode(), view::RatingMode::Potential);
        speedButton(Name)->click();
        speedButton(SP)->click();
        fMain->bEdit->click();
        QCOMPARE(fMain->lvPlayers->rowCount(), 0);
        QCOMPARE(downButtons(), QList<int>{SP}); // the handlers released "Name"

        // The window goes on: the next Open works.
        openThroughDialog(write(sortLeague(), "AGAIN"));
        QCOMPARE(rowIds(), idRange(100, 109));
        QVERIFY(fMain->bEdit->isEnabled());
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
        QVERIFY(!League);
        QVERIFY(!fMain->bEdit->isEnabled());
        QCOMPARE(fMain->cbTeam->count(), 0);
        QCOMPARE(fMain->cbPos->count(), 0);
        QCOMPARE(fMain->lvPlayers->rowCount(), 0);
        speedButton(AC)->click(); // harmless
        fMain->grpRatPotential->click();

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
        QVERIFY(League);
        QCOMPARE(rowIds(), idRange(100, 109));
        fMain->cbTeam->setCurrentIndex(2);
        QCOMPARE(fMain->lvPlayers->rowCount(), 2);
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
        QVERIFY(League);
        const QStringList entries = items(fMain->cbTeam);
        QVERIFY2(entries.size() >= 5 && entries.mid(0, 2) == (QStringList{"Team 1", "Team 2"}), qPrintable(entries.join(',')));
        QCOMPARE(rowIds(), idRange(100, 109));
        // Every entry lists what can be read; none fails.
        for (int i = 0; i < entries.size(); ++i) {
            fMain->cbTeam->setCurrentIndex(i);
            for (const int id : rowIds()) QVERIFY(id >= 100 && id < 100 + static_cast<int>(fx.players.size()));
        }

        // A league file cut to nothing holds no teams: the lists alone.
        trivane::testing::writeBytes(m_dir->path() / "LEAGUE.LGE", {});
        openThroughDialog(path);
        QVERIFY(scripted().errors.isEmpty());
        QCOMPARE(items(fMain->cbTeam), (QStringList{"All", "All (No FA/Rook)", "Free Agents", "Rookies"}));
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
        QVERIFY(League);
        QCOMPARE(rowIds(), idRange(100, 109));
        QCOMPARE(scripted().messages.size(), 1);
        const QStringList lines = scripted().messages.front().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        for (const QString& line : lines) QVERIFY2(line.contains(QStringLiteral("is larger than")), qPrintable(line));
        QVERIFY2(lines[0].contains(qpath(m_dir->path() / "LEAGUE.PYR")), qPrintable(lines[0]));
        QVERIFY2(lines[1].contains(qpath(m_dir->path() / "LEAGUE.PYF")), qPrintable(lines[1]));

        // What the formats address reads as before, without another word.
        QVERIFY(League->FreeAgentIds() == *fx.freeAgents);
        fMain->cbTeam->setCurrentIndex(1);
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
        fMain->cbPos->setCurrentIndex(8); // LB
        fMain->cbTeam->setCurrentIndex(5); // Rookies, whose file is gone
        QCOMPARE(fMain->lvPlayers->rowCount(), 0);
        fMain->cbTeam->setCurrentIndex(2); // All: the rosters' linebackers only
        QCOMPARE(rowIds(), std::vector<int>{110});

        fs::remove(m_dir->path() / "LEAGUE.PYR");
        fMain->cbTeam->setCurrentIndex(0);
        QCOMPARE(fMain->lvPlayers->rowCount(), 0);
        QVERIFY(scripted().errors.isEmpty());
    }

    void leagueNamedAtStartOpensLikeAChosenOne()
    {
        fMain->openLeagueFile(write(sortLeague()));
        QCOMPARE(scripted().fileDialogs, 0);
        QVERIFY(League);
        QVERIFY(fMain->bEdit->isEnabled());
        QCOMPARE(rowIds(), idRange(100, 109));

        fMain->openLeagueFile(qpath(m_dir->path() / "NOSUCH.LGE"));
        QCOMPARE(scripted().errors.size(), 1);
        QVERIFY(!League);
        QVERIFY(!fMain->bEdit->isEnabled());
        QCOMPARE(fMain->cbTeam->count(), 0);
    }

    void editOpensTheOptionsDialogOnlyWithALeague()
    {
        QStringList dialogs;
        scripted().onModal = [&](QDialog& dialog) {
            dialogs.append(dialog.metaObject()->className());
            return int(QDialog::Rejected);
        };
        fMain->bEdit->click(); // disabled: nothing opens
        QVERIFY(dialogs.isEmpty());

        openThroughDialog(write(sortLeague()));
        fMain->bEdit->click();
        QCOMPARE(dialogs, QStringList{QStringLiteral("trivane::ui::TfEdit")});
        // A cancelled Options dialog leaves the list as it was.
        QCOMPARE(rowIds(), idRange(100, 109));
        QVERIFY(fMain->bEdit->isEnabled());
    }

    // ---- About, Exit ----------------------------------------------------------------

    void aboutBoxShowsTheProductAndClosesWithOk()
    {
        QString product;
        bool wasVisible = false;
        scripted().onModal = [&](QDialog& dialog) {
            dialog.show();
            wasVisible = dialog.isVisible();
            product = fAbout->ProductName->text();
            if (!fAbout->OKButton->isDefault()) return -1;
            fAbout->OKButton->click();
            return dialog.result();
        };
        fMain->bAbout->click();
        QVERIFY(wasVisible);
        QCOMPARE(product, QStringLiteral("Trivane 1.01.1"));
        QVERIFY(!fAbout->isVisible());
        QCOMPARE(fAbout->result(), int(QDialog::Accepted));
        QVERIFY(!fAbout->Copyright->text().isEmpty());
    }

    void mainWindowIsCentredOnceAndKeepsItsPlace()
    {
        fMain->show();
        const QRect screen = fMain->screen()->geometry();
        const QPoint offset = fMain->frameGeometry().center() - screen.center();
        QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));

        // Hidden and shown again (as around the Apply Curve dialog), it stays where the user put it.
        fMain->move(10, 20);
        fMain->hide();
        fMain->show();
        QCOMPARE(fMain->pos(), QPoint(10, 20));
    }

    void exitClosesTheMainWindow()
    {
        fMain->show();
        openThroughDialog(write(sortLeague()));
        fMain->bExit->click();
        QVERIFY(!fMain->isVisible());
    }
};

QTEST_MAIN(TestMain)
#include "tst_main.moc"
