#pragma once

// The About box: the product name and the copyright on a bevelled panel,
// and an OK button.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace trivane::ui {

class TfAbout : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 253;
    static constexpr int kClientHeight = 213;

    explicit TfAbout(QWidget* parent = nullptr);

    // "Trivane" and the version the build was given.
    static QString productLine();

    QFrame* Panel1 = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Copyright = nullptr;
    QPushButton* OKButton = nullptr;

    void FormShow(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace trivane::ui
