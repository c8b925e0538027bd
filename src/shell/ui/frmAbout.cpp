/*
 * Builds the non-modal About window, with every position given in twips and turned into pixels.
 * Only one such window exists while it is open.
 */
#include "frmAbout.h"

#include "Twips.h"

#include "shell/core/ProgramPlace.h"

#include <QLabel>
#include <QPointer>

namespace orv::shell {

namespace {

// Left and width use the horizontal resolution, while top and height use the vertical one, so the
// layout follows each axis's own dots per inch.
QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(Twips_To_Pixels(left, false), Twips_To_Pixels(top, true), Twips_To_Pixels(width, false),
                 Twips_To_Pixels(height, true));
}

} // namespace

frmAbout *frmAbout::showInstance(const ProgramPlace &place)
{
    // The QPointer empties itself when the closed window deletes itself, so the next call builds a
    // fresh window.
    static QPointer<frmAbout> instance;
    if (!instance) {
        instance = new frmAbout(place);
        instance->setAttribute(Qt::WA_DeleteOnClose);
    }
    // An open window is brought to the front and focused, not created a second time.
    instance->show();
    instance->raise();
    instance->activateWindow();
    return instance;
}

frmAbout::frmAbout(const ProgramPlace &place, QWidget *parent) : QDialog(parent)
{
    setObjectName("frmAbout");
    setWindowTitle(QStringLiteral("About Orvane"));
    setModal(false);
    setGeometry(twipsRect(2000, 2000, 7320, 3885));

    auto *picture = new QLabel(this);
    picture->setObjectName("pctAbout");
    picture->setGeometry(twipsRect(240, 240, 3000, 3000));
    picture->setStyleSheet("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1f3a5f, stop:1 #0b1422);"
                           "color: white; font: bold 20pt;");
    picture->setAlignment(Qt::AlignCenter);
    picture->setText(QStringLiteral("O"));

    auto *product = new QLabel(QStringLiteral("Orvane"), this);
    product->setObjectName("lbProduct");
    product->setFont(QFont(QStringLiteral("Tahoma"), 12, QFont::Bold));
    product->setGeometry(twipsRect(3960, 240, 3015, 400));

    // The build text and the support address come from the program place as given.
    auto *version = new QLabel(place.build(), this);
    version->setObjectName("lbVersion");
    QFont versionFont(QStringLiteral("Tahoma"));
    versionFont.setPointSizeF(8.25);
    versionFont.setBold(true);
    version->setFont(versionFont);
    version->setGeometry(twipsRect(3960, 720, 3015, 255));

    auto *support = new QLabel(place.supportAddress(), this);
    support->setObjectName("lbSupport");
    support->setGeometry(twipsRect(3960, 1200, 3015, 255));
}

} // namespace orv::shell
