#pragma once
// Automatic list numbers of a Word document, counted over the body in document order
// and shown as Word shows them ("1.", "a)", "iv.", "•"), with the text that follows.

#include "import/office/Xml.h"

#include <QString>

#include <array>
#include <map>

namespace orv::office {

class DocxNumbering {
public:
    DocxNumbering() = default;
    explicit DocxNumbering(const pugi::xml_node &root);

    // Counts the next paragraph of list `numId` at `level` and returns its label with
    // its suffix (tab, space or nothing); empty when the paragraph is not numbered.
    QString next(int numId, int level);

private:
    struct Level {
        int start = 1;
        QString format = QStringLiteral("decimal");
        QString text;
        QString suffix = QStringLiteral("\t");
        bool legal = false;
    };
    struct Abstract {
        std::array<Level, 9> levels;
    };
    struct Instance {
        int abstractId = -1;
        std::map<int, int> startOverrides;
        std::map<int, Level> levelOverrides;
        bool used = false;
    };
    struct Counters {
        // 64 bits: a list may start at the largest int a file can state and go on.
        std::array<qint64, 9> value{};
        std::array<bool, 9> started{};
    };

    Level levelOf(const Instance &instance, int level) const;

    std::map<int, Abstract> m_abstracts;
    std::map<int, Instance> m_instances;
    std::map<int, Counters> m_counters; // per abstract list: numbers continue across its instances
};

QString formatListNumber(qint64 value, const QString &format);

} // namespace orv::office
