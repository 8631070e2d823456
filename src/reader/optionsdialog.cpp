#include "optionsdialog.h"

#include "deactivationwatch.h"
#include "dialogcontrols.h"
#include "displaylook.h"
#include "program/prompts.h"
#include "reading/twips.h"
#include "windowgeometry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace {
QGroupBox *frame(QWidget *parent, const QString &objectName, const QString &title)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(objectName);
    box->setAccessibleName(title);
    return box;
}
} // namespace

OptionsDialog::OptionsDialog(Prompts &prompts, const DisplaySettings &current, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_prompts(prompts)
    , m_watch(new DeactivationWatch(*this))
{
    setUpDialogWindow(*this, QStringLiteral("frmoptions"), QStringLiteral("Options"), 5475, 2310);

    famGeneral = frame(this, QStringLiteral("famGeneral"), QStringLiteral("General settings"));
    placeInTwips(*famGeneral, 0, 105, 2415, 1695);
    lblParagraphsPerPage
        = new QLabel(QStringLiteral("# of sections to display per page"), famGeneral);
    lblParagraphsPerPage->setObjectName(QStringLiteral("lblParagraphsPerPage"));
    lblParagraphsPerPage->setAccessibleName(lblParagraphsPerPage->text());
    lblParagraphsPerPage->setWordWrap(true);
    placeInTwips(*lblParagraphsPerPage, 120, 360, 1455, 615);
    cboParagraphsPerPage = new QComboBox(famGeneral);
    cboParagraphsPerPage->setObjectName(QStringLiteral("cboParagraphsPerPage"));
    cboParagraphsPerPage->setAccessibleName(lblParagraphsPerPage->text());
    for (int count = 1; count <= 10; ++count)
        cboParagraphsPerPage->addItem(QString::number(count));
    placeInTwips(*cboParagraphsPerPage, 1560, 480, 735, 315);
    lblParagraphsPerPage->setBuddy(cboParagraphsPerPage);

    famFont = frame(this, QStringLiteral("famFont"), QStringLiteral("Display font"));
    placeInTwips(*famFont, 2520, 120, 2895, 1695);
    txtSample = new QLineEdit(QStringLiteral("Sample"), famFont);
    txtSample->setObjectName(QStringLiteral("txtSample"));
    txtSample->setAccessibleName(QStringLiteral("Sample text"));
    txtSample->setAlignment(Qt::AlignCenter);
    txtSample->setReadOnly(true);
    placeInTwips(*txtSample, 120, 240, 1575, 1335);
    cmdChangeFont
        = captionedButton(famFont, QStringLiteral("cmdChangeFont"), QStringLiteral("&Font"));
    placeInTwips(*cmdChangeFont, 1800, 240, 975, 375);
    // Both colour buttons answer Alt+O: the key moves the focus between them,
    // and Space or Enter presses the one that has it.
    cmdColor = captionedButton(famFont, QStringLiteral("cmdColor"), QStringLiteral("Text C&olor"));
    placeInTwips(*cmdColor, 1800, 720, 975, 375);
    cmdBackColor
        = captionedButton(famFont, QStringLiteral("cmdBackColor"), QStringLiteral("Back C&olor"));
    placeInTwips(*cmdBackColor, 1800, 1200, 975, 375);

    cmdOptions[0] = captionedButton(this, QStringLiteral("cmdOptions(0)"), QStringLiteral("&Ok"));
    cmdOptions[1]
        = captionedButton(this, QStringLiteral("cmdOptions(1)"), QStringLiteral("&Cancel"));
    placeInTwips(*cmdOptions[0], 3360, 1890, 975, 375);
    placeInTwips(*cmdOptions[1], 4410, 1890, 975, 375);
    cmdOptions[0]->setDefault(true);

    setTabOrder(cboParagraphsPerPage, txtSample);
    setTabOrder(txtSample, cmdChangeFont);
    setTabOrder(cmdChangeFont, cmdColor);
    setTabOrder(cmdColor, cmdBackColor);
    setTabOrder(cmdBackColor, cmdOptions[0]);
    setTabOrder(cmdOptions[0], cmdOptions[1]);

    connect(cboParagraphsPerPage, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_working.ParagraphsPerPage = qint16(index + 1);
    });
    connect(cmdChangeFont, &QPushButton::clicked, this, &OptionsDialog::changeFont);
    connect(cmdColor, &QPushButton::clicked, this,
        [this] { changeColor(&DisplaySettings::ForeColor); });
    connect(cmdBackColor, &QPushButton::clicked, this,
        [this] { changeColor(&DisplaySettings::BackColor); });
    connect(cmdOptions[0], &QPushButton::clicked, this, &OptionsDialog::onOk);
    connect(cmdOptions[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(m_watch, &DeactivationWatch::otherWindowActivated, this, &QDialog::reject);

    CenterForm(*this);
    LoadWorkingSettings(current);
    cboParagraphsPerPage->setFocus();
}

void OptionsDialog::LoadWorkingSettings(const DisplaySettings &current)
{
    m_working = current;
    // A count outside 1 to 10 selects nothing and stays until the user picks one.
    cboParagraphsPerPage->setCurrentIndex(m_working.ParagraphsPerPage - 1);
    RefreshSample();
}

void OptionsDialog::RefreshSample()
{
    applyDisplayLook(*txtSample, m_working);
}

void OptionsDialog::changeFont()
{
    const FontChoice current { m_working.FontName, double(m_working.FontSize),
        m_working.FontBold != 0, m_working.FontItalic != 0 };
    const std::optional<FontChoice> chosen
        = m_watch->whilePrompting([&] { return m_prompts.chooseFont(current); });
    if (!chosen)
        return;
    // Taken back field by field: a size that does not fit the 16-bit setting
    // ends the taking back there, keeping the name already taken.
    m_working.FontName = chosen->name;
    const qint64 size = roundHalfEven(chosen->pointSize);
    if (size >= std::numeric_limits<qint16>::min() && size <= std::numeric_limits<qint16>::max()) {
        // A size the page cannot be shown in is kept inside the usable range.
        m_working.FontSize = qint16(std::clamp<qint64>(size, SmallestFontSize, LargestFontSize));
        m_working.FontBold = chosen->bold ? -1 : 0;
        m_working.FontItalic = chosen->italic ? -1 : 0;
    }
    RefreshSample();
}

void OptionsDialog::changeColor(qint32 DisplaySettings::*color)
{
    const quint32 current = quint32(m_working.*color);
    const std::optional<quint32> chosen
        = m_watch->whilePrompting([&] { return m_prompts.chooseColor(current); });
    if (!chosen)
        return;
    m_working.*color = qint32(*chosen);
    RefreshSample();
}

void OptionsDialog::onOk()
{
    emit accepted(m_working);
    done(QDialog::Accepted);
}
