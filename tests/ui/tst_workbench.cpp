// The re-spread workbench in the windows: the Apply Curve chart, Save
// recipe..., Run recipe... and the Backups window with Restore, driven as a
// user drives them, offscreen, every modal dialog answered by the scripted prompts.

#include "league/SaveLock.h"
#include "league/Tleague.h"
#include "interchange/RecipeJson.h"
#include "testing/LeagueFixture.h"
#include "testing/SaveTesting.h"
#include "testing/TempDir.h"
#include "testing/TestLeagues.h"
#include "tests/ui/ListClicks.h"
#include "tests/ui/OptionsAnswers.h"
#include "tests/ui/TestRun.h"
#include "ui/Appearance.h"
#include "ui/dialogs/BackupsForm.h"
#include "ui/chart/CurveChart.h"
#include "ui/dialogs/CurveForm.h"
#include "ui/dialogs/EditDialog.h"
#include "ui/main/Main.h"
#include "tests/ui/Contrast.h"
#include "tests/ui/ScopedPrompts.h"
#include "ui/widgets/RadioGroupBox.h"
#include "ui/dialogs/SaveCurve.h"
#include "ui/list/TEnhListView.h"
#include "logic/CurveHistogram.h"
#include "logic/DifferenceRows.h"
#include "logic/PlayerBrowser.h"
#include "logic/RespreadRun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

using namespace trivane;
using namespace trivane::ui;
namespace fs = std::filesystem;

namespace {

// Counts of one list column, by value, counted here from the cells.
logic::Histogram counted(const TEnhListView& list, int column)
{
    // The braces start all counts at zero. A value above 99 is counted in bin 99, so a cell of 104
    // raises h[99] and never indexes past it. std::stoi throws on a cell that does not begin with
    // a number, so the column has to be a numeric one.
    logic::Histogram h{};
    for (int i = 0; i < list.rowCount(); ++i) ++h[static_cast<std::size_t>(std::min(99, std::stoi(list.store().cell(i, column))))];
    return h;
}

} // namespace

using contrast_check::contrast;

// Qt Test runs init before and cleanup after each test slot, so a test starts with fresh prompts,
// its own folder and no dialog answers left over from the one before. The helpers above the slots
// are private and not slots, which keeps Qt Test from running them as tests.
class TestWorkbench : public QObject {
    Q_OBJECT

private:
    // Built first in init and released last in cleanup, so the scripted answers are in place for
    // the whole run.
    std::unique_ptr<ScopedPrompts> m_prompts;
    std::unique_ptr<testing::TempDir> m_dir;
    // Set by openLeague. Tests compare the bytes of the player file m_pyr to tell whether an
    // action wrote to it, and look for its backups in the same folder.
    fs::path m_lge;
    fs::path m_pyr;
    // These run inside the modal dialog's turn, while the click that opened it is still on the
    // stack. Each must close its dialog and return the result; an empty one leaves the dialog
    // rejected.
    std::function<int(TfSave&)> m_saveAnswer;
    std::function<int(TfBackups&)> m_backupsAnswer;

    // Valid only between init and cleanup, as it goes through m_prompts without a check.
    ScriptedPrompts& scripted() { return m_prompts->scripted; }
    TfCurve& curve() { return *mainWindow()->curve(); }

    // Writes the fixture into the test's folder and opens it by the path a user would pick. The
    // result says whether the main window holds a league afterwards; tests check it first because
    // they go on to dereference league().
    bool openLeague(const testing::LeagueFixture& fx)
    {
        m_lge = fx.writeTo(m_dir->path());
        m_pyr = m_dir->path() / "LEAGUE.PYR";
        mainWindow()->show();
        mainWindow()->openLeagueFile(QFile::decodeName(m_lge.string().c_str()));
        return mainWindow()->league() != nullptr;
    }

    // Edit with the rostered linemen's actual speed, then Apply 30..90.
    void listLinemenAndApply()
    {
        // The click opens the Edit dialog, which the handler set in init answers at once, so the
        // list is filled when the call returns.
        mainWindow()->bEditClick(mainWindow()->bEdit);
        // Both limits have to stand in their fields before Apply is clicked. The curves then run
        // from 30 to 90, the numbers the recipe tests expect to find again.
        curve().eMin->setText(QStringLiteral("30"));
        curve().eMax->setText(QStringLiteral("90"));
        curve().bApply->click();
    }

    // A Save dialog answer: pick curve `item`, then run `then` (which closes it).
    void saveWith(int item, std::function<void(TfSave&)> then)
    {
        // Item and then are captured by value because the handler stays in m_saveAnswer after this
        // method has returned. The items follow the curve kinds: 0 Straight, 1 Bell, 2
        // Logarithmic, 3 Exp.
        m_saveAnswer = [item, then](TfSave& s) {
            s.SaveGrp->button(item)->click();
            then(s);
            return s.result();
        };
        // The click comes last: it opens the dialog and runs m_saveAnswer before it returns, so
        // whatever the answer saves is on disk when saveWith ends.
        curve().bSave->click();
    }

private slots:
    void init()
    {
        m_prompts = std::make_unique<ScopedPrompts>();
        m_dir = std::make_unique<testing::TempDir>();
        m_saveAnswer = nullptr;
        m_backupsAnswer = nullptr;
        // Stands in for the event loop of a modal dialog. The dialog is really shown, so that its
        // buttons can be clicked and its visibility checked, then the answer for its type is run
        // and its result handed back to the caller.
        scripted().onModal = [this](QDialog& dialog) -> int {
            dialog.show();
            int result = QDialog::Rejected;
            if (auto* e = qobject_cast<TfEdit*>(&dialog)) {
                result = chooseLinemenSpeed(*e);
            } else if (auto* s = qobject_cast<TfSave*>(&dialog)) {
                // Without an answer the result stays Rejected, as if the user had cancelled.
                if (m_saveAnswer) result = m_saveAnswer(*s);
            } else if (auto* b = qobject_cast<TfBackups*>(&dialog)) {
                if (m_backupsAnswer) result = m_backupsAnswer(*b);
            }
            // The result is taken by now, so hiding cannot change the answer; it also puts away a
            // dialog whose handler stopped before closing it.
            dialog.hide();
            return result;
        };
        // Started last, when the prompts, the folder and the handler are all there for it.
        startRun();
    }

    void cleanup()
    {
        // The reverse of init: the run ends while the folder and the prompts still exist.
        endRun();
        m_dir.reset();
        m_prompts.reset();
    }

    // ---- the chart -------------------------------------------------------------

    void chartShowsTheListsCellsAfterEveryFillApplyAndSort()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        mainWindow()->bEditClick(mainWindow()->bEdit);
        CurveChart& chart = *curve().chartCurve;
        QVERIFY(chart.isVisible());
        // The expected counts come from the cells the list shows, not from the league, so the test
        // ties the chart to what the user sees beside it. Before Apply there are only the current
        // ratings and no curves.
        QCOMPARE(chart.histogram().current, counted(*curve().lvCurve, logic::kRatingColumn));
        QVERIFY(!chart.curvesShown());
        QCOMPARE(chart.ratingTitle(), QStringLiteral("Speed (actual)"));
        QCOMPARE(chart.currentTitle(), QStringLiteral("SP")); // the bars count the list's SP column

        curve().bApply->click();
        QVERIFY(chart.curvesShown());
        // Compares each bounded curve kind with its own list column, which would catch two curves
        // drawn from each other's columns.
        for (int k = 0; k < logic::kBoundedCurveKinds; ++k) {
            const auto kind = static_cast<logic::CurveKind>(k);
            QCOMPARE(chart.histogram().of(kind), counted(*curve().lvCurve, logic::curveColumn(kind)));
        }
        // A sort by Name then Apply: the cells moved, the chart follows them.
        clickHeader(*curve().lvCurve, logic::kNameColumn);
        // Another top changes what Apply computes, so the second comparison does not merely repeat
        // the first.
        curve().eMax->setText(QStringLiteral("70"));
        curve().bApply->click();
        QCOMPARE(chart.histogram().of(logic::CurveKind::Exp), counted(*curve().lvCurve, logic::kExpColumn));

        // Cancel empties it.
        curve().bCancel->click();
        // A value-initialised histogram is all zeros, so this asks for every bar to be gone.
        QCOMPARE(chart.histogram().current, logic::Histogram{});
    }

    void pickingACurveInTheChartOrTheSaveDialogHighlightsIt()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        listLinemenAndApply();
        CurveChart& chart = *curve().chartCurve;
        TfSave& save = *mainWindow()->saveDialog();
        // No curve has been picked yet: Straight is highlighted simply because the Save dialog
        // starts on it. The two share one choice, and the rest of the test changes it from either
        // side.
        QCOMPARE(chart.highlighted(), std::optional(logic::CurveKind::Straight)); // the Save dialog's choice

        // The legend entry's rectangle is asked of the chart, so the click still lands when fonts
        // or layout change.
        QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, chart.legendRect(logic::CurveKind::Bell).center());
        QCOMPARE(chart.highlighted(), std::optional(logic::CurveKind::Bell));
        QCOMPARE(save.SaveGrp->itemIndex(), 1); // Save then writes the curve picked

        // In the Save dialog: Logarithmic, then Cancel.
        saveWith(2, [](TfSave& s) { s.bCancel->click(); });
        // Cancel drops the save but not the choice: the curve clicked in the dialog stays
        // highlighted in the chart.
        QCOMPARE(chart.highlighted(), std::optional(logic::CurveKind::Log));

        // Near a curve's line in the plot: the exp curve puts four of the six at 90.
        const QRect plot = chart.plotRect();
        // The count at 90 has to be scaled by the axis top the chart really uses, or the click
        // would miss the line.
        const int top = chart.axisTop();
        // The middle of the bin for 90 lies at 90.5 of 100 across the plot: 181 pixels from the
        // left if it is 200 wide. The height is multiplied before the division to keep the integer
        // result exact enough: with 120 pixels, a count of 4 and a top of 6, the point is 480 / 6
        // = 80 pixels above the bottom.
        const QPoint onExp(plot.left() + static_cast<int>((90.5) * plot.width() / 100.0),
                           plot.bottom() - plot.height() * chart.histogram().of(logic::CurveKind::Exp)[90] / top);
        QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, onExp);
        QCOMPARE(chart.highlighted(), std::optional(logic::CurveKind::Exp));
        QCOMPARE(save.SaveGrp->itemIndex(), 3);
    }

    void chartColoursStandOutInLightAndDarkPalettes()
    {
        // The light palette is derived by Qt from a single pale button colour, the dark one is the
        // program's own. A new chart for each keeps colours from one palette out of the other's
        // check.
        for (const QPalette& palette : {QPalette(QColor(0xf0, 0xf0, 0xf0)), darkPalette()}) {
            CurveChart chart;
            chart.setPalette(palette);
            const QColor base = palette.color(QPalette::Base);
            for (int k = 0; k < logic::kCurveKinds; ++k)
                QVERIFY2(contrast(chart.curveColour(static_cast<logic::CurveKind>(k)), base) >= 4.5,
                         qPrintable(QStringLiteral("curve %1 on %2").arg(k).arg(base.name())));
            // The bars need less contrast than the curves, 2.0 against 4.5: they are wide areas,
            // not thin lines.
            QVERIFY(contrast(chart.barColour(), base) >= 2.0);
        }
    }

    // Run at 100 % here, and at 200 % (QT_SCALE_FACTOR) as a test of its own.
    void theAxisTitlesStandClearOfTheNumbers()
    {
        logic::CurveHistogram h;
        // Gives every rating from 20 to 89 a count between 1 and 7, for example 20 % 7 + 1 = 7 and
        // 21 % 7 + 1 = 1, so both axes have numbers to label.
        for (int v = 20; v < 90; ++v) h.current[static_cast<std::size_t>(v)] = v % 7 + 1;
        CurveChart chart;
        chart.setRatingTitle(QStringLiteral("Speed (potential)"));
        chart.setHistogram(h, false);
        chart.resize(chart.sizeHint());
        chart.show();
        // The picture is taken only once the window is on screen at its final size.
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        // In device pixels, as drawn; the frame at the edges left out.
        const QImage image = chart.grab().toImage();
        // One logical pixel in image pixels: 1 at 100 %, 2 at 200 %. The chart's rectangles are
        // logical and the image is not, so each position below is converted through this.
        const double scale = image.width() / double(chart.width());
        const QRect plot = chart.plotRect();
        const QColor base = chart.palette().color(QPalette::Base);
        // Lightness runs from 0 to 255. A difference above 60 from the background counts as ink,
        // so faint edge smoothing does not join two texts into one.
        const auto inked = [&](int x, int y) {
            const QColor c(image.pixel(x, y));
            return std::abs(c.lightness() - base.lightness()) > 60;
        };
        // The blank rows (or columns) between the first two runs with ink in
        // a band, as device pixels: -1 where there are not two.
        const auto blankBetween = [&](const QRect& band, bool rows) {
            // One entry for each row or column of the band, true if any pixel in it is inked. This
            // flattens the band to a line of runs and gaps.
            std::vector<bool> ink;
            for (int i = rows ? band.top() : band.left(); i <= (rows ? band.bottom() : band.right()); ++i) {
                bool any = false;
                for (int j = rows ? band.left() : band.top(); j <= (rows ? band.right() : band.bottom()) && !any; ++j)
                    any = rows ? inked(j, i) : inked(i, j);
                ink.push_back(any);
            }
            // Finds the first ink, the blank after it and the ink after that. For 0 0 1 1 0 0 0 1
            // these are at 2, 4 and 7, so the gap is 3. A band that is empty or has a single run
            // ends with secondInk at the end and gives -1, which is below every possible limit and
            // so fails the test.
            const auto firstInk = std::find(ink.begin(), ink.end(), true);
            const auto blank = std::find(firstInk, ink.end(), false);
            const auto secondInk = std::find(blank, ink.end(), true);
            return secondInk == ink.end() ? -1 : static_cast<int>(secondInk - blank);
        };
        const auto device = [&](int logical) { return static_cast<int>(std::lround(logical * scale)); };
        // Under the ticks the tick labels, then the title; left of the plot
        // the turned title, then the counts: a quarter of a line apart at least.
        const int apart = device(QFontMetrics(chart.font()).height()) / 4;
        // Reaches 8 logical pixels past the plot on either side, hence the width plus 16, to take
        // in labels that stick out at the ends. It begins 4 below the plot and stops 2 short of
        // the image's lower edge, leaving the frame out.
        const QRect under(device(plot.left()) - device(8), device(plot.bottom() + 4), device(plot.width() + 16),
                          image.height() - device(plot.bottom() + 4) - device(2));
        QVERIFY2(blankBetween(under, true) >= apart, qPrintable(QString::number(blankBetween(under, true))));
        // Runs from just inside the frame to just before the plot, at the plot's height only, and
        // is read by columns because the title is turned.
        const QRect left(device(2), device(plot.top()), device(plot.left() - 1) - device(2), device(plot.height()));
        QVERIFY2(blankBetween(left, false) >= apart, qPrintable(QString::number(blankBetween(left, false))));
    }

    void aSpikeIsClippedAndLabelledSoTheOtherSeriesKeepTheirScale()
    {
        // The highest counts are 40 for the bars, 12 for Straight, 45 for Bell and 400 for Exp, so
        // one series towers over the others by about nine to one.
        logic::CurveHistogram h;
        h.current[50] = 30;
        h.current[60] = 40;
        h.curves[0][40] = 12; // Straight
        h.curves[1][70] = 45; // Bell
        h.curves[3][89] = 90; // Exp: most players at the top
        h.curves[3][90] = 400;
        CurveChart chart;
        chart.resize(400, 300);
        // Before Apply only the bars count: nothing to clip.
        chart.setHistogram(h, false);
        // With the curves hidden their counts must not stretch the axis: the top is the bars' own
        // 40.
        QCOMPARE(chart.axisTop(), 40);
        QVERIFY(chart.clippedCounts().empty());
        // Exp's 400 would squash the rest; the scale fits the others, Exp is labelled.
        chart.setHistogram(h, true);
        // Without Exp the highest count is 45, which the axis rounds up to 50. Exp's 90 at rating
        // 89 also passes that top, yet only its peak next door, 400 at 90, is expected among the
        // labelled counts.
        QCOMPARE(chart.axisTop(), 50);
        QCOMPARE(chart.clippedCounts(), (std::vector<std::pair<int, int>>{{90, 400}}));
        // Two series as high: neither is a spike.
        h.curves[1][70] = 300;
        chart.setHistogram(h, true);
        // Now 300 stands beside 400, so clipping would hide two series and the axis takes in the
        // full 400.
        QCOMPARE(chart.axisTop(), 400);
        QVERIFY(chart.clippedCounts().empty());
        // A small list never clips: a count of 6 against 2 is read as it is.
        logic::CurveHistogram small;
        small.current[80] = 2;
        small.curves[3][90] = 6;
        chart.setHistogram(small, true);
        // Here the tallest count is three times the next, yet with numbers this small the axis
        // still goes up to it.
        QCOMPARE(chart.axisTop(), 6);
        QVERIFY(chart.clippedCounts().empty());
    }

    // ---- recipes ---------------------------------------------------------------

    void savedRecipeRunsAgainFromTheMainWindow()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        const testing::Bytes original = testing::readBytes(m_pyr);
        listLinemenAndApply();
        const QString recipePath = QFile::decodeName((m_dir->path() / "season.json").string().c_str());
        // The file prompt is answered from this field, so it has to be set before the button is
        // clicked.
        scripted().nextSaveFileName = recipePath;
        saveWith(1, [](TfSave& s) {
            s.bRecipe->click();
            QVERIFY(s.isVisible()); // the dialog stays open for Save Ratings or Cancel
            s.bCancel->click();
        });
        QVERIFY(scripted().lastSuggested.endsWith(QStringLiteral("LEAGUE-respread.json")));
        QCOMPARE(scripted().messages.value(0), QStringLiteral("Saved the recipe to\n%1").arg(QDir::toNativeSeparators(recipePath)));
        // Read back from disk with the program's own reader, so both the writing and the reading
        // are covered.
        const logic::Recipe saved = interchange::readRecipeFile(QFile::encodeName(recipePath).toStdString());
        QCOMPARE(saved.steps.size(), std::size_t{1});
        // The step holds the position group 17, its starters, the actual speed, the limits 30 and
        // 90 and the Bell curve that was item 1 in the dialog.
        QVERIFY(saved.steps[0] == (logic::RespreadStep{17, true, false, false, kSpeed, false, 30, 90, logic::CurveKind::Bell}));
        // Saving a recipe writes the recipe alone; the ratings in the player file are untouched
        // until it is run.
        QCOMPARE(testing::readBytes(m_pyr), original);

        // A place it cannot be written to is named, and nothing is left there.
        const QString nowhere = QFile::decodeName((m_dir->path() / "gone" / "season.json").string().c_str());
        // The folder "gone" does not exist, so the write has to fail.
        scripted().nextSaveFileName = nowhere;
        saveWith(1, [](TfSave& s) {
            s.bRecipe->click();
            s.bCancel->click();
        });
        QCOMPARE(scripted().errors.size(), 1);
        QVERIFY2(scripted().errors[0].startsWith(QStringLiteral("Could not save the recipe to\n%1").arg(QDir::toNativeSeparators(nowhere))),
                 qPrintable(scripted().errors[0]));
        QVERIFY(!QFile::exists(nowhere));
        // Cleared because the run further down is checked for having raised no errors at all.
        scripted().errors.clear();
        curve().bCancel->click();

        // Run recipe..., answered No: nothing written.
        scripted().nextFileName = recipePath;
        // The summary of the steps is put as a question before anything is written, so answering
        // No must leave the player file byte for byte the same.
        scripted().onQuestion = [](const QString&) { return false; };
        mainWindow()->bRunRecipe->click();
        QCOMPARE(scripted().questions.size(), 1);
        QVERIFY2(scripted().questions[0].contains(
                     QStringLiteral("Step 1: Offensive Linemen (starters): Speed (actual), 90 down to 30, bell: 6 players")),
                 qPrintable(scripted().questions[0]));
        QCOMPARE(testing::readBytes(m_pyr), original);

        // Yes: it writes what the Apply Curve dialog's Bell save writes.
        testing::TempDir other;
        const fs::path otherLge = testing::linemenLeague().writeTo(other.path());
        {
            // Makes the file to compare with by applying the saved step directly to a second copy
            // of the same fixture. The block closes this league before the files are compared.
            Tleague league(otherLge.string());
            logic::CurveSelection selection;
            selection.UseStarters = true;
            selection.PositionGroup = 17;
            selection.RatingIndex = kSpeed;
            QVERIFY(logic::runRespreadStep(league, selection, saved.steps[0], true).saved.ok());
        }
        // The second team sorted by name: the reloaded list keeps both.
        mainWindow()->cbTeam->setCurrentIndex(1);
        // Found by object name: if the button is renamed, findChild gives null and this line
        // crashes rather than fails.
        mainWindow()->findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->click();
        scripted().nextFileName = recipePath;
        scripted().onQuestion = [](const QString&) { return true; };
        mainWindow()->bRunRecipe->click();
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
        QCOMPARE(mainWindow()->cbTeam->currentIndex(), 1);
        QVERIFY(mainWindow()->findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->isChecked());
        const logic::ListRowStore& rows = mainWindow()->lvPlayers->store();
        QVERIFY(rows.rowCount() > 1);
        // Compares neighbours without regard to case and lets equal names pass. The check for more
        // than one row above keeps the loop from passing on an empty list.
        for (int row = 1; row < rows.rowCount(); ++row)
            QVERIFY(QString::fromLatin1(rows.cell(row - 1, logic::PlayerColumn::Name))
                        .compare(QString::fromLatin1(rows.cell(row, logic::PlayerColumn::Name)), Qt::CaseInsensitive) <= 0);
        QVERIFY2(scripted().messages.last().startsWith(QStringLiteral("Ran the recipe: 1 step, 6 players saved.")),
                 qPrintable(scripted().messages.last()));
        // Whole files are compared, so a change to any byte outside the six speeds would show as
        // well.
        QCOMPARE(testing::readBytes(m_pyr), testing::readBytes(other.path() / "LEAGUE.PYR"));
        // One backup for the whole test: the saved recipes and the run answered No made none, the
        // run answered Yes made one.
        QCOMPARE(testing::backupsIn(m_dir->path()).size(), std::size_t{1});
        // The main window shows the league as the file now holds it.
        const Tleague reread(m_lge.string());
        // Compares the league in memory with a fresh read of the file, which would catch a window
        // still showing the ratings from before the run.
        QCOMPARE(mainWindow()->league()->entryOf(103)->Player, reread.entryOf(103)->Player);
    }

    void aRecipeThatCannotRunIsNamedAndWritesNothing()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        const testing::Bytes original = testing::readBytes(m_pyr);
        const fs::path bad = m_dir->path() / "bad.json";
        // An empty object is valid JSON, so it is the recipe reader that has to refuse it, for
        // want of a version.
        testing::writeBytes(bad, testing::Bytes{'{', '}'});
        scripted().nextFileName = QFile::decodeName(bad.string().c_str());
        // Yes is ready as an answer, so the count of zero questions shows that the recipe was
        // refused before the user was asked.
        scripted().onQuestion = [](const QString&) { return true; };
        mainWindow()->bRunRecipe->click();
        QCOMPARE(scripted().questions.size(), 0);
        QCOMPARE(scripted().errors.size(), 1);
        QVERIFY2(scripted().errors[0].contains(QStringLiteral("\"version\"")), qPrintable(scripted().errors[0]));
        QCOMPARE(testing::readBytes(m_pyr), original);
    }

    void aRecipeRunThatCannotSaveSaysSoAndWritesNothing()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        const testing::Bytes original = testing::readBytes(m_pyr);
        const fs::path recipe = m_dir->path() / "season.json";
        logic::Recipe steps;
        // The same step the saved recipe holds in the test above, built here without the dialogs.
        steps.steps.push_back({17, true, false, false, kSpeed, false, 30, 90, logic::CurveKind::Bell});
        const std::string text = interchange::recipeText(steps);
        testing::writeBytes(recipe, testing::Bytes(text.begin(), text.end()));
        // Another program is saving the player file meanwhile.
        std::optional<SaveLock> other(std::in_place, m_pyr);
        QVERIFY(other->held());
        scripted().nextFileName = QFile::decodeName(recipe.string().c_str());
        // Yes takes the run past the question and on to the save, where it meets the lock.
        scripted().onQuestion = [](const QString&) { return true; };
        mainWindow()->bRunRecipe->click();
        other.reset();
        QCOMPARE(scripted().errors.size(), 1);
        QVERIFY2(scripted().errors[0].contains(QStringLiteral("another program is saving")) &&
                     scripted().errors[0].contains(QStringLiteral("Nothing was kept")),
                 qPrintable(scripted().errors[0]));
        QVERIFY(scripted().messages.isEmpty());
        QCOMPARE(testing::readBytes(m_pyr), original);
        // A save that never began must not leave a backup behind either, and the league stays
        // open.
        QVERIFY(testing::backupsIn(m_dir->path()).empty());
        QVERIFY(mainWindow()->league() != nullptr);
    }

    // ---- backups and restore ---------------------------------------------------

    void withoutBackupsThereIsNothingToRestore()
    {
        // Both need an open league.
        QVERIFY(!mainWindow()->bBackups->isEnabled() && !mainWindow()->bRunRecipe->isEnabled());
        QVERIFY(openLeague(testing::linemenLeague()));
        QVERIFY(mainWindow()->bBackups->isEnabled() && mainWindow()->bRunRecipe->isEnabled());
        m_backupsAnswer = [](TfBackups& b) {
            // QCOMPARE and QVERIFY leave the function with a plain return when they fail, which
            // does not compile in a handler returning int. The inner lambda returns nothing, so
            // they work there, and after a failure the window is still closed below.
            [&] {
                QCOMPARE(b.lvBackups->rowCount(), 0);
                QVERIFY(b.lCaption->text().startsWith(QStringLiteral("No backups yet of\n")));
                QVERIFY(!b.bRestore->isEnabled());
            }();
            b.bClose->click();
            return b.result();
        };
        mainWindow()->bBackups->click();
        QVERIFY(scripted().errors.isEmpty());
    }

    void restorePutsTheBackupBackAndReloadsTheLeague()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        const testing::Bytes original = testing::readBytes(m_pyr);
        listLinemenAndApply();
        saveWith(0, [](TfSave& s) { s.bSave->click(); });
        curve().bCancel->click();
        const testing::Bytes respread = testing::readBytes(m_pyr);
        QVERIFY(respread != original);
        // Copied now, because the restore reloads the league and this path is needed afterwards.
        const fs::path backup = *mainWindow()->league()->BackupPath();
        // A copy of another size beside it, listed but not to be restored.
        testing::Bytes shorter = original;
        // Sixty bytes short of the player file, so it cannot be put back. The date in its name
        // makes it the older of the two, which places it in row 1.
        shorter.resize(shorter.size() - 60);
        testing::writeBytes(m_dir->path() / "LEAGUE.PYR.20000101-000000.bak", shorter);
        scripted().messages.clear();
        // The second team, listed by speed: the reloaded list keeps both.
        mainWindow()->cbTeam->setCurrentIndex(1);
        mainWindow()->findChild<QToolButton*>(QStringLiteral("SpeedButton5"))->click();
        scripted().onQuestion = [](const QString&) { return true; };

        m_backupsAnswer = [&](TfBackups& b) {
            [&] {
                // Newest first: the save's own backup is in row 0 and already chosen when the
                // window opens.
                QCOMPARE(b.lvBackups->rowCount(), 2);
                QCOMPARE(b.chosenRow(), 0);
                QCOMPARE(QString::fromStdString(b.lvBackups->store().cell(0, 3)),
                         QString::fromStdString(backup.filename().string()));
                // Counts the records that differ, not the players listed: five, although six
                // linemen are re-spread, so one of them keeps his speed.
                QCOMPARE(b.backups()[0].differingRecords, std::optional(5));
                QCOMPARE(QString::fromStdString(b.lvBackups->store().cell(1, 2)), QStringLiteral("does not fit"));
                // Choosing the unfit copy disables Restore, and going back enables it again, so
                // the button follows the choice in both directions.
                b.chooseRow(1);
                QVERIFY(!b.bRestore->isEnabled());
                QVERIFY(b.lNote->text().contains(QStringLiteral("cannot be restored")));
                b.chooseRow(0);
                QVERIFY(b.bRestore->isEnabled());
                b.bRestore->click();
                QCOMPARE(b.lvBackups->rowCount(), 3); // the file before the restore is listed too
                // The copy made by the restore is the newest and takes row 0, which moves the
                // backup just restored to row 1. It now equals the file, hence no differing
                // records.
                QCOMPARE(b.backups()[1].differingRecords, std::optional(0));
            }();
            b.bClose->click();
            return b.result();
        };
        mainWindow()->bBackups->click();
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
        QCOMPARE(testing::readBytes(m_pyr), original);
        const auto backups = testing::backupsIn(m_dir->path());
        QCOMPARE(backups.size(), std::size_t{3});
        fs::path kept;
        // The new backup's name holds the time it was made, so it is recognised by its content:
        // the re-spread ratings in a file other than the one restored.
        for (const fs::path& b : backups)
            if (b != backup && testing::readBytes(b) == respread) kept = b;
        QVERIFY(!kept.empty());
        QCOMPARE(scripted().questions,
                 QStringList{QStringLiteral("Put back %1?\nThe file as it is now is kept as a new backup.")
                                 .arg(QFile::decodeName(backup.filename().string().c_str()))});
        QCOMPARE(scripted().messages.value(0),
                 QStringLiteral("Put back the backup\n%1\n\nThe file as it was is kept as the new backup\n%2")
                     .arg(QDir::toNativeSeparators(QFile::decodeName(backup.string().c_str())),
                          QDir::toNativeSeparators(QFile::decodeName(kept.string().c_str()))));
        const Tleague reread(m_lge.string());
        QCOMPARE(mainWindow()->league()->entryOf(110)->Player, reread.entryOf(110)->Player);
        QVERIFY(mainWindow()->bEdit->isEnabled());
        // The same team, in the order the pressed speed button stands for.
        QCOMPARE(mainWindow()->cbTeam->currentIndex(), 1);
        QVERIFY(mainWindow()->findChild<QToolButton*>(QStringLiteral("SpeedButton5"))->isChecked());
        const logic::ListRowStore& rows = mainWindow()->lvPlayers->store();
        QVERIFY(rows.rowCount() > 1);
        for (int row = 0; row < rows.rowCount(); ++row) {
            // With this button pressed the sum is made of one rating only, so it equals the first
            // rating column; the order is from high to low, with ties allowed.
            QCOMPARE(rows.cell(row, logic::PlayerColumn::Sum), rows.cell(row, logic::PlayerColumn::FirstRating));
            if (row > 0)
                QVERIFY(std::stoi(rows.cell(row - 1, logic::PlayerColumn::Sum)) >=
                        std::stoi(rows.cell(row, logic::PlayerColumn::Sum)));
        }
    }

    void theBackupsWindowListsEveryRatingTheChosenBackupHoldsOtherwise()
    {
        // Cy Young, the slowest lineman, rises to the curve's 30 and his
        // potential with him; the others fall.
        testing::LeagueFixture original = testing::linemenLeague();
        // The fixture's ids start at 100 in list order, so id 104 is at index 4.
        original.players[104 - 100].Actual[kSpeed] = 20;
        original.players[104 - 100].Potential[kSpeed] = 25;
        QVERIFY(openLeague(original));
        listLinemenAndApply();
        saveWith(0, [](TfSave& s) { s.bSave->click(); });
        curve().bCancel->click();
        const fs::path backup = *mainWindow()->league()->BackupPath();
        const Tleague now(m_lge.string());

        // What the list must hold against the save's backup, from the
        // fixture (the file before) and the file as read now: by id, then
        // rating in the list's order, actual before potential.
        using Row = std::vector<QString>; // name, #, pos, rating, act/pot, backup, now, change
        // The old value is passed in and the present one is read from the file, with every cell as
        // the text the list should show. A plus sign is added only for a rise: 20 to 30 gives
        // "+10", while 40 to 25 gives "-15" from the number itself.
        const auto rowOf = [&](std::uint16_t id, int rating, bool potential, int old) {
            const TPlayerDB entry = *now.entryOf(id);
            const int is = potential ? entry.Player.Potential[rating] : entry.Player.Actual[rating];
            return Row{QString::fromLatin1(entry.Player.Name), QString::number(entry.Number),
                       QString::fromLatin1(positionShortName(entry.Player.Position)),
                       QString::fromLatin1(ratingShortName(rating)),
                       potential ? QStringLiteral("Potential") : QStringLiteral("Actual"), QString::number(old),
                       QString::number(is), (is > old ? QStringLiteral("+") : QString()) + QString::number(is - old)};
        };
        std::vector<Row> expected;
        // The order of these loops is part of what is tested: players by id, ratings in display
        // order, actual before potential.
        for (const TPlayer& before : original.players) {
            const TPlayerDB entry = *now.entryOf(before.Id);
            for (const int rating : kDisplayRatingOrder) {
                if (entry.Player.Actual[rating] != before.Actual[rating])
                    expected.push_back(rowOf(before.Id, rating, false, before.Actual[rating]));
                if (entry.Player.Potential[rating] != before.Potential[rating])
                    expected.push_back(rowOf(before.Id, rating, true, before.Potential[rating]));
            }
        }
        QVERIFY(expected.size() >= 6); // the speeds of the rostered linemen and a potential raised

        // An older backup holding the file as it is now but one potential,
        // and an oldest one that does not fit.
        testing::LeagueFixture oneOff = original;
        // Takes over the present ratings of every player first, so that the one potential set
        // afterwards is the only difference left.
        for (TPlayer& p : oneOff.players) {
            p.Actual = now.entryOf(p.Id)->Player.Actual;
            p.Potential = now.entryOf(p.Id)->Player.Potential;
        }
        oneOff.players[110 - 100].Potential[kHands] = 7;
        // The dates in the two names fix the rows: the save's backup is 0, this one 1 and the
        // shortened one, a day older, 2.
        testing::writeBytes(m_dir->path() / "LEAGUE.PYR.20000102-000000.bak", oneOff.playerFileBytes());
        testing::Bytes shorter = testing::readBytes(m_pyr);
        shorter.resize(shorter.size() - 60);
        testing::writeBytes(m_dir->path() / "LEAGUE.PYR.20000101-000000.bak", shorter);
        const TPlayerDB ann = *now.entryOf(110);

        const auto rowsOf = [](const TEnhListView& list) {
            std::vector<Row> rows;
            for (int r = 0; r < list.rowCount(); ++r) {
                Row row;
                for (int c = 0; c <= logic::DifferenceColumn::Change; ++c)
                    row.push_back(QString::fromLatin1(list.store().cell(r, c)));
                rows.push_back(row);
            }
            return rows;
        };
        // Reads the cells as numbers; std::stoi accepts a leading sign, so "+10" becomes 10.
        const auto column = [](const TEnhListView& list, int c) {
            std::vector<int> values;
            for (int r = 0; r < list.rowCount(); ++r) values.push_back(std::stoi(list.store().cell(r, c)));
            return values;
        };
        m_backupsAnswer = [&](TfBackups& b) {
            [&] {
                QCOMPARE(b.lvBackups->rowCount(), 3);
                QCOMPARE(b.backups()[0].path, backup);
                QCOMPARE(b.chosenRow(), 0);
                QVERIFY(rowsOf(*b.lvChanges) == expected);
                QVERIFY2(b.lChanges->text().startsWith(QStringLiteral("%1 ratings of ").arg(expected.size())),
                         qPrintable(b.lChanges->text()));

                // Sorted by a header click as numbers, both ways; by Change as signed numbers.
                clickHeader(*b.lvChanges, logic::DifferenceColumn::Now);
                std::vector<int> sorted = column(*b.lvChanges, logic::DifferenceColumn::Now);
                QCOMPARE(sorted.size(), expected.size());
                QVERIFY(std::is_sorted(sorted.begin(), sorted.end()));
                clickHeader(*b.lvChanges, logic::DifferenceColumn::Change);
                // The first click sorts upwards and the second turns the order round, which the
                // reversed iterators below check as falling.
                clickHeader(*b.lvChanges, logic::DifferenceColumn::Change);
                sorted = column(*b.lvChanges, logic::DifferenceColumn::Change);
                QVERIFY(std::is_sorted(sorted.rbegin(), sorted.rend()));
                // Having both a rise and falls in the list makes the sign matter: sorted as text
                // or by size alone, the order would come out differently.
                QVERIFY(sorted.front() > 0 && sorted.back() < 0);

                // The list follows the choice: one potential; then a backup that does not fit says why.
                b.chooseRow(1);
                QVERIFY(rowsOf(*b.lvChanges) ==
                        (std::vector<Row>{rowOf(110, kHands, true, 7)}));
                QCOMPARE(QString::fromLatin1(b.lvChanges->store().cell(0, 0)), QString::fromLatin1(ann.Player.Name));
                QCOMPARE(b.lChanges->text(), QStringLiteral("1 rating of 1 player differs from the file (backup %1 now):")
                                                 .arg(QChar(0x2192)));
                b.chooseRow(2);
                QCOMPARE(b.lvChanges->rowCount(), 0);
                // An empty list alone would look like a backup without differences, so the reason
                // it was not compared stands in its place.
                QCOMPARE(b.lvChanges->placeholderText(),
                         QStringLiteral("Not compared with the file: %1.")
                             .arg(QString::fromStdString(b.backups()[2].misfit)));
                QVERIFY(b.backups()[2].misfit.find("bytes") != std::string::npos);
                // Back to the first: the same rows, in the order last clicked.
                b.chooseRow(0);
                QCOMPARE(b.lvChanges->rowCount(), static_cast<int>(expected.size()));
                // The order chosen by the header clicks outlives two other choices and the
                // refilling of the list.
                QCOMPARE(column(*b.lvChanges, logic::DifferenceColumn::Change), sorted);
            }();
            b.bClose->click();
            return b.result();
        };
        // Opening the window, choosing backups and sorting their differences only read, so the
        // player file must be the same afterwards.
        const testing::Bytes file = testing::readBytes(m_pyr);
        mainWindow()->bBackups->click();
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
        QCOMPARE(testing::readBytes(m_pyr), file);
    }

    void restoreAnsweredNoWritesNothing()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        listLinemenAndApply();
        saveWith(0, [](TfSave& s) { s.bSave->click(); });
        curve().bCancel->click();
        const testing::Bytes respread = testing::readBytes(m_pyr);
        // The list of paths is kept, not just their number, so a backup replaced by another would
        // be noticed too.
        const auto files = testing::backupsIn(m_dir->path());
        m_backupsAnswer = [](TfBackups& b) {
            b.bRestore->click();
            b.bClose->click();
            return b.result();
        };
        scripted().onQuestion = nullptr; // No, as Enter and Escape answer
        // The save before this has left its own message, which would spoil the check that the
        // refused restore says nothing.
        scripted().messages.clear();
        mainWindow()->bBackups->click();
        QCOMPARE(scripted().questions.size(), 1);
        QVERIFY(scripted().messages.isEmpty() && scripted().errors.isEmpty());
        QCOMPARE(testing::readBytes(m_pyr), respread);
        QCOMPARE(testing::backupsIn(m_dir->path()), files);
    }

    void aForeignBackupIsRefusedAndChangesNothing()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        listLinemenAndApply();
        saveWith(0, [](TfSave& s) { s.bSave->click(); });
        curve().bCancel->click();
        const testing::Bytes current = testing::readBytes(m_pyr);
        const fs::path backup = *mainWindow()->league()->BackupPath();
        // Listed as fitting, then swapped for another league's file before Restore.
        m_backupsAnswer = [&](TfBackups& b) {
            // Same players under another header. It is written over the backup while the window is
            // already open, so Restore has to look at the file again and cannot go by what it
            // listed.
            testing::LeagueFixture other = testing::linemenLeague();
            other.playerFileHeader = testing::Bytes(60, 0x5A);
            testing::writeBytes(backup, other.playerFileBytes());
            scripted().onQuestion = [](const QString&) { return true; };
            b.bRestore->click();
            b.bClose->click();
            return b.result();
        };
        // Taken before the click. The swap reuses the backup's name, so the number of files
        // changes only if the refused restore leaves a copy behind.
        const auto files = testing::backupsIn(m_dir->path()).size();
        mainWindow()->bBackups->click();
        QCOMPARE(scripted().errors.size(), 1);
        QVERIFY2(scripted().errors[0].contains(QStringLiteral("Nothing was changed")), qPrintable(scripted().errors[0]));
        QVERIFY(scripted().errors[0].contains(QStringLiteral("header")));
        QCOMPARE(testing::readBytes(m_pyr), current);
        QCOMPARE(testing::backupsIn(m_dir->path()).size(), files);
    }
};

// Supplies main with a QApplication and runs the slots. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestWorkbench)
#include "tst_workbench.moc"
