#include "ui/About.h"

#include "ui/FormLayout.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace trivane::ui {

TfAbout::TfAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(QStringLiteral("About"));
    // A dialog border: fixed size, no help or size buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(253, 213);
    setFont(defaultFormFont(11));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 233, 129);
    // Outer bevel lowered, inner raised: an etched rim.
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);

    ProductName = new QLabel(QStringLiteral("Product Name"), Panel1);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    ProductName->move(8, 24);

    Copyright = new QLabel(QStringLiteral("Copyright \u00A9 2026 Trivane developers"), Panel1);
    Copyright->setObjectName(QStringLiteral("Copyright"));
    // Wrapped within the panel, however wide the face sets the text.
    Copyright->setWordWrap(true);
    const int width = Panel1->width() - 2 * 8;
    Copyright->setGeometry(8, 48, width, Copyright->heightForWidth(width));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(41, 164, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TfAbout::FormShow(QObject* /*sender*/)
{
    ProductName->setText(QStringLiteral("Trivane 1.01.1"));
    ProductName->adjustSize();
    fitLabelToText(*ProductName);
}

void TfAbout::showEvent(QShowEvent* event)
{
    FormShow(this);
    centreOnScreen(*this);
    QDialog::showEvent(event);
}

} // namespace trivane::ui
