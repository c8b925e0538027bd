/*
 * Checks a line's FileName before it becomes part of any file name, and builds and takes apart
 * take names of the form "<FileName>.wav" with an optional "TAG_" in front.
 */
#include "take/files/TakeName.h"

namespace orv::take {

namespace {

const QString kTagPrefix = QStringLiteral("TAG_");
const QString kWav = QStringLiteral(".wav");

Status refuse(const QString &fileName, const QString &why)
{
    return fail(QStringLiteral("The line \"%1\" cannot have a take: its file name %2.").arg(fileName, why));
}

} // namespace

Status checkFileName(const QString &fileName)
{
    // The checks run in order and the first one that fails gives the message, so an empty name is
    // reported before any other problem.
    if (fileName.isEmpty())
        return fail("The line has no file name, so it cannot have a take.");
    if (fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return refuse(fileName, QStringLiteral("names a folder"));
    if (fileName.contains(QLatin1Char('/')))
        return refuse(fileName, QStringLiteral("contains \"/\""));
    if (fileName.contains(QChar(0)))
        return refuse(fileName, QStringLiteral("contains a NUL character"));
    // A control character (an escape, a DEL) no file name shows as it is: a terminal or
    // a list would show another name, or act on it.
    for (const QChar c : fileName)
        if (c.category() == QChar::Other_Control)
            return refuse(fileName, QStringLiteral("contains a control character"));
    // Counted in UTF-8 bytes, not characters: 100 characters of two bytes each make 200 and pass,
    // while 201 bytes are refused.
    if (fileName.toUtf8().size() > kLongestFileNameBytes)
        return refuse(fileName,
                      QStringLiteral("is longer than %1 bytes").arg(kLongestFileNameBytes));
    return {};
}

QString takeFileName(const QString &fileName, bool tagged)
{
    return (tagged ? kTagPrefix : QString()) + wavFileName(fileName);
}

QString wavFileName(const QString &stem)
{
    return stem + kWav;
}

bool isTakeFileName(const QString &name)
{
    // The comparison counts letter case, so "Line1.WAV" is not a take name.
    return name.endsWith(kWav);
}

bool isTaggedTakeFileName(const QString &name)
{
    return name.startsWith(kTagPrefix);
}

QString lineOfTakeFileName(const QString &name)
{
    // ".wav" comes off first, then "TAG_": "TAG_Line1.wav" gives "Line1", and a name with neither
    // comes back unchanged.
    QString fileName = isTakeFileName(name) ? name.chopped(kWav.size()) : name;
    return isTaggedTakeFileName(fileName) ? fileName.mid(kTagPrefix.size()) : fileName;
}

} // namespace orv::take
