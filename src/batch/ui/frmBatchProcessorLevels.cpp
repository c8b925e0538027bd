// The two level pairs (each box of a pair keeps the other up to date), the hidden
// threshold the editor takes, and the step boxes with the fields they enable.

#include "batch/ui/frmBatchProcessor.h"

#include "batch/core/Levels.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>

namespace orv::batch {

namespace {

// Keeps each level pair in step: the dB and percent boxes of silence, and those of normalization,
// each convert into the other. A focus-in records in stgSilenceEditMode or stgNormEditMode which
// box of the pair the user is in. A change handler acts only when that mode names its own box, so
// the text it writes into the partner fires the partner's handler, which returns at once instead
// of writing back. Silence changes also refresh txbSilenceThreshold from the percent box, and
// leaving a percent box at 0 puts the smallest percentage in it; the step checkboxes enable their
// fields and bold their labels.
const QString kDb = QStringLiteral("dB");
const QString kPerc = QStringLiteral("Perc");

// The smallest percentage a box keeps: 0 has no decibel value.
QString smallestPercent() { return QStringLiteral("0") + QLocale().decimalPoint() + QStringLiteral("001"); }

// A step label shows its box's state by being enabled and bold.
void showStep(QLabel *label, bool on)
{
    label->setEnabled(on);
    QFont font = label->font();
    font.setBold(on);
    label->setFont(font);
}

// Any state but Unchecked counts as on, so a partially checked box also enables its fields.
bool isOn(const QCheckBox *box) { return box->checkState() != Qt::Unchecked; }

} // namespace

// Both kinds of hook are needed: textChanged drives the conversions, while the event filter
// supplies the focus events that set the edit mode and run the lost-focus handlers.
void frmBatchProcessor::connectLevels()
{
    connect(txbSilencedB, &QLineEdit::textChanged, this, &frmBatchProcessor::txbSilencedB_Change);
    connect(txbSilencePerc, &QLineEdit::textChanged, this, &frmBatchProcessor::txbSilencePerc_Change);
    connect(txbNormdB, &QLineEdit::textChanged, this, &frmBatchProcessor::txbNormdB_Change);
    connect(txbNormPerc, &QLineEdit::textChanged, this, &frmBatchProcessor::txbNormPerc_Change);
    for (QLineEdit *box : {txbSilencedB, txbSilencePerc, txbNormdB, txbNormPerc})
        box->installEventFilter(this);
    connect(chCutEnd, &QCheckBox::stateChanged, this, &frmBatchProcessor::chCutEnd_Click);
    connect(chSilenceEnds, &QCheckBox::stateChanged, this, &frmBatchProcessor::chSilenceEnds_Click);
    connect(chNormalize, &QCheckBox::stateChanged, this, &frmBatchProcessor::chNormalize_Click);
    connect(chHissFilter, &QCheckBox::stateChanged, this, &frmBatchProcessor::chHissFilter_Click);
    connect(chConvert, &QCheckBox::stateChanged, this, &frmBatchProcessor::chConvert_Click);
}

bool frmBatchProcessor::eventFilter(QObject *watched, QEvent *event)
{
    // A release on Label15 is consumed here and opens the password prompt; every other event goes
    // on to the base filter.
    if (watched == Label15 && event->type() == QEvent::MouseButtonRelease) {
        Label15_Click();
        return true;
    }
    // Focus-in is what chooses the edit mode, so a box converts into its partner only after the
    // user has entered it.
    if (event->type() == QEvent::FocusIn) {
        if (watched == txbSilencedB || watched == txbSilencePerc)
            stgSilenceEditMode = watched == txbSilencedB ? kDb : kPerc;
        else if (watched == txbNormdB || watched == txbNormPerc)
            stgNormEditMode = watched == txbNormdB ? kDb : kPerc;
    } else if (event->type() == QEvent::FocusOut) {
        // Focus that leaves with the window or for a popup is not the user leaving the box.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // txbSilencedB has no lost-focus handler. The edit mode is still that of the box being
            // left, so text set here runs that box's own change handler and updates its partner.
            if (watched == txbSilencePerc)
                txbSilencePerc_LostFocus();
            else if (watched == txbNormPerc)
                txbNormPerc_LostFocus();
            else if (watched == txbNormdB)
                txbNormdB_LostFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmBatchProcessor::setBoxText(QLineEdit *box, const QString &text)
{
    // setText with a different text emits textChanged and the connection runs the handler;
    // returning keeps it from running a second time.
    if (box->text() != text) {
        box->setText(text);
        return;
    }
    // An assignment of the same text still runs the box's change procedure.
    if (box == txbSilencedB)
        txbSilencedB_Change();
    else if (box == txbSilencePerc)
        txbSilencePerc_Change();
    else if (box == txbNormdB)
        txbNormdB_Change();
    else if (box == txbNormPerc)
        txbNormPerc_Change();
}

void frmBatchProcessor::updateSilenceThreshold()
{
    if (const auto percent = localeValue(txbSilencePerc->text()))
        txbSilenceThreshold->setText(QString::number(thresholdFromPercent(*percent)));
}

void frmBatchProcessor::txbSilencedB_Change()
{
    if (stgSilenceEditMode != kDb)
        return;
    // Text that localeValue cannot read leaves the percent box as it is, yet the threshold below
    // is still refreshed from it.
    if (const auto db = localeValue(txbSilencedB->text()))
        setBoxText(txbSilencePerc, oneDecimal(percentFromDb(*db), true));
    // This runs after the percent box is set, so the threshold follows the new percentage. The
    // percent box's own handler returns early in dB mode and would not refresh it.
    updateSilenceThreshold();
}

void frmBatchProcessor::txbSilencePerc_Change()
{
    if (stgSilenceEditMode != kPerc)
        return;
    // The percent is read with leadingNumber here. When dbFromPercent gives no value, the dB box
    // keeps its old text.
    if (const auto db = dbFromPercent(leadingNumber(txbSilencePerc->text())))
        setBoxText(txbSilencedB, oneDecimal(*db, true));
    updateSilenceThreshold();
}

void frmBatchProcessor::txbNormdB_Change()
{
    if (stgNormEditMode != kDb)
        return;
    if (const auto db = localeValue(txbNormdB->text()))
        setBoxText(txbNormPerc, oneDecimal(percentFromDb(*db), false));
}

void frmBatchProcessor::txbNormPerc_Change()
{
    if (stgNormEditMode != kPerc)
        return;
    if (const auto db = dbFromPercent(leadingNumber(txbNormPerc->text())))
        setBoxText(txbNormdB, oneDecimal(*db, false));
}

void frmBatchProcessor::txbSilencePerc_LostFocus()
{
    // Example: a box holding 0 becomes 0.001, or 0,001 where the locale's decimal point is a
    // comma. The percent handler then runs and fills the dB box.
    if (leadingNumber(txbSilencePerc->text()) == 0)
        setBoxText(txbSilencePerc, smallestPercent());
}

void frmBatchProcessor::txbNormPerc_LostFocus()
{
    if (leadingNumber(txbNormPerc->text()) == 0)
        setBoxText(txbNormPerc, smallestPercent());
}

void frmBatchProcessor::txbNormdB_LostFocus()
{
    // Rewrites the dB box in the form oneDecimal gives. With the edit mode still dB, this reruns
    // txbNormdB_Change, so the percent box follows the rewritten value.
    if (const auto db = localeValue(txbNormdB->text()))
        setBoxText(txbNormdB, oneDecimal(*db, false));
}

void frmBatchProcessor::chCutEnd_Click()
{
    const bool on = isOn(chCutEnd);
    // The start and end cut boxes share this one checkbox.
    txbCutEnd->setEnabled(on);
    txbCutStart->setEnabled(on);
    showStep(lbCutEnd, on);
}

void frmBatchProcessor::chSilenceEnds_Click()
{
    const bool on = isOn(chSilenceEnds);
    // The silence level boxes go off with the step; a disabled box cannot take focus, so it cannot
    // change the edit mode either.
    for (QLineEdit *box : {txbSetSilenceStart, txbSetSilenceEnd, txbSilencedB, txbSilencePerc})
        box->setEnabled(on);
    showStep(lbSetSilences, on);
}

void frmBatchProcessor::chNormalize_Click()
{
    const bool on = isOn(chNormalize);
    txbNormdB->setEnabled(on);
    txbNormPerc->setEnabled(on);
    showStep(lbNormalize, on);
}

void frmBatchProcessor::chHissFilter_Click() { showStep(lbHissFilter, isOn(chHissFilter)); }

void frmBatchProcessor::chConvert_Click()
{
    const bool on = isOn(chConvert);
    showStep(lbResample, on);
    // Turning conversion off greys the format frame and the resample settings, but their
    // visibility is left to opFormat_Click.
    frFormat->setEnabled(on);
    frResampleSettings->setEnabled(on);
}

} // namespace orv::batch
