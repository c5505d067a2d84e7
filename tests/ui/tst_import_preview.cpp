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

std::vector<std::string> columnOf(const TfImportPreview& preview, int column)
{
    std::vector<std::string> cells;
    const auto& rows = preview.lvChanges->store();
    for (int r = 0; r < rows.rowCount(); ++r) cells.push_back(rows.cell(r, column));
    return cells;
}

} // namespace

class TestImportPreview : public QObject {
    Q_OBJECT

private slots:
    void listsEveryChangeWithItsPlayerAndCounts();
    void aHeaderClickSortsByTheNumbersAsNumbers();
    void applyAcceptsAndCancelRejects();
};

void TestImportPreview::listsEveryChangeWithItsPlayerAndCounts()
{
    const SheetPlayers players(trivane::testing::linemenLeague());
    // Abe Cole (100, C): SP 80 -> 95, which raises his SP potential 85 -> 95;
    // Al Adams (101, G): AC potential 57 -> 60; his number is ignored.
    const SheetImport sheet =
        players.read("id,number,actual_SP,potential_AC\r\n100,0,95,63\r\n101,7,80,60\r\n");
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
    QCOMPARE(preview.lCounts->text(),
             QStringLiteral("3 ratings of 2 players change. 1 changed cell of other columns is ignored: only "
                            "ratings are imported."));
}

void TestImportPreview::aHeaderClickSortsByTheNumbersAsNumbers()
{
    const SheetPlayers players(trivane::testing::linemenLeague());
    const SheetImport sheet = players.read("id,actual_HA\r\n100,40\r\n101,7\r\n102,50\r\n");
    TfImportPreview preview(nullptr, sheet, players.lookup());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    clickHeader(*preview.lvChanges, TfImportPreview::kNew);
    QCOMPARE(columnOf(preview, TfImportPreview::kNew), (std::vector<std::string>{"7", "40", "50"}));
    clickHeader(*preview.lvChanges, TfImportPreview::kNew);
    QCOMPARE(columnOf(preview, TfImportPreview::kNew), (std::vector<std::string>{"50", "40", "7"}));
    clickHeader(*preview.lvChanges, TfImportPreview::kName);
    QCOMPARE(columnOf(preview, TfImportPreview::kName).front(), std::string("Abe Cole"));
}

void TestImportPreview::applyAcceptsAndCancelRejects()
{
    const SheetPlayers players(trivane::testing::linemenLeague());
    const SheetImport sheet = players.read("id,actual_HA\r\n100,40\r\n");
    for (const bool apply : {true, false}) {
        TfImportPreview preview(nullptr, sheet, players.lookup());
        preview.show();
        (apply ? preview.bApply : preview.bCancel)->click();
        QCOMPARE(preview.result(), apply ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }
    // A sheet that changes nothing has nothing to apply.
    TfImportPreview empty(nullptr, players.read("id,actual_HA\r\n"), players.lookup());
    QVERIFY(!empty.bApply->isEnabled());
    QCOMPARE(empty.lCounts->text(), QStringLiteral("0 ratings of 0 players change."));
}

QTEST_MAIN(TestImportPreview)
#include "tst_import_preview.moc"
