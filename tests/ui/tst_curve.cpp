// The Options dialog, the Apply Curve dialog and the Save choice, driven as
// a user drives them: real windows, offscreen, with every modal dialog
// answered through the scripted prompts so that no handler blocks.

#include "league/RecordWriter.h"
#include "league/Tleague.h"
#include "testing/LeagueFixture.h"
#include "testing/SaveTesting.h"
#include "testing/TempDir.h"
#include "testing/TestLeagues.h"
#include "tests/ui/ListClicks.h"
#include "ui/chart/CurveChart.h"
#include "ui/dialogs/CurveForm.h"
#include "ui/dialogs/EditDialog.h"
#include "tests/ui/ListFit.h"
#include "tests/ui/TestRun.h"
#include "ui/main/Main.h"
#include "tests/ui/ScopedPrompts.h"
#include "ui/widgets/RadioGroupBox.h"
#include "ui/dialogs/SaveCurve.h"
#include "ui/list/TEnhListView.h"
#include "ui/widgets/UpDownSpinner.h"
#include "ui/dialogs/Working.h"
#include "logic/CurveHistogram.h"
#include "logic/CurveSelection.h"
#include "logic/PlayerBrowser.h"
#include "ui/AppSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace trivane;
using namespace trivane::ui;
namespace fs = std::filesystem;
using testing::backupsIn;
using testing::CorruptingWriter;
using testing::LeagueFixture;

namespace {

// Distinct bits, so that kinds can be combined with | and tested one at a time with &. Starters
// plus college, for example, is 1 | 4 = 5, and masking it with kFreeAgents gives 0.
constexpr int kStarters = 1, kFreeAgents = 2, kCollege = 4;

// What the user picks in the Options dialog.
struct Choice {
    // Index of the button in the dialog's PosGrp, from 0 (Quarterbacks) to 20 (K/P). The tests
    // below use 17 for offensive linemen and 10 for linebackers.
    int group = 0;
    // 0 is a valid value and means that no box is ticked, the state in which Finished is disabled.
    int kinds = 0; // kStarters | kFreeAgents | kCollege
    bool actual = true;
    // Counts from 1 because it indexes the Actual and Potential arrays of TPlayer directly. The
    // radio buttons count from 0, so rating 7 belongs to button 6.
    int rating = kSpeed; // 1..8
};

// Takes the player ids from the rows' data in the order the list shows them. Tests compare the
// result as a vector when order matters and turn it into a set when only membership does.
std::vector<std::int64_t> listedIds(const TEnhListView& list)
{
    std::vector<std::int64_t> ids;
    for (int i = 0; i < list.rowCount(); ++i) ids.push_back(list.store().row(i).data);
    return ids;
}

// Reads a column as numbers in row order. std::stoi throws on an empty text, so the curve columns
// 3 to 6 may be read this way only after an Apply has filled them.
std::vector<int> columnValues(const TEnhListView& list, int column)
{
    std::vector<int> values;
    for (int i = 0; i < list.rowCount(); ++i) values.push_back(std::stoi(list.store().cell(i, column)));
    return values;
}

// Every cell of every row, so a test can tell that a list was not touched.
std::vector<std::vector<std::string>> allCells(const TEnhListView& list)
{
    // Each row becomes its caption, its sub-items and finally its id as text. The id has to stay
    // last: the test that compares the main list before and after a save finds it with back().
    std::vector<std::vector<std::string>> cells;
    for (int i = 0; i < list.rowCount(); ++i) {
        std::vector<std::string> row{list.store().row(i).caption};
        for (const std::string& s : list.store().row(i).subItems) row.push_back(s);
        row.push_back(std::to_string(list.store().row(i).data));
        cells.push_back(std::move(row));
    }
    return cells;
}

// The player file the fixture's own encoder renders once `saved` (id ->
// value) went into the chosen rating, with the potential raised to the
// actual wherever the save left it below.
testing::Bytes expectedFile(LeagueFixture fx, const std::map<std::int64_t, int>& saved, bool actual, int rating)
{
    // `fx` arrives by value, so the edits below change a copy and the caller keeps its original
    // players. With an empty map the loop does not run and the result is the file just as the
    // fixture first wrote it, which the failing-save tests use as their expectation.
    for (const auto& [id, value] : saved) {
        // Fixture ids start at 100 and follow the vector, so id 103 is players[3]. An id that is
        // not in the fixture would index outside the vector.
        TPlayer& p = fx.players[static_cast<std::size_t>(id - 100)];
        (actual ? p.Actual[rating] : p.Potential[rating]) = static_cast<std::uint8_t>(value);
        // Goes over all the ratings of a saved player, not just the one that was saved. A
        // potential of 35 written over an actual of 60 ends up as 60, and players missing from
        // `saved` are left alone.
        for (int i = 1; i <= kRatingCount; ++i) p.Potential[i] = std::max(p.Potential[i], p.Actual[i]);
    }
    return fx.playerFileBytes();
}

// Counts how often a window is shown.
class ShowCounter final : public QObject {
public:
    // Counting starts here, so shows that happened before the object was made are not included.
    // The counter keeps a reference and uses it again in its destructor, so the window has to
    // outlive it.
    explicit ShowCounter(QWidget& window) : m_window(window) { m_window.installEventFilter(this); }
    ~ShowCounter() override { m_window.removeEventFilter(this); }
    ShowCounter(const ShowCounter&) = delete;
    ShowCounter& operator=(const ShowCounter&) = delete;
    int shows = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show) ++shows;
        // False lets the event go on to the window; returning true would swallow it and change the
        // behaviour being observed.
        return false;
    }

private:
    QWidget& m_window;
};

#if !defined(_WIN32)
// Runs `check` without root's right to write read-only files: in a child
// process that gave root up when the tests run as root, else right here.
bool unprivileged(const std::function<bool()>& check)
{
    // Without root the file permissions already apply to this process, so the check runs in place
    // and its changes to memory stay. In the forked case below they are lost with the child.
    if (::geteuid() != 0) return check();
    // The child works on a copy of the process. Its answer comes back only through the exit
    // status, while anything it does to files is seen by the parent as well. A failed fork counts
    // as a failed check, not as a skipped one.
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // If root cannot be given up, the child ends with a non-zero status instead of running the
        // check with rights that would make it meaningless. _exit is used on both paths so that
        // the child neither returns into the test run nor runs the exit handlers it inherited from
        // the parent.
        if (::setuid(65534) != 0) ::_exit(3);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    // True needs a normal exit with status 0, so a child killed by a signal, as in a crash inside
    // the check, also counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif

} // namespace

// Lets QtTest store the set in a data column and fetch it again with QFETCH. It has to come before
// the first addColumn of that type.
Q_DECLARE_METATYPE(std::set<std::int64_t>)

class TestCurve : public QObject {
    Q_OBJECT

private:
    // Held by pointer, like the folder below, so that init() can give each test a new one and
    // cleanup() can destroy it at a chosen moment, after the windows are gone.
    std::unique_ptr<ScopedPrompts> m_prompts;
    std::unique_ptr<testing::TempDir> m_dir;
    // The league as it was written to disk. A save does not update it, so it keeps the values from
    // before the save, and the expected files and ratings are worked out from it.
    LeagueFixture m_fx;
    fs::path m_lge;
    fs::path m_playerFile;
    // What to do when the Options dialog, or below the Save dialog, comes up. It runs inside the
    // call that opens the dialog, so it has to be set beforehand. Left empty, the dialog is
    // answered as rejected.
    std::function<int(TfEdit&)> m_editAnswer;
    std::function<int(TfSave&)> m_saveAnswer;
    // Counts how often the dialog came up since init(), whether or not an answer was set. Tests
    // use it to prove that their answer really ran, or that a disabled button opened nothing.
    int m_editRuns = 0;
    int m_saveRuns = 0;

    ScriptedPrompts& scripted() { return m_prompts->scripted; }

    // Writes `fx` and opens it in the main window, as Open League does.
    bool openLeague(const LeagueFixture& fx)
    {
        // The copy is kept before anything is opened, because the later expectations are built
        // from m_fx. A false result means that the main window holds no league, and the tests stop
        // on it through QVERIFY.
        m_fx = fx;
        m_lge = fx.writeTo(m_dir->path());
        m_playerFile = m_dir->path() / "LEAGUE.PYR";
        mainWindow()->show();
        mainWindow()->openLeagueFile(leaguePath());
        return mainWindow()->league() != nullptr;
    }

    QString leaguePath() const { return QFile::decodeName(m_lge.string().c_str()); }

    // What the Options dialog shows: `c`, Finished enabled exactly while a
    // kind is ticked, the hint beside it otherwise.
    static void expectShown(const TfEdit& e, const Choice& c)
    {
        // A failing QCOMPARE marks the test as failed but returns only from this function. The
        // dialog handler that called it carries on and still closes the dialog, so nothing is left
        // open.
        QCOMPARE(e.PosGrp->itemIndex(), c.group);
        QCOMPARE(e.ActGrp->itemIndex(), c.actual ? 0 : 1);
        QCOMPARE(e.RatGrp->itemIndex(), c.rating - 1);
        QCOMPARE(e.cbStart->isChecked(), (c.kinds & kStarters) != 0);
        QCOMPARE(e.cbFree->isChecked(), (c.kinds & kFreeAgents) != 0);
        QCOMPARE(e.cbRook->isChecked(), (c.kinds & kCollege) != 0);
        // Both follow from the kinds alone: with kinds 0 Finished is off and the hint visible,
        // with any bit set it is the other way round.
        QCOMPARE(e.bNext->isEnabled(), c.kinds != 0);
        QCOMPARE(e.lHint->isVisible(), c.kinds == 0);
    }

    // Builds a handler for m_editAnswer. The choice is captured by value, so it is safe to pass a
    // temporary, as edit() callers do with {17, kStarters}. With `finish` false the same settings
    // are clicked but the dialog is left by Cancel.
    static std::function<int(TfEdit&)> answer(const Choice& c, bool finish = true)
    {
        return [c, finish](TfEdit& e) {
            // The controls are clicked, not set, so the dialog's own reactions run, such as
            // enabling Finished. Clicking a disabled button does nothing, so a choice without any
            // kind could not finish this way.
            e.PosGrp->button(c.group)->click();
            e.ActGrp->button(c.actual ? 0 : 1)->click();
            // The dialog opens with the last finished choice: each box is
            // clicked only where it does not show the kind asked for yet.
            const auto tick = [](QCheckBox* box, bool on) {
                if (box->isChecked() != on) box->click();
            };
            tick(e.cbStart, (c.kinds & kStarters) != 0);
            tick(e.cbFree, (c.kinds & kFreeAgents) != 0);
            tick(e.cbRook, (c.kinds & kCollege) != 0);
            // From the rating that counts from 1 to the button that counts from 0.
            e.RatGrp->button(c.rating - 1)->click();
            (finish ? e.bNext : e.bCancel)->click();
            return e.result();
        };
    }

    // Edit, answered with `c`: the Options dialog, then (on Finished) the list.
    void edit(const Choice& c, bool finish = true)
    {
        // The answer is stored first because bEditClick runs the dialog before it returns. When
        // this function returns, the dialog has been answered and, after Finished, the curve list
        // is filled and can be checked at once.
        m_editAnswer = answer(c, finish);
        mainWindow()->bEditClick(mainWindow()->bEdit);
    }

    // Save, answered with curve `item` of the Save dialog and "&Save Ratings".
    void save(int item)
    {
        // As in edit(), the answer has to be in place before the click that opens the dialog. If
        // the curve dialog's Save is disabled, the click does nothing, the answer is never called
        // and m_saveRuns does not move.
        m_saveAnswer = [item](TfSave& s) {
            s.SaveGrp->button(item)->click();
            s.bSave->click();
            return s.result();
        };
        mainWindow()->curve()->bSave->click();
    }

    void apply(const QString& min, const QString& max)
    {
        // setText puts the text in directly, without the filtering that keystrokes meet, so tests
        // can set blank bounds or a Min above Max. The Apply handler has run by the time click()
        // returns.
        mainWindow()->curve()->eMin->setText(min);
        mainWindow()->curve()->eMax->setText(max);
        mainWindow()->curve()->bApply->click();
    }

    // The player as the open league holds it in memory, returned as a copy. The entry is
    // dereferenced without a check, so the id has to be in the league. Comparing it with
    // fixturePlayer() shows what a save changed.
    TPlayer db(std::int64_t id) const { return mainWindow()->league()->entryOf(static_cast<std::uint16_t>(id))->Player; }
    const TPlayer& fixturePlayer(std::int64_t id) const { return m_fx.players[static_cast<std::size_t>(id - 100)]; }

    // The curve column `column` of the list, by player id.
    std::map<std::int64_t, int> listedValues(int column, int rows = -1) const
    {
        // Tests take this map before a save and later use it as the expected content of the file.
        // Keying by id makes the comparison independent of the row order, which expectedFile()
        // relies on.
        std::map<std::int64_t, int> values;
        const auto ids = listedIds(*mainWindow()->curve()->lvCurve);
        const auto cells = columnValues(*mainWindow()->curve()->lvCurve, column);
        // A negative `rows` means the whole list. A given number takes that many rows from the top
        // and must not be larger than the list, since the loop below indexes without a check.
        const std::size_t n = rows < 0 ? ids.size() : static_cast<std::size_t>(rows);
        for (std::size_t i = 0; i < n; ++i) values[ids[i]] = cells[i];
        return values;
    }

private slots:
    void init()
    {
        // The prompts and the folder exist, and the modal handler is installed, before startRun()
        // creates the windows, so a dialog opened at any later point finds its answer.
        m_prompts = std::make_unique<ScopedPrompts>();
        m_dir = std::make_unique<testing::TempDir>();
        m_editAnswer = nullptr;
        m_saveAnswer = nullptr;
        m_editRuns = 0;
        m_saveRuns = 0;
        // Shown the way exec() shows it, then answered.
        scripted().onModal = [this](QDialog& dialog) -> int {
            dialog.show();
            // A dialog of another type, or one whose test set no answer, is rejected. That keeps
            // an unexpected dialog from waiting for a user who is not there.
            int result = QDialog::Rejected;
            if (auto* e = qobject_cast<TfEdit*>(&dialog)) {
                ++m_editRuns;
                if (m_editAnswer) result = m_editAnswer(*e);
            } else if (auto* s = qobject_cast<TfSave*>(&dialog)) {
                ++m_saveRuns;
                if (m_saveAnswer) result = m_saveAnswer(*s);
            }
            // Needed for answers that leave the dialog open, for instance when a click met a
            // disabled button. After a normal finish or cancel the dialog is hidden already and
            // this changes nothing.
            dialog.hide();
            return result;
        };
        // Every test is a run of its own: the windows of the start sequence, fresh.
        startRun();
    }

    void cleanup()
    {
        // The windows are taken down first, while the league folder and the prompts they may still
        // use exist. Then the folder goes, and the prompts last.
        endRun();
        QVERIFY(!mainWindow());
        m_dir.reset();
        m_prompts.reset();
    }

    // ---- The Options dialog ---------------------------------------------------

    void tabLeavesTheListForSave()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        edit({17, kStarters});
        // The Apply is needed for the tab order: Save is disabled until the curves are filled, and
        // a disabled button is skipped by Tab.
        apply(QStringLiteral("35"), QStringLiteral("90"));
        TfCurve& curve = *mainWindow()->curve();
        // QApplication::focusWidget() reports a widget only while its window is active, so the
        // window is activated and the events are processed before the focus is followed.
        curve.activateWindow();
        QCoreApplication::processEvents();
        QVERIFY(curve.isActiveWindow());
        // Once round from Min: the list is one stop, and Save comes right after it.
        curve.eMin->setFocus();
        QList<QWidget*> stops;
        // Records each widget that has the focus, then presses Tab, until Min has it again. The
        // limit of 12 ends the loop if the focus never gets back there.
        for (int i = 0; i < 12; ++i) {
            stops.append(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == curve.eMin) break;
        }
        // Takes the list and the stop recorded right after it.
        QCOMPARE(stops.mid(stops.indexOf(curve.lvCurve), 2), (QList<QWidget*>{curve.lvCurve, curve.bSave}));
        // An item view may use Tab to go from cell to cell. The list would then be recorded
        // several times, so a count of one proves that a single Tab leaves it.
        QCOMPARE(stops.count(curve.lvCurve), 1);
    }

    void aLargeCountHasItsThousandsSeparator()
    {
        // The default locale is shared by the whole process. It is fixed to US English so that the
        // separator is a comma, and the guard puts the old one back even when a QVERIFY leaves the
        // function early.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        QVERIFY(openLeague(testing::makeDemoLeague(20000)));
        edit({17, kStarters | kFreeAgents | kCollege});
        TfCurve& curve = *mainWindow()->curve();
        const int count = curve.session().curveCount();
        // Without at least a thousand players there would be no separator to look for, and the
        // comparison below would check nothing.
        QVERIFY(count >= 1000);
        // The remainder is padded to three digits, so 1007 players is expected as "1,007 players"
        // and not as "1,7 players".
        QCOMPARE(curve.Label3->text(), QStringLiteral("%1,%2 players")
                                           .arg(count / 1000)
                                           .arg(count % 1000, 3, 10, QLatin1Char('0')));
        // The bounds' labels reach their fields with Alt and a letter.
        QCOMPARE(curve.Label1->text(), QStringLiteral("M&in"));
        QCOMPARE(curve.Label2->text(), QStringLiteral("Ma&x"));
        // The letter after & in a label's text moves the focus to the label's buddy, so the
        // shortcut depends on this link as much as on the text above.
        QCOMPARE(curve.Label1->buddy(), static_cast<QWidget*>(curve.eMin));
        QCOMPARE(curve.Label2->buddy(), static_cast<QWidget*>(curve.eMax));
    }

    void optionsDialogOpensWithItsDefaults()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        // Shared by both openings below. A failed check returns from this lambda only, and the
        // answer that follows still closes the dialog.
        const auto defaults = [](TfEdit& e) {
            QCOMPARE(e.PosGrp->count(), 21);
            QCOMPARE(e.RatGrp->count(), 8);
            QCOMPARE(e.PosGrp->itemIndex(), 0);
            QCOMPARE(e.PosGrp->button(0)->text(), QStringLiteral("Quarterbacks"));
            QCOMPARE(e.PosGrp->button(20)->text(), QStringLiteral("K/P"));
            QCOMPARE(e.ActGrp->itemIndex(), 0);
            QCOMPARE(e.RatGrp->itemIndex(), 0);
            QCOMPARE(e.RatGrp->button(0)->text(), QStringLiteral("Acceleration"));
            QVERIFY(!e.cbStart->isChecked() && !e.cbFree->isChecked() && !e.cbRook->isChecked());
            QVERIFY(e.cbFree->isEnabled() && e.cbRook->isEnabled());
            QVERIFY(!e.bNext->isEnabled());
            QVERIFY(e.bNext->isDefault());
            // Beside Finished: over it, in its column, in the dialog's font, its words whole.
            QCOMPARE(e.lHint->text(), QStringLiteral("Tick Starters, Free Agents or College."));
            QVERIFY(e.lHint->isVisible());
            QCOMPARE(e.lHint->font(), e.font());
            const QRect hint = e.lHint->geometry();
            const QRect finished = e.bNext->geometry();
            // The hint has to end above the button, at most 16 pixels away from it, so that it is
            // read as belonging to Finished.
            QVERIFY(hint.bottom() < finished.top() && finished.top() - hint.bottom() <= 16);
            QCOMPARE(hint.left(), finished.left());
            QCOMPARE(hint.width(), finished.width());
            QVERIFY(e.rect().contains(hint));
            QVERIFY(!hint.intersects(e.RatGrp->geometry()));
            // A wrapped label needs more height the narrower it is. Asking for the height at its
            // real width shows that no line of the text is cut off.
            QVERIFY(hint.height() >= e.lHint->heightForWidth(hint.width()));
            // At least the designed size, fixed.
            QVERIFY(e.width() >= TfEdit::kClientWidth && e.height() >= TfEdit::kClientHeight);
            // Equal minimum and maximum sizes are what makes the dialog impossible to resize.
            QCOMPARE(e.minimumSize(), e.maximumSize());
            // Two columns filled column by column: 11 items, then 10.
            const int left = e.PosGrp->button(0)->x();
            for (int i = 0; i < 21; ++i)
                QCOMPARE(e.PosGrp->button(i)->x() == left, i < 11);
            QVERIFY(e.PosGrp->button(10)->y() > e.PosGrp->button(9)->y());
            QCOMPARE(e.PosGrp->button(11)->y(), e.PosGrp->button(0)->y());
            // The rating group has the focus first.
            QCOMPARE(e.focusWidget(), static_cast<QWidget*>(e.RatGrp->button(0)));
        };
        // The first opening, then one after every setting was changed and cancelled.
        m_editAnswer = [&](TfEdit& e) {
            defaults(e);
            return answer({20, kStarters | kFreeAgents | kCollege, false, kStrength}, false)(e);
        };
        mainWindow()->bEditClick(mainWindow()->bEdit);
        QCOMPARE(m_editRuns, 1);
        // The first answer changed every setting and cancelled. The same defaults are expected
        // here, so a cancelled choice must not show up at the next opening.
        m_editAnswer = [&](TfEdit& e) {
            defaults(e);
            return answer({17, kStarters}, true)(e);
        };
        mainWindow()->bEditClick(mainWindow()->bEdit);
        QCOMPARE(m_editRuns, 2);
        QVERIFY(mainWindow()->curve()->isVisible());
    }

    void finishedIsEnabledExactlyWhileABoxIsChecked_data()
    {
        // The two texts run in step: character i of "enabled" is the state expected after click i,
        // so both need the same length.
        QTest::addColumn<QString>("clicks");   // S, F, R: the box clicked
        QTest::addColumn<QString>("enabled");  // after each click: 1 enabled, 0 disabled
        QTest::newRow("starters") << "S" << "1";
        QTest::newRow("free agents on and off") << "FF" << "10";
        QTest::newRow("two on, one off") << "SRS" << "111";
        // After S, F and R all three are ticked. The second F leaves S and R, the second S leaves
        // R, and the second R leaves none, which gives 111110.
        QTest::newRow("all on, all off") << "SFRFSR" << "111110";
        QTest::newRow("off and on again") << "RRF" << "101";
    }

    void finishedIsEnabledExactlyWhileABoxIsChecked()
    {
        QFETCH(QString, clicks);
        QFETCH(QString, enabled);
        QVERIFY(openLeague(testing::linemenLeague()));
        m_editAnswer = [&](TfEdit& e) {
            // The QtTest macros contain a plain return, which does not fit a handler that has to
            // return an int. The checks sit in an inner lambda for that reason, and a failed one
            // still reaches the Cancel click below.
            [&] {
                // Does any pending layout work at once, so that the geometry taken here is the
                // final one. The same call after each click makes the comparison see the layout
                // with the hint shown or hidden.
                e.layout()->activate();
                const QRect finished = e.bNext->geometry();
                for (qsizetype i = 0; i < clicks.size(); ++i) {
                    QCheckBox* box = clicks[i] == u'S' ? e.cbStart : clicks[i] == u'F' ? e.cbFree : e.cbRook;
                    box->click();
                    e.layout()->activate();
                    // The hint comes and goes; the buttons stay where they are.
                    QCOMPARE(e.bNext->geometry(), finished);
                    QCOMPARE(e.bNext->isEnabled(), enabled[i] == u'1');
                    // While Finished cannot be pressed, the hint beside it and its tip say why.
                    QCOMPARE(e.lHint->isVisible(), enabled[i] == u'0');
                    QCOMPARE(e.bNext->toolTip(), enabled[i] == u'0' ? e.lHint->text() : QString());
                }
            }();
            e.bCancel->click();
            return e.result();
        };
        mainWindow()->bEditClick(mainWindow()->bEdit);
        QCOMPARE(m_editRuns, 1);
    }

    void enterFinishesOnlyWhileFinishedIsEnabled()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        bool stayedOpen = false;
        m_editAnswer = [&](TfEdit& e) {
            QTest::keyClick(&e, Qt::Key_Return);
            // The handler returns an int and cannot use QVERIFY itself, so the finding is kept and
            // checked after the dialog is gone. A result of 0 together with a visible dialog means
            // that the first Enter closed nothing.
            stayedOpen = e.isVisible() && e.result() == 0;
            e.cbStart->click();
            QTest::keyClick(&e, Qt::Key_Return);
            return e.result();
        };
        mainWindow()->bEditClick(mainWindow()->bEdit);
        QVERIFY(stayedOpen);
        QVERIFY(!mainWindow()->curveSelection().EditCancelled);
        QVERIFY(mainWindow()->curveSelection().UseStarters);
        QVERIFY(mainWindow()->curve()->isVisible());
    }

    void missingListsCannotBeChosen()
    {
        // Version 2 of the league, written without its free agent and college lists, so that
        // starters are the one kind on offer.
        QVERIFY(openLeague(testing::linemenLeague(2, false, false)));
        m_editAnswer = [](TfEdit& e) {
            [&] {
                QVERIFY(!e.cbFree->isEnabled());
                QVERIFY(!e.cbRook->isEnabled());
                // Clicking a disabled box has no effect. The checks after it confirm that neither
                // box was ticked and that Finished stayed off.
                e.cbFree->click();
                e.cbRook->click();
                QVERIFY(!e.cbFree->isChecked() && !e.cbRook->isChecked());
                QVERIFY(!e.bNext->isEnabled());
                QCOMPARE(e.lHint->text(), QStringLiteral("Tick Starters."));
                e.cbStart->click();
                QVERIFY(e.bNext->isEnabled());
            }();
            e.bNext->click();
            return e.result();
        };
        mainWindow()->bEditClick(mainWindow()->bEdit);
        QVERIFY(!mainWindow()->curveSelection().UseFreeAgents && !mainWindow()->curveSelection().UseCollege);
        QVERIFY(mainWindow()->curve()->isVisible());
    }

    void cancelStoresTheSelectionAndShowsNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel button") << false;
        QTest::newRow("Esc") << true;
    }

    void cancelStoresTheSelectionAndShowsNothing()
    {
        QFETCH(bool, escape);
        QVERIFY(openLeague(testing::linemenLeague()));
        // Taken before the dialog opens, to show at the end that a cancelled choice leaves the
        // main window's list alone, cell by cell.
        const auto mainList = allCells(*mainWindow()->lvPlayers);
        m_editAnswer = [escape](TfEdit& e) {
            e.PosGrp->button(20)->click();
            e.ActGrp->button(1)->click();
            // Button 6 is rating 7, the value expected in RatingIndex below.
            e.RatGrp->button(6)->click();
            e.cbStart->click();
            e.cbRook->click();
            if (escape)
                QTest::keyClick(&e, Qt::Key_Escape);
            else
                e.bCancel->click();
            return e.result();
        };
        mainWindow()->bEditClick(mainWindow()->bEdit);
        const logic::CurveSelection& s = mainWindow()->curveSelection();
        // The selection holds what was set in the dialog even though it was cancelled.
        // EditCancelled is therefore what tells a usable choice from an abandoned one, and code
        // reading the selection has to look at it first.
        QVERIFY(s.EditCancelled);
        QCOMPARE(int(s.PositionGroup), 20);
        QVERIFY(!s.UseActual);
        QCOMPARE(int(s.RatingIndex), 7);
        QVERIFY(s.UseStarters && !s.UseFreeAgents && s.UseCollege);
        QVERIFY(!mainWindow()->curve()->isVisible());
        QCOMPARE(mainWindow()->curve()->lvCurve->rowCount(), 0);
        QVERIFY(mainWindow()->isVisible());
        QVERIFY(allCells(*mainWindow()->lvPlayers) == mainList);
    }

    void optionsOpenWithTheLeaguesLastFinishedChoice()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        const QString first = leaguePath();
        // Differs from the defaults in every setting, so a dialog that fell back to any of them
        // would be noticed by expectShown().
        const Choice kicking{20, kStarters | kCollege, false, kStrength};
        const Choice defaults{0, 0, true, 1};
        edit(kicking);
        mainWindow()->curve()->bCancel->click();

        // Again while the league is open; a Cancel after changing everything is not remembered.
        m_editAnswer = [&](TfEdit& e) {
            expectShown(e, kicking);
            return answer({3, kFreeAgents, true, kAgility}, false)(e);
        };
        mainWindow()->bEditClick(mainWindow()->bEdit);
        // Opened again after the cancelled change to group 3: it has to show the choice that was
        // last finished, not the one that was last clicked.
        m_editAnswer = [&](TfEdit& e) {
            expectShown(e, kicking);
            e.bCancel->click();
            return e.result();
        };
        mainWindow()->bEditClick(mainWindow()->bEdit);
        // One opening from edit() and two from the answers above.
        QCOMPARE(m_editRuns, 3);

        // Another league starts from the defaults, and keeps its own choice.
        fs::create_directory(m_dir->path() / "other");
        // The same league content in a second folder, so only the path can tell the two apart. It
        // is opened directly and not through openLeague(), which would write over the first
        // league's files.
        const fs::path other = testing::linemenLeague().writeTo(m_dir->path() / "other");
        mainWindow()->openLeagueFile(QFile::decodeName(other.string().c_str()));
        m_editAnswer = [&](TfEdit& e) {
            expectShown(e, defaults);
            return answer({17, kStarters}, true)(e);
        };
        mainWindow()->bEditClick(mainWindow()->bEdit);
        mainWindow()->curve()->bCancel->click();

        // A new start of the program: each league's choice comes from the settings.
        restartRun();
        mainWindow()->show();
        const std::pair<QString, Choice> leagues[] = {{first, kicking},
                                                      {QFile::decodeName(other.string().c_str()), {17, kStarters}}};
        for (const auto& league : leagues) {
            const Choice shown = league.second;
            mainWindow()->openLeagueFile(league.first);
            QVERIFY(mainWindow()->league());
            // The counter keeps running across the restart, so each pass compares with its own
            // starting value to prove that its dialog came up.
            const int runs = m_editRuns;
            m_editAnswer = [&](TfEdit& e) {
                expectShown(e, shown);
                e.bCancel->click();
                return e.result();
            };
            mainWindow()->bEditClick(mainWindow()->bEdit);
            QCOMPARE(m_editRuns, runs + 1);
        }
    }

    void aRememberedKindTheLeagueNoLongerHasStaysUnticked_data()
    {
        QTest::addColumn<int>("remembered");
        QTest::addColumn<int>("shown");
        // The first column is what was remembered, the second what the dialog should tick in a
        // league that has starters alone. In the next row nothing that was remembered is on offer,
        // so no box is ticked and Finished is off.
        QTest::newRow("starters and both lists") << (kStarters | kFreeAgents | kCollege) << int(kStarters);
        QTest::newRow("the lists alone") << (kFreeAgents | kCollege) << 0;
    }

    void aRememberedKindTheLeagueNoLongerHasStaysUnticked()
    {
        QFETCH(int, remembered);
        QFETCH(int, shown);
        // Remembered when the league still had its lists, which are gone now.
        QVERIFY(openLeague(testing::linemenLeague(2, false, false)));
        // The choice is put straight into the settings under this league's path, as if it had been
        // finished while the lists were there. This happens after the league was opened, so the
        // test also needs the dialog to look the choice up when it opens.
        logic::CurveSelection choice;
        choice.UseStarters = (remembered & kStarters) != 0;
        choice.UseFreeAgents = (remembered & kFreeAgents) != 0;
        choice.UseCollege = (remembered & kCollege) != 0;
        choice.PositionGroup = 10;
        choice.RatingIndex = kSpeed;
        AppSettings::setOptionsChoice(leaguePath(), choice);
        m_editAnswer = [&](TfEdit& e) {
            expectShown(e, {10, shown, true, kSpeed});
            [&] { QVERIFY(!e.cbFree->isEnabled() && !e.cbRook->isEnabled()); }();
            e.bCancel->click();
            return e.result();
        };
        mainWindow()->bEditClick(mainWindow()->bEdit);
        QCOMPARE(m_editRuns, 1);
    }

    void theSettingsKeepAChoiceTheDialogOffersForSixteenLeagues()
    {
        // These files are never created. The paths serve as the keys under which the choices are
        // stored.
        const auto path = [this](int k) {
            return QFile::decodeName((m_dir->path() / ("L" + std::to_string(k)) / "LEAGUE.LGE").string().c_str());
        };
        logic::CurveSelection choice;
        choice.UseStarters = true;
        // The loop includes its limit and so stores one league more than the settings keep. League
        // 0 is the oldest and has to go. The group is set to k so that each remaining entry can be
        // recognised as its own.
        for (int k = 0; k <= AppSettings::kMaxOptionsChoices; ++k) {
            choice.PositionGroup = static_cast<std::uint8_t>(k);
            AppSettings::setOptionsChoice(path(k), choice);
        }
        // The least recent is forgotten; each other league keeps its own.
        QVERIFY(!AppSettings::optionsChoice(path(0)));
        for (int k = 1; k <= AppSettings::kMaxOptionsChoices; ++k) {
            const auto kept = AppSettings::optionsChoice(path(k));
            QVERIFY(kept);
            QCOMPARE(int(kept->PositionGroup), k);
            QVERIFY(kept->UseStarters && !kept->UseFreeAgents && !kept->EditCancelled);
        }

        // A hand-edited entry the dialog could not show is no choice at all;
        // the first, untouched, is one.
        struct Entry {
            const char* key;
            QVariant value;
        };
        // Each entry spoils one value of an otherwise good choice. The groups 21 and -1 lie just
        // outside 0 to 20, and the ratings 0 and 9 just outside 1 to 8. An invalid QVariant stands
        // for a key that is missing altogether.
        const std::vector<Entry> entries{{"", {}},         {"positionGroup", 21}, {"positionGroup", -1},
                                         {"positionGroup", "x"}, {"rating", 0},         {"rating", 9},
                                         {"rating", QVariant()}, {"league", QString()}};
        for (const Entry& entry : entries) {
            const bool untouched = *entry.key == '\0';
            {
                // The inner block destroys this object, and so ends its writing, before
                // optionsChoice() reads the settings again.
                QSettings settings;
                // The array is rewritten with a length of one, so the entry below is the one that
                // can answer for path(1), whatever the first half of the test stored.
                settings.beginWriteArray(QStringLiteral("options/choices"), 1);
                settings.setArrayIndex(0);
                settings.setValue(QStringLiteral("league"), QFileInfo(path(1)).absoluteFilePath());
                settings.setValue(QStringLiteral("positionGroup"), 3);
                settings.setValue(QStringLiteral("rating"), 2);
                if (!untouched && entry.value.isValid())
                    settings.setValue(QLatin1String(entry.key), entry.value);
                else if (!untouched)
                    settings.remove(QLatin1String(entry.key));
                settings.endArray();
            }
            const auto read = AppSettings::optionsChoice(path(1));
            // The one untouched entry has to be found, while each spoiled one has to give no
            // choice at all instead of a corrected one. The key is printed if the check fails.
            QVERIFY2(read.has_value() == untouched, entry.key);
            if (untouched) QVERIFY(int(read->PositionGroup) == 3 && int(read->RatingIndex) == 2);
        }
    }

    // ---- Filling the Apply Curve list -----------------------------------------

    void finishedFillsTheListWithTheChosenPlayers()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        // "Offensive Linemen", "Starters", "Potential", "Speed".
        edit({17, kStarters, false, kSpeed});
        QVERIFY(!mainWindow()->curveSelection().EditCancelled);
        QVERIFY(mainWindow()->curve()->isVisible());
        QVERIFY(!mainWindow()->isVisible());
        TEnhListView& list = *mainWindow()->curve()->lvCurve;
        QCOMPARE(list.column(2).caption, QStringLiteral("SP"));
        // The league's starters in this group are the players 100 to 104 and 110.
        QCOMPARE(mainWindow()->curve()->session().curveCount(), 6);
        QCOMPARE(mainWindow()->curve()->Label3->text(), QStringLiteral("6 players"));
        // Potential speeds 95, 85 x4, 75: the best first, ties by position name, then name.
        QCOMPARE(listedIds(list), (std::vector<std::int64_t>{103, 100, 110, 102, 101, 104}));
        for (int i = 0; i < list.rowCount(); ++i) {
            const logic::ListRow& row = list.store().row(i);
            const TPlayer& p = fixturePlayer(row.data);
            QCOMPARE(row.caption, p.Name);
            QCOMPARE(row.cell(1), Tleague::PositionName(p.Position));
            QCOMPARE(row.cell(2), std::to_string(p.Potential[kSpeed]));
            // Empty until Apply fills them: a 0 would read as what the player gets.
            for (int c = 3; c <= 6; ++c) {
                // The stored cell and the text the view gets from the model are checked
                // separately, since a 0 could be added at either level.
                QCOMPARE(row.cell(c), std::string());
                QCOMPARE(list.model()->index(i, c).data().toString(), QString());
            }
        }
        QVERIFY(!mainWindow()->curve()->bSave->isEnabled());
    }

    void groupsAndKindsAdmitTheirPlayers_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("kinds");
        QTest::addColumn<std::set<std::int64_t>>("expected");
        // These sets hold no order, so the cases say who is listed and leave the ranking to other
        // tests.
        QTest::newRow("OL, starters only") << 17 << kStarters << std::set<std::int64_t>{100, 101, 102, 103, 104, 110};
        QTest::newRow("OL, free agents and college") << 17 << (kFreeAgents | kCollege) << std::set<std::int64_t>{120, 125};
        // 130, a centre on no list, is never listed.
        QTest::newRow("C, every kind") << 5 << (kStarters | kFreeAgents | kCollege)
                                       << std::set<std::int64_t>{100, 102, 110};
        QTest::newRow("LB, free agents") << 10 << kFreeAgents << std::set<std::int64_t>{121, 122, 123, 124};
        QTest::newRow("LB, college") << 10 << kCollege << std::set<std::int64_t>{126, 127, 128, 129};
        // Linebackers are in no combined group; the league has no other defender.
        for (const int group : {15, 16, 18, 19, 20})
            QTest::addRow("group %d, every kind", group) << group << (kStarters | kFreeAgents | kCollege)
                                                         << std::set<std::int64_t>{};
    }

    void groupsAndKindsAdmitTheirPlayers()
    {
        QFETCH(int, group);
        QFETCH(int, kinds);
        QFETCH(std::set<std::int64_t>, expected);
        QVERIFY(openLeague(testing::linemenLeague()));
        // Created after the league was opened, so that a show of the Working box during the
        // opening would not be counted.
        ShowCounter working(*mainWindow()->working());
        edit({group, kinds, true, kSpeed});
        // The combined groups scan with the Working box up, and take it down again.
        QCOMPARE(working.shows, group >= 15 ? 1 : 0);
        QVERIFY(!mainWindow()->working()->isVisible());
        const auto ids = listedIds(*mainWindow()->curve()->lvCurve);
        QCOMPARE(std::set<std::int64_t>(ids.begin(), ids.end()), expected);
        // A set hides duplicates. With equal sizes as well, no player can be listed twice.
        QCOMPARE(ids.size(), expected.size());
        QCOMPARE(mainWindow()->curve()->Label3->text(), QString::number(expected.size()) + QStringLiteral(" players"));
        QVERIFY(mainWindow()->curve()->isVisible());
    }

    void theTopOfEveryCurveGoesToTheBest()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        edit({17, kStarters | kFreeAgents | kCollege, true, kSpeed});
        TEnhListView& list = *mainWindow()->curve()->lvCurve;
        // Speeds 90, 85, 80 x4, 70, 60; the 80s: C before G, the centres by name.
        QCOMPARE(listedIds(list), (std::vector<std::int64_t>{103, 120, 100, 110, 102, 101, 104, 125}));
        QCOMPARE(list.column(2).caption, QStringLiteral("SP"));
        apply(QStringLiteral("35"), QStringLiteral("90"));
        QVERIFY(scripted().errors.isEmpty());
        const int last = list.rowCount() - 1;
        for (int c = 3; c <= 6; ++c) {
            // Whatever the shape of the curve, the first row gets Max and the last row gets Min.
            QCOMPARE(columnValues(list, c).front(), 90);
            QCOMPARE(columnValues(list, c).back(), 35);
            const auto values = columnValues(list, c);
            // Sorted when read backwards means that the values never rise from the top of the list
            // to the bottom. Equal neighbours are allowed.
            QVERIFY(std::is_sorted(values.rbegin(), values.rend()));
        }
        QCOMPARE(list.store().row(0).caption, std::string("Bo Brown"));
        QCOMPARE(list.store().row(last).caption, std::string("Eli Rook"));
        QVERIFY(mainWindow()->curve()->bSave->isEnabled());
    }

    void headerClicksSortAndTheCurveFollows()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        edit({17, kStarters, true, kSpeed});
        TEnhListView& list = *mainWindow()->curve()->lvCurve;
        // The list is sorted by the rating, descending: the first click reverses it.
        clickHeader(list, 2);
        QCOMPARE(columnValues(list, 2), (std::vector<int>{70, 80, 80, 80, 80, 90}));
        clickHeader(list, 2);
        QCOMPARE(columnValues(list, 2), (std::vector<int>{90, 80, 80, 80, 80, 70}));
        // The clicks on the rating are over and the list is now sorted by name. Apply hands out
        // the values by the row shown, so Abe Cole in the first row gets 90 although Bo Brown is
        // the faster player.
        clickHeader(list, 0);
        apply(QStringLiteral("35"), QStringLiteral("90"));
        QCOMPARE(list.store().row(0).caption, std::string("Abe Cole"));
        QCOMPARE(list.store().cell(0, 3), std::string("90"));
        QCOMPARE(list.store().row(5).caption, std::string("Zed Ames"));
        QCOMPARE(list.store().cell(5, 3), std::string("35"));
        // A second click on "Name" reverses it; Apply follows the new order.
        clickHeader(list, 0);
        apply(QStringLiteral("35"), QStringLiteral("90"));
        QCOMPARE(list.store().row(0).caption, std::string("Zed Ames"));
        QCOMPARE(list.store().cell(0, 3), std::string("90"));
    }

    void aLaterFillKeepsTheLastSortForTies()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        edit({17, kStarters, true, kSpeed});
        TEnhListView& list = *mainWindow()->curve()->lvCurve;
        // The first click sorts the names upwards and the second downwards, and that is the order
        // the next fill has to respect.
        clickHeader(list, 0);
        clickHeader(list, 0); // Name descending
        // The dialog is left and filled again from the start. The rating then decides first, 90
        // before the 80s before 70, then the position, and the order by name shows only among the
        // three centres that share 80.
        mainWindow()->curve()->bCancel->click();
        edit({17, kStarters, true, kSpeed});
        // The fill re-sorted by Name descending, so the tied centres list Zed, Ann, Abe.
        QCOMPARE(listedIds(list), (std::vector<std::int64_t>{103, 102, 110, 100, 101, 104}));
    }

    // ---- Min and Max ------------------------------------------------------------

    void minSpinnerStopsOneBelowMax_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("clicks"); // u up, d down, U up on the Max spinner
        QTest::addColumn<QString>("minAfter");
        QTest::addColumn<QString>("maxAfter");
        // The first click gives 89. The second would reach Max, so it has no effect.
        QTest::newRow("88 under 90, up twice") << "88" << "90" << "uu" << "89" << "90";
        QTest::newRow("well below") << "50" << "90" << "u" << "51" << "90";
        // One step down from 95 is 94, still above Max, so the value goes straight to 89, one
        // below Max.
        QTest::newRow("above max, down") << "95" << "90" << "d" << "89" << "90";
        // Min cannot go lower, but the click still rewrites the field, which turns "01" into "1".
        QTest::newRow("at the bottom of its range") << "01" << "90" << "d" << "1" << "90";
        // Min stays at 88 while Max goes from 89 to 90; the Max spinner moves without regard to
        // Min. The next row shows its upper end at 99.
        QTest::newRow("Max spinner has no rule") << "88" << "89" << "U" << "88" << "90";
        QTest::newRow("Max at the top") << "35" << "99" << "U" << "35" << "99";
    }

    void minSpinnerStopsOneBelowMax()
    {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(QString, clicks);
        QFETCH(QString, minAfter);
        QFETCH(QString, maxAfter);
        QVERIFY(openLeague(testing::linemenLeague()));
        edit({17, kStarters});
        mainWindow()->curve()->eMin->setText(min);
        mainWindow()->curve()->eMax->setText(max);
        for (const QChar c : clicks) {
            if (c == u'u') mainWindow()->curve()->UpDown1->upButton()->click();
            if (c == u'd') mainWindow()->curve()->UpDown1->downButton()->click();
            if (c == u'U') mainWindow()->curve()->UpDown2->upButton()->click();
        }
        QCOMPARE(mainWindow()->curve()->eMin->text(), minAfter);
        QCOMPARE(mainWindow()->curve()->eMax->text(), maxAfter);
    }

    void typingIntoAClearedBoundWorksWhereverTheCaretIs_data()
    {
        QTest::addColumn<int>("clickAt"); // where in the cleared field the user clicks: 0 left .. 2 right
        QTest::newRow("at the left") << 0;
        QTest::newRow("in the middle") << 1;
        QTest::newRow("at the right") << 2;
    }

    void typingIntoAClearedBoundWorksWhereverTheCaretIs()
    {
        QFETCH(int, clickAt);
        QVERIFY(openLeague(testing::linemenLeague()));
        edit({17, kStarters});
        TfCurve& curve = *mainWindow()->curve();
        // Mouse positions are worked out from the field's width below, so the window has to be on
        // screen with its final layout first.
        QVERIFY(QTest::qWaitForWindowExposed(&curve));
        for (QLineEdit* field : {curve.eMin, curve.eMax}) {
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QCOMPARE(field->text(), QString());
            // Spreads the three clicks over the field, 2 pixels inside each edge. In a field 44
            // pixels wide they land at x = 2, 22 and 42.
            const QPoint at(2 + clickAt * (field->width() - 4) / 2, field->height() / 2);
            QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, at);
            // Letters and a third digit are refused; the digits land.
            QTest::keyClicks(field, field == curve.eMin ? "4x07" : "8a8");
            // Of "4x07" the 4 is taken, the x refused, the 0 taken and the 7 refused as a third
            // digit, which leaves "40". "8a8" loses its letter and leaves "88".
            QCOMPARE(field->text(), field == curve.eMin ? QStringLiteral("40") : QStringLiteral("88"));
        }

        // Enter applies what was typed; it never saves.
        QTest::keyClick(curve.eMin, Qt::Key_Return);
        // The typed bounds show up in the first and last row, so Enter reached Apply and not just
        // the field. The untouched m_saveRuns proves that it did not open the Save dialog.
        const auto top = columnValues(*curve.lvCurve, 3);
        QCOMPARE(top.front(), 88);
        QCOMPARE(top.back(), 40);
        QCOMPARE(m_saveRuns, 0);
        QVERIFY(curve.bSave->isEnabled());
        QVERIFY(curve.isVisible());
    }

    void theCurveListGrowsWithItsDialogAndShowsTheWidestName()
    {
        testing::LeagueFixture fx = testing::linemenLeague();
        // The names are measured against the list itself and have to be known before the league is
        // written, since they become part of the fixture.
        const auto [first, last] = widestNames(*mainWindow()->curve()->lvCurve);
        fx.players[3].FirstName = first; // a centre, listed first
        fx.players[3].LastName = last;
        // The list shows this field, so it has to agree with the first and last name set above.
        fx.players[3].Name = first + " " + last;
        QVERIFY(openLeague(fx));
        edit({17, kStarters});
        TfCurve& curve = *mainWindow()->curve();
        QVERIFY(QTest::qWaitForWindowExposed(&curve));
        TEnhListView& list = *curve.lvCurve;
        apply(QStringLiteral("35"), QStringLiteral("90"));
        // Makes sure that the wide name is really in the list. Otherwise the width checks below
        // would pass without having tested it.
        bool listed = false;
        for (int row = 0; row < list.rowCount(); ++row) listed = listed || list.store().row(row).caption == first + " " + last;
        QVERIFY(listed);
        for (int row = 0; row < list.rowCount(); ++row)
            for (int column = 0; column < list.columnCount(); ++column)
                QVERIFY2(cellNeed(list, row, column) <= list.columnWidth(column),
                         qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(column)));
        QVERIFY(!list.horizontalScrollBar()->isVisible());

        // The list and the chart beside it share the room a bigger dialog gives,
        // the names up to half as wide again; the chart takes the rest.
        const QSize before = list.size();
        const int chart = curve.chartCurve->width();
        const int name = list.columnWidth(0);
        curve.resize(curve.size() + QSize(40, 150));
        // A resize reaches the child widgets through events, so the check is repeated for a while
        // instead of being made once.
        QTRY_COMPARE(list.height(), before.height() + 150);
        // The 40 extra pixels are split between the list and the chart, with none lost to a gap.
        // The line after it shows that each gets some.
        QCOMPARE(list.width() + curve.chartCurve->width(), before.width() + chart + 40);
        QVERIFY(list.width() > before.width() && curve.chartCurve->width() > chart);
        // Whatever width the list gains goes to the name column; the curve column checked next
        // keeps its designed width.
        QCOMPARE(list.columnWidth(0), name + list.width() - before.width());
        QCOMPARE(list.columnWidth(3), list.column(3).width);
        curve.resize(curve.size() + QSize(1000, 0));
        QTRY_VERIFY(curve.chartCurve->width() > chart + 900);
        // The name column stops growing at one and a half times its designed width, so one
        // designed 120 wide ends at 180. Nearly all of the 1000 pixels then have to go to the
        // chart.
        QCOMPARE(list.columnWidth(0), list.column(0).width * 3 / 2);
        QVERIFY(!list.horizontalScrollBar()->isVisible());
    }

    void boundsThatAreNoNumbersChangeNoCell_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("named");
        QTest::newRow("Min blank") << "" << "90" << "Min";
        QTest::newRow("Max blank") << "35" << "" << "Max";
        // With both bounds blank a single error is expected, and it names Max.
        QTest::newRow("both blank") << "" << "" << "Max";
    }

    void boundsThatAreNoNumbersChangeNoCell()
    {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(QString, named);
        QVERIFY(openLeague(testing::linemenLeague()));
        edit({17, kStarters});
        TEnhListView& list = *mainWindow()->curve()->lvCurve;

        // Before any Apply: the curve cells stay empty and Save stays off.
        apply(min, max);
        // One message per refused Apply. The size is checked first because front() needs an entry
        // to read.
        QCOMPARE(scripted().errors.size(), 1);
        QVERIFY2(scripted().errors.front().contains(named), qPrintable(scripted().errors.front()));
        QCOMPARE(list.rowCount(), 6);
        for (int i = 0; i < list.rowCount(); ++i)
            for (int c = 3; c <= 6; ++c) QCOMPARE(list.store().cellAt(i, c).kind(), logic::ListCell::Kind::Absent);
        // A refused Apply must not leave the list in the middle of an update, for changes and
        // sorting would then no longer show. The header click at the end of the test confirms that
        // it still reacts.
        QVERIFY(!list.store().updating());
        QVERIFY(!mainWindow()->curve()->bSave->isEnabled());

        // After a good Apply: the bad one keeps the curves it had.
        apply(QStringLiteral("40"), QStringLiteral("80"));
        // Now the cells hold real values, so this snapshot shows whether the refused Apply wiped
        // or changed any of them.
        const auto before = allCells(list);
        apply(min, max);
        QCOMPARE(scripted().errors.size(), 2);
        QVERIFY(allCells(list) == before);
        QVERIFY(!list.store().updating());
        QVERIFY(mainWindow()->curve()->bSave->isEnabled());
        // The list is still live: a header click still sorts it.
        clickHeader(list, 0);
        QCOMPARE(list.store().row(0).caption, std::string("Abe Cole"));
    }

    void boundsPersistForTheRun()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        edit({17, kStarters});
        // The bounds a fresh run starts with. The second fill uses another position group, which
        // shows that the changed bounds belong to the run and not to the group.
        QCOMPARE(mainWindow()->curve()->eMin->text(), QStringLiteral("35"));
        QCOMPARE(mainWindow()->curve()->eMax->text(), QStringLiteral("90"));
        apply(QStringLiteral("20"), QStringLiteral("70"));
        mainWindow()->curve()->bCancel->click();
        edit({10, kStarters});
        QCOMPARE(mainWindow()->curve()->eMin->text(), QStringLiteral("20"));
        QCOMPARE(mainWindow()->curve()->eMax->text(), QStringLiteral("70"));
    }

    // ---- Saving -----------------------------------------------------------------

    void saveStaysOffUntilApplyFillsTheCurves()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        const auto bytes = testing::readBytes(m_playerFile);
        edit({17, kStarters});
        QVERIFY(!mainWindow()->curve()->bSave->isEnabled());
        // Clicking a disabled button does nothing, so the Save dialog is not opened and its
        // counter stays at 0.
        mainWindow()->curve()->bSave->click();
        QCOMPARE(m_saveRuns, 0);
        apply(QStringLiteral("35"), QStringLiteral("90"));
        QVERIFY(mainWindow()->curve()->bSave->isEnabled());
        // A new fill lists rows whose curve cells are empty again.
        mainWindow()->curve()->bCancel->click();
        edit({17, kStarters});
        QVERIFY(!mainWindow()->curve()->bSave->isEnabled());
        // Filling, applying and leaving the dialog are not allowed to touch the player file or to
        // create a backup.
        QCOMPARE(testing::readBytes(m_playerFile), bytes);
        QVERIFY(backupsIn(m_dir->path()).empty());
    }

    void saveWritesTheChosenCurveByteForByte_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("item"); // of the Save dialog
        QTest::addColumn<bool>("actual");
        QTest::newRow("Logarithmic, actual") << 2 << 2 << true;
        QTest::newRow("Straight, potential") << 2 << 0 << false;
        QTest::newRow("Bell, actual, 51-byte records") << 1 << 1 << true;
        QTest::newRow("Exponent, potential, 51-byte records") << 1 << 3 << false;
    }

    void saveWritesTheChosenCurveByteForByte()
    {
        QFETCH(int, version);
        QFETCH(int, item);
        QFETCH(bool, actual);
        QVERIFY(openLeague(testing::linemenLeague(static_cast<std::uint8_t>(version))));
        const auto original = testing::readBytes(m_playerFile);
        edit({17, kStarters | kFreeAgents | kCollege, actual, kSpeed});
        apply(QStringLiteral("35"), QStringLiteral("90"));
        // The curves stand in columns 3 to 6 in the order of the Save dialog's buttons, so item 2
        // is column 5.
        const int column = 3 + item;
        // Read before the save. These are the values the user saw when choosing the curve, and the
        // file has to hold them.
        const auto saved = listedValues(column);
        const auto ratingsListed = columnValues(*mainWindow()->curve()->lvCurve, 2);
        QCOMPARE(saved.size(), std::size_t{8});

        save(item);
        QCOMPARE(m_saveRuns, 1);
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
        QCOMPARE(scripted().messages.size(), 1);
        const QStringList lines = scripted().messages.front().split('\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("Saved"));
        const auto backups = backupsIn(m_dir->path());
        QCOMPARE(backups.size(), std::size_t{1});
        // The backup's name whole on its line, its folder on the next.
        QCOMPARE(lines[1], QStringLiteral("Backup: ") + QFile::decodeName(backups.front().filename().string().c_str()));
        QCOMPARE(lines[2], QStringLiteral("in ") + QDir::toNativeSeparators(QFileInfo(QFile::decodeName(
                                                                                    backups.front().string().c_str()))
                                                                                    .absolutePath()));
        // The backup was made before the first change: it holds the bytes the file had when the
        // league was opened.
        QVERIFY(testing::readBytes(backups.front()) == original);

        QVERIFY(testing::readBytes(m_playerFile) == expectedFile(m_fx, saved, actual, kSpeed));
        // Memory tells what the file holds: a potential saved below the actual
        // is raised to it in both.
        bool raised = false;
        for (const auto& [id, value] : saved) {
            const TPlayer now = db(id);
            const TPlayer& before = fixturePlayer(id);
            // Compares the league in memory with the record read through ReadPlayer, so that the
            // two cannot drift apart after a save.
            QVERIFY(now == mainWindow()->league()->ReadPlayer(static_cast<std::uint16_t>(id)));
            // An actual is stored as it is. A potential is not stored below the actual: a curve
            // value of 35 for a player with an actual of 60 becomes 60.
            const int stored = actual ? value : std::max<int>(value, before.Actual[kSpeed]);
            QCOMPARE(int(actual ? now.Actual[kSpeed] : now.Potential[kSpeed]), stored);
            // The rating that was not chosen. Saving an actual lifts a lower potential along with
            // it, while saving a potential leaves the actual as it was.
            QCOMPARE(int(actual ? now.Potential[kSpeed] : now.Actual[kSpeed]),
                     actual ? std::max<int>(before.Potential[kSpeed], value) : int(before.Actual[kSpeed]));
            raised = raised || (!actual && value < before.Actual[kSpeed]);
        }
        // Makes sure that at least one player needed the raise; without one the potential cases
        // would pass without testing the rule.
        if (!actual) QVERIFY(raised);
        // The dialog stays, its rows in their order with their curves; the
        // rating column reads what the file now holds (a raised potential as raised).
        QVERIFY(mainWindow()->curve()->isVisible());
        const TEnhListView& list = *mainWindow()->curve()->lvCurve;
        // The curve cells keep the plain curve values, even for a player whose stored potential
        // was raised. Only the rating column follows the file.
        QCOMPARE(listedValues(column), saved);
        QCOMPARE(int(ratingsListed.size()), list.rowCount());
        for (int i = 0; i < list.rowCount(); ++i) {
            const TPlayer held = mainWindow()->league()->ReadPlayer(static_cast<std::uint16_t>(list.store().data(i)));
            QCOMPARE(std::stoi(list.store().cell(i, 2)), int(actual ? held.Actual[kSpeed] : held.Potential[kSpeed]));
        }
        // The column must differ from what it showed before the save, which rules out a list that
        // was never refreshed.
        QVERIFY(columnValues(list, 2) != ratingsListed);
        QCOMPARE(mainWindow()->saveDialog()->SaveGrp->itemIndex(), item);
    }

    void saveCancelledWritesNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel button") << false;
        QTest::newRow("Esc") << true;
    }

    void saveCancelledWritesNothing()
    {
        QFETCH(bool, escape);
        QVERIFY(openLeague(testing::linemenLeague()));
        const auto original = testing::readBytes(m_playerFile);
        edit({17, kStarters});
        apply(QStringLiteral("35"), QStringLiteral("90"));
        // A curve is picked before leaving, so a chosen button alone must not be enough to start a
        // save.
        m_saveAnswer = [escape](TfSave& s) {
            s.SaveGrp->button(2)->click();
            if (escape)
                QTest::keyClick(&s, Qt::Key_Escape);
            else
                s.bCancel->click();
            return s.result();
        };
        mainWindow()->curve()->bSave->click();
        QCOMPARE(m_saveRuns, 1);
        QCOMPARE(scripted().messages, QStringList{QStringLiteral("Cancelled")});
        QVERIFY(scripted().errors.isEmpty());
        QVERIFY(testing::readBytes(m_playerFile) == original);
        QVERIFY(backupsIn(m_dir->path()).empty());
        // The ratings in memory are checked as well as the file, since a cancelled save could have
        // changed one without the other.
        for (const std::int64_t id : listedIds(*mainWindow()->curve()->lvCurve))
            QCOMPARE(db(id).Actual[kSpeed], fixturePlayer(id).Actual[kSpeed]);
    }

    void cancelBringsTheMainWindowBackAndEditListsTheSavedValues()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        const auto mainList = allCells(*mainWindow()->lvPlayers);
        QVERIFY(!mainList.empty());
        // Edit from the main window's own button.
        m_editAnswer = answer({17, kStarters, true, kSpeed});
        mainWindow()->bEdit->click();
        QCOMPARE(m_editRuns, 1);
        QVERIFY(mainWindow()->curve()->isVisible());
        QVERIFY(!mainWindow()->isVisible());
        apply(QStringLiteral("40"), QStringLiteral("80"));
        // Column 4 belongs to item 1 of the Save dialog, the curve that is saved in the next line.
        const auto saved = listedValues(4);
        save(1);
        QCOMPARE(scripted().messages.size(), 1);

        mainWindow()->curve()->bCancel->click();
        QVERIFY(!mainWindow()->curve()->isVisible());
        QCOMPARE(mainWindow()->curve()->lvCurve->rowCount(), 0);
        QVERIFY(mainWindow()->isVisible());
        // The main list shows the saved speeds: the same rows, in the same order.
        const auto shown = allCells(*mainWindow()->lvPlayers);
        QCOMPARE(shown.size(), mainList.size());
        int changed = 0;
        for (int i = 0; i < mainWindow()->lvPlayers->rowCount(); ++i) {
            const std::int64_t id = mainWindow()->lvPlayers->store().data(i);
            // The last entry of a row is its id, so this compares the order of the players and not
            // their values.
            QCOMPARE(shown[static_cast<std::size_t>(i)].back(), mainList[static_cast<std::size_t>(i)].back());
            const std::string speed = mainWindow()->lvPlayers->store().cell(i, logic::PlayerColumn::FirstRating);
            // A player who was in the curve list shows the value just saved; for the others the
            // fixture's speed still counts.
            QCOMPARE(speed, std::to_string(saved.count(id) != 0 ? saved.at(id) : fixturePlayer(id).Actual[kSpeed]));
            changed += shown[static_cast<std::size_t>(i)] != mainList[static_cast<std::size_t>(i)] ? 1 : 0;
        }
        // At least one row has to differ from the first snapshot, or the loop would also pass on a
        // save that changed nothing.
        QVERIFY(changed > 0);

        edit({17, kStarters, true, kSpeed});
        QCOMPARE(mainWindow()->curve()->lvCurve->rowCount(), 6);
        QVERIFY(mainWindow()->curve()->lvCurve->isVisible());
        for (int i = 0; i < mainWindow()->curve()->lvCurve->rowCount(); ++i) {
            const logic::ListRow& row = mainWindow()->curve()->lvCurve->store().row(i);
            // saved.at() throws for an id that was not there before, so this checks the players as
            // well as their new ratings.
            QCOMPARE(std::stoi(row.cell(2)), saved.at(row.data));
        }
        const auto ratings = columnValues(*mainWindow()->curve()->lvCurve, 2);
        QVERIFY(std::is_sorted(ratings.rbegin(), ratings.rend()));
    }

    // Mason Hadley, the demo's first quarterback, lists with SP 53; a
    // re-spread of the quarterbacks' speed saves another. Both lists then
    // show what the file holds; the main list keeps its team, positions,
    // pressed rating button and chosen player, while the dialog is up and
    // after Cancel.
    void aSaveShowsTheFileInBothListsAndKeepsTheMainListsChoices()
    {
        QVERIFY(openLeague(testing::makeDemoLeague()));
        TfMain& w = *mainWindow();
        constexpr std::int64_t kMason = 100;
        QCOMPARE(db(kMason).Name, std::string("Mason Hadley"));
        QCOMPARE(int(db(kMason).Actual[kSpeed]), 53);
        w.cbPos->setCurrentIndex(1); // Offense
        w.sortButton(5)->click();    // SP
        // Looks the player up each time it is called, because a save can move the row. It gives -1
        // when the player is not listed.
        const auto rowOf = [&w](std::int64_t id) {
            for (int row = 0; row < w.lvPlayers->rowCount(); ++row)
                if (w.lvPlayers->store().data(row) == id) return row;
            return -1;
        };
        QVERIFY(rowOf(kMason) >= 0);
        // The current cell is set by row and column, so that the checks after the save can tell
        // whether both followed the player to his new row.
        w.lvPlayers->setCurrentIndex(w.lvPlayers->model()->index(rowOf(kMason), logic::PlayerColumn::FirstRating));
        const auto listedBefore = listedIds(*w.lvPlayers);
        const std::set<std::int64_t> idsBefore(listedBefore.begin(), listedBefore.end());

        edit({0, kStarters, true, kSpeed});
        apply(QStringLiteral("35"), QStringLiteral("90"));
        save(0);
        QCOMPARE(scripted().messages.size(), 1);
        QCOMPARE(scripted().messages.front().section('\n', 0, 0), QStringLiteral("Saved"));
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));

        // A second league object read from disk, so the comparisons below do not depend on what
        // the main window keeps in memory.
        const Tleague file(m_lge.string()); // the league as the file now holds it
        // The save has to change Mason's speed; otherwise a list that still showed the old values
        // would pass.
        QVERIFY(int(file.entryOf(kMason)->Player.Actual[kSpeed]) != 53);
        const auto mainListShowsTheFile = [&] {
            const TEnhListView& list = *w.lvPlayers;
            const auto ids = listedIds(list);
            // Compared as sets, since new speeds may reorder the rows while the players listed
            // have to stay the same.
            QCOMPARE(std::set<std::int64_t>(ids.begin(), ids.end()), idsBefore);
            for (int row = 0; row < list.rowCount(); ++row) {
                const auto id = static_cast<std::uint16_t>(list.store().data(row));
                const TPlayer held = file.entryOf(id)->Player;
                QCOMPARE(held, db(id));
                // kDisplayRatingOrder says which rating stands in which column, so column k is
                // checked against that rating and not against rating k.
                for (std::size_t k = 0; k < kDisplayRatingOrder.size(); ++k)
                    QCOMPARE(list.store().cell(row, logic::PlayerColumn::FirstRating + static_cast<int>(k)),
                             std::to_string(held.Actual[kDisplayRatingOrder[k]]));
                // Still by speed, the fastest first.
                if (row > 0)
                    QVERIFY(std::stoi(list.store().cell(row - 1, logic::PlayerColumn::FirstRating)) >=
                            std::stoi(list.store().cell(row, logic::PlayerColumn::FirstRating)));
            }
            QCOMPARE(w.cbTeam->currentIndex(), 0);
            QCOMPARE(w.cbPos->currentIndex(), 1);
            QVERIFY(w.sortButton(5)->isChecked());
            // The row is looked up again: the selection has to stay with the player, not with the
            // row number he had before the save.
            QCOMPARE(list.currentIndex().row(), rowOf(kMason));
            QCOMPARE(list.currentIndex().column(), logic::PlayerColumn::FirstRating);
            QVERIFY(list.selectionModel()->isRowSelected(rowOf(kMason), QModelIndex()));
        };

        // While the dialog is up; its own list reads the file too.
        mainListShowsTheFile();
        const TEnhListView& curveList = *w.curve()->lvCurve;
        for (int row = 0; row < curveList.rowCount(); ++row) {
            const auto id = static_cast<std::uint16_t>(curveList.store().data(row));
            QCOMPARE(curveList.store().cell(row, logic::kRatingColumn),
                     std::to_string(file.entryOf(id)->Player.Actual[kSpeed]));
        }
        // The chart's current distribution is compared with one calculated afresh from the
        // session, so a chart that was not redrawn after the save is noticed.
        QCOMPARE(w.curve()->chartCurve->histogram().current, logic::curveHistogram(w.curve()->session()).current);
        w.curve()->bCancel->click();
        QVERIFY(w.isVisible());
        mainListShowsTheFile();
    }

    void curveColumnsAreEmptyUntilApplyAndSortAsTheyHold()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        edit({17, kStarters, true, kSpeed});
        TEnhListView& list = *mainWindow()->curve()->lvCurve;
        const auto ranked = listedIds(list);
        // An empty column sorts either way without moving a row.
        for (int click = 0; click < 2; ++click) {
            clickHeader(list, logic::kBellColumn);
            QCOMPARE(list.store().sortColumn(), logic::kBellColumn);
            QCOMPARE(listedIds(list), ranked);
            for (int row = 0; row < list.rowCount(); ++row)
                for (int c = logic::kStraightColumn; c <= logic::kExpColumn; ++c)
                    QCOMPARE(list.model()->index(row, c).data().toString(), QString());
        }
        // Apply fills every curve column in the order shown, Max first.
        apply(QStringLiteral("35"), QStringLiteral("90"));
        // The list is still sorted by the bell column when Apply fills it. The rows must not jump
        // to the new values, because their order decides who gets Max.
        QCOMPARE(listedIds(list), ranked);
        for (int c = logic::kStraightColumn; c <= logic::kExpColumn; ++c) {
            const auto values = columnValues(list, c);
            QCOMPARE(values.front(), 90);
            QCOMPARE(values.back(), 35);
        }
        // Filled, a column sorts by its values (the straight line's are all distinct).
        clickHeader(list, logic::kStraightColumn);
        QCOMPARE(list.store().sortDirection(), logic::SortDirection::Ascending);
        const auto straight = columnValues(list, logic::kStraightColumn);
        QVERIFY(std::is_sorted(straight.begin(), straight.end()));
        // The best player had the highest value, so sorting upwards by distinct values gives
        // exactly the ranking turned round.
        QCOMPARE(listedIds(list), std::vector<std::int64_t>(ranked.rbegin(), ranked.rend()));
    }

    void escapeLeavesTheCurveDialogLikeCancel()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        edit({17, kStarters});
        QTest::keyClick(mainWindow()->curve(), Qt::Key_Escape);
        QVERIFY(!mainWindow()->curve()->isVisible());
        QCOMPARE(mainWindow()->curve()->lvCurve->rowCount(), 0);
        QVERIFY(mainWindow()->isVisible());
    }

    void aLoneRowReceivesTheTop()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        edit({7, kStarters}); // Tackles: Bo Brown alone
        QCOMPARE(mainWindow()->curve()->Label3->text(), QStringLiteral("1 players"));
        apply(QStringLiteral("35"), QStringLiteral("77"));
        // A single row is both the first and the last. It gets Max, not Min, on every curve.
        for (int c = 3; c <= 6; ++c) QCOMPARE(mainWindow()->curve()->lvCurve->store().cell(0, c), std::string("77"));
        save(0);
        QCOMPARE(scripted().messages.size(), 1);
        QCOMPARE(scripted().messages.front().section('\n', 0, 0), QStringLiteral("Saved"));
        QCOMPARE(mainWindow()->league()->ReadPlayer(103).Actual[kSpeed], std::uint8_t{77});
    }

    void anEmptyListSavesNothing()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        const auto original = testing::readBytes(m_playerFile);
        edit({0, kStarters}); // no quarterbacks in this league
        QCOMPARE(mainWindow()->curve()->Label3->text(), QStringLiteral("0 players"));
        apply(QStringLiteral("35"), QStringLiteral("90"));
        save(0);
        // The text is the one word without the backup lines of a real save, as nothing was written
        // and no backup was made.
        QCOMPARE(scripted().messages, QStringList{QStringLiteral("Saved")});
        QVERIFY(testing::readBytes(m_playerFile) == original);
        QVERIFY(backupsIn(m_dir->path()).empty());
    }

    // A re-spread on the demo league changes exactly the listed records'
    // chosen rating: no other byte of the player file, nothing of the
    // league file or the list files.
    void aReSpreadOnTheDemoLeague_data()
    {
        QTest::addColumn<int>("players");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("minimumRows");
        QTest::newRow("the bundled demo, defensive backs, Bell") << 0 << 19 << 1 << 2;
        // This needs at least 700 rows, and 4000 players provide them; the bundled demo above only
        // has to list two.
        QTest::newRow("a list longer than 699 rows, linemen, Exponent") << 4000 << 17 << 3 << 700;
    }

    void aReSpreadOnTheDemoLeague()
    {
        QFETCH(int, players);
        QFETCH(int, group);
        QFETCH(int, item);
        QFETCH(int, minimumRows);
        QVERIFY(openLeague(testing::makeDemoLeague(static_cast<std::size_t>(players))));
        const fs::path others[] = {m_dir->path() / "LEAGUE.LGE", m_dir->path() / "LEAGUE.PYF",
                                   m_dir->path() / "LEAGUE.PYC"};
        std::vector<testing::Bytes> otherBytes;
        std::vector<fs::file_time_type> otherTimes;
        for (const fs::path& path : others) {
            otherBytes.push_back(testing::readBytes(path));
            // The time is kept beside the bytes because a file written again with the same content
            // would pass a comparison of bytes alone.
            otherTimes.push_back(fs::last_write_time(path));
        }

        edit({group, kStarters | kFreeAgents | kCollege, true, kStrength});
        TEnhListView& list = *mainWindow()->curve()->lvCurve;
        QVERIFY2(list.rowCount() >= minimumRows, qPrintable(QString::number(list.rowCount())));
        QCOMPARE(mainWindow()->curve()->session().curveCount(), list.rowCount());
        QCOMPARE(list.column(2).caption, QStringLiteral("ST"));
        const auto ratings = columnValues(list, 2);
        QVERIFY(std::is_sorted(ratings.rbegin(), ratings.rend()));
        apply(QStringLiteral("30"), QStringLiteral("95"));
        for (int c = 3; c <= 6; ++c) {
            const auto values = columnValues(list, c);
            QCOMPARE(values.front(), 95);
            // The values in between are only held to the range from 30 to 95, as the curves differ
            // in shape.
            QVERIFY(std::all_of(values.begin(), values.end(), [](int v) { return v >= 30 && v <= 95; }));
        }
        // Column 3 + item again, read before the save so that it can serve as the expected
        // content.
        const auto saved = listedValues(3 + item);
        save(item);
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
        QCOMPARE(scripted().messages.front().section('\n', 0, 0), QStringLiteral("Saved"));
        QVERIFY(testing::readBytes(m_playerFile) == expectedFile(m_fx, saved, true, kStrength));
        for (std::size_t i = 0; i < std::size(others); ++i) {
            QVERIFY(testing::readBytes(others[i]) == otherBytes[i]);
            QVERIFY(fs::last_write_time(others[i]) == otherTimes[i]);
        }
    }

    // ---- Saves that fail --------------------------------------------------------

    void aWriteFailingPartwayStopsThereAndLeavesNoHalfRecord()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        edit({17, kStarters, true, kSpeed});
        apply(QStringLiteral("35"), QStringLiteral("90"));
        const auto ids = listedIds(*mainWindow()->curve()->lvCurve);
        // The order is checked because it decides which record fails below: 103 and 100 are
        // written first, then comes 110.
        QCOMPARE(ids, (std::vector<std::int64_t>{103, 100, 110, 102, 101, 104}));
        const auto all = listedValues(3);
        // The first two rows' records go through; the next one's is put down
        // only in part and reported failed; later writes (the league's
        // restore of the stored bytes among them) go through.
        recordWriter().use(std::make_unique<testing::PartialWriter>(
            std::vector<std::uint64_t>{m_fx.recordOffset(103), m_fx.recordOffset(100)}, m_fx.recordOffset(110),
            m_fx.recordSize(), testing::PartialWriter::Failing::Half));

        save(0);
        QVERIFY(scripted().messages.isEmpty());
        QCOMPARE(scripted().errors.size(), 1);
        const QString error = scripted().errors.front();
        QVERIFY2(error.contains(QStringLiteral("LEAGUE.PYR")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("none of the 6")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("as it was")), qPrintable(error));
        // All or nothing: the two records written before are put back too.
        QVERIFY(testing::readBytes(m_playerFile) == expectedFile(m_fx, {}, true, kSpeed));
        // The memory has to go back along with the file, otherwise the list would show ratings
        // that were never stored.
        for (const std::int64_t id : ids) QCOMPARE(int(db(id).Actual[kSpeed]), int(fixturePlayer(id).Actual[kSpeed]));

        // Still usable: once the disk takes writes again, the same Save goes through.
        recordWriter().use(nullptr);
        QVERIFY(mainWindow()->curve()->isVisible() && mainWindow()->curve()->bSave->isEnabled());
        save(0);
        QCOMPARE(scripted().messages.size(), 1);
        QCOMPARE(scripted().messages.front().section('\n', 0, 0), QStringLiteral("Saved"));
        // The retry stores the curve values captured before the failure, so the failed save
        // spoiled neither the list nor the file.
        QVERIFY(testing::readBytes(m_playerFile) == expectedFile(m_fx, all, true, kSpeed));
    }

    void aTruncatedPlayerFileFailsTheSave()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        edit({17, kStarters, true, kSpeed});
        apply(QStringLiteral("35"), QStringLiteral("90"));
        // The unary comparison values are taken while the file is still whole; the cut below
        // happens behind the program's back, with the league already in memory.
        const auto all = listedValues(3);
        // Cut the file in Ann Baker's record (the third row): the first two fit.
        const std::size_t cut = m_fx.recordOffset(110) + 7;
        fs::resize_file(m_playerFile, cut);

        save(0);
        QVERIFY(scripted().messages.isEmpty());
        QCOMPARE(scripted().errors.size(), 1);
        const QString error = scripted().errors.front();
        QVERIFY2(error.contains(QStringLiteral("Ann Baker")) && error.contains(QStringLiteral("none of the 6")),
                 qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("LEAGUE.PYR")), qPrintable(error));
        // Nothing is written: not even the two records that still fit.
        testing::Bytes expected = expectedFile(m_fx, {}, true, kSpeed);
        // The expectation is cut at the same place. Equal bytes then mean that the save neither
        // wrote to the remaining records nor made the file longer.
        expected.resize(cut);
        QVERIFY(testing::readBytes(m_playerFile) == expected);
        QCOMPARE(int(db(110).Actual[kSpeed]), int(fixturePlayer(110).Actual[kSpeed]));

        // The dialog goes on: Apply, then Cancel back to the main window.
        apply(QStringLiteral("40"), QStringLiteral("80"));
        QCOMPARE(mainWindow()->curve()->lvCurve->store().cell(0, 3), std::string("80"));
        mainWindow()->curve()->bCancel->click();
        QVERIFY(mainWindow()->isVisible());
    }

    void aSaveThatDoesNotReadBackIsNoSuccess()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        edit({17, kStarters, true, kSpeed});
        apply(QStringLiteral("35"), QStringLiteral("90"));
        // With this writer in place the stored bytes do not match what was meant to be saved. The
        // save is expected to notice when it reads the file back, and to report an error instead
        // of "Saved".
        recordWriter().use(std::make_unique<CorruptingWriter>());
        save(0);
        QVERIFY(scripted().messages.isEmpty());
        QCOMPARE(scripted().errors.size(), 1);
        QVERIFY2(scripted().errors.front().contains(QStringLiteral("read back")), qPrintable(scripted().errors.front()));
        QVERIFY(mainWindow()->curve()->isVisible());
    }

#if !defined(_WIN32)
    void aReadOnlyPlayerFileFailsTheSave()
    {
        QVERIFY(openLeague(testing::linemenLeague()));
        edit({17, kStarters, true, kSpeed});
        apply(QStringLiteral("35"), QStringLiteral("90"));
        const auto original = testing::readBytes(m_playerFile);
        // The right to write is taken away after Apply, so that everything up to the save works as
        // usual.
        fs::permissions(m_playerFile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        m_saveAnswer = [](TfSave& s) {
            s.bSave->click();
            return s.result();
        };
        const fs::path dir = m_dir->path();
        const fs::path file = m_playerFile;
        // The check may run in a child process, where a failing QVERIFY would not reach the test
        // run. All findings are therefore collected in plain bools and returned as one.
        const bool refused = unprivileged([&] {
            mainWindow()->curve()->bSave->click();
            const bool told = scripted().messages.isEmpty() && scripted().errors.size() == 1 &&
                              scripted().errors.front().contains(QStringLiteral("Bo Brown")) &&
                              scripted().errors.front().contains(QStringLiteral("none of the 6")) &&
                              scripted().errors.front().contains(QStringLiteral("LEAGUE.PYR"));
            const bool untouched = testing::readBytes(file) == original && backupsIn(dir).empty() &&
                                   db(103).Actual[kSpeed] == fixturePlayer(103).Actual[kSpeed];
            // The dialog goes on.
            mainWindow()->curve()->bApply->click();
            // The number of errors is still one, which shows that the Apply above worked and added
            // no message of its own.
            const bool usable = mainWindow()->curve()->isVisible() && mainWindow()->curve()->bSave->isEnabled() && scripted().errors.size() == 1;
            return told && untouched && usable;
        });
        QVERIFY(refused);
        // Checked again in this process: a change the child made to the file would be visible
        // here, although its memory is gone.
        QVERIFY(testing::readBytes(m_playerFile) == original);
    }

    void aFolderThatTakesNoBackupAsksBeforeSavingWithout_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes saves without a backup") << true;
        QTest::newRow("No writes nothing") << false;
    }

    // A writable player file in a folder that takes no new file: the save
    // asks, and goes on only when told to; even then no journal can be made
    // beside the file, and a save without one is never made.
    void aFolderThatTakesNoBackupAsksBeforeSavingWithout()
    {
        QFETCH(bool, yes);
        QVERIFY(openLeague(testing::linemenLeague()));
        edit({17, kStarters, true, kSpeed});
        apply(QStringLiteral("35"), QStringLiteral("90"));
        const auto values = listedValues(3);
        const auto original = testing::readBytes(m_playerFile);
        // The same for both answers. Yes does not lead to a write either, since the journal cannot
        // be created in this folder.
        const testing::Bytes expected = original;
        const fs::path dir = m_dir->path();
        const fs::path file = m_playerFile;
        const auto read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
        const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        // On a folder the execute bits allow reaching the files inside it. Without them the player
        // file could not be opened at all, and the test would meet another error than the one it
        // is after.
        const auto enter = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        fs::permissions(file, read | write);
        // The file can be written but the folder takes no new entries, so overwriting would work
        // while a backup or a journal beside the file cannot be created.
        fs::permissions(dir, read | enter);
        m_saveAnswer = [](TfSave& s) {
            s.SaveGrp->button(0)->click();
            s.bSave->click();
            return s.result();
        };
        // Answers the yes-or-no question. The text is not examined here; it is compared in full
        // below, from the recorded questions.
        scripted().onQuestion = [yes](const QString&) { return yes; };
        const QString question = QStringLiteral("No backup can be made of\n") +
                                 QDir::toNativeSeparators(QFile::decodeName(file.string().c_str())) +
                                 QStringLiteral("\n(Permission denied). Save without a backup?");

        const bool held = unprivileged([&] {
            mainWindow()->curve()->bSave->click();
            // Yes ends in one error about the journal and no message. No ends in the message
            // "Cancelled" and no error. In both cases exactly one question was asked.
            bool ok = scripted().questions == QStringList{question} &&
                      (yes ? scripted().errors.size() == 1 && scripted().errors.front().contains(QStringLiteral("journal")) &&
                                 scripted().messages.isEmpty()
                           : scripted().errors.isEmpty() && scripted().messages == QStringList{QStringLiteral("Cancelled")});
            // Only a single bool leaves the check, so the details are printed here while they are
            // still at hand.
            if (!ok)
                qWarning("asked %s; told %s; errors %s", qPrintable(scripted().questions.join('|')),
                         qPrintable(scripted().messages.join('|')), qPrintable(scripted().errors.join('|')));
            const bool bytes = testing::readBytes(file) == expected;
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
            // A directory is read in no particular order, so the names are sorted before they are
            // compared with the four files of the league. An extra name would be a leftover of the
            // save.
            std::sort(names.begin(), names.end());
            const bool nothingBeside =
                names == std::vector<std::string>{"LEAGUE.LGE", "LEAGUE.PYC", "LEAGUE.PYF", "LEAGUE.PYR"};
            const bool memory = int(db(103).Actual[kSpeed]) == fixturePlayer(103).Actual[kSpeed];
            ok = ok && bytes && nothingBeside && memory;
            // The choice was for that save: the next one tries a backup and asks again.
            mainWindow()->curve()->bSave->click();
            // Two questions in total mean that the first answer was not remembered for the second
            // save.
            return ok && scripted().questions.size() == 2 && testing::readBytes(file) == expected &&
                   mainWindow()->curve()->isVisible();
        });
        QVERIFY(held);
        QVERIFY(testing::readBytes(m_playerFile) == expected);
    }
#endif
};

// Provides main() with a QApplication and runs each test slot, once per data row where there are
// rows, with init() before and cleanup() after. The moc output is included below because the class
// is defined in this source file and not in a header.
QTEST_MAIN(TestCurve)
#include "tst_curve.moc"
