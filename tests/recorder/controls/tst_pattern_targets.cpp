// The table the button patterns flip: resolved once, a missing control named at once,
// then each decision applied to the control resolved, by pointer.

#include "audio/controls/ButtonPatterns.h"
#include "recorder/controls/PatternTargets.h"

#include <QPushButton>
#include <QTest>

using namespace orv::audio;

class tst_PatternTargets : public QObject {
    Q_OBJECT
private slots:
    void aNameNoControlAnswersToIsNamedInTheFailure()
    {
        QWidget window;
        QPushButton next(&window);
        const auto lookup = [&](const std::string &name) -> QWidget * { return name == "cbNext" ? &next : nullptr; };
        const orv::Status resolved = PatternTargets::of(window).resolve({"cbNext", "cbPrevious"}, lookup);
        QVERIFY(!resolved.ok());
        QVERIFY2(resolved.reason().contains("cbPrevious"), qPrintable(resolved.reason()));
    }

    void decisionsFlipTheResolvedControlsWhateverTheirNamesNow()
    {
        QWidget window;
        QPushButton previous(&window), next(&window);
        const auto lookup = [&](const std::string &name) -> QWidget * {
            return name == "cbPrevious" ? &previous : name == "cbNext" ? &next : nullptr;
        };
        PatternTargets &targets = PatternTargets::of(window);
        QVERIFY(targets.resolve({"cbPrevious", "cbNext"}, lookup).ok());
        QCOMPARE(&PatternTargets::of(window), &targets);   // one table per window
        previous.setObjectName("renamed");                  // the table holds the control, not its name
        window.show();
        targets.apply({{"cbPrevious", false, std::nullopt}, {"cbNext", true, false}});
        QVERIFY(previous.isHidden());
        QVERIFY(!next.isHidden());
        QVERIFY(!next.isEnabled());
        targets.apply({{"cbPrevious", true, true}});
        QVERIFY(!previous.isHidden());
    }
};

QTEST_MAIN(tst_PatternTargets)
#include "tst_pattern_targets.moc"
