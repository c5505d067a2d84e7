/*
 * Shows what an import would change before anything is changed, and leaves the decision to the
 * dialog's result. The constructor does all the work: it writes the counts, sets up the list's
 * columns and sort order, and then adds the rows, one for a change and one for a raised potential
 * that no change covers. Player names, numbers and positions come from the lookup it is handed,
 * since the sheet's changes carry ids. Neither the sheet nor the lookup is kept after
 * construction, so the caller applies the changes from its own copy once the dialog is accepted.
 */
#include "ui/dialogs/ImportPreview.h"

#include "ui/widgets/FormLayout.h"
#include "ui/list/TEnhListView.h"
#include "logic/ListUpdateBracket.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace trivane::ui {

namespace {

// "N ratings of M players change.", and how many cells of other columns are ignored.
QString countsText(const interchange::SheetImport& sheet)
{
    // Counts are written the user's way, with the locale's group separators. The casts pick one
    // toString overload whatever type size_t is.
    const QLocale locale;
    QString counts = QStringLiteral("%1 %2 of %3 %4 change.")
                         .arg(locale.toString(static_cast<qulonglong>(sheet.changes.size())),
                              sheet.changes.size() == 1 ? QStringLiteral("rating") : QStringLiteral("ratings"),
                              locale.toString(static_cast<qulonglong>(sheet.players.size())),
                              sheet.players.size() == 1 ? QStringLiteral("player") : QStringLiteral("players"));
    if (!sheet.ignored.empty())
        counts += QStringLiteral(" %1 changed %2 of other columns %3 ignored: only ratings are imported.")
                      .arg(locale.toString(static_cast<qulonglong>(sheet.ignored.size())),
                           sheet.ignored.size() == 1 ? QStringLiteral("cell") : QStringLiteral("cells"),
                           sheet.ignored.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    // raisedText begins with the space it is given, so the sentences join up. The hint at the Note
    // column is added just when some row has a note.
    if (!sheet.raised.empty())
        counts += TfImportPreview::raisedText(sheet, QStringLiteral(" ")) +
                  QStringLiteral(" The Note column tells each one's value in the sheet.");
    return counts;
}

// The list's columns, each as wide as its widest cell or its caption; the names take the rest.
void addColumns(TEnhListView& list)
{
    // Caption and sample text for each column, in the order of the Column enum; addRow below fills
    // its cells in this order too, so the three change together.
    const std::vector<std::pair<QString, QString>> columns{
        {QStringLiteral("Name"), QStringLiteral("Christian Vanderhoffman")},
        {QStringLiteral("#"), QStringLiteral("99")},
        {QStringLiteral("Pos"), QStringLiteral("QB")},
        {QStringLiteral("Rating"), QStringLiteral("SP")},
        {QStringLiteral("Set"), QStringLiteral("Potential ")}, // the delegate's padding takes a little more
        {QStringLiteral("Old"), QStringLiteral("99")},
        {QStringLiteral("New"), QStringLiteral("99")},
        {QStringLiteral("Note"), QStringLiteral("raised from 99 ")}, // as "Potential " above
    };
    // The 40 is a starting width, replaced for each column in the loop below once the list can
    // measure the texts.
    for (const auto& [caption, widest] : columns) list.addColumn(caption, 40);
    list.setReadOnly(true);
    list.setGridLines(true);
    list.setHeaderClickSorts(true);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setVisibleRowsHint(14);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
        list.setColumnWidthTo(c, std::max(list.cellWidthFor(columns[static_cast<std::size_t>(c)].second),
                                          list.headerWidthFor(columns[static_cast<std::size_t>(c)].first)));
    list.setStretchColumn(TfImportPreview::kName);
}

// The value the sheet asked for, not the one kept: an asked 62 gives "raised from 62".
std::string raisedNote(const interchange::RaisedPotential& raised)
{
    return "raised from " + std::to_string(raised.asked);
}

// A row a change, its data the change's place in the sheet; then a row for
// each raised potential that changes nothing, its data past the changes'.
void addChanges(logic::ListRowStore& rows, const interchange::SheetImport& sheet,
                const interchange::PlayerLookup& players)
{
    // The named object lives to the end of the function, so every row below is added within its
    // scope.
    const logic::ListUpdateBracket bracket(rows);
    std::uint16_t lastId = 0;
    std::optional<TPlayerDB> entry;
    const auto addRow = [&](std::uint16_t id, int ratingIndex, bool potential, int oldValue, int newValue,
                            std::string note, std::size_t place) {
        // Changes of one player that follow each other share a single lookup. The test for an
        // empty entry makes the first row look up even when its id is 0, the starting value, and
        // asks again after a lookup that found nobody.
        if (id != lastId || !entry) {
            lastId = id;
            entry = players(id);
        }
        // A player the lookup does not find still gets a row, with name, number and position
        // blank, so no change is hidden from the user.
        const std::string name = entry ? entry->Player.Name : std::string();
        rows.addRow(name,
                    {entry ? std::to_string(entry->Number) : std::string(),
                     entry ? std::string(positionShortName(entry->Player.Position)) : std::string(),
                     std::string(ratingShortName(ratingIndex)), potential ? "Potential" : "Actual",
                     std::to_string(oldValue), std::to_string(newValue), std::move(note)},
                    static_cast<std::int64_t>(place));
    };
    // The raised potentials by player and rating, each marked once its change's row has it.
    std::map<std::pair<std::uint16_t, int>, std::pair<const interchange::RaisedPotential*, bool>> raised;
    // The pointers lead into sheet.raised, which stays unchanged throughout. The flag turns true
    // when a change's row has taken the note.
    for (const interchange::RaisedPotential& r : sheet.raised) raised[{r.id, r.ratingIndex}] = {&r, false};
    for (std::size_t i = 0; i < sheet.changes.size(); ++i) {
        const interchange::SheetChange& change = sheet.changes[i];
        std::string note;
        // An actual rating can change for the same player and rating; the note belongs to the
        // potential alone.
        if (change.potential) {
            if (const auto found = raised.find({change.id, change.ratingIndex}); found != raised.end()) {
                note = raisedNote(*found->second.first);
                found->second.second = true;
            }
        }
        addRow(change.id, change.ratingIndex, change.potential, change.oldValue, change.newValue, std::move(note), i);
    }
    // Say the actual is 80 and the sheet asks for a potential of 70, which is kept at 80. If the
    // file held 85, a change row reads 85 to 80 with "raised from 70"; if it already held 80,
    // there is no change and the row added here reads 80 to 80 with the same note. With 5 changes,
    // whose row data run from 0 to 4, the first such row gets 5, so a number below the count of
    // changes is an index into them.
    std::size_t place = sheet.changes.size();
    for (const interchange::RaisedPotential& r : sheet.raised)
        if (!raised.at({r.id, r.ratingIndex}).second)
            addRow(r.id, r.ratingIndex, true, r.kept, r.kept, raisedNote(r), place++);
}

} // namespace

// When nothing is raised, `before` is dropped as well, so a caller can append the result without a
// test of its own.
QString TfImportPreview::raisedText(const interchange::SheetImport& sheet, const QString& before)
{
    if (sheet.raised.empty()) return {};
    const QString count = QLocale().toString(static_cast<qulonglong>(sheet.raised.size()));
    if (sheet.raised.size() == 1)
        return before + QStringLiteral("%1 potential in the sheet is below its actual rating and is raised to it: a "
                                       "potential is never below its actual rating.")
                            .arg(count);
    return before + QStringLiteral("%1 potentials in the sheet are below their actual ratings and are raised to them: "
                                   "a potential is never below its actual rating.")
                        .arg(count);
}

TfImportPreview::TfImportPreview(QWidget* parent, const interchange::SheetImport& sheet,
                                 const interchange::PlayerLookup& players)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fImportPreview"));
    setWindowTitle(QStringLiteral("Import"));
    setFont(defaultFormFont(11));
    setSizeGripEnabled(true);

    lCounts = new QLabel(this);
    lCounts->setObjectName(QStringLiteral("lCounts"));
    lCounts->setWordWrap(true);
    lCounts->setText(countsText(sheet));

    lvChanges = new TEnhListView(this);
    lvChanges->setObjectName(QStringLiteral("lvChanges"));
    lvChanges->setAccessibleName(QStringLiteral("Changes"));
    addColumns(*lvChanges);
    // By name at first, so that the header's sort indicator tells the order;
    // the sort is stable, so each player's changes stay in rating order.
    lvChanges->sortBy(kName, logic::SortDirection::Ascending);
    lvChanges->setAutoSort(true);
    addChanges(lvChanges->store(), sheet, players);

    bApply = new QPushButton(QStringLiteral("&Apply"), this);
    bApply->setObjectName(QStringLiteral("bApply"));
    bCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    for (QPushButton* button : {bApply, bCancel}) {
        setDesignedMinimum(*button, {75, 25});
        // With this off, moving the focus to Cancel does not take the default away from Apply,
        // which is made the default after the loop.
        button->setAutoDefault(false);
    }
    bApply->setDefault(true);
    // A sheet can hold raised potentials and yet no change; there are rows to read then, but
    // nothing to apply.
    bApply->setEnabled(!sheet.changes.empty());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bApply);
    buttons->addWidget(bCancel);
    auto* window = new QVBoxLayout(this);
    window->addWidget(lCounts);
    window->addWidget(lvChanges, 1);
    window->addLayout(buttons);

    connect(bApply, &QPushButton::clicked, this, &QDialog::accept);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    sizeToDesign(*this, {520, 380}, false);
}

} // namespace trivane::ui
