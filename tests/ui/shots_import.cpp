// trivane-import-shots DIR [--dark]: grabs the import's preview window with
// 5 and with 13,000 changes (of a demo league's players) into DIR/*.png,
// offscreen. The scale is the caller's, through QT_SCALE_FACTOR.

#include "interchange/PlayerSheet.h"
#include "tests/ui/DarkPalette.h"
#include "tests/ui/ImportSheets.h"
#include "tests/ui/ShotSupport.h"
#include "ui/dialogs/ImportPreview.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <sstream>

using namespace trivane;

namespace {

// The export of the players with the actual SP of the first `changes`
// players (whose SP is above 0) one lower: as many changes, none raising a potential.
std::string sheetChanging(const ui::SheetPlayers& players, std::size_t changes)
{
    std::ostringstream text;
    interchange::CsvWriter csv(text, interchange::CsvCells::Guarded);
    interchange::writePlayerSheetHeader(csv);
    std::size_t made = 0;
    for (auto [id, entry] : players.entries) {
        std::uint8_t& speed = entry.Player.Actual[kSpeed];
        if (made < changes && speed > 0) {
            --speed;
            ++made;
        }
        interchange::writePlayerSheetRow(csv, players.teams, entry);
    }
    csv.finish();
    return text.str();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty() || args.size() > 2 || (args.size() == 2 && args[1] != QStringLiteral("--dark"))) {
        std::fprintf(stderr, "usage: trivane-import-shots DIR [--dark]\n");
        return 2;
    }
    if (args.size() == 2) QApplication::setPalette(ui::darkPalette());
    const ui::SheetPlayers players(testing::makeDemoLeague(16000));
    bool ok = true;
    for (const std::size_t changes : {std::size_t{5}, std::size_t{13000}}) {
        const interchange::SheetImport sheet = players.read(sheetChanging(players, changes));
        ui::TfImportPreview preview(nullptr, sheet, players.lookup());
        preview.show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ok = ui::saveShot(preview, args[0], changes == 5 ? "import_preview_5" : "import_preview_13000") && ok;
    }
    return ok ? 0 : 1;
}
