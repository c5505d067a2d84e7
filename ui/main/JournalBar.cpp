/*
 * Builds a warning bar with an icon, a wrapped message and two buttons, and keeps it hidden until
 * there is something to tell. The bar does no recovery itself: the button clicks go out as its own
 * signals, and the window that owns it acts on them. Showing fills in the message first; hiding
 * again is left to the owner.
 */
#include "ui/main/JournalBar.h"

#include "ui/widgets/FormLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace trivane::ui {

JournalBar::JournalBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("JournalBar"));
    setAccessibleName(QStringLiteral("Interrupted save"));
    setFrameShape(QFrame::StyledPanel);
    // The tooltip's colours: set apart from the window in a light and a dark palette alike.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);

    auto* icon = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(side, side));
    icon->setAlignment(Qt::AlignTop);
    lJournal = new QLabel(this);
    lJournal->setObjectName(QStringLiteral("lJournal"));
    // A file name is shown literally, even one with characters that would read as markup.
    lJournal->setTextFormat(Qt::PlainText);
    lJournal->setWordWrap(true);
    lJournal->setForegroundRole(QPalette::ToolTipText);
    // Alt+U, since the window's Positions label already takes Alt+P.
    bPutBack = new QPushButton(QStringLiteral("P&ut it back"), this);
    bPutBack->setObjectName(QStringLiteral("bPutBack"));
    bPutBack->setToolTip(QStringLiteral("Put the player file back as it was before the interrupted save"));
    bBackups = new QPushButton(QStringLiteral("&Backups..."), this);
    bBackups->setObjectName(QStringLiteral("bJournalBackups"));
    bBackups->setToolTip(QStringLiteral("Restore a backup of the player file instead"));
    // The main window's buttons' designed size, wider where the caption needs it.
    setDesignedMinimum(*bPutBack, {75, 25});
    setDesignedMinimum(*bBackups, {75, 25});
    connect(bPutBack, &QPushButton::clicked, this, &JournalBar::putBackClicked);
    connect(bBackups, &QPushButton::clicked, this, &JournalBar::backupsClicked);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(6);
    row->addWidget(icon);
    // The only stretch in the row: the message takes the spare width and wraps within it.
    row->addWidget(lJournal, 1);
    row->addWidget(bPutBack, 0, Qt::AlignVCenter);
    row->addWidget(bBackups, 0, Qt::AlignVCenter);
    // An explicit hide keeps the bar out of sight when the parent window is first shown.
    hide();
}

void JournalBar::showInterrupted(const QString& playerFileName)
{
    lJournal->setText(
        QStringLiteral("A save of %1 was interrupted; the file may be half-written.").arg(playerFileName));
    show();
}

} // namespace trivane::ui
