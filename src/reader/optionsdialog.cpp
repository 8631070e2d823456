/*
 * Builds the options dialog in code and keeps the display choices in m_working until Ok. The
 * paragraph list, the font prompt and the two colour prompts write into that copy, and the font
 * and colour changes redraw the sample from it. The Feast dates and the two check boxes stay in
 * their controls and are read when Ok is pressed. Ok sends everything out through three signals
 * and then closes; the other ways out reject and send none of them.
 */
#include "optionsdialog.h"

#include "deactivationwatch.h"
#include "dialogcontrols.h"
#include "displaylook.h"
#include "program/prompts.h"
#include "reading/twips.h"
#include "windowgeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <limits>

namespace {
// The title doubles as the accessible name. Controls made with the returned box as parent are
// placed from its corner, not the dialog's: Back Color at 1800, 1200 inside famFont, itself at
// 2520, 120, stands at 4320, 1320 in the dialog.
QGroupBox *frame(QWidget *parent, const QString &objectName, const QString &title)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(objectName);
    box->setAccessibleName(title);
    return box;
}
} // namespace

OptionsDialog::OptionsDialog(
    Prompts &prompts, const DisplaySettings &current, QWidget *parent, FeastDates feastDates)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_prompts(prompts)
    , m_watch(new DeactivationWatch(*this))
{
    // One row taller than the display options alone, for the Feast dates.
    setUpDialogWindow(*this, QStringLiteral("frmoptions"), QStringLiteral("Options"), 5475, 3420);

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
    // Entry 0 stands for 1 paragraph and entry 9 for 10, so index and count differ by one both
    // when a choice is stored and when the settings are loaded.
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

    // The rows under the frames are spaced by hand in twips: the radio buttons end at 2250, the
    // check boxes take 2310 to 2595 and 2610 to 2895, and the buttons 2970 to 3345 of the 3420
    // given to the dialog. A new row means moving those below it and raising that height.
    lblFeastDates = new QLabel(QStringLiteral("Feast dates:"), this);
    lblFeastDates->setObjectName(QStringLiteral("lblFeastDates"));
    lblFeastDates->setAccessibleName(QStringLiteral("Feast dates"));
    placeInTwips(*lblFeastDates, 120, 1935, 1020, 285);
    const QString feastDatesCaptions[]
        = { QStringLiteral("as observed since 2015"), QStringLiteral("fixed table") };
    const double feastDatesLeft[] = { 1140, 3720 };
    const double feastDatesWidth[] = { 2520, 1695 };
    for (int index = 0; index < 2; ++index) {
        optFeastDates[index] = new QRadioButton(feastDatesCaptions[index], this);
        optFeastDates[index]->setObjectName(QStringLiteral("optFeastDates(%1)").arg(index));
        optFeastDates[index]->setAccessibleName(
            QStringLiteral("Feast dates ") + feastDatesCaptions[index]);
        placeInTwips(
            *optFeastDates[index], feastDatesLeft[index], 1905, feastDatesWidth[index], 345);
    }
    // Both radio buttons have the dialog as parent, which makes them exclusive: checking one
    // clears the other. Index 1 has to remain the fixed table, because chosenFeastDates() reads
    // the choice back by that index.
    optFeastDates[feastDates == FeastDates::FixedTable ? 1 : 0]->setChecked(true);

    cmdOptions[0] = captionedButton(this, QStringLiteral("cmdOptions(0)"), QStringLiteral("&Ok"));
    cmdOptions[1]
        = captionedButton(this, QStringLiteral("cmdOptions(1)"), QStringLiteral("&Cancel"));
    chkOpenWhereLeftOff = new QCheckBox(QStringLiteral("Open where I left off"), this);
    chkOpenWhereLeftOff->setObjectName(QStringLiteral("chkOpenWhereLeftOff"));
    chkOpenWhereLeftOff->setAccessibleName(QStringLiteral("Open where I left off"));
    chkOpenWhereLeftOff->setChecked(true);
    placeInTwips(*chkOpenWhereLeftOff, 120, 2310, 5235, 285);
    chkIgnoreAccents
        = new QCheckBox(QStringLiteral("Ignore accents and vowel marks when finding"), this);
    chkIgnoreAccents->setObjectName(QStringLiteral("chkIgnoreAccents"));
    chkIgnoreAccents->setAccessibleName(
        QStringLiteral("Ignore accents and vowel marks when finding"));
    placeInTwips(*chkIgnoreAccents, 120, 2610, 5235, 285);

    placeInTwips(*cmdOptions[0], 3360, 2970, 975, 375);
    placeInTwips(*cmdOptions[1], 4410, 2970, 975, 375);
    cmdOptions[0]->setDefault(true);

    // The order is spelled out because the check boxes are made after Ok and Cancel and would
    // otherwise follow them. Each call links one pair, so a new control needs a link from its
    // predecessor and one to its successor.
    setTabOrder(cboParagraphsPerPage, txtSample);
    setTabOrder(txtSample, cmdChangeFont);
    setTabOrder(cmdChangeFont, cmdColor);
    setTabOrder(cmdColor, cmdBackColor);
    setTabOrder(cmdBackColor, optFeastDates[0]);
    setTabOrder(optFeastDates[0], optFeastDates[1]);
    setTabOrder(optFeastDates[1], chkOpenWhereLeftOff);
    setTabOrder(chkOpenWhereLeftOff, chkIgnoreAccents);
    setTabOrder(chkIgnoreAccents, cmdOptions[0]);
    setTabOrder(cmdOptions[0], cmdOptions[1]);

    connect(cboParagraphsPerPage, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 means no entry is selected. A loaded count of 12 asks for entry 11, which does
        // not exist, so the list reports -1 and the 12 stays in m_working.
        if (index >= 0)
            m_working.ParagraphsPerPage = qint16(index + 1);
    });
    connect(cmdChangeFont, &QPushButton::clicked, this, &OptionsDialog::changeFont);
    // The two colour buttons share one handler; the member pointer tells it which field to read
    // and write.
    connect(cmdColor, &QPushButton::clicked, this,
        [this] { changeColor(&DisplaySettings::ForeColor); });
    connect(cmdBackColor, &QPushButton::clicked, this,
        [this] { changeColor(&DisplaySettings::BackColor); });
    connect(cmdOptions[0], &QPushButton::clicked, this, &OptionsDialog::onOk);
    connect(cmdOptions[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(m_watch, &DeactivationWatch::otherWindowActivated, this, &QDialog::reject);

    CenterForm(*this);
    // Comes after the connections, so selecting the loaded count also runs the handler above,
    // which writes the same number back: 5 selects index 4, and 4 + 1 is 5 again.
    LoadWorkingSettings(current);
    cboParagraphsPerPage->setFocus();
}

void OptionsDialog::LoadWorkingSettings(const DisplaySettings &current)
{
    // Copied whole before anything else, since the list and the sample are both set from
    // m_working, and so that fields with no control here go back unchanged on Ok.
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
    // The prompt runs through m_watch, the same object whose otherWindowActivated signal rejects
    // this dialog.
    const std::optional<FontChoice> chosen
        = m_watch->whilePrompting([&] { return m_prompts.chooseFont(current); });
    // Without a choice the working copy and the sample stay as they were.
    if (!chosen)
        return;
    // Taken back field by field: a size that does not fit the 16-bit setting
    // ends the taking back there, keeping the name already taken.
    m_working.FontName = chosen->name;
    const qint64 size = roundHalfEven(chosen->pointSize);
    // Checked while still 64 bits wide, because a cast to qint16 would turn 40000 into -25536 and
    // the clamp would then take it for a tiny size. When the check fails, the old size, bold and
    // italic all stay.
    if (size >= std::numeric_limits<qint16>::min() && size <= std::numeric_limits<qint16>::max()) {
        // A size the page cannot be shown in is kept inside the usable range.
        m_working.FontSize = qint16(std::clamp<qint64>(size, SmallestFontSize, LargestFontSize));
        // Set flags are stored as -1 but read with != 0, so any nonzero value counts as set.
        m_working.FontBold = chosen->bold ? -1 : 0;
        m_working.FontItalic = chosen->italic ? -1 : 0;
    }
    RefreshSample();
}

void OptionsDialog::changeColor(qint32 DisplaySettings::*color)
{
    // The field is signed and the prompt works unsigned; the casts keep the bits, so a stored -1
    // goes out as 4294967295 and that number comes back as -1.
    const quint32 current = quint32(m_working.*color);
    const std::optional<quint32> chosen
        = m_watch->whilePrompting([&] { return m_prompts.chooseColor(current); });
    if (!chosen)
        return;
    m_working.*color = qint32(*chosen);
    RefreshSample();
}

FeastDates OptionsDialog::chosenFeastDates() const
{
    return optFeastDates[1]->isChecked() ? FeastDates::FixedTable : FeastDates::Observed;
}

// Sets the check boxes only, not m_working. It has to be called before Ok is pressed, as onOk()
// reads them at that moment.
void OptionsDialog::setReadingOptions(bool openWhereLeftOff, bool ignoreAccents)
{
    chkOpenWhereLeftOff->setChecked(openWhereLeftOff);
    chkIgnoreAccents->setChecked(ignoreAccents);
}

void OptionsDialog::onOk()
{
    emit readingOptionsAccepted(chkOpenWhereLeftOff->isChecked(), chkIgnoreAccents->isChecked());
    emit feastDatesAccepted(chosenFeastDates());
    // Passes m_working by reference, so a directly connected receiver that wants the settings for
    // later has to copy them.
    emit accepted(m_working);
    // Closing comes last because the dialog deletes itself when it closes, and the signals above
    // still read its controls and its working copy.
    done(QDialog::Accepted);
}
