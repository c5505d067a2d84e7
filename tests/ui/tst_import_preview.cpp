// The import's preview window: one row per changed rating with the player's
// name, number and position, the counts, sorting by a header click, and
// Apply and Cancel.

#include "tests/ui/ImportSheets.h"
#include "tests/ui/ListClicks.h"
#include "testing/TestLeagues.h"
#include "ui/dialogs/ImportPreview.h"
#include "ui/list/TEnhListView.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

using trivane::interchange::SheetImport;
using trivane::ui::clickHeader;
using trivane::ui::SheetPlayers;
using trivane::ui::TfImportPreview;

namespace {

// Reads the list's store from the first row to the last in its present order, so after a header
// click the result shows the sorting.
std::vector<std::string> columnOf(const TfImportPreview& preview, int column)
{
    std::vector<std::string> cells;
    const auto& rows = preview.lvChanges->store();
    for (int r = 0; r < rows.rowCount(); ++r) cells.push_back(rows.cell(r, column));
    return cells;
}

} // namespace

// The tests build a sheet as CSV text, have SheetPlayers read it against the linemen league, and
// hand the result to the preview. They then compare whole columns, so a missing, extra or
// misplaced row fails as well as a wrong cell.
class TestImportPreview : public QObject {
    Q_OBJECT

private slots:
    void listsEveryChangeWithItsPlayerAndCounts();
    void marksEveryRaisedPotentialWithTheValueAsked();
    void aHeaderClickSortsByTheNumbersAsNumbers();
    void applyAcceptsAndCancelRejects();
};

// Covers a sheet with plain changes, one potential that follows its actual rating, and one cell of
// a column that is not imported.
void TestImportPreview::listsEveryChangeWithItsPlayerAndCounts()
{
    const SheetPlayers players(trivane::testing::linemenLeague());
    // Abe Cole (100, C): SP 80 -> 95, which raises his SP potential 85 -> 95;
    // Al Adams (101, G): AC potential 57 -> 60; his number is ignored.
    const SheetImport sheet =
        players.read("id,number,actual_SP,potential_AC\r\n100,0,95,63\r\n101,7,80,60\r\n");
    // Two changes are asked for and one follows from them. Abe's 63 and Al's 80 equal what the
    // league holds and count for nothing.
    QCOMPARE(sheet.changes.size(), std::size_t{3});

    TfImportPreview preview(nullptr, sheet, players.lookup());
    QCOMPARE(preview.lvChanges->rowCount(), 3);
    QCOMPARE(columnOf(preview, TfImportPreview::kName), (std::vector<std::string>{"Abe Cole", "Abe Cole", "Al Adams"}));
    QCOMPARE(columnOf(preview, TfImportPreview::kNumber), (std::vector<std::string>{"0", "0", "1"}));
    QCOMPARE(columnOf(preview, TfImportPreview::kPosition), (std::vector<std::string>{"C", "C", "G"}));
    QCOMPARE(columnOf(preview, TfImportPreview::kRating), (std::vector<std::string>{"SP", "SP", "AC"}));
    QCOMPARE(columnOf(preview, TfImportPreview::kSet),
             (std::vector<std::string>{"Actual", "Potential", "Potential"}));
    QCOMPARE(columnOf(preview, TfImportPreview::kOld), (std::vector<std::string>{"80", "85", "57"}));
    QCOMPARE(columnOf(preview, TfImportPreview::kNew), (std::vector<std::string>{"95", "95", "60"}));
    // Abe's number 0 is the one he has, while Al's 7 differs from his 1, so one changed cell is
    // ignored. The three ratings belong to two players, since Abe has two of them.
    QCOMPARE(preview.lCounts->text(),
             QStringLiteral("3 ratings of 2 players change. 1 changed cell of other columns is ignored: only "
                            "ratings are imported."));
}

// Covers potentials that the sheet puts below the actual rating, including one that ends where it
// began.
void TestImportPreview::marksEveryRaisedPotentialWithTheValueAsked()
{
    const SheetPlayers players(trivane::testing::linemenLeague());
    // Abe Cole (100): SP 80, potential 85 asked 70, which changes it to 80.
    // Al Adams (101): AC 50, potential 57; the actual asked 60 and the
    // potential 59, kept at 60. Zed Ames (102): SP 80, potential 85 and the
    // actual raised to 85 with the potential asked 84: kept at 85, no change.
    const SheetImport sheet = players.read("id,actual_SP,potential_SP,actual_AC,potential_AC\r\n"
                                           "100,80,70,56,63\r\n101,80,85,60,59\r\n102,85,84,64,69\r\n");
    // One for each player: 70 below 80, 59 below 60 and 84 below 85.
    QCOMPARE(sheet.raised.size(), std::size_t{3});
    TfImportPreview preview(nullptr, sheet, players.lookup());
    QCOMPARE(columnOf(preview, TfImportPreview::kName),
             (std::vector<std::string>{"Abe Cole", "Al Adams", "Al Adams", "Zed Ames", "Zed Ames"}));
    QCOMPARE(columnOf(preview, TfImportPreview::kRating), (std::vector<std::string>{"SP", "AC", "AC", "SP", "SP"}));
    QCOMPARE(columnOf(preview, TfImportPreview::kSet),
             (std::vector<std::string>{"Potential", "Actual", "Potential", "Actual", "Potential"}));
    // The last row goes from 85 to 85. It changes nothing and is listed only to carry its note.
    QCOMPARE(columnOf(preview, TfImportPreview::kOld), (std::vector<std::string>{"85", "50", "57", "80", "85"}));
    QCOMPARE(columnOf(preview, TfImportPreview::kNew), (std::vector<std::string>{"80", "60", "60", "85", "85"}));
    // Only raised potentials have a note; the rows of actual ratings leave it empty.
    QCOMPARE(columnOf(preview, TfImportPreview::kNote),
             (std::vector<std::string>{"raised from 70", "", "raised from 59", "", "raised from 84"}));
    // Five rows but four changed ratings, because Zed's potential stays at 85. All three raised
    // potentials are counted, his among them.
    QCOMPARE(preview.lCounts->text(),
             QStringLiteral("4 ratings of 3 players change. 3 potentials in the sheet are below their actual "
                            "ratings and are raised to them: a potential is never below its actual rating. The Note "
                            "column tells each one's value in the sheet."));
    QVERIFY(preview.bApply->isEnabled());
}

// The values differ in their number of digits, so sorting as text would give another order: 40,
// 50, 7.
void TestImportPreview::aHeaderClickSortsByTheNumbersAsNumbers()
{
    const SheetPlayers players(trivane::testing::linemenLeague());
    const SheetImport sheet = players.read("id,actual_HA\r\n100,40\r\n101,7\r\n102,50\r\n");
    TfImportPreview preview(nullptr, sheet, players.lookup());
    preview.show();
    // The header is clicked in a window that is on screen, so the test waits until it is.
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    clickHeader(*preview.lvChanges, TfImportPreview::kNew);
    QCOMPARE(columnOf(preview, TfImportPreview::kNew), (std::vector<std::string>{"7", "40", "50"}));
    // A second click on the same header turns the order round.
    clickHeader(*preview.lvChanges, TfImportPreview::kNew);
    QCOMPARE(columnOf(preview, TfImportPreview::kNew), (std::vector<std::string>{"50", "40", "7"}));
    // The list stands at 50, 40, 7 here, which puts Zed Ames on top. Abe Cole can come first only
    // if this click sorts by name, upwards again for a newly chosen column.
    clickHeader(*preview.lvChanges, TfImportPreview::kName);
    QCOMPARE(columnOf(preview, TfImportPreview::kName).front(), std::string("Abe Cole"));
}

// Also covers the sheet with no changes, where Apply must be disabled.
void TestImportPreview::applyAcceptsAndCancelRejects()
{
    const SheetPlayers players(trivane::testing::linemenLeague());
    const SheetImport sheet = players.read("id,actual_HA\r\n100,40\r\n");
    // A new preview for each button, so the result of one cannot pass for that of the other.
    for (const bool apply : {true, false}) {
        TfImportPreview preview(nullptr, sheet, players.lookup());
        // show() does not block as exec() would, so the test can click and read the result
        // straight away.
        preview.show();
        (apply ? preview.bApply : preview.bCancel)->click();
        QCOMPARE(preview.result(), apply ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }
    // A sheet that changes nothing has nothing to apply.
    TfImportPreview empty(nullptr, players.read("id,actual_HA\r\n"), players.lookup());
    // The sheet has a header line and no players, so it gives an empty list of changes and not an
    // error.
    QVERIFY(!empty.bApply->isEnabled());
    QCOMPARE(empty.lCounts->text(), QStringLiteral("0 ratings of 0 players change."));
}

QTEST_MAIN(TestImportPreview)
#include "tst_import_preview.moc"
