/*
 * Opens a package of the asked kind, parses its main part, accepts it only when the root element
 * is `rootName`, and reads that part's relationships. Each step returns its error at once; a
 * missing main part and a wrong root give the same message.
 */
#include "import/office/MainPart.h"

#include "import/office/FileKind.h"

namespace orv::office::xml {

Result<MainPart> openMain(const QString &path, DocumentKind kind, const char *rootName)
{
    auto package = Package::open(path, kind);
    if (!package)
        return package.error();
    MainPart main;
    main.package = *package;
    Package &pkg = *main.package;
    const QString wrongKind = QStringLiteral("is not %1 (.%2).").arg(aKindName(kind), modernExtension(kind));
    auto name = pkg.mainPart();
    if (!name)
        return pkg.failure(wrongKind);
    auto part = load(pkg, *name);
    if (!part)
        return part.error();
    if (!is((*part)->root(), rootName))
        return pkg.failure(wrongKind);
    main.xml = std::move(*part);
    auto rels = pkg.relationships(*name);
    if (!rels)
        return rels.error();
    main.rels = std::move(*rels);
    return main;
}

} // namespace orv::office::xml
