#pragma once
// The formatting a Word run inherits: document defaults, paragraph style, character
// style and its own properties, with theme fonts resolved.

#include "import/office/RichText.h"
#include "import/office/Xml.h"

#include <QHash>

#include <optional>

namespace orv::office {

struct RunProperties {
    std::optional<bool> bold, italic, underline, strike, hidden;
    std::optional<QString> color, highlight, font;
    std::optional<double> sizePt;
    std::optional<QString> characterStyle; // rStyle, as written on the run

    void overlay(const RunProperties &over);
    RunFormat format() const;
};

struct ThemeFonts {
    QString major = QStringLiteral("Calibri Light");
    QString minor = QStringLiteral("Calibri");
};

ThemeFonts readThemeFonts(const pugi::xml_node &themeRoot);
RunProperties readRunProperties(const pugi::xml_node &rPr, const ThemeFonts &theme);

struct NumberingRef {
    int numId = -1; // -1: not given here
    int level = -1;
};

class DocxStyles {
public:
    DocxStyles() = default;
    DocxStyles(const pugi::xml_node &stylesRoot, ThemeFonts theme);

    const ThemeFonts &theme() const { return m_theme; }
    // Defaults, then the paragraph style (or the default one) with its bases.
    const RunProperties &paragraphRun(const QString &styleId) const;
    const RunProperties &characterRun(const QString &styleId) const;
    NumberingRef paragraphNumbering(const QString &styleId) const;
    Alignment paragraphAlignment(const QString &styleId) const;

private:
    struct Style {
        QString basedOn;
        RunProperties run;
        NumberingRef numbering;
        std::optional<Alignment> alignment;
    };
    RunProperties chainRun(const QString &id, int depth) const;

    ThemeFonts m_theme;
    RunProperties m_defaults;
    QString m_defaultParagraph;
    QHash<QString, Style> m_styles;
    mutable QHash<QString, RunProperties> m_paragraphCache, m_characterCache;
};

Alignment readAlignment(const char *jc);

} // namespace orv::office
