#include "OffscreenScreen.h"

#include <QFile>
#include <QString>

namespace orv::test {

std::unique_ptr<QTemporaryDir> useOffscreenScreen(int width, int height)
{
    auto dir = std::make_unique<QTemporaryDir>();
    const QString config = dir->filePath("screen.json");
    QFile file(config);
    const QByteArray text = QStringLiteral(R"({"windowFrameMargins": true, "screens": [{"name": "test", "x": 0, "y": 0, )"
                                           R"("width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                                .arg(width)
                                .arg(height)
                                .toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(config));
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    return dir;
}

} // namespace orv::test
