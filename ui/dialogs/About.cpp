#include "ui/dialogs/About.h"

#include "ui/widgets/FormLayout.h"
#include "TrivaneVersion.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trivane::ui {

TfAbout::TfAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(QStringLiteral("About"));
    // A dialog border: fixed size, no help or size buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(defaultFormFont(11));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // Outer bevel lowered, inner raised: an etched rim.
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);

    ProductName = new QLabel(QStringLiteral("Product Name"), Panel1);
    ProductName->setObjectName(QStringLiteral("ProductName"));

    Copyright = new QLabel(QStringLiteral("Copyright \u00A9 2026 Trivane developers"), Panel1);
    Copyright->setObjectName(QStringLiteral("Copyright"));
    // Wrapped within the panel, however wide the face sets the text.
    Copyright->setWordWrap(true);
    Copyright->setMinimumHeight(Copyright->heightForWidth(233 - 2 * 8));

    auto* texts = new QVBoxLayout(Panel1);
    texts->setContentsMargins(8, 24, 8, 8);
    texts->setSpacing(0);
    texts->addWidget(ProductName);
    texts->addSpacing(24 - ProductName->sizeHint().height());
    texts->addWidget(Copyright);
    texts->addStretch(1);
    setDesignedMinimum(*Panel1, {233, 129});

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    setDesignedMinimum(*OKButton, {75, 25});
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // Centred under the panel, as a lone button is.
    auto* okRow = new QHBoxLayout;
    okRow->setContentsMargins(0, 0, 0, 0);
    okRow->addStretch(1);
    okRow->addWidget(OKButton);
    okRow->addStretch(1);
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(8, 8, 12, 24);
    window->setSpacing(27);
    window->addWidget(Panel1, 1);
    window->addLayout(okRow);

    // The product line is the longest it will be, so the size holds after FormShow.
    ProductName->setText(productLine());
    sizeToDesign(*this, {kClientWidth, kClientHeight}, true);
    ProductName->setText(QStringLiteral("Product Name"));
}

QString TfAbout::productLine()
{
    return QStringLiteral("Trivane " TRIVANE_VERSION_TEXT);
}

void TfAbout::FormShow(QObject* /*sender*/)
{
    ProductName->setText(productLine());
}

void TfAbout::showEvent(QShowEvent* event)
{
    FormShow(this);
    centreOnScreen(*this);
    QDialog::showEvent(event);
}

} // namespace trivane::ui
