// The output options (format, rate, sample format, channels, MP3 bit rate, encoder)
// as the window shows them.

#include "batch/ui/frmBatchProcessor.h"

#include "audio/controls/SoundEditor.h"
#include "shell/ui/Twips.h"
#include "widgets/OptionGroups.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

namespace orv::batch {

namespace {

// Shows the output options that fit the chosen format. A format radio button shows the matching
// frames; an MP3 choice fills the bit-rate list for the chosen rate, and a codec choice fills the
// codec and codec-format lists from m_edtx. Frequency choices refill the bit-rate list.
// outputOptions reads the groups and lists back, with -1 for any group or list that has nothing
// chosen. moveTo places a widget by twip coordinates, passing false for the left and true for the
// top conversion.
void moveTo(QWidget *widget, int leftTwips, int topTwips)
{
    widget->move(shell::Twips_To_Pixels(leftTwips, false), shell::Twips_To_Pixels(topTwips, true));
}

} // namespace

void frmBatchProcessor::connectOutput()
{
    for (int i = 0; i < opFormat.size(); ++i)
        connect(opFormat[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // toggled fires for the button going off as well as the one going on; only the latter
            // acts, so each choice runs once.
            if (on)
                opFormat_Click(i);
        });
    for (QRadioButton *option : opFrequency)
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                MP3_CBR_Enumerate(); // opFrequency_Click
        });
    connect(cbxCodecs, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Clearing the list moves the index to -1, which is ignored here.
        if (index >= 0)
            cbxCodecs_Click();
    });
}

void frmBatchProcessor::opFormat_Click(int index)
{
    const bool mp3 = index == kMp3FormatOption;
    const bool codec = index == kCodecFormatOption;
    // Frequency options 6 and 7 are hidden only while MP3 is chosen.
    opFrequency[6]->setVisible(!mp3);
    opFrequency[7]->setVisible(!mp3);
    frResampleSettings->setVisible(!codec);
    frRate->setVisible(!mp3 && !codec);
    frKbps->setVisible(mp3);
    frACMCodecs->setVisible(codec);
    if (mp3) {
        MP3_CBR_Enumerate();
        moveTo(frKbps, 1560, 960);
    } else if (codec) {
        moveTo(frACMCodecs, 2200, 680);
        ACM_Codecs();
    }
}

void frmBatchProcessor::MP3_CBR_Enumerate()
{
    const int option = widgets::chosenOption(opFrequency).value_or(-1);
    // A frequency outside the MP3 rates, or no frequency chosen, keeps the previous vlSampleRate.
    if (option >= 0 && option <= kMp3HighestRateOption)
        vlSampleRate = kSampleRates[size_t(option)];
    const int count = m_edtx->getCbrCount(vlSampleRate);
    cbxOutputCBR->clear();
    // Items go in from the highest index down, and selecting the last item picks the editor's
    // index 0. With count 3, the list holds values 2, 1, 0 and list index 2 is chosen.
    for (int i = count - 1; i >= 0; --i)
        cbxOutputCBR->addItem(bitRateEntry(m_edtx->getCbrValue(vlSampleRate, i)));
    if (count > 0)
        cbxOutputCBR->setCurrentIndex(count - 1);
}

void frmBatchProcessor::ACM_Codecs()
{
    m_edtx->enumerateCodecs();
    const int count = m_edtx->getCodecCount();
    {
        // The blocker keeps the clear and refill from running cbxCodecs_Click on the indexes they
        // pass through.
        const QSignalBlocker quiet(cbxCodecs);
        cbxCodecs->clear();
        for (int i = 0; i < count; ++i)
            cbxCodecs->addItem(m_edtx->getCodecName(i));
        cbxCodecs->setCurrentIndex(-1);
    }
    // Outside the blocker, this change from -1 emits currentIndexChanged, whose handler fills the
    // formats for codec 0.
    if (count > 0)
        cbxCodecs->setCurrentIndex(0);
    // This call also runs when there are no codecs; the format list is then cleared and refilled
    // for index -1.
    UpdateCodecFormatsCombo(cbxCodecs->currentIndex());
}

void frmBatchProcessor::UpdateCodecFormatsCombo(int codec)
{
    cbxCodecFormats->clear();
    const int count = m_edtx->getCodecFormatCount(codec);
    for (int j = 0; j < count; ++j)
        cbxCodecFormats->addItem(m_edtx->getCodecFormatName(codec, j));
    if (count > 0)
        cbxCodecFormats->setCurrentIndex(0);
}

void frmBatchProcessor::cbxCodecs_Click() { UpdateCodecFormatsCombo(cbxCodecs->currentIndex()); }

OutputOptions frmBatchProcessor::outputOptions() const
{
    const auto chosen = [](const QList<QRadioButton *> &group) { return widgets::chosenOption(group).value_or(-1); };
    return {chosen(opFormat), chosen(opFrequency), chosen(opRate), chosen(opChannel),
            cbxOutputCBR->currentText(), cbxCodecs->currentIndex(), cbxCodecFormats->currentIndex()};
}

} // namespace orv::batch
