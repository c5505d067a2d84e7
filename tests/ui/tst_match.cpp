// The Match curve in the windows: Like in the Apply Curve dialog, the Match
// column and its tooltip, the chart's fifth series, the Save dialog's Match
// item, a Match save, and Save recipe... with Match run again from the main
// window; every reference refused leaves Like at none and each file as it was.

#include "interchange/RecipeJson.h"
#include "league/Tleague.h"
#include "logic/CurveHistogram.h"
#include "logic/CurveSession.h"
#include "testing/FolderFiles.h"
#include "testing/LeagueFixture.h"
#include "testing/SaveTesting.h"
#include "testing/TempDir.h"
#include "testing/TestLeagues.h"
#include "tests/ui/ScopedPrompts.h"
#include "tests/ui/TestRun.h"
#include "ui/chart/CurveChart.h"
#include "ui/dialogs/CurveForm.h"
#include "ui/dialogs/EditDialog.h"
#include "ui/dialogs/SaveCurve.h"
#include "ui/list/TEnhListView.h"
#include "ui/main/Main.h"
#include "ui/widgets/RadioGroupBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace trivane;
using namespace trivane::ui;
namespace fs = std::filesystem;

namespace {

constexpr int kMatchItem = static_cast<int>(logic::CurveKind::Match);

QString fromPath(const fs::path& path) { return QFile::decodeName(path.string().c_str()); }

// The rows of the rostered linemen by speed, and their Match values from
// the reference league: ranks 0, 2, 3, 4, 6 and 7 of its eight.
const std::vector<std::int64_t> kOrder{103, 100, 110, 102, 101, 104};
const std::vector<int> kMatchOfOther{95, 88, 77, 62, 40, 33};
// From the backup (this league's six at speeds 20 .. 25 in id order): 25 down to 20.
const std::vector<int> kMatchOfBackup{25, 24, 23, 22, 21, 20};

std::vector<std::int64_t> listedIds(const TEnhListView& list)
{
    std::vector<std::int64_t> ids;
    for (int i = 0; i < list.rowCount(); ++i) ids.push_back(list.store().data(i));
    return ids;
}

} // namespace

class TestMatch : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScopedPrompts> m_prompts;
    std::unique_ptr<testing::TempDir> m_dir;
    testing::LeagueFixture m_fx = testing::linemenLeague();
    fs::path m_pyr;
    fs::path m_backup; // LEAGUE.PYR.20270101-120000.bak beside the league
    fs::path m_other;  // other/OTHER.LGE
    bool m_college = false; // the Options dialog's choice: rookies instead of starters
    std::function<int(TfSave&)> m_saveAnswer;

    ScriptedPrompts& scripted() { return m_prompts->scripted; }
    TfCurve& curve() { return *mainWindow()->curve(); }

    void edit() { mainWindow()->bEditClick(mainWindow()->bEdit); }

    void apply()
    {
        curve().eMin->setText(QStringLiteral("35"));
        curve().eMax->setText(QStringLiteral("90"));
        curve().bApply->click();
    }

    // Like's item `index`, chosen as the user chooses it.
    void like(int index)
    {
        curve().cbLike->setCurrentIndex(index);
        emit curve().cbLike->activated(index);
    }
    int likeItem(const QString& text) const { return mainWindow()->curve()->cbLike->findText(text); }
    // "Another league or backup...", answered with `path` (nothing: Cancel).
    void likeFile(const std::optional<fs::path>& path)
    {
        if (path) scripted().nextFileName = fromPath(*path);
        like(curve().cbLike->count() - 1);
    }

    std::vector<int> matchColumn() const
    {
        std::vector<int> values;
        const TEnhListView& list = *mainWindow()->curve()->lvCurve;
        for (int i = 0; i < list.rowCount(); ++i) values.push_back(std::stoi(list.store().cell(i, logic::kMatchColumn)));
        return values;
    }

    // The player file the fixture's encoder renders with the rows' speeds.
    testing::Bytes savedFile(const std::vector<int>& speeds) const
    {
        testing::LeagueFixture fx = m_fx;
        for (std::size_t i = 0; i < kOrder.size(); ++i) {
            TPlayer& p = fx.players[static_cast<std::size_t>(kOrder[i] - 100)];
            p.Actual[kSpeed] = static_cast<std::uint8_t>(speeds[i]);
            p.Potential[kSpeed] = std::max(p.Potential[kSpeed], p.Actual[kSpeed]);
        }
        return fx.playerFileBytes();
    }

private slots:
    void init()
    {
        m_prompts = std::make_unique<ScopedPrompts>();
        m_dir = std::make_unique<testing::TempDir>();
        m_college = false;
        m_saveAnswer = nullptr;
        const fs::path lge = m_fx.writeTo(m_dir->path());
        m_pyr = m_dir->path() / "LEAGUE.PYR";
        m_backup = m_dir->path() / "LEAGUE.PYR.20270101-120000.bak";
        testing::LeagueFixture backedUp = m_fx;
        std::uint8_t speed = 20;
        for (const std::uint16_t id : std::vector<std::uint16_t>{100, 101, 102, 103, 104, 110})
            backedUp.players[static_cast<std::size_t>(id - 100)].Actual[kSpeed] = speed++;
        testing::writeBytes(m_backup, backedUp.playerFileBytes());
        fs::create_directory(m_dir->path() / "other");
        m_other = testing::linemenLeagueElsewhere().writeTo(m_dir->path() / "other", "OTHER");

        scripted().onModal = [this](QDialog& dialog) -> int {
            dialog.show();
            int result = QDialog::Rejected;
            if (auto* e = qobject_cast<TfEdit*>(&dialog)) {
                e->PosGrp->button(17)->click();
                // The boxes as this test wants them, whatever the last choice left.
                for (const auto& [box, on] : {std::pair{e->cbStart, !m_college}, std::pair{e->cbFree, false},
                                              std::pair{e->cbRook, m_college}})
                    if (box->isChecked() != on) box->click();
                e->RatGrp->button(kSpeed - 1)->click();
                e->bNext->click();
                result = e->result();
            } else if (auto* s = qobject_cast<TfSave*>(&dialog)) {
                if (m_saveAnswer) result = m_saveAnswer(*s);
            }
            dialog.hide();
            return result;
        };
        startRun();
        mainWindow()->show();
        mainWindow()->openLeagueFile(fromPath(lge));
        QVERIFY(mainWindow()->league() != nullptr);
    }

    void cleanup()
    {
        endRun();
        m_dir.reset();
        m_prompts.reset();
    }

    void matchWaitsForALikeAndAnApply()
    {
        edit();
        TfCurve& c = curve();
        TfSave& save = *mainWindow()->saveDialog();
        QCOMPARE(listedIds(*c.lvCurve), kOrder);
        QCOMPARE(c.lvCurve->column(logic::kMatchColumn).caption, QStringLiteral("Match"));
        // Like offers none (chosen), this league's backup and any other file.
        QCOMPARE(c.cbLike->currentText(), QStringLiteral("none"));
        QVERIFY(likeItem(QStringLiteral("Backup of 2027-01-01 12:00:00")) > 0);
        QCOMPARE(c.cbLike->itemText(c.cbLike->count() - 1), QStringLiteral("Another league or backup..."));
        QVERIFY(c.lvCurve->columnToolTip(logic::kMatchColumn).contains(QStringLiteral("Min and Max do not bound it")));

        // Without a reference, Apply leaves Match empty and the Save dialog does not offer it.
        apply();
        QCOMPARE(c.lvCurve->store().cellAt(0, logic::kMatchColumn).kind(), logic::ListCell::Kind::Absent);
        QVERIFY(!save.SaveGrp->button(kMatchItem)->isEnabled());
        QVERIFY2(save.SaveGrp->button(kMatchItem)->toolTip().contains(QStringLiteral("Like")),
                 qPrintable(save.SaveGrp->button(kMatchItem)->toolTip()));
        QVERIFY(!c.chartCurve->histogram().matched);
        // Its legend entry picks nothing while there is nothing to save.
        const auto highlighted = c.chartCurve->highlighted();
        QTest::mouseClick(c.chartCurve, Qt::LeftButton, Qt::NoModifier,
                          c.chartCurve->legendRect(logic::CurveKind::Match).center());
        QCOMPARE(c.chartCurve->highlighted(), highlighted);
        QVERIFY(save.SaveGrp->itemIndex() != kMatchItem);

        // Another league: Match waits for the next Apply, then takes its values by rank.
        likeFile(m_other);
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
        QCOMPARE(c.cbLike->currentText(), QStringLiteral("OTHER.LGE"));
        QCOMPARE(c.lvCurve->store().cellAt(0, logic::kMatchColumn).kind(), logic::ListCell::Kind::Absent);
        QVERIFY(!save.SaveGrp->button(kMatchItem)->isEnabled());
        QVERIFY(save.SaveGrp->button(kMatchItem)->toolTip().contains(QStringLiteral("Apply")));
        apply();
        QCOMPARE(matchColumn(), kMatchOfOther);
        QVERIFY(save.SaveGrp->button(kMatchItem)->isEnabled());
        QVERIFY2(c.lvCurve->columnToolTip(logic::kMatchColumn).contains(QStringLiteral("8 players of OTHER.LGE")),
                 qPrintable(c.lvCurve->columnToolTip(logic::kMatchColumn)));
        // Min and Max do not bound it.
        c.eMin->setText(QStringLiteral("60"));
        c.eMax->setText(QStringLiteral("70"));
        c.bApply->click();
        QCOMPARE(matchColumn(), kMatchOfOther);
        // The chart's fifth series counts the column.
        QVERIFY(c.chartCurve->histogram().matched);
        logic::Histogram counts{};
        for (const int v : kMatchOfOther) ++counts[static_cast<std::size_t>(v)];
        QCOMPARE(c.chartCurve->histogram().of(logic::CurveKind::Match), counts);
        QTest::mouseClick(c.chartCurve, Qt::LeftButton, Qt::NoModifier,
                          c.chartCurve->legendRect(logic::CurveKind::Match).center());
        QCOMPARE(c.chartCurve->highlighted(), std::optional(logic::CurveKind::Match));
        QCOMPARE(save.SaveGrp->itemIndex(), kMatchItem); // Save then writes Match

        // The backup instead: the column empties until Apply fills it from there.
        like(likeItem(QStringLiteral("Backup of 2027-01-01 12:00:00")));
        QCOMPARE(c.lvCurve->store().cellAt(0, logic::kMatchColumn).kind(), logic::ListCell::Kind::Absent);
        QVERIFY(!c.chartCurve->histogram().matched);
        QVERIFY(!save.SaveGrp->button(kMatchItem)->isEnabled());
        apply();
        QCOMPARE(matchColumn(), kMatchOfBackup);
        // And none again: nothing to match.
        like(likeItem(QStringLiteral("none")));
        apply();
        QCOMPARE(c.lvCurve->store().cellAt(0, logic::kMatchColumn).kind(), logic::ListCell::Kind::Absent);
        QVERIFY(!save.SaveGrp->button(kMatchItem)->isEnabled());
    }

    void aMatchSaveWritesTheReferencesValuesByRank()
    {
        edit();
        likeFile(m_other);
        apply();
        m_saveAnswer = [](TfSave& s) {
            s.SaveGrp->button(kMatchItem)->click();
            s.bSave->click();
            return s.result();
        };
        curve().bSave->click();
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
        QCOMPARE(scripted().messages.value(0).section(u'\n', 0, 0), QStringLiteral("Saved"));
        QVERIFY(testing::readBytes(m_pyr) == savedFile(kMatchOfOther));
        // The save's own backup is one more Like offers; the one chosen stays chosen.
        QCOMPARE(testing::backupsIn(m_dir->path()).size(), std::size_t{2});
        int backups = 0;
        for (int i = 0; i < curve().cbLike->count(); ++i)
            backups += curve().cbLike->itemText(i).startsWith(QStringLiteral("Backup of ")) ? 1 : 0;
        QCOMPARE(backups, 2);
        QCOMPARE(curve().cbLike->currentText(), QStringLiteral("OTHER.LGE"));
    }

    void aRefusedReferenceLeavesLikeAtNoneAndChangesNothing_data()
    {
        QTest::addColumn<QString>("file"); // under the test's folder
        QTest::addColumn<bool>("college");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("not there") << "NONE.LGE" << false << "does not exist";
        QTest::newRow("a copy cut short") << "LEAGUE.PYR.20270101-130000.bak" << false << "it holds";
        QTest::newRow("the player file itself") << "LEAGUE.PYR" << false << "the player file itself";
        QTest::newRow("nobody of the selection") << "other/BARE.LGE" << true << "no players";
    }

    void aRefusedReferenceLeavesLikeAtNoneAndChangesNothing()
    {
        QFETCH(QString, file);
        QFETCH(bool, college);
        QFETCH(QString, fragment);
        testing::linemenLeagueElsewhere(false).writeTo(m_dir->path() / "other", "BARE");
        testing::Bytes cut = testing::readBytes(m_pyr);
        cut.resize(cut.size() - m_fx.recordSize());
        testing::writeBytes(m_dir->path() / "LEAGUE.PYR.20270101-130000.bak", cut);
        m_college = college;
        edit();
        // Chosen first: a refusal drops it too, rather than keep a reference the user turned from.
        like(likeItem(QStringLiteral("Backup of 2027-01-01 12:00:00")));
        QVERIFY(curve().session().hasMatchReference());
        const auto before = testing::filesUnder(m_dir->path());

        likeFile(m_dir->path() / file.toStdString());
        QCOMPARE(scripted().errors.size(), 1);
        QVERIFY2(scripted().errors[0].contains(QFileInfo(file).fileName()), qPrintable(scripted().errors[0]));
        QVERIFY2(scripted().errors[0].contains(fragment), qPrintable(scripted().errors[0]));
        QVERIFY2(scripted().errors[0].startsWith(QStringLiteral("Cannot match ")), qPrintable(scripted().errors[0]));
        QCOMPARE(curve().cbLike->currentText(), QStringLiteral("none"));
        QVERIFY(!curve().session().hasMatchReference());
        apply();
        QVERIFY(!mainWindow()->saveDialog()->SaveGrp->button(kMatchItem)->isEnabled());
        QCOMPARE(testing::differingFiles(before, testing::filesUnder(m_dir->path())), std::vector<std::string>{});
    }

    void likeIsKeptFromFillToFillAndReadAgain()
    {
        edit();
        likeFile(m_other);
        // The file dialog left with Cancel keeps what was chosen.
        likeFile(std::nullopt);
        QCOMPARE(curve().cbLike->currentText(), QStringLiteral("OTHER.LGE"));
        QCOMPARE(curve().session().matchReferenceCount(), std::size_t{8});
        curve().bCancel->click();

        // The next fill reads it again for the rows it lists.
        edit();
        QCOMPARE(curve().cbLike->currentText(), QStringLiteral("OTHER.LGE"));
        QCOMPARE(curve().session().matchReferenceCount(), std::size_t{8});
        apply();
        QCOMPARE(matchColumn(), kMatchOfOther);
        curve().bCancel->click();

        // One that has nobody of the next selection is said, and Like is none.
        fs::remove(m_other.parent_path() / "OTHER.PYC");
        m_college = true;
        edit();
        QCOMPARE(scripted().errors.size(), 1);
        QVERIFY2(scripted().errors[0].contains(QStringLiteral("no players")), qPrintable(scripted().errors[0]));
        QCOMPARE(curve().cbLike->currentText(), QStringLiteral("none"));
        QVERIFY(curve().likePath().empty());
    }

    void aLikeOfOneLeagueIsNotCarriedToTheNextLeague()
    {
        edit();
        likeFile(m_backup);
        QCOMPARE(curve().likePath(), m_backup);
        curve().bCancel->click();

        // The same league written elsewhere: the backup beside the first is no backup of it.
        fs::create_directory(m_dir->path() / "second");
        const fs::path second = m_fx.writeTo(m_dir->path() / "second");
        mainWindow()->openLeagueFile(fromPath(second));
        QVERIFY(mainWindow()->league() != nullptr);
        edit();
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
        QCOMPARE(curve().cbLike->currentText(), QStringLiteral("none"));
        QVERIFY(curve().likePath().empty());
    }

    void aSavedMatchRecipeRunsTwiceToTheSameFile()
    {
        edit();
        like(likeItem(QStringLiteral("Backup of 2027-01-01 12:00:00")));
        apply();
        const QString recipePath = fromPath(m_dir->path() / "season.json");
        scripted().nextSaveFileName = recipePath;
        m_saveAnswer = [](TfSave& s) {
            s.SaveGrp->button(kMatchItem)->click();
            s.bRecipe->click();
            s.bCancel->click();
            return s.result();
        };
        curve().bSave->click();
        QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
        QFile text(recipePath);
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QByteArray document = text.readAll();
        // Beside the recipe, so the reference is kept by its name alone.
        QVERIFY2(document.contains(R"("curve": "match")"), document.constData());
        QVERIFY2(document.contains(R"("like": "LEAGUE.PYR.20270101-120000.bak")"), document.constData());
        curve().bCancel->click();

        scripted().onQuestion = [](const QString&) { return true; };
        std::vector<testing::Bytes> runs;
        for (int run = 0; run < 2; ++run) {
            scripted().nextFileName = recipePath;
            mainWindow()->bRunRecipe->click();
            QVERIFY2(scripted().errors.isEmpty(), qPrintable(scripted().errors.join('\n')));
            runs.push_back(testing::readBytes(m_pyr));
        }
        QVERIFY2(scripted().questions.value(0).contains(QStringLiteral("match like LEAGUE.PYR.20270101-120000.bak")),
                 qPrintable(scripted().questions.value(0)));
        QVERIFY(runs[0] == savedFile(kMatchOfBackup));
        QVERIFY(runs[1] == runs[0]);

        // A recipe whose reference is gone is refused before it is asked about.
        fs::remove(m_backup);
        scripted().nextFileName = recipePath;
        const auto asked = scripted().questions.size();
        mainWindow()->bRunRecipe->click();
        QCOMPARE(scripted().questions.size(), asked);
        QCOMPARE(scripted().errors.size(), 1);
        QVERIFY2(scripted().errors[0].contains(QStringLiteral("Recipe step 1")), qPrintable(scripted().errors[0]));
        QVERIFY(testing::readBytes(m_pyr) == runs[1]);
    }
};

QTEST_MAIN(TestMatch)
#include "tst_match.moc"
