#include "ProgramFonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace orv::shell {

namespace {

struct MetricTwin {
    const char *designed;
    const char *installed;
};

// Each designed family and the free font drawn to its widths.
constexpr MetricTwin kTwins[] = {
    {"MS Sans Serif", "Tahoma"},
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

void loadTahoma(const QString &folder)
{
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
        return;
    for (const char *file : {"tahoma.ttf", "tahomabd.ttf"})
        QFontDatabase::addApplicationFont(folder + QLatin1Char('/') + QLatin1String(file));
}

} // namespace

QStringList installProgramFonts(const QString &tahomaFolder)
{
    loadTahoma(tahomaFolder);
    QStringList missing;
    for (const MetricTwin &twin : kTwins) {
        const QString installed = QString::fromLatin1(twin.installed);
        if (!QFontDatabase::hasFamily(installed)) {
            missing << installed;
            continue;
        }
        // A substitute is used only where the designed family itself is not installed.
        QFont::insertSubstitution(QString::fromLatin1(twin.designed), installed);
    }
    QFont programFont(QStringLiteral("Tahoma"));
    programFont.setPointSizeF(8.25);
    QApplication::setFont(programFont);
    return missing;
}

} // namespace orv::shell
