/*
 * Builds the recorder page's two frames with makeControl. The first holds two indexed radio
 * buttons and an Auto check box; the second, hidden at first, holds two labelled horizontal
 * sliders. Both frames are then put below their siblings in stacking order.
 */
#include "recorder/controls/ReviewPanel.h"

#include "widgets/Controls.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSlider>

namespace orv::audio {

using widgets::indexed;
using widgets::makeControl;

void makeReviewPanel(QWidget &recorderPage)
{
    auto *modes = makeControl<QGroupBox>(&recorderPage, QStringLiteral("frRecordReview"), QStringLiteral("Operating Mode"));
    // Both radios sit in one group box, so checking one unchecks the other, and the page starts
    // with Record checked.
    makeControl<QRadioButton>(modes, indexed("opRecordReview", 0), QStringLiteral("Record"))->setChecked(true);
    makeControl<QRadioButton>(modes, indexed("opRecordReview", 1), QStringLiteral("Review"));
    makeControl<QCheckBox>(modes, QStringLiteral("chAutoRecord"), QStringLiteral("Auto"));

    auto *review = makeControl<QGroupBox>(&recorderPage, QStringLiteral("frAutoPlayDelay"), QStringLiteral("Review Parameters"));
    makeControl<QLabel>(review, QStringLiteral("lbAutoDelay"), QStringLiteral("Auto Delay"))->setGeometry(8, 18, 120, 16);
    auto *delay = makeControl<QSlider>(review, QStringLiteral("sdrAutoDelay"));
    delay->setOrientation(Qt::Horizontal);
    // The ranges are fixed here, 0..20 for the delay and 0..200 for the tempo, and the same
    // control names are used for both sliders.
    delay->setRange(0, 20);
    delay->setGeometry(8, 34, 128, 20);
    makeControl<QLabel>(review, QStringLiteral("lbPlayTempo"), QStringLiteral("Play Tempo"))->setGeometry(8, 58, 120, 16);
    auto *tempo = makeControl<QSlider>(review, QStringLiteral("sdrPlayTempo"));
    tempo->setOrientation(Qt::Horizontal);
    tempo->setRange(0, 200);
    tempo->setGeometry(8, 74, 128, 20);
    // Hidden from the start; nothing in this function shows it again.
    review->hide();

    // Both lie beneath the page's other controls (the move buttons reach over the
    // review frame's corner).
    review->lower();
    modes->lower();
}

} // namespace orv::audio
