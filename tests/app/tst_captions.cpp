// Every caption of every window, page and layout reads whole in the program's fonts:
// no button, box, label, frame title or list header is narrower than its text.

#include "CaptionFit.h"

#include "OffscreenScreen.h"
#include "WindowTour.h"

#include <QApplication>
#include <QtTest>

using namespace orv;

class tst_Captions : public QObject {
    Q_OBJECT

    QStringList m_clipped;

    void check(const QWidget *window, const QString &view)
    {
        for (const QString &line : test::clippedCaptions(window))
            m_clipped << view + ": " + line;
    }

private slots:
    void everyWindowPageAndLayoutShowsItsCaptionsWhole()
    {
        if (qEnvironmentVariableIsEmpty("JACK_DEFAULT_SERVER"))
            QSKIP("needs the JACK server that make test starts");
        QCOMPARE(test::tourTheProgram([this](const QWidget *window, const QString &view) { check(window, view); }),
                 QString());
        QCOMPARE(QFontInfo(QApplication::font()).family(), QString("Tahoma"));

        for (const QString &line : std::as_const(m_clipped))
            qWarning().noquote() << line;
        QVERIFY2(m_clipped.isEmpty(), qPrintable(QString("%1 captions clipped").arg(m_clipped.size())));
    }
};

// A screen large enough for every window whole, so that none of them scrolls.
int main(int argc, char **argv)
{
    const auto screen = test::useOffscreenScreen(1600, 1200);
    QApplication app(argc, argv);
    tst_Captions test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_captions.moc"
