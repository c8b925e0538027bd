#pragma once
// The audio half of the main window reduced to given device lists, for window tests
// that do not record or play: choosing an input device lists that device's channels.

#include "TakeSideOfTests.h"
#include "studio/ui/frmMain.h"

#include <QComboBox>
#include <QMap>
#include <QStringList>

namespace orv::studio::test {

class ListedAudioSide : public TakeSideOfTests {
public:
    QStringList inputs{QStringLiteral("[DS] default"), QStringLiteral("[ASIO] system")};
    QStringList outputs{QStringLiteral("[DS] default"), QStringLiteral("[ASIO] system")};
    QMap<QString, QStringList> inputChannels{{QStringLiteral("[ASIO] system"), {QStringLiteral("capture_1 + capture_2")}},
                                             {QStringLiteral("[DS] default"), {QStringLiteral("Left + Right")}}};
    QMap<QString, QStringList> outputChannels{{QStringLiteral("[ASIO] system"), {QStringLiteral("playback_1 + playback_2")}}};
    QStringList calls;
    QWidget *window = nullptr;

    static QComboBox *list(QWidget &w, const char *name) { return w.findChild<QComboBox *>(QString::fromLatin1(name)); }

    void initialise(ScriptSide &script, const ScriptControls &controls, QWidget &w, std::function<void(int)> listed) override
    {
        buildControls(script, controls, w);
        window = &w;
        list(w, "cbxInputDevices")->addItems(inputs);
        list(w, "cbxOutputDevices")->addItems(outputs);
        calls << QStringLiteral("initialise");
        if (listed)
            listed(0);   // no stored devices yet: the setup rows come after the load's listing
    }
    void shutDown() override { calls << QStringLiteral("shutDown"); }
    void cbxInputDevices_Click() override
    {
        list(*window, "cbxInputChannels")->clear();
        list(*window, "cbxInputChannels")->addItems(inputChannels.value(list(*window, "cbxInputDevices")->currentText()));
        calls << QStringLiteral("input");
    }
    void cbxOutputDevices_Click() override
    {
        list(*window, "cbxOutputChannels")->clear();
        list(*window, "cbxOutputChannels")->addItems(outputChannels.value(list(*window, "cbxOutputDevices")->currentText()));
        calls << QStringLiteral("output");
    }
    // What the line's guard is asked before a move, by the name of what the audio half does then.
    void aboutToLeave() override { calls << QStringLiteral("savePendingTake"); }
    void aboutToStep() override { calls << QStringLiteral("rereadOutsideEdit"); }
    void startScript() override
    {
        TakeSideOfTests::startScript();
        calls << QStringLiteral("startScript");
    }
};

} // namespace orv::studio::test
