// trivane-import-shots DIR [--dark]: grabs the import's preview window with
// 5 and with 13,000 changes (of a demo league's players) into DIR/*.png,
// offscreen. The scale is the caller's, through QT_SCALE_FACTOR.

#include "interchange/PlayerSheet.h"
#include "tests/ui/ImportSheets.h"
#include "tests/ui/ShotSupport.h"
#include "ui/Appearance.h"
#include "ui/dialogs/ImportPreview.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <sstream>

using namespace trivane;

namespace {

// The export of the players with the actual SP of the first `changes`
// players (whose SP is above 0) one lower: as many changes, none raising a
// potential; then the SP potential of the next `raised` players asked 5
// below their actual, which raises it.
std::string sheetChanging(const ui::SheetPlayers& players, std::size_t changes, std::size_t raised = 0)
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
        } else if (made < changes + raised && speed >= 5) {
            entry.Player.Potential[kSpeed] = static_cast<std::uint8_t>(speed - 5);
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
    if (args.size() == 2) ui::useDarkAppearance();
    const ui::SheetPlayers players(testing::makeDemoLeague(16000));
    bool ok = true;
    const struct {
        std::size_t changes;
        std::size_t raised;
        const char* name;
    } shots[] = {{5, 0, "import_preview_5"}, {13000, 0, "import_preview_13000"}, {3, 3, "import_preview_raised"}};
    for (const auto& shot : shots) {
        const interchange::SheetImport sheet = players.read(sheetChanging(players, shot.changes, shot.raised));
        ui::TfImportPreview preview(nullptr, sheet, players.lookup());
        preview.show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ok = ui::saveShot(preview, args[0], shot.name) && ok;
    }
    return ok ? 0 : 1;
}
