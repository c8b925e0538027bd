// Turns the manual (Markdown) into the HTML page the program opens from its folder:
//   orvane-make-manual <manual.md> <OV_Manual.html>
// Run by the build; Qt's own Markdown reader, nothing fetched.

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <manual.md> <OV_Manual.html>\n", argv[0]);
        return 2;
    }
    // Laying out text needs a GUI application; no screen is needed for it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s cannot be read\n", argv[1]);
        return 1;
    }
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("sans-serif"), 11));
    document.setMarkdown(QString::fromUtf8(source.readAll()));
    document.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Orvane Manual"));
    QFile page(QString::fromLocal8Bit(argv[2]));
    // A browser knows the generic family only when it is not quoted.
    const QString html = document.toHtml().replace(QStringLiteral("font-family:'sans-serif'"),
                                                   QStringLiteral("font-family:sans-serif"));
    if (!page.open(QIODevice::WriteOnly | QIODevice::Truncate) || page.write(html.toUtf8()) < 0) {
        std::fprintf(stderr, "%s cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
