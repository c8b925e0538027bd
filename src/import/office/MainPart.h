#pragma once
// A package's main part with its relationships, where a reader starts.

#include "import/office/DocumentKind.h"
#include "import/office/Package.h"
#include "import/office/Xml.h"

#include <QString>

#include <memory>

namespace orv::office::xml {

// A package's main part, parsed and checked to be of the expected kind.
struct MainPart {
    std::shared_ptr<Package> package;
    std::unique_ptr<Part> xml;
    Relationships rels;

    // Parses the related part of `type` and hands its root to `use`; nothing when there is none.
    template <class Use>
    Status withRelated(const char *type, Use use) const
    {
        for (const auto &[id, rel] : rels) {
            if (rel.type != type || !package->has(rel.target))
                continue;
            auto part = load(*package, rel.target);
            if (!part)
                return part.error();
            use((*part)->root());
            break;
        }
        return {};
    }
};

// Opens `path` as a package of `kind` whose main part's root element is `rootName`.
Result<MainPart> openMain(const QString &path, DocumentKind kind, const char *rootName);

} // namespace orv::office::xml
