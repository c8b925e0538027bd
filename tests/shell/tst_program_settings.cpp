// Orvane.ini read as the administrator typed it: passwords holding what INI syntax
// would otherwise take as comments, lists, escapes or quotes come back unchanged.

#include "shell/core/ErrorLog.h"
#include "shell/core/ProgramSettings.h"

#include <QFile>
#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace orv::shell;

namespace {

// SetUp points the log folder at a fresh temporary directory before each test; write truncates the
// settings file, so each case reads only the bytes just written.
class ProgramSettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        setLogFolder(m_dir.path());
    }
    void write(const QByteArray &text)
    {
        QFile file(programSettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ProgramSettingsFile, PasswordsReadExactlyAsTyped)
{
    // Each value carries something INI syntax gives a meaning: comment marks, backslash escapes,
    // commas, quotes, surrounding spaces, extra '=' signs, %U and @Variant forms, a section-like
    // text, and multi-script UTF-8.
    const char *const passwords[] = {
        "pa;ss", "x\\y", "open,sesame", "#hash", "ends#", "\"quoted\"", "'single'", "  blanks around  ",
        "in side", "tab\there", "a=b=c", "%U0041", "@Variant(x)", "[Setup]", "\\", ";", ",", "\"",
        "P\xc3\xa4ssw\xc3\xb6rd \xd0\xba\xd0\xbb\xd1\x8e\xd1\x87 \xe5\xaf\x86\xe7\xa0\x81",
    };
    for (const char *password : passwords) {
        for (const QByteArray lineEnd : {QByteArray("\n"), QByteArray("\r\n")}) {
            write("; comment" + lineEnd + "[Setup]" + lineEnd + "AccessPassword=" + password + lineEnd +
                  "[BatchProcessor]" + lineEnd + "DebugViewCode=3172" + lineEnd);
            // The password is everything after "AccessPassword=" up to the line end, including the
            // spaces in "  blanks around  ".
            EXPECT_EQ(setupAccessPassword(), QString::fromUtf8(password)) << password;
            // The next section still reads 3172, so the value did not swallow the following lines.
            EXPECT_EQ(batchDebugViewCode(), "3172") << password;
        }
    }
}

// Notepad and other Windows editors save UTF-8 (with or without a byte-order mark),
// "Unicode" (UTF-16 with one) or "ANSI" (Windows-1252), with any line end.
TEST_F(ProgramSettingsFile, PasswordsReadAsTypedInEveryEncodingAndLineEndWindowsEditorsWrite)
{
    // Each password is paired with its Windows-1252 bytes, the form an "ANSI" save holds; for
    // example the euro sign is 0x80 in that code page.
    const struct { QString password; QByteArray windows1252; } passwords[] = {
        {QStringLiteral("P\u00e4ssw\u00f6rd"), "P\xE4ssw\xF6rd"},
        {QStringLiteral("Gr\u00fc\u00dfe \u20ac100 \u2013 \u201eok\u201c \u0152"), "Gr\xFC\xDF" "e \x80" "100 \x96 \x84ok\x93 \x8C"},
    };
    for (const auto &p : passwords) {
        for (const QByteArray &lineEnd : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
            const QByteArray before = "; comment" + lineEnd + "[Setup]" + lineEnd + "AccessPassword=";
            const QByteArray after = lineEnd + "[BatchProcessor]" + lineEnd + "DebugViewCode=3172" + lineEnd;
            const QString text = QString::fromLatin1(before) + p.password + QString::fromLatin1(after);
            // The UTF-8 with BOM and UTF-16 files start with a byte-order mark. The Windows-1252
            // file has none, and its non-ASCII bytes are not valid UTF-8.
            const struct { const char *name; QByteArray bytes; } files[] = {
                {"UTF-8", text.toUtf8()},
                {"UTF-8 with BOM", "\xEF\xBB\xBF" + text.toUtf8()},
                {"UTF-16 LE", "\xFF\xFE" + QStringEncoder(QStringConverter::Utf16LE).encode(text)},
                {"UTF-16 BE", "\xFE\xFF" + QStringEncoder(QStringConverter::Utf16BE).encode(text)},
                {"Windows-1252", before + p.windows1252 + after},
            };
            for (const auto &f : files) {
                write(f.bytes);
                EXPECT_EQ(setupAccessPassword(), p.password) << f.name << " " << lineEnd.toHex().constData();
                EXPECT_EQ(batchDebugViewCode(), "3172") << f.name << " " << lineEnd.toHex().constData();
            }
        }
    }
}

TEST_F(ProgramSettingsFile, LinesSectionsAndKeysAsAHandEditedFileHasThem)
{
    // Cases: a last line with no end, a BOM, an empty value, a stray CR, and spaces and case
    // around names. Also a commented-out key, a repeated key where the last wins, and a wrong
    // section, no section or a longer key, each giving "". An empty file gives "" too.
    const struct { const char *text, *password; } cases[] = {
        {"[Setup]\nAccessPassword=last line without an end", "last line without an end"},
        {"\xEF\xBB\xBF[Setup]\r\nAccessPassword=after a BOM\r\n", "after a BOM"},
        {"[Setup]\nAccessPassword=\n", ""},
        {"[Setup]\nAccessPassword=cr\r\r\n", "cr"}, // a CR alone ends a line too
        {"  [ setup ]  \n  accesspassword =spaced key\n", "spaced key"},
        {"[Setup]\n; AccessPassword=commented out\nAccessPassword=real\n", "real"},
        {"[Setup]\nAccessPassword=first\nAccessPassword=second\n", "second"},
        {"[Other]\nAccessPassword=wrong section\n", ""},
        {"AccessPassword=no section\n", ""},
        {"[Setup]\nAccessPasswordX=other key\n", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        write(c.text);
        EXPECT_EQ(setupAccessPassword(), QString::fromUtf8(c.password)) << c.text;
    }
    // A missing file also reads as an empty password.
    QFile::remove(programSettingsPath());
    EXPECT_EQ(setupAccessPassword(), "");
}

TEST_F(ProgramSettingsFile, TheDeliveredFileAndOneWrittenByQSettingsStillRead)
{
    QFile delivered(QStringLiteral(ORV_SOURCE_DIR "/data/Orvane.ini"));
    ASSERT_TRUE(delivered.open(QIODevice::ReadOnly));
    // The file delivered in the source tree must read as written.
    write(delivered.readAll());
    EXPECT_EQ(setupAccessPassword(), "recordline");
    EXPECT_EQ(batchDebugViewCode(), "3172");

    QFile::remove(programSettingsPath());
    {
        // QSettings writes the file when it is destroyed, so the block closes before the file is
        // read.
        QSettings settings(programSettingsPath(), QSettings::IniFormat);
        settings.setValue("Setup/AccessPassword", "plain-Pass_1");
        settings.setValue("BatchProcessor/DebugViewCode", "3172");
    }
    EXPECT_EQ(setupAccessPassword(), "plain-Pass_1");
    EXPECT_EQ(batchDebugViewCode(), "3172");
}
