// A Qt generic plugin that the tests load into the real, unchanged program
// (QT_PLUGIN_PATH + QT_QPA_GENERIC_PLUGINS=orvwatcher). It writes every message box
// to ORV_WATCH_REPORT and answers it with its default button; once the frame has
// stood for a moment with no box, it writes what the user sees and quits through
// the frame's own way out.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVariant>

namespace {

// Polls the application's top-level windows from the Qt event loop, handling one message box per
// tick and, once the frame has been quiet long enough, reporting on it and closing it.
class ProgramWatcher : public QObject {
public:
    ProgramWatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, &ProgramWatcher::look);
        // Starting the timer in the constructor means polling begins as soon as the plugin is
        // created, with one tick every 100 ms.
        m_timer.start(100);
    }

private:
    void report(const QString &kind, const QString &text)
    {
        // Each entry reopens the file in append mode, so entries pile up in call order; if the
        // open fails, the entry is silently dropped.
        QFile file(qEnvironmentVariable("ORV_WATCH_REPORT"));
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write((kind + QLatin1Char('\t') + QString(text).replace(QLatin1Char('\n'), QLatin1Char('|')) + QLatin1Char('\n')).toUtf8());
    }

    QString shown(QWidget *frame, const char *name, const char *property)
    {
        auto *widget = frame->findChild<QWidget *>(QString::fromLatin1(name));
        // A bool property such as checked comes out as "true" or "false", while "(none)" marks
        // that no child has that name.
        return widget ? widget->property(property).toString() : QStringLiteral("(none)");
    }

    void look()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(top);
            if (box && box->isVisible()) {
                report(QStringLiteral("box"), box->windowTitle() + QLatin1Char('\t') + box->text());
                // The box is closed with its default button's code, or with Ok when it has no
                // default, and the quiet clock is reset so the 1.5 s wait starts over after every
                // box.
                box->done(box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::Ok);
                m_calm.invalidate();
                return;
            }
        }
        QWidget *frame = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("frmFrame") && top->isVisible())
                frame = top;
        if (!frame || QApplication::activeModalWidget())
            return;
        // The first quiet tick only starts the clock, and the report waits until 1500 ms pass with
        // no box in between.
        if (!m_calm.isValid()) {
            m_calm.start();
            return;
        }
        if (m_calm.elapsed() < 1500)
            return;
        // Stopping the timer makes this final report happen only once.
        m_timer.stop();
        QStringList windows;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible())
                windows << top->objectName();
        // Sorting gives a stable order to compare against, whatever order Qt lists the windows in.
        windows.sort();
        report(QStringLiteral("windows"), windows.join(QLatin1Char(' ')));
        report(QStringLiteral("caption"), frame->windowTitle());
        report(QStringLiteral("line"), shown(frame, "txbFileName_3", "text"));
        report(QStringLiteral("record mode"), shown(frame, "opRecordReview_0", "checked"));
        auto *setupNeeded = frame->findChild<QWidget *>(QStringLiteral("frAudioSetupNeeded"));
        report(QStringLiteral("audio setup needed"), setupNeeded && !setupNeeded->isHidden() ? "yes" : "no");
        const QString picture = qEnvironmentVariable("ORV_WATCH_PICTURE");
        if (!picture.isEmpty())
            frame->grab().save(picture);
        frame->close();
    }

    QTimer m_timer;
    QElapsedTimer m_calm;
};

} // namespace

class ProgramWatcherPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "orvwatcher.json")
public:
    QObject *create(const QString &, const QString &) override { return new ProgramWatcher; }
};

#include "ProgramWatcher.moc"
