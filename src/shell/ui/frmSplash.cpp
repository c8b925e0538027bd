#include "frmSplash.h"

#include "Twips.h"

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>

namespace orv::shell {

frmSplash::frmSplash(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName("frmSplash");
    setWindowTitle(QStringLiteral("Please Wait While Orvane Is Initializing..."));
    // Unscaled, at the screen's top-left corner.
    move(0, 0);
    resize(Twips_To_Pixels(13700, false), Twips_To_Pixels(10200, true));
}

void frmSplash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(0x1f, 0x3a, 0x5f));
    background.setColorAt(1, QColor(0x0b, 0x14, 0x22));
    painter.fillRect(rect(), background);
    // The title is a picture too: drawing text would first set up the system's fonts,
    // which would keep the splash from showing for longer than the rest of its paint.
    // Read as what it is: guessing its kind would load every image plugin first.
    QImageReader reader(QStringLiteral(":/shell/SplashTitle.png"), "png");
    reader.setAutoDetectImageFormat(false);
    const QImage title = reader.read();
    QRect place(QPoint(), title.size());
    place.moveCenter(rect().center());
    painter.drawImage(place, title);
}

namespace {
// Found by its name among the windows rather than kept in a variable: the program's
// launcher shows it, and the program it loads closes it.
QWidget *startupSplash()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("frmSplash") && window->isVisible())
            return window;
    return nullptr;
}
} // namespace

void showStartupSplash()
{
    if (startupSplash())
        return;
    auto *splash = new frmSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    // The window system shows it on its first turn of events, painted.
    QApplication::processEvents();
    splash->repaint();
}

void closeStartupSplash()
{
    if (QWidget *splash = startupSplash())
        splash->close();
}

} // namespace orv::shell
