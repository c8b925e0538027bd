// The audio half's start-up, the device lists and the small helpers every step uses.
#include "recorder/ui/RecorderPage.h"

#include "recorder/ui/EditorPage.h"

#include "shell/core/AppState.h"
#include "shell/core/ErrorLog.h"
#include "shell/core/ProgramSettings.h"
#include "studio/ui/frmMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace orv::audio {

namespace {

const QString kAsioPrefix = QStringLiteral("[ASIO] ");
const QString kDsPrefix = QStringLiteral("[DS] ");

QString deviceEntry(int type, const QString &name)
{
    return (type == 1 ? kAsioPrefix : kDsPrefix) + name;
}

// A step that follows an event runs on the next turn of the event loop, once the
// handler of the event has returned; it waits for nothing else.
void oneShot(QTimer &timer)
{
    timer.setInterval(0);
    timer.setSingleShot(true);
}

} // namespace

RecorderPage::RecorderPage(const shell::SettingsDb &db, QObject *parent) : QObject(parent), m_db(db)
{
    oneShot(m_tmrASRRecordingFinalizationDone);
    oneShot(m_tmrASRWaveAnalysisDone);
    oneShot(m_tmrASRSoundExportDone);
    m_tmrDJSPlayDone.setInterval(50);
}

RecorderPage::~RecorderPage() = default;

void RecorderPage::initialise(studio::frmMain &window)
{
    m_window = &window;
    window.txbRecPosition->setText(QStringLiteral("00:00.000"));
    buildMeters();
    frVUMeter_Show(QStringLiteral("Recorder"), QStringLiteral("Recorder"));

    if (m_players.getOutputDeviceCount() == 0) {
        message(QStringLiteral("No output device detected and/or connected: Orvane will now close. If you are running "
                               "under Windows Vista or higher, jack-sensing could disable an existing sound card if no "
                               "speaker is physically connected. So try plugging some speakers into the sound card "
                               "before launching Orvane again."));
        shell::endProgram(1); // whoever started the program learns that it could not run
        return;
    }
    for (int device = 0; device < m_players.getOutputDeviceCount(); ++device)
        window.cbxOutputDevices->addItem(
            deviceEntry(m_players.getOutputDeviceType(device), m_players.getOutputDeviceName(device)));
    m_players.setSeekStep(1, 500);

    for (int device = 0; device < m_recorder.getInputDeviceCount(); ++device)
        window.cbxInputDevices->addItem(
            deviceEntry(m_recorder.getInputDeviceType(device), m_recorder.getInputDeviceName(device)));

    // Before any entry is chosen both players go to the system's default output.
    window.cbxOutputDevices->setCurrentIndex(-1);
    cbxOutputDevices_Click();
    wireControls();
    m_editorPage = std::make_unique<EditorPage>(*this, window);
}

void RecorderPage::showLine(const QString &fileName, std::optional<bool> taggedInRow)
{
    shell::AppState &state = shell::appState();
    m_session.showLine(state.stgProjectFolder, fileName, taggedInRow);
    // Other windows see the plain take path, made only from a name that can have a take.
    const auto paths = m_session.paths();
    state.stgWAVFile = paths ? paths->wav : QString();
}

void RecorderPage::shutDown()
{
    m_players.asioOutputDevices().stopAll();
}

void RecorderPage::cbxInputDevices_Click()
{
    studio::frmMain &w = *m_window;
    m_recorder.asioInputDevices().stopAll();
    const int device = w.cbxInputDevices->currentIndex();
    if (device < 0)
        return;
    if (m_recorder.getInputDeviceType(device) == 0) {
        if (m_recorder.openInputDevice(device) != 0) {
            message(QStringLiteral("The selected device is not accessible"));
            // The last accepted entry comes back; a second refusal of it ends the chain.
            if (m_refusingInput || device == m_nInputDeviceIndex)
                return;
            m_refusingInput = true;
            w.cbxInputDevices->setCurrentIndex(m_nInputDeviceIndex);
            cbxInputDevices_Click();
            m_refusingInput = false;
            return;
        }
    } else {
        m_recorder.asioInputDevices().startDevice(device);
    }
    m_nInputDeviceIndex = device;
    Update_cbxInputChannels();
    w.cbInputControlPanel->setVisible(w.cbxInputDevices->currentText().startsWith(QLatin1String("[ASIO]")));
}

void RecorderPage::Update_cbxInputChannels()
{
    studio::frmMain &w = *m_window;
    const int device = w.cbxInputDevices->currentIndex();
    const int count = m_recorder.getInputChannelCount(device);
    w.cbxInputChannels->clear();
    if (count == 0) {
        w.cbxInputChannels->addItem(QStringLiteral("No input channel detected"));
        w.cbStartRecord->hide();
        return;
    }
    if (m_recorder.getInputDeviceType(device) != 0) {
        for (int channel = 0; channel <= count - 1; channel += 2)
            w.cbxInputChannels->addItem(m_recorder.getInputChannelName(device, channel) + QStringLiteral(" + ")
                                        + m_recorder.getInputChannelName(device, channel + 1));
        w.cbxInputChannels->setCurrentIndex(0);
        return;
    }
    for (int channel = 0; channel < count; ++channel)
        w.cbxInputChannels->addItem(m_recorder.getInputChannelName(device, channel));
    w.cbxInputChannels->setCurrentIndex(m_recorder.getSelectedInputChannel(device));
}

void RecorderPage::cbInputControlPanel_Click()
{
    const int device = m_window->cbxInputDevices->currentIndex();
    m_recorder.asioInputDevices().stopDevice(device);
    // Only a panel that opened is waited for; otherwise the user learns why none did.
    if (m_recorder.asioInputDevices().showControlPanel(device) == 0)
        message(QStringLiteral("Click OK once the Control Panel has been closed."));
    else
        message(m_recorder.asioInputDevices().lastError());
    // The input restarts unless the chosen output already runs on the server.
    if (!m_players.asioOutputDevices().isStarted(outputDevice())) {
        m_recorder.asioInputDevices().startDevice(device);
        m_nInputDeviceIndex = device;
    }
}

int RecorderPage::outputDevice() const
{
    return m_window ? m_window->cbxOutputDevices->currentIndex() : -1;
}

void RecorderPage::cbxOutputDevices_Click()
{
    studio::frmMain &w = *m_window;
    const int device = outputDevice();
    m_players.setOutputDevice(0, device);
    m_players.setOutputDevice(1, device);
    const bool asio = m_players.getOutputDeviceType(device) == 1;
    if (asio)
        Enum_ASIO_Output_Channels();
    for (QWidget *control : {static_cast<QWidget *>(w.sdrOutputVolume), static_cast<QWidget *>(w.cbxOutputChannels),
                             static_cast<QWidget *>(w.opInitialOutputVolume[0]),
                             static_cast<QWidget *>(w.opInitialOutputVolume[1]),
                             static_cast<QWidget *>(w.txbInitialOutputVolume)})
        control->setVisible(asio);
    for (const char *label : {"lbOutputVolume", "lbOutputChannels", "lbInitialOutputVolume"})
        if (auto *shown = w.findChild<QWidget *>(QString::fromLatin1(label)))
            shown->setVisible(asio);
    if (asio)
        sdrOutputVolume_Scroll();
}

void RecorderPage::Enum_ASIO_Output_Channels()
{
    studio::frmMain &w = *m_window;
    AsioOutputDevices &outputs = m_players.asioOutputDevices();
    w.cbxOutputChannels->clear();
    const int asio = outputs.getAsioIndex(outputDevice());
    const int count = outputs.getChannelCount(asio);
    if (count == 0) {
        w.cbxOutputChannels->addItem(QStringLiteral("No output channel detected"));
        w.cbxOutputChannels->setEnabled(false);
        return;
    }
    for (int channel = 0; channel <= count - 1; channel += 2)
        w.cbxOutputChannels->addItem(outputs.getChannelName(asio, channel) + QStringLiteral(" + ")
                                     + outputs.getChannelName(asio, channel + 1));
    w.cbxOutputChannels->setCurrentIndex(0);
}

void RecorderPage::sdrOutputVolume_Scroll()
{
    studio::frmMain &w = *m_window;
    const int volume = 100 - w.sdrOutputVolume->value();
    w.sdrOutputVolume->setToolTip(QString::number(volume));
    const int device = outputDevice();
    if (m_players.getOutputDeviceType(device) == 1)
        m_players.asioOutputDevices().setVolume(m_players.asioOutputDevices().getAsioIndex(device), volume);
    else
        m_players.setOutputDeviceChannelVolume(device, w.cbxOutputChannels->currentIndex(), volume);
}

void RecorderPage::message(const QString &text, const QString &title, bool critical)
{
    QMessageBox box(critical ? QMessageBox::Critical : QMessageBox::NoIcon, title, text, QMessageBox::Ok, m_window);
    box.exec();
}

bool RecorderPage::pageShown(const QWidget *page) const
{
    return page && !page->isHidden();
}

int RecorderPage::autoDelayPosition() const
{
    return m_window ? m_window->sdrAutoDelay->value() : 0;
}

int RecorderPage::playTempoPosition() const
{
    return m_window ? m_window->sdrPlayTempo->value() : 0;
}

bool RecorderPage::hasUnsavedEdit() const
{
    return m_editorPage && m_editorPage->hasUnsavedEdit();
}

void RecorderPage::cbEditorSave_Click()
{
    if (m_editorPage)
        m_editorPage->cbEditorSave_Click();
}

void RecorderPage::cbApplyBP_Click()
{
    shell::appState().blApplyBPToEditor = true;
    if (showBatchProcessor)
        showBatchProcessor();
}

} // namespace orv::audio
