#pragma once

// The bar above the main list while a save of the open league's player file
// was cut short and not put back: it says so until the file is put back,
// with the two ways back beside it.

#include <QFrame>

class QLabel;
class QPushButton;

namespace trivane::ui {

class JournalBar : public QFrame {
    Q_OBJECT

public:
    explicit JournalBar(QWidget* parent = nullptr);

    // Shown, saying a save of `playerFileName` ("DEMO.PYR") was interrupted.
    void showInterrupted(const QString& playerFileName);

    QLabel* lJournal = nullptr;
    QPushButton* bPutBack = nullptr; // "Put it back": recover, as Yes at the open would
    QPushButton* bBackups = nullptr; // "Backups...": the Backups window, to restore one instead

signals:
    void putBackClicked();
    void backupsClicked();
};

} // namespace trivane::ui
