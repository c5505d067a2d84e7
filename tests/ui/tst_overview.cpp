// The ratings overview in the windows, driven as a user drives it,
// offscreen, every question answered by the scripted prompts: its choices,
// the heat map's click, Compare with... a backup and another league (and
// the references it refuses), the exports, and how it follows the league.

#include "league/PlayerRecords.h"
#include "league/Tleague.h"
#include "logic/CurveSession.h"
#include "logic/RatingOverview.h"
#include "testing/LeagueFixture.h"
#include "testing/TempDir.h"
#include "testing/TestLeagues.h"
#include "ui/Appearance.h"
#include "tests/ui/ListClicks.h"
#include "tests/ui/OptionsAnswers.h"
#include "tests/ui/Contrast.h"
#include "tests/ui/ScopedPrompts.h"
#include "tests/ui/TestRun.h"
#include "ui/AppSettings.h"
#include "ui/chart/RatingBoxChart.h"
#include "ui/chart/RatingHeatMap.h"
#include "ui/dialogs/CurveForm.h"
#include "ui/dialogs/EditDialog.h"
#include "ui/dialogs/ImportPreview.h"
#include "ui/dialogs/Overview.h"
#include "ui/dialogs/SaveCurve.h"
#include "ui/list/TEnhListView.h"
#include "ui/main/Main.h"
#include "ui/main/LeagueBrowsing.h"
#include "ui/widgets/RadioGroupBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace trivane;
using namespace trivane::ui;
namespace fs = std::filesystem;

namespace {

// Indexes into the position groups of cbGroup. 5, 6, 7, 10 and 13 are single positions and also
// serve as rows of the heat map. 17 is a combined group with no row there, so it goes to cbGroup,
// a selection or spreadsOf, but not to cellText or cellRect.
constexpr int kOffensiveLine = 17, kCenters = 5, kGuards = 6, kTackles = 7, kKickers = 13, kLinebackers = 10;
// These count places in the order SP AC AG ST HA EN IN DI, which the chart and the heat map use.
// The table's row data and markedRating() hold rating indexes such as kSpeed instead, so the two
// kinds of number must not be exchanged in a check.
constexpr int kShownSpeed = 0, kShownStrength = 3; // SP and ST in the list's order

using contrast_check::contrast;

// The table's cells by column caption, of the row whose data is `ratingIndex`.
std::map<QString, QString> rowOf(const TEnhListView& list, int ratingIndex)
{
    // Finds the row by its data rather than its place, so the result is right after a header click
    // has sorted the table. Columns of width 0 are left out, which keeps the hidden order column
    // from the map. A rating that is not listed gives an empty map.
    std::map<QString, QString> cells;
    for (int row = 0; row < list.rowCount(); ++row) {
        if (list.store().data(row) != ratingIndex) continue;
        for (int c = 0; c < list.columnCount(); ++c)
            if (list.column(c).width > 0)
                cells[list.column(c).caption] = QString::fromLatin1(list.store().cell(row, c).c_str());
    }
    return cells;
}

// Pairs captions and values by place. The loop runs over the captions, so values must be at least
// as long; a surplus value would be dropped unnoticed.
std::map<QString, QString> expectedRow(const QStringList& captions, const QStringList& values)
{
    std::map<QString, QString> cells;
    for (qsizetype k = 0; k < captions.size(); ++k) cells[captions[k]] = values[k];
    return cells;
}

// The visible columns while nothing is compared. The tests compare whole maps against these ten,
// so one more visible column fails the check as surely as a wrong figure does.
const QStringList kOwnCaptions{QStringLiteral("Rating"), QStringLiteral("Count"), QStringLiteral("Min"),
                               QStringLiteral("P10"),    QStringLiteral("P25"),   QStringLiteral("Median"),
                               QStringLiteral("P75"),    QStringLiteral("P90"),   QStringLiteral("Max"),
                               QStringLiteral("Mean")};

// A file that cannot be opened gives the same empty array as an empty file, so a caller that must
// tell them apart needs a further check.
QByteArray fileBytes(const fs::path& path)
{
    QFile file(QFile::decodeName(path.string().c_str()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file of a folder with its bytes.
std::map<std::string, QByteArray> folderBytes(const fs::path& dir)
{
    // Looks at one level only. A subfolder appears under its name with empty bytes, and what lies
    // in it is not compared. Two such maps are equal only when no entry was added, removed or
    // altered between them.
    std::map<std::string, QByteArray> files;
    for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename().string()] = fileBytes(entry.path());
    return files;
}

// Searches the menu's own actions, not those of submenus, and gives nullptr when no object name
// fits. The names are the stable handle here, since the texts carry file names and counts.
QAction* menuAction(QMenu& menu, const QString& name)
{
    for (QAction* action : menu.actions())
        if (action->objectName() == name) return action;
    return nullptr;
}

} // namespace

// Each test starts from a fresh folder, fresh prompts and a fresh run. The usual path is
// openLeague, then openOverview, then choices made on the window's own controls, with the results
// read back from the table, the box chart, the heat map and the caption. An answer in scripted()
// must be set before the click that asks for it, because the click returns only after the prompt
// was answered.
class TestOverview : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init can build new ones for each test and cleanup can choose the
    // order in which they go.
    std::unique_ptr<ScopedPrompts> m_prompts;
    std::unique_ptr<testing::TempDir> m_dir;
    // Set by openLeague and not cleared by cleanup. A test that reads m_pyr has to call openLeague
    // first, or it would see the path of an earlier test's folder.
    fs::path m_lge;
    fs::path m_pyr;

    ScriptedPrompts& scripted() { return m_prompts->scripted; }
    // One window serves a whole test: a reference taken from here is used further after other
    // leagues are opened and after the league is let go.
    TfOverview& overview() { return *mainWindow()->overview(); }

    // Writes the fixture into the test's folder before the window opens it. The player file's path
    // is built from the name LEAGUE, the one writeTo uses when it is given none. The result is
    // false when the window holds no league afterwards, so callers put it in a QVERIFY.
    bool openLeague(const testing::LeagueFixture& fx)
    {
        m_lge = fx.writeTo(m_dir->path());
        m_pyr = m_dir->path() / "LEAGUE.PYR";
        mainWindow()->show();
        mainWindow()->openLeagueFile(QFile::decodeName(m_lge.string().c_str()));
        return mainWindow()->league() != nullptr;
    }

    // Needs an open league, since a click on the disabled button does nothing. A failing QVERIFY
    // in here marks the test as failed but leaves only this helper, not the test that called it.
    void openOverview()
    {
        mainWindow()->bOverview->click();
        QVERIFY(overview().isVisible());
    }

    // A backup of this league's player file in which the speeds of the
    // centres 100 and 102 and the guard 101 are 50 and the tackle 103's 99.
    fs::path writeBackup(const std::string& name = "LEAGUE.PYR.20270101-120000.bak")
    {
        // An entry of the fixture's players is the id minus 100. Four records are changed in all,
        // which is the number the Compare menu is later expected to show beside the backup.
        testing::LeagueFixture changed = testing::linemenLeague();
        for (const std::size_t entry : {0U, 1U, 2U}) changed.players[entry].Actual[kSpeed] = 50; // ids 100..102
        changed.players[103 - 100].Actual[kSpeed] = 99;
        // The changed league is written under the same name LEAGUE, so it needs a folder of its
        // own; written into m_dir it would replace the league under test. Only the player file is
        // copied back, and that must happen while this folder still exists.
        testing::TempDir other;
        changed.writeTo(other.path(), "LEAGUE");
        const fs::path backup = m_dir->path() / name;
        fs::copy_file(other.path() / "LEAGUE.PYR", backup);
        return backup;
    }

private slots:
    void init()
    {
        // The run is started last and ended first, so the prompts and the folder are there for as
        // long as the windows are.
        m_prompts = std::make_unique<ScopedPrompts>();
        m_dir = std::make_unique<testing::TempDir>();
        startRun();
    }

    void cleanup()
    {
        endRun();
        m_dir.reset();
        m_prompts.reset();
    }

    // ---- the choices ---------------------------------------------------------

    void opensBesideTheMainWindowWithoutBlockingIt()
    {
        // mainWindow() exists as soon as init has started the run, so the button can be checked
        // before any file is opened.
        QVERIFY(!mainWindow()->bOverview->isEnabled()); // no league yet
        QVERIFY(openLeague(testing::linemenLeague()));
        QVERIFY(mainWindow()->bOverview->isEnabled());
        openOverview();
        QVERIFY(!overview().isModal());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(overview().isSizeGripEnabled());
        QVERIFY(overview().maximumSize().width() > 4000); // resizable
        // As the Options dialog starts: actual ratings of the first group; starters, so that it shows a group.
        QVERIFY(overview().cbStart->isChecked());
        // Item 0 of ActGrp stands for actual ratings and item 1 for potentials, as the cases of
        // the next test use them.
        QCOMPARE(overview().ActGrp->itemIndex(), 0);
        QCOMPARE(overview().cbGroup->count(), logic::kPositionGroupCount);
        QCOMPARE(overview().cbGroup->itemText(kOffensiveLine), QStringLiteral("Offensive Linemen"));
    }

    // Goes through the four kinds of choice in one window. Every case sets all of them anew, so
    // none depends on what the case before it left; only the position group is shared.
    void choicesChangeTheTable()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        openOverview();
        TfOverview& o = overview();
        o.cbGroup->setCurrentIndex(kOffensiveLine);

        struct Case {
            const char* what;
            bool starters, freeAgents, college, potential;
            // The figures expected below are speeds that occur, not values between them; they fit
            // the rank p * n rounded up. For the six sorted speeds 70 80 80 80 80 90, P25 is rank
            // 2 (1.5 rounded up), so 80, and P90 is rank 6, so 90. With the free agent's 85 there
            // are seven, and P75 moves to rank 6, which is 85.
            QStringList speed; // the SP row: count, min, p10, p25, median, p75, p90, max, mean
        };
        // Rostered linemen's speeds 80 80 80 80 70 90; the free agent 85, the college tackle 60; potentials 5 more.
        const std::vector<Case> cases{
            {"starters", true, false, false, false, {"6", "70", "70", "80", "80", "80", "90", "90", "80.00"}},
            {"and free agents", true, true, false, false, {"7", "70", "70", "80", "80", "85", "90", "90", "80.71"}},
            {"their potentials", true, true, false, true, {"7", "75", "75", "85", "85", "90", "95", "95", "85.71"}},
            {"college alone", false, false, true, false, {"1", "60", "60", "60", "60", "60", "60", "60", "60.00"}},
        };
        // The boxes are set one after another, so the window may pass through states in which no
        // kind of player is chosen. What is checked is the state after the last click.
        for (const Case& c : cases) {
            o.cbStart->setChecked(c.starters);
            o.cbFree->setChecked(c.freeAgents);
            o.cbRook->setChecked(c.college);
            o.ActGrp->button(c.potential ? 1 : 0)->click();
            QCOMPARE(o.lvSpread->rowCount(), kRatingCount);
            QStringList values{QStringLiteral("SP")};
            values.append(c.speed);
            QCOMPARE(rowOf(*o.lvSpread, kSpeed), expectedRow(kOwnCaptions, values));
            // Looks for "6 player" without the plural, so the same pattern fits both one player
            // and several.
            QVERIFY2(o.lCaption->text().contains(QStringLiteral("%1 player").arg(c.speed[0])), c.what);
            // The chart's box of SP spans the 25th to the 75th percentile.
            const QRect box = o.chartBoxes->boxRect(kShownSpeed, false);
            // Pixel rows count downwards, so the higher percentile is the top edge. With the free
            // agent, top is the row of 85 and bottom that of 80. Where both percentiles are 80 the
            // two edges fall on the same row, and such a QRect is still one pixel high, not empty.
            QCOMPARE(box.top(), o.chartBoxes->valueY(c.speed[5].toInt()));
            QCOMPARE(box.bottom(), o.chartBoxes->valueY(c.speed[3].toInt()));
        }
        // The ratings in the list's order.
        QStringList order;
        // Read before any header is clicked, so this is the order the window itself gives the
        // rows.
        for (int row = 0; row < o.lvSpread->rowCount(); ++row)
            order.append(QString::fromStdString(o.lvSpread->store().cell(row, 0)));
        QCOMPARE(order.join(QLatin1Char(' ')), QStringLiteral("SP AC AG ST HA EN IN DI"));

        // A header click orders the rows by a figure, as numbers; a new choice keeps that order.
        o.cbStart->setChecked(true);
        // The last case left the starters off; they are ticked again here so that the sort is
        // tried on several players.
        o.ActGrp->button(0)->click();
        clickHeader(*o.lvSpread, 5); // Median
        clickHeader(*o.lvSpread, 5); // descending
        for (int row = 1; row < o.lvSpread->rowCount(); ++row)
            QVERIFY(std::stoi(o.lvSpread->store().cell(row - 1, 5)) >= std::stoi(o.lvSpread->store().cell(row, 5)));
        o.cbGroup->setCurrentIndex(kLinebackers);
        // A group with players has a row for each rating. Without this check an empty table would
        // pass the loop below, which has nothing to compare in fewer than two rows.
        QCOMPARE(o.lvSpread->rowCount(), kRatingCount);
        for (int row = 1; row < o.lvSpread->rowCount(); ++row)
            QVERIFY(std::stoi(o.lvSpread->store().cell(row - 1, 5)) >= std::stoi(o.lvSpread->store().cell(row, 5)));
    }

    void aGroupWithoutPlayersShowsNoPlayersAndNoBox()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        openOverview();
        TfOverview& o = overview();
        // The second argument of boxRect picks the side: false is this league's box, true the
        // compared one's. Nothing is compared here, so the first is enough.
        const auto noBox = [&o] {
            for (int shown = 0; shown < kRatingCount; ++shown)
                if (!o.chartBoxes->boxRect(shown, false).isEmpty()) return false;
            return true;
        };
        o.cbGroup->setCurrentIndex(kKickers); // no kicker on the rosters
        QCOMPARE(o.lvSpread->rowCount(), 0);
        QVERIFY(o.lCaption->text().contains(QStringLiteral("no players")));
        QVERIFY(noBox());
        // The map shows every single position whatever cbGroup says, and a position without
        // players has a dash rather than a 0, which could be taken for a real median.
        QCOMPARE(o.heatMap->cellText(kKickers, kShownSpeed), QStringLiteral("-"));

        o.cbGroup->setCurrentIndex(kOffensiveLine);
        QVERIFY(!noBox());
        // The linemen are still there; it is the lack of a chosen kind of player that empties the
        // table this time. Both ways of having nobody must lead to the same empty view.
        o.cbStart->setChecked(false); // no kind of player at all
        QCOMPARE(o.lvSpread->rowCount(), 0);
        QVERIFY(o.lvSpread->placeholderText().contains(QStringLiteral("No players")));
        QVERIFY(noBox());
    }

    void startsFromTheOptionsDialogsLastChoiceForTheLeague()
    {
        testing::TempDir other;
        // The files are written by hand instead of through openLeague, because the remembered
        // choice has to be stored under the league's path before the window opens that path.
        m_lge = testing::linemenLeague().writeTo(m_dir->path());
        logic::CurveSelection last;
        last.UseStarters = true;
        last.UseFreeAgents = true;
        last.UseActual = false;
        last.PositionGroup = kOffensiveLine;
        last.RatingIndex = kStrength;
        AppSettings::setOptionsChoice(QFile::decodeName(m_lge.string().c_str()), last);
        mainWindow()->show();
        mainWindow()->openLeagueFile(QFile::decodeName(m_lge.string().c_str()));
        openOverview();
        TfOverview& o = overview();
        QCOMPARE(o.choice(), (logic::CurveSelection{true, true, false, false, kOffensiveLine, 1, false}));
        // The remembered rating comes back as the marked row, which is read apart from choice().
        QCOMPARE(o.markedRating(), static_cast<int>(kStrength));
        // Six rostered linemen and one free agent: the remembered choice has reached the figures,
        // not just the boxes.
        QCOMPARE(rowOf(*o.lvSpread, kSpeed)[QStringLiteral("Count")], QStringLiteral("7"));

        // Read anew, the user's choices since stay.
        o.cbGroup->setCurrentIndex(kTackles);
        // The group was moved from the remembered 17 to 7 just before, so a reload that applied
        // the remembered choice again would show up here.
        mainWindow()->browsing().reloadLeague();
        QCOMPARE(o.cbGroup->currentIndex(), kTackles);
        // Another league without a remembered choice keeps what is shown.
        const fs::path second = testing::linemenLeague().writeTo(other.path(), "SECOND");
        mainWindow()->openLeagueFile(QFile::decodeName(second.string().c_str()));
        QCOMPARE(o.cbGroup->currentIndex(), kTackles);
    }

    void aListTheLeagueLacksCannotBeChosen()
    {
        // This league comes without free agents but with college players. Checking both boxes
        // tells a box disabled for its missing list from a window that disables them all.
        QVERIFY(openLeague(testing::linemenLeague(2, false, true)));
        openOverview();
        QVERIFY(!overview().cbFree->isEnabled());
        QVERIFY(!overview().cbFree->isChecked());
        QVERIFY(overview().cbRook->isEnabled());
    }

    // ---- the heat map --------------------------------------------------------

    void aHeatMapClickPicksPositionAndRating()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        openOverview();
        TfOverview& o = overview();
        RatingHeatMap& map = *o.heatMap;
        // Every single position's median: the centres' speed 80, the tackle's 90, no kicker.
        QVERIFY(!map.showsDifferences());
        QCOMPARE(map.cellText(kCenters, kShownSpeed), QStringLiteral("80"));
        QCOMPARE(map.cellText(kGuards, kShownSpeed), QStringLiteral("70")); // 70 and 80: the median is rank 1
        QCOMPARE(map.cellText(kTackles, kShownSpeed), QStringLiteral("90"));
        QCOMPARE(map.cellText(kKickers, kShownSpeed), QStringLiteral("-"));

        // One click has to move four things together: the group, the mark, the chart's marked slot
        // and the table's selected row. cellRect takes the rating's place in the list, while
        // markedRating() answers with its index.
        QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, map.cellRect(kTackles, kShownStrength).center());
        QCOMPARE(o.cbGroup->currentIndex(), kTackles);
        QCOMPARE(o.markedRating(), static_cast<int>(kStrength));
        QCOMPARE(o.chartBoxes->marked(), kShownStrength);
        const QModelIndexList selected = o.lvSpread->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        // Compares the selected row's data, not its number, so it holds in any sort order.
        QCOMPARE(o.lvSpread->store().data(selected.front().row()), static_cast<std::int64_t>(kStrength));
        // There is one tackle, so a count of 1 shows that the table was filled again for the group
        // picked on the map.
        QCOMPARE(rowOf(*o.lvSpread, kSpeed)[QStringLiteral("Count")], QStringLiteral("1"));

        // Another cell of the same position moves the mark only; a click on the chart marks too.
        QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, map.cellRect(kTackles, kShownSpeed).center());
        QCOMPARE(o.markedRating(), static_cast<int>(kSpeed));
        QCOMPARE(o.cbGroup->currentIndex(), kTackles);
        QTest::mouseClick(o.chartBoxes, Qt::LeftButton, Qt::NoModifier, o.chartBoxes->slotRect(kShownStrength).center());
        QCOMPARE(o.markedRating(), static_cast<int>(kStrength));
        QCOMPARE(o.lvSpread->store().data(o.lvSpread->selectionModel()->selectedRows().front().row()),
                 static_cast<std::int64_t>(kStrength));
        // And so does a row chosen in the table.
        const QRect agility = o.lvSpread->visualRect(o.lvSpread->model()->index(2, 0)); // SP AC AG
        // Row 2 is AG only while the table is unsorted, as it is in this test. visualRect gives
        // coordinates of the viewport, so the click has to go to the viewport and not to the list.
        QTest::mouseClick(o.lvSpread->viewport(), Qt::LeftButton, Qt::NoModifier, agility.center());
        QCOMPARE(o.markedRating(), static_cast<int>(kAgility));
        QCOMPARE(o.chartBoxes->marked(), 2);
    }

    // ---- Compare with... -----------------------------------------------------

    void comparingWithABackupAddsItsColumnsAndTheDifference()
    {
        // The backup is made after the league was opened and is still found, because the menu is
        // filled on request and not once at opening.
        QVERIFY(openLeague(testing::linemenLeague()));
        writeBackup();
        openOverview();
        TfOverview& o = overview();
        o.cbGroup->setCurrentIndex(kOffensiveLine);
        QCOMPARE(o.lvSpread->columnCount(), 11); // ten and the hidden order

        o.fillCompareMenu();
        QAction* backup = menuAction(*o.compareMenu(), QStringLiteral("CompareBackup0"));
        QVERIFY(backup != nullptr);
        // The records of ids 100 to 103 are the four changed by writeBackup.
        QVERIFY(backup->text().contains(QStringLiteral("4 records differ")));
        backup->trigger();
        QVERIFY(o.comparing());
        QVERIFY(scripted().errors.isEmpty());
        // The eleven columns gain nine for the other side's figures and one for the median
        // difference.
        QCOMPARE(o.lvSpread->columnCount(), 21);
        QVERIFY(o.lCaption->text().contains(QStringLiteral("LEAGUE.PYR.20270101-120000.bak")));

        // The backup's rostered linemen run 50 50 50 99 70 80.
        const QStringList captions{QStringLiteral("Count"),  QStringLiteral("Other count"),  QStringLiteral("Min"),
                                   QStringLiteral("Other min"), QStringLiteral("Median"), QStringLiteral("Other median"),
                                   QStringLiteral("Median diff"), QStringLiteral("P90"), QStringLiteral("Other P90"),
                                   QStringLiteral("Mean"),   QStringLiteral("Other mean")};
        // Sorted, the backup's speeds are 50 50 50 70 80 99. The median is rank 3, so 50, and 80 -
        // 50 gives +30. P90 is rank 6, so 99. The sum 399 over six players gives the mean 66.50.
        const QStringList values{"6", "6", "70", "50", "80", "50", "+30", "90", "99", "80.00", "66.50"};
        std::map<QString, QString> speed = rowOf(*o.lvSpread, kSpeed);
        // A caption that is missing from the table reads as an empty string and so fails the
        // comparison. Columns not named above, such as P10, are not looked at here; the export
        // test covers them.
        for (qsizetype k = 0; k < captions.size(); ++k) QCOMPARE(speed[captions[k]], values[k]);
        // The backup changes speeds only. An equal median is written as a plain 0, without a sign.
        QCOMPARE(rowOf(*o.lvSpread, kAgility)[QStringLiteral("Median diff")], QStringLiteral("0"));

        // Its boxes beside this league's, in a colour of their own.
        QVERIFY(!o.chartBoxes->boxRect(kShownSpeed, true).isEmpty());
        // Both boxes of a rating share its slot and must not overlap, the compared one standing to
        // the right.
        QVERIFY(o.chartBoxes->boxRect(kShownSpeed, true).left() > o.chartBoxes->boxRect(kShownSpeed, false).right());
        QVERIFY(o.chartBoxes->ownColour() != o.chartBoxes->otherColour());

        // The heat map: this league's medians minus the backup's, coloured by sign.
        RatingHeatMap& map = *o.heatMap;
        QVERIFY(map.showsDifferences());
        QCOMPARE(map.cellText(kCenters, kShownSpeed), QStringLiteral("+30")); // 80 80 80 against 50 50 80
        QCOMPARE(map.cellText(kGuards, kShownSpeed), QStringLiteral("+20"));  // 70 80 against 50 70
        QCOMPARE(map.cellText(kTackles, kShownSpeed), QStringLiteral("-9"));  // 90 against 99
        QCOMPARE(map.cellText(kLinebackers, kShownSpeed), QStringLiteral("0"));
        // Only the balance of blue and red is compared, so the exact shades may change with the
        // palette as long as the sign can still be told.
        const QColor higher = map.cellColour(kCenters, kShownSpeed);
        const QColor lower = map.cellColour(kTackles, kShownSpeed);
        QVERIFY(higher.blue() > higher.red());
        QVERIFY(lower.red() > lower.blue());
        QCOMPARE(map.cellColour(kLinebackers, kShownSpeed), map.palette().color(QPalette::Base));
        QVERIFY(!map.legendRect().isEmpty());

        // Stop comparing: the columns and the boxes go.
        o.fillCompareMenu();
        menuAction(*o.compareMenu(), QStringLiteral("StopComparing"))->trigger();
        QVERIFY(!o.comparing());
        QCOMPARE(o.lvSpread->columnCount(), 11);
        QVERIFY(o.chartBoxes->boxRect(kShownSpeed, true).isEmpty());
        QCOMPARE(map.cellText(kCenters, kShownSpeed), QStringLiteral("80"));
    }

    void comparesWithAnotherLeagueChosenInTheFileDialog()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        testing::LeagueFixture other = testing::linemenLeague();
        // Entry 4 is id 104. His 20 makes the sorted guards 20 and 80, and the lower of two is the
        // median.
        other.players[104 - 100].Actual[kSpeed] = 20; // the guard Cy Young
        fs::create_directories(m_dir->path() / "other");
        // A different name in a subfolder, so that neither the league under test nor its player
        // file is touched.
        const fs::path otherLge = other.writeTo(m_dir->path() / "other", "OTHER");
        openOverview();
        TfOverview& o = overview();
        o.cbGroup->setCurrentIndex(kGuards);
        scripted().nextFileName = QFile::decodeName(otherLge.string().c_str());
        o.fillCompareMenu();
        menuAction(*o.compareMenu(), QStringLiteral("CompareFile"))->trigger();
        QCOMPARE(scripted().fileDialogs, 1);
        QVERIFY(scripted().lastFilter.contains(QStringLiteral("*.LGE")));
        QVERIFY(o.comparing());
        // Guards 80 and 70 here, 80 and 20 there: the medians (rank 1) 70 and 20.
        QCOMPARE(rowOf(*o.lvSpread, kSpeed)[QStringLiteral("Other median")], QStringLiteral("20"));
        QCOMPARE(rowOf(*o.lvSpread, kSpeed)[QStringLiteral("Median diff")], QStringLiteral("+50"));
        QCOMPARE(o.heatMap->cellText(kGuards, kShownSpeed), QStringLiteral("+50"));
        QVERIFY(o.lCaption->text().contains(QStringLiteral("the league")));
    }

    void refusedReferencesAreNamedAndChangeNothing()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        const fs::path good = writeBackup();
        testing::Bytes cut = testing::readBytes(m_pyr);
        // A shorter file no longer fits the number of records in this league's player file, which
        // is what the refusal goes by.
        cut.resize(cut.size() - 60);
        const fs::path shorter = m_dir->path() / "LEAGUE.PYR.20270102-120000.bak";
        testing::writeBytes(shorter, cut);
        openOverview();
        TfOverview& o = overview();
        // A good comparison is set up first. Without one, the checks that a refusal changes
        // nothing would have nothing to lose.
        QVERIFY(o.compareWith(QFile::decodeName(good.string().c_str())));
        // Taken after the last file was written, so any difference found later comes from the
        // refused comparisons.
        const std::map<std::string, QByteArray> before = folderBytes(m_dir->path());

        struct Case {
            const char* what;
            fs::path path;
            QString says;
        };
        const std::vector<Case> cases{
            {"a backup of another size", shorter, QStringLiteral("bytes")},
            {"a file that is not there", m_dir->path() / "MISSING.PYR.20270101-000000.bak",
             QStringLiteral("does not exist")},
            {"a league that is not there", m_dir->path() / "MISSING.LGE", QStringLiteral("does not exist")},
            {"a list file", m_dir->path() / "LEAGUE.PYF", QStringLiteral("LEAGUE.PYF")},
        };
        for (const Case& c : cases) {
            // Cleared on each pass, so that the count of 1 below belongs to this refusal alone.
            scripted().errors.clear();
            QVERIFY2(!o.compareWith(QFile::decodeName(c.path.string().c_str())), c.what);
            QCOMPARE(scripted().errors.size(), 1);
            QVERIFY2(scripted().errors.front().contains(c.says), qPrintable(scripted().errors.front()));
            QVERIFY2(scripted().errors.front().contains(QFile::decodeName(c.path.filename().string().c_str())), c.what);
            // The comparison before it stays.
            QVERIFY(o.comparing());
            // This time stamp belongs to the good backup; those of the refused files differ from
            // it, so the caption cannot have switched to one of them.
            QVERIFY(o.lCaption->text().contains(QStringLiteral("20270101-120000")));
        }
        QVERIFY(folderBytes(m_dir->path()) == before);
        // The shorter backup is offered as Backups lists it, and refused as Restore refuses it.
        o.fillCompareMenu();
        // Found by its text, because the number in a backup action's name depends on where the
        // backup stands in the menu. Only the shortened backup has a size that does not fit.
        QAction* misfit = nullptr;
        for (QAction* action : o.compareMenu()->actions())
            if (action->text().contains(QStringLiteral("does not fit"))) misfit = action;
        QVERIFY(misfit != nullptr);
        scripted().errors.clear();
        misfit->trigger();
        QCOMPARE(scripted().errors.size(), 1);
        QVERIFY(folderBytes(m_dir->path()) == before);
    }

    // ---- exports -------------------------------------------------------------

    void exportsTheTableAsShownWithTheGuardAndTheMark()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        writeBackup();
        openOverview();
        TfOverview& o = overview();
        o.cbGroup->setCurrentIndex(kOffensiveLine);
        o.fillCompareMenu();
        menuAction(*o.compareMenu(), QStringLiteral("CompareBackup0"))->trigger();
        // A folder of its own, so that counting its entries later shows whether the export left
        // anything besides the sheet.
        const fs::path sheet = m_dir->path() / "out" / "overview.csv";
        fs::create_directories(sheet.parent_path());
        scripted().nextSaveFileName = QFile::decodeName(sheet.string().c_str());
        o.bExportTable->click();
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
        QVERIFY(scripted().lastSuggested.endsWith(QStringLiteral("LEAGUE-overview.csv")));

        const QByteArray bytes = fileBytes(sheet);
        // The sheet starts with the three bytes of the UTF-8 byte order mark, which mid(3) then
        // skips.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // Splitting at the line feed leaves the carriage return at the end of each line, which is
        // why the expected lines end in one, and gives an empty piece after the last line.
        const QList<QByteArray> lines = bytes.mid(3).split('\n');
        QCOMPARE(lines.size(), 1 + kRatingCount + 1); // the captions, a row a rating, and the last CRLF's end
        // Twenty captions for twenty-one columns: the hidden order column is not exported. Each
        // figure of this league is followed by the other's, and the difference comes right after
        // the two medians.
        QCOMPARE(lines[0], QByteArray("Rating,Count,Other count,Min,Other min,P10,Other P10,P25,Other P25,Median,"
                                      "Other median,Median diff,P75,Other P75,P90,Other P90,Max,Other max,Mean,"
                                      "Other mean\r"));
        // The difference starts with a sign: guarded, as the players' sheet guards its cells.
        QCOMPARE(lines[1], QByteArray("SP,6,6,70,50,70,50,80,50,80,50,\"'+30\",80,80,90,99,90,99,80.00,66.50\r"));
        QVERIFY(lines[2].startsWith("AC,6,6,"));
        // Written under a temporary name and renamed: nothing else is left in the folder.
        QCOMPARE(std::distance(fs::directory_iterator(sheet.parent_path()), fs::directory_iterator()), 1);

        // Sorted by a header, the sheet follows the table's order.
        o.stopComparing();
        // Column 9 is Mean only in the ten-column layout, which is why the comparison is stopped
        // first. While comparing, the tenth column is Median, as in the sheet above.
        clickHeader(*o.lvSpread, 9); // Mean, ascending
        std::vector<double> means;
        QStringList shown;
        for (int row = 0; row < o.lvSpread->rowCount(); ++row) {
            shown.append(QString::fromStdString(o.lvSpread->store().cell(row, 0)));
            means.push_back(std::stod(o.lvSpread->store().cell(row, 9)));
        }
        // Equal means pass; what matters is that none is smaller than the one before it. The sheet
        // below is then held against the order of these same rows.
        QVERIFY(std::is_sorted(means.begin(), means.end()));
        scripted().nextSaveFileName = QFile::decodeName(sheet.string().c_str());
        o.bExportTable->click();
        QStringList firstCells;
        // mid(1) drops the captions and the empty last piece is passed over. Each rating's code
        // has two letters, so the first two bytes of a line are its whole first cell.
        for (const QByteArray& line : fileBytes(sheet).mid(3).split('\n').mid(1))
            if (!line.isEmpty()) firstCells.append(QString::fromLatin1(line.left(2)));
        QCOMPARE(firstCells, shown);
    }

    void savesTheChartAsAPicture()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        openOverview();
        TfOverview& o = overview();
        o.cbGroup->setCurrentIndex(kOffensiveLine);
        const fs::path png = m_dir->path() / "chart.png";
        scripted().nextSaveFileName = QFile::decodeName(png.string().c_str());
        o.bSaveChart->click();
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
        QImage picture;
        QVERIFY(picture.loadFromData(fileBytes(png), "PNG"));
        // The picture has device pixels, so on a scaled screen it is larger than the widget by the
        // screen's ratio.
        QCOMPARE(picture.size(), o.chartBoxes->size() * o.chartBoxes->devicePixelRatioF());
        // The picture is the chart as it is drawn.
        QCOMPARE(picture.convertToFormat(QImage::Format_RGB32),
                 o.chartBoxes->grab().toImage().convertToFormat(QImage::Format_RGB32));

        // A folder that is not there: the failure is named and nothing is written.
        const fs::path nowhere = m_dir->path() / "missing" / "chart.png";
        scripted().nextSaveFileName = QFile::decodeName(nowhere.string().c_str());
        o.bSaveChart->click();
        // The first save was shown to raise no error, so the one counted here comes from the
        // missing folder.
        QCOMPARE(scripted().errors.size(), 1);
        QVERIFY(scripted().errors.front().contains(QStringLiteral("chart.png")));
        QVERIFY(!fs::exists(nowhere.parent_path()));
    }

    // ---- following the league ------------------------------------------------

    void followsTheLeagueAsItIsOpenedSavedAndReleased()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        const fs::path backup = writeBackup();
        openOverview();
        TfOverview& o = overview();
        o.cbGroup->setCurrentIndex(kTackles);
        QVERIFY(o.compareWith(QFile::decodeName(backup.string().c_str())));
        QCOMPARE(rowOf(*o.lvSpread, kSpeed)[QStringLiteral("Median")], QStringLiteral("90"));

        // Read anew (as after a restore or a recipe): the comparison stays, the figures are the file's.
        testing::LeagueFixture faster = testing::linemenLeague();
        // The tackle now runs 95 against 90 before and 99 in the backup, so the three sources can
        // be told apart by their figure.
        faster.players[103 - 100].Actual[kSpeed] = 95;
        testing::TempDir other;
        faster.writeTo(other.path(), "LEAGUE");
        // Replaces the player file on disk while the league is open. The window keeps the figures
        // it has read until reloadLeague reads the file again.
        testing::writeBytes(m_pyr, testing::readBytes(other.path() / "LEAGUE.PYR"));
        mainWindow()->browsing().reloadLeague();
        QVERIFY(o.comparing());
        QCOMPARE(rowOf(*o.lvSpread, kSpeed)[QStringLiteral("Median")], QStringLiteral("95"));
        // 95 - 99 = -4: the league's side was read anew and the backup's side is still its own 99.
        QCOMPARE(rowOf(*o.lvSpread, kSpeed)[QStringLiteral("Median diff")], QStringLiteral("-4"));

        // Another league: the comparison of this one goes.
        testing::TempDir second;
        const fs::path secondLge = testing::linemenLeague().writeTo(second.path(), "SECOND");
        mainWindow()->openLeagueFile(QFile::decodeName(secondLge.string().c_str()));
        QVERIFY(!o.comparing());
        QVERIFY(o.windowTitle().contains(QStringLiteral("SECOND.LGE")));
        // The new league is the plain fixture, so its tackle is back at 90; a 95 here would be
        // left over from the league before.
        QCOMPARE(rowOf(*o.lvSpread, kSpeed)[QStringLiteral("Median")], QStringLiteral("90"));

        // No league: nothing of the one let go stays on screen.
        scripted().nextFileName.reset(); // Open League, cancelled
        // Open League lets the current league go even when its file dialog is cancelled, which is
        // how the test arrives at a window without a league.
        mainWindow()->bOpen->click();
        QCOMPARE(mainWindow()->league(), nullptr);
        QCOMPARE(o.lvSpread->rowCount(), 0);
        QVERIFY(!o.bCompare->isEnabled());
        // The heat map has to be emptied along with the table; a median left standing would belong
        // to a league that is no longer open.
        QCOMPARE(o.heatMap->cellText(kTackles, kShownSpeed), QStringLiteral("-"));
        QVERIFY(o.lCaption->text().contains(QStringLiteral("No league")));
    }

    void showsTheFileAsSavedNotTheUnsavedEdits()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        openOverview();
        TfOverview& o = overview();
        o.cbGroup->setCurrentIndex(kTackles);
        // An edit of the tackle Bo Brown's speed, taken in from a sheet.
        const fs::path sheet = m_dir->path() / "edit.csv";
        // Spells out two lines, "id,actual_SP" and "103,41", each ended by a carriage return and a
        // line feed: the tackle's actual speed becomes 41.
        testing::writeBytes(sheet, testing::Bytes{'i', 'd', ',', 'a', 'c', 't', 'u', 'a', 'l', '_', 'S', 'P', '\r', '\n',
                                                  '1', '0', '3', ',', '4', '1', '\r', '\n'});
        // Importing shows a preview dialog, which is accepted here; any other dialog is turned
        // down. The cast gives both return statements the type int, which a lambda without a
        // stated return type needs.
        scripted().onModal = [](QDialog& dialog) {
            auto* preview = qobject_cast<TfImportPreview*>(&dialog);
            if (preview == nullptr) return static_cast<int>(QDialog::Rejected);
            preview->bApply->click();
            return preview->result();
        };
        mainWindow()->importSheet(QFile::decodeName(sheet.string().c_str()));
        // Proves that the edit was taken in and is pending. Otherwise the unchanged 90 below could
        // just as well come from an import that did nothing.
        QCOMPARE(mainWindow()->edits().playersChanged(), std::size_t{1});
        QCOMPARE(rowOf(*o.lvSpread, kSpeed)[QStringLiteral("Median")], QStringLiteral("90")); // not saved yet
        QVERIFY(mainWindow()->saveChanges());
        QCOMPARE(rowOf(*o.lvSpread, kSpeed)[QStringLiteral("Median")], QStringLiteral("41"));
        QCOMPARE(o.heatMap->cellText(kTackles, kShownSpeed), QStringLiteral("41"));
    }

    void anApplyCurveSaveShowsAtOnce()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        openOverview();
        TfOverview& o = overview();
        o.cbGroup->setCurrentIndex(kOffensiveLine);
        QCOMPARE(rowOf(*o.lvSpread, kSpeed)[QStringLiteral("Median")], QStringLiteral("80"));
        // One handler answers two dialogs at different moments: the Options dialog that bEditClick
        // brings up, and the Save dialog behind the curve window's Save button. A dialog of
        // another type is rejected.
        scripted().onModal = [](QDialog& dialog) {
            dialog.show();
            int result = QDialog::Rejected;
            if (auto* e = qobject_cast<TfEdit*>(&dialog)) result = chooseLinemenSpeed(*e);
            if (auto* s = qobject_cast<TfSave*>(&dialog)) {
                s->SaveGrp->button(0)->click(); // straight
                s->bSave->click();
                result = s->result();
            }
            dialog.hide();
            return result;
        };
        // Runs through the Options dialog, answered by the handler above, and leaves the curve
        // window filled with the linemen's speeds. The limits can be typed only after that.
        mainWindow()->bEditClick(mainWindow()->bEdit);
        TfCurve& curve = *mainWindow()->curve();
        curve.eMin->setText(QStringLiteral("30"));
        curve.eMax->setText(QStringLiteral("90"));
        curve.bApply->click();
        curve.bSave->click();
        QVERIFY(curve.isVisible()); // still open: the overview did not wait for it to close
        // What the file holds now, read apart from the window.
        const Tleague saved(m_lge.string());
        // spreadsOf returns the figures of every group at once, so the group is picked by index
        // and needs no place in the selection. The ratings within it are in the list's order,
        // hence kShownSpeed.
        logic::CurveSelection starters;
        starters.UseStarters = true;
        const int median = logic::spreadsOf(saved, starters)[kOffensiveLine].ratings[kShownSpeed].median;
        // 80 was the median before the save. If the curve happened to give 80 again, an overview
        // that had not been refreshed would pass the next check.
        QVERIFY(median != 80);
        QCOMPARE(rowOf(*o.lvSpread, kSpeed)[QStringLiteral("Median")], QString::number(median));
        curve.bCancel->click();
    }

    void coloursReadInLightAndDarkPalettes()
    {
        // Both widgets are built without a window or a league, since their colours are derived
        // from the palette they are given.
        for (const QPalette& palette : {QPalette(QColor(0xf0, 0xf0, 0xf0)), darkPalette()}) {
            const QColor base = palette.color(QPalette::Base);
            RatingBoxChart chart;
            chart.setPalette(palette);
            QVERIFY(contrast(chart.ownColour(), base) >= 4.5);
            QVERIFY(contrast(chart.otherColour(), base) >= 3.0); // boxes are large shapes

            // Every shade the map can give: medians 0..99, differences -60..59.
            RatingHeatMap map;
            map.setPalette(palette);
            for (const bool differences : {false, true}) {
                logic::HeatCells cells{};
                // Spreads the values over all 120 cells, fifteen positions by eight ratings. Cell
                // k lies in row k / 8 and column k % 8. Its median is k * 99 / 119, so 0 for the
                // first cell, 49 for k = 60 and 99 for the last; its difference is k - 60, so 0 at
                // k = 60.
                for (int k = 0; k < kPositionCount * kRatingCount; ++k)
                    cells[static_cast<std::size_t>(k / kRatingCount)][static_cast<std::size_t>(k % kRatingCount)] =
                        differences ? k - 60 : k * 99 / (kPositionCount * kRatingCount - 1);
                map.setCells(cells, differences);
                for (int k = 0; k < kPositionCount * kRatingCount; ++k) {
                    const int position = k / kRatingCount, shown = k % kRatingCount;
                    const QColor fill = map.cellColour(position, shown);
                    const QString what = QStringLiteral("%1 on %2").arg(map.cellText(position, shown), base.name());
                    // The number is measured against its own cell's fill, not the window's
                    // background, because the fill differs from cell to cell and the text colour
                    // has to follow it.
                    QVERIFY2(contrast(map.cellTextColour(position, shown), fill) >= 4.5, qPrintable(what));
                    if (!differences) continue;
                    // Coloured by sign: blue where this league is higher, orange where lower, none at 0.
                    if (k > 60) QVERIFY2(fill.blue() > fill.red(), qPrintable(what));
                    if (k < 60) QVERIFY2(fill.red() > fill.blue(), qPrintable(what));
                    if (k == 60) QCOMPARE(fill, base);
                }
            }
        }
    }
};

// Supplies main with a QApplication, which the widgets need, and runs the private slots as tests.
// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestOverview)
#include "tst_overview.moc"
