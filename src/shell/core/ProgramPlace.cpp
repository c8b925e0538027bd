/*
 * Derives every path and label once in the constructor; the getters only hand back these stored
 * strings.
 */
#include "ProgramPlace.h"

namespace orv::shell {

ProgramPlace::ProgramPlace(const QString &programFolder)
    : m_programFolder(programFolder), m_databasePath(programFolder + QStringLiteral("/Orvane.mdb")),
      m_build(QStringLiteral("Build 415")), m_supportAddress(QStringLiteral("support@orvane.example"))
{
}

} // namespace orv::shell
