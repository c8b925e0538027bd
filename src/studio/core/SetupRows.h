#pragma once
// The setup page's settings rows (Setup_Cells, Setup_Audio, Setup_Recorder) and the
// Current_Script row, read into what the page's controls take. An empty optional
// means "leave the control as it is". A value the page cannot take is an error.

#include "base/Result.h"
#include "shell/core/SettingsDb.h"

#include <QString>

#include <optional>

namespace orv::studio {

inline const QString kWavEditorPrompt = QStringLiteral("Use the Browse button to locate your application");

struct CellsSetup {                       // row 1
    QString cellWidth;                    // cbxCellWidth
    QString cellAlignment;                // cbxCellAlignment
    QString textAlignment;                // cbxTextAlignment
    std::optional<int> numberCells;       // optNumberCells 0..4
    int password = 0;                     // chPassword state 0, 1 (2 partly)
    std::optional<int> wavEditor;         // opWAVEditor 0..2
    std::optional<bool> backUpWavFile;    // chBUWAVFile
    QString wavEditorPath;                // txbWAVEditor
};

struct AudioSetup {                       // row 2
    std::optional<QString> inputDevice;   // stored entry texts; nothing matches no entry
    std::optional<QString> inputChannel;
    int frequency = 0;                    // opFrequency 0..7
    int sampleFormat = 0;                 // opRate 0..4
    int channels = 0;                     // opChannel 0 mono, 1 stereo
    std::optional<QString> outputDevice;
    std::optional<QString> outputChannel;
    bool volumeAsSaved = true;            // opInitialOutputVolume(0) else (1)
    std::optional<int> initialVolumeText; // txbInitialOutputVolume, for "Equal to"
    int outputVolume = 0;                 // sdrOutputVolume
};

struct RecorderSetup {                    // row 7
    int autoDelay = 0;                    // sdrAutoDelay
    bool comments = false;                // chComments
    bool tagFile = false;                 // chTagFile
    std::optional<int> tagWavFile;        // opTagWAVFile 0..1
    std::optional<int> audioClip;         // opAudioClip 0..1
    int playTempo = 0;                    // sdrPlayTempo
    int scaling = 100;                    // slScaling
    double scaleFactor = 1.0;             // vScaleFactor
    QString scalingText;                  // txbScaling, "150%"
};

struct CurrentScript {                    // row 3
    QString projectFolder;
    QString scriptName;
    QString resumeFileName;
    QString batchLabel;
};

Result<CellsSetup> readSetupCells(const shell::AdminRow &row);
Result<AudioSetup> readSetupAudio(const shell::AdminRow &row);
Result<RecorderSetup> readSetupRecorder(const shell::AdminRow &row);
Result<CurrentScript> readCurrentScript(const shell::AdminRow &row);

// "WAV - 44.1 kHz - 16 bits - Stereo"
QString formatSummary(int frequency, int sampleFormat, int channels);
QString frequencyCaption(int index);
QString sampleFormatCaption(int index);
QString channelCaption(int index);

} // namespace orv::studio
