// Moving the selected files' last-write time by hours.
#include "rename/ui/frmRenameWiz.h"

#include "rename/core/ReDate.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace orv::rename {

namespace {

constexpr qint64 kSecondsPerHour = 3600;

} // namespace

void frmRenameWiz::setReDateIdle(bool idle)
{
    cbReDatePreview->setEnabled(idle);
    cbReDateCancel->setEnabled(!idle);
    cbReDate->setEnabled(!idle);
}

void frmRenameWiz::cbReDatePreview_Click()
{
    if (lbxSelectedFiles->count() == 0) {
        message(QStringLiteral("No file selected."));
        return;
    }
    const int hours = hoursValue(txbDateModified->text());
    if (hours == 0) {
        message(QStringLiteral("No Hours indicated."));
        txbDateModified->clear();
        return;
    }
    Result<QDateTime> written = lastModified(stgFolder + lbxSelectedFiles->item(0)->text());
    if (!written) {
        message(written.reason());
        return;
    }
    // The shift is on the absolute time: a change to or from daylight time between
    // the two moments does not add or lose an hour.
    txbNewDate->setText(formatNewDate(written->addSecs(hours * kSecondsPerHour)));
    setReDateIdle(false);
}

void frmRenameWiz::cbReDateCancel_Click()
{
    setReDateIdle(true);
    txbNewDate->clear();
    txbDateModified->clear();
}

void frmRenameWiz::cbReDate_Click()
{
    if (lbxSelectedFiles->count() == 0) {
        setReDateIdle(true);
        message(QStringLiteral("No file selected."));
        return;
    }
    const int hours = hoursValue(txbDateModified->text());
    for (int i = 0; i < lbxSelectedFiles->count(); ++i) {
        const QString path = stgFolder + lbxSelectedFiles->item(i)->text();
        // A file that has gone, or whose time cannot be set, keeps its time unreported.
        if (Result<QDateTime> written = lastModified(path))
            (void)SetFileDateTime(path, written->addSecs(hours * kSecondsPerHour));
    }
    cbReDateCancel_Click();
    rereadLists(stgFolder);
}

} // namespace orv::rename
