#pragma once
// What the import window asks of the main recording window. The main window
// implements it; until one is attached the import window works on its own.

#include <QRect>
#include <QString>

namespace orv::import {

class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;

    // The import window hides the main window while it is open and centres itself on it.
    virtual void hideForImport() = 0;
    virtual void showAfterImport() = 0;
    virtual QRect geometry() const = 0;

    // The hand-over of a new batch, called in this order.
    virtual void Populate_Cells(QString &fileName) = 0;   // "<First File>": the lowest Sort
    // When the grid layout is "1 - Active Only" the Single Cell Display button is disabled.
    virtual void disableSingleCellWhenActiveOnly() = 0;
    virtual void selectRecordMode() = 0;                  // opRecordReview(0) selected
    virtual void Comments() = 0;
    virtual void Record_Progress() = 0;
    // pbRecordProgress's maximum becomes `lines`; txbRecordProgress "0/" and the maximum.
    virtual void setRecordProgressMaximum(int lines) = 0;
    virtual void setCaption(const QString &caption) = 0;

    // The script viewer listing only the lines with import marks; false when there is
    // no viewer, and the completion message then lists the corrected lines itself.
    virtual bool hasScriptViewer() const = 0;
    virtual void showImportErrors() = 0;
};

} // namespace orv::import
